#!/usr/bin/env bash
# The picture files of a block part's picture commands. After "set thick 12"
# (refused) and "postscri pf": "rx 30 ry 20" on one line writes pf001 only,
# "poor" pf002, "comp" and "poor" pf003 (the computational picture alone),
# "phys" and "rest" pf004 (the first view), "disp" pf005 (the display
# picture) and nothing more. Ghostscript reads each file; each keeps line
# width 0. In pf005 the hidden back face's left edge (x 198.07, y 300 to 380)
# has no ink where pf004 has; the front edge (x 184.29) is inked in both.
# "rx 30 labels bogus" ends the run before any picture is drawn.
#
#   check_picture_family.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "check_picture_family.sh: gs is not installed" >&2; exit 77; }
command -v python3 > /dev/null || { echo "check_picture_family.sh: python3 is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

block="block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;"
printf '%s\n' "$block" "set thick 12" "postscri pf" "rx 30 ry 20" poor comp poor phys rest disp \
  endpart merge end > "$work/case.hf"
(cd "$work" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
grep -qxF "  ERROR TERMINATION" "$work/out" || fail "the run did not go on to its end, closing on its one error"
grep -qxF " error - line thickness cannot exceed 10.0" "$work/out" || fail "set thick 12 was not refused"

files=$(cd "$work" && ls pf0* 2> /dev/null | tr '\n' ' ')
[ "$files" = "pf001 pf002 pf003 pf004 pf005 " ] || fail "picture files '$files', not pf001 to pf005"
for f in pf001 pf002 pf003 pf004 pf005; do
  [ -f "$work/$f" ] || continue
  grep -qxF "  0.00 setlinewidth" "$work/$f" || fail "$f: no '  0.00 setlinewidth' line"
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pgmraw -r72 -dEPSCrop -sOutputFile="$work/$f.pgm" "$work/$f" \
    > /dev/null 2>&1 || fail "$f: Ghostscript failed"
done
has_show() { grep -qF "($2) show" "$work/$1"; }
for f in pf001 pf002 pf004; do has_show $f "Hexforge draw" || fail "$f: not the physical draw picture"; done
has_show pf003 "Hexforge draw" && fail "pf003: the physical picture was drawn with the computational one"
has_show pf005 "Hexforge display" || fail "pf005: not the display picture"

# ink FILE X: pixels with ink along page column X from y 300 to 380, read
# from the bounding box's lower left corner.
ink() {
  python3 - "$work/$1.pgm" "$2" "$(grep -a '^%%BoundingBox:' "$work/$1" | head -1)" << 'EOF'
import sys
path, x, bbox = sys.argv[1], float(sys.argv[2]), sys.argv[3].split()
left, bottom = float(bbox[1]), float(bbox[2])
data = open(path, 'rb').read()
fields, i = [], 0
while len(fields) < 4:
    while data[i:i + 1].isspace():
        i += 1
    if data[i:i + 1] == b'#':
        while data[i:i + 1] != b'\n':
            i += 1
        continue
    j = i
    while not data[j:j + 1].isspace():
        j += 1
    fields.append(data[i:j])
    i = j
width, height = int(fields[1]), int(fields[2])
pixels = data[i + 1:i + 1 + width * height]
column = int(round(x - left))
count = 0
for y in range(300, 381):
    row = height - 1 - int(round(y - bottom))
    if any(0 <= row < height and 0 <= c < width and pixels[row * width + c] < 128 for c in (column - 1, column, column + 1)):
        count += 1
print(count)
EOF
}
if [ -f "$work/pf004.pgm" ] && [ -f "$work/pf005.pgm" ]; then
  [ "$(ink pf004 198.07)" -gt 40 ] || fail "pf004: the back face's left edge has no ink"
  [ "$(ink pf005 198.07)" = 0 ] || fail "pf005: the hidden back face's left edge has ink"
  [ "$(ink pf004 184.29)" -gt 40 ] || fail "pf004: the front edge has no ink"
  [ "$(ink pf005 184.29)" -gt 40 ] || fail "pf005: the front edge has no ink"
fi

mkdir "$work/labels"
printf '%s\n' "$block" "postscri pf" "rx 30 labels bogus" endpart merge end > "$work/labels/case.hf"
(cd "$work/labels" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
grep -qxF " error - illegal label option" "$work/labels/out" || fail "labels bogus was not refused"
grep -qxF "  ERROR TERMINATION" "$work/labels/out" || fail "labels bogus did not end the run"
[ -z "$(ls "$work/labels" | grep '^pf0')" ] || fail "rx 30 labels bogus drew a picture"

# The example case of a block part's pictures with "postscri ex" before its
# block: as its comments say, the three turns of one line draw once (the
# wireframe and the index grid, as "both" asks), "poor" the same again,
# "center disp" the display picture and its grid, and after "phys" the
# zoomed display picture alone: seven files; the display pictures hide some
# of the wireframe's lines.
mkdir "$work/example"
sed '/^block /i postscri ex' "$(dirname "$(readlink -f "$0")")/../examples/block_pictures.hf" > "$work/example/case.hf"
(cd "$work/example" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf < /dev/null > out 2>&1)
grep -qxF "  NORMAL TERMINATION" "$work/example/out" || fail "the example did not end normally"
files=$(cd "$work/example" && ls ex0* 2> /dev/null | tr '\n' ' ')
[ "$files" = "ex001 ex002 ex003 ex004 ex005 ex006 ex007 " ] || fail "example picture files '$files', not ex001 to ex007"
caption() { grep -oF "(Hexforge $2) show" "$work/example/$1" > /dev/null; }
segments() { grep -c ' l$' "$work/example/$1"; }
for f in ex001 ex003; do caption $f draw || fail "example $f: not the physical draw picture"; done
for f in ex005 ex007; do caption $f display || fail "example $f: not the display picture"; done
for f in ex002 ex004 ex006; do caption $f draw && fail "example $f: a physical picture, not the index grid"; done
if [ -f "$work/example/ex007" ]; then
  [ "$(segments ex001)" = "$(segments ex003)" ] || fail "example: poor draws another wireframe than the turns"
  [ "$(segments ex005)" -lt "$(segments ex001)" ] || fail "example: the display picture hides no line"
  [ "$(segments ex007)" -gt 0 ] || fail "example: the zoomed display picture is empty"
fi

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "part picture family: all checks passed"
