#!/usr/bin/env bash
# Surfaces shown with dsd in the pictures of the part and the merge phase: a
# sphere around a cube in the part's display picture, and a radius-grid
# (vaz) dome over and inside a cube in the draw and display pictures of both
# phases. Runs without windows; Ghostscript renders the EPS family files to
# PNG and png_ink.py counts the dark pixels in boxes of the picture.
#
#   check_shown_surfaces.sh HEXFORGE      exit 77 when gs or python3 is missing
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
if [ "${CI:-}" != true ]; then
  command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
  command -v python3 > /dev/null || { echo "python3 is not installed" >&2; exit 77; }
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run_case() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  cp "$here"/*.vaz "$work/$name/"
  printf '%s\n' "$@" > "$work/$name/case.hf"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 120 "$hexforge" -nogui i=case.hf > out 2>&1)
  grep -qxF "  NORMAL TERMINATION" "$work/$name/out" || fail "$name: no normal termination"
}
# ink FILE X0 X1 Y0 Y1: dark pixels of FILE inside the box of PostScript points.
ink() {
  local f=$1
  shift
  [ -f "$f" ] || { fail "no picture file $f"; echo 0; return; }
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r72 -dEPSCrop -sOutputFile="$f.png" "$f" > /dev/null 2>&1 ||
    { fail "gs cannot read $f"; echo 0; return; }
  python3 "$here/png_ink.py" "$f" "$f.png" "$@"
}

# The sphere of centre (0.5, 0.5, 0.5) and radius 0.75 reaches past the
# cube's sides: a strip left of the cube's outline, inside the sphere's.
beside_cube="145 175 380 410"
sphere="sd 1 sphe 0.5 0.5 0.5 0.75"
block="block 1 4;1 4;1 4;0 1;0 1;0 1;"
run_case part_sphere "$sphere" "$block" "postscri pp" "dsd 1" disp endpart merge "postscri mm" disp end
# dsd redraws the part's picture (pp001); disp is pp002.
for f in pp001 pp002 mm001; do
  [ "$(ink "$work/part_sphere/$f" $beside_cube)" -gt 20 ] || fail "part_sphere: $f lacks the sphere beside the cube"
done
[ "$(grep -c ' l$' "$work/part_sphere/pp002")" -gt 1000 ] || fail "part_sphere: the part's display has few lines"

# The dome's rings of radius 0.1 to 0.4 about the z axis over the cube of
# side 1 centred there: a box well inside the cube's outline and its hidden
# back face, where only the dome draws.
inside_cube="225 385 315 475"
cube="block 1 2;1 2;1 2;-0.5 0.5;-0.5 0.5;0 1;"
run_case merge_dome "sd 1 vaz dome.vaz" "$cube" endpart merge "dsd 1" "postscri md" draw "postscri mi" disp \
  "rsd 1" "postscri mn" disp end
[ "$(ink "$work/merge_dome/md001" $inside_cube)" -gt 200 ] || fail "merge_dome: draw lacks the dome"
[ "$(ink "$work/merge_dome/mi001" $inside_cube)" -gt 200 ] || fail "merge_dome: disp lacks the dome"
[ "$(ink "$work/merge_dome/mn001" $inside_cube)" = 0 ] || fail "merge_dome: disp after rsd still draws the dome"

# The same dome sunk into the cube: the cube's top face hides it in the
# display picture; the draw picture, a wireframe, shows it.
run_case sunk_dome "sd 1 vaz sunk_dome.vaz" "$cube" endpart merge "dsd 1" "postscri sd" draw "postscri si" disp end
[ "$(ink "$work/sunk_dome/sd001" $inside_cube)" -gt 200 ] || fail "sunk_dome: draw lacks the dome"
[ "$(ink "$work/sunk_dome/si001" $inside_cube)" = 0 ] || fail "sunk_dome: disp draws the hidden dome"

# The dome shown in the part phase: the part's display picture draws it.
run_case part_dome "sd 1 vaz dome.vaz" "$cube" "dsd 1" "postscri pd" disp endpart merge end
[ "$(ink "$work/part_dome/pd001" $inside_cube)" -gt 200 ] || fail "part_dome: the part's display lacks the dome"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all shown-surface checks passed"
