#!/usr/bin/env bash
# Times the CFX4 grid file write of parts of N x N x N cells cut by supblk
# into 1,000 blocks of N / 10 cells a side (N = 100: 1 M cells, 1,331,000
# vertices; N = 150: 3.4 M cells, 4,096,000 vertices): the run with "write" less the
# same run without it, against the floor, a std::to_chars loop printing the
# same numbers (read back from the written file) into a buffer written a
# megabyte at a time (hf_benchmarks' Cfx4VertexToCharsLoop, one thread).
# The write runs on THREADS workers (default every core) and on one; RUNS
# interleaved rounds (default 5) of the four runs and the floor, medians of
# wall and CPU (user + system) seconds. Also prints the old whole-run ratio:
# the cfx4 run against the default end of part plus an fprintf loop of the
# 1 M vertex lines (Cfx4VertexPrintLoop), target at most 3.
# With BEFORE=path/to/another/hexforge it also times the grid checks far
# from the origin against that build, in interleaved rounds (FAR_RUNS,
# default RUNS): a block of 1 M cells of 1 at x = 1e6 (where the seven
# digits keep 1) and the same block at the origin under cfx4, and a block of
# 10 M cells 1e-7 long, every edge below the file's resolution, under cfx4
# and tascflow (BIG_RUNS, default 1; BIG=0 leaves it out): whole-run CPU
# seconds of each build and their ratio. SECTIONS=far runs that part alone.
# Usage: [RUNS=n] [THREADS=t] [SIZES="100 150"] [BEFORE=hexforge] bench/run_cfx4_write.sh [path/to/hexforge] [path/to/hf_benchmarks]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(readlink -f "${1:-$here/../build/hexforge}")"
benchmarks="$(readlink -f "${2:-$(dirname "$hexforge")/hf_benchmarks}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-5}
threads=${THREADS:-$(nproc)}
sizes=${SIZES:-"100 150"}

# part N: the block of N cells a side, cells 0.1 wide, its index lists in
# steps of N / 10, one list a line (an input line holds 80 columns).
part() {
  local n=$1 indices coordinates
  indices=$(seq -s ' ' 1 $((n / 10)) $((n + 1)))
  coordinates=$(awk -v n="$n" 'BEGIN { for (c = 0; c <= 10; ++c) printf "%s%g", (c ? " " : ""), c * n / 100 }')
  printf '%s\n' "block $indices ;" "$indices ;" "$indices ;" "$coordinates ;" "$coordinates ;" "$coordinates ;"
}
cfx4_file() {  # N, then the commands after the merge ("write" ends the run)
  local n=$1
  shift
  echo cfx4
  part "$n"
  for k in $(seq 1 10); do
    for j in $(seq 1 10); do
      for i in $(seq 1 10); do echo "supblk $i $j $k $((i + 1)) $((j + 1)) $((k + 1))"; done
    done
  done
  printf '%s\n' endpart merge "$@"
}

