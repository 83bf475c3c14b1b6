#!/usr/bin/env bash
# Dialogue fields and keys on a real display, as a person types them: the
# program started without a command file, dialogues opened from its command
# window with "dial NAME", filled in with typed keys and Return (xdotool)
# while the pointer is in them, fields picked with the mouse, and run with
# Ctrl+E or the EXEC buttons; the transcript and xwd shots are read back.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary (the definition files beside it),
# argument 2 the session:
#   enter_last    TP's one field finished with Return then Ctrl+E runs
#                 "TP 0.5"; the same after the box was stowed under a label
#                 and reopened by it ("TP 0.25")
#   enter_merge   the same in the merge phase, with Ctrl+E and EXEC/QUIT
#   several       SFI in a block part: "1 2", "1 2", "2", "1", each with
#                 Return, Ctrl+E runs "SFI 1 2;1 2;2;sd 1"; the number, left
#                 for a pick of the first list and picked again, "1" changed
#                 to "3" and Return, runs as "sd 3"
#   missing       SFI with "2" in the last list (no Return) and the number
#                 empty: EXEC/QUIT runs nothing and keeps the box open, the
#                 command window names "number" (a line begun there stays
#                 typed), the box shows it with the field cursor; "1"
#                 typed and EXEC run the whole line
#   control_keys  the command line: Ctrl+Q with no box open is stored and
#                 drawn like any character (the next line starts with it),
#                 Backspace takes it away; F11, F12, Home, End and Insert,
#                 which no part of the command line takes, change nothing;
#                 in a part Ctrl+D and F2 draw the part and type nothing
#   choice_typing SD in a block part: "3" typed in "number" without Return,
#                 then a click on "Interpolated between two surfaces": the
#                 number is finished as by Return and the next keys go to
#                 "parent" ("SD 3 intp 1 2 0.5"); the same after a refused
#                 Ctrl+E ("* CHOICE MISSING - Surface type")
#   near_field    BLOCK: a click on the "j" of the prompt "j indices", just
#                 right of the empty "i indices" box, makes "j" current: the
#                 six lists typed with Return fill "j" to "z" and then "i",
#                 and go out in the fields' order; a command that
#                 EXEC/QUIT hands over and BLOCK refuses leaves the box open
#                 with its entries, and the list mended there runs
#   pointer_keys  STP: with the pointer left over the command window the
#                 keys go to the command line; once the pointer has been in
#                 the box, the box keeps them off every window: Tab does
#                 nothing there and Ctrl+E runs EXEC ("STP 0.0045")
#   pointer_back  STP: a click into the tolerance field, "0.0045" typed
#                 there, the pointer back over the command window to read
#                 it: Ctrl+E runs EXEC ("STP 0.0045"), nothing is typed at
#                 the prompt; pointer_back_wm the same under twm
#   quit_back     STP: the same click and "0.0045", the pointer back over
#                 the command window: Ctrl+Q closes the box, nothing runs and
#                 nothing is typed at the prompt; quit_back_wm under twm
#   ctrl_f        STP: Ctrl+F, a key that means nothing in a box, pressed
#                 in the tolerance field between "0.004" and "5", and with
#                 the pointer over the command window: the session and the
#                 box stay, nothing is typed, and Ctrl+E runs "STP 0.0045"
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "dialogue_field_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" dialogue="" manager=""
if [ "${session%_wm}" != "$session" ]; then
  command -v twm >/dev/null 2>&1 || fail "twm is not installed"
  twm >/dev/null 2>&1 &
  manager=$!
  trap '[ -n "$manager" ] && kill "$manager" 2>/dev/null; session_cleanup' EXIT
  sleep 1
  session=${session%_wm}
fi

shot_prefix=dialogue_field
# shellcheck source=dialogue_session_lib.sh
source "$(dirname "$0")/dialogue_session_lib.sh"
# absent_for LINE: no output line starts with LINE a second after the keys.
absent_for() {
  sleep 1
  if grep -q "^$1" "$work/out"; then fail "\"$1\" ran"; fi
  return 0
}
# A press of the first button on the character ROW, COLUMN (from 1) of the
# dialogue's page: at this screen size the page's cells are 8 pixels wide,
# starting 10 pixels from the window's left, and its rows 14 pixels apart,
# the first one's middle 50 pixels below the window's top.
click_cell() { click_in "$dialogue" $((10 + 8 * ($2 - 1) + 4)) $((50 + 14 * ($1 - 1))); }
# The EXEC button (at one third of the button strip) and EXEC/QUIT (at four
# fifths), in the middle of the strip of three character rows at the bottom
# of the frame.
press_exec() {
  local l t w h
  read -r l t w h < <(geometry "$dialogue")
  click_point 1 $((l + w * 3 / 10)) $((t + h - 30))
}
press_exec_quit() {
  local l t w h
  read -r l t w h < <(geometry "$dialogue")
  click_point 1 $((l + w * 4 / 5 - 4)) $((t + h - 30))
}
open_dialogue() {  # NAME TITLE: "dial NAME" opens the box TITLE
  type_line "dial $1"
  wait_window dialogue "$2" --onlyvisible
  sleep 0.5
}
# A block part of one cell with sphere 1 defined, SFI's box open.
open_sfi() {
  type_line 'sd 1 sphe 0 0 0 1'
  type_line 'block 1 2;1 2;1 2;0 1;0 1;0 1;'
  open_dialogue sfi 'SFI Dialogue'
}

