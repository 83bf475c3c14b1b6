#!/usr/bin/env bash
# Node condition and geometry label pictures: runs the nodes_ command files
# of this folder without windows, with a picture family set after their merge
# line, and checks the family files they write: the captions, the markers and
# labels, and that Ghostscript reads every file.
#
#   check_nodes_pictures.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run_file CASE FAMILY: the case's command file with "postscri FAMILY" after
# its merge line, run in a folder of its own.
run_file() {
  mkdir -p "$work/$1"
  sed "/^merge\$/a postscri $2" "$here/$1.hf" > "$work/$1/$1.hf"
  (cd "$work/$1" && env -u DISPLAY HOME="$work/$1" timeout 60 "$hexforge" -nogui "i=$1.hf" > out 2>&1)
}
has_show() { grep -qF -- "($2) show" "$1" || fail "$1 lacks the text '$2'"; }
segments() { grep -c ' l$' "$1"; }
render() {
  [ -s "$1" ] || { fail "no file $1"; return; }
  out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$1" 2>&1) ||
    fail "gs exit for $1: $out"
}

# The dx picture marks the constrained node seen (an octagon of 8 lines
# over the plain display picture); the joint picture labels its seen node.
run_file nodes_constraint_joint nc
d="$work/nodes_constraint_joint"
has_show "$d/nc002" "Hexforge display x-displacement constraint"
has_show "$d/nc004" "Hexforge display Spherical Joint            1"
has_show "$d/nc004" "2"
# The redraw after co (the poor picture) marks the node with a hexagon of 6
# lines, the display picture with an octagon of 8 over the same model.
[ $(( $(segments "$d/nc002") - $(segments "$d/nc001") )) -eq 2 ] || fail "the dx picture has no single octagon"
grep -qxF " warning - joint number    2 is not defined" "$d/out" || fail "no warning for the undefined joint"

# The sphere's number and the curve's number over the display picture
# (dsd and dacd draw pictures of their own first).
run_file nodes_surface_labels nl
d="$work/nodes_surface_labels"
for caption in "Hexforge DISPLAY Defined Surfaces" "Hexforge DISPLAY Defined Curves"; do
  f=$(grep -lF "($caption) show" "$d"/nl0* | head -1)
  if [ -z "$f" ]; then fail "no family file with the caption '$caption'"; else has_show "$f" "1"; fi
done

# Symmetry plane x = 0: three octagons on the seen nodes of the plane; the
# stone wall without nodes draws its caption and no marker.
run_file nodes_symmetry_plane ns
d="$work/nodes_symmetry_plane"
has_show "$d/ns002" "Hexforge display nodes of symmetry plane    1"
has_show "$d/ns004" "Hexforge display stone wall  2              "
[ $(( $(segments "$d/ns002") - $(segments "$d/ns001") )) -eq 24 ] || fail "the plane picture has not three octagons"
[ "$(segments "$d/ns004")" = "$(segments "$d/ns003")" ] || fail "the stone wall picture draws markers"

for f in "$work"/*/n[cls]0*; do render "$f"; done
[ "$failures" = 0 ] || exit 1
echo "attribute pictures of nodes: all checks passed"
