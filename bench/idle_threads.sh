#!/usr/bin/env bash
# Idle cost of the running program: per-thread CPU time and wake-ups over a
# quiet period, with simulated devices connected (the in-process simulators'
# threads are the program's own, so they are counted).
#   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bench/idle_threads.sh build/tq580 [seconds] [devices] [state]
# The same-stack reference (build/bench/bench_reference_window) runs in its
# place the same way; its window is found by its title "reference".
# devices: a TQ580_SIMULATE value (default all; "-" keeps the default); state:
#   shown     (default) as it comes up: active, the pointer where the server put it
#   over      active, the pointer over the middle of the main window
#   inactive  another window (xmessage) has the focus, the pointer outside the main window
#   hidden    the program's windows are unmapped (xdotool), as when it sits in the tray
set -euo pipefail
program=$1
seconds=${2:-10}
devices=${3:-all}
[ "$devices" = - ] && devices=all
export TQ580_SIMULATE=$devices
mode=${4:-shown}
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d) XDG_STATE_HOME=$(mktemp -d)
"$program" 2>/dev/null &
pid=$!
other=""
trap 'kill $pid $other 2>/dev/null; wait $pid 2>/dev/null || true; rm -rf "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"' EXIT
sleep 4  # started, devices connected, window shown
title='^TQ580$'
[ "$(basename "$program")" = bench_reference_window ] && title='^reference$'
main_window() { xdotool search --onlyvisible --pid "$pid" --name "$title" | head -1; }
state="window shown"
case "$mode" in
  hidden)
    for window in $(xdotool search --pid "$pid"); do xdotool windowunmap "$window"; done
    state="window hidden"
    ;;
  over)
    window=$(main_window)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    state="window shown, active, pointer over it"
    ;;
  inactive)
    xmessage -geometry +0+0 "another window" &
    other=$!
    sleep 1
    xdotool windowfocus "$(xdotool search --sync --onlyvisible --class Xmessage | head -1)"
    xdotool mousemove 5 5
    state="window shown, inactive, pointer outside"
    ;;
esac
sleep 1
ticks() { awk '{print $14 + $15}' "$1/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "$1/status" 2>/dev/null || echo 0; }
oncpu() { awk '{print $1}' "$1/schedstat" 2>/dev/null || echo 0; }
declare -A before woken ns
discovery=""
for task in /proc/$pid/task/*; do
  before[$task]=$(ticks "$task")
  woken[$task]=$(wakeups "$task")
  ns[$task]=$(oncpu "$task")
  [ "$(cat "$task/comm")" = discovery ] && discovery=$task
done
load_before=$(cut -d' ' -f1 /proc/loadavg)
sleep "$seconds"
total=0
all_woke=0
all_ns=0
for task in /proc/$pid/task/*; do
  used=$(( $(ticks "$task") - ${before[$task]:-0} ))
  woke=$(( $(wakeups "$task") - ${woken[$task]:-0} ))
  total=$((total + used))
  all_woke=$((all_woke + woke))
  all_ns=$((all_ns + $(oncpu "$task") - ${ns[$task]:-0}))
  [ "$used" -gt 0 ] || [ "$woke" -gt 0 ] && echo "  $(cat "$task/comm"): $used ticks, $woke wake-ups"
done
[ -n "$discovery" ] && echo "discovery thread wake-ups in ${seconds} s: $(( $(wakeups "$discovery") - ${woken[$discovery]} ))"
echo "UI thread wake-ups per second: $(( ($(wakeups "/proc/$pid/task/$pid") - ${woken[/proc/$pid/task/$pid]}) / seconds ))"
echo "wake-ups per second over all threads: $(( all_woke / seconds ))"
awk -v state="$state" -v ns="$all_ns" -v s="$seconds" -v l0="$load_before" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
  'BEGIN { printf "process CPU: %.2f %% of one core (%s; load %s to %s)\n", 100 * ns / 1e9 / s, state, l0, load }'
