#!/usr/bin/env bash
# Times the graded-block command files with -nogui (the run meshes the block,
# loads the merge phase and ends) and prints wall time and peak memory. When
# gmsh is installed the same graded box is meshed with it too (one transfinite
# volume, recombined, 3D mesh only) and the time ratio is printed.
# Usage: bench/run_graded_blocks.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="${1:-$here/../build/hexforge}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

measure() {  # prints "seconds kilobytes" of the command
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2>&1 || { cat "$work/out"; return 1; }
  cat "$work/time"
}

gmsh_geo() {  # the graded unit cube with n elements a side
  local n=$1
  cat <<GEO
Point(1) = {0, 0, 0}; Point(2) = {1, 0, 0}; Point(3) = {1, 1, 0}; Point(4) = {0, 1, 0};
Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {4, 3}; Line(4) = {1, 4};
Curve Loop(1) = {1, 2, -3, -4}; Plane Surface(1) = {1};
Transfinite Curve {1, 3} = $((n + 1)) Using Progression 1.02;
Transfinite Curve {4, 2} = $((n + 1)) Using Progression 1.02;
Transfinite Surface {1}; Recombine Surface {1};
Extrude {0, 0, 1} { Surface{1}; Layers{ {$n}, {1} }; Recombine; }
GEO
}

printf '%-8s %10s %10s %12s %8s\n' "n" "bricks" "wall (s)" "peak (MB)" "gmsh"
for n in 50 100 150; do
  cp "$here/graded_block_$n.hf" "$work/case.hf"
  read -r seconds kilobytes < <(cd "$work" && measure "$hexforge" -nogui i=case.hf)
  ratio="-"
  if command -v gmsh > /dev/null; then
    gmsh_geo "$n" > "$work/box.geo"
    read -r gseconds _ < <(measure gmsh -3 "$work/box.geo" -o "$work/box.msh")
    ratio=$(awk -v a="$seconds" -v b="$gseconds" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  fi
  printf '%-8s %10d %10s %12.1f %8s\n' "$n" $((n * n * n)) "$seconds" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')" "$ratio"
done
