#!/usr/bin/env bash
# Parts chained by bb: a command file of N blocks of 51 x 51 x 2 nodes (50 x 50
# faces) stacked along z, the top face of each the master of an interface
# whose slave is the bottom face of the next. Times N = 25, 50 and 100 and
# prints the ratio of the last two; a slave that finds its master without
# reading the interface file from its start keeps the time linear in N.
#
#   smoothing_bb_chain.sh [hexforge] [runs]
#
# Each count is run `runs` times (default 3); the median wall and the median
# user + system CPU time are printed.
set -euo pipefail
hexforge=${1:-build/hexforge}
runs=${2:-3}
[ -x "$hexforge" ] || { echo "no hexforge binary at $hexforge" >&2; exit 1; }
hexforge=$(cd "$(dirname "$hexforge")" && pwd)/$(basename "$hexforge")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_chain() {  # count file
  awk -v n="$1" 'BEGIN {
    print "c " n " blocks chained by bb";
    for (p = 1; p <= n; p++) {
      printf "block 1 51; 1 51; 1 2; 0 1; 0 1; %d %d;\n", p - 1, p;
      if (p > 1) printf "bb 1 1 1 2 2 1 %d ;\n", p - 1;
      if (p < n) printf "bb 1 1 2 2 2 2 %d ;\n", p;
    }
    print "merge";
    print "end";
  }' > "$2"
}

time_case() {  # file
  local times=()
  for ((r = 0; r < runs; r++)); do
    ( cd "$work" && HOME="$work" TMPDIR="$work" /usr/bin/time -f "%e %U %S" -o "$work/time.$r" \
        "$hexforge" -nogui "i=$(basename "$1")" > "$work/out.$r" )
    times+=("$(cat "$work/time.$r")")
  done
  local wall cpu
  wall=$(printf '%s\n' "${times[@]}" | awk '{ print $1 }' | sort -n | awk -v m=$((runs / 2 + 1)) 'NR == m')
  cpu=$(printf '%s\n' "${times[@]}" | awk '{ print $2 + $3 }' | sort -n | awk -v m=$((runs / 2 + 1)) 'NR == m')
  echo "$wall $cpu"
}

printf '%-8s %10s %10s\n' parts "wall (s)" "cpu (s)"
declare -A cpu_of
for n in 25 50 100; do
  write_chain "$n" "$work/chain_$n.hf"
  read -r seconds cpu_seconds < <(time_case "$work/chain_$n.hf")
  grep -q "NORMAL TERMINATION" "$work/out.0" || { echo "run of $n parts failed" >&2; cat "$work/out.0" >&2; exit 1; }
  if grep -q "poor slave interface" "$work/out.0"; then echo "run of $n parts mapped poorly" >&2; exit 1; fi
  printf '%-8s %10s %10s\n' "$n" "$seconds" "$cpu_seconds"
  cpu_of[$n]=$cpu_seconds
done
awk -v a="${cpu_of[50]}" -v b="${cpu_of[100]}" 'BEGIN { printf "cpu ratio 100 / 50 parts: %.2f\n", b / a }'
