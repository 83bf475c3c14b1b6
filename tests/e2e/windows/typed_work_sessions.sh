#!/usr/bin/env bash
# Text typed at the prompt and not entered while the windows run a line of
# their own, as a person does it: the program started without a command
# file, keys typed into its command window with xdotool, the panel clicked,
# the pictures dragged; the command window read back glyph by glyph and
# standard output checked. Run under run_under_xvfb.sh with
# HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary,
# argument 2 the session:
#   panel_draw    "endpart" typed in a block part, then the panel's Draw:
#                 " block>   POOR" runs alone, in the command window as on
#                 standard output, the part stays open and "endpart" is back
#                 at the prompt, where Return ends the part
#   turn_drag     the same with a middle drag turning Physical: the drag's
#                 line " block>   " alone, then "endpart" at the prompt
#   zoom_drag     the same with the Motion "Zoom" and a middle drag: the
#                 drag's " block>   zf ... ;" alone
#   dialogue_exec "dc 5" typed while the part's ENDPART Dialogue is open,
#                 then Ctrl+E in the box: " block>ENDPART" runs alone, "dc 5"
#                 waits at the control prompt and Return runs it
#   f3_history    "endpart" typed, then F3: " block>history" runs alone and
#                 lists the part's history, "endpart" back at the prompt
#   remove_error  "endpart" typed, then Control+R with nothing highlighted:
#                 the error on a line of its own, "endpart" at the prompt
#                 again, where Return ends the part
#   move_refused  "dc 5" typed in the merge phase, then a left drag in
#                 Physical with "Move Pts." and no node chosen by F5: the
#                 refusal on a line of its own, "dc 5" at the prompt again,
#                 where Return runs it
#   frame_given_up  "Create by Frame" of the Window Control menu, the Motion
#                 "Frame" and a frame dragged in the merge phase's Physical,
#                 then a key while the new window's frame follows the
#                 pointer: no window, no view line runs and the picture of
#                 Physical stays as it was; the typed line runs
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "typed_work_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel="" dialogue="" menu=""

keep_shot() { keep_session_shot "$1" "typed_work_${session}"; }

# type_unentered TEXT: TEXT typed into the command window without Return;
# waits until the window shows it at the prompt.
type_unentered() {
  focus_command_window
  xdotool type --delay 20 "$1"
  poll_while_running "\"$1\" at the prompt" prompt_shows "$1" ||
    fail "the command window does not show \"$1\" typed at the prompt: $(tr '\n' '|' <"$work/command.rows")"
}
# prompt_shows TEXT: the last row of the command window ends with TEXT.
prompt_shows() {
  window_text "$command_window" command
  case "$(tail -n 1 "$work/command.rows")" in *">$1") return 0 ;; esac
  return 1
}
# rows_show LINE...: the command window's rows end with these lines, the
# last one the prompt where the typed text came back.
rows_show() {
  window_text "$command_window" command
  keep_shot command
  local want got
  want=$(printf '%s\n' "$@")
  got=$(tail -n "$#" "$work/command.rows")
  [ "$got" = "$want" ] || fail "the command window's last rows are \"$(tr '\n' '|' <<<"$got")\", not \"$(tr '\n' '|' <<<"$want")\""
}
# The output lines written since line $1 of the output.
output_since() { tail -n +$(($1 + 1)) "$work/out"; }
# enter_typed: Return at the prompt, which runs what stands there.
enter_typed() {
  focus_command_window
  xdotool key Return
}

