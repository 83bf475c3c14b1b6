#!/usr/bin/env bash
# View rotation by a middle-button drag on a real display: the program started
# without a command file takes a block part, "merge", "draw" and "dpic" typed
# into its command window; the middle button is pressed in the physical
# window and dragged 200 pixels to the right. While it is held the window
# shows the quick preview; after the release the turned picture is drawn,
# and "dpic" shows the view turned about the screen's y axis by 200 / 611 of
# half a turn (the pane is 611 pixels wide): its first rotation row starts
# with the cosine of that angle, the second stays (0, 1, 0). "end" ends the
# run normally. Run under run_under_xvfb.sh with
# HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary.
# HEXFORGE_MOUSE_SHOTS names a folder that gets PNGs of the preview and of
# the turned picture (default /tmp/hexforge-mouse-shots).
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xdotool xwininfo xwd python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "mouse_rotation.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
shots=${HEXFORGE_MOUSE_SHOTS:-/tmp/hexforge-mouse-shots}
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "mouse_rotation.sh: $*" >&2; tail -n 30 "$work/out" >&2; exit 1; }
pixels() { python3 "$here/xwd_pixels.py" "$@"; }

find_window() {
  local name=$1 id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
geometry() {  # left top width height of a window
  local info
  info=$(xwininfo -id "$1")
  for f in 'Absolute upper-left X' 'Absolute upper-left Y' 'Width' 'Height'; do
    echo "$info" | sed -n "s/^ *$f: *//p"
  done | tr '\n' ' '
}

# Each typed line is followed by a desk calculator line of its own number:
# once its answer is on standard output, the line before it has run.
mark=7000
wait_for_mark() {
  for _ in $(seq 1 100); do
    grep -qF -e " =  0.${mark}00E+04" -e " =  ${mark:0:1}.${mark:1}000E+03" "$work/out" && { sleep 0.3; return 0; }
    kill -0 "$program" 2>/dev/null || fail "the program ended before $1"
    sleep 0.1
  done
  fail "$1 did not finish within 10 seconds"
}
type_line() {
  xdotool windowfocus --sync "$command_window" 2>/dev/null || xdotool windowfocus "$command_window"
  mark=$((mark + 1))
  for line in "$1" "dc $mark"; do
    xdotool type --delay 10 "$line"
    xdotool key Return
  done
  wait_for_mark "the typed line \"$1\""
}
# The lines of the last "dpic" table: the title, then the rotation rows.
dpic_row() {
  awk '/Table Of Picture Parameters/ { n = 0; delete t } { t[n++] = $0 } END { print t['"$1"'] }' "$work/out"
}
shoot() { xwd -id "$physical" -silent -out "$work/$1.xwd" || fail "xwd could not read the window"; }
keep_shot() { mkdir -p "$shots" && pixels "$work/$1.xwd" png "$shots/$1.png"; }
lit() { read -r w h < <(pixels "$work/$1.xwd" size); pixels "$work/$1.xwd" count 0 0 "$w" "$h" lit; }

cd "$work" || exit 1
HOME="$work" "$binary" </dev/null >"$work/out" 2>&1 &
program=$!
command_window=$(find_window Hexforge) || fail "no command window within 10 seconds"
type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
type_line 'merge'
type_line 'draw'
physical=$(find_window Physical) || fail "no physical window"
type_line 'dpic'
[ "$(dpic_row 1)" = "  1.000000E+00  0.000000E+00  0.000000E+00" ] || fail "view before the drag: $(dpic_row 1)"
shoot before

# The middle button in the physical window, dragged 200 pixels to the right
# in 20 steps.
read -r pl pt pw ph < <(geometry "$physical")
px=$((pl + pw / 2 - 100)) py=$((pt + ph / 2))
xdotool mousemove --sync "$px" "$py"
sleep 0.3
xdotool mousedown 2
for step in $(seq 1 20); do
  xdotool mousemove --sync $((px + 10 * step)) "$py"
  sleep 0.05
done
sleep 0.5
shoot preview
keep_shot preview
at_preview=$(lit preview)
[ "$at_preview" -gt 50 ] || fail "the preview shows $at_preview lit pixels while the button is held"
cmp -s "$work/before.xwd" "$work/preview.xwd" && fail "the picture did not change while the button was held"
xdotool mouseup 2
sleep 1.0
type_line 'dpic'
shoot after
keep_shot after
[ "$(lit after)" -gt 50 ] || fail "no turned picture after the release"

# cos(200 x 180 / 611 degrees), and the second row left as it was.
expected=$(python3 -c 'import math; print("%.6E" % math.cos(math.radians(200 * 180 / 611)))')
first=$(dpic_row 1)
second=$(dpic_row 2)
python3 - "$first" "$expected" <<'EOF' || fail "first rotation row \"$first\", expected cos a = $expected"
import sys
got = float(sys.argv[1].split()[0])
want = float(sys.argv[2])
sys.exit(0 if abs(got - want) < 0.01 else 1)
EOF
[ "$second" = "  0.000000E+00  1.000000E+00  0.000000E+00" ] || fail "second rotation row \"$second\""

xdotool windowfocus --sync "$command_window" 2>/dev/null || xdotool windowfocus "$command_window"
xdotool type --delay 10 'end'
xdotool key Return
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
echo "mouse_rotation.sh: passed (first row $first, cos a = $expected)"
