#!/usr/bin/env bash
# The frames of the program's windows as a person meets them on a real
# display: where their captions and close boxes lie, what the keys and the
# close box of the 2D slice window do, the first picture of a typed part,
# and the command lines that the panel's buttons write. Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# argument 1 is the hexforge binary, argument 2 the session:
#   captions      no window manager: a typed block part opens the command
#                 window, "Computational", "Physical" and the panel; every
#                 one of them, caption and close box included, lies inside
#                 the main window's client area, its caption covered by no
#                 other window; so too after "merge"
#   captions_wm   the same under twm, which frames the main window itself
#   slice_keys    the 2D slice window opened by a pick on a radius-grid
#                 dome: Escape and Control+Q over it do nothing (the next
#                 typed line runs as typed), and a click on its close box
#                 closes it
#   part_picture  a block part typed at the prompt shows its mesh in the
#                 physical window and its index grid in the computational
#                 window without a picture command
#   panel_lines   the panel's Draw, Cent, Rest and Labels > Node write their
#                 command lines at the prompt of the merge phase, where the
#                 transcript shows them
#   pick_readout  a node pick at (0, 1, 1.2) shows its coordinates centred
#                 in the panel's readout, clear of the frame
#   pick_show     the Node pick mode shows its ID field and Show on the Pick
#                 page: Show stands below the field, the X, Y and Z check
#                 boxes beside the field stay as they were
#   child_resize  "Physical" sized to 500 x 400 by xdotool in the merge
#                 phase: square as the picture windows stay, it draws its
#                 frame round the new size and the next "view" centred in it
#   panel_close   a click on the close box of the panel "Environment" asks
#                 to end the program, as the command window's does: Return
#                 in the box "Confirm Program Exit" ends it normally
#   main_shrink   the main window sized down to 900 x 560 in the merge
#                 phase: every child window, the panel included, lies
#                 inside it, laid out again so that none covers another's
#                 caption, close box or buttons
#   main_shrink_wm  the same under twm, the main window sized to 900 x 700
#   clone_shrink  a large clone of "Physical" made in the merge phase, then
#                 the main window sized down to 900 x 700: the clone moves
#                 back inside, shrinking, still square, to where it covers no
#                 caption and no window with buttons and no window covers its
#                 own; the standard windows laid out again as in main_shrink
#   clone_shrink_wm  the same under twm
#   frame_pending "Create by Frame" of the Window Control menu (opened by a
#                 right button held until it shows, then let go), the Motion
#                 "Frame" and a stray middle drag: the new window's white
#                 frame follows the pointer; a line typed over the command
#                 window runs there, the frame is gone, and "end" ends the
#                 program
#   frame_shrink_both  merge phase: the frame of "Clone Window" waits while
#                 the main window is sized to 700 x 500: the windows are laid
#                 out for that area at once and drawn again, the command
#                 window with its transcript and prompt, "Physical" with
#                 the cube centred; the frame takes the size of a clone of
#                 the smaller "Physical"; a left click places the clone,
#                 clear of every caption and of the windows with buttons
#   frame_shrink_both_wm  the same under twm
#   frame_shrink_small  the same, sized to 640 x 480, where the clone finds
#                 no room beside the windows and lies over Physical's
#                 picture, raised
#   frame_shrink_width  the same with "Create by Frame" (the Motion "Frame"
#                 and a stray middle drag), the main window's width alone
#                 made 700
#   frame_shrink_height  the same, the main window's height alone made 500
#   frame_given_up  the frame of "Create by Frame" waits through the shrink
#                 to 700 x 500, then a typed line gives it up: the line runs
#                 and the screen outside the main window is as it was before
#                 the program started
#   shrunk_part   the main window sized to 900 x 650 in the control phase,
#                 then a block part typed: its windows open laid out for
#                 the smaller area, none over another's caption or buttons
#   shrunk_part_wm  the same under twm
#   shrunk_phases a block part typed, the main window sized to 900 x 650
#                 (the open windows move), "endpart" and a second block
#                 part: its windows open laid out for the smaller area; the
#                 main window grown back, "endpart" and "merge": the merge
#                 phase's windows open laid out for the larger one, where
#                 the first part's lay; none over another's caption or
#                 buttons
#   shrunk_phases_wm  the same under twm
# HEXFORGE_SESSION_SHOTS names a folder for a PNG of each checked shot.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "window_frame_sessions.sh $session" xdotool xwininfo xwd python3
command_window="" computational="" physical="" panel="" slice="" clone="" menu=""

