#!/usr/bin/env bash
# Installs what building and testing need, builds, and runs every test.
#   ./test.sh             release build in build/
#   ./test.sh --sanitize  ASan+UBSan build in build-asan/, then TSan in build-tsan/
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh

sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: ./test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done

tq580_install_packages "${TQ580_BUILD_PACKAGES[@]}" "${TQ580_TEST_PACKAGES[@]}" ccache 2>/dev/null \
  || tq580_install_packages "${TQ580_BUILD_PACKAGES[@]}" "${TQ580_TEST_PACKAGES[@]}"

jobs=$(nproc)
e2e_jobs=$(( jobs > 4 ? jobs / 2 : 2 ))

build_and_test() {
  local folder=$1; shift
  cmake -S . -B "$folder" -G Ninja "$@"
  cmake --build "$folder" --parallel "$jobs"
  # The end-to-end tests drive the real program on Xvfb against wall-clock
  # bounds: they run after the unit tests, fewer at a time.
  (cd "$folder" && ctest --output-on-failure --parallel "$jobs" --timeout 300 --no-tests=error -LE e2e \
     && ctest --output-on-failure --parallel "$e2e_jobs" --timeout 300 --no-tests=error -L e2e)
}

if [ $sanitize -eq 1 ]; then
  build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DTQ580_SANITIZE=address
  build_and_test build-tsan -DCMAKE_BUILD_TYPE=Debug -DTQ580_SANITIZE=thread
else
  build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
