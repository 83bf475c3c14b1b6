#!/usr/bin/env bash
# The program's windows laid out as a person sizes them and opens others:
# a hidden-line picture drawn again for its window's new size, a dialogue
# opened after the main window shrank, the pick readout and the Node field
# of the Pick page. Run under run_under_xvfb.sh with
# HEXFORGE_XVFB_SCREEN=1024x768x24; argument 1 is the hexforge binary,
# argument 2 the session (a name ending in "_wm" runs the same under twm):
#   disp_resize      merge phase, "rx -30 ry 30", "disp"; "Physical" sized to
#                    300 x 300 by another program: the picture is laid out
#                    again inside the window with its axis triad; a clone
#                    showing "disp", its frame dragged smaller by its
#                    corner, does the same
#   file_resize_draw, file_resize_view, file_resize_disp
#                    a command file ends without "interrupt" after that
#                    picture command and the command window reads typed lines; "Physical" sized to
#                    300 x 300 by another program, with no pointer motion
#                    or key afterwards: the picture is laid out again at once
#   dialogue_shrunk  the main window sized to 900 x 650, then "dial stp":
#                    the STP Dialogue, caption, close box and buttons, lies
#                    inside the main window, and its EXEC/QUIT runs
#   readout          a node pick at (-12.5, -1.125, 100.75): the readout
#                    shows its shortest decimals, centred with a margin
#                    from the page's edges
#   node_field       a part-phase node pick fills the Node field with an
#                    index triple; after "endpart" and "merge" the field is
#                    empty again
#   f4_layout        merge phase: "Physical" moved and sized by another
#                    program and a clone moved, then F4 over the command
#                    window: .hfwindowsizes holds both where they lie; the
#                    program started again opens them there
#   f4_kept_file     the layout file in a home folder the user may not
#                    write, with a second name and (run as nobody by root) of
#                    a group the user is not in: F4 saves "Physical" where it
#                    lies into the file where it stands, its inode, second
#                    name and group kept
#   f4_clone_phases  merge phase: a clone saved by F4; started again, a typed
#                    block and later "endpart" and "merge": the clone opens
#                    with the Physical of the part phase and of the merge
#                    phase, where it was saved, drawn, and the transcript
#                    shows only the lines typed; "draw" then draws in Physical
#   f4_clone_two_parts  the same with two parts side by side, the second
#                    zoomed: the clone opens in the merge phase fitted to the
#                    merged model, not at the last part's scale, and "center"
#                    typed in it keeps it fitted
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "window_layout_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel="" clone="" box=""
if [ "${session%_wm}" != "$session" ]; then
  session=${session%_wm}
  start_twm
fi
keep_shot() { keep_session_shot "$1" "layout_${session}"; }

# laid_out ID NAME [shaded]: the window's shot NAME shows the model's green
# lines (with "shaded", the lit faces of "view", below its title) inside the
# window, clear of its edges and centred, and the axis triad's pure green and
# blue in its lower right corner.
laid_out() {
  shoot "$1" "$work/$2.xwd"
  keep_shot "$2"
  read -r result < <(python3 - "$session_pixels_py" "$work/$2.xwd" "${3:-lines}" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
h, w = len(rows), len(rows[0])
if sys.argv[3] == "shaded":
    pts = [(x, y) for y in range(60, h) for x in range(w)
           if not (x > w - 70 and y > h - 70) and rows[y][x][2] > 150 and
           (rows[y][x][2] - rows[y][x][0] > 40 or rows[y][x][0] > 230)]
else:
    pts = [(x, y) for y in range(30, h) for x in range(w)
           if not (x > w - 70 and y > h - 70) and rows[y][x][1] > 120 and rows[y][x][0] < 100 and rows[y][x][2] < 100]
triad = sum(1 for y in range(h - 70, h) for x in range(w - 70, w) if rows[y][x] in ((0, 255, 0), (0, 0, 255)))
if not pts:
    print("no model lines")
    sys.exit()
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
box = f"{min(xs)},{min(ys)} to {max(xs)},{max(ys)} in {w}x{h}"
mx, my = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
if min(xs) < 10 or max(xs) > w - 10 or max(ys) > h - 10:
    print(f"the model's lines reach the edge: {box}")
elif abs(mx - w / 2) > 30 or abs(my - (h + 20) / 2) > 40:
    print(f"the model is not centred: {box}")
elif triad < 10:
    print(f"no axis triad in the lower right corner ({triad} pixels)")
else:
    print("ok")
EOF
)
  [ "$result" = ok ] || fail "\"$2\": $result"
}

