#!/usr/bin/env bash
# Runs a command on a private Xvfb of its own. The server picks a free display
# number itself (-displayfd), so runs started side by side never race for one
# (xvfb-run -a does), and it never resets (an X server resets when its last
# client leaves, refusing a client that connects meanwhile: a program started
# right after a short-lived xwininfo). Only local clients reach it: no TCP.
#   tools/xvfb_run.sh [-s "SERVER ARGUMENTS"] COMMAND [ARGUMENTS...]
set -euo pipefail
server_args="-screen 0 1920x1080x24"
if [ "${1:-}" = "-s" ]; then
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s SERVER_ARGS] COMMAND..." >&2; exit 2; }

folder=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# shellcheck disable=SC2086  # the server arguments are words
Xvfb -displayfd 3 -noreset -nolisten tcp -ac $server_args 3>"$folder/display" 2>"$folder/log" &
xvfb=$!
for _ in $(seq 1 200); do  # up to 20 s
  if grep -q . "$folder/display" 2>/dev/null; then break; fi
  if ! kill -0 "$xvfb" 2>/dev/null; then break; fi
  sleep 0.1
done
display=$(head -n 1 "$folder/display" 2>/dev/null || true)
if [ -z "$display" ]; then
  echo "xvfb_run: Xvfb did not start:" >&2
  cat "$folder/log" >&2
  exit 1
fi
set +e
DISPLAY=":$display" XAUTHORITY=/dev/null "$@"
status=$?
set -e
exit $status
