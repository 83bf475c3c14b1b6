#!/usr/bin/env bash
# Located elements and nodes, boundary velocities, outlets, part labels,
# springs, point masses and node sets over the display picture: runs one
# command file without windows and checks the captions and strokes of the
# family files it writes, and that Ghostscript reads each of them.
#
#   check_marks_pictures.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap '[ "${KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }
lacks_line() { ! grep -qxF -- "$2" "$1" || fail "$1 has the line '$2'"; }
readable() {
  [ -s "$1" ] || { fail "no file $1"; return; }
  out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$1" 2>&1)
  [ $? = 0 ] || fail "gs exit for $1: $out"
  grep -q Error <<< "$out" && fail "gs error for $1: $out"
}
segments() { grep -c ' l$' "$1"; }
# caption FILE TEXT: the family file shows TEXT.
caption() { grep -qF -- "($2) show" "$1" || fail "$1 lacks the caption '$2'"; }

# Every "la"/"co" redraws the plain picture and every "disp" the asked one,
# so the attribute pictures are the even files of the family.
cat > "$work/case.hf" << 'END'
block 1 3;1 3;1 3;0 1;0 1;0 1;
bv 2 1 1 2 2 2 1 0.5 0
bv 1 1 2 2 2 2 0 0 6
ol 1 1 2 2 2 2
nset 1 1 2 2 1 2 = edge
endpart
merge
npm 1 0.5 0.5 1.5 2.0 ;
pm 25 1.0 ;
spring 1 n1 19 n2 27 dx1 ;
postscri mk
la loc3d 1
disp
la locnd 5
disp
co bv
disp
co ol
disp
la parts
disp
co sp 0
disp
co pm
disp
la nodeset edge
disp
la nodeset nosuch
disp
co sp 4
disp
nsetinfo
end
END
(cd "$work" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
echo "[exit $?]" >> "$work/out"
has_line "$work/out" "  NORMAL TERMINATION"
has_line "$work/out" " warning - Springs/Dampers does not exist"
has_line "$work/out" " Node Set edge     Has        3 Nodes"
lacks_line "$work/out" " Node Set nosuch   Has        0 Nodes"
for n in 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20; do readable "$work/mk0$n"; done
# The plain picture: the draw redraw of the unknown set, its caption alone
# (the draw redraws of "co bv" and "co sp" draw their arrows and springs).
plain=$(segments "$work/mk017")
caption "$work/mk002" "Hexforge display marked 3D element       1"
caption "$work/mk004" "Hexforge display marked node       5"
caption "$work/mk006" "Hexforge display boundary velocities at  6.000E+00"
caption "$work/mk008" "Hexforge display outlets"
caption "$work/mk010" "Hexforge display parts"
caption "$work/mk012" "Hexforge display Numbered Springs/Dampers"
caption "$work/mk014" "Hexforge display Point Masses"
caption "$work/mk016" "Hexforge Display Node Set edge    "
caption "$work/mk018" "Hexforge Display Node Set nosuch  "
# The top face's arrow and outlet diagonals, the spring on the top face and the numbered mass
# above it are drawn over the plain picture; the unknown set and the
# missing spring definition draw nothing.
[ "$(segments "$work/mk006")" -gt "$plain" ] || fail "no boundary velocity arrow"
[ "$(segments "$work/mk008")" -gt "$plain" ] || fail "no outlet diagonals"
[ "$(segments "$work/mk012")" -gt "$plain" ] || fail "no numbered spring"
grep -qF "(1) show" "$work/mk012" || fail "numbered spring 1 not labelled"
[ "$(segments "$work/mk014")" -gt "$plain" ] || fail "no point mass"
[ "$(segments "$work/mk018")" = "$plain" ] || fail "the unknown node set draws strokes"
grep -q "(Hexforge" "$work/mk020" && fail "a missing spring definition has a caption"

# The same model in the draw picture: an arrow of three strokes on each of
# the eight velocity faces; the numbered spring's two hexagons and segment.
mkdir "$work/draw"
sed -n '1,/^pm /p' "$work/case.hf" > "$work/draw/case.hf"
printf '%s\n' "spring 1 n1 19 n2 27 dx1 ;" "postscri dd" draw "co bv" draw "co sp 0" draw "co sp 1" draw end \
  >> "$work/draw/case.hf"
(cd "$work/draw" && env -u DISPLAY HOME="$work/draw" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
has_line "$work/draw/out" "  NORMAL TERMINATION"
[ "$(grep -cxF " warning - Springs/Dampers does not exist" "$work/draw/out")" = 2 ] || fail "draw: not one spring warning a picture"
for n in 1 3 5 7; do readable "$work/draw/dd00$n"; done
caption "$work/draw/dd003" "Hexforge draw boundary velocities at  6.000E+00"
caption "$work/draw/dd005" "Hexforge draw Numbered Springs/Dampers"
[ "$(segments "$work/draw/dd003")" = $(( $(segments "$work/draw/dd001") + 24 )) ] || fail "draw: not 8 velocity arrows"
[ "$(segments "$work/draw/dd005")" = $(( $(segments "$work/draw/dd001") + 13 )) ] || fail "draw: not one numbered spring"
grep -qF "(1) show" "$work/draw/dd005" || fail "draw: numbered spring 1 not labelled"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; cat "$work/out" >&2; exit 1; }
echo "all marked item, velocity, spring, mass and node set picture checks passed"
