#!/usr/bin/env bash
# Times two attribute pictures of the draw picture through the hexforge
# binary without windows. A picture's time is the CPU seconds (user +
# system) of the run with its command less those of the same run without
# it, the best of $RUNS (default 3) rounds that run every case once, over
# the $REPEAT (default 4) redraws a run makes: "co" and "la" redraw the
# draw picture themselves, and repeating them keeps the picture large
# against the noise of the model's own set-up.
#  (a) "co dx" on 20 blocks of 50 x 50 x 50 bricks in a row along x, every
#      node constrained in x, merged by tp (49,419 merged nodes on the 19
#      shared faces) against the same blocks unmerged; aim: at most 1.3.
#  (b) "la nodes" on a 100 x 100 x 100-brick block with a PostScript
#      family open (without windows or a family the draw picture suppresses
#      texts and leaves the number pictures out) against
#      PlainNodeNumberText of hf_benchmarks in the same run (its 240,000
#      candidate numbers written as text); aim: at most 3. The same label
#      picture without numbers ("la nodeset ghost", an unknown set: the
#      mesh with its back faces left out, and the caption) is timed too, so
#      the numbers' own share shows beside the whole picture's.
# Usage: bench/run_attribute_pictures.sh [path/to/hexforge] [path/to/hf_benchmarks]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
benchmarks="$(realpath "${2:-$(dirname "$hexforge")/hf_benchmarks}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs="${RUNS:-3}"
repeat="${REPEAT:-4}"
repeated() { for _ in $(seq "$repeat"); do printf '%s\n' "$@"; done; }

# write_row NAME MERGE-COMMANDS...: the 20 blocks, then the merge phase.
write_row() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  {
    for b in $(seq 0 19); do
      echo "block 1 51; 1 51; 1 51; $b $((b + 1)); 0 1; 0 1;"
      echo "b 1 1 1 2 2 2 dx 1 ;"
      echo "endpart"
    done
    echo merge
    printf '%s\n' "$@" end
  } > "$work/$name/case.hf"
}
write_cube() {  # name merge-commands...
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "block 1 101 ; 1 101 ; 1 101 ; 0 1 ; 0 1 ; 0 1 ;" endpart merge "$@" end > "$work/$name/case.hf"
}
write_row row_base
mapfile -t co < <(repeated "co dx")
mapfile -t nodes < <(repeated "la nodes")
mapfile -t ghost < <(repeated "la nodeset ghost")
write_row row_co "${co[@]}"
write_row merged_base "tp 0.001"
write_row merged_co "tp 0.001" "${co[@]}"
write_cube cube_base "postscri pict"
write_cube cube_ghost "postscri pict" "${ghost[@]}"
write_cube cube_nodes "postscri pict" "${nodes[@]}"

cases=(row_base row_co merged_base merged_co cube_base cube_ghost cube_nodes)
declare -A t
for _ in $(seq "$runs"); do
  for c in "${cases[@]}"; do
    rm -f "$work/$c"/pict*
    s=$(python3 "$here/run_cpu_seconds.py" "$hexforge" "$work/$c" case.hf)
    grep -q "NORMAL TERMINATION" "$work/$c/out" || { echo "$c did not end normally" >&2; exit 1; }
    t[$c]=$(awk -v a="$s" -v b="${t[$c]:-}" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
done
floor=$("$benchmarks" --benchmark_filter='^PlainNodeNumberText$' --benchmark_format=csv \
          --benchmark_min_time=0.05 2>/dev/null | grep -E '^"Plain' | cut -d, -f4)
echo "redraws a run $repeat, rounds $runs"
echo "threads 1, thp $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null), load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v rb="${t[row_base]}" -v rc="${t[row_co]}" -v mb="${t[merged_base]}" -v mc="${t[merged_co]}" \
    -v cb="${t[cube_base]}" -v cg="${t[cube_ghost]}" -v cn="${t[cube_nodes]}" -v f="$floor" -v k="$repeat" 'BEGIN {
  u = (rc - rb) * 1000 / k; m = (mc - mb) * 1000 / k
  printf "(a) co dx: unmerged %.0f ms (base %.0f), merged %.0f ms (base %.0f), ratio %.2f (aim 1.3)\n", u, rb * 1000, m, mb * 1000, m / u
  d = (cg - cb) * 1000 / k; n = (cn - cb) * 1000 / k
  printf "(b) floor %.1f ms; la nodes %.0f ms, ratio %.2f (aim 3); without the numbers %.0f ms; the numbers %.0f ms, ratio %.2f\n", f, n, n / f, d, n - d, (n - d) / f
}'
