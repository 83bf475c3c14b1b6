#!/usr/bin/env bash
# Surfaces and 3D curves of the draw picture: the picture files of "draw"
# grow by the lines of the surfaces dsd/asd show and the curves dcd/acd
# show, shrink again when they are removed, and Ghostscript reads them.
#
#   check_surface_lines.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$work" || exit 1
printf '%s\n' "sd 1 sphe 0.5 0.5 0.5 0.4" "sd 2 plan 0.5 0.5 0.5 0 0 1" \
  "curd 1 lp3 0 0 1 1 0 1 1 1 1 ; ;" \
  "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" merge "postscri sl" \
  "poor" draw "dsd 2" draw "asd 1" draw "rasd" draw "dcd 1" draw "racd" draw end > case.hf
env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1 || fail "exit $?"
grep -qxF "  NORMAL TERMINATION" out || fail "no normal termination"
# The last file of each command's pictures (a command that redraws writes
# its own file before the draw).
lines() { grep -c ' l$' "$1"; }
files=(sl0*)
[ "${#files[@]}" -ge 6 ] || fail "only ${#files[@]} picture files"
for f in "${files[@]}"; do
  out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$f" 2>&1)
  [ $? = 0 ] || fail "gs exit for $f: $out"
  grep -q Error <<< "$out" && fail "gs error for $f: $out"
done
# Files in order: draw (mesh), dsd 2 redraw, draw, asd 1 redraw, draw, ...;
# the draw files are the odd-numbered ones.
mesh=$(lines sl001) plane=$(lines sl003) both=$(lines sl005) none=$(lines sl007)
curve=$(lines sl009) nocurve=$(lines sl011)
echo "mesh $mesh plane $plane both $both none $none curve $curve nocurve $nocurve"
[ "$plane" -gt "$mesh" ] || fail "dsd 2: the plane adds no lines ($plane <= $mesh)"
[ "$both" -gt "$plane" ] || fail "asd 1: the sphere adds no lines ($both <= $plane)"
[ "$none" = "$mesh" ] || fail "rasd: the surfaces stay ($none != $mesh)"
[ "$curve" = $((mesh + 2)) ] || fail "dcd 1: the curve's two segments ($curve != $mesh + 2)"
[ "$nocurve" = "$mesh" ] || fail "racd: the curve stays ($nocurve != $mesh)"
[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all surface line checks passed"