keep_shot() { keep_session_shot "$1" "frames_${session}"; }

# lit_pixels ID NAME: green mesh pixels in a shot of the window.
lit_pixels() {
  shoot "$1" "$work/$2.xwd"
  keep_shot "$2"
  python3 - "$session_pixels_py" "$work/$2.xwd" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
print(sum(1 for row in rows[40:] for (r, g, b) in row if g > 120 and r < 100 and b < 100))
EOF
}

# model_box XWD: "left top right bottom" of the model's lines and faces (lit
# pixels of a colour, not grey or white) in a framed picture window's shot,
# the caption, the title and the triad's corner left out.
model_box() {
  python3 - "$session_pixels_py" "$1" <<'EOF'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
h, w = len(rows), len(rows[0])
pts = [(x, y) for y in range(30, h) for x in range(w)
       if not (x > w - 100 and y > h - 100)
       and max(rows[y][x]) > 80 and max(rows[y][x]) - min(rows[y][x]) > 60]
if not pts:
    sys.exit(1)
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
print(min(xs), min(ys), max(xs), max(ys))
EOF
}

# The dome of the slice window sessions over a cube, merged and drawn; the
# program waits at "interrupt" with Pick "Label" chosen in the panel.
start_dome() {
  cp "$(dirname "$0")/dome.vaz" "$work/dome.vaz"
  cat >"$work/session.hf" <<'EOD'
sd 1 vaz dome.vaz
block 1 2;1 2;1 2;-0.5 0.5;-0.5 0.5;0 1;
merge
dsd 1
draw
interrupt
EOD
  start_program "$binary" i=session.hf
  wait_window command_window 'Merge Phase' --onlyvisible
  wait_window physical Physical --onlyvisible
  wait_window panel Environment --onlyvisible
  sleep 1
  click_in "$panel" 35 105
  click_in "$panel" 35 137
  sleep 0.5
}
# The red lines of the dome: "centre_x centre_y radius" in the physical window.
dome_circle() {
  shoot "$physical" "$work/drawn.xwd"
  python3 - "$session_pixels_py" "$work/drawn.xwd" <<'EOD'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
pts = [(x, y) for y, row in enumerate(rows) for x, (r, g, b) in enumerate(row) if r > 150 and g < 80 and b < 80]
if not pts:
    sys.exit(1)
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2, (max(xs) - min(xs)) // 2)
EOD
}

# screen_shot FILE: the pixels of the whole screen.
screen_shot() { xwd -root -silent -out "$1" || fail "xwd could not read the screen"; }
# changed_box XWD1 XWD2 [X0 Y0 X1 Y1]: "left top right bottom" of the pixels
# that differ between two shots of one size, within the box [X0, X1) x
# [Y0, Y1) when given; status 1 where none differ.
changed_box() {
  python3 - "$@" <<'EOD'
import struct, sys
def raw(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    width, height, stride, start = h[4], h[5], h[12], h[0] + h[19] * 12
    return data, width, height, stride, start, h[11] // 8
a, w, h, stride, start, bpp = raw(sys.argv[1])
b = raw(sys.argv[2])[0]
x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7]) if len(sys.argv) > 3 else (0, 0, w, h)
x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, w), min(y1, h)
box = None
for y in range(y0, y1):
    at = start + y * stride
    ra, rb = a[at + x0 * bpp:at + x1 * bpp], b[at + x0 * bpp:at + x1 * bpp]
    if ra == rb:
        continue
    xs = [x for x in range(x1 - x0) if ra[x * bpp:(x + 1) * bpp] != rb[x * bpp:(x + 1) * bpp]]
    l, r = x0 + xs[0], x0 + xs[-1]
    box = [l, y, r, y] if box is None else [min(box[0], l), box[1], max(box[2], r), y]
if box is None:
    sys.exit(1)
