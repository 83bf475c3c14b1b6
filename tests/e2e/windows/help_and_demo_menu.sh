#!/usr/bin/env bash
# A person's session on a real display: "help merg" and "help frobnic" typed
# in the command window of hexforge started without a command file answer
# from the control phase's menu file, in the window and on standard output;
# then hfdemo started without a command file shows its problem menu
# ("Hexforge Demonstration": the title, the store's three problems and
# "Quit"), and a press on "Quit" ends the program with status 0.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary, argument 2 hfdemo. The menu files sit
# beside the binaries. Screenshots go to $HEXFORGE_SESSION_SHOTS when set.
set -u
hexforge=$1
hfdemo=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin help_and_demo_menu.sh xdotool xwininfo xwd python3
keep_shot() {
  [ -n "${HEXFORGE_SESSION_SHOTS:-}" ] || return 0
  keep_png "$work/shot.xwd" "$HEXFORGE_SESSION_SHOTS/$1.png"
}

# 1. The help lookup in the command window.
start_program "$hexforge"
wait_window window 'Control Phase'
focus_window "$window"
enter_line 'help merg' 15 0.5
enter_line 'help frobnic' 15 0.5
shoot "$window"
keep_shot help_in_command_window
# The answers are text in the window: more lit pixels than the prompts alone.
lit=$(pixels "$work/shot.xwd" count 0 0 620 400 lit)
[ "$lit" -gt 200 ] || fail "the command window shows no answer ($lit lit pixels)"
enter_line 'merge' 15 0.5
enter_line 'end' 15 0.5
end_normally '"end"'
grep -qx ' control>help merg' "$work/out" || fail "the typed help line is not on the output"
grep -q '^\* MERGE (' "$work/out" || fail "\"help merg\" did not answer \"* MERGE (\""
grep -A1 '^\* MERGE (' "$work/out" | tail -n 1 | grep -q '^   ' || fail "no description after \"* MERGE (\""
grep -qx '\* COMMAND/CATEGORY NOT FOUND' "$work/out" || fail "\"help frobnic\" did not answer NOT FOUND"

# 2. The demonstration menu of hfdemo, then "Quit".
start_program "$hfdemo"
wait_window menu 'Hexforge Demonstration'
sleep 0.5
shoot "$menu"
keep_shot demo_menu
read -r width height < <(pixels "$work/shot.xwd" size)
# The window holds its frame: 4 pixels at each side and a title of 19 above
# the client area. One column through the buttons crosses the white top edge
# of the raised panel and the two white top edges of each raised button:
# three problems and Quit give 1 + 4 x 2 white pixels.
white=$(pixels "$work/shot.xwd" count 16 23 17 $((height - 4)) 255,255,255)
[ "$white" -eq 9 ] || fail "the menu does not show four buttons ($white white edge pixels, ${width}x$height)"
# "Quit" is the lowest button, about 20 pixels above the client area's
# bottom edge.
xdotool mousemove --window "$menu" 20 $((height - 24)) click 1
wait_for_end '"Quit"'
echo "help_and_demo_menu.sh: passed"
