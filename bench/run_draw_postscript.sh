#!/usr/bin/env bash
# Times "draw" of a 100 x 100 x 100-brick block with a PostScript family open
# through the hexforge binary without windows: the CPU time of a run that
# draws $REPEAT (default 4) pictures less that of the same run without them,
# per picture, the median of $RUNS (default 5) interleaved rounds. The floor
# is PlainMoveLineToChars of hf_benchmarks (the "%8.2f %8.2f m" and "l" lines
# through std::to_chars, 480,000 lines) per line, times the path lines of one
# picture file. Prints both, the spread and the ratio (aim at most 2).
# Usage: bench/run_draw_postscript.sh [hexforge] [hf_benchmarks]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
benchmarks="$(realpath "${2:-$(dirname "$hexforge")/hf_benchmarks}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs="${RUNS:-5}"
repeat="${REPEAT:-4}"
mkdir -p "$work/base" "$work/draw"
cube="block 1 101 ; 1 101 ; 1 101 ; 0 1 ; 0 1 ; 0 1 ;"
printf '%s\n' "$cube" endpart merge "postscri pict" end > "$work/base/case.hf"
{
  printf '%s\n' "$cube" endpart merge "postscri pict"
  for _ in $(seq "$repeat"); do echo draw; done
  echo end
} > "$work/draw/case.hf"
: > "$work/per_picture"
: > "$work/floor"
for _ in $(seq "$runs"); do
  rm -f "$work"/base/pict* "$work"/draw/pict*
  b=$(python3 "$here/run_cpu_seconds.py" "$hexforge" "$work/base" case.hf)
  d=$(python3 "$here/run_cpu_seconds.py" "$hexforge" "$work/draw" case.hf)
  grep -q "NORMAL TERMINATION" "$work/draw/out" || { echo "draw run did not end normally" >&2; exit 1; }
  awk -v b="$b" -v d="$d" -v k="$repeat" 'BEGIN { printf "%.1f\n", (d - b) * 1000 / k }' >> "$work/per_picture"
  "$benchmarks" --benchmark_filter='^PlainMoveLineToChars$' --benchmark_format=csv --benchmark_min_time=0.2 \
    2>/dev/null | grep -E '^"Plain' | cut -d, -f4 >> "$work/floor"
done
lines=$(grep -cE ' [ml]$' "$work/draw/pict001")
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.1f %.1f %.1f\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
read -r p p_lo p_hi < <(median "$work/per_picture")
read -r f f_lo f_hi < <(median "$work/floor")
echo "rounds $runs, pictures a run $repeat, path lines a picture $lines"
echo "threads 1, thp $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null), load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v p="$p" -v lo="$p_lo" -v hi="$p_hi" -v f="$f" -v flo="$f_lo" -v fhi="$f_hi" -v n="$lines" 'BEGIN {
  floor = f * n / 480000
  printf "draw %.1f ms (%.1f to %.1f); floor %.1f ms (%.1f to %.1f ms for 480,000 lines); ratio %.2f (aim 2)\n",
         p, lo, hi, floor, flo, fhi, p / floor
}'
