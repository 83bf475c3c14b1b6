#!/usr/bin/env bash
# Times "sf" of the top face of block 1 n ; 1 n ; 1 2 onto a sphere with
# -nogui: the run with the projection minus the same run without it, per
# projected node (n^2 of them), median CPU time (user + system) of $runs
# runs, at n = 251 and 1001.
# The plain radial-projection loop to compare with is the CircleLoop /
# NormaliseLoop of hf_benchmarks, run in the same session.
# Usage: bench/fitting_sphere_face.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
[ -x "$hexforge" ] || { echo "no hexforge at $hexforge" >&2; exit 1; }
runs="${RUNS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

write_case() {  # n, with (1) or without (0) the projection
  local n=$1 with=$2
  {
    echo "block 1 $n ; 1 $n ; 1 2 ; -1 1 ; -1 1 ; -1 1 ;"
    [ "$with" = 1 ] && echo "sf 1 1 2 2 2 2 sp 0 0 -4 6"
    echo "merge"
    echo "end"
  } > "$work/case_$with.hf"
}

median_wall() {
  : > "$work/times"
  for _ in $(seq "$runs"); do
    (cd "$work" && /usr/bin/time -f "%U %S" -o "$work/time" "$hexforge" -nogui "i=$1" > "$work/out" 2>&1) ||
      { cat "$work/out" >&2; exit 1; }
    awk '{ print $1 + $2 }' "$work/time" >> "$work/times"
  done
  sort -n "$work/times" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

echo "threads: $(nproc), transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
printf "%6s %10s %10s %14s\n" n with without "ns/node"
for n in 251 1001; do
  write_case "$n" 1
  write_case "$n" 0
  with=$(median_wall case_1.hf)
  without=$(median_wall case_0.hf)
  awk -v n="$n" -v a="$with" -v b="$without" 'BEGIN { printf "%6d %10.2f %10.2f %14.1f\n", n, a, b, (a - b) * 1e9 / (n * n) }'
done
