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
# disturbs less than the wall time. The measures run in RUNS rounds
# (default 5): in each round the five files on one thread, the same on
# THREADS workers (default every core) and VTK on the same hexes; the
# medians of the rounds' CPU and wall differences and their ratios to VTK's
# medians are printed. The delem runs alternate with their blocks, RUNS
# rounds of the four files; each round gives a difference at both sizes
# and their ratio, and the medians and spreads of those are printed.
#
# MEASURES_ONLY=1 leaves the delem runs out.
#
# CURVED=1 adds, and CURVED=only runs alone, the measures on curved bricks:
# the fitted-cylinder job (N = 80: 80 x 80 x 160 bricks, the side faces
# fitted to a unit cylinder, graded along its axis, the interior filled by
# tf) and a 100 x 100 x 100-brick block over [0, 1]^3 whose 5 x 5 x 5 index
# vertices are moved by a random field (seeded; up to 0.15 of their spacing
# in each coordinate), the nodes between them interpolated, so every brick
# is a different trilinear shape. Each measure of CURVED_MEASURES (default
# every one with a vtkMeshQuality counterpart: volume and avolume against
# Volume, jacobian against ScaledJacobian, pointvol against Jacobian,
# smallest against Dimension, aspect against Diagonal, orthogon against
# Skew; all but jacobian CURVED_REPEAT times a run, default 5, the figures
# per measure) runs on one thread and on THREADS workers, RUNS interleaved rounds
# (each round every file of both counts, then VTK on the hexes of the grid
# file the same job writes); CPU and wall medians of the differences to the
# job without the measure, and the ratios to VTK's medians.
#
# CURVED=only CURVED_MEASURES=jacobian times `measure jacobian` on the curved
# bricks alone and prints its ratios to HexScaledJacobian of the same run.
#
#   [RUNS=n] [THREADS=t] [MEASURES_ONLY=1] [CURVED=1|only] bench/quality_measures.sh HEXFORGE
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
threads=${THREADS:-$(nproc)}
# timed FILE [ARGS...]: run a command file, print its CPU time (user +
# system) and its wall time in seconds.
timed() {
  env -u DISPLAY HOME="$work" TMPDIR="$work" /usr/bin/python3 -c '
import resource, subprocess, sys, time
def used():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime
before, wall = used(), time.perf_counter()
with open(sys.argv[2] + ".out", "w") as out:
    subprocess.run([sys.argv[1], "-nogui", "i=" + sys.argv[2]] + sys.argv[3:], stdout=out, stdin=subprocess.DEVNULL, check=True)
print(f"{used() - before:.4f} {time.perf_counter() - wall:.4f}")' "$hexforge" "$@"
}
seconds() {  # the CPU time alone
  timed "$@" | cut -d' ' -f1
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

curved_section() {
  local measures=${CURVED_MEASURES:-volume avolume jacobian pointvol smallest aspect orthogon}
  cylinder() {
    printf '%s\n' "cfx4" "sd 1 cy 0 0 0 0 0 1 1" "block 1 81; 1 81; 1 161; -0.7 0.7; -0.7 0.7; 0 2;" \
      "sfi -1; 1 2; 1 2; sd 1" "sfi -2; 1 2; 1 2; sd 1" "sfi 1 2; -1; 1 2; sd 1" "sfi 1 2; -2; 1 2; sd 1" \
      "res 1 1 1 2 2 2 k 1.05" "tf 1 1 1 2 2 2" "endpart" "merge"
  }
  field() {
    echo cfx4
    printf 'block 1 26 51 76 101;\n1 26 51 76 101;\n1 26 51 76 101;\n'
    printf '0 0.25 0.5 0.75 1;\n0 0.25 0.5 0.75 1;\n0 0.25 0.5 0.75 1;\n'
    awk 'BEGIN { srand(20261219); a = 0.15 * 0.25
      for (k = 1; k <= 5; ++k) for (j = 1; j <= 5; ++j) for (i = 1; i <= 5; ++i)
        printf "pa %d %d %d xyz %.6f %.6f %.6f\n", i, j, k, (i - 1) * 0.25 + a * (2 * rand() - 1),
          (j - 1) * 0.25 + a * (2 * rand() - 1), (k - 1) * 0.25 + a * (2 * rand() - 1) }'
    echo merge
  }
  # The cylinder job alone takes seconds, more than its noise lets a short
  # measure show: every measure but jacobian runs CURVED_REPEAT times
  # (default 5) in its file, and its figures are the difference over that.
  repeats() { if [ "$1" = jacobian ]; then echo 1; else echo "${CURVED_REPEAT:-5}"; fi; }
  vtk_name() {
    case $1 in
      volume | avolume) echo Volume ;; jacobian) echo ScaledJacobian ;; pointvol) echo Jacobian ;;
      smallest) echo Dimension ;; aspect) echo Diagonal ;; orthogon) echo Skew ;; *) echo none ;;
    esac
  }
  local shapes="cylinder field" vtk_list="" m
  for m in $measures; do vtk_list="$vtk_list $(vtk_name "$m")"; done
  for shape in $shapes; do
    { $shape; echo end; } > "c_${shape}_base.hf"
    for m in $measures; do
      { $shape; for _ in $(seq "$(repeats "$m")"); do echo "measure $m"; done; echo end; } > "c_${shape}_$m.hf"
    done
    { $shape; echo write; } > "c_${shape}_write.hf"
    env -u DISPLAY HOME="$work" TMPDIR="$work" "$hexforge" -nogui "i=c_${shape}_write.hf" "o=c_$shape.geo" \
      < /dev/null > "c_${shape}_write.out"
  done
  # A line of the rounds file per shape and round: the shape, then for each
  # worker count and measure the CPU and wall differences, then VTK's CPU
  # and wall of each measure.
  : > curved_rounds
  for _ in $(seq "$runs"); do
    for shape in $shapes; do
      line=$shape
      for t in 1 "$threads"; do
        read -r bc bw <<< "$(timed "c_${shape}_base.hf" threads="$t")"
        for m in $measures; do
          read -r mc mw <<< "$(timed "c_${shape}_$m.hf" threads="$t")"
          line="$line $(echo "$mc $bc $mw $bw $(repeats "$m")" | awk '{ printf "%.4f %.4f", ($1 - $2) / $5, ($3 - $4) / $5 }')"
        done
      done
      # shellcheck disable=SC2086
      line="$line $(/usr/bin/python3 "$here/quality_vtk_reference.py" --geo "c_$shape.geo" $vtk_list | tr '\n' ' ')"
      echo "$line" >> curved_rounds
    done
  done
  local count
  count=$(echo "$measures" | wc -w)
  for shape in $shapes; do
    shape_column() { grep "^$shape " curved_rounds | awk -v c="$1" '{ print $c }' | median; }
    echo "curved bricks: $shape; medians of $runs interleaved rounds; hexforge on 1 and $threads workers"
    printf '%-20s %9s %9s %9s %9s %9s %9s   %s\n' measure "CPU, 1" "wall, 1" "CPU, $threads" "wall, $threads" \
      "vtk CPU" "vtk wall" "ratios CPU 1, wall 1, wall $threads to vtk"
    local i=0
    for m in $measures; do
      c1=$(shape_column $((2 + 2 * i))); w1=$(shape_column $((3 + 2 * i)))
      ct=$(shape_column $((2 + 2 * count + 2 * i))); wt=$(shape_column $((3 + 2 * count + 2 * i)))
      vc=$(shape_column $((2 + 4 * count + 2 * i))); vw=$(shape_column $((3 + 4 * count + 2 * i)))
      printf '%-20s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f   %s\n' "$m ($(vtk_name "$m"))" "$c1" "$w1" "$ct" "$wt" \
        "$vc" "$vw" "$(awk -v a="$c1" -v b="$w1" -v c="$wt" -v v="$vc" -v w="$vw" \
          'BEGIN { printf "%.2f %.2f %.2f", a / v, b / w, c / w }')"
      i=$((i + 1))
    done
    grep -h 'measure ranges' "c_${shape}_jacobian.hf.out" 2> /dev/null | sed 's/^/  jacobian:/' || true
  done
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg); transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
}
if [ "${CURVED:-0}" = only ]; then
  curved_section
  exit 0
