# shellcheck shell=bash
# Shared steps of the scripted sessions on a private X display (sourced by
# the scripts under tests/e2e that drive hexforge's real windows with
# xdotool and read them back with xwd). A script calls session_begin first;
# afterwards it has:
#   work      a fresh folder (removed on exit), the program's folder and,
#             unless program_home names another, its HOME
#   program_prefix  words run before the program (setpriv to run it as
#             another user), none unless the script sets them
#   program   the process id of the running program, "" once it has ended
#   mark      the number of the last desk calculator mark ("dc N")
# and the functions below. fail() names the script, shows the last lines of
# the program's output and ends the script with status 1; when
# session_fail_shot names a PNG path, the last $work/shot.xwd is kept there.

session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
session_pixels_py=$session_dir/xwd_pixels.py
# The longest wait for the program's answer (a window, a line, its end), in
# seconds of the clock rather than in polls, so a loaded machine that runs
# the program slowly still has the whole time; HEXFORGE_SESSION_WAIT sets it.
session_wait=${HEXFORGE_SESSION_WAIT:-30}

pixels() { python3 "$session_pixels_py" "$@"; }

# session_begin NAME TOOL...: the script's name in messages and the tools it
# needs; makes $work and the trap that ends the program and removes $work.
session_begin() {
  session_name=$1
  shift
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$session_name: $tool is not installed" >&2; exit 1; }
  done
  work=$(mktemp -d) || exit 1
  program=""
  program_prefix=()
  program_home=""
  mark=7000
  session_fail_shot=${session_fail_shot:-}
  trap session_cleanup EXIT
}
session_cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "${session_manager:-}" ] && kill "$session_manager" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null  # a folder a session made read-only
  rm -rf "$work"
}
# start_twm: the window manager twm runs on the display for the rest of the
# session, which ends it.
start_twm() {
  command -v twm >/dev/null 2>&1 || fail "twm is not installed"
  twm >/dev/null 2>&1 &
  session_manager=$!
  sleep 1
}
fail() {
  echo "$session_name: $*" >&2
  started_headless && echo "$session_name: $(headless_reason)" >&2
  if [ -n "$session_fail_shot" ] && [ -f "$work/shot.xwd" ] &&
    keep_png "$work/shot.xwd" "$session_fail_shot"; then
    echo "$session_name: last screenshot in $session_fail_shot" >&2
  fi
  tail -n 30 "$work/out" >&2 2>/dev/null
  exit 1
}

# start_program BINARY [ARG...]: runs it in $work with HOME=$work (or
# $program_home), after the words of program_prefix, no
# standard input, its output (both streams) to $work/out. The program names
# its display there (HEXFORGE_REPORT_DISPLAY=1): a start that fell back to
# headless fails the session at its next wait (poll_while_running), or is
# named by fail(), with the program's reason.
start_program() {
  local binary
  binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  shift
  (cd "$work" && HOME="${program_home:-$work}" HEXFORGE_REPORT_DISPLAY=1 exec "${program_prefix[@]}" "$binary" "$@" \
    </dev/null >"$work/out" 2>&1) &
  program=$!
}
# started_headless: the program reported the headless display.
started_headless() { grep -q '^hexforge: display headless' "$work/out" 2>/dev/null; }
headless_reason() {
  echo "the program started without windows:" \
    "$(grep -m 1 '^Hexforge: the display' "$work/out" || echo 'no reason given')"
}
# stop_program: ends a program that is still running.
stop_program() {
  [ -n "$program" ] || return 0
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  program=""
}
# wait_for_end WHAT: the program ends within $session_wait seconds of WHAT,
# with status 0.
wait_for_end() {
  local status end=$((SECONDS + session_wait))
  while kill -0 "$program" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
    sleep 0.1
  done
  kill -0 "$program" 2>/dev/null && fail "the program did not end after $1"
  wait "$program"
  status=$?
  program=""
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
}
# end_normally WHAT: as wait_for_end, and the output holds the normal end.
end_normally() {
  wait_for_end "$1"
  grep -qx '  NORMAL TERMINATION' "$work/out" || fail "no normal termination"
}