print(*box)
EOD
}
# waiting_frame_size X Y: "width height bottom" of the frame that follows the
# pointer, from two shots of the screen with the pointer at (X, Y) and 20
# pixels right and down: what differs spans both outlines (bottom its last
# row, the screen's last where the frame runs off the screen).
waiting_frame_size() {
  local l t r b
  move_pointer "$1" "$2"
  sleep 0.3
  screen_shot "$work/frame_at.xwd"
  move_pointer $(($1 + 20)) $(($2 + 20))
  sleep 0.3
  screen_shot "$work/frame_moved.xwd"
  read -r l t r b < <(changed_box "$work/frame_at.xwd" "$work/frame_moved.xwd") || return 1
  echo $((r - l + 1 - 20)) $((b - t + 1 - 20)) "$b"
}
# centred_in ID NAME: the shot NAME of a picture window shows the model's
# green lines centred in it, within 20 pixels (the caption and the rows of
# the axis triad at the bottom left out).
centred_in() {
  shoot "$1" "$work/$2.xwd"
  python3 - "$session_pixels_py" "$work/$2.xwd" <<'EOD'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
rows = xp.read_xwd(sys.argv[2])
h, w = len(rows), len(rows[0])
pts = [(x, y) for y in range(27, h - 30) for x in range(w) if rows[y][x] == (0, 255, 0)]
if not pts:
    sys.exit(1)
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
sys.exit(0 if abs(min(xs) + max(xs) - w) <= 40 and abs(min(ys) + max(ys) - (h + 27 - 4)) <= 40 else 1)
EOD
}
# shows_transcript: the command window shows the answer of the last mark
# and the prompt of the merge phase.
shows_transcript() {
  (window_text "$command_window" command) >/dev/null 2>&1 &&
    grep -qxF "=  ${mark:0:1}.${mark:1}000E+03" "$work/command.rows" && grep -qx 'merge>.*' "$work/command.rows"
}

case $session in
  captions | captions_wm)
    [ "$session" = captions_wm ] && start_twm
    start_typed_part
    wait_window computational Computational --onlyvisible
    names=$(check_children_inside) || exit 1
    for name in 'Part Phase' Computational Physical Environment; do
      grep -qF "$name" <<<"$names" || fail "no child window \"$name\" in the main window ($names)"
    done
    main=$(main_window)
    shoot "$main" "$work/main.xwd"
    keep_shot main
    type_line 'merge'
    wait_window command_window 'Merge Phase' --onlyvisible
    sleep 0.5
    names=$(check_children_inside) || exit 1
    for name in 'Merge Phase' Physical Environment; do
      grep -qF "$name" <<<"$names" || fail "no child window \"$name\" in the main window ($names)"
    done
    shoot "$main" "$work/merge.xwd"
    keep_shot merge
    ;;
  slice_keys)
    start_dome
    read -r cx cy r < <(dome_circle) || fail "no dome in the physical window"
    click_in "$physical" $((cx + 5 * r / 8)) $((cy - 2))
    wait_window slice '2D Slice' --onlyvisible
    sleep 0.5
    check_children_inside >/dev/null
    read -r x y < <(to_screen "$slice" 200 200)
    move_pointer "$x" "$y"
    focus_window "$slice"
    sleep 0.3
    xdotool key Escape
    xdotool key ctrl+q
    sleep 0.5
    xdotool search --onlyvisible --name '^2D Slice$' >/dev/null || fail "a key closed the slice window"
    # The keys left nothing at the prompt: the next line typed over the
    # command window runs as typed.
    read -r x y < <(to_screen "$command_window" 300 60)
    move_pointer "$x" "$y"
    type_line 'dc 5'
    grep -qxF ' =  5.000000E+00' "$work/out" || fail "the line typed after the keys did not run as typed"
    # The close box at the right end of the caption (a frame of 4 pixels, a
    # caption of 19).
    read -r _ _ sw _ < <(geometry "$slice")
    shoot "$slice" "$work/slice.xwd"
    keep_shot slice
    click_in "$slice" $((sw - 13)) 13
    wait_window_gone '2D Slice' || fail "a click on the close box left \"2D Slice\" open"
    ;;
  part_picture)
    start_typed_part
    wait_window computational Computational --onlyvisible
    sleep 0.5
    n=$(lit_pixels "$physical" physical)
    [ "$n" -gt 500 ] || fail "the physical window shows no mesh after the typed part ($n green pixels)"
    n=$(lit_pixels "$computational" computational)
    [ "$n" -gt 500 ] || fail "the computational window shows no index grid after the typed part ($n green pixels)"
    ;;
  panel_lines)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    # Draw, Cent and Rest in the top row; Labels > Node.
    click_in "$panel" 20 36
    wait_for_text ' merge> POOR'
    click_in "$panel" 72 36
    wait_for_text ' merge> CENTER POOR'
    click_in "$panel" 116 36
    wait_for_text ' merge> REST POOR'
    click_in "$panel" 253 105
    sleep 0.5
    shoot "$panel" "$work/labels.xwd"
    keep_shot labels
    click_in "$panel" 152 154
    wait_for_text ' merge> LABELS NODES POOR'
    # Each line once, at its prompt.
    for line in 'POOR' 'CENTER POOR' 'REST POOR' 'LABELS NODES POOR'; do
      [ "$(grep -cx " merge> $line *" "$work/out")" -eq 1 ] || fail "not one line \" merge> $line\" in the transcript"
    done
    ;;
  pick_readout | pick_show)
    cat >"$work/session.hf" <<'EOD'
