#!/usr/bin/env bash
# Sessions of the shaded "view" picture on a real display: the program runs a
# command file that builds and merges a model, further lines are typed into
# its command window (xdotool), and the physical graphics window is read back
# with `xwd -id` and checked pixel by pixel (xwd_pixels.py). Run under
# run_under_xvfb.sh; argument 1 is the hexforge binary, argument 2 the session:
#   faces     the front face of a 2x2x2 cube is filled, where "draw" leaves it empty
#   lighting  one lit colour with (80, 80, 80) grid lines; black without light
#   parts     a blue part behind the cube is hidden, in front of it seen
#   overlays  free faces (red) and node numbers (white glyphs)
#   triad     the axis triad's pure green and blue; the reference grid's white
#   surfaces  a sphere's grid lines (149, 214, 37), gone with "sdint off"
# HEXFORGE_VIEW_SHOTS names a folder that gets one PNG of each session
# (default /tmp/hexforge-view-shots).
set -u
binary=$1
session=$2
shots=${HEXFORGE_VIEW_SHOTS:-/tmp/hexforge-view-shots}
session_fail_shot=$shots/$session-failed.png
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "view_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" graphics_window=""

# Starts the program on the command file of its arguments (lines) and waits
# for its command and physical graphics windows and the file's last picture
# (the program echoes no command of a file, so the file ends with a mark).
start_session() {
  mark=$((mark + 1))
  printf '%s\n' "$@" "dc $mark" >"$work/session.hf"
  start_program "$binary" i=session.hf
  # The command window is titled "Control Phase" only until the file reaches
  # the merge phase; a script slowed by the load may first look after that.
  wait_window command_window 'Merge Phase'
  wait_window graphics_window Physical
  wait_for_mark "the command file"
}
shoot_graphics() { shoot "$graphics_window"; }
keep_shot() { keep_png "$work/shot.xwd" "$shots/$session.png"; }

# The front face: the bounding box of the largest lit region, and a 90 x 90
# box centred in its upper left cell (clear of the 2 x 2 grid lines).
find_face() {
  read -r fx0 fy0 fx1 fy1 fcount < <(pixels "$work/shot.xwd" lit-box)
  [ "${fcount:-0}" -gt 20000 ] || fail "no filled face: largest lit region of ${fcount:-0} pixels"
  local cx=$(((3 * fx0 + fx1) / 4)) cy=$(((3 * fy0 + fy1) / 4))
  cell="$((cx - 45)) $((cy - 45)) $((cx + 45)) $((cy + 45))"
}
count() { pixels "$work/shot.xwd" count "$@"; }
at_least() { [ "$1" -ge "$2" ] || fail "$3: $1 (wanted at least $2)"; }
at_most() { [ "$1" -le "$2" ] || fail "$3: $1 (wanted at most $2)"; }

cube='block 1 3;1 3;1 3;0 1;0 1;0 1;'

