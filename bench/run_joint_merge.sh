#!/usr/bin/env bash
# Times "tp" on two coincident 100 x 100 x 100-cell blocks (1,030,301
# coincident pairs) whose nodes carry 100 shared-constraint joints of 16
# nodes (8 of the first block, then their 8 partners in the second, so 800
# pairs stay apart), against the same run without the jd commands (the jt
# nodes are given but no joint is defined, so nothing stays apart). The tp
# time of a case is the difference of the CPU seconds (user + system) of
# the runs with and without "tp", the best of $RUNS (default 5) each, as the
# other noise of a shared machine only adds time; the ratio (target at most
# 1.2) is measured in the same run.
# (The deleted counts, 1,029,501 with the joints and 1,030,301 without, are
# above the five columns of the merge summary; only the summary is checked.)
# Usage: bench/run_joint_merge.sh [path/to/hexforge]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs="${RUNS:-5}"

# Every tenth index is a reduced index, so that jt reaches the 11^3 lattice.
axis_indices="1 11 21 31 41 51 61 71 81 91 101"
axis_values="0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1"
write_case() {  # file with-jd with-tp
  {
    echo "c two coincident 100 x 100 x 100-cell blocks with 100 shared-constraint joints"
    [ "$2" = 1 ] && echo "jd 1 sw dx dy dz repe 100 ;"
    for part in 1 2; do
      # One list a line: an input line holds 80 characters.
      printf 'block %s;\n' "$axis_indices"
      printf '%s;\n' "$axis_indices" "$axis_indices" "$axis_values" "$axis_values" "$axis_values"
      for p in $(seq 0 799); do
        j=$((p / 8 + 1)) m=$((p % 8 + 1 + 8 * (part - 1)))
        echo "jt $j $m n $((p % 11 + 1)) $((p / 11 % 11 + 1)) $((p / 121 + 1)) ;"
      done
      echo "endpart"
    done
    echo "merge"
    [ "$3" = 1 ] && echo "tp 0.001"
    echo "end"
  } > "$work/$1"
}
cpu_seconds() {  # user + system seconds of one run of a command file in $work
  (cd "$work" && /usr/bin/time -f "%U %S" -o "$work/time" "$hexforge" -nogui "i=$1" "len=300" > "$work/out" 2>&1) ||
    { cat "$work/out"; return 1; }
  awk '{ print $1 + $2 }' "$work/time"
}

echo "threads: $(nproc), transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown), runs: $runs"
printf '%-12s %12s %12s\n' "case" "base (cpu s)" "tp (cpu s)"
cases=(joints no_joints)
write_case joints_base.hf 1 0
write_case joints_merge.hf 1 1
write_case no_joints_base.hf 0 0
write_case no_joints_merge.hf 0 1
# The four runs of a round follow each other, so that a change of the load
# on the machine falls on both cases alike.
for name in "${cases[@]}"; do : > "$work/$name.diffs"; done
for _ in $(seq "$runs"); do
  for name in "${cases[@]}"; do
    b=$(cpu_seconds "${name}_base.hf")
    m=$(cpu_seconds "${name}_merge.hf")
    if ! grep -q "nodes were deleted by tolerancing" "$work/out"; then
      echo "$name: no merge summary"; tail -5 "$work/out"; exit 1
    fi
    echo "$b $m" >> "$work/$name.diffs"
  done
done
declare -A tp_time
for name in "${cases[@]}"; do
  read -r base merge < <(awk 'NR == 1 || $1 < b { b = $1 } NR == 1 || $2 < m { m = $2 }
                              END { print b, m - b }' "$work/$name.diffs")
  tp_time[$name]=$merge
  printf '%-12s %12s %12.2f\n' "$name" "$base" "$merge"
done
awk -v a="${tp_time[joints]}" -v b="${tp_time[no_joints]}" \
  'BEGIN { printf "tp with joints / tp without: %.2f (target at most 1.2)\n", (b > 0 ? a / b : 0) }'