case $session in
  panel_draw)
    start_typed_part
    type_unentered endpart
    lines=$(wc -l <"$work/out")
    click_in "$panel" 20 36
    wait_for_text ' block>   POOR'
    sleep 0.5
    [ "$(output_since "$lines" | head -n 1 | sed 's/ *$//')" = ' block>   POOR' ] ||
      fail "Draw wrote \"$(output_since "$lines" | head -n 1)\" on standard output"
    rows_show 'block>   POOR' 'block>endpart'
    xdotool search --onlyvisible --name '^Part Phase$' >/dev/null || fail "the part did not stay open"
    enter_typed
    wait_window command_window 'Control Phase' --onlyvisible
    grep -qx ' block>endpart' "$work/out" || fail "Return at the prompt did not run \"endpart\""
    ;;
  turn_drag)
    start_typed_part
    type_unentered endpart
    lines=$(wc -l <"$work/out")
    shoot "$physical" "$work/before.xwd"
    middle_drag_right
    xdotool mouseup 2
    wait_for_lines ' block>   ' 1
    sleep 1
    [ "$(output_since "$lines")" = ' block>   ' ] || fail "the drag wrote \"$(output_since "$lines")\" on standard output"
    rows_show 'block>' 'block>endpart'
    enter_typed
    wait_window command_window 'Control Phase' --onlyvisible
    grep -qx ' block>endpart' "$work/out" || fail "Return at the prompt did not run \"endpart\""
    ;;
  zoom_drag)
    start_typed_part
    # The Motion row: Rotate, Move, Zoom and Frame, the third button.
    click_in "$panel" 205 75
    sleep 0.5
    type_unentered endpart
    lines=$(wc -l <"$work/out")
    read -r pl pt pw ph < <(geometry "$physical")
    move_pointer $((pl + pw / 2)) $((pt + ph / 2))
    sleep 0.3
    xdotool mousedown 2
    for step in $(seq 1 10); do
      move_pointer $((pl + pw / 2)) $((pt + ph / 2 - 8 * step))
      sleep 0.05
    done
    xdotool mouseup 2
    wait_for_text ' block>   zf'
    sleep 1
    zoom_line=$(output_since "$lines" | head -n 1)
    case $zoom_line in ' block>   zf '*' ;') ;; *) fail "the zoom drag wrote \"$zoom_line\" on standard output" ;; esac
    # The window shows the line as it ran, blanks at its end left out.
    shown=${zoom_line# }
    rows_show "${shown% }" 'block>endpart'
    enter_typed
    wait_window command_window 'Control Phase' --onlyvisible
    grep -qx ' block>endpart' "$work/out" || fail "Return at the prompt did not run \"endpart\""
    ;;
  dialogue_exec)
    # shellcheck source=dialogue_session_lib.sh
    source "$(dirname "$0")/dialogue_session_lib.sh"
    shot_prefix=typed_work_dialogue_exec
    start_typed_part
    type_line 'dial endpart'
    wait_window dialogue 'ENDPART Dialogue' --onlyvisible
    sleep 0.5
    type_unentered 'dc 5'
    dialogue_keys ctrl+e
    wait_window command_window 'Control Phase' --onlyvisible
    sleep 1
    grep -qx ' block>ENDPART' "$work/out" || fail "EXEC did not run \"ENDPART\" alone"
    rows_show 'block>ENDPART' 'control>dc 5'
    enter_typed
    wait_for_text ' control>dc 5'
    grep -qxF ' =  5.000000E+00' "$work/out" || fail "Return at the prompt did not run \"dc 5\""
    ;;
  f3_history)
    start_typed_part
    type_unentered endpart
    xdotool key F3
    wait_for_text ' block>history'
    sleep 1
    window_text "$command_window" command
    keep_shot command
    window_shows command 'block>history'
    [ "$(tail -n 1 "$work/command.rows")" = 'block>endpart' ] ||
      fail "the prompt after F3 shows \"$(tail -n 1 "$work/command.rows")\", not \"block>endpart\""
    grep -q 'endpart' <(grep -vx ' block>endpart' "$work/out") && fail "\"endpart\" reached standard output before Return"
    enter_typed
    wait_window command_window 'Control Phase' --onlyvisible
    ;;
  remove_error)
    start_typed_part
    type_unentered endpart
    xdotool key ctrl+r
    wait_for_text 'Error : No highlighted objects to remove'
    sleep 0.5
    rows_show 'Error : No highlighted objects to remove' 'block>endpart'
    enter_typed
    wait_window command_window 'Control Phase' --onlyvisible
    grep -qx ' block>endpart' "$work/out" || fail "Return at the prompt did not run \"endpart\""
    ;;
  move_refused)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    click_in "$panel" 95 105  # the "Move Pts." page: Apply to "Node"
    sleep 0.5
    type_unentered 'dc 5'
    read -r pl pt pw ph < <(geometry "$physical")
    move_pointer $((pl + pw / 2)) $((pt + ph / 2))
    sleep 0.3
    xdotool mousedown 1
    for step in 1 2 3 4; do
      move_pointer $((pl + pw / 2 + 10 * step)) $((pt + ph / 2))
      sleep 0.05
    done
    xdotool mouseup 1
    wait_for_text ' Error : Use F5 to select a node to move'
    sleep 0.5
    rows_show 'Error : Use F5 to select a node to move' 'merge>dc 5'
    enter_typed
    wait_for_text ' merge>dc 5'
    grep -qxF ' =  5.000000E+00' "$work/out" || fail "Return at the prompt did not run \"dc 5\""
    ;;
  frame_given_up)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    # Window Control > Create by Frame; the panel's Motion "Frame".
    window_control_item 2
    panel_frame_chosen
    read -r pl pt pw ph < <(geometry "$physical")
    shoot "$physical" "$work/before.xwd"
    keep_shot before
    lines=$(wc -l <"$work/out")
    # A frame of a quarter of the picture dragged with the middle button;
    # the new window's frame then follows the pointer.
    move_pointer $((pl + pw / 2)) $((pt + ph / 2))
    sleep 0.3
    xdotool mousedown 2
    for step in 1 2 3 4 5 6 7 8; do
      move_pointer $((pl + pw / 2 + 10 * step)) $((pt + ph / 2 + 10 * step))
      sleep 0.05
    done
    xdotool mouseup 2
    sleep 1
    # A key gives the placement up; the line typed runs.
    type_line 'dc 5'
    grep -qxF ' =  5.000000E+00' "$work/out" || fail "the line typed while the frame was pending did not run"
    sleep 0.5
    output_since "$lines" | grep -q 'zf' && fail "the given-up frame ran its view: $(output_since "$lines" | tr '\n' '|')"
    xdotool search --onlyvisible --name '^Physical 2$' >/dev/null 2>&1 && fail "the typed key made a window"
    shoot "$physical" "$work/after.xwd"
    keep_shot after
    n=$(differ "$work/before.xwd" "$work/after.xwd" 0 0 2000 2000)
    [ "$n" -eq 0 ] || fail "the picture of Physical changed after the frame was given up ($n pixels)"
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
stop_program
exit 0
