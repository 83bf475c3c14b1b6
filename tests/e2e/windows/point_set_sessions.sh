#!/usr/bin/env bash
# The "Point Set" panel on a real display, as a person uses it: the program
# runs a command file that draws a block in the merge phase and stops at
# "interrupt"; "dial fit" typed in the command window opens the panel, and
# clicks, typed fields and lassos (xdotool, the button held) drive it. Run
# under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1
# is the hexforge binary, argument 2 the session:
#   sphere_fit   "Point Set" opens at the top right; "Load File " sphere.dat
#                (121 points of the unit sphere over |x|, |y| <= 0.5, the
#                boundaries flagged), a lasso round the picture, the boundary
#                fit at 0.001 (curve number 0 and a surface Save refused
#                then) saved "as curve number " 12 (cdinfo: curve 12
#                with 4 segments), the surface fit at 0.001 saved "as surface
#                number " 7 (sdinfo lists it); a block face put on it by
#                "sfi ... sd 7" has every node within 0.002 of the sphere
#   point_files  "0 0 0", "1 0 0", "1 1 0", "0 0 0" loads 3 points: saved at
#                once the file is empty, after a lasso it has 3 lines
#                "x y z 0"; Undo empties it again, a second Undo refills it;
#                "0.5 0.5 0.5 1.0 12" comes back with the flag 12 and
#                "0.25 0.25 0.25 3.5" with 0
#   no_flags     the sphere's points without flags: both fits are refused
#                and both Saves write nothing
#   fit_saves    the fits of sphere_fit saved: each line of the "curd 12"
#                and "sd 7 bsps 3 3" commands stands at its prompt on
#                standard output and in the command window (its rows read
#                back glyph by glyph), as typed lines do, every prompt
#                once; sdinfo lists surface 7. fit_saves_wm: the same
#                under twm
#   failed_save  the program's files limited to 64 KB (ulimit -f): 2025
#                points (120 KB of lines) saved over a file of one line
#                fail; the file keeps its line, no new file is left beside
#                it, and the command window and standard output say why
#                (" error - point file not written:", "   kept.dat: File
#                too large"); a save of a few points then works
# The point files come from tests/e2e/point_sets/make_sphere_points.py.
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
session_called=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "point_set_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" point_panel=""
make_points=$session_dir/../point_sets/make_sphere_points.py
screen_w=1024

keep_shot() { keep_session_shot "$1" "point_set_${session_called}"; }
shoot_window() { shoot "$1" "$work/$2.xwd"; keep_shot "$2"; }

# lasso_round ID: a left-button outline round the picture, inside the
# window's title line and clear of the axis triad, 10 steps a side, released
# where it started.
lasso_round() {
  local l t w h step x0 y0 x1 y1
  read -r l t w h < <(geometry "$1")
  x0=$((l + 60)) y0=$((t + 70)) x1=$((l + w - 60)) y1=$((t + h - 90))
  move_pointer "$x0" "$y0"
  sleep 0.3
  xdotool mousedown 1
  for step in $(seq 1 10); do move_pointer $((x0 + (x1 - x0) * step / 10)) "$y0"; sleep 0.03; done
  for step in $(seq 1 10); do move_pointer "$x1" $((y0 + (y1 - y0) * step / 10)); sleep 0.03; done
  for step in $(seq 1 10); do move_pointer $((x1 - (x1 - x0) * step / 10)) "$y1"; sleep 0.03; done
  for step in $(seq 1 10); do move_pointer "$x0" $((y1 - (y1 - y0) * step / 10)); sleep 0.03; done
  sleep 0.3
  xdotool mouseup 1
  sleep 1
}
last_line_with() { grep -F -- "$1" "$work/out" | tail -n 1 | sed 's/ *$//'; }

# Panel places (pixels of the "Point Set" window): the middle of each text
# field's entry and of each button.
load_field=(180 42) load_apply=(303 42)
save_field=(180 71) save_apply=(303 71)
undo_button=(222 123) clear_button=(302 123)
boundary_tolerance=(274 232) curve_number=(230 262)
surface_tolerance=(274 311) surface_number=(246 340)

