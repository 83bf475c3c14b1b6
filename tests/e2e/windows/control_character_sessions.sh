#!/usr/bin/env bash
# Control characters of typed lines as a person reads them on a real
# display: Control+Q, typed at the prompt with no dialogue open, is stored
# in the line before "block"; the refusal of that keyword and the echoed
# line show it as "^Q" in the command window (its rows read back glyph by
# glyph, console_text.py) and on standard output, where the typed line
# stands as " control>^Qblock ..."; then the command window's close box and
# Yes end the program, its quit line " control>^[ end". No byte of standard
# output is a control character. Run under run_under_xvfb.sh with
# HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary,
# argument 2 the session, "typed_control_q", or "typed_control_q_wm" under
# twm.
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
session_called=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "control_character_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" box=""

keep_shot() { keep_session_shot "$1" "control_characters_${session_called}"; }
keep_rows() { window_text "$1" "$2"; keep_shot "$2"; }

if [ "${session%_wm}" != "$session" ]; then
  start_twm
  session=${session%_wm}
fi

case $session in
  typed_control_q)
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    sleep 0.5
    focus_command_window
    xdotool key ctrl+q
    xdotool type --delay 10 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    xdotool key Return
    wait_for_text 'is not a recognized command'
    sleep 0.5
    keep_rows "$command_window" refused
    # The typed line keeps the box it was typed with; what the program
    # writes about it shows the character as "^Q".
    window_shows refused 'error - keyword ^Qblock   is not a recognized command'
    window_shows refused '^Qblock 1 3;1 3;1 3;0 1;0 1;0 1;'
    window_shows refused $'control>\u25a1block 1 3;1 3;1 3;0 1;0 1;0 1;'
    grep -qxF ' control>^Qblock 1 3;1 3;1 3;0 1;0 1;0 1;' "$work/out" ||
      fail "standard output does not show the typed line with ^Q: $(grep -F 'block' "$work/out" | head -n 1)"
    grep -qxF ' error - keyword ^Qblock   is not a recognized command' "$work/out" ||
      fail "standard output does not show the refusal with ^Q"
    # The close box at the right end of the caption (a frame of 4 pixels, a
    # caption of 19), then Yes (the box's left button) in the question.
    read -r _ _ w _ < <(geometry "$command_window")
    click_in "$command_window" $((w - 13)) 13
    wait_window box 'Confirm Program Exit' --onlyvisible
    sleep 0.5
    read -r _ _ bw bh < <(geometry "$box")
    click_in "$box" $((bw / 2 - 41)) $((bh - 17))
    wait_for_end 'Yes in the box'
    grep -qx '  NORMAL TERMINATION' "$work/out" || fail "no normal termination after the close box"
    grep -qxF ' control>^[ end' "$work/out" || fail "no quit line \" control>^[ end\" on standard output"
    if LC_ALL=C grep -qP '[\x00-\x08\x0b-\x1f\x7f]' "$work/out"; then
      fail "standard output holds control characters: $(LC_ALL=C grep -P '[\x00-\x08\x0b-\x1f\x7f]' "$work/out" | cat -A)"
    fi
    ;;
  *) fail "unknown session $session" ;;
esac
echo "control_character_sessions.sh $2: passed"
