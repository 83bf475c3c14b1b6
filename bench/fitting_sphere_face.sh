#!/usr/bin/env bash
# Times "sf" of the top face of block 1 n ; 1 n ; 1 2 onto a sphere with
# -nogui: the run with the projection minus the same run without it, per
# projected node (n^2 of them), at n = 251 and 1001. The runs with and
# without alternate and each side takes its least CPU time (user + system)
# of $runs runs: on a loaded machine page clearing and interrupts add to
# some runs, never take away, so the least time is the steadiest.
# The plain radial-projection loop to compare with is the CircleLoop /
# NormaliseLoop of hf_benchmarks, run in the same session.
# With CALLGRIND=1 it counts instead the instructions the runs execute
# (valgrind --tool=callgrind, one run each), which the load does not move:
# with minus without, per projected node.
# Usage: bench/fitting_sphere_face.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
[ -x "$hexforge" ] || { echo "no hexforge at $hexforge" >&2; exit 1; }
runs="${RUNS:-7}"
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

one_run() {  # file; appends its CPU time to $work/times_<file>
  (cd "$work" && /usr/bin/time -f "%U %S" -o "$work/time" "$hexforge" -nogui "i=$1" > "$work/out" 2>&1) ||
    { cat "$work/out" >&2; exit 1; }
  awk '{ print $1 + $2 }' "$work/time" >> "$work/times_$1"
}

least() { sort -n "$work/times_$1" | head -1; }

instructions() {  # file; instructions of one run under callgrind
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$hexforge" -nogui "i=$1" \
    > "$work/out" 2>&1) || { cat "$work/out" >&2; exit 1; }
  sed -n 's/^==[0-9]*== Collected : //p' "$work/out"
}

if [ "${CALLGRIND:-0}" = 1 ]; then
  printf "%6s %14s %14s %14s\n" n with without "instr/node"
  for n in 251 1001; do
    write_case "$n" 1
    write_case "$n" 0
    with=$(instructions case_1.hf)
    without=$(instructions case_0.hf)
    awk -v n="$n" -v a="$with" -v b="$without" 'BEGIN { printf "%6d %14.0f %14.0f %14.1f\n", n, a, b, (a - b) / (n * n) }'
  done
  exit 0
fi

echo "threads: $(nproc), transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
printf "%6s %10s %10s %14s\n" n with without "ns/node"
for n in 251 1001; do
  write_case "$n" 1
  write_case "$n" 0
  : > "$work/times_case_1.hf"
  : > "$work/times_case_0.hf"
  for _ in $(seq "$runs"); do
    one_run case_1.hf
    one_run case_0.hf
  done
  with=$(least case_1.hf)
  without=$(least case_0.hf)
  awk -v n="$n" -v a="$with" -v b="$without" 'BEGIN { printf "%6d %10.2f %10.2f %14.1f\n", n, a, b, (a - b) * 1e9 / (n * n) }'
done
