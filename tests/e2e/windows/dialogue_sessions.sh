#!/usr/bin/env bash
# Dialogue boxes on a real display: the program started without a command
# file, dialogues opened from its command window ("dial NAME", "help WORD"),
# filled in with typed keys (xdotool) while the pointer is in them, and run
# with Ctrl+E, Ctrl+Q or the EXEC/QUIT button; the dialogue window is read
# back with xwd. Run under run_under_xvfb.sh with
# HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary (the
# definition files box.data1 to box.data3 sit beside it), argument 2 the
# session:
#   block       "dial nosuch" is not found; "help tp" opens "TP Dialogue";
#               "dial block" opens "BLOCK Dialogue" (blue frame and title
#               band, green field cursor); six lists typed and Ctrl+E run
#               the block line and the part opens
#   bad_number  TP's field: "1e" Return keeps the cursor in its field, blue
#               instead of green, Ctrl+E runs nothing; "38" leaves "1e3" (the 8
#               refused) and Ctrl+E runs "TP 1e3"
#   merge       merge phase of a 2 x 2 x 2-node block: "dial tp", "2",
#               Ctrl+E runs "TP 2" (7 nodes merged); EXEC/QUIT runs it again
#               and closes the box; a second box closed by Ctrl+Q runs nothing
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each dialogue shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "dialogue_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" dialogue=""

shot_prefix=dialogue
# shellcheck source=dialogue_session_lib.sh
source "$(dirname "$0")/dialogue_session_lib.sh"
# absent_for LINE: LINE is not on the output a second after the keys.
absent_for() {
  sleep 1
  if grep -qxF -- "$1" "$work/out"; then fail "\"$1\" ran"; fi
  return 0
}
# The EXEC/QUIT button: centred at four fifths of the frame's width, in the
# middle of the strip of three character rows at the bottom of the frame.
press_exec_quit() {
  local l t w h
  read -r l t w h < <(geometry "$dialogue")
  click_point 1 $((l + w * 4 / 5 - 4)) $((t + h - 30))
}

start_program "$binary"
wait_window command_window 'Control Phase' --onlyvisible

case $session in
  block)
    type_line 'dial nosuch'
    grep -qx '\* COMMAND NAME NOT FOUND - CHECK SPELLING' "$work/out" || fail "\"dial nosuch\" was found"
    type_line 'help tp'
    wait_window dialogue 'TP Dialogue' --onlyvisible
    type_line 'dial block'
    wait_window dialogue 'BLOCK Dialogue' --onlyvisible
    sleep 0.5
    shoot "$dialogue"
    keep_shot block_opened
    blue=$(count_in_shot "$work/shot.xwd" blue)
    [ "$blue" -gt 500 ] || fail "no blue frame and title band ($blue blue pixels)"
    green=$(count_green "$work/shot.xwd")
    [ "$green" -gt 10 ] || fail "no green field cursor ($green green pixels)"
    dialogue_keys '1 3' Return '1 3' Return '1 3' Return '0 1' Return '0 1' Return '0 1' Return ctrl+e
    wait_for_text ' control>BLOCK 1 3;1 3;1 3;0 1;0 1;0 1;'
    type_line 'dc 1'
    grep -qx ' block>dc 1' "$work/out" || fail "the block part did not open"
    type_line 'endpart'
    type_line 'merge'
    ;;
  bad_number)
    type_line 'dial tp'
    wait_window dialogue 'TP Dialogue' --onlyvisible
    sleep 0.5
    shoot "$dialogue"
    green_before=$(count_green "$work/shot.xwd")
    blue_before=$(count_in_shot "$work/shot.xwd" blue)
    [ "$green_before" -gt 10 ] || fail "no green field cursor ($green_before green pixels)"
    dialogue_keys 1e Return
    shoot "$dialogue"
    keep_shot bad_number
    green_after=$(count_green "$work/shot.xwd")
    [ "$green_after" -lt "$green_before" ] || fail "the cursor is still green after \"1e\" ($green_after pixels)"
    blue_after=$(count_in_shot "$work/shot.xwd" blue)
    [ "$blue_after" -gt "$blue_before" ] || fail "the cursor did not turn blue after \"1e\""
    dialogue_keys ctrl+e
    absent_for ' control>TP 1e'
    dialogue_keys 38 ctrl+e
    wait_for_text ' control>TP 1e3'
    grep -q '^ control>TP 1e38' "$work/out" && fail "the 8 was taken"
    type_line 'merge'
    ;;
  merge)
    type_line 'block 1 2;1 2;1 2;0 1;0 1;0 1;'
    type_line 'endpart'
    type_line 'merge'
    type_line 'dial tp'
    wait_window dialogue 'TP Dialogue' --onlyvisible
    dialogue_keys 2 ctrl+e
    wait_for_text ' merge>TP 2'
    wait_for_text '    7 nodes merged between parts   1 and   1'
    press_exec_quit
    wait_window_gone 'TP Dialogue' || fail "EXEC/QUIT left the box open"
    wait_for_lines ' merge>TP 2' 2
    type_line 'dial tp'
    wait_window dialogue 'TP Dialogue' --onlyvisible
    dialogue_keys 3 ctrl+q
    wait_window_gone 'TP Dialogue' || fail "Ctrl+Q left the box open"
    absent_for ' merge>TP 3'
    ;;
  *) fail "unknown session $session" ;;
esac

focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "dialogue_sessions.sh $session: passed"
