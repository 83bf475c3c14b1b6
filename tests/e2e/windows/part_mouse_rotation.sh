#!/usr/bin/env bash
# View rotation by a middle-button drag in the part phase on a real display: a
# block part of 3 x 2 x 2 reduced indices (5 x 3 x 3 nodes) typed into the
# command window and drawn with "poor"; the middle button is dragged 200
# pixels to the right in the physical window. While it is held the window
# shows the wireframe preview of the part's index lines, without the title
# the full picture has; after the release the turned picture with its title
# is drawn again. "end" ends the run normally. Run under run_under_xvfb.sh
# with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary.
# HEXFORGE_MOUSE_SHOTS names a folder that gets PNGs of the preview and of
# the turned picture (default /tmp/hexforge-mouse-shots).
set -u
binary=$1
shots=${HEXFORGE_MOUSE_SHOTS:-/tmp/hexforge-mouse-shots}
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin part_mouse_rotation.sh xdotool xwininfo xwd python3

shoot_physical() { shoot "$physical" "$work/$1.xwd"; }
keep_shot() { keep_png "$work/$1.xwd" "$shots/part-$1.png"; }
lit() { count_in_shot "$work/$1.xwd" lit; }
# Lit pixels where the picture's title stands, near the top left corner.
title_lit() { pixels "$work/$1.xwd" count 8 30 200 60 lit; }

start_program "$binary"
wait_window command_window 'Control Phase' --onlyvisible
type_line 'block 1 3 5;1 3;1 3;0 1 2;0 1;0 1;'
type_line 'poor'
wait_window physical Physical --onlyvisible
sleep 0.5
shoot_physical before
[ "$(title_lit before)" -gt 0 ] || fail "the part picture shows no title"

middle_drag_right
keep_shot preview
check_drag_preview
[ "$(title_lit preview)" -eq 0 ] || fail "the preview shows the full picture's title"
xdotool mouseup 2
sleep 1.0
shoot_physical after
keep_shot after
[ "$(lit after)" -gt 50 ] || fail "no turned picture after the release"
[ "$(title_lit after)" -gt 0 ] || fail "the turned picture shows no title"
cmp -s "$work/before.xwd" "$work/after.xwd" && fail "the picture after the release is not turned"

focus_window "$command_window"
enter_line 'end'
end_normally '"end"'
echo "part_mouse_rotation.sh: passed ($(lit preview) lit pixels in the preview)"
