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
binary=$1
shots=${HEXFORGE_EDITOR_SHOTS:-/tmp/hexforge-editor-shots}
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin line_editor.sh xdotool xwininfo xwd python3

# The keyboard belongs to the line editor from the creation of its window
# until the pointer enters another one: lines are typed with the pointer
# over the command window.
to_command_window() {
  local cl ct cw ch
  read -r cl ct cw ch < <(geometry "$command_window")
  # Without --sync: the pointer may be there already, and no motion follows.
  xdotool mousemove $((cl + cw / 2)) $((ct + ch / 2))
  sleep 0.3
  focus_window "$command_window"
}
focus_command_window() { to_command_window; }
click_at() {  # button, x and y in the editor window's pixels (y from its top)
  click_point "$1" $((el + $2)) $((et + $3))
}

start_program "$binary"
wait_window command_window 'Control Phase' --onlyvisible
type_line 'ld 0'
type_line 'lp 0 0 1 0 2 0 3 0 4 0 ;'
to_command_window
enter_line 'edld 1'
wait_window editor 'Line Editing' --onlyvisible
sleep 0.5
read -r el et ew eh < <(geometry "$editor")

# The controls are found in a dump of the window: the next arrow is the
# right-hand red triangle of the node strip (3 characters wide), EDIT and END
# the grey button faces of the panel column.
shoot "$editor" "$work/editor.xwd"
layout=$(python3 - "$session_pixels_py" "$work/editor.xwd" <<'PY'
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
keep_png "$work/editor.xwd" "$shots/line_editor_open.png" && cp "$work/editor.xwd" "$shots/"

click_at 1 "$next_x" "$next_y"
click_at 1 "$next_x" "$next_y"
click_at 3 "$edit_x" "$edit_y"
focus_window "$editor"
enter_line '2.5' 20
enter_line '7' 20
wait_for_text ' control>MLD   1    2  2.50000E+00  7.00000E+00'
xwd -id "$editor" -silent -out "$work/edited.xwd" &&
  keep_png "$work/edited.xwd" "$shots/line_editor_edited.png"

type_line 'ldprnt 1'
grep -qxF '      2.500000E+00   7.000000E+00' "$work/out" || fail "ldprnt 1 does not list node 2 at (2.5, 7)"

click_at 3 "$end_x" "$end_y"
wait_window_gone 'Line Editing' || fail "END left the editor window open"

type_line 'merge'
to_command_window
enter_line 'end'
end_normally '"end"'
echo "line_editor.sh: passed"