# client_corners ID: "x1 x2 y1 y2" of a window's client area as the layout
# file counts it (y upward from the bottom of the main window's client
# area), from its frame of 4 pixels and caption of 19.
client_corners() {
  local ml mt mh l t w h x1 y2
  read -r ml mt _ mh < <(geometry "$(main_window)")
  read -r l t w h < <(geometry "$1")
  x1=$((l - ml + 4)) y2=$((mh - 1 - (t - mt + 23)))
  echo "$x1 $((x1 + w - 9)) $((y2 - (h - 27) + 1)) $y2"
}
# saved_line LABEL: the numbers of the line LABEL of the layout file.
layout_file=$work/.hfwindowsizes
saved_line() { sed -n "s/^$1 *= *//p" "$layout_file" | awk '{print $1, $2, $3, $4}'; }
# save_layout: F4 over the command window, and its answer.
save_layout() {
  local saves
  saves=$(grep -cx 'Saving window configuration' "$work/out")
  read -r x y < <(to_screen "$command_window" 300 60)
  move_pointer "$x" "$y"
  focus_command_window
  xdotool key F4
  wait_for_lines 'Saving window configuration' $((saves + 1))
  sleep 0.3
  # The pointer off the command window, so the next move to it moves it.
  xdotool mousemove 1010 10
}