# seconds FILE ARGS...: "wall cpu" of one run in the work directory.
seconds() {
  local file=$1
  shift
  (cd "$work" && /usr/bin/time -f "%e %U %S" -o "$work/time" "$hexforge" -nogui "i=$file" "$@" > "$work/out" 2>&1) ||
    { cat "$work/out"; return 1; }
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}
median() {  # of the numbers on standard input
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# floor FILE: "wall cpu" of one Cfx4VertexToCharsLoop over the numbers of FILE.
floor_seconds() {
  CFX4_GRID_FILE="$1" TMPDIR="$work" "$benchmarks" --benchmark_filter='^Cfx4VertexToCharsLoop$' \
    --benchmark_min_time=0 --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /Cfx4VertexToCharsLoop/ { printf "%.4f %.4f\n", $3 / 1000, $4 / 1000 }'
}

sections=${SECTIONS:-"floor far"}

# far_off: the grid checks far from the origin, against BEFORE.
far_off() {
  local far_runs=${FAR_RUNS:-$runs} big_runs=${BIG_RUNS:-1}
  printf '%s\n' cfx4 "block 1 101 ; 1 101 ; 1 101 ;" "1000000 1000100 ;" "0 100 ;" "0 100 ;" endpart merge write \
    > "$work/far.hf"
  printf '%s\n' cfx4 "block 1 101 ; 1 101 ; 1 101 ;" "0 100 ;" "0 100 ;" "0 100 ;" endpart merge write \
    > "$work/origin.hf"
  for format in cfx4 tascflow; do
    printf '%s\n' "$format" "block 1 10000000;1 2;1 2;0 1;0 1;0 1;" endpart merge write > "$work/big_$format.hf"
  done
  # cpu BINARY FILE: the CPU seconds of one run, its grid thrown away (a
  # TASCflow pair written into the work folder and removed).
  cpu() {
    local out=/dev/null
    [[ $2 == *tascflow* ]] && out=pair
    (cd "$work" && /usr/bin/time -f "%U %S" -o "$work/time" "$1" -nogui "i=$2" "o=$out" "threads=$threads" \
      > "$work/out" 2>&1) || { cat "$work/out"; return 1; }
    rm -f "$work/pair.grd" "$work/pair.bcf"
    awk '{ printf "%.3f\n", $1 + $2 }' "$work/time"
  }
  local cases="far.hf origin.hf"
  [ "${BIG:-1}" = 0 ] || cases="$cases big_cfx4.hf big_tascflow.hf"
  printf '%-18s %12s %12s %8s\n' "far-off checks" "before (s)" "now (s)" "ratio"
  for c in $cases; do
    local rounds=$far_runs
    [[ $c == big_* ]] && rounds=$big_runs
    : > "$work/pairs"
    for _ in $(seq "$rounds"); do
      echo "$(cpu "$BEFORE" "$c") $(cpu "$hexforge" "$c")" >> "$work/pairs"
    done
    local b n
    b=$(cut -d' ' -f1 "$work/pairs" | median)
    n=$(cut -d' ' -f2 "$work/pairs" | median)
    printf '%-18s %12.3f %12.3f %8.2f\n' "${c%.hf}" "$b" "$n" "$(echo "$n / $b" | bc -l)"
  done
  echo "medians of CPU (user + system) of $far_runs interleaved rounds (the 10 M blocks $big_runs), threads=$threads"
  echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
}
if [[ $sections == *far* ]] && [ -n "${BEFORE:-}" ]; then
  BEFORE=$(readlink -f "$BEFORE")
  far_off
fi
[[ $sections == *floor* ]] || exit 0

printf '%-7s %-16s %10s %10s %10s %10s\n' "cells" "run" "wall (s)" "CPU (s)" "w/ floor" "CPU/floor"
for n in $sizes; do
  cfx4_file "$n" end > "$work/merge_$n.hf"
  cfx4_file "$n" write > "$work/write_$n.hf"
  # The file to read the floor's numbers from, and a check of its lines.
  seconds "write_$n.hf" o=grid_$n.geo > /dev/null
  vertices=$(( 1000 * (n / 10 + 1) ** 3 ))
  lines=$(grep -cE '^  [ -][0-9]\.[0-9]{6}E[+-][0-9]{2}  ' "$work/grid_$n.geo")
  [ "$lines" = "$vertices" ] || { echo "grid_$n.geo holds $lines vertex lines, not $vertices"; exit 1; }
  : > "$work/rounds"
  for _ in $(seq "$runs"); do
    read -r mw mc <<< "$(seconds "merge_$n.hf" "threads=$threads")"
    read -r ww wc <<< "$(seconds "write_$n.hf" o=grid.geo "threads=$threads")"
    read -r m1w m1c <<< "$(seconds "merge_$n.hf" threads=1)"
    read -r w1w w1c <<< "$(seconds "write_$n.hf" o=grid.geo threads=1)"
    cmp -s "$work/grid.geo" "$work/grid_$n.geo" || { echo "the grid file differs between runs"; exit 1; }
    read -r fw fc <<< "$(floor_seconds "$work/grid_$n.geo")"
    echo "$ww $mw $wc $mc $w1w $m1w $w1c $m1c $fw $fc" |
      awk '{ printf "%.4f %.4f %.4f %.4f %.4f %.4f\n", $1 - $2, $3 - $4, $5 - $6, $7 - $8, $9, $10 }' >> "$work/rounds"
  done
  col() { cut -d' ' -f"$1" "$work/rounds" | median; }
  tw=$(col 1); tc=$(col 2); ow=$(col 3); oc=$(col 4); fw=$(col 5); fc=$(col 6)
  label="$(awk -v n="$n" 'BEGIN { printf "%.2f M", n * n * n / 1e6 }')"
  printf '%-7s %-16s %10.3f %10.3f %10.2f %10.2f\n' "$label" "write, $threads thr" "$tw" "$tc" \
    "$(echo "$tw / $fw" | bc -l)" "$(echo "$tc / $fc" | bc -l)"
  printf '%-7s %-16s %10.3f %10.3f %10.2f %10.2f\n' "$label" "write, 1 thread" "$ow" "$oc" \
    "$(echo "$ow / $fw" | bc -l)" "$(echo "$oc / $fc" | bc -l)"
  printf '%-7s %-16s %10.3f %10.3f\n' "$label" "to_chars floor" "$fw" "$fc"
done
echo "medians of $runs interleaved rounds; the ratios are the write's medians over the floor's"
echo "threads: $(nproc) cores, the write on $threads workers and on 1; the floor one thread"
echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

# The old whole-run figure: the 1 M cfx4 run against the default end of part
# and an fprintf loop of its vertex lines.
part 100 > "$work/default.hf"
printf '%s\n' endpart merge end >> "$work/default.hf"
: > "$work/whole"
for _ in $(seq "$runs"); do
  read -r dw dc <<< "$(seconds default.hf)"
  cfx4_file 100 write > "$work/cfx4.hf"
  read -r cw cc <<< "$(seconds cfx4.hf o=grid.geo)"
  echo "$dw $dc $cw $cc" >> "$work/whole"
done
loop=$("$benchmarks" --benchmark_filter='^Cfx4VertexPrintLoop$' --benchmark_min_time=0 --benchmark_format=csv 2>/dev/null |
       awk -F, '$1 ~ /Cfx4VertexPrintLoop/ { print $4 / 1000 }')
dc=$(cut -d' ' -f2 "$work/whole" | median); cc=$(cut -d' ' -f4 "$work/whole" | median)
awk -v c="$cc" -v d="$dc" -v l="$loop" \
  'BEGIN { printf "whole 1 M cfx4 run %.3f s CPU against default end of part %.3f s + fprintf loop %.3f s: %.2f (target at most 3)\n", c, d, l, c / (d + l) }'
