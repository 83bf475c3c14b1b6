#!/usr/bin/env bash
# Face outline, shell, nodal record and gluing pictures: runs the faces_*
# command files of this folder without windows with a picture family named
# after "merge", and checks the captions, labels and markers in the family
# files and that Ghostscript reads every file.
#
#   check_face_pictures.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run_case NAME FAMILY: faces_NAME.hf with "postscri FAMILY" after "merge".
run_case() {
  mkdir -p "$work/$1"
  sed "/^merge\$/a postscri $2" "$here/faces_$1.hf" > "$work/$1/case.hf"
  (cd "$work/$1" && env -u DISPLAY HOME="$work/$1" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1) ||
    fail "$1 exit status"
  grep -qxF "  NORMAL TERMINATION" "$work/$1/out" || fail "$1 did not end normally"
  for f in "$work/$1/$2"[0-9][0-9][0-9]; do
    out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$f" 2>&1) ||
      fail "gs exit for $f: $out"
  done
}
# with_caption DIR TEXT: the first family file showing (TEXT).
with_caption() { grep -lF "($2) show" "$1"/*[0-9][0-9][0-9] 2> /dev/null | head -1; }
segments() { grep -c ' l$' "$1"; }
labels() { grep -c '^ *[0-9.]* *[0-9.]* m ([0-9]*) show$' "$1"; }
# picture DIR TEXT: the file with the caption, failing when there is none.
picture() {
  local f
  f=$(with_caption "$1" "$2")
  [ -n "$f" ] || fail "no picture with the caption '$2' in $1"
  echo "$f"
}
# more_lines A B N: file A has at least N segments more than file B.
more_lines() {
  [ -n "$1" ] && [ -n "$2" ] || return
  local a b
  a=$(segments "$1") b=$(segments "$2")
  [ $((a - b)) -ge "$3" ] || fail "$1 has $a segments, $2 $b: fewer than $3 more"
}

run_case element_conditions ec
d=$work/element_conditions
heat=$(picture "$d" "Hexforge display volumetric heat generation")
none=$(picture "$d" "Hexforge display volumetric heat generation     4")
epb=$(picture "$d" "Hexforge display element print blocks")
mdep=$(picture "$d" "Hexforge view momentum deposition elements")
free=$(picture "$d" "Hexforge view brick free faces")
more_lines "$heat" "$none" 12
more_lines "$epb" "$none" 12
more_lines "$mdep" "$none" 8
more_lines "$free" "$none" 16
[ -n "$heat" ] && [ "$(labels "$heat")" -ge 2 ] || fail "heat generation faces carry no element numbers"
[ -n "$none" ] && [ "$(labels "$none")" = 0 ] || fail "an empty heat generation picture has labels"

run_case shells sh
d=$work/shells
edges=$(picture "$d" "Hexforge view shell free edges")
slabs=$(picture "$d" "Hexforge view shell thickness")
sheet=$(picture "$d" "Hexforge display")
# The eight boundary edges of the 2 x 2 sheet; twelve edges a slab.
more_lines "$edges" "$sheet" 8
more_lines "$slabs" "$sheet" 48

run_case nodal_records nr
d=$work/nodal_records
npb=$(picture "$d" "Hexforge display nodal print blocks")
tepro=$(picture "$d" "Hexforge display temperature profile        4")
other=$(picture "$d" "Hexforge display temperature profile        7")
ale=$(picture "$d" "Hexforge display ALE smoothing constraint")
# The 15 nodes of the top face: a cross and a number each, an octagon each.
[ -n "$npb" ] && [ "$(labels "$npb")" = 15 ] || fail "nodal print block numbers: $(labels "$npb")"
more_lines "$npb" "$other" 30
more_lines "$tepro" "$other" 120
more_lines "$ale" "$other" 3

run_case gluings gl
d=$work/gluings
glued=$(picture "$d" "Hexforge display gluing between grids    1 and    1")
unglued=$(picture "$d" "Hexforge display gluing between grids    3 and    0")
# Six nodes of the glued face, an octagon of eight sides each.
more_lines "$glued" "$unglued" 48
# The draw picture adds a hexagon of six sides for each of them.
plain=$(picture "$d" "Hexforge Draw")
if [ -n "$plain" ]; then
  want=$(($(segments "$plain") + 36)) found=0
  for f in "$d"/gl[0-9][0-9][0-9]; do [ "$(segments "$f")" = "$want" ] && found=1; done
  [ "$found" = 1 ] || fail "no draw picture with six hexagons over $plain"
fi
[ "$(grep -c "^ warning - no gluings found" "$d/out")" -ge 1 ] || fail "no warning for grid 3"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all face picture checks passed"
