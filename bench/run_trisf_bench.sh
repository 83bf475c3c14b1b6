#!/usr/bin/env bash
# trisf on the flat patch with two holes at boundary element sizes 0.1, 0.02,
# 0.005 and 0.0025 (about 1 k, 3 k, 11 k and 22 k triangles): triangles per CPU second of the triangulation (the run's CPU
# time less that of the same run without the trisf commands, over the
# number of commands), against Gmsh's
# 2D Delaunay (`gmsh -2 -algo del2d -nt 1`, the CPU time of its "Done
# meshing 2D" line) on the same face in the same run, at the Gmsh size that
# gives about as many triangles.
#
#   run_trisf_bench.sh [hexforge] [runs]
#
# Each Hexforge figure is the median of `runs` rounds (default 3), each round
# running the baseline and every size once in turn; each Gmsh figure the best
# of `runs` runs. Without gmsh on the PATH only Hexforge's figures are
# printed. The last lines give the time per triangle at 22 k over that at
# 11 k (at most 1.1 wanted) and at 11 k over that at 3 k.
set -euo pipefail
hexforge=${1:-build/hexforge}
runs=${2:-3}
[ -x "$hexforge" ] || { echo "no hexforge binary at $hexforge" >&2; exit 1; }
hexforge=$(cd "$(dirname "$hexforge")" && pwd)/$(basename "$hexforge")
here=$(cd "$(dirname "$0")" && pwd)
igs=$here/../tests/e2e/trimmed/flat_patch_holes.igs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$igs" "$work/"

write_case() {  # size file repeats (size 0: no trisf)
  {
    echo "igesfile flat_patch_holes.igs"
    echo "sd 1 nurbs 2 ;"
    if [ "$1" != 0 ]; then
      for ((k = 0; k < $3; k++)); do echo "trisf 1 1.0 1.0 3.0 0.001 $1 2 0.5 30 0.001"; done
    fi
    echo "merge"
    echo "info"
    echo "end"
  } > "$2"
}

cpu_once() {  # file: user + system seconds of one run; its transcript in $work/out.<file>
  ( cd "$work" && HOME="$work" TMPDIR="$work" /usr/bin/time -f "%U %S" -o "$work/time" \
      "$hexforge" -nogui "i=$(basename "$1")" > "$work/out.$(basename "$1")" )
  grep -q "NORMAL TERMINATION" "$work/out.$(basename "$1")" || { echo "run of $1 failed" >&2; exit 1; }
  awk '{ print $1 + $2 }' "$work/time"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

gmsh_run() {  # clmax: prints "triangles cpu" (best cpu of the runs)
  local best="" count=0
  for ((r = 0; r < runs; r++)); do
    ( cd "$work" && gmsh flat_patch_holes.igs -2 -algo del2d -nt 1 -clmax "$1" -format msh2 -o g.msh > g.log 2>&1 )
    local t
    t=$(sed -n 's/.*Done meshing 2D (Wall [0-9.e-]*s, CPU \([0-9.e-]*\)s).*/\1/p' "$work/g.log" | tail -1)
    count=$(awk '/^\$Elements/ { on = 1; getline; next } /^\$EndElements/ { on = 0 } on && $2 == 2 { n++ } END { print n + 0 }' "$work/g.msh")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$count $best"
}

sizes="0.1 0.02 0.005 0.0025"
# Each size repeats the command (a part each time) so that the CPU time
# measured is well above the timer's 10 ms steps.
declare -A repeats=([0.1]=60 [0.02]=20 [0.005]=6 [0.0025]=3)
write_case 0 "$work/base.hf" 0
for h in $sizes; do write_case "$h" "$work/t$h.hf" "${repeats[$h]}"; done
for ((r = 0; r < runs; r++)); do
  cpu_once "$work/base.hf" >> "$work/cpu.base"
  for h in $sizes; do cpu_once "$work/t$h.hf" >> "$work/cpu.$h"; done
done
base=$(median < "$work/cpu.base")
printf '%-8s %10s %10s %12s | %8s %10s %10s %12s | %6s\n' size triangles "cpu (s)" "tri/s" clmax triangles "cpu (s)" "tri/s" ratio
declare -A per_triangle
for h in $sizes; do
  n=${repeats[$h]}
  cpu=$(median < "$work/cpu.$h")
  tris=$(( $(awk '/linear shells/ { print $1 }' "$work/out.t$h.hf") / n ))
  net=$(echo "($cpu - $base) / $n" | bc -l)
  if [ "$(echo "$net <= 0.001" | bc -l)" = 1 ]; then net=0.001; fi
  rate=$(echo "$tris / $net" | bc -l)
  per_triangle[$h]=$(echo "$net / $tris" | bc -l)
  if command -v gmsh > /dev/null; then
    # Gmsh's count goes about as 255 / clmax^2 on this face; one correction.
    clmax=$(echo "sqrt(255 / $tris)" | bc -l)
    read -r gt gc < <(gmsh_run "$clmax")
    clmax=$(echo "$clmax * sqrt($gt / $tris)" | bc -l)
    read -r gt gc < <(gmsh_run "$clmax")
    grate=$(echo "$gt / $gc" | bc -l)
    printf '%-8s %10d %10.3f %12.0f | %8.4f %10d %10.3f %12.0f | %6.2f\n' "$h" "$tris" "$net" "$rate" "$clmax" "$gt" "$gc" \
      "$grate" "$(echo "$rate / $grate" | bc -l)"
  else
    printf '%-8s %10d %10.3f %12.0f | (no gmsh)\n' "$h" "$tris" "$net" "$rate"
  fi
done
echo "time per triangle at 0.005 over that at 0.02: $(echo "${per_triangle[0.005]} / ${per_triangle[0.02]}" | bc -l | cut -c1-5)"
echo "time per triangle at 0.0025 over that at 0.005: $(echo "${per_triangle[0.0025]} / ${per_triangle[0.005]}" | bc -l | cut -c1-5) (at most 1.1 wanted)"
echo "baseline run without trisf: ${base} s cpu; threads: 1 (trisf is serial; gmsh -nt 1)"
echo "cores: $(nproc); transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown); load: $(cut -d' ' -f1-3 /proc/loadavg)"
