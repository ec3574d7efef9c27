#!/usr/bin/env bash
# Installs what the program needs, builds it incrementally and starts it.
# TQ580_SIMULATE and TQ580_TRACE pass through to the program.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "error: no display (DISPLAY and WAYLAND_DISPLAY are unset); without a desktop run: xvfb-run -a ./run.sh" >&2
  exit 1
fi

tq580_install_packages "${TQ580_BUILD_PACKAGES[@]}" "${TQ580_TEST_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target tq580
exec ./build/tq580