case $session in
  f4_layout)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    xdotool windowmove "$physical" 40 150
    xdotool windowsize "$physical" 450 450
    sleep 1
    physical_at=$(client_corners "$physical")
    save_layout
    [ "$(saved_line Physical)" = "$physical_at" ] ||
      fail "F4 saved Physical at $(saved_line Physical), not where it lies ($physical_at)"
    # A clone: Window Control > Clone Window, its frame dragged into place,
    # then moved by another program.
    clone_window 620 150 900 430
    xdotool windowmove "$clone" 560 60
    sleep 1
    clone_at=$(client_corners "$clone")
    save_layout
    [ "$(saved_line Physical)" = "$physical_at" ] || fail "F4 saved Physical at $(saved_line Physical), not $physical_at"
    [ "$(saved_line Physical2)" = "$clone_at" ] ||
      fail "F4 saved the clone at \"$(saved_line Physical2)\", not where it lies ($clone_at)"
    read -r x y < <(to_screen "$command_window" 300 60)
    move_pointer "$x" "$y"
    focus_command_window
    enter_line "end" 15 0.5
    end_normally '"end"'
    # Started again: both windows open where they were saved.
    start_with_drawn_cube "$binary"
    wait_window clone 'Physical 2' --onlyvisible
    sleep 1
    [ "$(client_corners "$physical")" = "$physical_at" ] ||
      fail "Physical opened at $(client_corners "$physical"), not at $physical_at as saved"
    [ "$(client_corners "$clone")" = "$clone_at" ] ||
      fail "the clone opened at $(client_corners "$clone"), not at $clone_at as saved"
    main=$(main_window)
    shoot "$main" "$work/main.xwd"
    keep_shot main
    xdotool mousemove 1010 10
    ;;
  f4_kept_file)
    # Root runs the program as nobody, for whom the folder is another
    # user's and the group "users" one he is not in.
    program_home=$work/home
    layout_file=$program_home/.hfwindowsizes
    mkdir "$program_home"
    printf 'old layout\n' > "$layout_file"
    ln "$layout_file" "$work/second-name"
    if [ "$(id -u)" = 0 ]; then
      command -v setpriv >/dev/null 2>&1 || fail "setpriv (util-linux) is needed to run as an ordinary user"
      program_prefix=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
      chown 65534:users "$layout_file"
      chmod 664 "$layout_file"
      chmod 711 "$work"
    fi
    chmod 555 "$program_home"
    kept="$(stat -c '%i %U:%G %a' "$layout_file")"
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    xdotool windowmove "$physical" 40 150
    sleep 1
    physical_at=$(client_corners "$physical")
    save_layout
    grep -q 'Cannot save configuration' "$work/out" && fail "F4 could not save the layout file"
    [ "$(saved_line Physical)" = "$physical_at" ] ||
      fail "F4 saved Physical at \"$(saved_line Physical)\", not where it lies ($physical_at)"
    grep -q 'old layout' "$layout_file" && fail "F4 left the old layout's line in the file"
    [ "$(stat -c '%i %U:%G %a' "$layout_file")" = "$kept" ] ||
      fail "F4 made the layout file $(stat -c '%i %U:%G %a' "$layout_file"), not $kept"
    cmp -s "$layout_file" "$work/second-name" || fail "F4 left the old layout under the file's second name"
    ;;
  f4_clone_phases)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    clone_window 620 150 900 430
    save_layout
    clone_at=$(saved_line Physical2)
    [ -n "$clone_at" ] || fail "F4 saved no clone: $(cat "$work/.hfwindowsizes")"
    read -r x y < <(to_screen "$command_window" 300 60)
    move_pointer "$x" "$y"
    focus_command_window
    enter_line "end" 15 0.5
    end_normally '"end"'
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    for phase in part merge; do
      if [ "$phase" = part ]; then
        type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
      else
        type_line 'endpart'
        wait_window_gone 'Physical 2' || fail "\"endpart\" left the clone open"
        type_line 'merge'
      fi
      wait_window physical Physical --onlyvisible
      wait_window clone 'Physical 2' --onlyvisible
      sleep 1.5
      [ "$(client_corners "$clone")" = "$clone_at" ] ||
        fail "the $phase phase opened the clone at $(client_corners "$clone"), not at $clone_at as saved"
      shoot "$clone" "$work/clone_$phase.xwd"
      keep_shot "clone_$phase"
      corners "$work/clone_$phase.xwd" >/dev/null || fail "the clone reopened in the $phase phase shows no model"
    done
    # Only typed lines and their answers: no command of the reopening.
    grep -n 'center' "$work/out" && fail "the transcript shows a line nobody typed"
    # The physical window is current again: "draw" draws there.
    type_line 'draw'
    sleep 0.5
    shoot "$physical" "$work/physical_drawn.xwd"
    keep_shot physical_drawn
    corners "$work/physical_drawn.xwd" >/dev/null || fail "\"draw\" after the reopening left Physical without the model"
    ;;
  f4_clone_two_parts)
    # two_parts [ZOOM]: the two parts typed, the second zoomed by ZOOM in the
    # part phase (the merge phase starts from that view), and "merge".
    two_parts() {
      type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
      type_line 'endpart'
      type_line 'block 1 3;1 3;1 3;2 3;0 1;0 1;'
      [ -z "${1:-}" ] || type_line "zf $1"
      type_line 'endpart'
      type_line 'merge'
    }
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    two_parts
    type_line 'draw'
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    sleep 0.5
    laid_out "$physical" physical_first
    clone_window 620 150 900 430
    click_in "$clone" 140 140
    type_line 'draw'
    sleep 0.5
    laid_out "$clone" clone_first
    save_layout
    [ -n "$(saved_line Physical2)" ] || fail "F4 saved no clone: $(cat "$work/.hfwindowsizes")"
    read -r x y < <(to_screen "$command_window" 300 60)
    move_pointer "$x" "$y"
    focus_command_window
    enter_line "end" 15 0.5
    end_normally '"end"'
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    two_parts 2.6
    wait_window physical Physical --onlyvisible
    wait_window clone 'Physical 2' --onlyvisible
    sleep 1.5
    laid_out "$clone" clone_reopened
    # Made current by a click, "center" fits it again.
    click_in "$clone" 140 140
    type_line 'center'
    sleep 0.5
    laid_out "$clone" clone_centred
    ;;
  disp_resize)
    start_with_drawn_cube "$binary"
    type_line 'rx -30 ry 30'
    type_line 'disp'
    xdotool windowsize "$physical" 300 300
    sleep 1.5
    laid_out "$physical" physical_sized
    # A clone of the picture: Window Control > Clone Window, its frame
    # dragged into place; a click makes it current and "disp" draws there.
    clone_window 620 150 940 470
    click_in "$clone" 150 150
    type_line 'disp'
    # Its lower right corner dragged 80 pixels up and left.
    read -r cl ct cw ch < <(geometry "$clone")
    move_pointer $((cl + cw - 2)) $((ct + ch - 2))
    sleep 0.3
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
      move_pointer $((cl + cw - 2 - 10 * step)) $((ct + ch - 2 - 10 * step))
      sleep 0.05
    done
    xdotool mouseup 1
    sleep 1.5
    read -r _ _ nw nh < <(geometry "$clone")
    [ "$nw" -lt "$cw" ] && [ "$nh" -lt "$ch" ] || fail "the drag left the clone ${nw}x$nh (was ${cw}x$ch)"
    laid_out "$clone" clone_sized
    ;;
  file_resize_draw | file_resize_view | file_resize_disp)
    picture=${session#file_resize_}
    printf '%s\n' 'block 1 3;1 3;1 3;0 1;0 1;0 1;' merge 'rx -30 ry 30' "$picture" >"$work/session.hf"
    # The pointer rests on the screen's corner, outside every window.
    move_pointer 1023 767
    start_program "$binary" i=session.hf
    wait_window command_window 'Merge Phase' --onlyvisible
    wait_window physical Physical --onlyvisible
    sleep 2
    xdotool windowsize "$physical" 300 300
    sleep 1.5
    laid_out "$physical" "physical_sized_$picture" "$([ "$picture" = view ] && echo shaded)"
    ;;
  dialogue_shrunk)
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    main=$(main_window)
    xdotool windowsize "$main" 900 650
    sleep 1
    read -r _ _ mw mh < <(geometry "$main")
    [ "$mw" -eq 900 ] && [ "$mh" -eq 650 ] || fail "the main window is ${mw}x$mh, not 900x650"
    type_line 'dial stp'
    wait_window box 'STP Dialogue' --onlyvisible
    sleep 0.5
    names=$(check_children_inside) || exit 1
    grep -qF 'STP Dialogue' <<<"$names" || fail "no STP Dialogue in the main window ($names)"
    shoot "$main" "$work/main.xwd"
    keep_shot main
    # Its tolerance typed into the box and its EXEC/QUIT pressed.
    read -r x y < <(to_screen "$box" 200 100)
    move_pointer "$x" "$y"
    focus_window "$box"
    sleep 0.3
    xdotool type --delay 20 0.0045
    read -r bl bt bw bh < <(geometry "$box")
    click_point 1 $((bl + bw * 4 / 5 - 4)) $((bt + bh - 30))
    wait_for_text ' control>STP 0.0045'
    wait_window_gone 'STP Dialogue' || fail "EXEC/QUIT left the box open"
    # "end" is a command of the part and merge phases.
    type_line 'block 1 2;1 2;1 2;0 1;0 1;0 1;'
    type_line 'merge'
    ;;
  readout | node_field)
    if [ "$session" = readout ]; then
      printf '%s\n' 'block 1 2;1 2;1 2;-12.5 -10;-1.125 1;99 100.75;' merge draw interrupt >"$work/session.hf"
      title='Merge Phase'
    else
      printf '%s\n' 'block 1 2;1 2;1 2;0 1;0 1;0 1;' poor interrupt >"$work/session.hf"
      title='Part Phase'
    fi
    start_program "$binary" i=session.hf
    wait_window command_window "$title" --onlyvisible
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    sleep 1
    # The Pick page and its Node mode.
    click_in "$panel" 35 105
    click_in "$panel" 208 155
    sleep 0.5
    shoot "$panel" "$work/panel_before.xwd"
    shoot "$physical" "$work/before.xwd"
    # The node at the picture's lower left corner.
    read -r c_left _ _ c_bottom < <(corners "$work/before.xwd") || fail "no model lines in the physical window"
    click_in "$physical" "$c_left" "$c_bottom"
    sleep 1
    shoot "$panel" "$work/panel_after.xwd"
    keep_shot panel_after
    # Columns of the readout's row (y 196 to 224) and of the Node field's
    # (x 4 to 160, y 168 to 190) that the pick changed.
    changed() {
      python3 - "$session_pixels_py" "$work/panel_before.xwd" "$work/$1.xwd" "${@:2}" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[2]), xp.read_xwd(sys.argv[3])