# panel_field FIELD_X FIELD_Y TEXT: the field's old text erased, TEXT typed
# and Return (which applies it), then a mark in the command window so that
# the commands the panel wrote have run.
panel_field() {
  panel_entry "$@"
  # A click in the command window gives the keyboard back to it.
  click_in "$command_window" 300 60
  type_line "dc 1"
}
panel_button() {
  click_in "$point_panel" "$1" "$2"
  sleep 0.5
  click_in "$command_window" 300 60
  type_line "dc 1"
}
load_file() { panel_field "${load_field[@]}" "$1"; }
# panel_entry FIELD_X FIELD_Y TEXT: as panel_field, but no line is typed
# after it: the command window keeps what the entry wrote.
panel_entry() {
  click_in "$point_panel" "$1" "$2"
  focus_window "$point_panel"
  # Control+U empties the field (the click put the cursor inside the text).
  xdotool key ctrl+u
  xdotool type --delay 20 "$3"
  xdotool key Return
  sleep 1
}
# The echoed lines of a saved command in $work/out: three numbers after a
# prompt that ends in ":".
point_line='^ [^:]+:(-?[0-9]\.[0-9]{6}E[-+][0-9]{2} ){2}-?[0-9]\.[0-9]{6}E[-+][0-9]{2}$'

# save_file NAME: the name typed into "Save File " and its "Apply" pressed
# (Return in the field would also take a fresh snapshot, which Undo then
# goes back to).
save_file() {
  click_in "$point_panel" "${save_field[@]}"
  focus_window "$point_panel"
  xdotool key ctrl+u
  xdotool type --delay 20 "$1"
  sleep 0.3
  panel_button "${save_apply[@]}"
}
# saved_lines FILE: the lines of a saved point file, blanks squeezed.
saved_lines() { [ -f "$work/$1" ] && sed 's/  */ /g; s/^ //; s/ $//' "$work/$1"; }
saved_count() { if [ -f "$work/$1" ]; then wc -l <"$work/$1"; else echo missing; fi; }

# start_session: the program run on $work/session.hf, stopped at
# "interrupt" in the merge phase; "dial fit" opens the panel. With
# file_limit_kb set, the program's files are limited to that size.
file_limit_kb=""
start_session() {
  python3 "$make_points" "$work" || fail "the point files could not be made"
  if [ -n "$file_limit_kb" ]; then
    local program_path
    program_path=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
    (cd "$work" && ulimit -f "$file_limit_kb" && HOME="$work" HEXFORGE_REPORT_DISPLAY=1 \
      exec "$program_path" i=session.hf </dev/null >"$work/out" 2>&1) &
    program=$!
  else
    start_program "$binary" i=session.hf
  fi
  wait_window command_window 'Merge Phase' --onlyvisible
  wait_window physical Physical --onlyvisible
  sleep 1
  type_line 'dial fit'
  wait_window point_panel 'Point Set' --onlyvisible
  sleep 0.5
}
# start_block_session RANGES: start_session on a one-cell block over RANGES
# ("x1 x2;y1 y2;z1 z2"), merged and drawn.
start_block_session() {
  printf 'block 1 2;1 2;1 2;%s;\nmerge\ndraw\ninterrupt\n' "$1" >"$work/session.hf"
  start_session
}

if [ "${session%_wm}" != "$session" ]; then
  start_twm
  session=${session%_wm}
fi

case $session in
  sphere_fit)
    start_block_session '-0.5 0.5;-0.5 0.5;0 1'
    # At the top right: 10 pixels from the right edge, 25 from the top.
    read -r pl pt pw ph < <(geometry "$point_panel")
    right_gap=$((screen_w - pl - pw))
    { [ "$right_gap" -ge 0 ] && [ "$right_gap" -le 20 ] && [ "$pt" -le 40 ]; } ||
      fail "the panel is not at the top right: left $pl top $pt width $pw height $ph"
    shoot_window "$point_panel" panel
    load_file sphere.dat
    lasso_round "$physical"
    shoot_window "$physical" lasso
    panel_field "${boundary_tolerance[@]}" 0.001
    # Refused: a curve number of 0, and a surface Save after a boundary fit
    # alone (there is no fitted surface yet).
    panel_field "${curve_number[@]}" 0
    panel_field "${surface_number[@]}" 7
    type_line 'cdinfo'
    type_line 'sdinfo'
    grep -qE 'curve +[0-9]+ has|surface number +7 is' "$work/out" &&
      fail "a refused Save defined something: $(grep -E 'curve +[0-9]+ has|surface number' "$work/out")"
    panel_field "${curve_number[@]}" 12
    type_line 'cdinfo'
    line=$(last_line_with 'curve     12 has')
    [[ $line == *' and      4 segments' ]] || fail "cdinfo after the boundary Save: \"$line\""
    panel_field "${surface_tolerance[@]}" 0.001
    panel_field "${surface_number[@]}" 7
    shoot_window "$physical" fitted
    type_line 'sdinfo'
    grep -qE 'surface number +7 is' "$work/out" || fail "sdinfo does not list surface 7"
    # A 3 x 3-cell block under the patch, its top face put on surface 7:
    # its 32 nodes follow the first block's 8, the face's 16 are those off
    # the plane z = 0.
    type_line 'block 1 4;1 4;1 2;-0.45 0.45;-0.45 0.45;0 1;'
    type_line 'sfi 1 2; 1 2; -2; sd 7'
    type_line 'merge'
    for n in $(seq 9 40); do type_line "la locnd $n"; done
    grep -E 'node +[0-9]+ at \(' "$work/out" | tail -n 32 >"$work/block_nodes"
    python3 - "$work/block_nodes" <<'EOF' || fail "the face on surface 7 is off the sphere: $(cat "$work/block_nodes")"
