#!/usr/bin/env bash
# Times building the 1 M-brick block with two builds of hexforge (before and
# after a change) against Gmsh in one run: the graded block of
# graded_block_100.hf (100 bricks a side, each 1.02 times the last along
# every axis) and the same block uniform, each loaded into the merge phase
# with -nogui, with every core and with one thread; Gmsh meshes the same box
# as one transfinite volume of twelve lines (progression 1.02, or 1 for the
# uniform box), recombined, `gmsh -nt 1 box.geo -` with "Mesh 3;" and nothing
# written. RUNS rounds (default 5), each running every program once in
# turn so that the load of the machine falls on all alike; the table shows
# the median wall times and their ratios.
#
# Usage: bench/run_block_before_after.sh BEFORE/hexforge AFTER/hexforge
#   RUNS=5, THREADS (the workers of the threaded runs; default every core)
# The strict shell, the C locale, $work and time_once / median_of.
source "$(cd "$(dirname "$0")" && pwd)/fitted_cylinder_common.sh"
source "$here/gmsh_box.sh"
before="$hexforge"
after="$(realpath "$2")"
runs="${RUNS:-5}"
cores="${THREADS:-$(nproc)}"
command -v gmsh > /dev/null || { echo "gmsh is not on the PATH" >&2; exit 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

cp "$here/graded_block_100.hf" "$work/graded.hf"
grep -v '^res' "$here/graded_block_100.hf" > "$work/uniform.hf"
gmsh_geo 100 "" 1.02 > "$work/graded.geo"
gmsh_geo 100 "" 1 > "$work/uniform.geo"
echo "cores: $(nproc), threaded runs: $cores threads; load average: $(cut -d ' ' -f 1-3 /proc/loadavg);" \
  "system THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown);" \
  "medians of $runs interleaved rounds; gmsh $(gmsh --version 2>&1)"
printf '| %-7s | %-8s | %-10s | %-10s | %-8s | %-12s | %-11s | %-12s |\n' block threads "before (s)" "after (s)" \
  "gmsh (s)" "before/gmsh" "after/gmsh" "after/before"
echo "|---|---|---|---|---|---|---|---|"
for kind in graded uniform; do
  : > "$work/gmsh"
  for t in "$cores" 1; do : > "$work/before.$t"; : > "$work/after.$t"; done
  for _ in $(seq "$runs"); do
    for t in "$cores" 1; do
      (cd "$work" && time_once "$work/before.$t" "$before" -nogui "threads=$t" "i=$kind.hf")
      (cd "$work" && time_once "$work/after.$t" "$after" -nogui "threads=$t" "i=$kind.hf")
    done
    (cd "$work" && time_once "$work/gmsh" gmsh -nt 1 "$kind.geo" -)
  done
  g=$(median_of "$work/gmsh")
  for t in "$cores" 1; do
    b=$(median_of "$work/before.$t")
    a=$(median_of "$work/after.$t")
    printf '| %-7s | %-8s | %-10s | %-10s | %-8s | %-12s | %-11s | %-12s |\n' "$kind" "$t" "$b" "$a" "$g" \
      "$(ratio "$b" "$g")" "$(ratio "$a" "$g")" "$(ratio "$a" "$b")"
  done
done
