#!/usr/bin/env bash
# The command window on a real display: the program started without a
# command file opens its command window at the default corners of a 1024 x 768
# screen, takes commands typed into it (xdotool), saves the window layout on
# F4 (the slice window at its default placement) and ends normally on "end".
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary.
set -u
binary=$1
for tool in xdotool xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "typed_commands.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "typed_commands.sh: $*" >&2; cat "$work/out" >&2; exit 1; }

cd "$work" || exit 1
HOME="$work" "$binary" </dev/null >"$work/out" 2>&1 &
program=$!

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Hexforge$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || fail "the program ended before its command window opened"
  sleep 0.1
done
[ -n "$window" ] || fail "no command window within 10 seconds"

# The frame adds 4 pixels at each side and a title of 19 above the client
# area; corners are counted from the bottom of the screen.
info=$(xwininfo -id "$window")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
left=$(field 'Absolute upper-left X')
top=$(field 'Absolute upper-left Y')
width=$(field 'Width')
height=$(field 'Height')
x1=$((left + 4)); x2=$((left + width - 5))
y2=$((768 - (top + 23) - 1)); y1=$((768 - (top + height - 4)))
[ "$x1 $x2 $y1 $y2" = "4 623 628 743" ] || fail "command window corners $x1 $x2 $y1 $y2"

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
type_line() {
  xdotool type --delay 15 "$1"
  xdotool key Return
  sleep 0.5
}
xdotool key F4
sleep 0.5
type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
type_line 'merge'
type_line 'end'

for _ in $(seq 1 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "the program did not end after \"end\""
wait "$program"
status=$?
program=""
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx '  NORMAL TERMINATION' "$work/out" || fail "no normal termination"
grep -qx 'Saving window configuration' "$work/out" || fail "F4 did not save the layout"
grep -qx ' control>block 1 3;1 3;1 3;0 1;0 1;0 1;' "$work/out" || fail "the typed block line was not run"
grep -qx 'Command       =     4   623   628   743   578   108' "$work/.hfwindowsizes" ||
  fail "layout file without the command window's corners"
# The slice window was never opened: its default, 400 x 400 at the top right.
grep -qx '2D Slice      =   620  1019   349   748     0     0' "$work/.hfwindowsizes" ||
  fail "layout file without the slice window's default placement"
echo "typed_commands.sh: passed"
