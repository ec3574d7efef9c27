#!/usr/bin/env bash
# Screenshots of the program with the simulated mouse by cable and through its
# receiver, on Xvfb: the whole screen after start-up, as PNG.
#   bench/mouse_screenshots.sh [build folder] [output folder]
set -euo pipefail
build=${1:-build}
out=${2:-$build/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {
  local simulate=$1 name=$2
  XDG_DATA_HOME="$work/$name/data" XDG_CONFIG_HOME="$work/$name/config" XDG_STATE_HOME="$work/$name/state" TQ580_SIMULATE=$simulate \
    xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -c '
      "$1" & pid=$!
      sleep 6
      xwd -root -silent | convert xwd:- "$2"
      kill $pid; wait $pid 2>/dev/null || true' _ "$build/tq580" "$out/$name.png"
  echo "$out/$name.png"
}

shoot mouse mouse_cable
shoot mouse-receiver mouse_receiver
