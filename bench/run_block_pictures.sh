#!/usr/bin/env bash
# Times disp (with a PostScript family open) and view of a 100 x 100 x 100-
# brick block (60,000 outer faces) through the hexforge binary without
# windows: a picture's time is the difference of the CPU seconds (user +
# system) of the runs with and without its command, the best of $RUNS
# (default 5) each. The floors come from hf_benchmarks in the same run:
# PlainBlockFaceFill (the faces into a 512 x 512 16-bit buffer) and, for
# disp, PlainMoveLineLoop (the draw bench's m/l lines); aim: each picture at
# most 4 times its floor.
# Usage: bench/run_block_pictures.sh [path/to/hexforge] [path/to/hf_benchmarks]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
benchmarks="$(realpath "${2:-$(dirname "$hexforge")/hf_benchmarks}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs="${RUNS:-5}"

write_case() {  # name picture-commands...
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "block 1 101 ; 1 101 ; 1 101 ; 0 1 ; 0 1 ; 0 1 ;" endpart merge "$@" end > "$work/$name/case.hf"
}
write_case base
write_case disp "postscri pict" disp
write_case view view

best_cpu() {  # name: the best CPU seconds of $runs runs
  local best=""
  for _ in $(seq "$runs"); do
    rm -f "$work/$1"/pict*
    local t
    t=$(cd "$work/$1" && env -u DISPLAY HOME="$work/$1" /usr/bin/time -f "%U %S" \
          "$hexforge" -nogui i=case.hf 2>&1 >/dev/null | tail -1 | awk '{print $1 + $2}')
    grep -q . <<< "$t" || { echo "no time for $1" >&2; exit 1; }
    best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$best"
}
base=$(best_cpu base)
disp=$(best_cpu disp)
view=$(best_cpu view)
floors=$("$benchmarks" --benchmark_filter='^(PlainBlockFaceFill|PlainMoveLineLoop)$' --benchmark_format=csv \
           --benchmark_min_time=0.05 2>/dev/null | grep -E '^"Plain')
fill=$(grep PlainBlockFaceFill <<< "$floors" | cut -d, -f4)
lines=$(grep PlainMoveLineLoop <<< "$floors" | cut -d, -f4)
awk -v b="$base" -v d="$disp" -v v="$view" -v f="$fill" -v l="$lines" 'BEGIN {
  dt = (d - b) * 1000; vt = (v - b) * 1000
  printf "threads 1, thp %s\n", "'"$(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null)"'"
  printf "base run %.0f ms CPU\n", b * 1000
  printf "disp %.1f ms, floor %.1f ms (fill %.1f + m/l %.1f), ratio %.2f (aim 4)\n", dt, f + l, f, l, dt / (f + l)
  printf "view %.1f ms, floor %.1f ms (fill), ratio %.2f (aim 4)\n", vt, f, vt / f
}'
