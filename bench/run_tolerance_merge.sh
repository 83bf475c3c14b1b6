#!/usr/bin/env bash
# Times the tolerance merge of the touching-block command files: each case
# runs with its merge command ("tp", then the same with "t") and without it;
# the difference of the wall times, the best of three runs each, is the
# merge time. Prints the time per node and the ratio of the per-node time of
# the 10 M-node case to that of the 1 M-node case (linear: near 1).
# Usage: bench/run_tolerance_merge.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="${1:-$here/../build/hexforge}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=3

# The case name, its node count, the deleted count it must report, its len=.
cases=(
  "touching_blocks_10 1122110 91809 200"
  "touching_blocks_90 10098990 907889 600"
)

best_time() {  # best wall time (s) of $runs runs of a command file in $work
  local file=$1 len=$2 best=""
  for _ in $(seq "$runs"); do
    (cd "$work" && /usr/bin/time -f "%e" -o "$work/time" "$hexforge" -nogui "i=$file" "len=$len" > "$work/out" 2>&1) ||
      { cat "$work/out"; return 1; }
    local t; t=$(cat "$work/time")
    best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$best"
}

printf '%-20s %-4s %10s %10s %10s %12s\n' "case" "kw" "nodes" "base (s)" "merge (s)" "ns per node"
declare -A per_node
for c in "${cases[@]}"; do
  read -r name nodes deleted len <<< "$c"
  grep -v '^tp 0.001$' "$here/$name.hf" > "$work/base.hf"
  base=$(best_time base.hf "$len")
  for kw in tp t; do
    sed "s/^tp 0.001$/$kw 0.001/" "$here/$name.hf" > "$work/merge.hf"
    with=$(best_time merge.hf "$len")
    # The summary: the count in five columns ("*****" beyond 99999).
    if ! grep -q "nodes were deleted by tolerancing" "$work/out"; then
      echo "$name $kw: no merge summary"; cat "$work/out"; exit 1
    fi
    if [ "$deleted" -le 99999 ] && ! grep -q "^ *$deleted nodes were deleted by tolerancing" "$work/out"; then
      echo "$name $kw: expected $deleted deleted nodes"; cat "$work/out"; exit 1
    fi
    merge=$(awk -v a="$with" -v b="$base" 'BEGIN { printf "%.2f", a - b }')
    ns=$(awk -v m="$merge" -v n="$nodes" 'BEGIN { printf "%.0f", m * 1e9 / n }')
    per_node["$name/$kw"]=$ns
    printf '%-20s %-4s %10d %10s %10s %12s\n' "$name" "$kw" "$nodes" "$base" "$merge" "$ns"
  done
done
for kw in tp t; do
  awk -v a="${per_node[touching_blocks_90/$kw]}" -v b="${per_node[touching_blocks_10/$kw]}" -v kw="$kw" \
    'BEGIN { printf "per-node time 10 M / 1 M (%s): %.2f\n", kw, (b > 0 ? a / b : 0) }'
done
