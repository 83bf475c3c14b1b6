#!/usr/bin/env bash
# A command file that stops on an error in a run with windows: the box
# "Hexforge Error" shows its advice and the error's lines (the message, the
# line number, file and text of the line), which a person can read before
# any command window opened; Return on the box ends the run with status 1.
# file_error: without a window manager; file_error_wm: under twm.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# arguments: the hexforge binary and the session.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "error_box_sessions.sh $session" xdotool xwininfo python3

case $session in
  file_error) ;;
  file_error_wm) start_twm ;;
  *) fail "unknown session $session" ;;
esac
printf 'c a block, then a keyword that is none\nblock 1 3;1 3;1 3;0 1;0 1;0 1;\nnosuch 1 2\nmerge\nend\n' >"$work/c.hf"
start_program "$binary" i=c.hf
wait_window box 'Hexforge Error' --onlyvisible
sleep 0.5
window_text "$box" box dark
keep_session_shot box "error_box_${session}"
window_shows box 'Consult the Console Window'
window_shows box 'And/Or the Session File'
window_shows box 'error - keyword nosuch   is not a recognized command'
window_shows box 'line 3 of c.hf: nosuch 1 2'
grep -q 'Control Phase' <(xdotool search --onlyvisible --name '.*' getwindowname %@ 2>/dev/null) &&
  fail "a command window is open beside the box"

focus_window "$box"
xdotool key Return
end=$((SECONDS + session_wait))
while kill -0 "$program" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end after Return on the box"
wait "$program"
status=$?
program=""
[ "$status" -eq 1 ] || fail "exit status $status after the box"
grep -qx '  ERROR TERMINATION' "$work/out" || fail "no error termination"
grep -qx 'line 3 of c.hf: nosuch 1 2' "$work/out" || fail "standard error does not name the line"
echo "error_box_sessions.sh $session: passed"
