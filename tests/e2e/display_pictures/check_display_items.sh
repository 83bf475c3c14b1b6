#!/usr/bin/env bash
# Curves, surfaces, selected element faces and 20-node bricks in the
# hidden-line display picture: runs small command files without windows and
# looks at the line-tos and the ink of the family files they write.
#
#   check_display_items.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
command -v python3 > /dev/null || { echo "python3 is not installed" >&2; exit 77; }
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
  grep -qxF "  NORMAL TERMINATION" "$work/$name/out" || fail "$name: no normal termination"
}
segments() { grep -c ' l$' "$1"; }
# ink FILE X0 X1 Y0 Y1: dark pixels of FILE inside the box of PostScript points.
ink() {
  local f=$1
  shift
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pgmraw -r72 -dEPSCrop -sOutputFile="$f.pgm" "$f" > /dev/null 2>&1 ||
    { fail "gs cannot read $f"; echo 0; return; }
  python3 "$here/ink_in_box.py" "$f" "$f.pgm" "$@"
}

cube="block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;"
# A strip along the left edge of the cube's back face, as the view shows it.
back_edge="196 200 300 490"

# A curve on the cube's front face is drawn; one inside the cube is hidden.
run_case curves "curd 1 lp3 0.2 0.2 1 0.8 0.8 1 ; ;" "curd 2 lp3 0.2 0.2 0.5 0.8 0.8 0.5 ; ;" "$cube" endpart \
  merge "postscri no" disp "dcd 1" "postscri fr" disp "racd" "dcd 2" "postscri in" disp end
none=$(segments "$work/curves/no001") front=$(segments "$work/curves/fr001") inside=$(segments "$work/curves/in001")
[ "$front" -gt "$none" ] || fail "the curve on the front face adds no line ($front <= $none)"
[ "$inside" = "$none" ] || fail "the curve inside the cube is drawn ($inside != $none)"

# Beams of three elements lying on the cube's front face, which faces the
# eye: line and face share every depth, and a line at the depth of the face
# under it is seen, as much as the same beams in front of the cube. Beams
# inside the cube are hidden.
# beams_case NAME Z FAMILY: the cube and the beams at depth Z (none for "-").
beams_case() {
  local beams=()
  [ "$2" = - ] || beams=(beam "rt 0.1 0.3 $2 ;" "rt 0.9 0.3 $2 ;" "rt 0.5 2 $2 ;" "bm 1 2 3 1 0 3" endpart)
  run_case "$1" "$cube" endpart "${beams[@]}" merge "postscri $3" disp end
}
beams_case beams - bn
beams_case beams_on 1 bo
beams_case beams_front 2 bf
beams_case beams_inside 0.5 bi
none=$(segments "$work/beams/bn001")
[ "$(segments "$work/beams_front/bf001")" = $((none + 3)) ] || fail "beams in front: not 3 lines more than $none"
[ "$(segments "$work/beams_on/bo001")" = $((none + 3)) ] ||
  fail "beams on the face: $(segments "$work/beams_on/bo001") lines, not $((none + 3))"
[ "$(segments "$work/beams_inside/bi001")" = "$none" ] || fail "beams inside the cube are drawn"

# A shown sphere: its interior lines go with sdint off.
run_case sphere "sd 1 sphe 0.5 0.5 3 0.4" "$cube" endpart merge "dsd 1" "sdint on" "postscri sn" disp \
  "sdint off" "postscri sf" disp end
on=$(segments "$work/sphere/sn001") off=$(segments "$work/sphere/sf001")
[ "$off" -gt 0 ] && [ "$((on - off))" -ge 100 ] || fail "sdint off: $off line-tos, on: $on"

# Element faces selected by elm: the hidden back edges are drawn dashed.
run_case elm "$cube" "mea 0 0 0 0 0 0 volume" endpart merge "postscri ne" disp "elm 0.5 1.5" "postscri el" disp end
[ "$(ink "$work/elm/el001" $back_edge)" -gt 0 ] || fail "elm: no dashed back edge"
[ "$(ink "$work/elm/ne001" $back_edge)" = 0 ] || fail "without elm the back edge is drawn"
grep -q '^ *184.29 *274.29 l$\|^ *184.29 *274.29 m$' "$work/elm/el001" || fail "elm: no front outline"

# A 20-node brick: the front outline runs through the midside nodes, the
# back edges are hidden (poor draws them).
run_case brick20 quadrati "$cube" endpart merge "postscri qd" disp "postscri qp" poor end
grep -q '^ *306.00 *517.71 l$' "$work/brick20/qd001" || fail "20-node brick: no line to the top midside node"
grep -q '^ *184.29 *396.00 l$' "$work/brick20/qd001" || fail "20-node brick: no line to the left midside node"
[ "$(ink "$work/brick20/qd001" $back_edge)" = 0 ] || fail "20-node brick: back edge drawn"
[ "$(ink "$work/brick20/qp001" $back_edge)" -gt 0 ] || fail "20-node brick: poor lacks the back edge"

# The exploded model: the small block moved aside by its part's offset no
# longer hides the middle of the big block, and its own back faces stay hidden.
big="block 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;"
small="block 1 2 ; 1 2 ; 1 2 ; 0.25 0.75 ; 0.25 0.75 ; 2 3 ;"
run_case exploded "$big" endpart "$small" endpart merge "pexp 1.5 0 0 2 ; ;" "postscri xe" disp end
grep -q '(Hexforge exploded display) show' "$work/exploded/xe001" || fail "exploded: no caption"
[ "$(ink "$work/exploded/xe001" 283 329 373 419)" -gt 0 ] || fail "exploded: the moved block still hides the middle"
[ "$(segments "$work/exploded/xe001")" -gt 20 ] || fail "exploded: too few lines"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all display item checks passed"
