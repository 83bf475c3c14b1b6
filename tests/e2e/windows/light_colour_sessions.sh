#!/usr/bin/env bash
# The colour of a shaded face on a real display, worked out by hand: the
# program runs a command file that merges a cube, sets the lighting and
# draws the "view" picture, and the physical graphics window is read back
# with `xwd -id` (xwd_pixels.py). Run under run_under_xvfb.sh; argument 1 is
# the hexforge binary, argument 2 the session:
#   two_lights  the front face, white (its part's own colour), lit by two
#               lights of different colours from different sides
#   part_clone  a clone of the physical window made in the part phase (right
#               click, Window Control, Clone Window, a frame dragged) before
#               any shaded picture: the merge phase's "view" still lights the
#               top, front and side faces in three shades
#   turned_faces the three faces of a turned cube, lit by one light from the
#               side, in the raster PostScript picture hfimage.ps that the
#               renderer's menu chooses, read back by Ghostscript
# HEXFORGE_VIEW_SHOTS names a folder that gets one PNG of each session
# (default /tmp/hexforge-view-shots).
set -u
binary=$1
session=$2
shots=${HEXFORGE_VIEW_SHOTS:-/tmp/hexforge-view-shots}
session_fail_shot=$shots/light_$session-failed.png
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "light_colour_sessions.sh $session" xdotool xwininfo xwd python3 gs
command_window="" graphics_window="" panel=""

# Starts the program on the command file of its arguments (lines) and waits
# for its windows and the file's last picture (the file ends with a mark).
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

# clone_window X0 Y0 X1 Y1: a right click in the middle of $graphics_window,
# its menu entry "Window Control", the submenu's first item "Clone Window";
# the frame that follows the pointer is pressed at screen point (X0, Y0) and
# dragged to (X1, Y1). The platform's menu rows are 18 pixels high.
clone_window() {
  local l t w h step
  read -r l t w h < <(geometry "$graphics_window")
  click_point 3 $((l + w / 2)) $((t + h / 2)) 0.3
  wait_window menu Menu --onlyvisible
  for step in entry item; do
    read -r l t w h < <(geometry "$menu")
    click_point 1 $((l + w / 2)) $((t + 10))
    sleep 0.5
  done
  drag_clone_frame "$@"
  sleep 0.5
}

