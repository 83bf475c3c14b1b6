#!/usr/bin/env bash
# The Window Control menu on a real display: the program started without a
# command file takes a block part, "merge" and "draw" typed into its command
# window; a right click in the physical window opens the one-entry menu
# "Window Control" at the pointer, choosing it shows the submenu of four
# items in its place, Escape closes it, and "end" ends the run normally.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary. HEXFORGE_MENU_SHOTS names a folder that
# gets a PNG of the open submenu (default /tmp/hexforge-menu-shots).
set -u
binary=$1
shots=${HEXFORGE_MENU_SHOTS:-/tmp/hexforge-menu-shots}
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin window_control_menu.sh xdotool xwininfo xwd python3

# The rows of the platform's menu panel: 18 pixels each and a pixel above
# and below.
row_pixels=18
menu_height() { echo $(($1 * row_pixels + 2)); }

start_with_drawn_cube "$binary"

# A right click in the middle of the physical window.
read -r pl pt pw ph < <(geometry "$physical")
px=$((pl + pw / 2)) py=$((pt + ph / 2))
click_point 3 "$px" "$py" 0.3
wait_window menu Menu --onlyvisible
read -r ml mt mw mh < <(geometry "$menu")
[ "$ml $mt" = "$px $py" ] || fail "menu at $ml $mt, the pointer at $px $py"
[ "$mh" -eq "$(menu_height 1)" ] || fail "the menu is $mh pixels high, not one row"

# Its one entry opens the submenu in its place: four rows.
click_point 1 $((ml + mw / 2)) $((mt + 1 + row_pixels / 2))
for _ in $(seq 1 50); do
  read -r sl st sw sh < <(geometry "$menu")
  [ "$sh" -eq "$(menu_height 4)" ] && break
  sleep 0.1
done
[ "$sh" -eq "$(menu_height 4)" ] || fail "the submenu is $sh pixels high, not four rows"
[ "$sl $st" = "$px $py" ] || fail "submenu at $sl $st, not at the pointer $px $py"
xwd -id "$menu" -silent -out "$work/menu.xwd" && keep_png "$work/menu.xwd" "$shots/window_control_submenu.png"

# Escape closes it and leaves the windows as they were.
xdotool key Escape
wait_window_gone Menu || fail "Escape left the menu open"
[ "$(xdotool search --name '^Physical [0-9]$' 2>/dev/null | wc -l)" -eq 0 ] || fail "a child window was opened"

focus_window "$command_window"
enter_line 'end'
end_normally '"end"'
echo "window_control_menu.sh: passed"