# wait_window VAR TITLE [SEARCH OPTION...]: sets VAR to the id of the first
# window called exactly TITLE (xdotool search, e.g. --onlyvisible), waiting
# up to $session_wait seconds while the program runs.
wait_window() {
  poll_while_running "its window \"$2\" opened" session_find_window "$@" ||
    fail "no window \"$2\" within $session_wait seconds"
}
session_find_window() {  # VAR TITLE [SEARCH OPTION...]: true once found
  local found
  found=$(xdotool search "${@:3}" --name "^$2\$" 2>/dev/null | head -n 1)
  [ -n "$found" ] && printf -v "$1" '%s' "$found"
}
# wait_window_gone TITLE: false while a visible window TITLE is left after
# $session_wait seconds.
wait_window_gone() {
  local end=$((SECONDS + session_wait))
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# geometry ID: "left top width height" of a window, in screen pixels.
geometry() {
  local info f
  info=$(xwininfo -id "$1")
  for f in 'Absolute upper-left X' 'Absolute upper-left Y' 'Width' 'Height'; do
    echo "$info" | sed -n "s/^ *$f: *//p"
  done | tr '\n' ' '
}

# to_screen ID X Y: the screen point of a pixel of the window.
to_screen() {
  local l t
  read -r l t _ _ < <(geometry "$1")
  echo $((l + $2)) $((t + $3))
}

# The merge and part pictures draw the model's lines green on black; the
# triad in the lower right corner and the title in the upper left are left
# out. corners XWD [TOP LEFT]: "left top right bottom" of the model's lines in
# the shot, below row TOP (60) and right of column LEFT (8); give 0 0 where
# the model may reach the window's top left corner.
corners() {
  python3 - "$1" "$session_pixels_py" "${2:-60}" "${3:-8}" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[2])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[1])
top, left = int(sys.argv[3]), int(sys.argv[4])
h, w = len(rows), len(rows[0])
xs, ys = [], []
for y in range(top, h - 100):
    for x in range(left, w - 100):
        r, g, b = rows[y][x]
        if g > 120 and r < 100 and b < 100:
            xs.append(x)
            ys.append(y)
if not xs:
    sys.exit(1)
print(min(xs), min(ys), max(xs), max(ys))
EOF
}

# focus_window ID: gives a window the keyboard.
focus_window() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}
# enter_line TEXT [DELAY [PAUSE]]: types TEXT (DELAY ms a key, default 10)
# and Return into the focused window, then waits PAUSE seconds.
enter_line() {
  xdotool type --delay "${2:-10}" "$1"
  xdotool key Return
  [ -z "${3:-}" ] || sleep "$3"
}
# move_pointer X Y: the pointer to a screen point, once it is there. xdotool's
# "mousemove --sync" waits for the pointer to leave where it was, so a move to
# where it already stands would wait its whole 15 seconds: that move is left out.
move_pointer() {
  case "$(xdotool getmouselocation 2>/dev/null)" in
    "x:$1 y:$2 "*) return 0 ;;
  esac
  xdotool mousemove --sync "$1" "$2"
}
# click_point BUTTON X Y [PAUSE]: moves the pointer to a screen point, waits
# PAUSE seconds (default 0.2) and clicks BUTTON there.
click_point() {
  move_pointer "$2" "$3"
  sleep "${4:-0.2}"
  xdotool click "$1"
  sleep 0.3
}

