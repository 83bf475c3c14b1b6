#!/usr/bin/env bash
# The close boxes of the program's windows as a person meets them: a close
# asks "Confirm Program Exit" in a box on the screen (the program's own), No
# or Escape leaves everything as it was, Yes or Return ends the program in
# every phase. Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary, argument 2 the session, which ends in
# "_wm" to run under twm:
#   panel_no       merge phase: the close box of "Environment" shows the box
#                  (caption, both lines, Yes and No); No keeps the model, the
#                  next typed line runs; the command window's close box and
#                  Return end the program normally
#   control_start  at start (control phase, the command window titled
#                  "Control Phase"): its close box and Escape keep the program,
#                  its close box and a click on Yes end it normally
#   part_phase     a typed block part: the close box of "Computational" and
#                  No keep the part, its close box and Yes end the program
#                  normally at the part's prompt
#   after_write    a part merged and written, back in the control phase: the
#                  window manager's close message to the main window and Yes
#                  end the program normally
#   terminal       with a terminal on standard input: the question is the box,
#                  not a line on the terminal, and Yes ends the program
#   no_confirm     ConfirmExit=False in the options: the close box ends the
#                  program at once
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "close_box_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" computational="" panel="" box="" manager=""
wm_close="python3 $(dirname "$0")/wm_close.py"

keep_shot() { keep_session_shot "$1" "close_box_${session}"; }
session_cleanup_close() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  session_cleanup
}
trap session_cleanup_close EXIT

if [ "${session%_wm}" != "$session" ]; then
  command -v twm >/dev/null 2>&1 || fail "twm is not installed"
  twm >/dev/null 2>&1 &
  manager=$!
  sleep 1
  session=${session%_wm}
fi

box_title='Confirm Program Exit'
# wait_box: the question box is on the screen, drawn as the program's box:
# its caption band, its text and two framed buttons; sets box.
wait_box() {
  wait_window box "$box_title" --onlyvisible
  sleep 0.5
  local w h
  read -r _ _ w h < <(geometry "$box")
  [ "$w" -ge 300 ] && [ "$h" -ge 90 ] || fail "the box is only ${w}x$h"
  shoot "$box" "$work/box.xwd"
  keep_shot box
  # The caption band (dark blue) across its top, the question mark's disc,
  # the text and the buttons' frames (black) on the grey face.
  local caption dark
  caption=$(pixels "$work/box.xwd" count 2 2 $((w - 2)) 20 '0,0,128')
  [ "$caption" -gt $((w * 8)) ] || fail "no caption band in the box ($caption pixels)"
  dark=$(pixels "$work/box.xwd" count 2 24 $((w - 2)) $((h - 2)) '0,0,0')
  [ "$dark" -gt 400 ] || fail "no text or buttons in the box ($dark black pixels)"
}
# box_button LABEL: a click on Yes (left) or No (right) of the box, whose
# two buttons of 70 pixels stand centred 6 pixels apart, 6 above its bottom.
box_button() {
  local w h x
  read -r _ _ w h < <(geometry "$box")
  if [ "$1" = Yes ]; then x=$((w / 2 - 41)); else x=$((w / 2 + 35)); fi
  click_in "$box" "$x" $((h - 17))
}
# box_gone WHAT: the box closed after WHAT and the program still runs a
# typed line: nothing was lost.
box_gone_program_runs() {
  wait_window_gone "$box_title" || fail "the box stayed open after $1"
  kill -0 "$program" 2>/dev/null || fail "the program ended after $1"
  grep -q 'NORMAL TERMINATION' "$work/out" && fail "the run ended after $1"
  type_line 'dc 5'
  # A part writes the answer in its own form.
  grep -qxF -e ' =  5.000000E+00' -e ' =  0.500000E+01' "$work/out" || fail "the line typed after $1 did not run"
}
# ended_by_close WHAT: the program ended normally after WHAT, the close
# refused nowhere on the way.
ended_by_close() {
  wait_for_end "$1"
  sed -i 's/\r$//' "$work/out"  # the lines of a terminal end in CR LF
  grep -qx '  NORMAL TERMINATION' "$work/out" || fail "no normal termination after $1"
  grep -q 'is not a recognized command' "$work/out" && fail "the close was refused: $(grep 'not a recognized' "$work/out")"
  grep -qF 'yes/no' "$work/out" && fail "the question went to the console"
  return 0
}

case $session in
  panel_no)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    close_box "$panel"
    wait_box
    box_button No
    box_gone_program_runs 'No in the box'
    close_box "$command_window"
    wait_box
    xdotool key Return
    ended_by_close 'Return in the box'
    grep -qxF ' merge>^[ end' "$work/out" || fail "no quit line at the merge prompt"
    ;;
  control_start)
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    sleep 0.5
    close_box "$command_window"
    wait_box
    xdotool key Escape
    box_gone_program_runs 'Escape in the box'
    close_box "$command_window"
    wait_box
    box_button Yes
    ended_by_close 'Yes in the box'
    ;;
  part_phase)
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    wait_window computational Computational --onlyvisible
    sleep 0.5
    close_box "$computational"
    wait_box
    box_button No
    box_gone_program_runs 'No in the box'
    xdotool search --onlyvisible --name '^Computational$' >/dev/null || fail "No closed \"Computational\""
    close_box "$computational"
    wait_box
    box_button Yes
    ended_by_close 'Yes in the box'
    grep -qxF ' block>^[ end' "$work/out" || fail "no quit line at the part's prompt"
    ;;
  after_write)
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    type_line 'merge'
    type_line 'write'
    wait_window command_window 'Control Phase' --onlyvisible
    main=$(xdotool search --name '^Hexforge by Quorvel' 2>/dev/null | head -n 1)
    [ -n "$main" ] || fail "no main window"
    # The window manager's close is sent to the top-level window it frames.
    $wm_close "$main" || fail "the close message could not be sent"
    wait_box
    box_button Yes
    ended_by_close 'Yes in the box'
    ;;
  terminal)
    command -v script >/dev/null 2>&1 || fail "script (util-linux) is not installed"
    # The program's standard input is a terminal of its own, which nobody
    # answers: the question must not wait there.
    (cd "$work" && HOME="$work" HEXFORGE_REPORT_DISPLAY=1 exec script -qfec "$binary" /dev/null </dev/null >"$work/out" 2>&1) &
    program=$!
    wait_window command_window 'Control Phase' --onlyvisible
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    type_line 'merge'
    close_box "$command_window"
    wait_box
    box_button Yes
    ended_by_close 'Yes in the box'
    ;;
  no_confirm)
    mkdir -p "$work/.hexforge"
    printf 'ConfirmExit=False\n' >"$work/.hexforge/options"
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    sleep 0.5
    close_box "$command_window"
    ended_by_close 'the close box'
    xdotool search --name "^$box_title\$" >/dev/null 2>&1 && fail "the box was shown with ConfirmExit=False"
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
echo "close_box_sessions.sh $2: passed"
