#!/usr/bin/env bash
# Times the tolerance merge of the touching-block command files: each case
# runs with its merge command ("tp", then the same with "t") and without it;
# the difference of the wall times, the best of three runs each, is the
# merge time. Prints the time per node and the ratio of the per-node time of
# the 10 M-node case to that of the 1 M-node case (linear: near 1).
# Then the shape cases, written here: a 121 x 121 x 121-node cube and a
# 1,000,000 x 3 x 3-node block in the same unit cube (nodes 1e-6 apart along
# x, 0.5 across), each next to a small block, merged with "tp 4e-7" (the deleted count printed); the merge
# time is the median of $SHAPE_RUNS (default 3) differences of user + system
# CPU time, as a loaded machine stretches wall times, and the ratio of the
# thin block's time per node to the cube's is printed (target at most 2).
# SHAPE_ONLY=1 skips the touching blocks; CROWDED=1 adds the thin block
# merged at a tolerance that holds many nodes (below).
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
[ "${SHAPE_ONLY:-}" = 1 ] && cases=()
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
  [ "${SHAPE_ONLY:-}" = 1 ] && break
  awk -v a="${per_node[touching_blocks_90/$kw]}" -v b="${per_node[touching_blocks_10/$kw]}" -v kw="$kw" \
    'BEGIN { printf "per-node time 10 M / 1 M (%s): %.2f\n", kw, (b > 0 ? a / b : 0) }'
done

# The shape cases: the nodes of a block along i, j, k and the merge command.
write_shape() {  # file ni nj nk merge-line
  {
    echo "c a block of $2 x $3 x $4 nodes in the unit cube next to a small block"
    echo "block 1 $2; 1 $3; 1 $4; 0 1; 0 1; 0 1;"
    echo "endpart"
    echo "block 1 3; 1 3; 1 3; 1 2; 0 1; 0 1;"
    echo "endpart"
    echo "merge"
    [ -n "$5" ] && echo "$5"
    echo "end"
  } > "$work/$1"
}
cpu_seconds() {  # user + system seconds of one run of a command file in $work
  (cd "$work" && /usr/bin/time -f "%U %S" -o "$work/time" "$hexforge" -nogui "i=$1" "len=$2" > "$work/out" 2>&1) ||
    { cat "$work/out"; return 1; }
  awk '{ print $1 + $2 }' "$work/time"
}
shape_runs="${SHAPE_RUNS:-3}"
declare -A shape_ns
# One shape "name ni nj nk len" merged with "tp $2": SHAPE_RUNS rounds of the
# runs without and with it; sets nodes, base and merge (the round of the
# median difference), deleted (the last merge's count) and shape_ns[name].
time_shape() {
  read -r name ni nj nk len <<< "$1"
  nodes=$((ni * nj * nk + 27))
  write_shape base.hf "$ni" "$nj" "$nk" ""
  write_shape merge.hf "$ni" "$nj" "$nk" "tp $2"
  : > "$work/diffs"
  for _ in $(seq "$shape_runs"); do
    b=$(cpu_seconds base.hf "$len")
    m=$(cpu_seconds merge.hf "$len")
    deleted=$(awk '/nodes were deleted by tolerancing/ { print $1 }' "$work/out")
    echo "$b $m" >> "$work/diffs"
  done
  read -r base merge < <(awk '{ print $1, $2 - $1 }' "$work/diffs" | sort -k2 -n | awk -v m=$(((shape_runs + 1) / 2)) 'NR == m')
  shape_ns[$name]=$(awk -v m="$merge" -v n="$nodes" 'BEGIN { printf "%.0f", m * 1e9 / n }')
}
printf '%-10s %10s %12s %12s %12s %8s\n' "shape" "nodes" "base (cpu s)" "merge (cpu s)" "ns per node" "deleted"
for shape in "cube 121 121 121 300" "thin 1000000 3 3 500"; do
  time_shape "$shape" 4e-7
  printf '%-10s %10d %12s %12.2f %12s %8s\n' "$name" "$nodes" "$base" "$merge" "${shape_ns[$name]}" "$deleted"
done
awk -v a="${shape_ns[thin]}" -v b="${shape_ns[cube]}" 'BEGIN { printf "per-node time thin / cube: %.2f\n", (b > 0 ? a / b : 0) }'

# CROWDED=1: the thin block at 100 k and 1 M nodes along x merged with
# "tp 0.001", so that the nodes within the tolerance of a node (2N/1000)
# and the nodes of each class (N/1000) grow with the model while the
# classes near a node stay a few; the same CPU-time differences, and the
# ratio of the per-node times (near 1 when the work follows the classes).
[ "${CROWDED:-}" = 1 ] || exit 0
printf '%-12s %10s %12s %12s %12s\n' "crowded" "nodes" "base (cpu s)" "merge (cpu s)" "ns per node"
for shape in "crowded_100k 100000 3 3 300" "crowded_1m 1000000 3 3 500"; do
  time_shape "$shape" 0.001
  printf '%-12s %10d %12s %12.2f %12s   (differences %s)\n' "$name" "$nodes" "$base" "$merge" "${shape_ns[$name]}" \
    "$(awk '{ printf "%.2f ", $2 - $1 }' "$work/diffs")"
done
awk -v a="${shape_ns[crowded_1m]}" -v b="${shape_ns[crowded_100k]}" \
  'BEGIN { printf "per-node time crowded 1 M / 100 k: %.2f\n", (b > 0 ? a / b : 0) }'
