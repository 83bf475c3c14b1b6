#!/usr/bin/env bash
# A person's session on a real display: "help merg" and "help frobnic" typed
# in the command window of hexforge started without a command file answer
# from the control phase's menu file, in the window and on standard output;
# then hfdemo started without a command file shows its problem menu
# ("Hexforge Demonstration": the title, the store's three problems and
# "Quit"), and a press on "Quit" ends the program with status 0.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary, argument 2 hfdemo. The menu files sit
# beside the binaries. Screenshots go to $HEXFORGE_SESSION_SHOTS when set.
set -u
hexforge=$1
hfdemo=$2
here=$(cd "$(dirname "$0")" && pwd)
pixels() { python3 "$here/xwd_pixels.py" "$@"; }
for tool in xdotool xwininfo xwd python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "help_and_demo_menu.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "help_and_demo_menu.sh: $*" >&2; cat "$work/out" >&2 2>/dev/null; exit 1; }
keep_shot() {
  [ -n "${HEXFORGE_SESSION_SHOTS:-}" ] || return 0
  mkdir -p "$HEXFORGE_SESSION_SHOTS" && pixels "$work/shot.xwd" png "$HEXFORGE_SESSION_SHOTS/$1.png"
}
find_window() {
  local name=$1 found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --name "$name" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    kill -0 "$program" 2>/dev/null || fail "the program ended before its window \"$name\" opened"
    sleep 0.1
  done
  [ -n "$found" ] || fail "no window \"$name\" within 10 seconds"
  echo "$found"
}
wait_for_end() {
  for _ in $(seq 1 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program" 2>/dev/null && fail "the program did not end after $1"
  wait "$program"
  status=$?
  program=""
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
}

cd "$work" || exit 1

# 1. The help lookup in the command window.
HOME="$work" "$hexforge" </dev/null >"$work/out" 2>&1 &
program=$!
window=$(find_window '^Hexforge$')
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
type_line() {
  xdotool type --delay 15 "$1"
  xdotool key Return
  sleep 0.5
}
type_line 'help merg'
type_line 'help frobnic'
xwd -id "$window" -silent -out "$work/shot.xwd" || fail "xwd could not read the command window"
keep_shot help_in_command_window
# The answers are text in the window: more lit pixels than the prompts alone.
lit=$(pixels "$work/shot.xwd" count 0 0 620 400 lit)
[ "$lit" -gt 200 ] || fail "the command window shows no answer ($lit lit pixels)"
type_line 'merge'
type_line 'end'
wait_for_end '"end"'
grep -qx ' control>help merg' "$work/out" || fail "the typed help line is not on the output"
grep -q '^\* MERGE (' "$work/out" || fail "\"help merg\" did not answer \"* MERGE (\""
grep -A1 '^\* MERGE (' "$work/out" | tail -n 1 | grep -q '^   ' || fail "no description after \"* MERGE (\""
grep -qx '\* COMMAND/CATEGORY NOT FOUND' "$work/out" || fail "\"help frobnic\" did not answer NOT FOUND"
grep -qx '  NORMAL TERMINATION' "$work/out" || fail "no normal termination"

# 2. The demonstration menu of hfdemo, then "Quit".
HOME="$work" "$hfdemo" </dev/null >"$work/out" 2>&1 &
program=$!
menu=$(find_window '^Hexforge Demonstration$')
sleep 0.5
xwd -id "$menu" -silent -out "$work/shot.xwd" || fail "xwd could not read the menu window"
keep_shot demo_menu
read -r width height < <(pixels "$work/shot.xwd" size)
# The window holds its frame: 4 pixels at each side and a title of 19 above
# the client area. One column through the buttons crosses the two white top
# edges of the raised panel and of each raised button: three problems and
# Quit give 2 + 4 x 2 white pixels.
white=$(pixels "$work/shot.xwd" count 16 23 17 $((height - 4)) 255,255,255)
[ "$white" -eq 10 ] || fail "the menu does not show four buttons ($white white edge pixels, ${width}x$height)"
# "Quit" is the lowest button, about 20 pixels above the client area's
# bottom edge.
xdotool mousemove --window "$menu" 20 $((height - 24)) click 1
wait_for_end '"Quit"'
echo "help_and_demo_menu.sh: passed"
