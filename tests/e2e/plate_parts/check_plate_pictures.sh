#!/usr/bin/env bash
# PostScript pictures of plate and disk parts: runs small command files
# through the hexforge binary in a fresh folder and checks that each picture
# file of the family holds the part's mesh (four line-tos a cell) and passes
# Ghostscript, rendered and measured.
#
#   check_plate_pictures.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run NAME LINES...: the command file of the lines, run in $work/NAME.
run() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "$@" > "$work/$name/case.hf"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  grep -qxF "  NORMAL TERMINATION" "$work/$name/out" || fail "$name did not end normally"
}
mesh_lines() { awk '/setlinewidth/ { on = 1; next } on && / l$/ { n++ } END { print n + 0 }' "$1"; }
# check_file FILE CELLS: the mesh of CELLS cells, and Ghostscript renders it.
check_file() {
  local f=$1 cells=$2
  [ -f "$f" ] || { fail "no picture file $f"; return; }
  [ "$(head -1 "$f")" = "%!PS-Adobe-2.0 EPSF-2.0" ] || fail "$f: first line"
  grep -q ' m (Hexforge draw) show$' "$f" || fail "$f: caption"
  [ "$(mesh_lines "$f")" = $((4 * cells)) ] || fail "$f: $(mesh_lines "$f") mesh line-tos, wanted $((4 * cells))"
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile="$f.png" "$f" > "$f.gs" 2>&1 ||
    fail "$f: Ghostscript: $(head -3 "$f.gs")"
  [ -s "$f.png" ] || fail "$f: no rendering"
  local box
  box=$(gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox -dEPSCrop "$f" 2>&1 | grep '^%%BoundingBox:')
  [ -n "$box" ] && [ "$box" != "%%BoundingBox: 0 0 0 0" ] || fail "$f: nothing drawn ($box)"
}

command -v gs > /dev/null || { echo "check_plate_pictures.sh: gs is not installed" >&2; exit 1; }

# A plate of two sub-blocks, drawn, then zoomed out (a second file).
run plate "plate 1 5 9 ; 1 5 ; 0 1 2 ; 0 1 ;" "postscri pp" "draw" "zb 2" "endpart"
check_file "$work/plate/pp001" 32
check_file "$work/plate/pp002" 32
[ -f "$work/plate/pp003" ] && fail "plate: a third picture file"
# A disk: its sector drawn in x and y.
run disk "disk 1 5 ; 1 7 ; 1 2 ; 0 90 ;" "postscri dd" "poor" "endpart"
check_file "$work/disk/dd001" 24
# check_grid FILE FACES XS: the computational window's reduced grid of
# FACES faces (four line-tos each) whose corners lie at the x positions XS,
# and Ghostscript renders it.
check_grid() {
  local f=$1 faces=$2 xs=$3
  [ -f "$f" ] || { fail "no picture file $f"; return; }
  local lines
  lines=$(awk '/ l$/ { n++ } END { print n + 0 }' "$f")
  [ "$lines" = $((4 * faces)) ] || fail "$f: $lines grid line-tos, wanted $((4 * faces))"
  local got
  got=$(awk '/ [ml]$/ { print $1 }' "$f" | sort -un | tr '\n' ' ')
  [ "$got" = "$xs" ] || fail "$f: corner columns at $got, wanted $xs"
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile="$f.png" "$f" > "$f.gs" 2>&1 ||
    fail "$f: Ghostscript: $(head -3 "$f.gs")"
}
# The computational window alone: the 3 x 2 reduced lattice fills the
# window's width (index scale 1 / sqrt(5)); the physical window stays out.
run index "plate 1 3 5 ; 1 3 ; 0 1 2 ; 0 1 ;" "comp" "postscri ix" "draw" "endpart"
check_grid "$work/index/ix001" 2 "48.40 306.00 563.59 "
[ -f "$work/index/ix002" ] && fail "index: a physical picture too"
# An insprt that grows i at its first index enters the part again: both
# windows are drawn, the index window centred half an interval further in i
# with its scale shrunk to 1 / sqrt(10), so the 4 x 2 lattice fits again.
run grown "plate 1 3 5 ; 1 3 ; 0 1 2 ; 0 1 ;" "comp" "postscri gx" "draw" "insprt 1 1 1 2" "endpart"
check_grid "$work/grown/gx001" 2 "48.40 306.00 563.59 "
check_file "$work/grown/gx002" 12
check_grid "$work/grown/gx003" 3 "32.78 214.93 397.07 579.22 "

[ "$failures" -eq 0 ] || exit 1
echo "plate pictures: all checks passed"
