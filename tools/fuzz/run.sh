#!/usr/bin/env bash
# Builds one libFuzzer target of this folder with clang, ASan and UBSan, and
# runs it for a while:
#   tools/fuzz/run.sh NAME SECONDS [LIBFUZZER OPTIONS...]
# NAME_fuzz.cpp is the target, seeds/NAME/ its seed inputs and NAME.dict its
# dictionary (when present). The build lies in build-fuzz/ (TQ580_FUZZ_BUILD
# names another), the corpus grows in build-fuzz/corpus/NAME/ and findings are
# written to build-fuzz/findings/NAME/. Exits non-zero on a finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 NAME SECONDS [LIBFUZZER OPTIONS...]" >&2
  exit 2
fi
name=$1
seconds=$2
shift 2
[ -f "$root/tools/fuzz/${name}_fuzz.cpp" ] || { echo "no fuzz target $name" >&2; exit 2; }

# shellcheck source=../packages.sh
source "$root/tools/packages.sh"
tq580_install_packages clang libclang-rt-14-dev

build=${TQ580_FUZZ_BUILD:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTQ580_FUZZ=ON -DTQ580_SANITIZE=address >/dev/null
cmake --build "$build" -j"${TQ580_JOBS:-3}" --target "${name}_fuzz"

corpus=$build/corpus/$name
findings=$build/findings/$name
mkdir -p "$corpus" "$findings"
options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/")
[ -f "$root/tools/fuzz/$name.dict" ] && options+=(-dict="$root/tools/fuzz/$name.dict")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
exec "$build/fuzz/${name}_fuzz" "${options[@]}" "$@" "$corpus" "$root/tools/fuzz/seeds/$name"