case "$session" in
  faces)
    start_session "$cube" merge view
    shoot_graphics
    keep_shot
    find_face
    # shellcheck disable=SC2086
    at_least "$(count $cell lit)" 7001 "lit pixels in a 90 x 90 box of the shaded face"
    type_line 'draw'
    shoot_graphics
    # shellcheck disable=SC2086
    at_most "$(count $cell lit)" 0 "lit pixels in the same box of the line picture"
    ;;
  lighting)
    start_session "$cube" merge view
    shoot_graphics
    keep_shot
    find_face
    face="$fx0 $fy0 $fx1 $fy1"
    # shellcheck disable=SC2086
    read -r first second third < <(pixels "$work/shot.xwd" colours $face 3 | tr '\n' ' ')
    colour=${first%% *}
    [ "$colour" != "0,0,0" ] && [ "$colour" != "80,80,80" ] || fail "face colour $colour"
    # shellcheck disable=SC2086
    total=$(count $face any) lit_face=$(count $face "$colour") lines=$(count $face 80,80,80)
    at_least "$lines" 600 "grid line pixels (80, 80, 80) on the face"
    at_least $((lit_face + lines)) $((total * 98 / 100)) "face pixels of its colour $colour or of the grid lines"
    type_line 'set acon 0'
    type_line 'set dcon 0'
    type_line 'set scon 0'
    type_line 'view'
    shoot_graphics
    # shellcheck disable=SC2086
    at_most "$(count $cell lit)" 0 "lit pixels in a face cell without ambient, diffuse and specular light"
    # shellcheck disable=SC2086
    at_least "$(count $face 80,80,80)" "$((lines * 9 / 10))" "grid line pixels left without light"
    ;;
  parts)
    # Part 1 green (key 1 + 6), part 2 blue (key 2 + 35), a slab smaller than
    # the cube's face, first behind it, then in front of it.
    for place in behind front; do
      if [ "$place" = behind ]; then z='-2 -1.5'; else z='2 2.5'; fi
      start_session 'mate 6' "$cube" endpart 'mate 35' "block 1 2;1 2;1 2;0.3 0.7;0.3 0.7;$z;" endpart merge view
      shoot_graphics
      [ "$place" = front ] && keep_shot
      read -r bx0 by0 bx1 by1 lit < <(pixels "$work/shot.xwd" lit-box)
      at_least "${lit:-0}" 20000 "largest lit region with the slab $place"
      # Inside the model's region: the triad's blue axis lies outside it.
      blue=$(count "$bx0" "$by0" "$bx1" "$by1" blue)
      if [ "$place" = behind ]; then
        at_most "$blue" 0 "blue pixels of the part behind the cube"
      else
        at_least "$blue" 3000 "blue pixels of the part in front of the cube"
      fi
      stop_program
    done
    ;;
  overlays)
    start_session "$cube" merge view
    shoot_graphics
    find_face
    face="$fx0 $fy0 $fx1 $fy1"
    # shellcheck disable=SC2086
    white_before=$(count $face 255,255,255)
    type_line 'la fraces'
    type_line 'view'
    shoot_graphics
    # shellcheck disable=SC2086
    at_least "$(count $face red)" 5000 "red pixels of the free faces"
    type_line 'la nodes'
    type_line 'view'
    shoot_graphics
    keep_shot
    # shellcheck disable=SC2086
    at_least "$(count $face 255,255,255)" $((white_before + 20)) "white pixels of the node numbers"
    ;;
  triad)
    start_session "$cube" merge 'triad on' view
    shoot_graphics
    read -r width height < <(pixels "$work/shot.xwd" size)
    # The triad sits in a corner: count its colours in each quarter.
    best=0
    for corner in "0 0" "$((width / 2)) 0" "0 $((height / 2))" "$((width / 2)) $((height / 2))"; do
      set -- $corner
      g=$(count "$1" "$2" $(($1 + width / 2)) $(($2 + height / 2)) 0,255,0)
      b=$(count "$1" "$2" $(($1 + width / 2)) $(($2 + height / 2)) 0,0,255)
      if [ "$g" -gt 0 ] && [ "$b" -gt 0 ]; then best=$((g + b)); fi
    done
    at_least "$best" 10 "pure green and blue pixels of the triad in one corner"
    white_before=$(count 0 0 "$width" "$height" 255,255,255)
    type_line 'grid on'
    type_line 'view'
    shoot_graphics
    keep_shot
    at_least "$(count 0 0 "$width" "$height" 255,255,255)" $((white_before + 50)) "white pixels with the reference grid"
    ;;
  surfaces)
    start_session "$cube" merge 'sd 1 sphe 0.5 0.5 0.5 0.8' 'dsd 1' view
    shoot_graphics
    keep_shot
    read -r width height < <(pixels "$work/shot.xwd" size)
    at_least "$(count 0 0 "$width" "$height" 149,214,37)" 100 "pixels of the sphere's grid lines"
    type_line 'sdint off'
    type_line 'view'
    shoot_graphics
    at_most "$(count 0 0 "$width" "$height" 149,214,37)" 0 "sphere grid line pixels after \"sdint off\""
    ;;
  *)
    echo "view_sessions.sh: unknown session $session" >&2
    exit 2
    ;;
esac
echo "view_sessions.sh $session: passed"
