#!/usr/bin/env bash
# Cost per node of each region pass of the end of a part. Every pass has a
# small command file on an N x N x 2N block (the fitted-cylinder job: cfx4,
# the four side faces fitted to a unit cylinder with `sfi`, graded along the
# axis by `res ... k 1.05`, merged and written) and a twin without the pass's
# lines; the pass costs the median run with it less the median run without,
# over RUNS interleaved rounds (default 3), at one thread and at THREADS
# (default 6). The table gives that cost per node (wall seconds, and CPU
# seconds at one thread), its growth from 136 k to the largest size, and
# whether the grid files of one thread and of THREADS threads are the same,
# byte for byte.
#
# Usage: bench/run_part_pass_costs.sh [path/to/hexforge]
#   SIZES="20 40 60 80" (N), RUNS=3, THREADS=6, PASSES="sf tme ..." (default all)
source "$(dirname "$0")/fitted_cylinder_common.sh"
runs="${RUNS:-3}"
sizes="${SIZES:-20 40 60 80}"
cores=${THREADS:-6}
all_passes="sf sfi ssf ms tf-face tf-block tfi relax tme lin res cur patch face-region"
passes="${PASSES:-$all_passes}"

# The surfaces and the curve every case may use: 1 the unit cylinder, 2 a
# sphere under the bottom face, 3 a function surface over the top face, 4 an
# interpolated surface between 3 and a sphere (type 21, for ssf), and a 3D
# curve on the cylinder along the edge at i = N + 1, j = 1.
surfaces() {
  cylinder_surface
  printf '%s\n' "sd 2 sp 0 0 3 3.1" \
    "sd 3 function -0.8 0.8 -0.8 0.8 u ; v ; 2 + 0.1*u*v ; ;" "sd 5 sp 0 0 -1 3.2" "sd 4 intp 3 5 0.5" \
    "curd 1 lp3 0.7071 -0.7071 0 0.766 -0.6428 1 0.7071 -0.7071 2 ; ;"
}

# The lines of pass $1, and the keys of the base it is added to: "sides"
# (fitted sides), "grading" (res), both by default.
pass_lines() {
  case $1 in
    sf) echo "sf 1 1 1 2 2 1 sd 2" ;;
    sfi) fitted_sides ;;
    ssf) echo "ssf 1 1 2 2 2 2 4" ;;
    ms) echo "ms 1 1 1 2 2 2 k plane 0 0 0 0 0 1 ppz 2.05" ;;
    tf-face) echo "tf 1 1 1 2 2 1" ;;
    tf-block) echo "tf 1 1 1 2 2 2" ;;
    tfi) echo "tfi -1 -2; 1 2; 1 2;" ;;
    relax) echo "relax 1 1 1 2 2 2 5 0 1" ;;
    tme) echo "tme 1 1 1 2 2 2 5 0 1" ;;
    lin) echo "lin 1 1 1 2 2 2" ;;
    res) axis_grading ;;
    cur) echo "cur 2 1 1 2 1 2 1" ;;
    patch) echo "patch 1 1 2 2 2 2 3" ;;
    face-region) echo "lin 1 1 1 2 2 1" ;;
  esac
}
# The lines both runs of pass $1 share after the block and its base.
pass_setup() {
  case $1 in
    face-region) echo "sf 1 1 1 2 2 1 sd 2" ;;
  esac
}

case_file() {  # $1 = N, $2 = pass, $3 = "with" or "without"
  local n=$1 pass=$2
  echo "cfx4"
  surfaces
  cylinder_block "$n"
  [ "$pass" = sfi ] || fitted_sides
  [ "$pass" = res ] || axis_grading
  pass_setup "$pass"
  [ "$3" = with ] && pass_lines "$pass"
  printf '%s\n' "endpart" "merge" "write"
}

time_once() {  # appends the wall and the CPU (user + system) seconds of the run to $1
  local into=$1 TIMEFORMAT='%R %U %S'
  shift
  { time "$@" > "$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }; } 2> "$work/time"
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$work/time" >> "$into"
}
median_of() {  # $1 file, $2 column (1 wall, 2 CPU)
  awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

echo "cores: $(nproc), threaded runs: $cores threads; load average: $(cut -d ' ' -f 1-3 /proc/loadavg);" \
  "system THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown); medians of $runs rounds"

# Every distinct command file, keyed by its checksum, so that cases sharing
# a run without their pass time it once.
declare -A key_of
files=()
for n in $sizes; do
  for pass in $passes; do
    for v in with without; do
      case_file "$n" "$pass" "$v" > "$work/case.hf"
      key=$(md5sum < "$work/case.hf" | cut -c 1-12)
      key_of[$n.$pass.$v]=$key
      if [ ! -e "$work/$key.hf" ]; then
        mv "$work/case.hf" "$work/$key.hf"
        files+=("$n:$key")
      fi
    done
  done
done

for n in $sizes; do
  for t in 1 "$cores"; do
    for _ in $(seq "$runs"); do
      for f in "${files[@]}"; do
        [ "${f%%:*}" = "$n" ] || continue
        key=${f#*:}
        (cd "$work" && time_once "$work/$key.$t.s" "$hexforge" -nogui "threads=$t" "i=$key.hf" "o=$key.$t.geo")
      done
    done
  done
done

# One row a pass and thread count: wall seconds, and at one thread the CPU
# seconds too, which the load of a shared machine disturbs less.
printf '| %-11s | %-10s |' pass measure
for n in $sizes; do printf ' %-13s |' "$(((n + 1) * (n + 1) * (2 * n + 1))) nodes"; done
printf ' %-14s | %-9s |\n' "growth 1M/136k" "same grid"
printf '|---|---|'; for _ in $sizes; do printf -- '---|'; done; printf -- '---|---|\n'
for pass in $passes; do
  for m in "1 1 wall" "1 2 CPU" "$cores 1 wall"; do
    read -r t col what <<< "$m"
    printf '| %-11s | %-10s |' "$pass" "$t $what"
    per_40="" per_last="" same=yes
    for n in $sizes; do
      with=$(median_of "$work/${key_of[$n.$pass.with]}.$t.s" "$col")
      without=$(median_of "$work/${key_of[$n.$pass.without]}.$t.s" "$col")
      nodes=$(((n + 1) * (n + 1) * (2 * n + 1)))
      per=$(awk -v p="$without" -v w="$with" -v n="$nodes" 'BEGIN { printf "%.3f", 1e6 * (w - p) / n }')
      printf ' %-13s |' "$per us"
      [ "$n" = 40 ] && per_40=$per
      per_last=$per
      cmp -s "$work/${key_of[$n.$pass.with]}.1.geo" "$work/${key_of[$n.$pass.with]}.$cores.geo" || same=NO
    done
    growth=$(awk -v a="$per_last" -v b="$per_40" 'BEGIN { if (b == "" || b <= 0) print "-"; else printf "%.2f", a / b }')
    printf ' %-14s | %-9s |\n' "$growth" "$same"
  done
done
