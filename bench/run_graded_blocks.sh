#!/usr/bin/env bash
# Times the graded-block command files with -nogui (the run meshes the block,
# loads the merge phase and ends): wall time and peak memory, the median of
# $runs runs, with transparent huge pages for malloc off and on
# (GLIBC_TUNABLES=glibc.malloc.hugetlb=1), with every core and with one
# thread. When gmsh is on the PATH (nothing is installed here) the same
# graded box is meshed with it in the same run: one transfinite volume,
# recombined, "Mesh 3;" in the script and nothing written, one thread.
# Usage: bench/run_graded_blocks.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
[ -x "$hexforge" ] || { echo "no hexforge at $hexforge" >&2; exit 1; }
runs="${RUNS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median_of() {  # "seconds kilobytes cpu": the median wall time, its run's peak memory, the median CPU time
  local lines wall_memory cpu
  lines=$(cat)
  wall_memory=$(sort -n <<< "$lines" | awk '{ t[NR] = $1; m[NR] = $2 } END { i = int((NR + 1) / 2); print t[i], m[i] }')
  cpu=$(awk '{ print $3 + $4 }' <<< "$lines" | sort -n | awk '{ c[NR] = $1 } END { print c[int((NR + 1) / 2)] }')
  echo "$wall_memory $cpu"
}

measure() {  # prints the median "seconds kilobytes" of $runs runs of the command
  : > "$work/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" > "$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
    cat "$work/time" >> "$work/times"
  done
  median_of < "$work/times"
}

gmsh_geo() {  # the graded unit cube with n elements a side, meshed and not written
  local n=$1
  cat <<GEO
Point(1) = {0, 0, 0}; Point(2) = {1, 0, 0}; Point(3) = {1, 1, 0}; Point(4) = {0, 1, 0};
Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {4, 3}; Line(4) = {1, 4};
Curve Loop(1) = {1, 2, -3, -4}; Plane Surface(1) = {1};
out[] = Extrude {0, 0, 1} { Surface{1}; };
Transfinite Curve {:} = $((n + 1)) Using Progression 1.02;
Transfinite Surface {:}; Recombine Surface {:};
Transfinite Volume {out[1]};
Mesh 3;
GEO
}

cores=$(nproc)
echo "cores: $cores; THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
# The CPU columns (user + system) are steadier than the wall times on a
# loaded machine; with several threads the CPU time is the sum over them.
printf '%-5s %-4s %8s %8s %10s %10s %10s %8s %9s %10s\n' "n" "thp" "bricks" "threads" "wall (s)" "peak (MB)" "gmsh (s)" "ratio" "cpu (s)" "gmsh cpu"
for n in 50 100 150; do
  cp "$here/graded_block_$n.hf" "$work/case.hf"
  gmsh_time="-"
  gmsh_cpu="-"
  if command -v gmsh > /dev/null; then
    gmsh_geo "$n" > "$work/box.geo"
    read -r gmsh_time _ gmsh_cpu < <(measure gmsh -nt 1 "$work/box.geo" -)
  fi
  for thp in off on; do
    tunables=""
    [ "$thp" = on ] && tunables="glibc.malloc.hugetlb=1"
    for threads in "$cores" 1; do
      read -r seconds kilobytes cpu < <(cd "$work" && GLIBC_TUNABLES="$tunables" measure "$hexforge" -nogui "threads=$threads" i=case.hf)
      ratio="-"
      [ "$gmsh_time" != "-" ] && ratio=$(awk -v a="$seconds" -v b="$gmsh_time" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
      printf '%-5s %-4s %8d %8d %10s %10.1f %10s %8s %9.2f %10s\n' "$n" "$thp" $((n * n * n)) "$threads" "$seconds" \
        "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')" "$gmsh_time" "$ratio" "$cpu" "$gmsh_cpu"
    done
  done
done
