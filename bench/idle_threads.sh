#!/usr/bin/env bash
# Idle cost of the running program: per-thread CPU time and the discovery
# thread's wake-ups over a quiet period, with simulated devices connected.
#   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bench/idle_threads.sh build/tq580 [seconds] [devices] [state]
# devices: a TQ580_SIMULATE value (default all); state:
#   shown     (default) as it comes up: active, the pointer where the server put it
#   over      active, the pointer over the middle of the main window
#   inactive  another window (xmessage) has the focus, the pointer outside the main window
#   hidden    the program's windows are unmapped (xdotool), as when it sits in the tray
set -euo pipefail
program=$1
seconds=${2:-10}
export TQ580_SIMULATE=${3:-all}
mode=${4:-shown}
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
"$program" 2>/dev/null &
pid=$!
other=""
trap 'kill $pid $other 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"' EXIT
sleep 4  # started, devices connected, window shown
main_window() { xdotool search --onlyvisible --pid "$pid" --name '^TQ580$' | head -1; }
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
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "$1/status"; }
declare -A before
discovery=""
for task in /proc/$pid/task/*; do
  before[$task]=$(ticks "$task")
  [ "$(cat "$task/comm")" = discovery ] && discovery=$task
done
woke=$(wakeups "$discovery")
ui_woke=$(wakeups "/proc/$pid/task/$pid")
sleep "$seconds"
total=0
for task in /proc/$pid/task/*; do
  used=$(( $(ticks "$task") - ${before[$task]:-0} ))
  total=$((total + used))
  [ "$used" -gt 0 ] && echo "  $(cat "$task/comm"): $used ticks"
done
hz=$(getconf CLK_TCK)
echo "discovery thread wake-ups in ${seconds} s: $(( $(wakeups "$discovery") - woke ))"
echo "UI thread wake-ups per second: $(( ($(wakeups "/proc/$pid/task/$pid") - ui_woke) / seconds ))"
awk -v state="$state" -v t="$total" -v s="$seconds" -v hz="$hz" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
  'BEGIN { printf "process CPU: %.2f %% of one core (%s; load %s)\n", 100 * t / hz / s, state, load }'
