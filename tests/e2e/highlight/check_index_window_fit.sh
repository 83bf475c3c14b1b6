#!/usr/bin/env bash
# The computational window of a plate part is fitted to its index lattice:
# "plate 1 3 5 ; 1 3 ; 0 1 2 ; 0 1 ;" drawn with "comp" spans page x 48.40
# to 563.60 and y 267.20 to 524.80 (the lattice's scale and centre); after
# "zf 2", "r 0.1" and "rest" the last picture spans the same box again.
# Ghostscript must read every file.
#
#   check_index_window_fit.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "check_index_window_fit.sh: gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

printf '%s\n' "plate 1 3 5 ; 1 3 ; 0 1 2 ; 0 1 ;" comp "postscri ix" draw "zf 2" "r 0.1" rest draw \
  endpart merge end > "$work/case.hf"
(cd "$work" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
grep -qxF "  NORMAL TERMINATION" "$work/out" || fail "the run did not end normally"

# box FILE: the extent of the move and line points of the picture.
box() {
  awk '$NF == "m" || $NF == "l" { x = $1; y = $2; if (n++ == 0) { x0 = x1 = x; y0 = y1 = y }
         if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y }
       END { printf "%.2f %.2f %.2f %.2f\n", x0, x1, y0, y1 }' "$1"
}
near_box() {  # FILE: within 0.02 of the lattice box
  read -r x0 x1 y0 y1 <<< "$(box "$1")"
  awk -v a="$x0" -v b="$x1" -v c="$y0" -v d="$y1" 'BEGIN {
    ok = (a - 48.40)^2 < 0.0004 && (b - 563.60)^2 < 0.0004 && (c - 267.20)^2 < 0.0004 && (d - 524.80)^2 < 0.0004
    exit ok ? 0 : 1 }' || fail "$1 spans $x0..$x1 x $y0..$y1, not 48.40..563.60 x 267.20..524.80"
}
first="$work/ix001"
last=$(ls "$work"/ix0* 2>/dev/null | sort | tail -1)
[ -f "$first" ] || { fail "no picture file ix001"; echo "$failures check(s) failed" >&2; exit 1; }
near_box "$first"
[ "$last" != "$first" ] || fail "zf, r and rest drew no further picture"
near_box "$last"
zoomed="$work/ix002"
[ "$(box "$zoomed")" != "$(box "$first")" ] || fail "zf 2 left the lattice box as it was"
for f in "$work"/ix0*; do
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile="$f.png" "$f" > /dev/null 2>&1 ||
    fail "$(basename "$f"): Ghostscript failed"
done
[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "index window fit: all checks passed"
