#!/usr/bin/env bash
# The Graphics Environment panel and the windows of each phase on a real
# display: the program started without a command file, lines typed into its
# command window (xdotool), the windows found by their titles and read back
# with xwd. Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary (the menu and definition files sit beside
# it), argument 2 the session:
#   part      the block line titles the command window "Part Phase" and
#             opens "Computational", "Physical" and "Environment"; the panel
#             keeps its size when asked to resize, shows grey pages and
#             raised (white-edged) buttons; a click on Comp (top right) draws
#             it pressed, a click on Draw (top left) then draws the lattice
#             into the computational window (zoomed by a typed "zf 2" that
#             drew nothing after "set tv none"); Ctrl+R and Ctrl+S in the command
#             window report that nothing is highlighted; "merge" (ending the
#             part) titles it "Merge Phase", closes "Computational" and keeps
#             "Environment"
#   dialogue  in the part phase "help sfi" opens "SFI Dialogue"; "endpart"
#             (the control phase) closes it and the typed lines go to the
#             command line again, titled "Control Phase"
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each panel shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "panel_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" computational="" physical="" panel="" dialogue=""

keep_shot() {
  [ -n "${HEXFORGE_SESSION_SHOTS:-}" ] || return 0
  keep_png "$work/shot.xwd" "$HEXFORGE_SESSION_SHOTS/panel_$1.png"
}
# visible TITLE: a visible window is called exactly TITLE.
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# Pixels of one exact colour in a box of a screenshot.
count_colour() { pixels "$1" count "$2" "$3" "$4" "$5" "$6"; }
# Pixels of every shade of grey (equal channels from 60 to 200).
count_grey() {
  local width height
  read -r width height < <(pixels "$1" size)
  pixels "$1" colours 0 0 "$width" "$height" 1000 |
    awk '{ split($1, c, ","); if (c[1] == c[2] && c[2] == c[3] && c[1] >= 60 && c[1] <= 200) n += $2 } END { print n + 0 }'
}
# The top row of buttons: Draw at the left end, Comp at the right end.
button_row_y=36

start_program "$binary"
wait_window command_window 'Control Phase' --onlyvisible
type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
wait_window command_window 'Part Phase' --onlyvisible
wait_window computational Computational --onlyvisible
wait_window physical Physical --onlyvisible
wait_window panel Environment --onlyvisible
sleep 0.5

case $session in
  part)
    # A drag of the frame's lower right corner leaves the size as it is.
    read -r pl pt pw ph < <(geometry "$panel")
    move_pointer $((pl + pw - 2)) $((pt + ph - 2))
    sleep 0.3
    xdotool mousedown 1
    for step in $(seq 1 10); do
      move_pointer $((pl + pw - 2 + 12 * step)) $((pt + ph - 2 + 8 * step))
      sleep 0.05
    done
    xdotool mouseup 1
    sleep 1
    read -r _ _ pw2 ph2 < <(geometry "$panel")
    [ "$pw2 $ph2" = "$pw $ph" ] || fail "the panel was resized from $pw x $ph to $pw2 x $ph2"
    shoot "$panel"
    keep_shot opened
    grey=$(count_grey "$work/shot.xwd")
    [ "$grey" -gt 10000 ] || fail "no grey pages ($grey grey pixels)"
    white=$(count_colour "$work/shot.xwd" 0 0 "$pw" "$ph" 255,255,255)
    [ "$white" -gt 1000 ] || fail "no raised button faces ($white white edge pixels)"

    # Comp, pressed: its face changes.
    comp_left=$((pw - 56))
    before=$(count_colour "$work/shot.xwd" "$comp_left" $((button_row_y - 10)) "$pw" $((button_row_y + 10)) 255,255,255)
    click_in "$panel" $((pw - 25)) "$button_row_y"
    sleep 0.5
    shoot "$panel"
    keep_shot comp_pressed
    after=$(count_colour "$work/shot.xwd" "$comp_left" $((button_row_y - 10)) "$pw" $((button_row_y + 10)) 255,255,255)
    [ "$after" != "$before" ] || fail "Comp is not drawn pressed ($before white pixels before and after)"

    # Draw: the lattice goes to the computational window. The typed part
    # drew it already; a zoom that draws nothing ("set tv none") comes first,
    # so that Draw's picture is a larger lattice.
    type_line 'set tv none'
    type_line 'comp'
    type_line 'zf 2'
    shoot "$computational" "$work/before.xwd"
    lit_before=$(count_in_shot "$work/before.xwd" lit 8)
    click_in "$panel" 20 "$button_row_y"
    for _ in $(seq 1 50); do
      sleep 0.2
      shoot "$computational"
      lit_after=$(count_in_shot "$work/shot.xwd" lit 8)
      ! cmp -s "$work/before.xwd" "$work/shot.xwd" && [ "$lit_after" -gt 2000 ] && break
    done
    keep_shot lattice
    if cmp -s "$work/before.xwd" "$work/shot.xwd" || [ "$lit_after" -le 2000 ]; then
      fail "Draw drew no lattice in the computational window ($lit_before lit pixels before, $lit_after after)"
    fi

    focus_command_window
    xdotool key ctrl+r
    wait_for_text 'Error : No highlighted objects to remove'
    xdotool key ctrl+s
    wait_for_text 'Error : No highlighted object to isolate'

    kept_panel=$panel
    type_line 'merge'
    wait_window command_window 'Merge Phase' --onlyvisible
    wait_window panel Environment --onlyvisible
    [ "$panel" = "$kept_panel" ] || fail "the merge phase opened another panel"
    if visible Computational; then fail "the merge phase kept the computational window"; fi
    ;;
  dialogue)
    type_line 'help sfi'
    wait_window dialogue 'SFI Dialogue' --onlyvisible
    type_line 'endpart'
    wait_window_gone 'SFI Dialogue' || fail "the phase switch left the dialogue open"
    wait_window command_window 'Control Phase' --onlyvisible
    for t in Computational Physical Environment; do
      if visible "$t"; then fail "the control phase kept \"$t\""; fi
    done
    type_line 'dc 12'
    grep -qx ' control>dc 12' "$work/out" || fail "the typed line did not reach the command line"
    type_line 'merge'
    ;;
  *) fail "unknown session $session" ;;
esac

focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "panel_sessions.sh $session: passed"
