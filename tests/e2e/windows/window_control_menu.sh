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
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xdotool xwininfo xwd python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "window_control_menu.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
shots=${HEXFORGE_MENU_SHOTS:-/tmp/hexforge-menu-shots}
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window_control_menu.sh: $*" >&2; tail -n 30 "$work/out" >&2; exit 1; }

# The rows of the platform's menu panel: 18 pixels each and a pixel above
# and below.
row_pixels=18
menu_height() { echo $(($1 * row_pixels + 2)); }

find_window() {
  local name=$1 id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
geometry() {  # left top width height of a window
  local info
  info=$(xwininfo -id "$1")
  for f in 'Absolute upper-left X' 'Absolute upper-left Y' 'Width' 'Height'; do
    echo "$info" | sed -n "s/^ *$f: *//p"
  done | tr '\n' ' '
}

mark=7000
wait_for_mark() {
  for _ in $(seq 1 100); do
    grep -qF -e " =  0.${mark}00E+04" -e " =  ${mark:0:1}.${mark:1}000E+03" "$work/out" && { sleep 0.3; return 0; }
    kill -0 "$program" 2>/dev/null || fail "the program ended before $1"
    sleep 0.1
  done
  fail "$1 did not finish within 10 seconds"
}
type_line() {
  xdotool windowfocus --sync "$command_window" 2>/dev/null || xdotool windowfocus "$command_window"
  mark=$((mark + 1))
  for line in "$1" "dc $mark"; do
    xdotool type --delay 10 "$line"
    xdotool key Return
  done
  wait_for_mark "the typed line \"$1\""
}

cd "$work" || exit 1
HOME="$work" "$binary" </dev/null >"$work/out" 2>&1 &
program=$!
command_window=$(find_window Hexforge) || fail "no command window within 10 seconds"
type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
type_line 'merge'
type_line 'draw'
physical=$(find_window Physical) || fail "no physical window"

# A right click in the middle of the physical window.
read -r pl pt pw ph < <(geometry "$physical")
px=$((pl + pw / 2)) py=$((pt + ph / 2))
xdotool mousemove --sync "$px" "$py"
sleep 0.3
xdotool click 3
menu=$(find_window Menu) || fail "no menu after the right click"
read -r ml mt mw mh < <(geometry "$menu")
[ "$ml $mt" = "$px $py" ] || fail "menu at $ml $mt, the pointer at $px $py"
[ "$mh" -eq "$(menu_height 1)" ] || fail "the menu is $mh pixels high, not one row"

# Its one entry opens the submenu in its place: four rows.
xdotool mousemove --sync $((ml + mw / 2)) $((mt + 1 + row_pixels / 2))
sleep 0.2
xdotool click 1
for _ in $(seq 1 50); do
  read -r sl st sw sh < <(geometry "$menu")
  [ "$sh" -eq "$(menu_height 4)" ] && break
  sleep 0.1
done
[ "$sh" -eq "$(menu_height 4)" ] || fail "the submenu is $sh pixels high, not four rows"
[ "$sl $st" = "$px $py" ] || fail "submenu at $sl $st, not at the pointer $px $py"
xwd -id "$menu" -silent -out "$work/menu.xwd" && mkdir -p "$shots" &&
  python3 "$here/xwd_pixels.py" "$work/menu.xwd" png "$shots/window_control_submenu.png"

# Escape closes it and leaves the windows as they were.
xdotool key Escape
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Menu$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Menu$' >/dev/null 2>&1 && fail "Escape left the menu open"
[ "$(xdotool search --name '^Physical [0-9]$' 2>/dev/null | wc -l)" -eq 0 ] || fail "a child window was opened"

xdotool windowfocus --sync "$command_window" 2>/dev/null || xdotool windowfocus "$command_window"
xdotool type --delay 10 'end'
xdotool key Return
for _ in $(seq 1 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "the program did not end after \"end\""
wait "$program"
status=$?
program=""
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx '  NORMAL TERMINATION' "$work/out" || fail "no normal termination"
echo "window_control_menu.sh: passed"
