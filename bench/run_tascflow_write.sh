#!/usr/bin/env bash
# Times the TASCflow GRD and BCF files of a 100 x 100 x 100-cell part cut by
# supblk into 1,000 blocks of 10 x 10 x 10 cells (1,331,000 vertices)
# against the CFX4 grid file of the same part: both runs are end of part,
# merge and "write", under tascflow and under cfx4. Prints the best of $RUNS
# (default 3) wall and user + system CPU times, their ratio (target at most
# 3), the thread count and the transparent huge page setting.
# Usage: bench/run_tascflow_write.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(readlink -f "${1:-$here/../build-rel/hexforge}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-3}

indices=$(seq -s ' ' 1 10 101)
coordinates=$(awk 'BEGIN { for (n = 0; n <= 10; ++n) printf "%s%g", (n ? " " : ""), n / 10 }')
# One list a line: the whole command is longer than an input line.
part=$(printf 'block %s ;\n%s ;\n%s ;\n%s ;\n%s ;\n%s ;' "$indices" "$indices" "$indices" "$coordinates" "$coordinates" "$coordinates")
for format in cfx4 tascflow; do
  {
    echo "$format"
    echo "$part"
    for k in $(seq 1 10); do
      for j in $(seq 1 10); do
        for i in $(seq 1 10); do echo "supblk $i $j $k $((i + 1)) $((j + 1)) $((k + 1))"; done
      done
    done
    printf '%s\n' endpart merge write
  } > "$work/$format.hf"
done

# best_of FORMAT: the best wall and CPU seconds of $runs runs.
best_of() {
  local best_wall=999999 best_cpu=999999
  for _ in $(seq 1 "$runs"); do
    local t
    t=$(cd "$work" && { TIMEFORMAT="%R %U %S"; time "$hexforge" -nogui "i=$1.hf" o=out > "$1.out" 2>/dev/null; } 2>&1 | tail -1)
    grep -q "NORMAL TERMINATION" "$work/$1.out" && ! grep -q " 0 OUTPUT FILE(S) WRITTEN" "$work/$1.out" ||
      { echo "$1 run failed:" >&2; tail -5 "$work/$1.out" >&2; exit 1; }
    read -r wall user sys <<< "$t"
    best_wall=$(awk -v a="$best_wall" -v b="$wall" 'BEGIN { print (b < a ? b : a) }')
    best_cpu=$(awk -v a="$best_cpu" -v b="$user" -v c="$sys" 'BEGIN { print (b + c < a ? b + c : a) }')
  done
  echo "$best_wall $best_cpu"
}
read -r cfx_wall cfx_cpu <<< "$(best_of cfx4)"
read -r tasc_wall tasc_cpu <<< "$(best_of tascflow)"
echo "cfx4     wall ${cfx_wall} s  cpu ${cfx_cpu} s"
echo "tascflow wall ${tasc_wall} s  cpu ${tasc_cpu} s"
awk -v a="$tasc_wall" -v b="$cfx_wall" -v c="$tasc_cpu" -v d="$cfx_cpu" \
  'BEGIN { printf "ratio    wall %.2f  cpu %.2f (target at most 3)\n", a / b, c / d }'
echo "threads  ${HEXFORGE_THREADS:-all cores} ($(nproc) online)"
echo "THP      $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"