import math, re, sys
nodes = [tuple(float(v) for v in m.groups())
         for m in re.finditer(r"at \(\s*(\S+?),\s*(\S+?),\s*(\S+?)\)", open(sys.argv[1]).read())]
face = [p for p in nodes if p[2] > 0.5]
worst = max((abs(math.sqrt(x * x + y * y + z * z) - 1) for x, y, z in face), default=1)
print(f"{len(face)} face nodes, largest distance from the sphere {worst:.3g}")
sys.exit(0 if len(face) == 16 and worst <= 0.002 else 1)
EOF
    ;;
  point_files)
    start_block_session '0 1;0 1;0 1'
    load_file four_points.dat
    save_file saved_at_once.dat
    [ "$(saved_count saved_at_once.dat)" = 0 ] || fail "saved before a lasso: $(saved_count saved_at_once.dat) lines"
    lasso_round "$physical"
    shoot_window "$physical" lasso
    save_file after_lasso.dat
    [ "$(saved_count after_lasso.dat)" = 3 ] || fail "after the lasso: $(saved_lines after_lasso.dat)"
    python3 - "$work/after_lasso.dat" <<'EOF' || fail "the saved points: $(saved_lines after_lasso.dat)"
import sys
rows = [tuple(l.split()) for l in open(sys.argv[1])]
points = sorted((float(x), float(y), float(z)) for x, y, z, flag in rows)
sys.exit(0 if points == [(0, 0, 0), (1, 0, 0), (1, 1, 0)] and all(r[3] == "0" for r in rows)
         and all("." in v for r in rows for v in r[:3]) else 1)
EOF
    panel_button "${undo_button[@]}"
    save_file after_undo.dat
    [ "$(saved_count after_undo.dat)" = 0 ] || fail "after Undo: $(saved_lines after_undo.dat)"
    panel_button "${undo_button[@]}"
    save_file after_redo.dat
    [ "$(saved_count after_redo.dat)" = 3 ] || fail "after the second Undo: $(saved_lines after_redo.dat)"
    panel_button "${clear_button[@]}"
    load_file five_fields.dat
    lasso_round "$physical"
    save_file five_fields_saved.dat
    [ "$(saved_lines five_fields_saved.dat | awk '{ print $4 }')" = 12 ] ||
      fail "five fields came back as \"$(saved_lines five_fields_saved.dat)\""
    panel_button "${clear_button[@]}"
    load_file real_weight.dat
    lasso_round "$physical"
    save_file real_weight_saved.dat
    [ "$(saved_lines real_weight_saved.dat | awk '{ print $4 }')" = 0 ] ||
      fail "\"0.25 0.25 0.25 3.5\" came back as \"$(saved_lines real_weight_saved.dat)\""
    ;;
  failed_save)
    file_limit_kb=64
    python3 - "$work/grid.dat" <<'EOF'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(45):
        for j in range(45):
            f.write(f"{0.02 + 0.96 * i / 44:.6f} {0.02 + 0.96 * j / 44:.6f} 0.0\n")
