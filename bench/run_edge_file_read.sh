#!/usr/bin/env bash
# Times rln reading one edge of 100 000 and of 1 000 000 points from an edge
# file: each case runs with and without the rln command, and the difference
# of the wall times (the best of three runs each) is the reading time. Prints
# the time per point and the ratio of the 1 M figure to the 100 k one
# (linear: near 1). The point count in five columns caps an edge at 99 999
# points, so the file holds the points as edges of 50 000 and rlns reads
# them all; the 1 M case is then one pool of 1 M points.
# Usage: bench/run_edge_file_read.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=3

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

printf '%10s %10s %10s %12s\n' "points" "base (s)" "read (s)" "ns per point"
declare -A per_point
for points in 100000 1000000; do
  awk -v n="$points" 'BEGIN {
    edge = 50000
    for (k = 0; k < n; k++) {
      if (k % edge == 0) printf "%5d    0    0\n", (n - k < edge ? n - k : edge)
      printf "%10.4f%10.4f\n", k * 0.001, sin(k * 0.001)
    }
  }' > "$work/edges.edg"
  printf 'edgefile edges.edg\n' > "$work/base.hf"
  printf 'edgefile edges.edg\nrlns\nldinfo\n' > "$work/read.hf"
  base=$(best_time base.hf)
  with=$(best_time read.hf)
  total=$(awk '/contains/ { s += $(NF - 1) } END { print s + 0 }' "$work/out")
  if [ "$total" != "$points" ]; then
    echo "$points: read $total points"; cat "$work/out"; exit 1
  fi
  read_time=$(awk -v a="$with" -v b="$base" 'BEGIN { printf "%.4f", a - b }')
  ns=$(awk -v r="$read_time" -v n="$points" 'BEGIN { printf "%.0f", r * 1e9 / n }')
  per_point[$points]=$ns
  printf '%10d %10s %10s %12s\n' "$points" "$base" "$read_time" "$ns"
done
awk -v a="${per_point[1000000]}" -v b="${per_point[100000]}" \
  'BEGIN { printf "per-point time 1 M / 100 k: %.2f\n", (b > 0 ? a / b : 0) }'
