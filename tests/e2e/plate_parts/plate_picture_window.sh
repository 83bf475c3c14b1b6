#!/usr/bin/env bash
# The picture of a plate part on a real display: the program runs a command
# file that opens a plate part and draws it, and the physical graphics window
# is read back with `xwd -id` and checked for the mesh lines in the mesh
# colour (green, 0, 255, 0, the first picture's default). Run under
# tests/platform/display/run_under_xvfb.sh; argument 1 is the hexforge binary.
set -u
binary=$1
# shellcheck source=../windows/session_lib.sh
source "$(dirname "$0")/../windows/session_lib.sh"
session_begin plate_picture_window.sh xdotool xwd python3

# The desk calculator line after "draw" answers once the picture is drawn.
mark=$((mark + 1))
printf '%s\n' "plate 1 5 9 ; 1 5 ; 0 1 2 ; 0 1 ;" "draw" "dc $mark" > "$work/session.hf"
start_program "$binary" i=session.hf
wait_window graphics_window Physical
wait_for_mark "the picture"
shoot "$graphics_window"
green=$(count_in_shot "$work/shot.xwd" 0,255,0)
# Two sub-blocks of 4 x 4 cells: 10 grid lines across the picture.
[ "${green:-0}" -ge 1000 ] || fail "mesh line pixels (0, 255, 0): ${green:-0} (wanted at least 1000)"
exit 0
