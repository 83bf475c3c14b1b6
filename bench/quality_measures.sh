#!/usr/bin/env bash
# Times the merge-phase measures and element deletion on large blocks:
#   measure volume and measure jacobian on a 100 x 100 x 100-brick block,
#   against vtkMeshQuality HexVolume and HexScaledJacobian on the same hexes;
#   measure jacobian on the same block turned 30 degrees about z (its corners
#   moved with pa), whose bricks repeat far fewer tangent matrices;
#   delem of every tenth brick at 125 k and at 1 M bricks.
# Each time is the difference between a run with the command and the same
# run without it (the block and the merge alone), in CPU seconds (user +
# system, from getrusage to the microsecond), which a loaded machine
# disturbs less than the wall time. The delem runs alternate with their
# blocks, RUNS rounds (default 5) of the four files; each round gives a
# difference at both sizes and their ratio, and the medians and spreads of
# those are printed.
#
#   [RUNS=n] bench/quality_measures.sh HEXFORGE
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
runs=${RUNS:-5}
seconds() {  # run a command file, print its CPU time (user + system) in seconds
  env -u DISPLAY HOME="$work" TMPDIR="$work" /usr/bin/python3 -c '
import resource, subprocess, sys
def used():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime
before = used()
with open(sys.argv[2] + ".out", "w") as out:
    subprocess.run([sys.argv[1], "-nogui", "i=" + sys.argv[2]], stdout=out, stdin=subprocess.DEVNULL, check=True)
print(f"{used() - before:.4f}")' "$hexforge" "$1"
}
median() {  # the median of the numbers on standard input
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
median_runs() {  # the median of RUNS runs of a command file
  for _ in $(seq "$runs"); do seconds "$1"; done | median
}
spread() {  # least and largest of the numbers on standard input
  sort -g | awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.3f to %.3f", a, b }'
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

base=$(median_runs base_1m.hf)
volume=$(median_runs volume_1m.hf)
jacobian=$(median_runs jacobian_1m.hf)
turned_base=$(median_runs turned_base_1m.hf)
turned_jacobian=$(median_runs turned_jacobian_1m.hf)
: > delem_rounds
for _ in $(seq "$runs"); do
  bs=$(seconds base_125k.hf); ds=$(seconds delem_125k.hf)
  bl=$(seconds base_1m.hf); dl=$(seconds delem_1m.hf)
  echo "$bs $ds $bl $dl" | awk '{ s = $2 - $1; l = $4 - $3; printf "%.4f %.4f %.2f\n", s, l, (s > 0 ? l / s : 0) }' >> delem_rounds
done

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
small=$(cut -d' ' -f1 delem_rounds | median)
large=$(cut -d' ' -f2 delem_rounds | median)
printf 'delem every tenth, 125 k       %8.3f s   rounds %s\n' "$small" "$(cut -d' ' -f1 delem_rounds | spread)"
printf 'delem every tenth, 1 M         %8.3f s   rounds %s\n' "$large" "$(cut -d' ' -f2 delem_rounds | spread)"
printf 'delem 1 M over 125 k           %8.2f     (ratio of medians; rounds %s)\n' \
  "$(echo "$large / $small" | bc -l)" "$(cut -d' ' -f3 delem_rounds | spread)"
echo "runs $runs, threads $(nproc), transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
grep -h 'measure ranges' volume_1m.hf.out jacobian_1m.hf.out turned_jacobian_1m.hf.out
