#!/usr/bin/env bash
# The scroll-back view of the command window on a real display: desk
# calculator lines fill the transcript, two clicks on the page-back arrow
# scroll the view back, a drag over one of its rows selects a typed line (its
# prompt left out) and copies it, a drag of the slider shows the oldest line's
# mark, and the copied text pasted with Control+Z and Return runs again.
# Screenshots (xwd) are checked pixel by pixel (xwd_pixels.py).
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24; argument
# 1 is the hexforge binary. HEXFORGE_VIEW_SHOTS names a folder that gets a
# PNG of each step (default /tmp/hexforge-view-shots).
set -u
binary=$1
shots=${HEXFORGE_VIEW_SHOTS:-/tmp/hexforge-view-shots}
session_fail_shot=$shots/scrollback-failed.png
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin scrollback_selection.sh xdotool xwininfo xwd python3

# The command window placed by the layout file: a client area of 620 x 116
# pixels inside a frame of 4 pixels and a caption of 19. Points below are in
# client pixels from the top left (window units run up from the bottom: row
# = 115 - y). With the built-in 8 x 13 font the scroll-back strip has its
# arrow cells above y 97.5 (page back centred at x 597, page forward at 611),
# the slider below from its foot at y 3, and a view of 7 rows from y 112 down.
printf 'Command       =     4   623   609   724   578   108\n' >"$work/.hfwindowsizes"
start_program "$binary"
wait_window window 'Control Phase'
read -r left top width height < <(geometry "$window")
left=$((left + 4)) top=$((top + 23))
[ "${width}x$height" = "628x143" ] || fail "command window of ${width}x$height"
at() { xdotool mousemove $((left + $1)) $((top + $2)); sleep 0.1; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.3; }
# count X0 Y0 X1 Y1 KIND in client pixels.
count() { pixels "$work/shot.xwd" count $((4 + $1)) $((23 + $2)) $((4 + $3)) $((23 + $4)) "$5"; }
# Waits until a box holds at least N pixels of a kind: the display shows the
# program's drawing once it has been presented.
wait_for_pixels() {
  local what=$1 n=$2; shift 2
  for _ in $(seq 1 50); do
    shoot "$window"
    [ "$(count "$@")" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "$what: $(count "$@") pixels in the box $*"
}
keep() { keep_png "$work/shot.xwd" "$shots/scrollback-$1.png"; }

focus_window "$window"
for n in $(seq 1001 1012); do
  enter_line "dc $n"
done
wait_for_lines ' =  1.012000E+03' 1

# Output switched the window to the scroll-back layout: two red arrows at the
# top of the strip, the blue thumb at the slider's foot (offset 0).
wait_for_pixels "page-back arrow" 8 592 3 602 18 red
wait_for_pixels "page-forward arrow" 8 606 3 616 18 red
wait_for_pixels "thumb at offset 0" 10 594 102 614 110 blue

# Two pages back: the thumb rises to offset 14 of its block of 50.
click 597 10
click 597 10
wait_for_pixels "thumb at offset 14" 10 594 79 614 87 blue
[ "$(count 594 102 614 110 blue)" -eq 0 ] || fail "the thumb is still drawn at offset 0"
keep paged-back

# The view's fourth row (y 112 - 3.5 x 13) shows " control>dc 1004": a drag
# from inside its prompt to beyond its end selects "dc 1004".
at 31 48
xdotool mousedown 1
at 100 48
at 300 48
xdotool mouseup 1
wait_for_pixels "selected cells" 200 92 43 146 53 255,255,255
keep selected

# The slider dragged to its top shows the block's last row, offset 49, which
# lies above the oldest line: the red mark "-----" appears in the view.
at 604 108
xdotool mousedown 1
at 604 60
at 604 19
wait_for_pixels "thumb at offset 49" 10 594 24 614 32 blue
wait_for_pixels "the oldest line's mark" 10 20 3 70 110 red
keep slider-dragged
xdotool mouseup 1
sleep 0.3

# The copied text pasted at the prompt and run: "dc 1004" answers again.
xdotool key ctrl+z
sleep 0.5
xdotool key Return
wait_for_lines ' =  1.004000E+03' 2

enter_line merge 10 0.5
enter_line end 10 0.5
end_normally '"end"'
echo "scrollback_selection.sh: passed"
