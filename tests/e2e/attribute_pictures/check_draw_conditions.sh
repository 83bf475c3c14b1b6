#!/usr/bin/env bash
# Constraint and condition draw pictures: runs small command files without
# windows and checks the captions and hexagons of the family files they
# write, and that Ghostscript reads them.
#
#   check_draw_conditions.sh HEXFORGE      exit 77 when gs is not installed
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
}
render() {
  [ -s "$1" ] || { fail "no file $1"; return; }
  out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$1" 2>&1) ||
    fail "gs exit for $1: $out"
}
lines() { grep -c ' l$' "$1"; }

block="block 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;"
# The constrained node of a block against the bare model: one hexagon (six
# more lines) around the node's page point, under the caption.
run_case fixed "$block" "b 1 1 2 1 1 2 dx 1 ;" endpart merge "postscri bb" draw "co dx" "postscri cc" draw end
f=$work/fixed
grep -qxF "  NORMAL TERMINATION" "$f/out" || fail "fixed: no normal termination"
grep -qF "(Hexforge x-displacement constraint) show" "$f/cc001" || fail "fixed: no caption"
[ $(($(lines "$f/cc001") - $(lines "$f/bb001"))) = 6 ] || fail "fixed: not one hexagon"
for p in "184.29   280.05" "178.53   277.17" "178.53   271.41" "184.29   268.53" "190.05   271.41" "190.05   277.17"; do
  grep -qF "$p" "$f/cc001" || fail "fixed: no hexagon corner $p"
done
render "$f/cc001"

# A sliding interface that is not defined draws no caption and no marker.
run_case sliding "$block" endpart merge "postscri bb" draw "co si 4 m" "postscri ss" draw end
s=$work/sliding
[ "$(lines "$s/ss001")" = "$(lines "$s/bb001")" ] || fail "sliding: markers drawn"
grep -q "slide surface" "$s/ss001" && fail "sliding: a caption drawn"
render "$s/ss001"

# Element axes of a 2 x 2 x 1 block: three axes an element, the caption
# with the chosen letters laid into its gap.
run_case axes "block 1 3 ; 1 3 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" endpart merge "postscri bb" draw "co or rst" "postscri aa" draw end
a=$work/axes
[ $(($(lines "$a/aa001") - $(lines "$a/bb001"))) = 12 ] || fail "axes: not three axes for each of four elements"
grep -qF "(Hexforge draw element local     axis) show" "$a/aa001" || fail "axes: no caption"
grep -qF "(                              t     ) show" "$a/aa001" || fail "axes: no t letter"
render "$a/aa001"

[ "$failures" = 0 ] || exit 1
echo "draw condition pictures: all checks passed"