# A screen corner that lies in no window of the program: the pointer there
# is over the root window.
corner_outside_windows() {
  local x y id l t w h inside
  for x in 2 1021; do
    for y in 2 765; do
      inside=0
      for id in "$command_window" "$dialogue"; do
        read -r l t w h < <(geometry "$id")
        [ "$x" -ge "$l" ] && [ "$x" -lt $((l + w)) ] && [ "$y" -ge "$t" ] && [ "$y" -lt $((t + h)) ] && inside=1
      done
      [ "$inside" -eq 0 ] && { echo "$x $y"; return 0; }
    done
  done
  fail "every screen corner lies in a window"
}

# stp_ran_clean KEY: Ctrl+E ran "STP 0.0045", KEY left nothing at the
# prompt; Ctrl+Q closes the box and the session goes on to the merge phase.
stp_ran_clean() {
  wait_for_text ' control>STP'
  grep -qx ' control>STP 0.0045' "$work/out" || fail "Ctrl+E ran $(grep '^ control>STP' "$work/out")"
  type_line 'dc 5'
  grep -qx ' control>dc 5' "$work/out" || fail "$1 left a key at the prompt: $(grep 'dc 5' "$work/out")"
  dialogue_keys ctrl+q
  wait_window_gone 'STP Dialogue' || fail "Ctrl+Q left the box open"
  type_line 'merge'
}

start_program "$binary"
wait_window command_window 'Control Phase' --onlyvisible