block 1 2;1 2;1 2;0 1;0 1;0 1.2;
merge
draw
interrupt
EOD
    start_program "$binary" i=session.hf
    wait_window command_window 'Merge Phase' --onlyvisible
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    sleep 1
    click_in "$panel" 35 105
    if [ "$session" = pick_show ]; then
      shoot "$panel" "$work/panel_label.xwd"
      click_in "$panel" 208 155
      sleep 0.5
      shoot "$panel" "$work/panel_node.xwd"
      keep_shot panel_node
      # In the panel's pixels (a frame of 4 and a caption of 19 above a client
      # area 249 high): the check boxes at x 164 to 288, y 170 to 190; Show
      # below the field at x 16 to 52, y 192 to 209.
      read -r boxes show < <(python3 - "$session_pixels_py" "$work/panel_label.xwd" "$work/panel_node.xwd" <<'EOD'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[2]), xp.read_xwd(sys.argv[3])
def changed(x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if a[y][x] != b[y][x])
print(changed(164, 170, 288, 190), changed(16, 192, 52, 209))
EOD
)
      [ "$boxes" -eq 0 ] || fail "the Node pick mode drew over the X, Y, Z check boxes ($boxes pixels changed)"
      [ "$show" -gt 50 ] || fail "no Show button below the Node field ($show pixels changed)"
    else
      click_in "$panel" 208 155
      sleep 0.5
      shoot "$physical" "$work/before.xwd"
      shoot "$panel" "$work/panel_before.xwd"
      # The node at x 0, y 1 (the top left corner of the picture): its readout
      # "0.0 ,1.000000000,1.200000000" is centred on the Pick page, clear of
      # the frame on its right (the page ends 12 pixels inside the panel's
      # right edge); written from column 1 it would run to the page's edge.
      read -r c_left c_top _ _ < <(corners "$work/before.xwd") || fail "no model lines in the physical window"
      click_in "$physical" "$c_left" "$c_top"
      sleep 1
      shoot "$panel" "$work/panel_after.xwd"
      keep_shot panel_after
      read -r pw _ < <(pixels "$work/panel_after.xwd" size)
      read -r first last < <(python3 - "$session_pixels_py" "$work/panel_before.xwd" "$work/panel_after.xwd" <<'EOD'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[2]), xp.read_xwd(sys.argv[3])
