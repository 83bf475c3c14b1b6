#!/usr/bin/env bash
# The object selection and the view drags of the windows, as a person uses
# them on a real display: keys and clicks (xdotool) drive the program's
# windows, screenshots (xwd) and the transcript are checked. Run under
# run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the
# hexforge binary, argument 2 the session:
#   selection_text  a sphere shown with "dsd 1" and drawn; Pick "Surface"
#                   and a click on one of its lines select it (the readout
#                   says "1"); "rsd " typed and F8 put the selected
#                   surface's number on the line, Return runs " merge>rsd 1"
#                   and the redrawn picture has no sphere left
#   frame_drag      a merged cube drawn; "Frame" and a middle-button drag
#                   from the cube's top left corner to its centre: while the
#                   button is held a white rectangle stands between the two
#                   points; the release writes " merge>   r ... zf ... rx 0 ;"
#                   with zf the window's width over the drag, and the new
#                   picture has the cube's corner at the window's top left
#   frame_refused   a clone followed by Physical, Physical's zoom typed
#                   close to its limit: a frame drag in the clone queues
#                   Physical's frame line, refused at its zf; the rest of
#                   that line ("rx 0 ;center;") is dropped, Physical left as
#                   it was, and the next typed line runs as typed
#   view_node_drag  a merged cube shown by "view"; "Move Pts.", "X", F5 on
#                   the cube's top right corner and a left drag of 60 pixels
#                   to the right in 6 steps: while the button is held one
#                   vertical line of the cross-hair stands above the cube,
#                   none left behind where the pointer was (they are painted
#                   back in the image's colours); the release writes "pn"
#   set_markers     a merged cube drawn; Pick "Sets" opens "Set Editing"
#                   and a lasso round the cube marks its nodes; "draw" typed
#                   draws the picture anew and the markers stand again at
#                   the cube's corners
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "window_parts_a_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel=""

keep_shot() { keep_session_shot "$1" "window_parts_a_${session}"; }
shoot_as() { shoot "$1" "$work/$2.xwd"; keep_shot "$2"; }

# colour_point XWD COLOUR: "x y" of the pixel of COLOUR (red or cyan) nearest
# the middle of all pixels of that colour, the title and the triad left out;
# fails when there is none.
colour_point() {
  python3 - "$1" "$2" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[3])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[1])
want = sys.argv[2]
def wanted(r, g, b):
    if want == "red":
        return r > 150 and g < 100 and b < 100
    return g > 150 and b > 150 and r < 100
h, w = len(rows), len(rows[0])
points = [(x, y) for y in range(60, h - 100) for x in range(8, w - 100) if wanted(*rows[y][x])]
if not points:
    sys.exit(1)
mx = sum(p[0] for p in points) / len(points)
my = sum(p[1] for p in points) / len(points)
x, y = min(points, key=lambda p: (p[0] - mx) ** 2 + (p[1] - my) ** 2)
print(x, y, len(points))
EOF
}
# start_session TITLE: the program run on $work/session.hf; its windows
# found (the command window titled TITLE) once it waits at "interrupt".
start_session() {
  start_program "$binary" i=session.hf
  wait_window command_window "$1" --onlyvisible
  wait_window physical Physical --onlyvisible
  wait_window panel Environment --onlyvisible
  sleep 1
}

# Graphics Environment places (panel pixels): the Pick tab and its
# "Surface" choice; the Motion row's "Frame".
tab_y=105 pick_tab_x=35
pick_surface_button=(168 137)
frame_button=(263 79)
move_tab_x=95 move_x_button=(178 205)
pick_sets_button=(35 155)

# lasso_in ID L T R B: a left-button outline round the box (L, T) - (R, B)
# of the window, 10 steps a side, released where it started.
lasso_in() {
  local l t step
  read -r l t _ _ < <(geometry "$1")
  move_pointer $((l + $2)) $((t + $3))
  sleep 0.3
  xdotool mousedown 1
  for step in $(seq 1 10); do move_pointer $((l + $2 + ($4 - $2) * step / 10)) $((t + $3)); sleep 0.03; done
  for step in $(seq 1 10); do move_pointer $((l + $4)) $((t + $3 + ($5 - $3) * step / 10)); sleep 0.03; done
  for step in $(seq 1 10); do move_pointer $((l + $4 - ($4 - $2) * step / 10)) $((t + $5)); sleep 0.03; done
  for step in $(seq 1 10); do move_pointer $((l + $2)) $((t + $5 - ($5 - $3) * step / 10)); sleep 0.03; done
  sleep 0.3
  xdotool mouseup 1
  sleep 1.5
}

# lined_columns XWD X0 X1 Y0 Y1: the columns of [X0, X1) with a lit pixel in
# more than half of the rows [Y0, Y1).
lined_columns() {
  python3 - "$@" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[6])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[1])
x0, x1, y0, y1 = (int(v) for v in sys.argv[2:6])
print(sum(1 for x in range(x0, x1) if 2 * sum(1 for y in range(y0, y1) if max(rows[y][x]) > 100) > y1 - y0))
EOF
}
# blue_box XWD: "left top right bottom" of the shaded cube's lit blue face.
blue_box() {
  python3 - "$1" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[2])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[1])
