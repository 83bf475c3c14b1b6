#!/usr/bin/env bash
# The 2D slice window on a real display, as a person opens it: the program
# runs a command file that shows a radius-grid (vaz) dome over a cube in the
# merge phase and stops at "interrupt"; the Graphics Environment panel's
# Pick "Label" is chosen and the left button clicks on the dome in the
# physical window. Screenshots (xwd) show the plot of the clicked column in
# the slice window and its mark over the picture; the cursor keys step the
# columns. Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary, argument 2 the session:
#   draw_pick     the draw picture (a pick ray): a click on the column at 0
#                 degrees opens "2D Slice" with its plot and marks the
#                 column; Up shows and marks the column at 30 degrees, Down
#                 the first again; a click at 180 degrees plots that
#                 column, lower as its heights are; the picks write no
#                 command text
#   display_pick  the display picture (its depth buffer): a click at 0
#                 degrees opens the window; "disp" draws the picture anew
#                 and the mark comes back; Down from the first column
#                 wraps round the dome: the rows at 360 degrees (the file's
#                 and the closing one the reader adds), then 330 degrees
#   view_pick     the shaded view picture (its depth array): a click at 0
#                 degrees opens the window and marks the column through
#                 the pixel buffer; Up moves the mark and puts back every
#                 pixel it covered
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "slice_window_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel="" slice=""

