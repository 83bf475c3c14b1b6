#!/usr/bin/env bash
# Times the CFX4 grid file of a 100 x 100 x 100-cell part cut by supblk into
# 1,000 blocks of 10 x 10 x 10 cells (1,331,000 vertices): the run under the
# cfx4 format (super-block end of part, merge, "write") against the same
# part under the default format (its ordinary end of part, merge) plus a
# loop printing 1,331,000 vertex lines with fprintf (hf_benchmarks'
# Cfx4VertexPrintLoop). Prints the best of $RUNS (default 3) wall times and
# user + system CPU times, the ratio of the CFX4 run to that sum (target at
# most 3), the thread count and the transparent huge page setting.
# Usage: bench/run_cfx4_write.sh [path/to/hexforge] [path/to/hf_benchmarks]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(readlink -f "${1:-$here/../build-rel/hexforge}")"
benchmarks="$(readlink -f "${2:-$(dirname "$hexforge")/bench/hf_benchmarks}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-3}

indices=$(seq -s ' ' 1 10 101)
coordinates=$(awk 'BEGIN { for (n = 0; n <= 10; ++n) printf "%s%g", (n ? " " : ""), n / 10 }')
part="block $indices ; $indices ; $indices ; $coordinates ; $coordinates ; $coordinates ;"
printf '%s\n' "$part" endpart merge end > "$work/default.hf"
{
  echo cfx4
  echo "$part"
  for k in $(seq 1 10); do
    for j in $(seq 1 10); do
      for i in $(seq 1 10); do echo "supblk $i $j $k $((i + 1)) $((j + 1)) $((k + 1))"; done
    done
  done
  printf '%s\n' endpart merge write end
} > "$work/cfx4.hf"

# best NAME ARGS...: the best wall and CPU seconds of $runs runs.
best() {
  local file=$1 best_wall="" best_cpu=""
  shift
  for _ in $(seq "$runs"); do
    (cd "$work" && /usr/bin/time -f "%e %U %S" -o "$work/time" "$hexforge" -nogui "i=$file" "$@" > "$work/out" 2>&1) ||
      { cat "$work/out"; return 1; }
    read -r wall user sys < "$work/time"
    best_wall=$(awk -v a="$wall" -v b="$best_wall" 'BEGIN { print (b == "" || a < b) ? a : b }')
    best_cpu=$(awk -v a="$user" -v s="$sys" -v b="$best_cpu" 'BEGIN { c = a + s; print (b == "" || c < b) ? c : b }')
  done
  echo "$best_wall $best_cpu"
}

read -r default_wall default_cpu <<< "$(best default.hf)"
read -r cfx4_wall cfx4_cpu <<< "$(best cfx4.hf o=grid.geo)"
grep -q "       1 OUTPUT FILE(S) WRITTEN" "$work/out" || { echo "the cfx4 run wrote no file"; cat "$work/out"; exit 1; }
lines=$(grep -c '^  ' "$work/grid.geo")
[ "$lines" = 1331000 ] || { echo "grid.geo holds $lines vertex lines, not 1331000"; exit 1; }
loop=$("$benchmarks" --benchmark_filter='^Cfx4VertexPrintLoop$' --benchmark_repetitions="$runs" \
         --benchmark_format=csv 2>/dev/null |
       awk -F, '$1 ~ /^"Cfx4VertexPrintLoop"$/ || $1 ~ /^Cfx4VertexPrintLoop$/ { t = $3 / 1000; if (b == "" || t < b) b = t }
                END { print b }')

printf '%-34s %10s %10s\n' "run" "wall (s)" "CPU (s)"
printf '%-34s %10s %10s\n' "default end of part" "$default_wall" "$default_cpu"
printf '%-34s %10s %10s\n' "vertex print loop" "$loop" "$loop"
printf '%-34s %10s %10s\n' "cfx4 end of part and write" "$cfx4_wall" "$cfx4_cpu"
awk -v c="$cfx4_wall" -v d="$default_wall" -v l="$loop" -v cc="$cfx4_cpu" -v dc="$default_cpu" \
  'BEGIN { printf "ratio (wall, CPU): %.2f, %.2f (target at most 3)\n", c / (d + l), cc / (dc + l) }'
echo "threads: $(nproc) cores, hexforge runs one thread"
echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
