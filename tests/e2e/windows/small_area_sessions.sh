#!/usr/bin/env bash
# The windows in a small area as a person meets them: the main window sized
# down by another program while a part's or the merge phase's windows are
# open, and a layout saved by F4 on a large screen read on a small one.
# Every window's caption and close box lies inside the main window, covered
# by no other window, and no window covers the command window or the panel,
# whose buttons stay in reach. Run under run_under_xvfb.sh; argument 1 is
# the hexforge binary, argument 2 the session:
#   shrink_PHASE_WxH  PHASE "part" (a typed block part) or "merge" (the part
#                     merged and drawn); the main window is then sized to
#                     W x H: the open windows are laid out again for that
#                     area, none over another's caption or client area,
#                     "Physical" shows the model at its new size and the
#                     command window keeps nothing of its frame at the old
#                     size; "_wm" at the end runs the same under twm
#   saved_large       on a 1280 x 1024 screen, merge phase: a large clone
#                     of "Physical" on the right of the screen and F4; then,
#                     on an 800 x 600 screen of its own (the session
#                     saved_large_read with the same home folder), a typed
#                     block part opens "Physical", its clone,
#                     "Computational" and the panel inside the screen, none
#                     over a caption, the command window or the panel; so
#                     do "endpart" and "merge" with the merge phase's windows
#   saved_inside      as saved_large, the clone of 200 pixels placed near
#                     the bottom left of the large screen, where its corners
#                     (counted up from the bottom) lie inside 800 x 600 too:
#                     read there it would lie over the command window placed
#                     afresh, and it moves clear of it as well
#   pending_shrink    merge phase: "Create by Frame" chosen and the frame of
#                     a stray middle drag waiting, and the main window sized
#                     to 900 x 600: the windows are laid out for that area at
#                     once, before any line is typed; so too with "Clone
#                     Window" and its frame waiting, sized to 800 x 560;
#                     then a clone made and the main window sized to 640 x
#                     480: the clone moves to where it covers no caption, the
#                     command window and its close box above all
#   stored_clone      on a 1024 x 768 screen, merge phase: a clone and F4;
#                     started again, the main window sized to 700 x 500 in
#                     the control phase, then a typed block part: the clone
#                     reopens with "Physical" clear of every caption, the
#                     command window and the panel
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "small_area_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" physical="" panel="" clone="" menu="" computational=""
if [ "${session%_wm}" != "$session" ]; then
  session=${session%_wm}
  start_twm
fi
keep_shot() { keep_session_shot "$1" "small_${session}"; }

# shows_model ID NAME: waits until the window's shot NAME shows the model's
# green lines in the upper left of its middle, where the axis triad of the
# lower right corner never reaches.
green_lines() {
  local w h
  shoot "$1" "$work/$2.xwd"
  read -r w h < <(pixels "$work/$2.xwd" size)
  [ "$(pixels "$work/$2.xwd" count 8 30 $((w * 6 / 10)) $((h * 6 / 10)) 0,255,0)" -gt 20 ]
}
shows_model() {
  poll_while_running "the model drawn in $2" green_lines "$1" "$2" || fail "$2 shows no model"
  keep_shot "$2"
}
# stale_frame_pixels XWD: yellow pixels of the command window's shot inside
# its text area, within 8 columns of the scroll strip's left line, where
# the text never reaches: what a frame drawn at an older size left behind.
stale_frame_pixels() {
  python3 - "$session_pixels_py" "$1" <<'EOD'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
h, w = len(rows), len(rows[0])
yellow = (255, 255, 0)
def runs_of(values):
    runs = []
    for v in values:
        if runs and v == runs[-1][1] + 1:
            runs[-1][1] = v
        else:
            runs.append([v, v])
    return runs
# The frame's top and bottom lines, each a few rows thick; between them the
# text area.
lines = runs_of([y for y in range(h) if sum(1 for p in rows[y] if p == yellow) > 0.8 * w])
top, bottom = lines[0][1] + 1, lines[-1][0]
columns = [x for x in range(w) if sum(1 for y in range(top, bottom) if rows[y][x] == yellow) > 0.8 * (bottom - top)]
# The left border, the strip's left line and the strip's right edge: the
# strip's line is the last run of columns but one.
runs = runs_of(columns)
strip = runs[-2][0] if len(runs) >= 3 else runs[-1][0]
print(sum(1 for y in range(top, bottom) for x in range(strip - 8, strip) if rows[y][x] == yellow))
EOD
}
# save_layout: F4 over the command window, and its answer.
save_layout() {
  local x y saves
  saves=$(grep -cx 'Saving window configuration' "$work/out")
  read -r x y < <(to_screen "$command_window" 300 60)
  move_pointer "$x" "$y"
  focus_command_window
  xdotool key F4
  wait_for_lines 'Saving window configuration' $((saves + 1))
}