fi

{ block 100; echo end; } > base_1m.hf
{ block 100; echo "measure volume"; echo end; } > volume_1m.hf
{ block 100; echo "measure jacobian"; echo end; } > jacobian_1m.hf
{ turned_block; echo end; } > turned_base_1m.hf
{ turned_block; echo "measure jacobian"; echo end; } > turned_jacobian_1m.hf
{ block 50; echo end; } > base_125k.hf
{ block 50; every_tenth 125000; echo end; } > delem_125k.hf
{ block 100; every_tenth 1000000; echo end; } > delem_1m.hf

# One round: the five files on one thread and on $threads workers, then VTK.
# A line of the rounds file: for each count of workers the CPU and wall
# differences of volume, jacobian and the turned jacobian, then VTK's CPU
# and wall times of the same three.
: > measure_rounds
for _ in $(seq "$runs"); do
  line=""
  for t in 1 "$threads"; do
    read -r bc bw <<< "$(timed base_1m.hf threads="$t")"
    read -r vc vw <<< "$(timed volume_1m.hf threads="$t")"
    read -r jc jw <<< "$(timed jacobian_1m.hf threads="$t")"
    read -r tbc tbw <<< "$(timed turned_base_1m.hf threads="$t")"
    read -r tjc tjw <<< "$(timed turned_jacobian_1m.hf threads="$t")"
    line="$line $(echo "$vc $bc $vw $bw $jc $bc $jw $bw $tjc $tbc $tjw $tbw" |
      awk '{ printf "%.4f %.4f %.4f %.4f %.4f %.4f", $1 - $2, $3 - $4, $5 - $6, $7 - $8, $9 - $10, $11 - $12 }')"
  done
  read -r vtk_vc vtk_jc vtk_vw vtk_jw <<< "$(/usr/bin/python3 "$here/quality_vtk_reference.py" 100)"
  read -r _ vtk_tc _ vtk_tw <<< "$(/usr/bin/python3 "$here/quality_vtk_reference.py" 100 30)"
  echo "$line $vtk_vc $vtk_vw $vtk_jc $vtk_jw $vtk_tc $vtk_tw" >> measure_rounds
