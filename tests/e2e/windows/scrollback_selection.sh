#!/usr/bin/env bash
# The scroll-back view of the command window on a real display: desk
# calculator lines fill the transcript, two clicks on the page-back arrow
# scroll the view back, a drag over one of its rows selects a typed line (its
# prompt left out) and copies it, a drag of the slider shows the oldest line's
# mark, and the copied text pasted with Control+Z and Return runs again.
# Screenshots (xwd) are checked pixel by pixel (xwd_pixels.py).
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument
# 1 is the hexforge binary. HEXFORGE_VIEW_SHOTS names a folder that gets a
# PNG of each step (default /tmp/hexforge-view-shots).
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
pixels() { python3 "$here/xwd_pixels.py" "$@"; }
for tool in xdotool xwininfo xwd python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "scrollback_selection.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
shots=${HEXFORGE_VIEW_SHOTS:-/tmp/hexforge-view-shots}
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "scrollback_selection.sh: $*" >&2
  [ -f "$work/shot.xwd" ] && mkdir -p "$shots" && pixels "$work/shot.xwd" png "$shots/scrollback-failed.png" &&
    echo "scrollback_selection.sh: last screenshot in $shots/scrollback-failed.png" >&2
  tail -n 20 "$work/out" >&2
  exit 1
}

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

# The command window at its default corners: a client area of 620 x 116
# pixels inside a frame of 4 pixels and a caption of 19. Points below are in
# client pixels from the top left (window units run up from the bottom: row
# = 115 - y). With the built-in 8 x 13 font the scroll-back strip has its
# arrow cells above y 97.5 (page back centred at x 597, page forward at 611),
# the slider below from its foot at y 3, and a view of 7 rows from y 112 down.
info=$(xwininfo -id "$window")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
left=$(($(field 'Absolute upper-left X') + 4))
top=$(($(field 'Absolute upper-left Y') + 23))
[ "$(field 'Width')x$(field 'Height')" = "628x143" ] || fail "command window of $(field 'Width')x$(field 'Height')"
at() { xdotool mousemove $((left + $1)) $((top + $2)); sleep 0.1; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.3; }
shoot() { xwd -id "$window" -out "$work/shot.xwd" || fail "xwd failed"; }
# count X0 Y0 X1 Y1 KIND in client pixels.
count() { pixels "$work/shot.xwd" count $((4 + $1)) $((23 + $2)) $((4 + $3)) $((23 + $4)) "$5"; }
# Waits until a box holds at least N pixels of a kind: the display shows the
# program's drawing once it has been presented.
wait_for_pixels() {
  local what=$1 n=$2; shift 2
  for _ in $(seq 1 50); do
    shoot
    [ "$(count "$@")" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "$what: $(count "$@") pixels in the box $*"
}
keep() { mkdir -p "$shots" && pixels "$work/shot.xwd" png "$shots/scrollback-$1.png"; }
wait_for_output() {
  for _ in $(seq 1 100); do
    [ "$(grep -cxF -- "$1" "$work/out")" -ge "$2" ] && return 0
    kill -0 "$program" 2>/dev/null || fail "the program ended before \"$1\""
    sleep 0.1
  done
  fail "\"$1\" not $2 times on standard output"
}

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
for n in $(seq 1001 1012); do
  xdotool type --delay 10 "dc $n"
  xdotool key Return
done
wait_for_output ' =  1.012000E+03' 1

# Output switched the window to the scroll-back layout: two red arrows at the
# top of the strip, the blue thumb at the slider's foot (offset 0).
wait_for_pixels "page-back arrow" 8 592 3 602 18 red
wait_for_pixels "page-forward arrow" 8 606 3 616 18 red
wait_for_pixels "thumb at offset 0" 10 594 102 614 110 blue

# Two pages back: the thumb rises to offset 14 of its block of 50.
click 597 10
click 597 10
wait_for_pixels "thumb at offset 14" 10 594 79 614 87 blue
[ "$(count 594 102 614 110 blue)" -eq 0 ] || fail "the thumb is still drawn at offset 0"
keep paged-back

# The view's fourth row (y 112 - 3.5 x 13) shows " control>dc 1004": a drag
# from inside its prompt to beyond its end selects "dc 1004".
at 31 48
xdotool mousedown 1
at 100 48
at 300 48
xdotool mouseup 1
wait_for_pixels "selected cells" 200 92 43 146 53 255,255,255
keep selected

# The slider dragged to its top shows the block's last row, offset 49, which
# lies above the oldest line: the red mark "-----" appears in the view.
at 604 108
xdotool mousedown 1
at 604 60
at 604 19
wait_for_pixels "thumb at offset 49" 10 594 24 614 32 blue
wait_for_pixels "the oldest line's mark" 10 20 3 70 110 red
keep slider-dragged
xdotool mouseup 1
sleep 0.3

# The copied text pasted at the prompt and run: "dc 1004" answers again.
xdotool key ctrl+z
sleep 0.5
xdotool key Return
wait_for_output ' =  1.004000E+03' 2

for line in merge end; do
  xdotool type --delay 10 "$line"
  xdotool key Return
  sleep 0.5
done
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
echo "scrollback_selection.sh: passed"