keep_shot() { keep_session_shot "$1" "slice_${session}"; }
shoot_physical() { shoot "$physical" "$work/$1.xwd"; keep_shot "$1"; }
shoot_slice() { shoot "$slice" "$work/$1.xwd"; keep_shot "$1"; }
# shot_py WHAT XWD...: the checks of the screenshots below.
shot_py() {
  python3 - "$session_pixels_py" "$@" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
what, args = sys.argv[2], sys.argv[3:]
rows = xp.read_xwd(args[0])
h, w = len(rows), len(rows[0])
red = lambda c: c[0] > 150 and c[1] < 80 and c[2] < 80
if what == "dome":
    # The dome's lines are red on black: "centre_x centre_y radius" of
    # their box in the physical window.
    xs = [x for y in range(h) for x in range(w) if red(rows[y][x])]
    ys = [y for y in range(h) for x in range(w) if red(rows[y][x])]
    if not xs:
        sys.exit(1)
    print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2, (max(xs) - min(xs)) // 2)
elif what == "curve":
    # The plot box is framed in red; the column's curve is white inside it:
    # "count mean_row" of its white pixels.
    frame = [(x, y) for y in range(h) for x in range(w) if red(rows[y][x])]
    if not frame:
        print(0, 0)
        sys.exit(0)
    x0, x1 = min(p[0] for p in frame) + 2, max(p[0] for p in frame) - 2
    y0, y1 = min(p[1] for p in frame) + 2, max(p[1] for p in frame) - 2
    white = [y for y in range(y0, y1) for x in range(x0, x1) if min(rows[y][x]) > 200]
    print(len(white), sum(white) // max(len(white), 1))
elif what == "changed":
    # Pixels that differ between two shots within 6 pixels of (X, Y).
    b = xp.read_xwd(args[1])
    cx, cy = int(args[2]), int(args[3])
    print(sum(rows[y][x] != b[y][x] for y in range(max(0, cy - 6), min(h, cy + 7))
              for x in range(max(0, cx - 6), min(w, cx + 7))))
elif what == "same":
    # 0 when two shots of one window are alike pixel for pixel.
    b = xp.read_xwd(args[1])
    print(0 if rows == b else 1)
EOF
}

# Panel places (pixels of the Graphics Environment window): the Pick tab
# and its "Label" choice.
pick_tab=(35 105) label_button=(35 137)

cp "$(dirname "$0")/dome.vaz" "$work/dome.vaz"

# start_session PICTURE: the dome over a cube merged and drawn, the windows
# found, Pick "Label" chosen and the picture command PICTURE typed; sets the
# dome's centre (cx, cy) and outer radius (r) in the physical window from
# the lines of the drawn picture (the view is the same in every picture),
# and keeps PICTURE's shot in $work/before.xwd.
start_session() {
  cat >"$work/session.hf" <<'EOF'
sd 1 vaz dome.vaz
block 1 2;1 2;1 2;-0.5 0.5;-0.5 0.5;0 1;
merge
dsd 1
draw
interrupt
EOF
  start_program "$binary" i=session.hf
  wait_window command_window 'Merge Phase' --onlyvisible
  wait_window physical Physical --onlyvisible
  wait_window panel Environment --onlyvisible
  sleep 1
  click_in "$panel" "${pick_tab[@]}"
  click_in "$panel" "${label_button[@]}"
  sleep 0.5
  shoot_physical drawn
  read -r cx cy r < <(shot_py dome "$work/drawn.xwd") || fail "no dome in the physical window"
  type_line "$1"
  shoot_physical before
}
# A point of the dome at ANGLE degrees (screen y down), 0.625 of the outer
# radius out (radius 0.25, between the second and third ring), nudged by
# DY pixels: "x y" of the physical window.
dome_point() {
  python3 -c "import math,sys; a=math.radians($1); print(round($cx + 0.625 * $r * math.cos(a)), round($cy - 0.625 * $r * math.sin(a) + $2))"
}
# click_dome ANGLE DY: the left button there.
click_dome() {
  local px py
  read -r px py < <(dome_point "$1" "$2")
  click_in "$physical" "$px" "$py"
  sleep 1
}
# marked SHOT ANGLE: pixels changed from before.xwd at the dome point of ANGLE.
marked() {
  local px py
  read -r px py < <(dome_point "$2" 0)
  shot_py changed "$work/before.xwd" "$work/$1.xwd" "$px" "$py"
}
# key_in_slice KEY: the key pressed with the pointer over the slice window,
# which has the keyboard.
key_in_slice() {
  local x y
  read -r x y < <(to_screen "$slice" 200 200)
  move_pointer "$x" "$y"
  focus_window "$slice"
  sleep 0.3
  xdotool key "$1"
  sleep 1
}
# The picks and keys leave nothing at the prompt: the next line typed over
# the command window runs as typed (keys over the slice window stay there).
check_no_command_text() {
  local x y
  read -r x y < <(to_screen "$command_window" 300 60)
  move_pointer "$x" "$y"
  type_line 'dc 5'
  grep -qxF ' =  5.000000E+00' "$work/out" || fail "the line typed after the picks did not run as typed"
}

case $session in
  draw_pick)
    start_session draw
    click_dome 0 -2
    wait_window slice '2D Slice' --onlyvisible
    shoot_slice first
    shoot_physical first_mark
    read -r first_count first_row < <(shot_py curve "$work/first.xwd")
    [ "$first_count" -gt 100 ] || fail "the slice window plots no curve ($first_count white pixels)"
    n=$(marked first_mark 0)
    [ "$n" -gt 3 ] || fail "the column at 0 degrees is not marked ($n pixels changed)"
    key_in_slice Up
    shoot_slice second
    shoot_physical second_mark
    [ "$(shot_py same "$work/first.xwd" "$work/second.xwd")" = 1 ] || fail "Up left the slice window as it was"
    [ "$(marked second_mark 0)" = 0 ] || fail "Up left the mark of the first column"
    n=$(marked second_mark 30)
    [ "$n" -gt 3 ] || fail "Up marked no column at 30 degrees ($n pixels changed)"
    key_in_slice Down
    shoot_slice back
    [ "$(shot_py same "$work/first.xwd" "$work/back.xwd")" = 0 ] || fail "Down did not show the first column again"
    click_dome 180 2
    shoot_slice opposite
    shoot_physical opposite_mark
    read -r count row < <(shot_py curve "$work/opposite.xwd")
    # Its heights lie 0.1 below those at 0 degrees: a quarter of the plot.
    [ "$count" -gt 100 ] && [ "$row" -gt $((first_row + 40)) ] ||
      fail "the column at 180 degrees plots at row $row ($count pixels), the first at row $first_row"
    [ "$(marked opposite_mark 0)" = 0 ] || fail "the click at 180 degrees left the first column's mark"
    n=$(marked opposite_mark 180)
    [ "$n" -gt 3 ] || fail "the column at 180 degrees is not marked ($n pixels changed)"
    check_no_command_text
    ;;
  display_pick)
    start_session disp
    click_dome 0 -2
    wait_window slice '2D Slice' --onlyvisible
    shoot_slice first
    shoot_physical first_mark
    read -r first_count first_row < <(shot_py curve "$work/first.xwd")
    [ "$first_count" -gt 100 ] || fail "the slice window plots no curve ($first_count white pixels)"
    n=$(marked first_mark 0)
    [ "$n" -gt 3 ] || fail "the column at 0 degrees is not marked ($n pixels changed)"
    type_line 'disp'
    shoot_physical redrawn
    [ "$(marked redrawn 0)" -gt 3 ] || fail "the mark did not come back after disp"
    for _ in 1 2 3; do key_in_slice Down; done
    shoot_slice wrapped
    shoot_physical wrapped_mark
    [ "$(marked wrapped_mark 0)" = 0 ] || fail "Down left the mark of the first column"
    n=$(marked wrapped_mark -30)
    [ "$n" -gt 3 ] || fail "Down three times from the first column marked none at 330 degrees ($n pixels changed)"
    [ "$(shot_py same "$work/first.xwd" "$work/wrapped.xwd")" = 1 ] || fail "the slice window still shows the first column"
    check_no_command_text
    ;;
  view_pick)
    # The physical window of 620 x 620 pixels: the restored pixels are those
    # of the rendered image, and at this size the column at 0 degrees does
    # not lie on the white outline drawn over it.
    printf 'Physical      =     4   623     4   623   180   180 00000010110\n' >"$work/.hfwindowsizes"
    start_session view
    click_dome 0 -2
    wait_window slice '2D Slice' --onlyvisible
    shoot_slice first
    shoot_physical first_mark
    read -r first_count first_row < <(shot_py curve "$work/first.xwd")
    [ "$first_count" -gt 100 ] || fail "the slice window plots no curve ($first_count white pixels)"
    n=$(marked first_mark 0)
    [ "$n" -gt 3 ] || fail "the column at 0 degrees is not marked ($n pixels changed)"
    key_in_slice Up
    shoot_slice second
    shoot_physical second_mark
    [ "$(shot_py same "$work/first.xwd" "$work/second.xwd")" = 1 ] || fail "Up left the slice window as it was"
    [ "$(marked second_mark 0)" = 0 ] || fail "Up did not put back the pixels under the first column's mark"
    n=$(marked second_mark 30)
    [ "$n" -gt 3 ] || fail "Up marked no column at 30 degrees ($n pixels changed)"
    check_no_command_text
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "slice_window_sessions.sh $session: passed"
