#!/usr/bin/env bash
# The command window on a real display: the program started without a
# command file opens its command window at the default corners of a 1024 x 768
# screen (laid out in the main window's client area, 1024 x 749 below its
# caption), takes commands typed into it (xdotool), saves the window layout on
# F4 (the slice window at its default placement) and ends normally on "end".
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary.
set -u
binary=$1
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin typed_commands.sh xdotool xwininfo

start_program "$binary"
wait_window window 'Control Phase'

# The frame adds 4 pixels at each side and a title of 19 above the client
# area; corners are counted from the bottom of the main window's client
# area, which is the bottom of the screen.
read -r left top width height < <(geometry "$window")
x1=$((left + 4)); x2=$((left + width - 5))
y2=$((768 - (top + 23) - 1)); y1=$((768 - (top + height - 4)))
[ "$x1 $x2 $y1 $y2" = "4 642 617 724" ] || fail "command window corners $x1 $x2 $y1 $y2"

focus_window "$window"
xdotool key F4
sleep 0.5
enter_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;' 15 0.5
enter_line 'merge' 15 0.5
enter_line 'end' 15 0.5

end_normally '"end"'
grep -qx 'Saving window configuration' "$work/out" || fail "F4 did not save the layout"
grep -qx ' control>block 1 3;1 3;1 3;0 1;0 1;0 1;' "$work/out" || fail "the typed block line was not run"
grep -qx 'Command       =     4   642   617   724   578   108' "$work/.hfwindowsizes" ||
  fail "layout file without the command window's corners"
# The slice window was never opened: its default, 400 x 400 at the top right
# and below the caption of the command window, which it reaches over.
grep -qx '2D Slice      =   620  1019   302   701     0     0' "$work/.hfwindowsizes" ||
  fail "layout file without the slice window's default placement"
echo "typed_commands.sh: passed"
