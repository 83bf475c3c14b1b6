#!/usr/bin/env bash
# The curve builder's "Point List" window and the Graphics Environment's
# list-point choices, as a person uses them: clicks (xdotool) drive the
# program's windows, screenshots (xwd) and the transcript are checked. Run
# under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1
# is the hexforge binary, argument 2 the session:
#   list_rows  one brick merged and drawn; the Pick page's "List Pt" is
#              greyed until "dial lp3" opens the "Point List" window. Pick
#              "Node" and eleven corner clicks fill eleven rows (the list
#              then shows rows 2 to 11); Pick "List Pt" and a click on the
#              first corner picks row 1, which the list scrolls back into
#              view; Pick "Node" and a click on a fourth corner puts that
#              point in a new row after row 1. Save As curve 8: cdinfo gives
#              it 12 points. "Quit" greys "List Pt" again.
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "window_parts_b_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel="" point_list=""

keep_shot() { keep_session_shot "$1" "window_parts_b_${session}"; }
shoot_into() { shoot "$1" "$work/$2.xwd"; keep_shot "$2"; }
# The last output line that holds TEXT, without trailing blanks.
last_line_with() { grep -F -- "$1" "$work/out" | tail -n 1 | sed 's/ *$//'; }


# Panel places (pixels of the Graphics Environment window): the Pick tab,
# the Pick page's "Node" and "List Pt" buttons.
pick_tab=(35 105) pick_node=(208 155) pick_list_point=(245 155)
# The label of an enabled button is black, that of a greyed one is not:
# black pixels inside the "List Pt" button (its frame has 35).
list_point_black() { pixels "$1" count 228 147 264 164 0,0,0; }
check_list_point() {  # SHOT on|off WHEN
  local n
  n=$(list_point_black "$work/$1.xwd")
  if [ "$2" = on ]; then
    [ "$n" -gt 80 ] || fail "\"List Pt\" is greyed $3 ($n black pixels)"
  else
    [ "$n" -lt 60 ] || fail "\"List Pt\" is offered $3 ($n black pixels)"
  fi
}

# The "Point List" window of "dial lp3" ($point_list): its Save and Quit
# buttons, the number field of its Save As panel, and the number cell of the
# list's first visible row.
lp3_save=(423 40) lp3_quit=(375 40) lp3_number_field=(283 195)
first_row_number=(18 133 46 153)

# start_session TITLE: the program run on $work/session.hf; its windows
# found (the command window titled TITLE) once it waits at "interrupt".
start_session() {
  start_program "$binary" i=session.hf
  wait_window command_window "$1" --onlyvisible
  wait_window physical Physical --onlyvisible
  wait_window panel Environment --onlyvisible
  sleep 1
}
# same_box XWD1 XWD2 X0 Y0 X1 Y1: the two shots agree in the box.
same_box() {
  [ "$(pixels "$1" count "$3" "$4" "$5" "$6" any)" -gt 0 ] || return 1
  python3 - "$@" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[7])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[1]), xp.read_xwd(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
sys.exit(0 if all(a[y][x] == b[y][x] for y in range(y0, y1) for x in range(x0, x1)) else 1)
EOF
}

case $session in
  list_rows)
    cat >"$work/session.hf" <<'EOF'
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
draw
interrupt
EOF
    start_session 'Merge Phase'
    shoot_into "$physical" before
    read -r c_left c_top c_right c_bottom < <(corners "$work/before.xwd") || fail "no model lines in the physical window"
    click_in "$panel" "${pick_tab[@]}"
    shoot_into "$panel" panel_closed
    check_list_point panel_closed off "before the Point List window opens"
    type_line 'dial lp3'
    wait_window point_list 'Point List' --onlyvisible
    sleep 0.5
    shoot_into "$point_list" list_opened
    shoot_into "$panel" panel_open
    check_list_point panel_open on "while the Point List window is open"
    click_in "$panel" "${pick_node[@]}"
    click_in "$physical" "$c_left" "$c_top"
    for _ in 1 2 3 4 5; do
      click_in "$physical" "$c_right" "$c_top"
      click_in "$physical" "$c_right" "$c_bottom"
    done
    # Eleven rows: the list shows rows 2 to 11 (once the clicks are taken:
    # a loaded machine may still be working through them).
    for _ in $(seq 1 20); do
      shoot_into "$point_list" list_filled
      same_box "$work/list_opened.xwd" "$work/list_filled.xwd" "${first_row_number[@]}" || break
      sleep 0.5
    done
    same_box "$work/list_opened.xwd" "$work/list_filled.xwd" "${first_row_number[@]}" &&
      fail "the list still shows row 1 at its top after eleven rows"
    click_in "$panel" "${pick_list_point[@]}"
    click_in "$physical" "$c_left" "$c_top"
    for _ in $(seq 1 20); do
      shoot_into "$point_list" list_picked
      same_box "$work/list_opened.xwd" "$work/list_picked.xwd" "${first_row_number[@]}" && break
      sleep 0.5
    done
    same_box "$work/list_opened.xwd" "$work/list_picked.xwd" "${first_row_number[@]}" ||
      fail "the picked row 1 was not brought into view"
    click_in "$panel" "${pick_node[@]}"
    click_in "$physical" "$c_left" "$c_bottom"
    # Save As curve 8: the field holds the caret; its text is replaced.
    click_in "$point_list" "${lp3_save[@]}"
    sleep 0.5
    click_in "$point_list" "${lp3_number_field[@]}"
    focus_window "$point_list"
    xdotool key --delay 20 End BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 20 8
    xdotool key Return
    sleep 1.5
    click_in "$point_list" "${lp3_quit[@]}"
    wait_window_gone 'Point List' || fail "\"Quit\" left the Point List window open"
    shoot_into "$panel" panel_quit
    check_list_point panel_quit off "after \"Quit\""
    type_line 'cdinfo'
    line=$(last_line_with 'curve      8 has')
    [ "$line" = '  curve      8 has     12 points and      1 segments' ] || fail "cdinfo: \"$line\""
    ;;
  *) fail "unknown session $session" ;;
esac

focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "window_parts_b_sessions.sh $session: passed"
