#!/usr/bin/env bash
# Picks and interactive edits on a real display, as a person makes them: the
# program runs a command file that builds a model and stops at "interrupt",
# then keys (xdotool) and the pointer drive the physical window, the Graphics
# Environment panel and the picking windows; the transcript holds the lines
# the picks write, and screenshots (xwd) show the marks. Run under
# run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the
# hexforge binary, argument 2 the session:
#   merge_pick    one brick merged and drawn: F5 on the front face's top
#                 right corner marks and labels the node; "ajnp", F7 and
#                 Return ask for the node nearest the last pick and find it
#                 (" merge>ajnp 1.0000000E+00 1.0000000E+00 1.0000000E+00");
#                 F5 on the top left corner replaces the pick
#   merge_move    "Move Pts." and "X": a left press before F5 is refused
#                 (" Error : Use F5 to select a node to move"); after F5 a
#                 drag to the right writes "pn N x y z" with x > 1 and y, z
#                 1 within 1e-5; ajnp there finds N
#   part_region   the part phase, poor picture: F5 on that corner, "pb" and
#                 Control+A give "pb 2 2 2 2 2 2 "; F6 on the face's
#                 opposite corner, "mbi" and Control+A "mbi 1 2; 1 2; -2;";
#                 "Move Pts.", "X" and a drag write "pb 2 2 2 2 2 2 xyz
#                 1.ddddd 1.00000 1.00000", and the merged node lies there
#   set_editing   two bricks merged by "t 0.01": Pick "Sets" opens "Set
#                 Editing"; a lasso round both marks their 12 nodes; Save
#                 As "all" defines the set (nsetinfo: 12 nodes), its command
#                 at its prompts on standard output and in the command
#                 window (" merge>NSET all = L ", " node number, ;, or :
#                 1:12;"); Clear, Load Set "all" and Save As "again" give
#                 12 nodes again
#   curve_builder "dial spline", Pick "Node", three node clicks, Save and
#                 "Save As Curve Number " 7: cdinfo lists curve 7 with one
#                 segment; the "curd 7" command stands line by line at its
#                 prompts on standard output and in the command window
# A session whose name ends in "_wm" runs under twm.
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
session_called=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "picking_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel="" set_panel="" point_list=""

keep_shot() { keep_session_shot "$1" "picking_${session_called}"; }
shoot_physical() { shoot "$physical" "$work/$1.xwd"; keep_shot "$1"; }

# changed XWD1 XWD2 X Y: pixels that differ between two shots within 12
# pixels of (X, Y).
changed() {
  python3 - "$1" "$2" "$3" "$4" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[5])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[1]), xp.read_xwd(sys.argv[2])
cx, cy = int(sys.argv[3]), int(sys.argv[4])
n = 0
for y in range(max(0, cy - 12), min(len(a), cy + 13)):
    for x in range(max(0, cx - 12), min(len(a[0]), cx + 13)):
        n += a[y][x] != b[y][x]
print(n)
EOF
}

# Keys at the pointer: F5 and F6 pick at the pointer's place in the window
# under it, so the pointer goes there first; the keyboard stays with the
# command window.
key_at() {
  local x y
  read -r x y < <(to_screen "$1" "$2" "$3")
  move_pointer "$x" "$y"
  sleep 0.3
  focus_command_window
  xdotool key "$4"
  sleep 0.8
}
# drag_in ID X Y DX: the left button pressed at (X, Y) of the window and
# moved DX pixels to the right in 10 steps, then released.
drag_in() {
  local x y step
  read -r x y < <(to_screen "$1" "$2" "$3")
  move_pointer "$x" "$y"
  sleep 0.3
  xdotool mousedown 1
  for step in $(seq 1 10); do
    move_pointer $((x + $4 * step / 10)) "$y"
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 1
}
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
  sleep 1
}
# typed_with_key TEXT KEY [REST]: TEXT typed at the prompt, KEY pressed (it
# types more of the line), REST typed after it, then Return and the next mark.
typed_with_key() {
  focus_command_window
  xdotool type --delay 10 "$1"
  xdotool key "$2"
  sleep 0.3
  [ -z "${3:-}" ] || xdotool type --delay 10 "$3"
  xdotool key Return
  mark=$((mark + 1))
  enter_line "dc $mark"
  wait_for_mark "the line \"$1\" with $2"
}
# The last output line that holds TEXT, without trailing blanks.
last_line_with() { grep -F -- "$1" "$work/out" | tail -n 1 | sed 's/ *$//'; }

# Panel places (pixels of the Graphics Environment window): the tabs, the
# "Move Pts." page's "X" and "Node" and the Pick page's "Sets" and "Node".
tab_y=105
pick_tab_x=35 move_tab_x=95
move_x_button=(178 205)
pick_sets_button=(35 155)
pick_node_button=(208 155)

