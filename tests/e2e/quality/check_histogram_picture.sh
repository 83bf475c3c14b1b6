#!/usr/bin/env bash
# The measure histogram drawn into a picture file: with a PostScript family
# chosen, each merge-phase measure writes the next file of the family with
# the graph's title, labels and its polyline of 300 segments.
#
#   check_histogram_picture.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

printf '%s\n' "block 1 3;1 3;1 3;0 1;0 1;0 1;" "pa 2 2 2 x 0.7" merge "postscri hist" \
  "measure volume" "measure warp" end > "$work/case.hf"
(cd "$work" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
grep -qxF "  NORMAL TERMINATION" "$work/out" || fail "the run did not end normally"
grep -q "cannot open" "$work/out" && fail "a measure asked for a window"
for f in hist001 hist002; do
  [ -f "$work/$f" ] || { fail "no $f"; continue; }
  [ "$(head -1 "$work/$f")" = "%!PS-Adobe-2.0 EPSF-2.0" ] || fail "$f: first line"
  # The polyline and the four sides of the plot box.
  [ "$(grep -c ' l$' "$work/$f")" -ge 304 ] || fail "$f: fewer than 304 line-tos"
done
grep -q '(ELEMENT VOLUMES) show$' "$work/hist001" || fail "hist001: title"
grep -q '(Volume) show$' "$work/hist001" || fail "hist001: x label"
grep -q '(SURFACE WARPAGE) show$' "$work/hist002" || fail "hist002: title"
grep -q '(quads) show$' "$work/hist002" || fail "hist002: y label"
# The count axis, drawn after its label: from 0 (never below) to the tallest
# bin (the 4 elements of the volume graph) and 2.5 per cent above it.
count_axis() { awk '/\((Elements|quads)\) show$/ { getline a; getline b; print a; print b }' "$work/$1" | sed 's/.* m //'; }
for f in hist001 hist002; do
  [ "$(count_axis $f | head -1)" = "(0.000E+00) show" ] || fail "$f: the count axis does not start at 0"
done
[ "$(count_axis hist001 | tail -1)" = "(4.100E+00) show" ] || fail "hist001: the top of the count axis"
if command -v gs > /dev/null; then
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage "$work/hist001" > /dev/null 2>&1 || fail "gs refuses hist001"
fi
[ "$failures" -eq 0 ] || exit 1
echo "histogram pictures: ok"