case "$session" in
  part_clone)
    # The default lights on the default blue of part 1, seen turned by
    # rx -50 ry 30 in the default perspective: the faces' normals in the
    # lighting frame (column, row, depth weighed like the screen axes) are
    # top (0.328, 0.781, 0.532), front (0.401, -0.673, 0.622) and side
    # (-0.895, 0, 0.445), which light them (134, 162, 255) with the
    # highlight, (82, 106, 187) and (74, 95, 168); unlit, every face would be
    # (90, 116, 195), and normals that miss their depth term give
    # (114, 142, 239), (58, 74, 131) and (54, 69, 122).
    printf '%s\n' 'block 1 5;1 5;1 3;0 2;0 2;0 1;' >"$work/session.hf"
    start_program "$binary" i=session.hf
    # The file leaves the command window in the part phase; titled "Control
    # Phase" it shows only for the moment before the file's block line runs.
    wait_window command_window 'Part Phase' --onlyvisible
    type_line draw
    wait_window graphics_window Physical --onlyvisible
    clone_window 700 100 950 350
    type_line endpart
    type_line merge
    type_line 'rx -50 ry 30'
    type_line view
    graphics_window=$(xdotool search --onlyvisible --name '^Physical$' | head -n 1)
    [ -n "$graphics_window" ] || fail "no Physical window in the merge phase"
    shoot "$graphics_window"
    keep_png "$work/shot.xwd" "$shots/light_$session.png"
    read -r width height < <(pixels "$work/shot.xwd" size)
    colours=$(pixels "$work/shot.xwd" colours 0 0 "$width" "$height" 12 | tr '\n' ' ')
    unlit=$(pixels "$work/shot.xwd" count 0 0 "$width" "$height" 90,116,195)
    [ "$unlit" -lt 100 ] || fail "$unlit pixels of the unlit face colour (90, 116, 195); commonest: $colours"
    for shade in 134,162,255 82,106,187 74,95,168; do
      n=$(pixels "$work/shot.xwd" count 0 0 "$width" "$height" "$shade")
      [ "$n" -gt 5000 ] || fail "$n pixels of the face shade ($shade); commonest: $colours"
    done
    focus_window "$command_window"
    enter_line end 15
    end_normally '"end"'
    ;;
  two_lights)
    # The front face's normal points at the eye, (0, 0, 1) on the screen.
    # With no specular light, each channel c of its colour is
    #   255 (a + d1 n.l1 c1 + d2 n.l2 c2), rounded,
    # for the white surface, ambient a = 0.2 and diffuse constant 1:
    #   light 1 towards (0, 0.6, 0.8), n.l1 = 0.8, colour (0.4, 0.2, 0)
    #   light 2 towards (0.8, 0, 0.6), n.l2 = 0.6, colour (0, 0.2, 0.6)
    #   red   255 (0.2 + 0.8 x 0.4)             = 132.6 -> 133
    #   green 255 (0.2 + 0.8 x 0.2 + 0.6 x 0.2) = 122.4 -> 122
    #   blue  255 (0.2 + 0.6 x 0.6)             = 142.8 -> 143
    # (light 2 in light 1's colour would give 194, 122, 51).
    start_session 'block 1 3;1 3;1 3;0 1;0 1;0 1;' merge 'set pcolor 1 1 1 1' 'set acon 0.2' 'set scon 0' \
      'set dcon 1' 'set ldir 0 0.6 0.8 1' 'set ldir 0.8 0 0.6 2' 'set lcol 0.4 0.2 0 1' 'set lcol 0 0.2 0.6 2' view
    shoot "$graphics_window"
    keep_png "$work/shot.xwd" "$shots/light_$session.png"
    read -r fx0 fy0 fx1 fy1 fcount < <(pixels "$work/shot.xwd" lit-box)
    [ "${fcount:-0}" -gt 20000 ] || fail "no filled face: largest lit region of ${fcount:-0} pixels"
    total=$(pixels "$work/shot.xwd" count "$fx0" "$fy0" "$fx1" "$fy1" any)
    lit=$(pixels "$work/shot.xwd" count "$fx0" "$fy0" "$fx1" "$fy1" 133,122,143)
    lines=$(pixels "$work/shot.xwd" count "$fx0" "$fy0" "$fx1" "$fy1" 80,80,80)
    [ "$lines" -ge 600 ] || fail "grid line pixels (80, 80, 80) on the face: $lines"
    [ $((lit + lines)) -ge $((total * 98 / 100)) ] ||
      fail "face pixels of the colour (133, 122, 143): $lit and $lines of the grid lines of $total; commonest" \
        "$(pixels "$work/shot.xwd" colours "$fx0" "$fy0" "$fx1" "$fy1" 2 | tr '\n' ' ')"
    ;;
  turned_faces)
    # The cube turned by "rx 30 ry 40": the screen axes are the rows of the
    # view matrix, x = (0.766, 0.321, 0.557), y = (0, 0.866, -0.5),
    # z = (-0.643, 0.383, 0.663) in model terms (rx first, then ry), so the
    # visible faces' normals on the screen are
    #   top (+y)   (0.321, 0.866, 0.383)
    #   right (+z) (0.557, -0.5, 0.663)
    #   left (-x)  (-0.766, 0, 0.643).
    # One white light towards (0.5, -0.2, 0.84), normalised, on the white
    # part, ambient 0.2, diffuse 0.6, no specular light: each face is grey
    # 255 (0.2 + 0.6 n.l), n.l = 0.309, 0.936 and 0.157, so
    #   top 98, right 194, left 75
    # (a light with x turned over gives the left face 192, a normal turned
    # over the ambient 51, normals that miss their depth term 51, 129, 51).
    # The picture goes to hfimage.ps: the physical window's Control-click
    # menu (the renderer's own once the panel's Picture is "Fill") chooses
    # "Output To", "Postscript File", "512 x 512", and "view" draws again.
    start_session 'block 1 3;1 3;1 3;0 1;0 1;0 1;' merge 'set pcolor 1 1 1 1' 'set acon 0.2' 'set scon 0' \
      'set dcon 0.6' 'set ldir 0.5 -0.2 0.84 1' 'set lcol 1 1 1 1' 'set lcol 0 0 0 2' 'rx 30 ry 40' view
    wait_window panel Environment --onlyvisible
    click_in "$panel" 205 58  # Picture: Fill
    sleep 0.5
    read -r gl gt gw gh < <(geometry "$graphics_window")
    click_point 3 $((gl + gw / 2)) $((gt + gh / 2)) 0.3
    wait_window menu Menu --onlyvisible
    # menu_row ROW ROWS: a click on row ROW (from 0, the title row 0) of the
    # menu once it has ROWS rows of 18 pixels (a pixel above and below).
    menu_row() {
      local ml mt mw mh
      for _ in $(seq 1 50); do
        read -r ml mt mw mh < <(geometry "$menu")
        [ "${mh:-0}" -eq $(($2 * 18 + 2)) ] && break
        sleep 0.1
      done
      [ "${mh:-0}" -eq $(($2 * 18 + 2)) ] || fail "a menu of ${mh:-no} pixels, not $2 rows"
      click_point 1 $((ml + mw / 2)) $((mt + 1 + 18 * $1 + 9))
    }
    menu_row 4 6  # Software Graphics: Lighting, Grey Scale, Grid Lines, Output To, Window Control
    menu_row 1 2  # Screen, Postscript File
    menu_row 1 4  # Resolution: 512 x 512, 1024 x 1024, 2048 x 2048
    focus_command_window
    mark=$((mark + 1))
    enter_line view
    enter_line "dc $mark"
    wait_for_mark "the picture file"
    [ -s "$work/hfimage.ps" ] || fail "no hfimage.ps"
    gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ppmraw -r50 -dEPSCrop -o "$work/hfimage.ppm" "$work/hfimage.ps" ||
      fail "gs could not read hfimage.ps"
    PYTHONPATH="$(dirname "$0")/.." python3 - "$work/hfimage.ppm" <<'PY' || fail "the faces of hfimage.ps are not lit as worked out"
