#!/usr/bin/env bash
# Times the merge phase's automatic picture after "tp" without windows on a
# thin block of NI x 3 x 3 nodes (NI default 1,000,000) in the unit cube next
# to a small block: CPU of the run with "tp 4e-7" less that of the same run
# with "noplot" before it (the picture), and that run less the run without
# "tp" (the merge). Medians of $RUNS (default 5) interleaved rounds, in ns a
# model node, and the ratio picture / merge.
# Usage: bench/run_merge_picture.sh [hexforge] [NI]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
ni="${2:-1000000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs="${RUNS:-5}"
write_case() {  # name merge-lines...
  local name=$1
  shift
  mkdir -p "$work/$name"
  {
    echo "block 1 $ni; 1 3; 1 3; 0 1; 0 1; 0 1;"
    echo "endpart"
    echo "block 1 3; 1 3; 1 3; 1 2; 0 1; 0 1;"
    echo "endpart"
    echo "merge"
    printf '%s\n' "$@" end
  } > "$work/$name/case.hf"
}
write_case base
write_case merged noplot "tp 4e-7"
write_case pictured "tp 4e-7"
: > "$work/rounds"
for _ in $(seq "$runs"); do
  b=$(python3 "$here/run_cpu_seconds.py" "$hexforge" "$work/base" case.hf)
  m=$(python3 "$here/run_cpu_seconds.py" "$hexforge" "$work/merged" case.hf)
  p=$(python3 "$here/run_cpu_seconds.py" "$hexforge" "$work/pictured" case.hf)
  grep -q "NORMAL TERMINATION" "$work/pictured/out" || { echo "run did not end normally" >&2; exit 1; }
  echo "$b $m $p" >> "$work/rounds"
done
nodes=$((ni * 9 + 27))
echo "rounds $runs, model nodes $nodes, threads 1, thp $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null), load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v n="$nodes" '{ merge[NR] = ($2 - $1) * 1e9 / n; picture[NR] = ($3 - $2) * 1e9 / n }
  function med(a, k,   i, j, t) {
    for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((k + 1) / 2)]
  }
  END {
    m = med(merge, NR); lo_m = merge[1]; hi_m = merge[NR]
    p = med(picture, NR); lo_p = picture[1]; hi_p = picture[NR]
    printf "merge %.0f ns a node (%.0f to %.0f); picture %.0f ns a node (%.0f to %.0f); picture / merge %.2f\n",
           m, lo_m, hi_m, p, lo_p, hi_p, p / m
  }' "$work/rounds"
