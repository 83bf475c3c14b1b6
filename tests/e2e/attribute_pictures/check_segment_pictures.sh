#!/usr/bin/env bash
# Segment, load and failure-plane display pictures: runs small models
# through the hexforge binary without windows and checks the captions and
# glyph strokes of the family files they write, and that Ghostscript reads
# every file.
#
#   check_segment_pictures.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run_case() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "$@" > "$work/$name/case.hf"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  echo "[exit $?]" >> "$work/$name/out"
  grep -qxF "  NORMAL TERMINATION" "$work/$name/out" || fail "$name did not end normally"
  for f in "$work/$name"/pp[0-9][0-9][0-9]; do
    out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$f" 2>&1) ||
      fail "gs exit for $f: $out"
  done
}
# caption NAME FILE TEXT: the file shows the caption exactly.
caption() { grep -qF "($3) show" "$work/$1/$2" || fail "$1/$2 lacks the caption '$3'"; }
strokes() { grep -c ' l$\| s$\|lineto' "$work/$1/$2"; }
# more NAME FILE N: the file has N strokes more than the plain display.
more() {
  local base extra
  base=$(strokes "$1" pp001)
  extra=$(( $(strokes "$1" "$2") - base ))
  [ "$extra" = "$3" ] || fail "$1/$2 adds $extra strokes, not $3"
}

# Two failure planes: plane 1 on the top face (stresses 10 and 20, two
# segments each), plane 2 on the hidden bottom face (stress 40). Each
# picture finds the minimum of its own plane; the top face shows four
# crosses of two strokes.
run_case planes "plane 1 0 0 1 0 0 1 0.01 syf" "plane 2 0 0 0 0 0 1 0.01 syf" \
  "block 1 2 3;1 2 3;1 3;0 0.5 1;0 0.5 1;0 1;" \
  "syf 1 1 2 2 3 2 1 10.0" "syf 2 1 2 3 3 2 1 20.0" "syf 1 1 1 3 3 1 2 40.0" \
  "nr 1 1 2 3 3 2" "iss 1 1 1 3 3 1" endpart merge "rx 20" "ry 30" "postscri pp" disp \
  "co syf 1" disp "co syf 2" disp "co syf 1" disp "co nr" disp "co iss" disp end
caption planes pp003 "symmetry plane w/failure  1, min. stress   1.0000E+01"
caption planes pp005 "symmetry plane w/failure  2, min. stress   4.0000E+01"
caption planes pp007 "symmetry plane w/failure  1, min. stress   1.0000E+01"
more planes pp003 8
more planes pp005 0
caption planes pp009 "Hexforge display nonreflecting boundary"
more planes pp009 32
# The interface segments lie on the hidden bottom face: the caption alone.
caption planes pp011 "Hexforge display interface segments"
more planes pp011 0

# Pressures 2 and -1 of curve 1, a sliding interface with both sides, a
# flux and a force: the captions carry the largest magnitudes.
run_case loads "sid 1 sv ;" "block 1 3;1 3;1 3;0 1;0 1;0 1;" \
  "pr 1 1 2 2 2 2 1 2.0" "pr 1 1 1 2 1 2 1 -1.0" "si 1 1 2 2 2 2 1 m ;" "si 1 1 1 1 2 2 1 s ;" \
  "fl 1 1 2 2 2 2 1 1.0" "fc 2 2 2 2 2 2 1 10.0 1 0 0" endpart merge "rx 20" "ry 30" "postscri pp" disp \
  "co pr 1" disp "co si 1 b" disp "co si 1 s" disp "co fl" disp "co fc 1" disp end
caption loads pp003 "Hexforge display pressure  1 at  2.000E+00"
caption loads pp005 "Hexforge display slide surface  1"
caption loads pp007 "Hexforge display  slave slide surface  1"
caption loads pp009 "Hexforge display flux"
caption loads pp011 "Hexforge display forces      1 at  1.000E+01"
for f in pp003 pp005 pp009 pp011; do
  [ "$(strokes loads $f)" -gt "$(strokes loads pp001)" ] || fail "loads/$f draws no glyph"
done

# The same pressures on a curve with an arrival-time entry: both passes take
# the entry's factors (1 at every corner here), so the arrows are divided by
# the largest of those, not by the records' 2.
run_case arrival "arri 1 point 0 0 0 cosine ;" "block 1 3;1 3;1 3;0 1;0 1;0 1;" \
  "pr 1 1 2 2 2 2 1 2.0" "pr 1 1 1 2 1 2 1 -1.0" endpart merge "rx 20" "ry 30" "postscri pp" disp \
  "co pr 1" disp end
caption arrival pp003 "Hexforge display pressure  1 at  1.000E+00"
[ "$(strokes arrival pp003)" -gt "$(strokes arrival pp001)" ] || fail "arrival/pp003 draws no arrow"
# Surface-normal constraints of the top face's nine nodes: one local axis
# arrow (three strokes) a node in the constrained direction, none in another.
run_case local "block 1 3;1 3;1 3;0 1;0 1;0 1;" "sfb 1 1 2 2 2 2 m n n ;" endpart merge "rx 20" "ry 30" \
  "postscri pp" disp "co sfb dz" disp "co sfb dx" disp end
caption local pp003 "Hexforge display local system z-displacement constraint"
more local pp003 27
caption local pp005 "Hexforge display local system x-displacement constraint"
more local pp005 0

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all segment picture checks passed"
