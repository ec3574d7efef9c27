#!/usr/bin/env bash
# Music capture's cost in silence and with sound: the running program on Xvfb
# with all simulated devices and its own PulseAudio server (a null sink A, the
# default), the windows unmapped; the capture thread's and the process's CPU
# and the capture thread's wake-ups over a quiet period.
#   tools/xvfb_run.sh dbus-run-session -- bench/capture_idle.sh build/tq580 [seconds] [suspend] [play]
# suspend 1 loads module-suspend-on-idle (the sink sleeps when nothing plays,
# as desktop servers do); 0 keeps it running, so its monitor sends silence.
# play: a 1500 Hz tone plays on A throughout.
set -euo pipefail
program=$1
seconds=${2:-15}
suspend=${3:-0}
play=${4:-}
home=$(mktemp -d)
{
  echo "load-module module-native-protocol-unix auth-anonymous=1 socket=$home/pulse-native"
  echo "load-module module-null-sink sink_name=A rate=48000 channels=2"
  if [ "$suspend" = 1 ]; then echo "load-module module-suspend-on-idle timeout=1"; fi
  echo "set-default-sink A"
} >"$home/server.pa"
HOME=$home XDG_RUNTIME_DIR=$home PULSE_RUNTIME_PATH=$home/pulse PULSE_STATE_PATH=$home/pulse \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
  --log-level=error -F "$home/server.pa" &
server=$!
pid=""
player=""
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config TQ580_SIMULATE=all
trap 'kill $pid $player 2>/dev/null || true; wait $pid 2>/dev/null || true
      kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$home"' EXIT
export PULSE_SERVER=unix:$home/pulse-native
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.2; done
if [ -n "$play" ]; then
  python3 -c "
import math, struct
with open('$home/tone.raw', 'wb') as out:
    out.write(b''.join(struct.pack('<hh', v, v) for v in
        (int(200 * math.sin(2 * math.pi * 1500 * i / 48000)) for i in range(48000 * 120))))"
  paplay --raw --rate=48000 --channels=2 --format=s16le --device=A "$home/tone.raw" &
  player=$!
fi
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
"$program" 2>/dev/null &
pid=$!
sleep 5  # started, devices connected, capture running
for window in $(xdotool search --pid "$pid"); do xdotool windowunmap "$window"; done
sleep 2
capture=""
for task in /proc/$pid/task/*; do [ "$(cat "$task/comm")" = audio-capture ] && capture=$task; done
[ -n "$capture" ] || { echo "no capture thread (no sound server?)"; exit 1; }
ticks() { awk '{print $14 + $15}' "$1"; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "$1/status"; }
process_before=$(ticks /proc/$pid/stat)
capture_before=$(ticks "$capture/stat")
woke_before=$(wakeups "$capture")
sleep "$seconds"
process_used=$(( $(ticks /proc/$pid/stat) - process_before ))
capture_used=$(( $(ticks "$capture/stat") - capture_before ))
woke=$(( $(wakeups "$capture") - woke_before ))
awk -v p="$process_used" -v c="$capture_used" -v w="$woke" -v s="$seconds" -v hz="$(getconf CLK_TCK)" \
  -v load="$(cut -d' ' -f1 /proc/loadavg)" -v mode="suspend=$suspend${play:+, tone playing}" \
  'BEGIN { printf "capture thread: %.2f %% of one core, %d wake-ups a second; process %.2f %% (%s; load %s)\n",
           100 * c / hz / s, w / s, 100 * p / hz / s, mode, load }'
