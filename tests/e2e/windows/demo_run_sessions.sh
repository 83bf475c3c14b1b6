#!/usr/bin/env bash
# The demonstration as a person runs it: hfdemo started without a command
# file shows its problem menu; each of the store's three problems is chosen
# in turn and runs in a command window of its own, which is gone when the
# menu shows again (no window of a run is left behind, shown or hidden).
# Then the menu's close box ends the program normally, as "Quit" does. Run
# under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1
# is hfdemo, argument 2 the session: "problems", or "problems_wm" for the
# same under twm.
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "demo_run_sessions.sh $session" xdotool xwininfo xwd python3
menu=""
if [ "${session%_wm}" != "$session" ]; then
  session=${session%_wm}
  start_twm
fi
[ "$session" = problems ] || fail "no session \"$session\""
keep_shot() { keep_session_shot "$1" "demo_${session}"; }

# phase_windows: the command windows that exist, mapped or not, one a line.
phase_windows() {
  xdotool search --name '^(Control|Part|Merge) Phase$' 2>/dev/null
  return 0
}
# menu_button N: a click on the menu's button N (from the top: the three
# problems, then "Quit"). One column through the buttons crosses the white
# top edge of the raised panel, then two white rows at the top of each
# button; the click goes 8 pixels below a button's first white row.
menu_button() {
  local y
  shoot "$menu" "$work/menu.xwd"
  y=$(python3 - "$session_pixels_py" "$work/menu.xwd" "$1" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
white = [y for y in range(23, len(rows) - 4) if rows[y][16] == (255, 255, 255)]
# Runs of adjacent white rows: the panel's edge, then one run a button.
runs = []
for y in white:
    if runs and y == runs[-1][-1] + 1:
        runs[-1].append(y)
    else:
        runs.append([y])
n = int(sys.argv[3])
print(runs[n][0] + 8 if len(runs) > n else -1)
EOF
)
  [ "$y" -gt 0 ] || fail "the menu shows no button $1"
  click_in "$menu" 30 "$y"
}

start_program "$binary"
wait_window menu 'Hexforge Demonstration' --onlyvisible
sleep 0.5
for problem in 1 2 3; do
  menu_button "$problem"
  wait_for_lines '  NORMAL TERMINATION' "$problem"
  wait_window menu 'Hexforge Demonstration' --onlyvisible
  sleep 1
  shoot "$(main_window)" "$work/after_problem_$problem.xwd"
  keep_shot "after_problem_$problem"
  left=$(phase_windows | wc -l)
  [ "$left" -eq 0 ] || fail "$left command window(s) left after problem $problem"
done
# The menu's close box ends the program as "Quit" does.
close_box "$menu"
wait_for_end "the menu's close box"
[ "$(grep -cx '  NORMAL TERMINATION' "$work/out")" -eq 3 ] || fail "not three normal ends"
echo "demo_run_sessions.sh $session: passed"
