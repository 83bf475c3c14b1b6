#!/usr/bin/env bash
# Many small parts: times a command file of N separate 2 x 2 x 2 blocks
# (one brick each, side by side along x) loaded into the merge phase, for
# 2,500 and 20,000 parts, and prints the ratio of the two times. Adding a part
# should cost amortised constant time, so 8 times the parts should take about
# 8 times as long.
#
#   run_many_parts.sh [hexforge] [runs]
#
# Each count is run `runs` times (default 3) and the median wall time is
# printed with the peak memory of that run, and the median user + system CPU
# time (steadier than the wall time on a loaded machine).
set -euo pipefail
hexforge=${1:-build/hexforge}
runs=${2:-3}
[ -x "$hexforge" ] || { echo "no hexforge binary at $hexforge" >&2; exit 1; }
hexforge=$(cd "$(dirname "$hexforge")" && pwd)/$(basename "$hexforge")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_parts() {  # count file
  awk -v n="$1" 'BEGIN {
    print "c " n " separate one-brick blocks";
    for (p = 0; p < n; p++) printf "block 1 2;1 2;1 2;%d %d.5;0 1;0 1;\n", 2 * p, 2 * p;
    print "merge";
    print "end";
  }' > "$2"
}

# Median wall seconds and the peak memory of the median run.
time_case() {  # file
  local times=()
  for ((r = 0; r < runs; r++)); do
    ( cd "$work" && HOME="$work" TMPDIR="$work" /usr/bin/time -f "%e %M %U %S" -o "$work/time.$r" \
        "$hexforge" -nogui "i=$(basename "$1")" > "$work/out.$r" )
    times+=("$(cat "$work/time.$r")")
  done
  local wall_memory cpu
  wall_memory=$(printf '%s\n' "${times[@]}" | sort -n | awk -v m=$((runs / 2 + 1)) 'NR == m { print $1, $2 }')
  cpu=$(printf '%s\n' "${times[@]}" | awk '{ print $3 + $4 }' | sort -n | awk -v m=$((runs / 2 + 1)) 'NR == m')
  echo "$wall_memory $cpu"
}

printf '%-8s %10s %12s %10s\n' parts "wall (s)" "peak (MB)" "cpu (s)"
declare -A wall cpu
for n in 2500 20000; do
  write_parts "$n" "$work/parts_$n.hf"
  read -r seconds kilobytes cpu_seconds < <(time_case "$work/parts_$n.hf")
  grep -q "NORMAL TERMINATION" "$work/out.0" || { echo "run of $n parts failed" >&2; exit 1; }
  wall[$n]=$seconds
  cpu[$n]=$cpu_seconds
  printf '%-8s %10s %12.1f %10s\n' "$n" "$seconds" "$(echo "$kilobytes / 1024" | bc -l)" "$cpu_seconds"
done
echo "ratio 20000 / 2500: wall $(echo "scale=2; ${wall[20000]} / ${wall[2500]}" | bc -l), cpu $(echo "scale=2; ${cpu[20000]} / ${cpu[2500]}" | bc -l) (at most 8 wanted)"
echo "cores: $(nproc); transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
