#!/usr/bin/env bash
# View rotation by a middle-button drag on a real display: the program started
# without a command file takes a block part, "merge", "draw" and "dpic" typed
# into its command window; the middle button is pressed in the physical
# window and dragged 200 pixels to the right. While it is held the window
# shows the quick preview; after the release the turned picture is drawn,
# and "dpic" shows the view turned about the screen's y axis by 200 pixels
# over the pane's width of half a turn (the pane lies 17 pixels inside the
# window's frame, 581 pixels wide by default): its first rotation row starts
# with the cosine of that angle, the second stays (0, 1, 0). "end" ends the
# run normally. Run under run_under_xvfb.sh with
# HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary.
# HEXFORGE_MOUSE_SHOTS names a folder that gets PNGs of the preview and of
# the turned picture (default /tmp/hexforge-mouse-shots).
set -u
binary=$1
shots=${HEXFORGE_MOUSE_SHOTS:-/tmp/hexforge-mouse-shots}
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin mouse_rotation.sh xdotool xwininfo xwd python3

# The lines of the last "dpic" table: the title, then the rotation rows.
dpic_row() {
  awk '/Table Of Picture Parameters/ { n = 0; delete t } { t[n++] = $0 } END { print t['"$1"'] }' "$work/out"
}
shoot_physical() { shoot "$physical" "$work/$1.xwd"; }
keep_shot() { keep_png "$work/$1.xwd" "$shots/$1.png"; }
lit() { count_in_shot "$work/$1.xwd" lit; }

start_with_drawn_cube "$binary"
type_line 'dpic'
[ "$(dpic_row 1)" = "  1.000000E+00  0.000000E+00  0.000000E+00" ] || fail "view before the drag: $(dpic_row 1)"
shoot_physical before

# The middle button in the physical window, dragged 200 pixels to the right
# in 20 steps.
middle_drag_right
keep_shot preview
check_drag_preview
xdotool mouseup 2
sleep 1.0
type_line 'dpic'
shoot_physical after
keep_shot after
[ "$(lit after)" -gt 50 ] || fail "no turned picture after the release"

# cos(200 x 180 / pane degrees), and the second row left as it was.
read -r _ _ frame_width _ < <(geometry "$physical")
expected=$(python3 -c 'import math, sys; print("%.6E" % math.cos(math.radians(200 * 180 / (int(sys.argv[1]) - 17))))' "$frame_width")
first=$(dpic_row 1)
second=$(dpic_row 2)
python3 - "$first" "$expected" <<'EOF' || fail "first rotation row \"$first\", expected cos a = $expected"
import sys
got = float(sys.argv[1].split()[0])
want = float(sys.argv[2])
sys.exit(0 if abs(got - want) < 0.01 else 1)
EOF
[ "$second" = "  0.000000E+00  1.000000E+00  0.000000E+00" ] || fail "second rotation row \"$second\""

focus_window "$command_window"
enter_line 'end'
end_normally '"end"'
echo "mouse_rotation.sh: passed (first row $first, cos a = $expected)"
