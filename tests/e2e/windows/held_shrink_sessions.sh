#!/usr/bin/env bash
# The main window sized down by another program while something holds the
# program: a popup menu, the box "Confirm Program Exit" or a dialogue is up.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1280x1024x24;
# argument 1 is the hexforge binary, argument 2 the session ("_wm" at the end
# runs it under twm):
#   menu       merge phase, a cube drawn: the right button's menu of
#              "Physical" up while the main window is sized to 700 x 500,
#              then Escape twice and "draw": the command window, "Physical"
#              and the panel are laid out for 700 x 500, none over another's
#              caption or client area, and "Physical" shows the whole cube
#   control    the same with the menu's "Window Control" opened
#   box        the close box of the panel: "Confirm Program Exit" up
#              through the shrink lies inside the main window; No keeps
#              the program, whose windows are laid out for 700 x 500
#   dialogue   "dial tp" open through the shrink: "TP Dialogue" lies inside
#              the main window, its caption uncovered, and a click on its
#              close box closes it
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "held_shrink_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel="" menu="" box="" dialogue=""
if [ "${session%_wm}" != "$session" ]; then
  session=${session%_wm}
  start_twm
fi
keep_shot() { keep_session_shot "$1" "held_${session}"; }

# inside_main ID WHAT: the window (a top-level one) lies inside the main
# window's client area on the screen.
inside_main() {
  local l t w h ml mt mw mh
  read -r l t w h < <(geometry "$1")
  read -r ml mt mw mh < <(geometry "$main")
  [ "$l" -ge "$ml" ] && [ "$t" -ge "$mt" ] && [ $((l + w)) -le $((ml + mw)) ] && [ $((t + h)) -le $((mt + mh)) ] ||
    fail "$2 lies at ${w}x$h+$l+$t, outside the main window's ${mw}x$mh+$ml+$mt"
}
# laid_out_for_area WHAT: the windows laid out clear of each other inside the
# 700 x 500 area, "Physical" showing the whole cube.
laid_out_for_area() {
  laid_out_clear whole "$1"
  listed=$(check_children_inside whole)
  for name in 'Merge Phase' Physical Environment; do
    grep -qF "$name" <<<"$listed" || fail "no window \"$name\" in the main window ($listed)"
  done
  shoot "$main" "$work/main.xwd"
  keep_shot main
  shoot "$physical" "$work/physical.xwd"
  keep_shot physical
  local l t r b w h
  read -r w h < <(pixels "$work/physical.xwd" size)
  read -r l t r b < <(corners "$work/physical.xwd" 30 8) || fail "Physical shows no cube"
  # The cube centred in the picture: its lines as far from the left edge as
  # from the right one, and from the top as from the bottom, within a tenth.
  [ $((l - (w - 1 - r))) -le $((w / 10)) ] && [ $(((w - 1 - r) - l)) -le $((w / 10)) ] &&
    [ $((t - 30 - (h - 1 - b))) -le $((h / 10)) ] && [ $(((h - 1 - b) - t + 30)) -le $((h / 10)) ] ||
    fail "the cube in Physical (${w}x$h) spans $l..$r x $t..$b: not drawn whole and centred"
}

start_with_drawn_cube "$binary"
wait_window panel Environment --onlyvisible
laid_out_clear whole "the windows laid out at the start"
main=$(main_window)

case $session in
  menu | control)
    open_physical_menu
    if [ "$session" = control ]; then
      read -r ml mt mw mh < <(geometry "$menu")
      click_point 1 $((ml + mw / 2)) $((mt + 10))
      poll_while_running "the Window Control submenu opened" menu_rows_at_least 4 ||
        fail "the Window Control submenu did not open"
    fi
    size_main 700 500
    sleep 0.5
    inside_main "$menu" "the menu"
    # The keys go where the pointer is (under twm): over the menu.
    read -r ml mt mw mh < <(geometry "$menu")
    move_pointer $((ml + mw / 2)) $((mt + mh / 2))
    xdotool key Escape
    wait_window_gone Menu || fail "Escape left the menu open"
    xdotool key Escape
    type_line 'draw'
    laid_out_for_area "the windows after the menu closed"
    ;;
  box)
    sleep 0.5
    close_box "$panel"
    wait_window box 'Confirm Program Exit' --onlyvisible
    size_main 700 500
    sleep 0.5
    xwd -root -silent -out "$work/screen.xwd" || fail "xwd could not read the screen"
    keep_shot screen
    inside_main "$box" "the box"
    read -r _ _ w h < <(geometry "$box")
    click_in "$box" $((w / 2 + 35)) $((h - 17))
    wait_window_gone 'Confirm Program Exit' || fail "No left the box open"
    type_line 'draw'
    laid_out_for_area "the windows after No in the box"
    ;;
  dialogue)
    type_line 'dial tp'
    wait_window dialogue 'TP Dialogue' --onlyvisible
    sleep 0.5
    size_main 700 500
    # The dialogue is larger than what the panel leaves free: it lies over
    # the windows below it, inside the area.
    laid_out_clear moved "the dialogue moved by the shrink to 700 x 500"
    listed=$(check_children_inside moved)
    grep -qF 'TP Dialogue' <<<"$listed" || fail "no TP Dialogue in the main window ($listed)"
    shoot "$main" "$work/dialogue.xwd"
    keep_shot dialogue
    close_box "$dialogue"
    wait_window_gone 'TP Dialogue' || fail "a click on its close box left the dialogue open"
    type_line 'draw'
    laid_out_for_area "the windows after the dialogue closed"
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
focus_command_window
enter_line 'end'
end_normally '"end"'
echo "held_shrink_sessions.sh $session: passed"
