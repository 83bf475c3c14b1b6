#!/usr/bin/env bash
# The merged-node, number and shell-normal pictures: runs the numbers_ cases
# without windows, each picture into a family of its own, and looks at the captions and markers of the family files
# they write, and at their rendering by Ghostscript.
#
#   check_numbers_pictures.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
command -v python3 > /dev/null || { echo "python3 is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run_case NAME FAMILY...: the case NAME.hf with "postscri FAMILY" before
# each picture command (disp, draw) in turn, run in a folder of its own.
run_case() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  python3 - "$here/$name.hf" "$@" > "$work/$name/case.hf" <<'PY'
import sys
families = sys.argv[2:]
for line in open(sys.argv[1]):
    if line.strip() in ("disp", "draw") and families:
        print("postscri " + families.pop(0))
    print(line, end="")
PY
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  grep -qxF "  NORMAL TERMINATION" "$work/$name/out" || fail "$name: no normal termination"
}
markers() { python3 "$here/marker_centres.py" "$1" "$2"; }
count_markers() { markers "$1" "$2" | head -1; }
shown() { grep -cF "($2) show" "$1"; }
labels() { grep -c ') show$' "$1"; }

run_case numbers_merged_nodes nmdraw nmdisp nmpair
d=$work/numbers_merged_nodes
[ "$(count_markers "$d/nmdraw001" hexagon)" = 4 ] || fail "draw: not 4 hexagons"
[ "$(count_markers "$d/nmdraw001" octagon)" = 0 ] || fail "draw: octagons drawn"
[ "$(count_markers "$d/nmdisp001" octagon)" = 4 ] || fail "disp: not 4 octagons"
[ "$(count_markers "$d/nmdisp001" hexagon)" = 0 ] || fail "disp: hexagons drawn"
[ "$(markers "$d/nmdraw001" hexagon)" = "$(markers "$d/nmdisp001" octagon)" ] ||
  fail "the hexagons and octagons are not at the same corners"
[ "$(shown "$d/nmdisp001" "Hexforge display merged nodes parts   0 and   0")" = 1 ] || fail "disp: caption of 0 and 0"
[ "$(shown "$d/nmpair001" "Hexforge display merged nodes parts   1 and   2")" = 1 ] ||
  fail "tol 2 1: the caption names part 1 first"
[ "$(count_markers "$d/nmpair001" octagon)" = 4 ] || fail "tol 2 1: not 4 octagons"
grep -q "merged nodes" "$d/nmdraw001" && fail "draw: a caption of the merged nodes"

run_case numbers_labels nlbase nlnodes nl3d nl2d nlnorm nlaxes
d=$work/numbers_labels
[ "$(shown "$d/nlnodes001" "Hexforge display of node numbers")" = 1 ] || fail "nodes: no caption"
[ "$(labels "$d/nlnodes001")" -gt 10 ] || fail "nodes: too few labels"
[ "$(shown "$d/nl3d001" "Hexforge display 3D elements")" = 1 ] || fail "3d: no caption"
# Four shells, all facing the viewer: four numbers and four face-on symbols
# beyond the plain picture (whose caption takes the place of the new one).
[ "$(shown "$d/nl2d001" "Hexforge display 2D elements")" = 1 ] || fail "2d: no caption"
[ "$(( $(labels "$d/nl2d001") - $(labels "$d/nlbase001") ))" = 4 ] || fail "2d: not four shell numbers"
[ "$(shown "$d/nlnorm001" "Hexforge display shell normals")" = 1 ] || fail "normals: no caption"
[ "$(( $(grep -c ' l$' "$d/nlnorm001") - $(grep -c ' l$' "$d/nlbase001") ))" = 32 ] ||
  fail "normals: not four face-on symbols of eight strokes"
# Axes r and t: the caption with both letters in their colours, dashes added.
[ "$(shown "$d/nlaxes001" "Hexforge display element local     axis")" = 1 ] || fail "axes: no caption"
[ "$(shown "$d/nlaxes001" "                               r       ")" = 1 ] || fail "axes: no r in the caption"
[ "$(shown "$d/nlaxes001" "                                 t     ")" = 1 ] || fail "axes: no t in the caption"
[ "$(grep -c ' l$' "$d/nlaxes001")" -gt "$(grep -c ' l$' "$d/nlbase001")" ] || fail "axes: no dashes"

for f in "$work"/numbers_*/n[ml]*[0-9]; do
  gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$f" > /dev/null 2>&1 ||
    fail "gs cannot read $(basename "$f")"
done
[ "$failures" = 0 ] || exit 1
echo "numbers pictures: all checks passed"