# The "Set Editing" panel ($set_panel): a name typed into its Save As or
# Load Set field (its old text erased first) and Return, which applies it;
# Clear.
set_load_field=(150 42) set_save_field=(150 70) set_clear_button=(275 121)
set_field_enter() {  # FIELD_X FIELD_Y NAME
  click_in "$set_panel" "$1" "$2"
  focus_window "$set_panel"
  xdotool key --delay 20 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 20 "$3"
  xdotool key Return
  sleep 0.5
  # A click in the command window gives the keyboard back to it.
  click_in "$command_window" 300 60
}
set_editing_save_as() { set_field_enter "${set_save_field[@]}" "$1"; }
set_editing_load() { set_field_enter "${set_load_field[@]}" "$1"; }
set_editing_clear() { click_in "$set_panel" "${set_clear_button[@]}"; sleep 0.5; }

# The "Point List" window ($point_list): Save, and in its Save As panel the
# curve number typed and Accept; the Graphics Environment's Pick "Node".
point_list_save_button=(438 40) save_as_number_field=(289 240) save_as_accept=(363 240)
point_list_pick_node() {
  click_in "$panel" "$pick_tab_x" "$tab_y"
  click_in "$panel" "${pick_node_button[@]}"
}
point_list_save_as_curve() {
  click_in "$point_list" "${point_list_save_button[@]}"
  sleep 0.5
  click_in "$point_list" "${save_as_number_field[@]}"
  focus_window "$point_list"
  xdotool type --delay 20 "$1"
  sleep 0.3
  click_in "$point_list" "${save_as_accept[@]}"
  sleep 1
  click_in "$command_window" 300 60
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
# The front face's corners in the drawn picture ($work/before.xwd): the
# perspective view shows the face nearest the eye as the outer square.
find_corners() {
  shoot_physical before
  read -r c_left c_top c_right c_bottom < <(corners "$work/before.xwd") || fail "no model lines in the physical window"
}
# ajnp_last: "ajnp" with the last pick typed by F7; sets ajnp_line (the
# echoed line) and ajnp_node (the node found).
ajnp_last() {
  typed_with_key 'ajnp' F7
  ajnp_line=$(last_line_with 'ajnp ')
  ajnp_node=$(last_line_with 'nearest node is' | awk '{ print $4 }')
}

if [ "${session%_wm}" != "$session" ]; then
  start_twm
  session=${session%_wm}
fi

case $session in
  merge_pick)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    find_corners
    key_at "$physical" "$c_right" "$c_top" F5
    shoot_physical first_pick
    marked=$(changed "$work/before.xwd" "$work/first_pick.xwd" "$c_right" "$c_top")
    [ "$marked" -gt 10 ] || fail "F5 on the corner left the picture as it was ($marked pixels changed)"
    ajnp_last
    [ "$ajnp_line" = ' merge>ajnp 1.0000000E+00 1.0000000E+00 1.0000000E+00' ] ||
      fail "F7 typed \"$ajnp_line\""
    [ "$ajnp_node" = 8 ] || fail "ajnp found node \"$ajnp_node\", not the corner 8"
    key_at "$physical" "$c_left" "$c_top" F5
    shoot_physical second_pick
    # The new pick takes the first one's cross and label away.
    kept=$(changed "$work/before.xwd" "$work/second_pick.xwd" "$c_right" "$c_top")
    [ "$kept" -eq 0 ] || fail "the first pick's mark is still shown ($kept of $marked pixels)"
    n=$(changed "$work/before.xwd" "$work/second_pick.xwd" "$c_left" "$c_top")
    [ "$n" -gt 10 ] || fail "F5 on the second corner marked nothing ($n pixels changed)"
    ajnp_last
    [ "$ajnp_line" = ' merge>ajnp 0.0000000E+00 1.0000000E+00 1.0000000E+00' ] ||
      fail "F7 after the second pick typed \"$ajnp_line\""
    ;;
  merge_move)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    find_corners
    click_in "$panel" "$move_tab_x" "$tab_y"
    click_in "$panel" "${move_x_button[@]}"
    drag_in "$physical" "$c_right" "$c_top" 60
    wait_for_text 'Error : Use F5 to select a node to move'
    key_at "$physical" "$c_right" "$c_top" F5
    drag_in "$physical" "$c_right" "$c_top" 60
    wait_for_text 'pn '
    pn=$(grep -o 'pn .*' "$work/out" | tail -n 1)
    read -r _ node x y z <<<"$pn"
    python3 - "$x" "$y" "$z" <<'EOF' || fail "the drag wrote \"$pn\""