xs = [x for y in range(196, 224) for x in range(len(a[0])) if a[y][x] != b[y][x]]
print(min(xs), max(xs)) if xs else print(0, 0)
EOD
  )
      [ "$last" -gt 0 ] || fail "the pick left the readout as it was"
      [ "$last" -lt $((pw - 12 - 16)) ] && [ $((first + last)) -gt $((pw - 60)) ] ||
        fail "the readout spans columns $first to $last of a panel $pw pixels wide, not centred clear of the frame"
    fi
    ;;
  child_resize)
    start_with_drawn_cube "$binary"
    sleep 0.5
    xdotool windowsize "$physical" 500 400
    sleep 1
    type_line 'view'
    read -r _ _ pw ph < <(geometry "$physical")
    shoot "$physical" "$work/sized.xwd"
    keep_shot sized
    # The picture windows keep a square client area: one side of the frame
    # is 500 pixels, the client area square within the frame's widths.
    [ "$pw" -eq 500 ] || [ "$ph" -eq 500 ] || fail "\"Physical\" is ${pw}x$ph after the resize to 500x400"
    [ $((pw - ph)) -le 30 ] && [ $((ph - pw)) -le 30 ] || fail "\"Physical\" is ${pw}x$ph, not square"
    # The frame (grey) is drawn again along the new right and bottom edges.
    n=$(pixels "$work/sized.xwd" count $((pw - 3)) 0 $((pw - 1)) "$ph" 192,192,192)
    [ "$n" -gt "$ph" ] || fail "the resized window has no frame at its right edge ($n frame pixels)"
    n=$(pixels "$work/sized.xwd" count 0 $((ph - 3)) "$pw" $((ph - 1)) 192,192,192)
    [ "$n" -gt "$pw" ] || fail "the resized window has no frame at its bottom edge ($n frame pixels)"
    # The cube's faces are centred in the window, none cut at its right or
    # bottom.
    read -r left top right bottom < <(model_box "$work/sized.xwd") || fail "no model after the resize"
    middle_x=$(((left + right) / 2)) middle_y=$(((top + bottom) / 2))
    [ $((2 * middle_x - pw)) -le 40 ] && [ $((pw - 2 * middle_x)) -le 40 ] &&
      [ $((2 * middle_y - ph)) -le 40 ] && [ $((ph - 2 * middle_y)) -le 40 ] ||
      fail "the picture spans $left,$top to $right,$bottom of a window ${pw}x$ph: not laid out for its size"
    ;;
  panel_close)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    read -r _ _ pw _ < <(geometry "$panel")
    shoot "$panel" "$work/panel.xwd"
    keep_shot panel
    click_in "$panel" $((pw - 13)) 13
    wait_window box 'Confirm Program Exit' --onlyvisible
    sleep 0.3
    xdotool key Return
    end_normally "a click on the panel's close box and Return in the box"
    echo "window_frame_sessions.sh $session: passed"
    exit 0
    ;;
  main_shrink | main_shrink_wm)
    width=900 height=560
    if [ "$session" = main_shrink_wm ]; then
      start_twm
      height=700
    fi
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    main=$(main_window)
    xdotool windowsize "$main" "$width" "$height"
    sleep 1.5
    read -r _ _ mw mh < <(geometry "$main")
    [ "$mw" -eq "$width" ] && [ "$mh" -eq "$height" ] || fail "the main window is ${mw}x$mh, not ${width}x$height"
    names=$(check_children_inside whole) || exit 1
    for name in 'Merge Phase' Physical Environment; do
      grep -qF "$name" <<<"$names" || fail "no child window \"$name\" in the main window ($names)"
    done
    shoot "$main" "$work/main.xwd"
    keep_shot main
    # The picture is drawn again in the physical window at its new place.
    n=$(lit_pixels "$physical" physical)
    [ "$n" -gt 200 ] || fail "the physical window shows no cube after the main window shrank ($n green pixels)"
    ;;
  clone_shrink | clone_shrink_wm)
    [ "$session" = clone_shrink_wm ] && start_twm
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    # A large clone over the right of the screen, then the main window sized
    # down to 900 x 700 under it.
    clone_window 320 50 1000 740
    main=$(main_window)
    xdotool windowsize "$main" 900 700
    sleep 1.5
    read -r _ _ mw mh < <(geometry "$main")
    [ "$mw" -eq 900 ] && [ "$mh" -eq 700 ] || fail "the main window is ${mw}x$mh, not 900x700"
    shoot "$main" "$work/main.xwd"
    keep_shot main
    names=$(check_children_inside whole) || fail "after the shrink: $(cat "$work/outside")"
    for name in 'Merge Phase' Physical 'Physical 2' Environment; do
      grep -qF "$name" <<<"$names" || fail "no child window \"$name\" in the main window ($names)"
    done
    # The clone keeps a square client area (a frame of 4 pixels each side, a
    # caption of 19 below the top one) and shows the cube at its new size.
    read -r _ _ cw ch < <(geometry "$clone")
    [ $((cw - 8)) -eq $((ch - 27)) ] || fail "the clone is ${cw}x$ch after the shrink: its picture is not square"
    [ "$cw" -ge 200 ] || fail "the clone shrank to ${cw}x$ch"
    shoot "$clone" "$work/clone.xwd"
    keep_shot clone
    corners "$work/clone.xwd" 30 8 >/dev/null || fail "the clone shows no cube after the shrink"
    ;;
  frame_pending)
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    sleep 0.5
    main=$(main_window)
    # Window Control > Create by Frame, the panel's Motion "Frame", and a
    # short stray middle drag in the picture: the frame of the new window
    # follows the pointer.
    window_control_item 2
    read -r pl pt pw ph < <(geometry "$physical")
    panel_frame_chosen
    keep_shot panel_before
    keep_shot panel_after
    shoot "$main" "$work/chosen.xwd"
    keep_shot chosen
    move_pointer $((pl + 200)) $((pt + 300))
    sleep 0.3
    xdotool mousedown 2
    for step in 1 2 3 4; do
      move_pointer $((pl + 200 + 10 * step)) $((pt + 300 + 10 * step))
      sleep 0.05
    done
    xdotool mouseup 2
    sleep 0.5
    # Over the command window the white frame still follows the pointer.
    read -r x y < <(to_screen "$command_window" 300 60)
    move_pointer "$x" "$y"
    sleep 0.5
    # The frame's lines (white over a picture, exclusive-or over the rest),
    # counted where they cross the bare background right of the command
    # window and above the panel, where no window draws.
    read -r cl _ cw _ < <(geometry "$command_window")
    read -r _ nt _ _ < <(geometry "$panel")
    bare=("$((cl + cw + 4))" 0 1024 "$((nt - 40))")
    changed_from_chosen() {
      python3 - "$session_pixels_py" "$work/chosen.xwd" "$work/$1.xwd" "${bare[@]}" <<'EOD'
import importlib.util, sys
spec = importlib.util.spec_from_file_location("xwd_pixels", sys.argv[1])
xp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(xp)
a, b = xp.read_xwd(sys.argv[2]), xp.read_xwd(sys.argv[3])
x0, y0, x1, y1 = (int(v) for v in sys.argv[4:8])
print(sum(1 for y in range(y0, min(y1, len(a))) for x in range(x0, min(x1, len(a[0]))) if a[y][x] != b[y][x]))
EOD
    }
    # On busy cores the frame may be drawn late: the pointer is moved by a
    # pixel and the screen looked at again, until the frame shows or the
    # session's wait has passed.
    end=$((SECONDS + session_wait)) step=0
    while :; do
      shoot "$main" "$work/pending.xwd"
      n=$(changed_from_chosen pending)
      [ "$n" -gt 100 ] || [ "$SECONDS" -ge "$end" ] && break
      step=$((1 - step))
      move_pointer "$((x + step))" "$y"
      sleep 0.3
    done
    keep_shot pending
    [ "$n" -gt 100 ] || fail "no frame follows the pointer after the stray drag ($n pixels changed)"
    # What is typed goes to the command window: the line runs, the frame is
    # gone and no window was made.
    type_line 'dc 5'
    grep -qxF ' =  5.000000E+00' "$work/out" || fail "the line typed while the frame was pending did not run"
    sleep 0.5
    shoot "$main" "$work/typed.xwd"
    keep_shot typed
    n=$(changed_from_chosen typed)
    [ "$n" -eq 0 ] || fail "the frame stays on the screen after the typed line ($n pixels changed)"
    xdotool search --onlyvisible --name '^Physical 2$' >/dev/null 2>&1 && fail "the typed line made a window"
    ;;
  frame_shrink_both | frame_shrink_both_wm | frame_shrink_small | frame_shrink_width | frame_shrink_height | \
    frame_given_up)
    [ "$session" = frame_shrink_both_wm ] && start_twm
    screen_shot "$work/screen_start.xwd"
    start_with_drawn_cube "$binary"
    wait_window panel Environment --onlyvisible
    main=$(main_window)
    read -r ml mt mw mh < <(geometry "$main")
    width=700 height=500
    [ "$session" = frame_shrink_small ] && width=640 height=480
    [ "$session" = frame_shrink_width ] && height=$mh
    [ "$session" = frame_shrink_height ] && width=$mw
    if [ "$session" = frame_shrink_width ] || [ "$session" = frame_given_up ]; then
      frame_after_stray_drag
    else
      window_control_item 1
    fi
    # The frame waits right of or below the smaller area, where it crosses
    # no window once they are laid out for it.
    wait_x=$((ml + 40)) wait_y=$((mt + 40))
    [ "$width" -lt "$mw" ] && wait_x=$((ml + width + 20))
    [ "$height" -lt "$mh" ] && wait_y=$((mt + height + 20))
    move_pointer "$wait_x" "$wait_y"
    sleep 0.5
    size_main "$width" "$height"
    laid_out_clear whole "the windows laid out for ${width}x$height while the frame waits"
    # Every window laid out again is drawn again before anything is typed.
    poll_while_running "the transcript drawn again" shows_transcript
    status=$?
    keep_shot command
    [ "$status" -eq 0 ] ||
      fail "the command window laid out again shows no transcript and prompt: $(tr '\n' '|' <"$work/command.rows")"
    poll_while_running "the cube drawn again" centred_in "$physical" physical
    status=$?
    keep_shot physical
    [ "$status" -eq 0 ] || fail "\"Physical\" laid out again does not show the cube centred" 
    if [ "$session" = frame_given_up ]; then
      type_line 'dc 5'
      grep -qxF ' =  5.000000E+00' "$work/out" || fail "the line typed while the frame waited did not run"
      screen_shot "$work/screen_typed.xwd"
      keep_shot screen_typed
      read -r ml mt mw mh < <(geometry "$main")
      for area in "$((ml + mw)) 0 100000 100000" "0 $((mt + mh)) 100000 100000"; do
        # shellcheck disable=SC2086  # the box's four numbers
        box=$(changed_box "$work/screen_start.xwd" "$work/screen_typed.xwd" $area) &&
          fail "the frame given up left pixels outside the main window, from $box"
      done
    else
      # The frame has the size of a clone of "Physical" as it is now.
      read -r pl pt pw ph < <(geometry "$physical")
      end=$((SECONDS + session_wait))
      while :; do
        size=$(waiting_frame_size $((pl + 20)) $((pt + 40))) || size="none"
        read -r fw fh bottom <<<"$size"
        # Run off the screen's bottom, the frame is as high as it shows.
        [ "$size" != none ] && [ "$bottom" -ge 767 ] && [ "$fh" -lt "$ph" ] && ph=$fh
        [ "$size" != none ] && [ $((fw - pw)) -le 3 ] && [ $((pw - fw)) -le 3 ] && [ $((fh - ph)) -le 3 ] &&
          [ $((ph - fh)) -le 3 ] && break
        [ "$SECONDS" -lt "$end" ] || fail "the waiting frame is $size on the screen, \"Physical\" ${pw}x$ph"
      done
      keep_session_shot frame_moved "frames_$session"
      # A left click places the clone, clear of every caption and of the
      # windows with buttons; both pictures drawn where their windows lie.
      xdotool click 1
      wait_window clone 'Physical 2' --onlyvisible
      laid_out_clear buttons "the clone placed after the shrink"
      names=$(check_children_inside buttons)
      for name in 'Merge Phase' Physical 'Physical 2' Environment; do
        grep -qF "$name" <<<"$names" || fail "no child window \"$name\" in the main window ($names)"
      done
      read -r _ _ cw ch < <(geometry "$clone")
      [ $((cw - 8)) -eq $((ch - 27)) ] || fail "the clone is ${cw}x$ch: its picture is not square"
      shoot "$main" "$work/placed.xwd"
      keep_shot placed
      # "Create by Frame" shows the framed part of the view in the clone.
      if [ "$session" != frame_shrink_width ]; then
        poll_while_running "the clone drawn" centred_in "$clone" clone
        status=$?
        keep_shot clone
        [ "$status" -eq 0 ] || fail "the clone does not show the cube centred"
      fi
      # At 640 x 480 the clone lies raised over Physical's picture.
      if [ "$session" != frame_shrink_small ]; then
        poll_while_running "the cube drawn again" centred_in "$physical" physical_placed
        status=$?
        keep_shot physical_placed
        [ "$status" -eq 0 ] || fail "\"Physical\" does not show the cube centred after the clone was placed"
      fi
      shoot "$main" "$work/placed.xwd"
      keep_shot placed
    fi
    ;;
  shrunk_part | shrunk_part_wm)
    [ "$session" = shrunk_part_wm ] && start_twm
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    main=$(main_window)
    xdotool windowsize "$main" 900 650
    sleep 1
    read -r _ _ mw mh < <(geometry "$main")
    [ "$mw" -eq 900 ] && [ "$mh" -eq 650 ] || fail "the main window is ${mw}x$mh, not 900x650"
    type_line 'block 1 5;1 5;1 3;0 2;0 2;0 1;'
    wait_window physical Physical --onlyvisible
    wait_window computational Computational --onlyvisible
    wait_window panel Environment --onlyvisible
    sleep 1
    names=$(check_children_inside whole) || exit 1
    for name in 'Part Phase' Computational Physical Environment; do
      grep -qF "$name" <<<"$names" || fail "no child window \"$name\" in the main window ($names)"
    done
    shoot "$main" "$work/main.xwd"
    keep_shot main
    n=$(lit_pixels "$physical" physical)
    [ "$n" -gt 500 ] || fail "the physical window shows no mesh ($n green pixels)"
    ;;
  shrunk_phases | shrunk_phases_wm)
    [ "$session" = shrunk_phases_wm ] && start_twm
    start_typed_part
    wait_window computational Computational --onlyvisible
    main=$(main_window)
    read -r _ _ full_w full_h < <(geometry "$main")
    # Where the first part's windows lie, laid out for the whole area (from
    # the main window's top left corner).
    from_main() {
      local ml mt l t w h
      read -r ml mt _ _ < <(geometry "$main")
      read -r l t w h < <(geometry "$1")
      echo "$((l - ml)) $((t - mt)) $w $h"
    }
    physical_full=$(from_main "$physical") panel_full=$(from_main "$panel")
    xdotool windowsize "$main" 900 650
    sleep 1.5
    read -r _ _ mw mh < <(geometry "$main")
    [ "$mw" -eq 900 ] && [ "$mh" -eq 650 ] || fail "the main window is ${mw}x$mh, not 900x650"
    check_children_inside whole >/dev/null || fail "the open part's windows after the shrink: $(cat "$work/outside")"
    type_line 'endpart'
    wait_window_gone Computational || fail "\"endpart\" left the computational window open"
    wait_window_gone Physical || fail "\"endpart\" left the physical window open"
    # The second part's windows open laid out for the smaller area.
    type_line 'block 1 5;1 5;1 3;0 2;0 2;0 1;'
    wait_window physical Physical --onlyvisible
    wait_window computational Computational --onlyvisible
    wait_window panel Environment --onlyvisible
    sleep 1
    names=$(check_children_inside whole) || fail "the second part: $(cat "$work/outside")"
    for name in 'Part Phase' Computational Physical Environment; do
      grep -qF "$name" <<<"$names" || fail "the second part: no child window \"$name\" ($names)"
    done
    shoot "$main" "$work/main_second.xwd"
    keep_shot main_second
    # Grown back with the part's windows open, then the merge phase.
    xdotool windowsize "$main" "$full_w" "$full_h"
    sleep 1.5
    check_children_inside whole >/dev/null || fail "grown back: $(cat "$work/outside")"
    type_line 'endpart'
    wait_window_gone Computational || fail "\"endpart\" left the computational window open"
    wait_window_gone Physical || fail "\"endpart\" left the physical window open"
    type_line 'merge'
    wait_window command_window 'Merge Phase' --onlyvisible
    wait_window physical Physical --onlyvisible
    wait_window panel Environment --onlyvisible
    sleep 1
    names=$(check_children_inside whole) || fail "the merge phase after growing back: $(cat "$work/outside")"
    for name in 'Merge Phase' Physical Environment; do
      grep -qF "$name" <<<"$names" || fail "the merge phase: no child window \"$name\" ($names)"
    done
    [ "$(from_main "$physical")" = "$physical_full" ] ||
      fail "the merge phase's Physical lies at $(from_main "$physical"), not laid out for the grown area ($physical_full)"
    [ "$(from_main "$panel")" = "$panel_full" ] ||
      fail "the merge phase's panel lies at $(from_main "$panel"), not laid out for the grown area ($panel_full)"
    shoot "$main" "$work/main_merge.xwd"
    keep_shot main_merge
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
focus_command_window
enter_line 'end' 15 0.5
end_normally '"end"'
echo "window_frame_sessions.sh $session: passed"