case $session in
  pending_shrink)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    laid_out_clear whole "the windows laid out at the start"
    main=$(main_window)
    # "Create by Frame", the Motion "Frame" and a stray middle drag: the new
    # window's frame follows the pointer.
    frame_after_stray_drag
    sleep 0.5
    size_main 900 600
    laid_out_clear whole "the windows laid out at the shrink, \"Create by Frame\" waiting"
    shoot "$main" "$work/frame_pending.xwd"
    keep_shot frame_pending
    type_line 'dc 5'
    grep -qxF ' =  5.000000E+00' "$work/out" || fail "the line typed while the frame waited did not run"
    # "Clone Window": its frame follows the pointer, waiting for the press.
    window_control_item 1
    read -r pl pt pw ph < <(geometry "$physical")
    move_pointer $((pl + pw / 2)) $((pt + ph / 2))
    size_main 800 560
    laid_out_clear whole "the windows laid out at the shrink, \"Clone Window\" waiting"
    shoot "$main" "$work/clone_pending.xwd"
    keep_shot clone_pending
    # A typed line gives the placement up and runs.
    type_line 'dc 6'
    grep -qxF ' =  6.000000E+00' "$work/out" || fail "the line typed while the clone's frame waited did not run"
    xdotool search --onlyvisible --name '^Physical 2$' >/dev/null 2>&1 && fail "a window was made"
    # A clone at the top right, under the right end of the command window's
    # caption once the main window is 640 x 480: it moves clear of every
    # caption, the command window and the panel.
    read -r ml mt _ _ < <(geometry "$main")
    clone_window $((ml + 650)) $((mt + 20)) $((ml + 790)) $((mt + 160))
    size_main 640 480
    laid_out_clear buttons "the clone laid out again for 640x480"
    listed=$(check_children_inside buttons)
    for name in 'Merge Phase' Physical 'Physical 2' Environment; do
      grep -qF "$name" <<<"$listed" || fail "no window \"$name\" in the main window ($listed)"
    done
    shoot "$main" "$work/clone_640.xwd"
    keep_shot clone_640
    read -r _ _ cw ch < <(geometry "$clone")
    [ $((cw - 8)) -eq $((ch - 27)) ] || fail "the clone is ${cw}x$ch: its picture is not square"
    shows_model "$clone" clone
    ;;
  shrink_part_* | shrink_merge_*)
    phase=${session#shrink_} size=${phase#*_} phase=${phase%%_*}
    width=${size%x*} height=${size#*x}
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    names=('Part Phase' Computational Physical Environment)
    if [ "$phase" = merge ]; then
      type_line 'merge'
      type_line 'draw'
      names=('Merge Phase' Physical Environment)
    else
      wait_window computational Computational --onlyvisible
    fi
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    laid_out_clear whole "the windows laid out at the start"
    main=$(main_window)
    xdotool windowsize "$main" "$width" "$height"
    poll_while_running "the main window sized to ${width}x$height" main_size_is "$main" "$width" "$height" ||
      fail "the main window is $(geometry "$main"), not ${width}x$height"
    laid_out_clear whole "the windows laid out again for ${width}x$height"
    listed=$(check_children_inside whole)
    for name in "${names[@]}"; do
      grep -qF "$name" <<<"$listed" || fail "no window \"$name\" in the main window ($listed)"
    done
    shoot "$main" "$work/main.xwd"
    keep_shot main
    shows_model "$physical" physical
    # The command window drawn afresh at its new size.
    shoot "$command_window" "$work/command.xwd"
    keep_shot command
    n=$(stale_frame_pixels "$work/command.xwd") || fail "the command window's frame was not found"
    [ "$n" -eq 0 ] || fail "the command window keeps $n pixels of its frame at the old size"
    ;;
  saved_large | saved_inside)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    laid_out_clear whole "the windows laid out at the start"
    if [ "$session" = saved_large ]; then
      # A clone of 400 pixels on the right of the 1280 x 1024 screen, outside
      # an 800 x 600 one.
      clone_window 850 100 1250 500
    else
      # A clone at rows 450 to 650 of the 1280 x 1024 screen: counted up from
      # the bottom, as the layout holds them, its corners lie inside 800 x
      # 600, at the top left of that screen.
      clone_window 10 450 210 650
    fi
    save_layout
    grep -q '^Physical2 ' "$work/.hfwindowsizes" || fail "F4 saved no clone: $(cat "$work/.hfwindowsizes")"
    if [ "$session" = saved_inside ]; then
      read -r x1 x2 y1 y2 < <(awk '/^Physical2 /{print $3, $4, $5, $6}' "$work/.hfwindowsizes")
      [ "$x1" -ge 0 ] && [ "$x2" -lt 800 ] && [ "$y1" -ge 0 ] && [ "$y2" -lt 600 ] ||
        fail "the clone was saved at $x1..$x2 x $y1..$y2, not inside 800 x 600"
    fi
    cp "$work/.hfwindowsizes" "$work/saved_on_1280"
    focus_command_window
    enter_line 'end'
    end_normally '"end"'
    HEXFORGE_XVFB_SCREEN=800x600x24 bash "$(dirname "$0")/../../platform/display/run_under_xvfb.sh" \
      bash "$0" "$binary" saved_large_read "$work" || fail "the layout read on the 800 x 600 screen"
    echo "small_area_sessions.sh $session: passed"
    exit 0
    ;;
  stored_clone)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    laid_out_clear whole "the windows laid out at the start"
    clone_window 620 150 900 430
    save_layout
    grep -q '^Physical2 ' "$work/.hfwindowsizes" || fail "F4 saved no clone: $(cat "$work/.hfwindowsizes")"
    focus_command_window
    enter_line 'end'
    end_normally '"end"'
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    main=$(main_window)
    xdotool windowsize "$main" 700 500
    poll_while_running "the main window sized to 700x500" main_size_is "$main" 700 500 ||
      fail "the main window is $(geometry "$main"), not 700x500"
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    wait_window computational Computational --onlyvisible
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    wait_window clone 'Physical 2' --onlyvisible
    laid_out_clear buttons "the stored clone reopened in the 700 x 500 area"
    listed=$(check_children_inside buttons)
    for name in 'Part Phase' Computational Physical 'Physical 2' Environment; do
      grep -qF "$name" <<<"$listed" || fail "no window \"$name\" in the main window ($listed)"
    done
    shoot "$main" "$work/main.xwd"
    keep_shot main
    read -r _ _ cw ch < <(geometry "$clone")
    [ $((cw - 8)) -eq $((ch - 27)) ] || fail "the clone is ${cw}x$ch: its picture is not square"
    shows_model "$clone" clone
    ;;
  saved_large_read)
    program_home=$3
    cp "$program_home/.hfwindowsizes" "$work/saved_before"
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    type_line 'block 1 3;1 3;1 3;0 1;0 1;0 1;'
    wait_window computational Computational --onlyvisible
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    wait_window clone 'Physical 2' --onlyvisible
    laid_out_clear buttons "the saved windows opened on the 800 x 600 screen"
    listed=$(check_children_inside buttons)
    for name in 'Part Phase' Computational Physical 'Physical 2' Environment; do
      grep -qF "$name" <<<"$listed" || fail "no window \"$name\" in the main window ($listed)"
    done
    main=$(main_window)
    shoot "$main" "$work/main.xwd"
    keep_shot main
    # The clone keeps a square picture (a frame of 4 pixels each side and a
    # caption of 19) and shows the part.
    read -r _ _ cw ch < <(geometry "$clone")
    [ $((cw - 8)) -eq $((ch - 27)) ] || fail "the clone is ${cw}x$ch: its picture is not square"
    shows_model "$clone" clone
    shows_model "$physical" physical
    # The merge phase's windows open at the same places, the clone with them.
    type_line 'endpart'
    wait_window_gone 'Physical 2' || fail "\"endpart\" left the clone open"
    type_line 'merge'
    wait_window command_window 'Merge Phase' --onlyvisible
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    wait_window clone 'Physical 2' --onlyvisible
    laid_out_clear buttons "the saved windows opened again in the merge phase"
    listed=$(check_children_inside buttons)
    for name in 'Merge Phase' Physical 'Physical 2' Environment; do
      grep -qF "$name" <<<"$listed" || fail "the merge phase: no window \"$name\" ($listed)"
    done
    shoot "$main" "$work/merge.xwd"
    keep_shot merge
    shows_model "$clone" clone_merge
    # The start read the layout file and did not write it.
    cmp -s "$work/saved_before" "$program_home/.hfwindowsizes" || fail "the start wrote the layout file"
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
focus_command_window
enter_line 'end'
end_normally '"end"'
echo "small_area_sessions.sh $session: passed"
