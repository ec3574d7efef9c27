#!/usr/bin/env bash
# Idle cost of the running program: per-thread CPU time and the discovery
# thread's wake-ups over a quiet period, with simulated devices connected.
#   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bench/idle_threads.sh build/tq580 [seconds] [devices] [hidden]
# devices: a TQ580_SIMULATE value (default all); hidden: the program's windows
# are unmapped (xdotool) before measuring, as when it sits in the tray.
set -euo pipefail
program=$1
seconds=${2:-10}
export TQ580_SIMULATE=${3:-all}
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
"$program" 2>/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"' EXIT
sleep 4  # started, devices connected, window shown
state="window shown"
if [ "${4:-}" = hidden ]; then
  for window in $(xdotool search --pid "$pid"); do xdotool windowunmap "$window"; done
  state="window hidden"
  sleep 1
fi
ticks() { awk '{print $14 + $15}' "$1/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "$1/status"; }
declare -A before
discovery=""
for task in /proc/$pid/task/*; do
  before[$task]=$(ticks "$task")
  [ "$(cat "$task/comm")" = discovery ] && discovery=$task
done
woke=$(wakeups "$discovery")
sleep "$seconds"
total=0
for task in /proc/$pid/task/*; do
  used=$(( $(ticks "$task") - ${before[$task]:-0} ))
  total=$((total + used))
  [ "$used" -gt 0 ] && echo "  $(cat "$task/comm"): $used ticks"
done
hz=$(getconf CLK_TCK)
echo "discovery thread wake-ups in ${seconds} s: $(( $(wakeups "$discovery") - woke ))"
awk -v state="$state" -v t="$total" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "process CPU: %.2f %% of one core (%s)\n", 100 * t / hz / s, state }'
