#!/usr/bin/env bash
# The picture examples of examples/ run with windows as their comments say:
# the file stops at "interrupt" with its pictures shown, and they stay while
# the person looks; "resume" typed in the command window then runs the rest
# of the file to its "end". Run under run_under_xvfb.sh with
# HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary,
# argument 2 the session:
#   block_pictures   the part's display picture in "Physical" (the mesh
#                    yellow) and its index grid in "Computational"
#   plate_and_beams  the merged plate's rendered view in "Physical" (its
#                    faces lit blue)
#   first_session    the README's first session: no command file, a block
#                    typed; its windows open with the part drawn, a middle
#                    drag turns it, a Pick "Node" click shows the node in
#                    the panel, typed "res", "endpart", "merge", "draw" and
#                    "center" draw the merged model inside "Physical", F4
#                    saves the layout and "end" ends the program
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "example_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" computational=""
keep_shot() { keep_session_shot "$1" "example_${session}"; }
examples=$(cd "$(dirname "$0")/../../../examples" && pwd)
[ "$session" = first_session ] || cp "$examples/$session.hf" "$work/"

# shown ID NAME KIND LEAST: the window's shot NAME holds at least LEAST
# pixels of KIND.
shown() {
  local n
  shoot "$1" "$work/$2.xwd"
  keep_shot "$2"
  n=$(count_in_shot "$work/$2.xwd" "$3" 30)
  [ "${n:-0}" -ge "$4" ] || fail "\"$2\": ${n:-0} pixels of $3, not at least $4"
}

# green_box ID NAME: "left top right bottom" of the model's green lines in
# the window's shot NAME, below its caption and title, the triad left out.
green_box() {
  shoot "$1" "$work/$2.xwd"
  keep_shot "$2"
  corners "$work/$2.xwd" 50 0 || fail "\"$2\" shows no model"
}

if [ "$session" = first_session ]; then
  start_program "$binary"
  wait_window command_window 'Control Phase' --onlyvisible
  type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
  wait_window command_window 'Part Phase' --onlyvisible
  wait_window physical Physical --onlyvisible
  wait_window computational Computational --onlyvisible
  wait_window panel Environment --onlyvisible
  sleep 1
  before=$(green_box "$physical" part_drawn)
  # A middle drag turns the view.
  middle_drag_right
  xdotool mouseup 2
  sleep 1
  [ "$(green_box "$physical" part_turned)" != "$before" ] || fail "the middle drag left the picture as it was"
  # The panel's Pick page and its Node mode, then a left click on a corner.
  shoot "$panel" "$work/panel_before.xwd"
  click_in "$panel" 35 105
  click_in "$panel" 208 155
  read -r left _ _ bottom < <(green_box "$physical" part_pick)
  click_in "$physical" "$left" "$bottom"
  sleep 1
  shoot "$panel" "$work/panel_picked.xwd"
  keep_shot panel_picked
  changed=$(python3 - "$session_pixels_py" "$work/panel_before.xwd" "$work/panel_picked.xwd" <<'PY'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[2]), xp.read_xwd(sys.argv[3])
print(sum(1 for y in range(196, 224) for x in range(len(a[0])) if a[y][x] != b[y][x]))
PY
)
  [ "${changed:-0}" -gt 50 ] || fail "the node pick showed nothing in the panel's readout"
  type_line 'res 1 1 1 2 2 2 i 1.2'
  type_line 'endpart'
  wait_window_gone Physical || fail "\"endpart\" left the physical window open"
  type_line 'merge'
  wait_window command_window 'Merge Phase' --onlyvisible
  type_line 'draw'
  type_line 'center'
  wait_window physical Physical --onlyvisible
  sleep 1
  read -r left top right bottom < <(green_box "$physical" merged)
  read -r _ _ pw ph < <(geometry "$physical")
  [ "$left" -gt 5 ] && [ "$right" -lt $((pw - 5)) ] && [ "$top" -gt 20 ] && [ "$bottom" -lt $((ph - 5)) ] ||
    fail "the centred model reaches the window's edge: $left $top $right $bottom in ${pw}x$ph"
  read -r x y < <(to_screen "$command_window" 300 60)
  move_pointer "$x" "$y"
  focus_command_window
  xdotool key F4
  wait_for_text 'Saving window configuration'
  grep -q '^Physical *=' "$work/.hfwindowsizes" || fail "F4 saved no layout"
  enter_line "end" 15 0.5
  end_normally '"end"'
  echo "example_sessions.sh $session: passed"
  exit 0
fi

start_program "$binary" "i=$session.hf"
case $session in
  block_pictures)
    wait_window command_window 'Part Phase' --onlyvisible
    wait_window physical Physical --onlyvisible
    wait_window computational Computational --onlyvisible
    ;;
  plate_and_beams)
    wait_window command_window 'Merge Phase' --onlyvisible
    wait_window physical Physical --onlyvisible
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
# Long after the last picture the program still runs, the pictures shown.
sleep 4
kill -0 "$program" 2>/dev/null || fail "the example ended before anyone typed \"resume\""
case $session in
  block_pictures)
    shown "$physical" physical 255,255,0 1000
    shown "$computational" computational 255,255,0 300
    ;;
  plate_and_beams)
    shoot "$physical" "$work/physical.xwd"
    keep_shot physical
    read -r lit < <(python3 - "$session_pixels_py" "$work/physical.xwd" <<'PY'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
print(sum(1 for row in rows[40:] for (r, g, b) in row if b > 150 and b - r > 40 and b - g > 20))
PY
)
    [ "${lit:-0}" -ge 5000 ] || fail "the rendered view shows ${lit:-0} lit pixels, not at least 5000"
    ;;
esac
read -r x y < <(to_screen "$command_window" 300 60)
move_pointer "$x" "$y"
focus_command_window
enter_line "resume" 15 0.5
end_normally '"resume"'
echo "example_sessions.sh $session: passed"