EOF
    printf '0.5 0.5 0.5 0\n' >"$work/kept.dat"
    start_block_session '0 1;0 1;0 1'
    load_file grid.dat
    lasso_round "$physical"
    # The save as save_file makes it, the command window read before any
    # line follows the report.
    click_in "$point_panel" "${save_field[@]}"
    focus_window "$point_panel"
    xdotool key ctrl+u
    xdotool type --delay 20 kept.dat
    sleep 0.3
    click_in "$point_panel" "${save_apply[@]}"
    sleep 1
    window_text "$command_window" command
    keep_shot command
    window_shows command 'error - point file not written:'
    window_shows command 'kept.dat: File too large'
    [ "$(cat "$work/kept.dat")" = '0.5 0.5 0.5 0' ] || fail "the failed save changed kept.dat: $(saved_count kept.dat) lines"
    [ -z "$(find "$work" -maxdepth 1 -name '.kept.dat.hf*')" ] || fail "a new file was left beside kept.dat"
    grep -qx ' error - point file not written:' "$work/out" || fail "the failed save was not told"
    grep -qx '   kept.dat: File too large' "$work/out" || fail "the failed save was not told with its reason"
    # A file within the limit is saved.
    panel_button "${clear_button[@]}"
    load_file four_points.dat
    lasso_round "$physical"
    save_file kept.dat
    [ "$(saved_count kept.dat)" = 3 ] || fail "the save within the limit: $(saved_lines kept.dat)"
    ;;
  no_flags)
    start_block_session '-0.5 0.5;-0.5 0.5;0 1'
    load_file sphere_noflags.dat
    lasso_round "$physical"
    # The points are the surface's, on no boundary.
    save_file members.dat
    [ "$(saved_count members.dat)" = 121 ] || fail "the lasso took $(saved_count members.dat) of the 121 points"
    [ "$(saved_lines members.dat | awk '$4 != 0' | wc -l)" = 0 ] || fail "points without flags came back on a boundary"
    panel_field "${boundary_tolerance[@]}" 0.001
    panel_field "${curve_number[@]}" 12
    panel_field "${surface_tolerance[@]}" 0.001
    panel_field "${surface_number[@]}" 7
    grep -qE 'curd|bsps' "$work/out" && fail "a Save wrote commands: $(grep -E 'curd|bsps' "$work/out")"
    type_line 'cdinfo'
    type_line 'sdinfo'
    grep -qE 'curve +12 has|surface number +7 is' "$work/out" && fail "a curve or surface was defined"
    ;;
  fit_saves)
    start_block_session '-0.5 0.5;-0.5 0.5;0 1'
    load_file sphere.dat
    lasso_round "$physical"
    panel_field "${boundary_tolerance[@]}" 0.001
    panel_entry "${curve_number[@]}" 12
    wait_for_lines ' x-coordinate of next point or ; :;;;' 4
    sleep 0.5
    window_text "$command_window" curve_saved
    keep_shot curve_saved
    window_shows curve_saved 'x-coordinate of next point or ; :;;;'
    grep -qxF ' merge>curd 12' "$work/out" || fail "no \" merge>curd 12\" on standard output"
    [ "$(grep -cxF ' merge>bsp3' "$work/out")" = 4 ] || fail "not four \" merge>bsp3\" lines"
    [ "$(grep -cE "$point_line" "$work/out")" -ge 16 ] ||
      fail "the curves' control points are not echoed: $(grep -cE "$point_line" "$work/out") lines"
    curve_lines=$(grep -cE "$point_line" "$work/out")
    click_in "$command_window" 300 60
    type_line 'dc 1'
    panel_field "${surface_tolerance[@]}" 0.001
    panel_entry "${surface_number[@]}" 7
    wait_for_text ' ; required:;;'
    sleep 0.5
    window_text "$command_window" surface_saved
    keep_shot surface_saved
    window_shows surface_saved '; required:;;'
    # The rows above it: control points at their prompt.
    grep -B1 -xF '; reguired:;;' "$work/surface_saved.rows" | head -n 1 | sed 's/^/ /' | grep -qE "$point_line" ||
      fail "the command window shows no control point above \";;\": $(tr '\n' '|' <"$work/surface_saved.rows")"
    grep -qxF ' merge>sd 7 bsps 3 3' "$work/out" || fail "no \" merge>sd 7 bsps 3 3\" on standard output"
    [ "$(grep -cE "$point_line" "$work/out")" -ge $((curve_lines + 16)) ] ||
      fail "the surface's control points are not echoed"
    [ "$(grep -cE '^ position of next [ij]-knot point or ; :;$' "$work/out")" = 2 ] ||
      fail "the ends of the surface's knot lists are not echoed"
    grep -q '^ merge> merge>' "$work/out" && fail "a prompt stands twice: $(grep '^ merge> merge>' "$work/out")"
    click_in "$command_window" 300 60
    type_line 'sdinfo'
    grep -qE 'surface number +7 is' "$work/out" || fail "sdinfo does not list surface 7"
    ;;
  *) fail "unknown session $session" ;;
esac

focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "point_set_sessions.sh $session: passed"