h, w = len(rows), len(rows[0])
xs, ys = [], []
for y in range(0, h - 100):
    for x in range(0, w - 100):
        r, g, b = rows[y][x]
        if b > 150 and r < 150 and g < 150:
            xs.append(x)
            ys.append(y)
if not xs:
    sys.exit(1)
print(min(xs), min(ys), max(xs), max(ys))
EOF
}

# white_on XWD X0 Y0 X1 Y1: white pixels in the box [X0, X1) x [Y0, Y1).
white_on() {
  python3 - "$@" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[6])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[1])
x0, y0, x1, y1 = (int(v) for v in sys.argv[2:6])
h, w = len(rows), len(rows[0])
print(sum(1 for y in range(max(0, y0), min(h, y1)) for x in range(max(0, x0), min(w, x1))
          if min(rows[y][x]) > 200))
EOF
}

case $session in
  selection_text)
    cat >"$work/session.hf" <<'EOF'
sd 1 sphe 0 0 0 1
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
dsd 1
draw
interrupt
EOF
    start_session 'Merge Phase'
    click_in "$panel" "$pick_tab_x" "$tab_y"
    click_in "$panel" "${pick_surface_button[@]}"
    sleep 0.5
    shoot_as "$physical" before
    read -r sx sy red < <(colour_point "$work/before.xwd" red) || fail "no sphere lines in the physical window"
    click_in "$physical" "$sx" "$sy"
    sleep 1
    shoot_as "$physical" selected
    read -r _ _ cyan < <(colour_point "$work/selected.xwd" cyan) || fail "the pick highlighted no surface"
    [ "$cyan" -gt $((red / 2)) ] || fail "only $cyan of $red sphere pixels are highlighted"
    focus_command_window
    xdotool type --delay 20 'rsd '
    xdotool key F8
    sleep 0.5
    xdotool key Return
    wait_for_text ' merge>rsd 1'
    if grep -q ' merge>rsd *$' "$work/out"; then fail "F8 typed no surface number"; fi
    type_line 'draw'
    shoot_as "$physical" removed
    if colour_point "$work/removed.xwd" red >/dev/null; then fail "the sphere is still drawn after rsd"; fi
    ;;
  frame_drag)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    click_in "$panel" "${frame_button[@]}"
    sleep 0.5
    shoot_as "$physical" before
    read -r left top right bottom < <(corners "$work/before.xwd" 0 0) || fail "no cube in the physical window"
    cx=$(((left + right) / 2)) cy=$(((top + bottom) / 2))
    read -r pl pt pw ph < <(geometry "$physical")
    move_pointer $((pl + left)) $((pt + top))
    sleep 0.3
    xdotool mousedown 2
    for step in $(seq 1 10); do
      move_pointer $((pl + left + (cx - left) * step / 10)) $((pt + top + (cy - top) * step / 10))
      sleep 0.05
    done
    sleep 0.5
    shoot_as "$physical" held
    # The rectangle's bottom and right sides cross the inside of the cube's
    # face (its top and left sides lie on the cube's edges).
    bottom_side=$(white_on "$work/held.xwd" $((left + 4)) $((cy - 1)) $((cx - 4)) $((cy + 2)))
    right_side=$(white_on "$work/held.xwd" $((cx - 1)) $((top + 4)) $((cx + 2)) $((cy - 4)))
    [ "$bottom_side" -ge $(((cx - left) / 2)) ] || fail "no side of a rubber rectangle along y $cy ($bottom_side white pixels)"
    [ "$right_side" -ge $(((cy - top) / 2)) ] || fail "no side of a rubber rectangle along x $cx ($right_side white pixels)"
    elsewhere=$(white_on "$work/held.xwd" $((cx + 10)) $((cy + 10)) "$pw" $((ph - 120)))
    [ "$elsewhere" -eq 0 ] || fail "the rectangle reaches past the pointer ($elsewhere white pixels)"
    xdotool mouseup 2
    wait_for_text ' merge>   r '
    line=$(grep -m1 ' merge>   r ' "$work/out")
    zf=$(echo "$line" | sed -n 's/.* zf *\([-0-9.E+]*\) .*/\1/p')
    want=$(python3 -c "print($pw / max($cx - $left, $cy - $top))")
    python3 -c "import sys; sys.exit(0 if abs($zf - $want) < 0.05 * $want else 1)" ||
      fail "zf $zf, not the window's width over the drag ($want): $line"
    type_line 'dc 1'
    shoot_as "$physical" framed
    read -r l2 t2 _ _ < <(corners "$work/framed.xwd" 0 0) || fail "no cube after the frame"
    [ "$l2" -lt 60 ] && [ "$t2" -lt 90 ] || fail "the cube's corner is at ($l2, $t2), not at the window's top left"
    ;;
  frame_refused)
    # A clone followed by Physical ("Link Child" chosen in the clone, then a
    # click in Physical), Physical's zoom typed close to its limit. A frame
    # drag in the clone queues Physical's line as if typed ("   r R u U zf
    # Z rx 0 ;center;"): its zf is refused ("puts the zoom outside"), the
    # rest of that queued line is dropped, so no "center" fits Physical to
    # the cube again, and the next typed line runs as typed.
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    click_in "$panel" "${frame_button[@]}"
    sleep 0.5
    clone="" menu=""
    clone_window 620 150 900 430
    read -r cl ct cw ch < <(geometry "$clone")
    click_point 3 $((cl + cw / 2)) $((ct + ch / 2)) 0.3
    wait_window menu Menu --onlyvisible
    read -r ml mt mw _ < <(geometry "$menu")
    click_point 1 $((ml + mw / 2)) $((mt + 1 + 9))
    sleep 0.5
    read -r ml mt mw _ < <(geometry "$menu")
    click_point 1 $((ml + mw / 2)) $((mt + 1 + 3 * 18 + 9))
    sleep 0.5
    click_in "$physical" 50 200
    type_line 'zf 5e29'
    shoot_as "$physical" before
    corners "$work/before.xwd" 0 0 >/dev/null && fail "Physical still shows the cube after \"zf 5e29\""
    click_in "$clone" 60 100
    type_line 'dc 2'
    read -r cl ct _ _ < <(geometry "$clone")
    move_pointer $((cl + 60)) $((ct + 80))
    sleep 0.3
    xdotool mousedown 2
    for step in $(seq 1 10); do
      move_pointer $((cl + 60 + 12 * step)) $((ct + 80 + 12 * step))
      sleep 0.05
    done
    xdotool mouseup 2
    wait_for_text 'puts the zoom outside'
    grep -q '^ merge>   r .* zf .* rx 0 ;center; *$' "$work/out" ||
      fail "no frame line for Physical with its \"center;\": $(grep -F ' merge>   r ' "$work/out")"
    type_line 'dc 1'
    grep -qxF ' =  1.000000E+00' "$work/out" || fail "the line typed after the refused frame did not run as typed"
    shoot_as "$physical" refused
    corners "$work/refused.xwd" 0 0 >/dev/null &&
      fail "Physical shows the cube again: the rest of the refused queued line ran"
    # Typed, "center" fits Physical again: the cube shows.
    click_in "$physical" 50 200
    type_line 'center'
    shoot_as "$physical" centred
    corners "$work/centred.xwd" 0 0 >/dev/null || fail "\"center\" typed in Physical shows no cube"
    ;;
  view_node_drag)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