import sys
from collections import Counter
from ppm_pixels import read_ppm
w, h, px = read_ppm(sys.argv[1])
grey = Counter()
places = {}
for y in range(h):
    for x in range(w):
        r, g, b = px[3 * (y * w + x):3 * (y * w + x) + 3]
        if r == g == b and 0 < r < 255 and r != 80:  # not the page, the grid lines or the title
            grey[r] += 1
            sx, sy, n = places.get(r, (0, 0, 0))
            places[r] = (sx + x, sy + y, n + 1)
faces = [v for v, n in grey.most_common(3) if n > w * h // 100]
if len(faces) != 3:
    sys.exit(f"three shaded faces expected, found the greys {grey.most_common(5)}")
centre = {v: (places[v][0] / places[v][2], places[v][1] / places[v][2]) for v in faces}
top = min(faces, key=lambda v: centre[v][1])
left, right = sorted((v for v in faces if v != top), key=lambda v: centre[v][0])
failed = False
for name, got, want in (("top", top, 98), ("right", right, 194), ("left", left, 75)):
    ok = abs(got - want) <= 10  # the perspective of the view moves them a few levels
    failed |= not ok
    print(f"{'ok  ' if ok else 'FAIL'} {name} face grey {got}, worked out {want}")
sys.exit(1 if failed else 0)
PY
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
stop_program
echo "light_colour_sessions.sh $session: passed"
