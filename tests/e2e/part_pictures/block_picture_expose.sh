#!/usr/bin/env bash
# The pictures of a block part drawn again after an expose: "both" and "poor"
# draw the mesh in the Physical window and the index grid in the
# Computational window in green (0, 255, 0); "set tv none" and "set mesh red"
# then change the mesh colour without drawing. Each window, unmapped and
# mapped again, still shows its green picture. Each is then resized by
# dragging its right edge, which clears it and queues an expose; once a typed
# command has been read, both show their pictures again, drawn by the part's
# redraw and so now in red. Windows are read back with `xwd -id`. Run under
# tests/platform/display/run_under_xvfb.sh; argument 1 is the hexforge binary.
set -u
binary=$1
# shellcheck source=../windows/session_lib.sh
source "$(dirname "$0")/../windows/session_lib.sh"
session_begin block_picture_expose.sh xdotool xwd xwininfo python3

# The pixels of a colour (green: exactly 0, 255, 0; red: a lit red) in a
# window, after waiting for the redraw; in the computational window inside
# the index rulers along its frame.
colour_of() {
  local id=$1 tag=$2 colour=$3 inset=0
  [ "$id" = "$computational" ] && inset=12
  sleep 0.5
  shoot "$id" "$work/$tag.xwd"
  count_in_shot "$work/$tag.xwd" "$colour" "$inset"
}
wanted=500  # four sub-blocks of 2 x 2 x 2 cells: the visible grid lines of the cube

# The desk calculator line answers once the pictures are drawn; the part
# stays open while the windows are exposed.
mark=$((mark + 1))
printf '%s\n' "block 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;" "postscri pf" "both" "poor" "set tv none" "set mesh red" \
  "dc $mark" > "$work/session.hf"
start_program "$binary" i=session.hf
wait_window physical Physical
wait_window computational Computational
wait_for_mark "the pictures"
files=$(cd "$work" && ls pf* 2>/dev/null | wc -l)
[ "$files" -ge 1 ] || fail "the pictures wrote no PostScript file"
for name in physical computational; do
  id=${!name}
  green=$(colour_of "$id" "$name-first" 0,255,0)
  [ "${green:-0}" -ge "$wanted" ] || fail "$name window: green mesh pixels before the exposes: ${green:-0}"
  xdotool windowunmap --sync "$id" && xdotool windowmap --sync "$id" || fail "could not unmap and map the $name window"
  green=$(colour_of "$id" "$name-mapped" 0,255,0)
  [ "${green:-0}" -ge "$wanted" ] || fail "$name window: green mesh pixels after it was mapped again: ${green:-0}"
done
# A drag of the right edge 80 pixels inwards, half-way down (the frames of
# the computational window and the panel cover the physical window's right
# border above and below that).
for name in physical computational; do
  read -r x y width height < <(geometry "${!name}")
  edge=$((x + width - 2)) row=$((y + height / 2))
  xdotool mousemove "$edge" "$row" sleep 0.2 mousedown 1 sleep 0.2 mousemove $((edge - 40)) "$row" \
    sleep 0.2 mousemove $((edge - 80)) "$row" sleep 0.2 mouseup 1 || fail "could not drag the $name window's edge"
  sleep 0.3
  read -r _ _ now _ < <(geometry "${!name}")
  [ "${now:-0}" -lt "$width" ] || fail "$name window: the drag did not resize it (width ${now:-0})"
done
# The exposes are served while the next typed line is read; the command
# window is titled with the phase.
wait_window command 'Part Phase'
read -r cx cy _ < <(geometry "$command")
xdotool mousemove $((cx + 100)) $((cy + 100)) click 1 sleep 0.3 type "dc 42" && xdotool key Return ||
  fail "could not type a command"
wait_for_text " =  0.420000E+02"
for name in physical computational; do
  red=$(colour_of "${!name}" "$name-resized" red)
  [ "${red:-0}" -ge "$wanted" ] || fail "$name window: red mesh pixels after the expose: ${red:-0} (wanted at least $wanted)"
  green=$(colour_of "${!name}" "$name-resized" 0,255,0)
  [ "${green:-0}" -lt 100 ] || fail "$name window: the green picture is still shown after the expose: ${green:-0} pixels"
done
# The picture files were written when the pictures were drawn: a redraw writes none.
now=$(cd "$work" && ls pf* 2>/dev/null | wc -l)
[ "$now" -eq "$files" ] || fail "the redraws wrote PostScript files ($files before, $now after)"
kill -0 "$program" 2>/dev/null || fail "the program ended during the exposes"
exit 0
