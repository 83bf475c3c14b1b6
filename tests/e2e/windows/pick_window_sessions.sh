#!/usr/bin/env bash
# Where picks, child windows and view drags show up on a real display, as a
# person meets them: keys and clicks (xdotool) drive the program's windows,
# screenshots (xwd) and the transcript are checked. Run under
# run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the
# hexforge binary, argument 2 the session:
#   merge_readout  one brick merged and drawn; Pick "Node" and a left click
#                  on the front face's top right corner: the panel's readout
#                  shows the node's coordinates and the Node field its number,
#                  while the physical window changes only round the corner
#   part_readout   the same brick in the part phase, "poor"; F5 on that
#                  corner: the readout shows the coordinates at the bottom of
#                  the Pick page, the panel's Mesh and Edit rows stay as they
#                  were and nothing is drawn into the physical window's
#                  bottom left
#   rotation_echo  a part drawn with "poor", a middle drag turns the view:
#                  the command window's line of the drag is the prompt and
#                  blanks, as on standard output, where the drag leaves
#                  " block>   " and no other line
#   clone_close    "Clone Window" from the Window Control menu gives
#                  "Physical 2"; the close box of its caption closes it
#   clone_phases   the clone dragged elsewhere; after "endpart" and "merge"
#                  one Physical window opens, where the part phase's was,
#                  with the whole model drawn by "draw"; after a histogram
#                  ("measure jacobian"), "control" and a new part, again one
#                  Physical window there
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "pick_window_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel=""

keep_shot() { keep_session_shot "$1" "pick_window_${session}"; }
shoot_as() { shoot "$1" "$work/$2.xwd"; keep_shot "$2"; }

# Keys at the pointer: F5 picks where the pointer is; the keyboard stays
# with the command window.
key_at() {
  local x y
  read -r x y < <(to_screen "$1" "$2" "$3")
  move_pointer "$x" "$y"
  sleep 0.3
  focus_command_window
  xdotool key "$4"
  sleep 0.8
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

# Graphics Environment places (panel pixels): the Pick tab and its "Node".
tab_y=105 pick_tab_x=35
pick_node_button=(208 155)
# The bottom of the Pick page, where the readout stands, and the Mesh and
# Edit rows below the tab panel, in a panel 276 pixels high.
readout_box=(8 196 296 224)
mesh_edit_box=(0 226 304 276)
# The physical window's bottom left, far from the model and the triad.
corner_box=(0 480 300 640)

# The readout and the physical window after a pick: the readout shows
# something, the physical window's bottom left is as before.
check_readout() {  # PANEL_BEFORE PANEL_AFTER PHYSICAL_BEFORE PHYSICAL_AFTER
  local n
  n=$(differ "$work/$1.xwd" "$work/$2.xwd" "${readout_box[@]}")
  [ "$n" -gt 50 ] || fail "the pick left the panel's readout as it was ($n pixels changed)"
  n=$(differ "$work/$1.xwd" "$work/$2.xwd" "${mesh_edit_box[@]}")
  [ "$n" -eq 0 ] || fail "the pick drew over the panel's Mesh and Edit rows ($n pixels changed)"
  n=$(differ "$work/$3.xwd" "$work/$4.xwd" "${corner_box[@]}")
  [ "$n" -eq 0 ] || fail "the pick drew into the physical window's bottom left ($n pixels changed)"
}

# The part of the last part-phase session: 4 x 2 x 2 cells drawn by "poor".
start_with_poor_part() {
  start_program "$binary"
  wait_window command_window 'Control Phase' --onlyvisible
  type_line 'block 1 3 5;1 3;1 3;0 1 2;0 1;0 1;'
  type_line 'poor'
  wait_window physical Physical --onlyvisible
  sleep 0.5
}
# The visible windows called exactly TITLE, one a line.
visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }

case $session in
  merge_readout)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    click_in "$panel" "$pick_tab_x" "$tab_y"
    click_in "$panel" "${pick_node_button[@]}"
    sleep 0.5
    shoot_as "$physical" before
    shoot_as "$panel" panel_before
    read -r _ c_top c_right _ < <(corners "$work/before.xwd") || fail "no model lines in the physical window"
    click_in "$physical" "$c_right" "$c_top"
    sleep 1
    shoot_as "$physical" after
    shoot_as "$panel" panel_after
    check_readout panel_before panel_after before after
    # The Node field holds the picked node's number.
    n=$(differ "$work/panel_before.xwd" "$work/panel_after.xwd" 8 165 150 195)
    [ "$n" -gt 10 ] || fail "the Node field shows no number ($n pixels changed)"
    ;;
  part_readout)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
