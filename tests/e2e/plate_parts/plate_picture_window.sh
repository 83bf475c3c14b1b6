#!/usr/bin/env bash
# The picture of a plate part on a real display: the program runs a command
# file that opens a plate part and draws it, and the physical graphics window
# is read back with `xwd -id` and checked for the mesh lines in the mesh
# colour (green, 0, 255, 0, the first picture's default). Run under
# tests/platform/display/run_under_xvfb.sh; argument 1 is the hexforge binary.
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
pixels() { python3 "$here/../windows/xwd_pixels.py" "$@"; }
for tool in xdotool xwd python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "plate_picture_window.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "plate_picture_window.sh: $*" >&2
  tail -n 20 "$work/out" >&2
  exit 1
}

# The desk calculator line after "draw" answers once the picture is drawn.
printf '%s\n' "plate 1 5 9 ; 1 5 ; 0 1 2 ; 0 1 ;" "draw" "dc 7001" > "$work/session.hf"
(cd "$work" && HOME="$work" exec "$binary" i=session.hf </dev/null >"$work/out" 2>&1) &
program=$!
graphics_window=""
for _ in $(seq 1 100); do
  graphics_window=$(xdotool search --name '^Physical$' 2>/dev/null | head -n 1)
  [ -n "$graphics_window" ] && grep -qF " =  0.700100E+04" "$work/out" && break
  kill -0 "$program" 2>/dev/null || fail "the program ended before its picture"
  sleep 0.1
done
[ -n "$graphics_window" ] || fail "no physical graphics window within 10 seconds"
sleep 0.3
xwd -id "$graphics_window" -silent -out "$work/shot.xwd" || fail "xwd could not read the window"
read -r width height < <(pixels "$work/shot.xwd" size)
green=$(pixels "$work/shot.xwd" count 0 0 "$width" "$height" 0,255,0)
# Two sub-blocks of 4 x 4 cells: 10 grid lines across the picture.
[ "${green:-0}" -ge 1000 ] || fail "mesh line pixels (0, 255, 0): ${green:-0} (wanted at least 1000)"
exit 0