# click_in ID X Y [BUTTON]: a click (BUTTON, default 1) at (X, Y) of the
# window's own pixels.
click_in() {
  local l t w h
  read -r l t w h < <(geometry "$1")
  click_point "${4:-1}" $((l + $2)) $((t + $3)) 0.3
}
# keep_session_shot NAME PREFIX: while HEXFORGE_SESSION_SHOTS names a folder,
# keeps $work/NAME.xwd there as PREFIX_NAME.png.
keep_session_shot() {
  [ -n "${HEXFORGE_SESSION_SHOTS:-}" ] || return 0
  keep_png "$work/$1.xwd" "$HEXFORGE_SESSION_SHOTS/$2_$1.png"
}

# poll_while_running WHAT COMMAND...: runs COMMAND every 0.1 second until it
# succeeds (true) or $session_wait seconds have passed (false); fails when
# the program ends first, before WHAT.
poll_while_running() {
  local what=$1 end=$((SECONDS + session_wait))
  shift
  while :; do
    "$@" && return 0
    started_headless && fail "no windows to wait for ($what)"
    kill -0 "$program" 2>/dev/null || fail "the program ended before $what"
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Marks: a typed line followed by "dc N" has run once N's answer is on the
# output (the program runs typed lines in turn).
# wait_for_mark WHAT: the answer of "dc $mark" within $session_wait seconds.
wait_for_mark() {
  poll_while_running "$1" grep -qF -e " =  0.${mark}00E+04" -e " =  ${mark:0:1}.${mark:1}000E+03" "$work/out" ||
    fail "$1 did not finish within $session_wait seconds"
  sleep 0.3
}
# type_line TEXT: gives the keyboard to $command_window (or whatever the
# script's own focus_command_window does), types TEXT and the next mark and
# waits for the mark.
# shellcheck disable=SC2154  # command_window is set by wait_window
focus_command_window() { focus_window "$command_window"; }
type_line() {
  focus_command_window
  mark=$((mark + 1))
  enter_line "$1"
  enter_line "dc $mark"
  wait_for_mark "the typed line \"$1\""
}
# start_with_drawn_cube BINARY: the program without a command file, a unit
# cube of 2 x 2 x 2 cells typed into its command window, merged and drawn;
# sets command_window and physical.
start_with_drawn_cube() {
  start_program "$1"
  wait_window command_window 'Control Phase' --onlyvisible
  type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
  type_line 'merge'
  type_line 'draw'
  wait_window physical Physical --onlyvisible
}
# start_typed_part: the program ($binary) without a command file and a
# block part typed into its command window; waits for the part phase's
# windows and sets command_window, physical and panel.
start_typed_part() {
  start_program "$binary"
  wait_window command_window 'Control Phase' --onlyvisible
  type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
  wait_window physical Physical --onlyvisible
  wait_window panel Environment --onlyvisible
  sleep 0.5
}
# wait_for_text TEXT: TEXT on a line of the output within $session_wait seconds.
wait_for_text() {
  poll_while_running "\"$1\"" grep -qF -e "$1" "$work/out" || fail "no \"$1\" within $session_wait seconds"
  sleep 0.2
}
# wait_for_lines LINE N: at least N output lines equal to LINE within
# $session_wait seconds.
lines_at_least() { [ "$(grep -cxF -- "$1" "$work/out")" -ge "$2" ]; }
wait_for_lines() {
  poll_while_running "\"$1\"" lines_at_least "$1" "$2" || fail "\"$1\" not $2 times on standard output"
}

# shoot ID [FILE]: the window's pixels in FILE (default $work/shot.xwd).
shoot() {
  xwd -id "$1" -silent -out "${2:-$work/shot.xwd}" || fail "xwd could not read the window $1"
}
# keep_png XWD PNG: a PNG copy of a screenshot (its folder made).
keep_png() { mkdir -p "$(dirname "$2")" && pixels "$1" png "$2"; }
# count_in_shot XWD KIND [INSET]: pixels of KIND in a screenshot, INSET
# pixels (default 0) left out along each edge.
count_in_shot() {
  local width height inset=${3:-0}
  read -r width height < <(pixels "$1" size)
  pixels "$1" count "$inset" "$inset" $((width - inset)) $((height - inset)) "$2"
}

# differ XWD1 XWD2 X0 Y0 X1 Y1: pixels of the box [X0, X1) x [Y0, Y1) that
# differ between two shots of one window.
differ() {
  python3 - "$@" "$session_pixels_py" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[7])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[1]), xp.read_xwd(sys.argv[2])
