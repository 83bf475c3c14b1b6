#!/usr/bin/env bash
# Runs a command against a private virtual X server: starts Xvfb on a display
# number it picks itself, runs the command with DISPLAY set, stops the server
# and returns the command's status. Without Xvfb this fails. With
# HEXFORGE_SKIP_X11_TESTS=1 nothing runs and the status is 77, which ctest
# reports as skipped. HEXFORGE_XVFB_SCREEN sets the screen (1280x1024x24).
set -u
if [ $# -eq 0 ]; then
  echo "usage: run_under_xvfb.sh COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
skipped=77
if [ "${HEXFORGE_SKIP_X11_TESTS:-0}" = 1 ]; then
  echo "run_under_xvfb.sh: X11 tests skipped (HEXFORGE_SKIP_X11_TESTS=1)"
  exit $skipped
fi
for tool in Xvfb xwd xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_under_xvfb.sh: $tool is not installed (packages xvfb, x11-apps, xdotool;" \
         "set HEXFORGE_SKIP_X11_TESTS=1 to skip the X11 tests)" >&2
    exit 1
  fi
done

number_file=$(mktemp) || exit 1
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -f "$number_file"
}
trap cleanup EXIT

# Xvfb writes its display number to descriptor 3 once it accepts clients;
# -noreset keeps it from restarting (and refusing clients) whenever the last
# client leaves.
Xvfb -displayfd 3 -screen 0 "${HEXFORGE_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
server=$!
# The wait is bounded by the clock, not by a count of polls, so a loaded
# machine gets the whole 30 seconds.
number=""
end=$((SECONDS + 30))
while [ "$SECONDS" -lt "$end" ]; do
  number=$(tr -dc '0-9' <"$number_file")
  [ -n "$number" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run_under_xvfb.sh: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "run_under_xvfb.sh: Xvfb did not answer within 30 seconds" >&2
  exit 1
fi

DISPLAY=":$number" "$@"
exit $?