interrupt
EOF
    start_session 'Merge Phase'
    type_line 'view'
    shoot_as "$physical" before
    read -r left top right _ < <(blue_box "$work/before.xwd") || fail "no shaded cube in the physical window"
    click_in "$panel" "$move_tab_x" "$tab_y"
    click_in "$panel" "${move_x_button[@]}"
    read -r pl pt _ _ < <(geometry "$physical")
    move_pointer $((pl + right)) $((pt + top))
    sleep 0.3
    focus_command_window
    xdotool key F5
    sleep 1
    move_pointer $((pl + right)) $((pt + top))
    sleep 0.3
    xdotool mousedown 1
    for step in $(seq 1 6); do
      move_pointer $((pl + right + 10 * step)) $((pt + top))
      sleep 0.15
    done
    sleep 0.5
    shoot_as "$physical" held
    # Above the cube, right of its left edge: the cross-hair's one vertical
    # line (one or two pixels wide), and nothing where the pointer was.
    lines=$(lined_columns "$work/held.xwd" $((left + 10)) $((right + 80)) 60 $((top - 20)))
    [ "$lines" -ge 1 ] || fail "no vertical line of the cross-hair while the button is held"
    [ "$lines" -le 2 ] || fail "$lines columns lined above the cube: the cross-hair left lines behind"
    xdotool mouseup 1
    wait_for_text ' merge>pn '
    ;;
  set_markers)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    shoot_as "$physical" before
    read -r left top right bottom < <(corners "$work/before.xwd" 0 0) || fail "no cube in the physical window"
    click_in "$panel" "$pick_tab_x" "$tab_y"
    click_in "$panel" "${pick_sets_button[@]}"
    wait_window set_panel 'Set Editing' --onlyvisible
    lasso_in "$physical" $((left - 30)) $((top - 30)) $((right + 30)) $((bottom + 30))
    shoot_as "$physical" marked
    # A marker is a white square outline round each corner of the face.
    at_corner() { white_on "$1" $((left - 6)) $((top - 6)) $((left + 7)) $((top + 7)); }
    [ "$(at_corner "$work/before.xwd")" -eq 0 ] || fail "white at the corner before the lasso"
    [ "$(at_corner "$work/marked.xwd")" -ge 8 ] || fail "the lasso marked no node at the corner"
    type_line 'draw'
    shoot_as "$physical" drawn
    n=$(at_corner "$work/drawn.xwd")
    [ "$n" -ge 8 ] || fail "after \"draw\" the corner's marker is gone ($n white pixels)"
    ;;
  *)
    echo "window_parts_a_sessions.sh: unknown session $session" >&2
    exit 2
    ;;
esac
