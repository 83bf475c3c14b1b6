#!/usr/bin/env bash
# Times igesfile reading generated IGES files of lines (entity 110) of about
# 10 000 and 100 000 lines (three lines an entity: two directory lines and one
# parameter line). Each case runs with and without the igesfile command; the
# difference of the wall times (the best of five runs each) is the reading
# time. Prints entities a second and the ratio of the time per entity at
# 100 k lines to that at 10 k (linear: near 1).
# Usage: bench/iges_read_bench.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build-rel/hexforge}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-5}

best_time() {  # best wall time (s) of $runs runs of a command file in $work
  local file=$1 best=""
  for _ in $(seq "$runs"); do
    local start=$EPOCHREALTIME
    (cd "$work" && "$hexforge" -nogui "i=$file" > "$work/out" 2>&1) || { cat "$work/out"; return 1; }
    local t; t=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
    best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$best"
}

printf '%8s %9s %10s %10s %14s %12s\n' "lines" "entities" "base (s)" "read (s)" "entities/s" "ns/entity"
declare -A per_entity
for lines in 10000 100000; do
  entities=$((lines / 3))
  awk -v n="$entities" 'BEGIN {
    printf "%-72sS%7d\n", "generated lines", 1
    printf "%-72sG%7d\n", "1H,,1H;,4Hgen,;", 1
    for (k = 1; k <= n; k++) {
      printf "%8d%8d%8d%8d%8d%8d%8d%8d%8sD%7d\n", 110, k, 0, 0, 1, 0, 0, 0, "00000000", 2 * k - 1
      printf "%8d%8d%8d%8d%8d%32sD%7d\n", 110, 0, 0, 1, 0, "", 2 * k
    }
    for (k = 1; k <= n; k++) {
      p = sprintf("110,%.3f,%.3f,0.,%.3f,%.3f,1.;", k * 0.001, k * 0.002, k * 0.001 + 1, k * 0.002)
      printf "%-64s %7dP%7d\n", p, 2 * k - 1, k
    }
    printf "S%7dG%7dD%7dP%7d%40sT%7d\n", 1, 1, 2 * n, n, "", 1
  }' > "$work/lines.igs"
  printf 'c empty\n' > "$work/base.hf"
  printf 'igesfile lines.igs\n' > "$work/read.hf"
  base=$(best_time base.hf)
  with=$(best_time read.hf)
  grep -q "IGES file contained $(printf '%5d' "$entities") curves" "$work/out" || { cat "$work/out"; exit 1; }
  read_time=$(awk -v a="$with" -v b="$base" 'BEGIN { printf "%.4f", a - b }')
  rate=$(awk -v r="$read_time" -v n="$entities" 'BEGIN { printf "%.0f", (r > 0 ? n / r : 0) }')
  ns=$(awk -v r="$read_time" -v n="$entities" 'BEGIN { printf "%.0f", r * 1e9 / n }')
  per_entity[$lines]=$ns
  printf '%8d %9d %10s %10s %14s %12s\n' "$lines" "$entities" "$base" "$read_time" "$rate" "$ns"
done
awk -v a="${per_entity[100000]}" -v b="${per_entity[10000]}" \
  'BEGIN { printf "time per entity, 100 k lines / 10 k lines: %.2f\n", b > 0 ? a / b : 0 }'
