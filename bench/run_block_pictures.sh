#!/usr/bin/env bash
# Times disp (with a PostScript family open) and view of a 100 x 100 x 100-
# brick block (60,000 outer faces) through the hexforge binary without
# windows: a picture's time is the difference of the CPU seconds (user +
# system) of the runs with and without its commands, the best of $RUNS
# (default 5) each, divided by the number of pictures a run draws. The floors come from hf_benchmarks in the same run:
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
# Each picture is drawn $PICTURES times (default 10) in its run, so that the
# difference to the run without it, divided by that count, is one picture's
# time with the noise of the run's other work divided alike.
pictures="${PICTURES:-10}"
repeated() { for _ in $(seq "$pictures"); do echo "$1"; done; }
write_case base
# shellcheck disable=SC2046
write_case disp "postscri pict" $(repeated disp)
# shellcheck disable=SC2046
write_case view $(repeated view)

# The three runs take turns, so that a change in the machine's load falls on
# all of them alike; each keeps its best CPU time (getrusage of the child).
cpu_of() {  # name: the CPU seconds of one run
  rm -f "$work/$1"/pict*
  env -u DISPLAY HOME="$work/$1" python3 "$here/run_cpu_seconds.py" "$hexforge" "$work/$1" case.hf
}
base="" disp="" view=""
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
for _ in $(seq "$runs"); do
  base=$(lower "$(cpu_of base)" "$base")
  disp=$(lower "$(cpu_of disp)" "$disp")
  view=$(lower "$(cpu_of view)" "$view")
done
line_tos=$(grep -c ' l$' "$work/disp/pict001")
floors=$("$benchmarks" --benchmark_filter='^(PlainBlockFaceFill|PlainMoveLineLoop)$' --benchmark_format=csv \
           --benchmark_min_time=0.05 --benchmark_repetitions="$runs" 2>/dev/null | grep -E '^"Plain' | grep -v '_')
# The floors' best repetitions (CPU milliseconds).
fill=$(grep PlainBlockFaceFill <<< "$floors" | cut -d, -f4 | sort -g | head -1)
lines=$(grep PlainMoveLineLoop <<< "$floors" | cut -d, -f4 | sort -g | head -1)
awk -v b="$base" -v d="$disp" -v v="$view" -v f="$fill" -v l="$lines" -v n="$line_tos" 'BEGIN {
  dt = (d - b) * 1000 / '"$pictures"'; vt = (v - b) * 1000 / '"$pictures"'
  printf "thp %s, load %s, best of %d\n", "'"$(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null)"'", "'"$(cut -d' ' -f1-3 /proc/loadavg)"'", '"$runs"'
  printf "disp file: %d line-tos; %d pictures a run\n", n, '"$pictures"'
  printf "base run %.0f ms CPU\n", b * 1000
  printf "disp %.1f ms, floor %.1f ms (fill %.1f + m/l %.1f), ratio %.2f (aim 4)\n", dt, f + l, f, l, dt / (f + l)
  printf "view %.1f ms, floor %.1f ms (fill), ratio %.2f (aim 4)\n", vt, f, vt / f
}'
