#!/usr/bin/env bash
# Times "sf" of the top face of block 1 n ; 1 n ; 1 2 onto a sphere with
# -nogui: the run with the projection minus the same run without it, per
# projected node (n^2 of them), at n = 251 and 1001. The run with it
# repeats the same sf in its part, REPEATS times at n = 1001 (default 20)
# and as many more at n = 251 as it has fewer nodes: each record projects
# the whole face again at the same cost, so the difference stands out of
# the scatter of whole runs, and is divided by the repeats x n^2. The runs
# with and without alternate, RUNS pairs (default 11), user CPU time from
# getrusage to the microsecond (sf adds no pages to clear: the system
# time, which the machine's page faults scatter by a second a run, is left
# out); the figure is the median of the pairs' differences, printed with
# their spread and with the difference of the two sides' least times.
# The plain radial-projection loop to compare with runs in the same
# session: SphereFacePass of hf_benchmarks (found beside hexforge, or
# $BENCHMARKS) projects the same face over the same node arrays with the
# pass and with the plain loop, and its radial_ns_a_node is the loop.
# With CALLGRIND=1 it counts instead the instructions the runs execute
# (valgrind --tool=callgrind, one run each), which the load does not move:
# with minus without, per projected node (sf once unless REPEATS is set).
# THREADS, when set, is passed to hexforge as threads= (the pass projects
# onto the sphere on that many workers; all cores when unset).
# Usage: bench/fitting_sphere_face.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
[ -x "$hexforge" ] || { echo "no hexforge at $hexforge" >&2; exit 1; }
runs="${RUNS:-11}"
repeats="${REPEATS:-$([ "${CALLGRIND:-0}" = 1 ] && echo 1 || echo 20)}"
benchmarks="${BENCHMARKS:-$(dirname "$hexforge")/hf_benchmarks}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

write_case() {  # n, with (1) or without (0) the projection, repeats
  local n=$1 with=$2 reps=$3
  {
    echo "block 1 $n ; 1 $n ; 1 2 ; -1 1 ; -1 1 ; -1 1 ;"
    if [ "$with" = 1 ]; then for _ in $(seq "$reps"); do echo "sf 1 1 2 2 2 2 sp 0 0 -4 6"; done; fi
    echo "merge"
    echo "end"
  } > "$work/case_$with.hf"
}

one_run() {  # file; prints its CPU time in seconds
  (cd "$work" && /usr/bin/python3 -c '
import resource, subprocess, sys
def used():
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime
before = used()
with open("out", "w") as out:
    done = subprocess.run([sys.argv[1], "-nogui"] + sys.argv[3:] + ["i=" + sys.argv[2]], stdout=out, stderr=out, stdin=subprocess.DEVNULL)
if done.returncode != 0:
    sys.exit(1)
print(f"{used() - before:.6f}")' "$hexforge" "$1" ${THREADS:+"threads=$THREADS"}) || { cat "$work/out" >&2; exit 1; }
}

instructions() {  # file; instructions of one run under callgrind
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$hexforge" -nogui "i=$1" \
    > "$work/out" 2>&1) || { cat "$work/out" >&2; exit 1; }
  sed -n 's/^==[0-9]*== Collected : //p' "$work/out"
}

if [ "${CALLGRIND:-0}" = 1 ]; then
  printf "%6s %14s %14s %14s\n" n with without "instr/node"
  for n in 251 1001; do
    write_case "$n" 1 "$repeats"
    write_case "$n" 0 0
    with=$(instructions case_1.hf)
    without=$(instructions case_0.hf)
    awk -v n="$n" -v k="$repeats" -v a="$with" -v b="$without" 'BEGIN { printf "%6d %14.0f %14.0f %14.1f\n", n, a, b, (a - b) / (k * n * n) }'
  done
  exit 0
fi

echo "threads: $(nproc) (hexforge: ${THREADS:-all}), transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown), pairs: $runs, sf repeated at 1001: $repeats"
printf "%6s %10s %10s %12s %20s %12s\n" n with without "ns/node" "pairs' spread" "least-least"
for n in 251 1001; do
  reps=$((repeats * 1001 * 1001 / (n * n)))
  write_case "$n" 1 "$reps"
  write_case "$n" 0 0
  : > "$work/pairs"
  for _ in $(seq "$runs"); do
    with=$(one_run case_1.hf)
    without=$(one_run case_0.hf)
    echo "$with $without" >> "$work/pairs"
  done
  awk -v n="$n" -v k="$reps" '{ w[NR] = $1; o[NR] = $2; d[NR] = ($1 - $2) * 1e9 / (k * n * n) }
    function median(v, m,   i, j, t) {
      for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
    }
    END {
      lw = w[1]; lo = o[1]
      for (i = 2; i <= NR; ++i) { if (w[i] < lw) lw = w[i]; if (o[i] < lo) lo = o[i] }
      mw = median(w, NR); mo = median(o, NR); md = median(d, NR)
      printf "%6d %10.3f %10.3f %12.1f %9.1f to %8.1f %12.1f\n", n, mw, mo, md, d[1], d[NR], (lw - lo) * 1e9 / (k * n * n)
    }' "$work/pairs"
done
if [ -x "$benchmarks" ]; then
  echo "in the same session, $benchmarks --benchmark_filter=SphereFacePass:"
  "$benchmarks" --benchmark_filter=SphereFacePass --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E "median" || true
fi
