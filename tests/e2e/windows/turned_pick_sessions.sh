#!/usr/bin/env bash
# Node picks in a turned view on a real display: the ray through the pointer
# runs along no model axis there, so a pick finds the node under the pointer
# only when every term of the ray and of the node's distance from it counts.
# The program runs a command file that merges a cube of 2 x 2 x 2 bricks,
# turns the view ("rx 30 ry 40") and stops at "interrupt"; F5 picks at the
# pointer and "ajnp" with F7 types the picked node's coordinates. Run under
# run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the
# hexforge binary, argument 2 the session:
#   merge_corners  the corner nearest the eye, (0, 1, 1), where three faces
#                  meet inside the outline; the node (0, 1, 0.5) halfway from
#                  it to the top corner; the top corner (0, 1, 0) itself
#   zoomed_corners the same view zoomed in ("zf 1.6"): the corner nearest the
#                  eye, picks a fifth and seven tenths of the way to the top
#                  corner (the nearer node: that corner, the node halfway),
#                  and the top corner; a ray or a projection that missed the
#                  zoom would find the other node of each pair
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "turned_pick_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical=""

keep_shot() { keep_session_shot "$1" "turned_pick_${session}"; }
# F5 at a pixel of the physical window; the keyboard stays with the command
# window.
pick_at() {
  local x y
  read -r x y < <(to_screen "$physical" "$1" "$2")
  move_pointer "$x" "$y"
  sleep 0.3
  focus_command_window
  xdotool key F5
  sleep 0.8
}
# The picked node's coordinates as F7 types them after "ajnp", and the node
# that ajnp finds there.
ajnp_last() {
  focus_command_window
  xdotool type --delay 10 'ajnp'
  xdotool key F7
  sleep 0.3
  xdotool key Return
  mark=$((mark + 1))
  enter_line "dc $mark"
  wait_for_mark "ajnp with F7"
  ajnp_line=$(grep -F 'ajnp ' "$work/out" | tail -n 1 | sed 's/ *$//')
}
# expect_pick X Y COORDINATES WHAT: F5 at (X, Y) and F7 types COORDINATES.
expect_pick() {
  pick_at "$1" "$2"
  ajnp_last
  [ "$ajnp_line" = " merge>ajnp $3" ] || fail "F5 on $4 at ($1, $2) typed \"$ajnp_line\", not \"ajnp $3\""
}

# Places of the drawn cube (green lines on black; the title and the triad
# left out): "top_x top_y near_x near_y". The top corner is the highest
# line pixel. The near corner is the meeting of three lines inside the
# outline: of the pixels where lines leave in three directions (three green
# arcs on a circle of 7 pixels round them), the one nearest the middle of
# the line pixels.
cube_places() {
  python3 - "$1" "$session_pixels_py" <<'EOF'
import importlib.util, math, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[2])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[1])
h, w = len(rows), len(rows[0])
def green(x, y):
    if not (8 <= x < w - 100 and 60 <= y < h - 100):
        return False
    r, g, b = rows[y][x]
    return g > 120 and r < 100 and b < 100
line = [(x, y) for y in range(h) for x in range(w) if green(x, y)]
if not line:
    sys.exit(1)
top = min(line, key=lambda p: (p[1], p[0]))
mx = sum(p[0] for p in line) / len(line)
my = sum(p[1] for p in line) / len(line)
steps = 72
ring = [(round(7 * math.cos(2 * math.pi * k / steps)), round(7 * math.sin(2 * math.pi * k / steps)))
        for k in range(steps)]
def arcs(x, y):
    on = [green(x + dx, y + dy) for dx, dy in ring]
    return sum(1 for k in range(steps) if on[k] and not on[k - 1])
meets = [p for p in line if arcs(*p) == 3 and math.dist(p, top) > 20]
if not meets:
    sys.exit(1)
near = min(meets, key=lambda p: (p[0] - mx) ** 2 + (p[1] - my) ** 2)
print(top[0], top[1], near[0], near[1])
EOF
}

# corner_picks VIEW PICKS: the cube merged and drawn after the view
# commands VIEW, then picks on its edge from the corner nearest the eye
# (0, 1, 1) to the top corner (0, 1, 0): each of PICKS is TENTHS:Z, a pick
# at the screen point TENTHS tenths of the way (a parallel view keeps the
# ratios along a line) that must find the node (0, 1, Z).
corner_picks() {
  local pick tenths x y z
  printf '%s\n' 'block 1 3;1 3;1 3;0 1;0 1;0 1;' merge "$1" draw interrupt >"$work/session.hf"
  start_program "$binary" i=session.hf
  wait_window command_window 'Merge Phase' --onlyvisible
  wait_window physical Physical --onlyvisible
  sleep 1
  shoot "$physical" "$work/turned.xwd"
  keep_shot turned
  read -r top_x top_y near_x near_y < <(cube_places "$work/turned.xwd") ||
    fail "no turned cube in the physical window"
  for pick in $2; do
    tenths=${pick%%:*}
    x=$(((near_x * (10 - tenths) + top_x * tenths + 5) / 10))
    y=$(((near_y * (10 - tenths) + top_y * tenths + 5) / 10))
    z=$(python3 -c "print(f'{${pick#*:}:.7E}')")
    expect_pick "$x" "$y" "0.0000000E+00 1.0000000E+00 $z" "the edge $tenths tenths of the way to the top corner"
  done
}

case $session in
  merge_corners)
    corner_picks "rx 30 ry 40" "0:1 5:0.5 10:0"
    ;;
  zoomed_corners)
    corner_picks "rx 30 ry 40 zf 1.6" "0:1 2:1 7:0.5 10:0"
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
stop_program
echo "turned_pick_sessions.sh $session: passed"