x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
h, w = min(len(a), len(b)), min(len(a[0]), len(b[0]))
print(sum(a[y][x] != b[y][x] for y in range(max(0, y0), min(h, y1)) for x in range(max(0, x0), min(w, x1))))
EOF
}

# Presses the middle button in the physical window ($physical) 100 pixels
# left of its centre, drags it 200 pixels to the right in 20 steps and, with
# the button still held, shoots the window into $work/preview.xwd. The
# caller releases the button.
middle_drag_right() {
  local pl pt pw ph px py step
  read -r pl pt pw ph < <(geometry "$physical")
  px=$((pl + pw / 2 - 100)) py=$((pt + ph / 2))
  move_pointer "$px" "$py"
  sleep 0.3
  xdotool mousedown 2
  for step in $(seq 1 20); do
    move_pointer $((px + 10 * step)) "$py"
    sleep 0.05
  done
  sleep 0.5
  shoot "$physical" "$work/preview.xwd"
}

# drag_clone_frame X0 Y0 X1 Y1: presses the first button at screen point
# (X0, Y0), drags the frame of a clone window to (X1, Y1) in ten steps and
# releases it; sets clone to the new window "Physical 2".
drag_clone_frame() {
  local step
  move_pointer "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  for step in $(seq 1 10); do
    move_pointer $(($1 + ($3 - $1) * step / 10)) $(($2 + ($4 - $2) * step / 10))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  wait_window clone 'Physical 2' --onlyvisible
}

# The preview shot shows a picture, and another one than $work/before.xwd.
check_drag_preview() {
  local at_preview
  at_preview=$(count_in_shot "$work/preview.xwd" lit)
  [ "$at_preview" -gt 50 ] || fail "the preview shows $at_preview lit pixels while the button is held"
  cmp -s "$work/before.xwd" "$work/preview.xwd" && fail "the picture did not change while the button was held"
  return 0
}

