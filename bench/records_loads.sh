#!/usr/bin/env bash
# The record passes of the end of a part against the bare part: a block of
# 100 x 100 x 100 bricks ends its part with 200 one-node fc loads, 100 ndl
# face loads on 100 load curves (each on a 2 x 2 face of the top) and 100 sfb
# normal constraints by the mesh (each on a 2 x 2 face of the bottom), or alone.
# Prints the median CPU time (user + system) of each run (the part only: the
# runs end before the merge phase) and their ratio. No pass may clear or walk
# the whole part per command or per curve, so the loaded part should stay
# within 1.5 times the bare one.
#
# Lines of further commands are read from the
# file named by EXTRA_RECORD_COMMANDS and added to the loaded part.
#
#   records_loads.sh [hexforge] [runs]
set -euo pipefail
hexforge=${1:-build/hexforge}
runs=${2:-3}
[ -x "$hexforge" ] || { echo "no hexforge binary at $hexforge" >&2; exit 1; }
hexforge=$(cd "$(dirname "$hexforge")" && pwd)/$(basename "$hexforge")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every full index is a reduced index, so that one-node and small-face regions
# can be named: the index and coordinate lists run over several lines.
indices=$(seq -s ' ' 1 101 | fold -w 70 -s)
coordinates=$(seq -s ' ' 0 100 | fold -w 70 -s)
block=$(echo "block"; for d in 1 2 3; do echo "$indices;"; done; for d in 1 2 3; do echo "$coordinates;"; done)
{ echo "$block"
  for ((n = 0; n < 200; n++)); do
    i=$((1 + (n * 7) % 101)); j=$((1 + (n * 13) % 101)); k=$((1 + (n * 29) % 101))
    echo "fc $i $j $k $i $j $k 0 1.0 0 0 1"
  done
  for ((c = 1; c <= 100; c++)); do
    i=$((1 + ((c - 1) % 10) * 10)); j=$((1 + ((c - 1) / 10) * 10))
    echo "ndl $i $j 101 $((i + 2)) $((j + 2)) 101 $c 4.0"
  done
  for ((c = 1; c <= 100; c++)); do
    i=$((1 + ((c - 1) % 10) * 10)); j=$((1 + ((c - 1) / 10) * 10))
    echo "sfb $i $j 1 $((i + 2)) $((j + 2)) 1 m n normal"
  done
  if [ -n "${EXTRA_RECORD_COMMANDS:-}" ]; then cat "$EXTRA_RECORD_COMMANDS"; fi
  echo "end"; } > "$work/loaded.hf"
{ echo "$block"; echo "end"; } > "$work/bare.hf"

cpu_of() {  # file
  local times=()
  for ((r = 0; r < runs; r++)); do
    ( cd "$work" && HOME="$work" TMPDIR="$work" /usr/bin/time -f "%U %S" -o "$work/time.$r" \
        "$hexforge" -nogui "i=$(basename "$1")" > "$work/out.$r" )
    grep -q "NORMAL TERMINATION" "$work/out.$r" || { echo "$(basename "$1") did not end normally" >&2; exit 1; }
    times+=("$(awk '{ printf "%.2f", $1 + $2 }' "$work/time.$r")")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

loaded=$(cpu_of "$work/loaded.hf")
bare=$(cpu_of "$work/bare.hf")
echo "loaded part ${loaded} s"
echo "bare part   ${bare} s"
awk -v a="$loaded" -v b="$bare" 'BEGIN { if (b > 0) printf "ratio       %.2f\n", a / b }'
