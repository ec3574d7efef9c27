#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang in FOLDER (a build of
# its own: -DTQ580_SANITIZE=fuzz) and runs each over its seed corpus
# (tests/fuzz/corpus/NAME, with the dictionary tests/fuzz/NAME.dict when there
# is one), then for RUNS more inputs (fixed seed). Exits 77 (a skip for ctest)
# without clang's libFuzzer.
#   tools/fuzz.sh FOLDER [RUNS] [HARNESS...]
# By hand, for long runs: tools/fuzz.sh build/fuzz 1000000 fuzz_json_reader
set -euo pipefail
folder=$1
runs=${2:-20000}
shift $(( $# >= 2 ? 2 : 1 ))
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] ||
  harnesses=(fuzz_json_reader fuzz_report_descriptor fuzz_layout_xml fuzz_profile_list
             fuzz_macro_file fuzz_audio_file fuzz_color_option)
source=$(cd "$(dirname "$0")/.." && pwd)

if ! command -v clang++ >/dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "SKIP: clang++ with libFuzzer is not installed (tools/packages.sh lists it)"
  exit 77
fi

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
if [ ! -f "$folder/CMakeCache.txt" ]; then
  cmake -S "$source" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTQ580_SANITIZE=fuzz > "$folder/configure.log" 2>&1 ||
    { cat "$folder/configure.log"; exit 1; }
fi
cmake --build "$folder" -j3 --target "${harnesses[@]}"

status=0
for harness in "${harnesses[@]}"; do
  seeds=$source/tests/fuzz/corpus/${harness#fuzz_}
  options=(-runs="$runs" -seed=580 -max_len=4096 -print_final_stats=1)
  dictionary=$source/tests/fuzz/${harness#fuzz_}.dict
  [ -f "$dictionary" ] && options+=(-dict="$dictionary")
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  work=$folder/corpus/$harness
  mkdir -p "$work"
  echo "== $harness: $runs runs"
  log=$folder/$harness.$runs.log
  if (cd "$folder" && "$folder/tests/fuzz/$harness" "${options[@]}" "$work" "$seeds" \
        > "$log" 2>&1); then
    tail -n 12 "$log"
  else
    cat "$log"
    status=1
  fi
done
exit $status