poor
interrupt
EOF
    start_session 'Part Phase'
    click_in "$panel" "$pick_tab_x" "$tab_y"
    sleep 0.5
    shoot_as "$physical" before
    shoot_as "$panel" panel_before
    read -r _ c_top c_right _ < <(corners "$work/before.xwd") || fail "no model lines in the physical window"
    key_at "$physical" "$c_right" "$c_top" F5
    shoot_as "$physical" after
    shoot_as "$panel" panel_after
    check_readout panel_before panel_after before after
    # A redraw of the panel (its page shown again) keeps the readout off the
    # rows below the page.
    click_in "$panel" "$pick_tab_x" "$tab_y"
    sleep 0.5
    shoot_as "$panel" panel_again
    n=$(differ "$work/panel_before.xwd" "$work/panel_again.xwd" "${mesh_edit_box[@]}")
    [ "$n" -eq 0 ] || fail "the redrawn panel shows the readout over its Mesh and Edit rows ($n pixels changed)"
    ;;
  rotation_echo)
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    type_line 'block 1 3 5;1 3;1 3;0 1 2;0 1;0 1;'
    type_line 'poor'
    wait_window physical Physical --onlyvisible
    sleep 0.5
    shoot "$physical" "$work/before.xwd"
    lines_before=$(wc -l <"$work/out")
    middle_drag_right
    check_drag_preview
    xdotool mouseup 2
    sleep 1.5
    shoot_as "$command_window" command
    shoot_as "$physical" turned
    cmp -s "$work/before.xwd" "$work/turned.xwd" && fail "the picture after the release is not turned"
    # What the drag left on standard output: one line, the prompt and the
    # three blanks of the window marker.
    drag_lines=$(tail -n +$((lines_before + 1)) "$work/out")
    [ "$drag_lines" = ' block>   ' ] || fail "the drag wrote \"$drag_lines\" on standard output"
    # In the command window (628 x 143, rows of 13 pixels) that line is the
    # row above the prompt with the cursor: after its "block>" (yellow) it
    # shows no text (white), as standard output has blanks there.
    n=$(pixels "$work/command.xwd" count 80 105 560 121 255,255,255)
    [ "$n" -eq 0 ] || fail "the command window shows text after the drag's prompt ($n white pixels)"
    n=$(pixels "$work/command.xwd" count 20 105 80 121 lit)
    [ "$n" -gt 20 ] || fail "the command window shows no prompt for the drag's line"
    ;;
  clone_close)
    start_with_poor_part
    clone_window 620 150 860 390
    # The close box at the right end of the clone's caption (a frame of 4
    # pixels, a caption of 19): a click closes the window.
    read -r _ _ cw _ < <(geometry "$clone")
    shoot_as "$clone" clone
    click_in "$clone" $((cw - 13)) 13
    wait_window_gone 'Physical 2' || fail "a click on the close box left \"Physical 2\" open"
    [ "$(visible_windows Physical | wc -l)" -eq 1 ] || fail "the physical window went with its clone"
    # The physical window is current again: the next picture is drawn there.
    shoot "$physical" "$work/before.xwd"
    type_line 'ry 30'
    sleep 1
    shoot_as "$physical" after
    cmp -s "$work/before.xwd" "$work/after.xwd" && fail "\"ry 30\" after the close did not draw in the physical window"
    ;;
  clone_phases)
    start_with_poor_part
    read -r pl pt pw ph < <(geometry "$physical")
    clone_window 640 100 900 360
    type_line 'endpart'
    type_line 'merge'
    type_line 'draw'
    sleep 1
    [ "$(visible_windows 'Physical 2' | wc -l)" -eq 0 ] || fail "the clone opened again in the merge phase"
    [ "$(visible_windows Physical | wc -l)" -eq 1 ] || fail "not one Physical window in the merge phase"
    physical=$(visible_windows Physical | head -n 1)
    read -r l t w h < <(geometry "$physical")
    [ "$l $t $w $h" = "$pl $pt $pw $ph" ] ||
      fail "the merge phase's Physical window at $l $t ($w x $h), the part phase's was at $pl $pt ($pw x $ph)"
    shoot_as "$physical" merged
    # The whole model, well inside the window, not a zoomed fragment.
    read -r ml mt mr mb < <(corners "$work/merged.xwd") || fail "no model lines in the merge phase's window"
    [ "$ml" -gt 40 ] && [ "$mt" -gt 80 ] && [ "$mr" -lt $((w - 110)) ] && [ "$mb" -lt $((h - 110)) ] ||
      fail "the model's lines reach the window's edges ($ml $mt $mr $mb in $w x $h)"
    # The merge phase's histogram, then back through the control phase to a
    # new part: again one Physical window, where it was, and no clone that
    # keeps the histogram on top of it.
    type_line 'measure jacobian'
    type_line 'control'
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    sleep 1
    [ "$(visible_windows 'Physical 2' | wc -l)" -eq 0 ] || fail "the clone opened again in the next part"
    [ "$(visible_windows Physical | wc -l)" -eq 1 ] || fail "not one Physical window in the next part"
    physical=$(visible_windows Physical | head -n 1)
    read -r l t w h < <(geometry "$physical")
    [ "$l $t $w $h" = "$pl $pt $pw $ph" ] ||
      fail "the next part's Physical window at $l $t ($w x $h), the first part's was at $pl $pt ($pw x $ph)"
    ;;
  *) fail "unknown session $session" ;;
esac

focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "pick_window_sessions.sh $session: passed"