# main_window: the id of the program's main window.
main_window() {
  xdotool search --name '^Hexforge by Quorvel' 2>/dev/null | head -n 1
}
# check_children_inside: every visible child window of the main window
# lies inside its client area, caption and close box included, its frame's
# top border too; and no window's caption (the 19 rows below the frame's top
# border of 4, between its side borders) is covered by a window above it.
# Fails with the windows that do not; prints the names of the windows seen.
# With the argument "moved" only the first holds (windows that the program
# moved back inside a smaller main window may overlap); with "whole" no
# window covers another's client area either, its buttons and picture (two
# neighbouring frames may share a border); with "buttons" no window covers
# the client area of one that is not a picture window ("Physical",
# "Physical N", "Computational").
check_children_inside() {
  local main covering=1
  [ "${1:-}" = moved ] && covering=0
  [ "${1:-}" = whole ] && covering=2
  [ "${1:-}" = buttons ] && covering=3
  main=$(main_window)
  [ -n "$main" ] || fail "no main window"
  xwininfo -tree -id "$main" >"$work/tree" || fail "xwininfo could not read the main window"
  xwininfo -id "$main" >"$work/main"
  python3 - "$work/tree" "$work/main" "$covering" <<'EOF' || fail "a window's frame lies outside the main window or covers a caption: $(cat "$work/outside")"
import re, sys
main = open(sys.argv[2]).read()
width = int(re.search(r"Width: (\d+)", main).group(1))
height = int(re.search(r"Height: (\d+)", main).group(1))
bad, windows = [], []
border, caption = 4, 19
for line in open(sys.argv[1]):
    # xwininfo writes a negative offset as "+-18" (or "-18"); it lists the
    # children from the top of the stacking order down.
    m = re.match(r'(\s+)0x[0-9a-f]+ "([^"]*)".*?\s(\d+)x(\d+)([+-]-?\d+)([+-]-?\d+)\s', line)
    if not m:
        continue
    depth, name, w, h = len(m.group(1)), m.group(2), int(m.group(3)), int(m.group(4))
    x, y = (int(v[1:]) if v[0] == "+" else -int(v[1:].lstrip("-")) for v in (m.group(5), m.group(6)))
    windows.append((depth, name, x, y, w, h))
top = min((d for d, *_ in windows), default=0)
windows = [wnd for wnd in windows if wnd[0] == top]
for i, (_, name, x, y, w, h) in enumerate(windows):
    if x < 0 or y < 0 or x + w > width or y + h > height:
        bad.append(f'"{name}" {w}x{h}{x:+d}{y:+d} in {width}x{height}')
    for _, over, ox, oy, ow, oh in windows[:i] if sys.argv[3] != "0" else []:
        cx0, cx1, cy0, cy1 = x + border, x + w - border, y + border, y + border + caption
        if ox < cx1 and cx0 < ox + ow and oy < cy1 and cy0 < oy + oh:
            bad.append(f'"{over}" {ow}x{oh}{ox:+d}{oy:+d} covers the caption of "{name}" {w}x{h}{x:+d}{y:+d}')
        elif (sys.argv[3] == "2" or (sys.argv[3] == "3" and not re.match(r"(Physical|Computational)( \d)?$", name))) \
                and ox < cx1 and cx0 < ox + ow and oy < y + h - border and cy1 < oy + oh:
            bad.append(f'"{over}" {ow}x{oh}{ox:+d}{oy:+d} covers the client area of "{name}" {w}x{h}{x:+d}{y:+d}')
open(sys.argv[1].replace("tree", "outside"), "w").write("; ".join(bad))
print("|".join(sorted(name for _, name, *_ in windows)))
sys.exit(1 if bad else 0)
EOF
}

# laid_out_clear MODE WHAT: waits until the windows pass check_children_inside
# MODE, then fails with the windows that do not.
children_clear() { (check_children_inside "$1" >/dev/null 2>&1); }
laid_out_clear() {
  poll_while_running "$2" children_clear "$1" && return 0
  check_children_inside "$1" >/dev/null || fail "$2: $(cat "$work/outside")"
}
# size_main W H: the main window ($main) sized to W x H by another program;
# waits until it is.
main_size_is() {
  local mw mh
  read -r _ _ mw mh < <(geometry "$1")
  [ "$mw" -eq "$2" ] && [ "$mh" -eq "$3" ]
}
size_main() {
  xdotool windowsize "$main" "$1" "$2"
  poll_while_running "the main window sized to $1x$2" main_size_is "$main" "$1" "$2" ||
    fail "the main window is $(geometry "$main"), not $1x$2"
}

