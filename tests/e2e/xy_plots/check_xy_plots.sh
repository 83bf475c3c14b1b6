#!/usr/bin/env bash
# The x-y plots of the curve window: runs command files through the hexforge
# binary without windows, reads the coordinates of the PostScript family
# files they write (plot_file.py) and has Ghostscript read every file.
#
#   check_xy_plots.sh HEXFORGE      exit 77 when gs or python3 is missing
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
  echo "[exit $?]" >> "$work/$name/out"
}
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }
check() { python3 "$here/plot_file.py" "$@" || fail "check $*"; }
# Every family file: a complete EPS file that Ghostscript reads.
read_all() {
  for f in "$work/$1"/"$2"[0-9][0-9][0-9]; do
    [ "$(tail -1 "$f")" = "%%EOF" ] || fail "$f has no trailer"
    out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$f" 2>&1)
    [ $? = 0 ] || fail "gs exit for $f: $out"
    grep -q Error <<< "$out" && fail "gs error for $f: $out"
  done
}
frame="121.68 200.16 582.48 200.16"

# One 2D curve over all of "lv": the squared window of its points.
run_case curve "postscri cw" "ld 1 lp2 0 0 1 1 2 0 ;" lv
has_line "$work/curve/out" "  NORMAL TERMINATION"
f="$work/curve/cw001"
check "$f" text "Hexforge 2D curves  "
check "$f" text x
check "$f" text z
check "$f" segment $frame
check "$f" segment 121.68 660.96 582.48 660.96
check "$f" segment 121.68 200.16 121.68 660.96
check "$f" segment 582.48 200.16 582.48 660.96
check "$f" polyline 124.41 316.73 352.08 544.39 579.75 316.73
check "$f" text 1
read_all curve cw

# A load curve, a density with its five nodes, and two 2D curves on one
# another: the second number takes the middle, the first moves to a point.
run_case plots "postscri pp" "lcd 1 0 0 1 1 2 0.5 ;" "lcv 1" "ndd 1 ndlp 0 1 1 3 2 1 ;" "dndd 1 5" \
  "ld 1 lp2 0 0 1 1 2 0 ;" "ld 2 lp2 0 0 1 1 2 0 ;" "lvi 2 1 ;"
has_line "$work/plots/out" "  NORMAL TERMINATION"
check "$work/plots/pp001" text "Hexforge LOAD CURVE "
check "$work/plots/pp001" text Time
check "$work/plots/pp001" text Load
check "$work/plots/pp001" segment $frame
check "$work/plots/pp002" text "Hexforge Nodal Distribution Function"
check "$work/plots/pp002" text "Hexforge Nodal Density Function"
check "$work/plots/pp002" vertical 568.80 614.88 5
# The shortened frame of the density plot: no top edge.
check "$work/plots/pp002" no-segment 121.68 660.96 582.48 660.96
check "$work/plots/pp002" segment 121.68 200.16 121.68 522.72
check "$work/plots/pp003" text 2 352.08 546.79
check "$work/plots/pp003" text 1 124.41 319.13
read_all plots pp

# In the merge phase: no frame with "nofr", the exact "gset" window (x -1
# to 3, z -1.5 to 2.5); "fram" brings the frame back; "dndd" with the last
# definition and node count given, in a later redraw too.
run_case merged "ld 1 lp2 0 0 1 1 2 0 ;" "ndd 1 ndlp 0 1 1 3 2 1 ;" "block 1 2;1 2;1 2;0 1;0 1;0 1;" endpart \
  merge "postscri mm" nofr "gset 1 0.5 4" lv fram "dndd 1 3" "gset 0 0 0" lv end
has_line "$work/merged/out" "  NORMAL TERMINATION"
check "$work/merged/mm001" no-segment $frame
check "$work/merged/mm001" polyline 236.88 372.96 352.08 488.16 467.28 372.96
check "$work/merged/mm001" text "Hexforge 2D curves  "
check "$work/merged/mm002" segment $frame
check "$work/merged/mm002" vertical 568.80 614.88 3
check "$work/merged/mm003" polyline 124.41 316.73 352.08 544.39 579.75 316.73
read_all merged mm

# "lcv 0" reaches the plot, which refuses it and still ends its file; a
# constant load curve of 1 has a y range without extent, widened to 0 .. 2
# (its line across the middle of the plot).
run_case flat "postscri zz" "lcv 0" "lcd 2 0 1 3 1 ;" "lcv 2"
has_line "$work/flat/out" " error - load curve number        0 out of range"
has_line "$work/flat/out" "  ERROR TERMINATION"
check "$work/flat/zz002" polyline 130.54 430.56 573.62 430.56
grep -q nan "$work/flat/zz002" && fail "zz002 holds nan"
read_all flat zz

# Four curves on one another: the first number takes the middle, the next
# two the first and the last point; the fourth finds no free place and its
# curve is drawn without it.
run_case crowded "postscri cc" "ld 1 lp2 0 0 1 1 2 0 ;" "ld 2 lp2 0 0 1 1 2 0 ;" "ld 3 lp2 0 0 1 1 2 0 ;" \
  "ld 4 lp2 0 0 1 1 2 0 ;" "lvi 1 2 3 4 ;"
check "$work/crowded/cc001" text 1 352.08 546.79
check "$work/crowded/cc001" text 2 124.41 319.13
check "$work/crowded/cc001" text 3 579.75 319.13
check "$work/crowded/cc001" no-text 4
[ "$(grep -c '352.08   544.39 l' "$work/crowded/cc001")" = 8 ] || fail "cc001 lacks a curve"
read_all crowded cc

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "xy plots: all checks passed"