done
column() { awk -v c="$1" '{ print $c }' measure_rounds | median; }
printf '%-30s %9s %9s %9s %9s %9s %9s\n' "measure, 1 M bricks" "CPU, 1" "wall, 1" "CPU, $threads" "wall, $threads" \
  "vtk CPU" "vtk wall"
for m in 0 1 2; do
  name=$(echo "volume jacobian turned_jacobian" | cut -d' ' -f$((m + 1)))
  c1=$(column $((2 * m + 1))); w1=$(column $((2 * m + 2)))
  ct=$(column $((2 * m + 7))); wt=$(column $((2 * m + 8)))
  vc=$(column $((2 * m + 13))); vw=$(column $((2 * m + 14)))
  printf '%-30s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n' "measure $name" "$c1" "$w1" "$ct" "$wt" "$vc" "$vw"
  printf '%-30s %9.2f %9.2f %9.2f %9.2f\n' "  ratio to vtk (CPU, wall)" "$(echo "$c1 / $vc" | bc -l)" \
    "$(echo "$w1 / $vw" | bc -l)" "$(echo "$ct / $vc" | bc -l)" "$(echo "$wt / $vw" | bc -l)"
done
echo "medians of $runs interleaved rounds; hexforge on 1 and $threads workers; load: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "${MEASURES_ONLY:-0}" = 1 ]; then
  grep -h 'measure ranges' volume_1m.hf.out jacobian_1m.hf.out turned_jacobian_1m.hf.out
  if [ "${CURVED:-0}" = 1 ]; then curved_section; fi
  exit 0
fi
: > delem_rounds
for _ in $(seq "$runs"); do
  bs=$(seconds base_125k.hf); ds=$(seconds delem_125k.hf)
  bl=$(seconds base_1m.hf); dl=$(seconds delem_1m.hf)
  echo "$bs $ds $bl $dl" | awk '{ s = $2 - $1; l = $4 - $3; printf "%.4f %.4f %.2f\n", s, l, (s > 0 ? l / s : 0) }' >> delem_rounds
done

small=$(cut -d' ' -f1 delem_rounds | median)
large=$(cut -d' ' -f2 delem_rounds | median)
printf 'delem every tenth, 125 k       %8.3f s   rounds %s\n' "$small" "$(cut -d' ' -f1 delem_rounds | spread)"
printf 'delem every tenth, 1 M         %8.3f s   rounds %s\n' "$large" "$(cut -d' ' -f2 delem_rounds | spread)"
printf 'delem 1 M over 125 k           %8.2f     (ratio of medians; rounds %s)\n' \
  "$(echo "$large / $small" | bc -l)" "$(cut -d' ' -f3 delem_rounds | spread)"
echo "runs $runs, threads $(nproc), transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
grep -h 'measure ranges' volume_1m.hf.out jacobian_1m.hf.out turned_jacobian_1m.hf.out
if [ "${CURVED:-0}" = 1 ]; then curved_section; fi
