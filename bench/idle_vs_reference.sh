#!/usr/bin/env bash
# The program against the same-stack reference window, alternately so that
# machine noise falls on both: for each round and state, idle_threads.sh on
# the program, then on the reference.
#   tools/xvfb_run.sh dbus-run-session -- bench/idle_vs_reference.sh build/tq580 build/bench/bench_reference_window [seconds] [rounds] [states]
# states: idle_threads.sh states, default "over hidden".
set -euo pipefail
here=$(dirname "$0")
program=$1
reference=$2
seconds=${3:-10}
rounds=${4:-3}
states=${5:-over hidden}
for round in $(seq 1 "$rounds"); do
  for state in $states; do
    for subject in "$program" "$reference"; do
      echo "== round $round, $state, $(basename "$subject")"
      "$here/idle_threads.sh" "$subject" "$seconds" all "$state" | grep -E "^(process CPU|wake-ups per second|UI thread)"
    done
  done
done
