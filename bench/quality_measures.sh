#!/usr/bin/env bash
# Times the merge-phase measures and element deletion on large blocks:
#   measure volume and measure jacobian on a 100 x 100 x 100-brick block,
#   against vtkMeshQuality HexVolume and HexScaledJacobian on the same hexes;
#   measure jacobian on the same block turned 30 degrees about z (its corners
#   moved with pa), whose bricks repeat far fewer tangent matrices;
#   delem of every tenth brick at 125 k and at 1 M bricks.
# Each time is the difference between a run with the command and the same
# run without it (the block and the merge alone), in CPU seconds (user +
# system), which a loaded machine disturbs less than the wall time.
#
#   bench/quality_measures.sh HEXFORGE
set -euo pipefail
hexforge=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

block() {  # n bricks a side
  echo "block 1 $(($1 + 1));1 $(($1 + 1));1 $(($1 + 1));0 1;0 1;0 1;"
  echo "merge"
}
seconds() {  # run a command file, print its CPU time (user + system) in seconds
  env -u DISPLAY HOME="$work" TMPDIR="$work" /usr/bin/time -f '%U %S' -o "$1.time" \
    "$hexforge" -nogui "i=$1" > "$1.out" < /dev/null
  awk '{ print $1 + $2 }' "$1.time"
}
median3() {  # the median of three runs of a command file
  local a b c
  a=$(seconds "$1"); b=$(seconds "$1"); c=$(seconds "$1")
  printf '%s\n%s\n%s\n' "$a" "$b" "$c" | sort -g | sed -n 2p
}
turned_block() {  # the 100-brick block turned 30 degrees about z
  echo "block 1 101;1 101;1 101;0 1;0 1;0 1;"
  awk 'BEGIN { c = 0.866025404; s = 0.5
    for (k = 1; k <= 2; ++k) for (j = 1; j <= 2; ++j) for (i = 1; i <= 2; ++i) {
      printf "pa %d %d %d x %.9f\n", i, j, k, (i - 1) * c - (j - 1) * s
      printf "pa %d %d %d y %.9f\n", i, j, k, (i - 1) * s + (j - 1) * c } }'
  echo "merge"
}
every_tenth() {  # the delem list of every tenth of n bricks, ten numbers a line
  local n=$1
  echo "delem lb"
  seq 10 10 "$n" | paste -d' ' - - - - - - - - - -
  echo ";"
}

{ block 100; echo end; } > base_1m.hf
{ block 100; echo "measure volume"; echo end; } > volume_1m.hf
{ block 100; echo "measure jacobian"; echo end; } > jacobian_1m.hf
{ turned_block; echo end; } > turned_base_1m.hf
{ turned_block; echo "measure jacobian"; echo end; } > turned_jacobian_1m.hf
{ block 50; echo end; } > base_125k.hf
{ block 50; every_tenth 125000; echo end; } > delem_125k.hf
{ block 100; every_tenth 1000000; echo end; } > delem_1m.hf

base=$(median3 base_1m.hf)
volume=$(median3 volume_1m.hf)
jacobian=$(median3 jacobian_1m.hf)
turned_base=$(median3 turned_base_1m.hf)
turned_jacobian=$(median3 turned_jacobian_1m.hf)
base_small=$(median3 base_125k.hf)
delem_small=$(median3 delem_125k.hf)
delem_large=$(median3 delem_1m.hf)

vtk_times=$(/usr/bin/python3 "$here/quality_vtk_reference.py" 100)
read -r vtk_volume vtk_jacobian <<< "$vtk_times"
turned_vtk_times=$(/usr/bin/python3 "$here/quality_vtk_reference.py" 100 30)
read -r _ turned_vtk_jacobian <<< "$turned_vtk_times"

printf 'measure volume, 1 M bricks     %8.3f s   vtk HexVolume          %8.3f s\n' \
  "$(echo "$volume - $base" | bc -l)" "$vtk_volume"
printf 'measure jacobian, 1 M bricks   %8.3f s   vtk HexScaledJacobian  %8.3f s\n' \
  "$(echo "$jacobian - $base" | bc -l)" "$vtk_jacobian"
printf 'measure jacobian, turned block %8.3f s   vtk HexScaledJacobian  %8.3f s\n' \
  "$(echo "$turned_jacobian - $turned_base" | bc -l)" "$turned_vtk_jacobian"
printf 'delem every tenth, 125 k       %8.3f s\n' "$(echo "$delem_small - $base_small" | bc -l)"
printf 'delem every tenth, 1 M         %8.3f s\n' "$(echo "$delem_large - $base" | bc -l)"
grep -h 'measure ranges' volume_1m.hf.out jacobian_1m.hf.out turned_jacobian_1m.hf.out
