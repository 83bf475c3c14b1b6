#!/usr/bin/env bash
# The pictures of a block part drawn again after an expose: "both" and "poor"
# draw the mesh in the Physical window and the index grid in the
# Computational window in green (0, 255, 0); "set tv none" and "set mesh red"
# then change the mesh colour without drawing. Each window, unmapped and
# mapped again, still shows its green picture. Each is then resized by
# dragging its right edge, which clears it and queues an expose; once a typed
# command has been read, both show their pictures again, drawn by the part's
# redraw and so now in red. Windows are read back with `xwd -id`. Run under
# tests/platform/display/run_under_xvfb.sh; argument 1 is the hexforge binary.
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
pixels() { python3 "$here/../windows/xwd_pixels.py" "$@"; }
for tool in xdotool xwd xwininfo python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "block_picture_expose.sh: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 1
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "block_picture_expose.sh: $*" >&2
  tail -n 20 "$work/out" >&2
  exit 1
}

# The pixels of a colour (green: exactly 0, 255, 0; red: a lit red) in a
# window, after waiting for the redraw; in the computational window inside
# the index rulers along its frame.
colour_of() {
  local id=$1 tag=$2 colour=$3 inset=0
  [ "$id" = "$computational" ] && inset=12
  sleep 0.5
  xwd -id "$id" -silent -out "$work/$tag.xwd" || fail "xwd could not read the $tag window"
  read -r width height < <(pixels "$work/$tag.xwd" size)
  pixels "$work/$tag.xwd" count "$inset" "$inset" $((width - inset)) $((height - inset)) "$colour"
}
wanted=500  # four sub-blocks of 2 x 2 x 2 cells: the visible grid lines of the cube

# The desk calculator line answers once the pictures are drawn; the part
# stays open while the windows are exposed.
printf '%s\n' "block 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;" "postscri pf" "both" "poor" "set tv none" "set mesh red" \
  "dc 7001" > "$work/session.hf"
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
files=$(cd "$work" && ls pf* 2>/dev/null | wc -l)
[ "$files" -ge 1 ] || fail "the pictures wrote no PostScript file"
for name in physical computational; do
  id=${!name}
  green=$(colour_of "$id" "$name-first" 0,255,0)
  [ "${green:-0}" -ge "$wanted" ] || fail "$name window: green mesh pixels before the exposes: ${green:-0}"
  xdotool windowunmap --sync "$id" && xdotool windowmap --sync "$id" || fail "could not unmap and map the $name window"
  green=$(colour_of "$id" "$name-mapped" 0,255,0)
  [ "${green:-0}" -ge "$wanted" ] || fail "$name window: green mesh pixels after it was mapped again: ${green:-0}"
done
# A drag of the right edge 80 pixels inwards, 300 pixels below the top.
for name in physical computational; do
  read -r x y width < <(xwininfo -id "${!name}" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} END {print x, y, w}')
  edge=$((x + width - 2))
  xdotool mousemove "$edge" $((y + 300)) sleep 0.2 mousedown 1 sleep 0.2 mousemove $((edge - 40)) $((y + 300)) \
    sleep 0.2 mousemove $((edge - 80)) $((y + 300)) sleep 0.2 mouseup 1 || fail "could not drag the $name window's edge"
  sleep 0.3
  read -r now < <(xwininfo -id "${!name}" | awk '/Width:/ {print $2}')
  [ "${now:-0}" -lt "$width" ] || fail "$name window: the drag did not resize it (width ${now:-0})"
done
# The exposes are served while the next typed line is read.
command=$(xdotool search --name '^Hexforge$' 2>/dev/null | head -n 1)
[ -n "$command" ] || fail "no command window"
read -r cx cy < <(xwininfo -id "$command" |
  awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x + 100, y + 100}')
xdotool mousemove "$cx" "$cy" click 1 sleep 0.3 type "dc 42" && xdotool key Return || fail "could not type a command"
for _ in $(seq 1 50); do
  grep -qF " =  0.420000E+02" "$work/out" && break
  sleep 0.1
done
grep -qF " =  0.420000E+02" "$work/out" || fail "the typed command was not read"
for name in physical computational; do
  red=$(colour_of "${!name}" "$name-resized" red)
  [ "${red:-0}" -ge "$wanted" ] || fail "$name window: red mesh pixels after the expose: ${red:-0} (wanted at least $wanted)"
  green=$(colour_of "${!name}" "$name-resized" 0,255,0)
  [ "${green:-0}" -lt 100 ] || fail "$name window: the green picture is still shown after the expose: ${green:-0} pixels"
done
# The picture files were written when the pictures were drawn: a redraw writes none.
now=$(cd "$work" && ls pf* 2>/dev/null | wc -l)
[ "$now" -eq "$files" ] || fail "the redraws wrote PostScript files ($files before, $now after)"
kill -0 "$program" 2>/dev/null || fail "the program ended during the exposes"
exit 0