case $session in
  enter_last)
    open_dialogue tp 'TP Dialogue'
    dialogue_keys 0.5 Return ctrl+e
    wait_for_text ' control>TP'
    grep -qx ' control>TP 0.5' "$work/out" || fail "the value finished with Return was not in the line"
    grep -q '^ tolerance:' "$work/out" && fail "TP asked for its tolerance"
    dialogue_keys ctrl+q
    wait_window_gone 'TP Dialogue' || fail "Ctrl+Q left the box open"
    # Stowed under a label (Ctrl+T, the label, Return) and reopened by it.
    open_dialogue tp 'TP Dialogue'
    dialogue_keys 0.25 Return ctrl+t tpstow Return
    wait_window_gone 'TP Dialogue' || fail "the stow left the box open"
    open_dialogue tpstow 'TP Dialogue'
    dialogue_keys ctrl+e
    wait_for_lines ' control>TP 0.25' 1
    type_line 'merge'
    ;;
  enter_merge)
    type_line 'block 1 2;1 2;1 2;0 1;0 1;0 1;'
    type_line 'endpart'
    type_line 'merge'
    open_dialogue tp 'TP Dialogue'
    dialogue_keys 2 Return ctrl+e
    wait_for_text ' merge>TP'
    grep -qx ' merge>TP 2' "$work/out" || fail "the value finished with Return was not in the line"
    wait_for_text '    7 nodes merged between parts   1 and   1'
    press_exec_quit
    wait_window_gone 'TP Dialogue' || fail "EXEC/QUIT left the box open"
    wait_for_lines ' merge>TP 2' 2
    ;;
  several)
    open_sfi
    dialogue_keys '1 2' Return '1 2' Return 2 Return 1 Return ctrl+e
    wait_for_text ' block>SFI'
    grep -qx ' block>SFI 1 2;1 2;2;sd 1' "$work/out" || fail "the surface number was not in the line"
    # The number is left for a pick of the list "i" (its slot takes the
    # "1"), and "i" finished again with Return; then the number is picked,
    # changed to 3 and finished with Return: no field is left to fill.
    shoot "$dialogue"
    keep_shot several_filled
    click_cell 2 3   # the "1" of "i 1 2"
    dialogue_keys Return
    click_cell 4 9   # the box after "number 1"
    dialogue_keys BackSpace 3 Return
    shoot "$dialogue"
    keep_shot several_edited
    green=$(count_green "$work/shot.xwd")
    [ "$green" -lt 10 ] || fail "a field is still open for typing ($green green pixels)"
    dialogue_keys ctrl+e
    wait_for_lines ' block>SFI 1 2;1 2;2;sd 3' 1
    [ "$(grep -c '^ block>SFI' "$work/out")" -eq 2 ] || fail "not two SFI lines"
    ;;
  missing)
    open_sfi
    dialogue_keys '1 2' Return '1 2' Return 2
    shoot "$dialogue"
    blue_before=$(count_in_shot "$work/shot.xwd" blue)
    # A line begun in the command window stays typed over the refusal.
    focus_command_window
    xdotool type --delay 20 'dc 9'
    press_exec_quit
    absent_for ' block>SFI'
    wait_for_text '* ANSWER MISSING - number'
    xdotool search --onlyvisible --name '^SFI Dialogue$' >/dev/null || fail "the refused EXEC/QUIT closed the box"
    shoot "$dialogue"
    keep_shot missing_refused
    blue_after=$(count_in_shot "$work/shot.xwd" blue)
    [ "$blue_after" -gt "$blue_before" ] || fail "the missing field is not shown in blue"
    green=$(count_green "$work/shot.xwd")
    [ "$green" -gt 10 ] || fail "no field cursor at the missing field ($green green pixels)"
    shoot "$command_window"
    keep_shot missing_command_window
    focus_command_window
    xdotool key Return
    wait_for_lines ' block>dc 9' 1
    # The number typed where the box shows the cursor, then EXEC.
    dialogue_keys 1
    press_exec
    wait_for_text ' block>SFI'
    grep -qx ' block>SFI 1 2;1 2;2;sd 1' "$work/out" || fail "the line lost a value: $(grep '^ block>SFI' "$work/out")"
    [ "$(grep -c '^\* ANSWER MISSING' "$work/out")" -eq 1 ] || fail "the refusal was written again"
    ;;
  control_keys)
    focus_command_window
    shoot "$command_window" "$work/before.xwd"
    lit_before=$(count_in_shot "$work/before.xwd" lit)
    xdotool key ctrl+q
    sleep 0.5
    shoot "$command_window"
    keep_shot control_q
    lit_after=$(count_in_shot "$work/shot.xwd" lit)
    [ "$lit_after" -gt "$lit_before" ] || fail "Ctrl+Q drew nothing at the prompt"
    # The stored character begins the next line, as typed.
    type_line 'dc 5'
    grep -qxF ' control>^Qdc 5' "$work/out" || fail "the line does not begin with the Ctrl+Q character"
    grep -q 'is not a recognized command' "$work/out" || fail "the line with Ctrl+Q ran"
    # Backspace takes the character away again.
    focus_command_window
    xdotool key ctrl+q
    sleep 0.3
    xdotool key BackSpace
    sleep 0.3
    shoot "$command_window" "$work/erased.xwd"
    type_line 'dc 6'
    grep -qx ' control>dc 6' "$work/out" || fail "Backspace did not take the Ctrl+Q character away"
    # Keys that the command line does not take leave it as it was.
    focus_command_window
    for k in F11 F12 Home End Insert; do
      xdotool key "$k"
      sleep 0.2
    done
    type_line 'dial tp'
    grep -qx ' control>dial tp' "$work/out" || fail "a key without a binding went into the line"
    wait_window dialogue 'TP Dialogue' --onlyvisible
    dialogue_keys ctrl+q
    wait_window_gone 'TP Dialogue' || fail "Ctrl+Q left the box open"
    # In a part Ctrl+D and F2 draw the part again; neither goes into the line.
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    focus_command_window
    xdotool key ctrl+d
    sleep 0.3
    xdotool key F2
    sleep 0.3
    type_line 'dc 7'
    grep -qx ' block>dc 7' "$work/out" || fail "Ctrl+D or F2 went into the line"
    type_line 'endpart'
    type_line 'merge'
    ;;
  choice_typing)
    type_line 'sd 1 sphe 0 0 0 1'
    type_line 'sd 2 sphe 0 0 0 2'
    type_line 'block 1 2;1 2;1 2;0 1;0 1;0 1;'
    open_dialogue sd 'SD Dialogue'
    dialogue_keys 3
    click_cell 8 4   # "Interpolated between two surfaces"
    dialogue_keys 1 Return 2 Return 0.5 Return
    shoot "$dialogue"
    keep_shot choice_typing_filled
    dialogue_keys ctrl+e
    wait_for_text ' block>SD'
    grep -qx ' block>SD 3 intp 1 2 0.5' "$work/out" ||
      fail "the keys after the choice did not go to \"parent\": $(grep '^ block>SD' "$work/out")"
    dialogue_keys ctrl+q
    wait_window_gone 'SD Dialogue' || fail "Ctrl+Q left the box open"
    # A refused Ctrl+E leaves the number open for typing, as before the click.
    open_dialogue sd 'SD Dialogue'
    dialogue_keys 4 ctrl+e
    wait_for_text '* CHOICE MISSING - Surface type'
    click_cell 8 4
    dialogue_keys 1 Return 2 Return 0.25 Return ctrl+e
    wait_for_lines ' block>SD 4 intp 1 2 0.25' 1
    dialogue_keys ctrl+q
    wait_window_gone 'SD Dialogue' || fail "Ctrl+Q left the box open"
    type_line 'endpart'
    type_line 'merge'
    ;;
  near_field)
    open_dialogue block 'BLOCK Dialogue'
    click_cell 2 12   # the "j" right after the empty box of "i indices"
    dialogue_keys '1 7' Return '1 3' Return '0 2' Return '0 2' Return '0 1 2' Return '1 5' Return
    shoot "$dialogue"
    keep_shot near_field_filled
    press_exec_quit
    wait_for_text ' control>BLOCK'
    grep -qx ' control>BLOCK 1 5;1 7;1 3;0 2;0 2;0 1 2;' "$work/out" ||
      fail "the click on \"j indices\" did not make \"j\" current: $(grep '^ control>BLOCK' "$work/out")"
    wait_for_text 'error - number of k coordinates must equal the number of k indices'
    sleep 0.5
    xdotool search --onlyvisible --name '^BLOCK Dialogue$' >/dev/null || fail "the refused EXEC/QUIT closed the box"
    # The entries are kept: the last list mended in place runs.
    click_cell 4 41   # the cell after "0 1 2" of "z values"
    dialogue_keys BackSpace BackSpace Return
    press_exec_quit
    wait_window_gone 'BLOCK Dialogue' || fail "the accepted EXEC/QUIT left the box open"
    wait_for_lines ' control>BLOCK 1 5;1 7;1 3;0 2;0 2;0 1;' 1
    type_line 'endpart'
    type_line 'merge'
    ;;
  pointer_keys)
    open_dialogue stp 'STP Dialogue'
    # The keyboard stays with the command window until the pointer enters
    # the box: the keys and Ctrl+E are typed at the prompt.
    focus_command_window
    xdotool type --delay 20 0.0045
    xdotool key ctrl+e Return
    wait_for_text 'is not a recognized command'
    grep -qxF ' control>0.0045^E' "$work/out" || fail "the keys did not go to the command line"
    grep -q '^ control>STP' "$work/out" && fail "Ctrl+E over the command window ran the box"
    # Into the box and out to a corner of the screen that is no window: the
    # box keeps the keyboard.
    dialogue_keys 0.0045
    read -r cx cy < <(corner_outside_windows)
    xdotool mousemove "$cx" "$cy"
    sleep 0.3
    xdotool key Tab
    sleep 0.2
    xdotool key ctrl+e
    wait_for_text ' control>STP'
    grep -qx ' control>STP 0.0045' "$work/out" || fail "Tab or Ctrl+E changed the field: $(grep '^ control>STP' "$work/out")"
    dialogue_keys ctrl+q
    wait_window_gone 'STP Dialogue' || fail "Ctrl+Q left the box open"
    type_line 'merge'
    ;;
  pointer_back)
    open_dialogue stp 'STP Dialogue'
    # The tolerance field: row 2 of the page, after "tolerance ".
    click_cell 2 11
    xdotool type --delay 20 0.0045
    sleep 0.3
    focus_command_window
    xdotool key ctrl+e
    stp_ran_clean Ctrl+E
    ;;
  quit_back)
    open_dialogue stp 'STP Dialogue'
    click_cell 2 11
    xdotool type --delay 20 0.0045
    sleep 0.3
    focus_command_window
    xdotool key ctrl+q
    wait_window_gone 'STP Dialogue' || fail "Ctrl+Q over the command window left the box open"
    type_line 'dc 5'
    shoot "$command_window"
    keep_shot quit_back
    grep -qx ' control>dc 5' "$work/out" || fail "Ctrl+Q was typed at the prompt: $(grep 'dc 5' "$work/out" | cat -v)"
    grep -q '^ control>STP' "$work/out" && fail "Ctrl+Q ran the box's command"
    type_line 'merge'
    ;;
  ctrl_f)
    open_dialogue stp 'STP Dialogue'
    click_cell 2 11
    dialogue_keys 0.004 ctrl+f 5
    focus_command_window
    xdotool key ctrl+f
    sleep 1
    kill -0 "$program" 2>/dev/null || fail "Ctrl+F ended the program"
    grep -q 'end' "$work/out" && fail "Ctrl+F gave a line: $(grep 'end' "$work/out")"
    xdotool search --onlyvisible --name '^STP Dialogue$' >/dev/null || fail "Ctrl+F closed the box"
    dialogue_keys ctrl+e
    stp_ran_clean Ctrl+F
    ;;
  *) fail "unknown session $session" ;;
esac

focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "dialogue_field_sessions.sh $session: passed"