x0, y0, x1, y1 = (int(v) for v in sys.argv[4:8])
xs = [x for y in range(y0, y1) for x in range(x0, x1) if a[y][x] != b[y][x]]
print(len(xs), min(xs) if xs else 0, max(xs) if xs else 0)
EOF
    }
    if [ "$session" = readout ]; then
      read -r pw _ < <(pixels "$work/panel_after.xwd" size)
      read -r n first last < <(changed panel_after 0 196 "$pw" 224)
      [ "$n" -gt 50 ] || fail "the pick left the readout as it was"
      # "-12.5,-1.125,100.75": 19 characters of 8 pixels, centred, at least
      # a character clear of the page's edges (12 pixels inside the panel's).
      [ $((last - first)) -le $((8 * 19)) ] ||
        fail "the readout spans columns $first to $last: more than the 19 characters of -12.5,-1.125,100.75"
      [ "$first" -ge $((12 + 8)) ] && [ "$last" -le $((pw - 12 - 8)) ] &&
        [ $((first + last - pw)) -le 16 ] && [ $((pw - first - last)) -le 16 ] ||
        fail "the readout spans columns $first to $last of a panel $pw wide: not centred with a margin"
    else
      read -r n _ _ < <(changed panel_after 4 168 160 190)
      [ "$n" -gt 20 ] || fail "the part-phase pick wrote nothing into the Node field ($n pixels changed)"
      type_line 'endpart'
      type_line 'merge'
      # The panel closes with the part and opens again in the merge phase.
      wait_window command_window 'Merge Phase' --onlyvisible
      wait_window panel Environment --onlyvisible
      sleep 0.5
      click_in "$panel" 35 105
      click_in "$panel" 208 155
      sleep 0.5
      shoot "$panel" "$work/panel_merge.xwd"
      keep_shot panel_merge
      read -r n _ _ < <(changed panel_merge 4 168 160 190)
      [ "$n" -eq 0 ] || fail "the merge phase's Node field still shows the part-phase pick ($n pixels differ)"
    fi
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
read -r x y < <(to_screen "$command_window" 300 60)
move_pointer "$x" "$y"
focus_command_window
enter_line "end" 15 0.5
end_normally '"end"'
echo "window_layout_sessions.sh $session: passed"
