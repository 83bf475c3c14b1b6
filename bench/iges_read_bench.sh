#!/usr/bin/env bash
# Times igesfile reading generated IGES files of lines (entity 110) of about
# 10 000 and 100 000 lines (three lines an entity: two directory lines and one
# parameter line). The 10 k file is read ten times in one command file, so
# that both cases read about 33 000 entities and the small read lies well
# above the noise of a run; the 100 k file once. Each round runs the empty
# command file, the ten small reads and the large read, interleaved, and
# takes their CPU times (user + system); the reading time of a case is its
# median over the rounds less the median of the empty run. Prints entities a
# second and the ratio of the time per entity at 100 k lines to that at 10 k
# (linear: near 1).
# Usage: bench/iges_read_bench.sh [path/to/hexforge]   (ROUNDS=9)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build-rel/hexforge}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rounds=${ROUNDS:-9}
small_reads=10

generate() {  # generate LINES FILE
  awk -v n="$(($1 / 3))" 'BEGIN {
    printf "%-72sS%7d\n", "generated lines", 1
    printf "%-72sG%7d\n", "1H,,1H;,4Hgen,;", 1
    for (k = 1; k <= n; k++) {
      printf "%8d%8d%8d%8d%8d%8d%8d%8d%8sD%7d\n", 110, k, 0, 0, 1, 0, 0, 0, "00000000", 2 * k - 1
      printf "%8d%8d%8d%8d%8d%32sD%7d\n", 110, 0, 0, 1, 0, "", 2 * k
    }
    for (k = 1; k <= n; k++) {
      p = sprintf("110,%.3f,%.3f,0.,%.3f,%.3f,1.;", k * 0.001, k * 0.002, k * 0.001 + 1, k * 0.002)
      printf "%-64s %7dP%7d\n", p, 2 * k - 1, k
    }
    printf "S%7dG%7dD%7dP%7d%40sT%7d\n", 1, 1, 2 * n, n, "", 1
  }' > "$work/$2"
}
generate 10000 small.igs
generate 100000 large.igs
small_entities=$((10000 / 3)) large_entities=$((100000 / 3))
printf 'c empty\n' > "$work/base.hf"
: > "$work/small.hf"
for _ in $(seq "$small_reads"); do printf 'igesfile small.igs\n' >> "$work/small.hf"; done
printf 'igesfile large.igs\n' > "$work/large.hf"

cpu_time() {  # user + system CPU seconds of one run of a command file in $work
  python3 "$here/run_cpu_seconds.py" "$hexforge" "$work" "$1"
}
check() {  # check ENTITIES READS: the last read's count line is there
  local last=$(($1 * $2))
  grep -q "IGES file contained $(printf '%5d' "$1") curves from $(printf '%5d' $((last - $1 + 1))) to $(printf '%5d' "$last")" \
    "$work/out" || { cat "$work/out"; exit 1; }
}

base=() small=() large=()
for _ in $(seq "$rounds"); do
  base+=("$(cpu_time base.hf)")
  small+=("$(cpu_time small.hf)")
  check "$small_entities" "$small_reads"
  large+=("$(cpu_time large.hf)")
  check "$large_entities" 1
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
base_s=$(median "${base[@]}") small_s=$(median "${small[@]}") large_s=$(median "${large[@]}")
echo "CPU s, empty runs:         ${base[*]}"
echo "CPU s, 10 x 10 k lines:    ${small[*]}"
echo "CPU s, 1 x 100 k lines:    ${large[*]}"
printf '%8s %9s %10s %14s %12s\n' "lines" "entities" "read (s)" "entities/s" "ns/entity"
row() {  # row LINES ENTITIES SECONDS
  awk -v l="$1" -v n="$2" -v r="$3" 'BEGIN {
    printf "%8d %9d %10.4f %14.0f %12.0f\n", l, n, r, (r > 0 ? n / r : 0), r * 1e9 / n }'
}
small_read=$(awk -v a="$small_s" -v b="$base_s" 'BEGIN { printf "%.4f", a - b }')
large_read=$(awk -v a="$large_s" -v b="$base_s" 'BEGIN { printf "%.4f", a - b }')
row 10000 $((small_entities * small_reads)) "$small_read"
row 100000 "$large_entities" "$large_read"
awk -v a="$large_read" -v na="$large_entities" -v b="$small_read" -v nb=$((small_entities * small_reads)) \
  'BEGIN { printf "time per entity, 100 k lines / 10 k lines: %.2f\n", (b > 0 ? (a / na) / (b / nb) : 0) }'
