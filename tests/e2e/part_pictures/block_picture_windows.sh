#!/usr/bin/env bash
# The pictures of a block part on a real display: "both" and "poor" draw the
# part's mesh in the Physical window and its index grid in the Computational
# window, both in the mesh colour (green, 0, 255, 0, the first picture's
# default); each window is read back with `xwd -id`. Run under
# tests/platform/display/run_under_xvfb.sh; argument 1 is the hexforge binary.
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
pixels() { python3 "$here/../windows/xwd_pixels.py" "$@"; }
for tool in xdotool xwd python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "block_picture_windows.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "block_picture_windows.sh: $*" >&2
  tail -n 20 "$work/out" >&2
  exit 1
}

# The desk calculator line after "poor" answers once the pictures are drawn.
printf '%s\n' "block 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;" "both" "poor" "dc 7001" > "$work/session.hf"
(cd "$work" && HOME="$work" exec "$binary" i=session.hf </dev/null >"$work/out" 2>&1) &
program=$!
physical=""
computational=""
for _ in $(seq 1 100); do
  physical=$(xdotool search --name '^Physical$' 2>/dev/null | head -n 1)
  computational=$(xdotool search --name '^Computational$' 2>/dev/null | head -n 1)
  [ -n "$physical" ] && [ -n "$computational" ] && grep -qF " =  0.700100E+04" "$work/out" && break
  kill -0 "$program" 2>/dev/null || fail "the program ended before its pictures"
  sleep 0.1
done
[ -n "$physical" ] || fail "no Physical window within 10 seconds"
[ -n "$computational" ] || fail "no Computational window within 10 seconds"
sleep 0.3
for name in physical computational; do
  xwd -id "${!name}" -silent -out "$work/$name.xwd" || fail "xwd could not read the $name window"
  read -r width height < <(pixels "$work/$name.xwd" size)
  green=$(pixels "$work/$name.xwd" count 0 0 "$width" "$height" 0,255,0)
  # Four sub-blocks of 2 x 2 x 2 cells: the visible grid lines of the cube.
  [ "${green:-0}" -ge 500 ] || fail "$name window: mesh line pixels (0, 255, 0): ${green:-0} (wanted at least 500)"
done
exit 0