# window_text ID NAME [dark]: the rows of text of a window that draws with
# the program's font (the command window; with "dark", dark text on a light
# ground as in a message box), read back glyph by glyph (console_text.py),
# one a line in $work/NAME.rows; the screenshot is $work/NAME.xwd.
window_text() {
  shoot "$1" "$work/$2.xwd"
  python3 "$session_dir/console_text.py" "$work/$2.xwd" \
    "$session_dir/../../../src/platform/display/builtin_font.cpp" ${3:+"$3"} >"$work/$2.rows" ||
    fail "the text of the window could not be read from $2.xwd"
}
# window_shows NAME TEXT: a row of window_text NAME reads TEXT, blanks at
# its ends left out (the font's "q" reads as "g" there).
window_shows() {
  grep -qxF -- "${2//q/g}" "$work/$1.rows" ||
    fail "the window does not show \"$2\": $(tr '\n' '|' <"$work/$1.rows")"
}
# close_box ID: a click on the close box at the right end of a child
# window's caption (a frame of 4 pixels, a caption of 19). The pointer goes
# to the window's middle first: a synced move to where it already stands
# would wait for a motion that never comes.
close_box() {
  local l t w h
  read -r l t w h < <(geometry "$1")
  xdotool mousemove $((l + w / 2)) $((t + h / 2))
  sleep 0.2
  click_in "$1" $((w - 13)) 13
}
# menu_rows_at_least N: the popup menu $menu shows at least N rows of 18
# pixels.
menu_rows_at_least() {
  local h
  read -r _ _ _ h < <(geometry "$menu")
  [ "$h" -ge $((18 * $1)) ]
}
# open_physical_menu: the right button pressed in the middle of the physical
# window and let go once its menu shows, as a person does. Sets menu.
open_physical_menu() {
  local pl pt pw ph
  read -r pl pt pw ph < <(geometry "$physical")
  move_pointer $((pl + pw / 2)) $((pt + ph / 2))
  sleep 0.3
  xdotool mousedown 3
  wait_window menu Menu --onlyvisible
  sleep 0.3
  xdotool mouseup 3
}
# window_control_item ROW: the physical window's menu opened, its one entry
# "Window Control" and the submenu's item ROW (1 "Clone Window", 2 "Create by
# Frame"). Sets menu; waits for it to close.
window_control_item() {
  local ml mt mw mh row_pixels=18
  open_physical_menu
  sleep 0.3
  read -r ml mt mw mh < <(geometry "$menu")
  click_point 1 $((ml + mw / 2)) $((mt + 1 + row_pixels / 2))
  poll_while_running "the Window Control submenu opened" menu_rows_at_least 4 ||
    fail "the Window Control submenu did not open"
  read -r ml mt mw mh < <(geometry "$menu")
  click_point 1 $((ml + mw / 2)) $((mt + 1 + ($1 - 1) * row_pixels + row_pixels / 2))
  wait_window_gone Menu || fail "the menu is still open after its item $1"
  sleep 0.5
}
# clone_window X0 Y0 X1 Y1: "Clone Window" of the physical window's Window
# Control menu; the frame that follows the pointer is pressed at screen point
# (X0, Y0) and dragged to (X1, Y1). Sets clone to "Physical 2".
clone_window() {
  window_control_item 1
  drag_clone_frame "$@"
  sleep 1
}
# frame_chosen_within SECONDS: within that time the panel's Motion "Frame"
# shows chosen, its button drawn otherwise than in $work/panel_before.xwd.
frame_chosen_within() {
  local end=$((SECONDS + $1))
  while :; do
    shoot "$panel" "$work/panel_after.xwd"
    [ "$(differ "$work/panel_before.xwd" "$work/panel_after.xwd" 238 68 286 83)" -gt 20 ] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.3
  done
}
# panel_frame_chosen: one click on the panel's Motion "Frame"; it shows chosen
# within $session_wait seconds.
panel_frame_chosen() {
  shoot "$panel" "$work/panel_before.xwd"
  click_in "$panel" 261 75
  frame_chosen_within "$session_wait" || fail "the panel's Motion \"Frame\" does not show chosen"
}
# frame_after_stray_drag: "Create by Frame" from the window Control menu,
# the panel's Motion "Frame", then a stray middle drag of 40 pixels right and
# down from the centre of the physical window: the new window's frame
# follows the pointer.
frame_after_stray_drag() {
  local pl pt pw ph step
  window_control_item 2
  panel_frame_chosen
  read -r pl pt pw ph < <(geometry "$physical")
  move_pointer $((pl + pw / 2)) $((pt + ph / 2))
  sleep 0.3
  xdotool mousedown 2
  for step in 1 2 3 4; do
    move_pointer $((pl + pw / 2 + 10 * step)) $((pt + ph / 2 + 10 * step))
    sleep 0.05
  done
  xdotool mouseup 2
}