import sys
x, y, z = map(float, sys.argv[1:])
sys.exit(0 if x > 1 and abs(y - 1) <= 1e-5 and abs(z - 1) <= 1e-5 else 1)
EOF
    type_line "ajnp $x $y $z"
    found=$(last_line_with 'nearest node is' | awk '{ print $4 }')
    [ "$found" = "$node" ] || fail "ajnp at the moved place found node \"$found\", not $node"
    ;;
  part_region)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
poor
interrupt
EOF
    start_session 'Part Phase'
    find_corners
    key_at "$physical" "$c_right" "$c_top" F5
    # Control+A types the picked region; the lines are finished so that
    # they run (the corner's x set to the 1 it has, the face moved by 0).
    typed_with_key 'pb' ctrl+a 'x 1'
    grep -qF 'pb 2 2 2 2 2 2 x 1' "$work/out" || fail "Control+A after F5 typed \"$(last_line_with 'pb')\""
    key_at "$physical" "$c_left" "$c_bottom" F6
    typed_with_key 'mbi' ctrl+a ' x 0'
    grep -qF 'mbi 1 2; 1 2; -2; x 0' "$work/out" || fail "Control+A after F6 typed \"$(last_line_with 'mbi')\""
    # The press clears the face's selection and picks the corner under it.
    click_in "$panel" "$move_tab_x" "$tab_y"
    click_in "$panel" "${move_x_button[@]}"
    drag_in "$physical" "$c_right" "$c_top" 60
    wait_for_text 'pb 2 2 2 2 2 2 xyz'
    pb=$(grep -o 'pb 2 2 2 2 2 2 xyz.*' "$work/out" | tail -n 1)
    [[ $pb =~ ^pb\ 2\ 2\ 2\ 2\ 2\ 2\ xyz\ 1\.[0-9]{5}\ 1\.00000\ 1\.00000$ ]] || fail "the drag wrote \"$pb\""
    x=$(awk '{ print $9 }' <<<"$pb")
    type_line 'merge'
    type_line "ajnp $x 1 1"
    grep -qF "$(printf 'with coordinates (  %.5E,  1.00000E+00,  1.00000E+00)' "$x")" "$work/out" ||
      fail "no node at ($x, 1, 1): $(last_line_with 'with coordinates')"
    ;;
  set_editing)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
block 1 2;1 2;1 2;1 2;0 1;0 1;
merge
t 0.01
draw
interrupt
EOF
    start_session 'Merge Phase'
    find_corners
    click_in "$panel" "$pick_tab_x" "$tab_y"
    click_in "$panel" "${pick_sets_button[@]}"
    wait_window set_panel 'Set Editing' --onlyvisible
    lasso_in "$physical" $((c_left - 30)) $((c_top - 30)) $((c_right + 30)) $((c_bottom + 30))
    shoot_physical lasso
    set_editing_save_as all
    wait_for_text ' node number, ;, or : 1:12;'
    sleep 0.5
    window_text "$command_window" set_saved
    keep_shot set_saved
    window_shows set_saved 'merge>NSET all = L'
    window_shows set_saved 'node number, ;, or : 1:12;'
    grep -qxF ' merge>NSET all = L ' "$work/out" || fail "no \" merge>NSET all = L \" on standard output"
    type_line 'nsetinfo'
    grep -qxF ' Node Set all      Has       12 Nodes' "$work/out" || fail "the lasso's set: $(last_line_with 'Node Set')"
    set_editing_clear
    set_editing_load all
    set_editing_save_as again
    type_line 'nsetinfo'
    grep -qxF ' Node Set again    Has       12 Nodes' "$work/out" || fail "the loaded set: $(last_line_with 'Node Set')"
    ;;
  curve_builder)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    find_corners
    type_line 'dial spline'
    wait_window point_list 'Point List' --onlyvisible
    point_list_pick_node
    for corner in "$c_left $c_top" "$c_right $c_top" "$c_right $c_bottom"; do
      read -r cx cy <<<"$corner"
      click_in "$physical" "$cx" "$cy"
    done
    point_list_save_as_curve 7
    wait_for_text ' x-coordinate of next point or ; :;;;'
    sleep 0.5
    window_text "$command_window" curve_saved
    keep_shot curve_saved
    window_shows curve_saved 'x-coordinate of next point or ; :;;;'
    grep -qxF ' merge>curd 7' "$work/out" || fail "no \" merge>curd 7\" on standard output"
    [ "$(grep -cE '^ x-coordinate of next point or ; : +-?[0-9]' "$work/out")" = 3 ] ||
      fail "not the three points of the curve on standard output"
    type_line 'cdinfo'
    line=$(last_line_with 'curve      7 has')
    [[ $line == *' and      1 segments' ]] || fail "cdinfo: \"$line\""
    ;;
  *) fail "unknown session $session" ;;
esac

focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "picking_sessions.sh $session: passed"
