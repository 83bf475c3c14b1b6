#!/usr/bin/env bash
# The object selection and the view drags of the windows, as a person uses
# them on a real display: keys and clicks (xdotool) drive the program's
# windows, screenshots (xwd) and the transcript are checked. Run under
# run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the
# hexforge binary, argument 2 the session:
#   selection_text  a sphere shown with "dsd 1" and drawn; Pick "Surface"
#                   and a click on one of its lines select it (the readout
#                   says "1"); "rsd " typed and F8 put the selected
#                   surface's number on the line, Return runs " merge>rsd 1"
#                   and the redrawn picture has no sphere left
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "window_parts_a_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel=""

keep_shot() { keep_session_shot "$1" "window_parts_a_${session}"; }
shoot_as() { shoot "$1" "$work/$2.xwd"; keep_shot "$2"; }

# colour_point XWD COLOUR: "x y" of the pixel of COLOUR (red or cyan) nearest
# the middle of all pixels of that colour, the title and the triad left out;
# fails when there is none.
colour_point() {
  python3 - "$1" "$2" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[3])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[1])
want = sys.argv[2]
def wanted(r, g, b):
    if want == "red":
        return r > 150 and g < 100 and b < 100
    return g > 150 and b > 150 and r < 100
h, w = len(rows), len(rows[0])
points = [(x, y) for y in range(60, h - 100) for x in range(8, w - 100) if wanted(*rows[y][x])]
if not points:
    sys.exit(1)
mx = sum(p[0] for p in points) / len(points)
my = sum(p[1] for p in points) / len(points)
x, y = min(points, key=lambda p: (p[0] - mx) ** 2 + (p[1] - my) ** 2)
print(x, y, len(points))
EOF
}
# start_session TITLE: the program run on $work/session.hf; its windows
# found (the command window titled TITLE) once it waits at "interrupt".
start_session() {
  start_program "$binary" i=session.hf
  wait_window command_window "$1" --onlyvisible
  wait_window physical Physical --onlyvisible
  wait_window panel Environment --onlyvisible
  sleep 1
}

# Graphics Environment places (panel pixels): the Pick tab and its
# "Surface" choice.
tab_y=105 pick_tab_x=35
pick_surface_button=(168 137)

case $session in
  selection_text)
    cat >"$work/session.hf" <<'EOF'
sd 1 sphe 0 0 0 1
block 1 2;1 2;1 2;0 1;0 1;0 1;
merge
dsd 1
draw
interrupt
EOF
    start_session 'Merge Phase'
    click_in "$panel" "$pick_tab_x" "$tab_y"
    click_in "$panel" "${pick_surface_button[@]}"
    sleep 0.5
    shoot_as "$physical" before
    read -r sx sy red < <(colour_point "$work/before.xwd" red) || fail "no sphere lines in the physical window"
    click_in "$physical" "$sx" "$sy"
    sleep 1
    shoot_as "$physical" selected
    read -r _ _ cyan < <(colour_point "$work/selected.xwd" cyan) || fail "the pick highlighted no surface"
    [ "$cyan" -gt $((red / 2)) ] || fail "only $cyan of $red sphere pixels are highlighted"
    focus_command_window
    xdotool type --delay 20 'rsd '
    xdotool key F8
    sleep 0.5
    xdotool key Return
    wait_for_text ' merge>rsd 1'
    if grep -q ' merge>rsd *$' "$work/out"; then fail "F8 typed no surface number"; fi
    type_line 'draw'
    shoot_as "$physical" removed
    if colour_point "$work/removed.xwd" red >/dev/null; then fail "the sphere is still drawn after rsd"; fi
    ;;
  *)
    echo "window_parts_a_sessions.sh: unknown session $session" >&2
    exit 2
    ;;
esac
