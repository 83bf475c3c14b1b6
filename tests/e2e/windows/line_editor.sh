#!/usr/bin/env bash
# The line editor of 2D curves on a real display: the program started
# without a command file takes "ld 0", "lp 0 0 1 0 2 0 3 0 4 0 ;" and
# "edld 1" typed into its command window, which opens "Line Editing". Two
# left clicks on the node strip's next arrow, a right click on EDIT, "2.5"
# Return "7" Return move node 2, and the generated line reaches the command
# loop as if typed: " control>MLD   1    2  2.50000E+00  7.00000E+00" on
# standard output; "ldprnt 1" lists node 2 at (2.5, 7); a right click on END
# closes the window, and "merge", "end" end the run normally.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary. HEXFORGE_EDITOR_SHOTS names a folder
# that gets PNGs of the window (default /tmp/hexforge-editor-shots).
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xdotool xwininfo xwd python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "line_editor.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
shots=${HEXFORGE_EDITOR_SHOTS:-/tmp/hexforge-editor-shots}
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "line_editor.sh: $*" >&2; tail -n 30 "$work/out" >&2; exit 1; }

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
wait_for_output() {  # a fixed text on a line of standard output
  for _ in $(seq 1 100); do
    grep -qF -e "$1" "$work/out" && { sleep 0.2; return 0; }
    kill -0 "$program" 2>/dev/null || fail "the program ended before \"$1\""
    sleep 0.1
  done
  fail "no \"$1\" within 10 seconds"
}
mark=7000
# The keyboard belongs to the line editor from the creation of its window
# until the pointer enters another one: lines are typed with the pointer
# over the command window.
to_command_window() {
  local cl ct cw ch
  read -r cl ct cw ch < <(geometry "$command_window")
  # Without --sync: the pointer may be there already, and no motion follows.
  xdotool mousemove $((cl + cw / 2)) $((ct + ch / 2))
  sleep 0.3
  xdotool windowfocus --sync "$command_window" 2>/dev/null || xdotool windowfocus "$command_window"
}
type_line() {
  to_command_window
  mark=$((mark + 1))
  for line in "$1" "dc $mark"; do
    xdotool type --delay 10 "$line"
    xdotool key Return
  done
  for _ in $(seq 1 100); do
    grep -qF -e " =  0.${mark}00E+04" -e " =  ${mark:0:1}.${mark:1}000E+03" "$work/out" && { sleep 0.3; return 0; }
    kill -0 "$program" 2>/dev/null || fail "the program ended after \"$1\""
    sleep 0.1
  done
  fail "the typed line \"$1\" did not finish within 10 seconds"
}
click_at() {  # button, x and y in the editor window's pixels (y from its top)
  xdotool mousemove --sync $((el + $2)) $((et + $3))
  sleep 0.2
  xdotool click "$1"
  sleep 0.3
}

cd "$work" || exit 1
HOME="$work" "$binary" </dev/null >"$work/out" 2>&1 &
program=$!
command_window=$(find_window Hexforge) || fail "no command window within 10 seconds"
type_line 'ld 0'
type_line 'lp 0 0 1 0 2 0 3 0 4 0 ;'
to_command_window
xdotool type --delay 10 'edld 1'
xdotool key Return
editor=$(find_window 'Line Editing') || fail "edld opened no \"Line Editing\" window"
sleep 0.5
read -r el et ew eh < <(geometry "$editor")

# The controls are found in a dump of the window: the next arrow is the
# right-hand red triangle of the node strip (3 characters wide), EDIT and END
# the grey button faces of the panel column.
xwd -id "$editor" -silent -out "$work/editor.xwd" || fail "no dump of the editor window"
layout=$(python3 - "$here/xwd_pixels.py" "$work/editor.xwd" <<'PY'
import os, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import xwd_pixels as xp
rows = xp.read_xwd(sys.argv[2])
h, w = len(rows), len(rows[0])
# Pure red in the lower strip, left of the panel column: the two arrows.
red = [(x, y) for y in range(max(0, h - 120), h) for x in range(w - 130) if rows[y][x] == (255, 0, 0)]
if not red:
    sys.exit("no red arrow in the node strip")
right = [p for p in red if p[0] > w // 3]
x0, x1 = min(p[0] for p in right), max(p[0] for p in right)
y0, y1 = min(p[1] for p in right), max(p[1] for p in right)
cw = (x1 - x0) / 3.0  # the triangle and its outline span 3 characters and a pixel
column = int(w - 1.5 - 21 * cw)
# Grey button faces of the panel column: the END/REST/REFRESH row is its
# topmost one (grey between REFRESH's text and REST at 9 characters), the
# EDIT button the next one below it.
def grey(p):
    return p[0] == p[1] == p[2] and 70 <= p[0] <= 85  # colour 8, grey 0.3
def grey_span(x, y):  # from y downwards: the next grey run (top, bottom)
    while y < h and not grey(rows[y][x]):
        y += 1
    top = y
    while y < h and grey(rows[y][x]):
        y += 1
    return top, y - 1
row_x = column + int(9 * cw)
end_top, end_bottom = grey_span(row_x, 0)
button_x = column + int(6 * cw)  # right of the button's text
edit_top, edit_bottom = grey_span(button_x, end_bottom + 1)
if end_top >= h or edit_top >= h:
    sys.exit("no END row or EDIT button in the panel column")
edit_x, edit_y = column + int(3 * cw), (edit_top + edit_bottom) // 2
end_x, end_y = w - 1 - int(2 * cw), (end_top + end_bottom) // 2
print((x0 + x1) // 2, (y0 + y1) // 2, edit_x, edit_y, end_x, end_y)
PY
) || fail "the node strip was not found in the editor window: $layout"
read -r next_x next_y edit_x edit_y end_x end_y <<<"$layout"
mkdir -p "$shots" && python3 "$here/xwd_pixels.py" "$work/editor.xwd" png "$shots/line_editor_open.png" && cp "$work/editor.xwd" "$shots/"

click_at 1 "$next_x" "$next_y"
click_at 1 "$next_x" "$next_y"
click_at 3 "$edit_x" "$edit_y"
xdotool windowfocus --sync "$editor" 2>/dev/null || xdotool windowfocus "$editor"
xdotool type --delay 20 '2.5'
xdotool key Return
xdotool type --delay 20 '7'
xdotool key Return
wait_for_output ' control>MLD   1    2  2.50000E+00  7.00000E+00'
xwd -id "$editor" -silent -out "$work/edited.xwd" &&
  python3 "$here/xwd_pixels.py" "$work/edited.xwd" png "$shots/line_editor_edited.png"

type_line 'ldprnt 1'
grep -qxF '      2.500000E+00   7.000000E+00' "$work/out" || fail "ldprnt 1 does not list node 2 at (2.5, 7)"

click_at 3 "$end_x" "$end_y"
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Line Editing$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Line Editing$' >/dev/null 2>&1 && fail "END left the editor window open"

type_line 'merge'
to_command_window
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
echo "line_editor.sh: passed"
