#!/usr/bin/env bash
# The pictures of a block part on a real display: "both" and "poor" draw the
# part's mesh in the Physical window and its index grid in the Computational
# window, both in the mesh colour (green, 0, 255, 0, the first picture's
# default); each window is read back with `xwd -id`. Run under
# tests/platform/display/run_under_xvfb.sh; argument 1 is the hexforge binary.
set -u
binary=$1
# shellcheck source=../windows/session_lib.sh
source "$(dirname "$0")/../windows/session_lib.sh"
session_begin block_picture_windows.sh xdotool xwd python3

# The desk calculator line after "poor" answers once the pictures are drawn.
mark=$((mark + 1))
printf '%s\n' "block 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;" "both" "poor" "dc $mark" > "$work/session.hf"
start_program "$binary" i=session.hf
wait_window physical Physical
wait_window computational Computational
wait_for_mark "the pictures"
for name in physical computational; do
  shoot "${!name}" "$work/$name.xwd"
  green=$(count_in_shot "$work/$name.xwd" 0,255,0)
  # Four sub-blocks of 2 x 2 x 2 cells: the visible grid lines of the cube.
  [ "${green:-0}" -ge 500 ] || fail "$name window: mesh line pixels (0, 255, 0): ${green:-0} (wanted at least 500)"
done
exit 0
