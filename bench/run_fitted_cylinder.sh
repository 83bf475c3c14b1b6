#!/usr/bin/env bash
# Times the fitted-cylinder job: an N x N x 2N block whose four side faces are
# fitted to a unit cylinder (`sfi` onto `sd 1 cy 0 0 0 0 0 1 1`), graded along
# its axis (`res ... k 1.05`), its interior filled by `tf 1 1 1 2 2 2`, merged
# and written under `cfx4`. Every size runs the job with and without the `tf`
# line, with every core and with one thread, RUNS interleaved rounds (default
# 3); the table shows the medians, the cost of `tf` (the job with it less the
# job without) per node, and that cost over the rest of the job. The last
# column checks that the grid file of one thread and of every core are the
# same, byte for byte; with BEFORE set, the one after it that they are the
# grid file of that binary too (run once, on every core).
#
# Usage: bench/run_fitted_cylinder.sh [path/to/hexforge]
#   SIZES="20 40 60 80" (N), RUNS=3, THREADS (default every core),
#   BEFORE=path/to/an/earlier/hexforge
source "$(dirname "$0")/fitted_cylinder_common.sh"
runs="${RUNS:-3}"
sizes="${SIZES:-20 40 60 80}"
cores=${THREADS:-$(nproc)}
before="${BEFORE:+$(realpath "$BEFORE")}"

case_file() {  # $1 = N, $2 = "tf" or ""
  local n=$1
  echo "cfx4"
  fitted_cylinder_lines "$n"
  [ "$2" = tf ] && echo "tf 1 1 1 2 2 2"
  printf '%s\n' "endpart" "merge" "write"
}


echo "cores: $(nproc), threaded runs: $cores threads; load average: $(cut -d ' ' -f 1-3 /proc/loadavg);" \
  "system THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown); medians of $runs rounds"
printf '| %-9s | %-7s | %-14s | %-14s | %-13s | %-13s | %-14s | %-14s | %-9s | %-11s |\n' nodes threads "job without tf" \
  "job with tf" "tf" "tf per node" "tf / the rest" "per node / 40's" "same grid" "as before"
echo "|---|---|---|---|---|---|---|---|---|---|"
declare -A per_node_40
for n in $sizes; do
  case_file "$n" "" > "$work/plain.hf"
  case_file "$n" tf > "$work/tf.hf"
  nodes=$(((n + 1) * (n + 1) * (2 * n + 1)))
  for t in 1 "$cores"; do
    : > "$work/plain.$t"; : > "$work/tf.$t"
    for _ in $(seq "$runs"); do
      (cd "$work" && time_once "$work/plain.$t" "$hexforge" -nogui "threads=$t" i=plain.hf o=plain.geo)
      (cd "$work" && time_once "$work/tf.$t" "$hexforge" -nogui "threads=$t" i=tf.hf "o=tf.$t.geo")
    done
  done
  same=$(cmp -s "$work/tf.1.geo" "$work/tf.$cores.geo" && echo yes || echo NO)
  as_before=-
  if [ -n "$before" ]; then
    (cd "$work" && "$before" -nogui "threads=$cores" i=tf.hf o=before.geo > "$work/out" 2>&1) || { cat "$work/out" >&2; exit 1; }
    as_before=$(cmp -s "$work/tf.1.geo" "$work/before.geo" && echo yes || echo NO)
  fi
  for t in 1 "$cores"; do
    plain=$(median_of "$work/plain.$t")
    with=$(median_of "$work/tf.$t")
    read -r tf_s per ratio < <(awk -v p="$plain" -v w="$with" -v n="$nodes" \
      'BEGIN { d = w - p; if (d < 0) d = 0; printf "%.3f %.2f %.2f\n", d, 1e6 * d / n, d / p }')
    [ "$n" = 40 ] && per_node_40[$t]=$per
    growth=$(awk -v a="$per" -v b="${per_node_40[$t]:-}" 'BEGIN { if (b == "" || b <= 0) print "-"; else printf "%.2f", a / b }')
    printf '| %-9s | %-7s | %-14s | %-14s | %-13s | %-13s | %-14s | %-14s | %-9s | %-11s |\n' "$nodes" "$t" "$plain s" \
      "$with s" "$tf_s s" "$per us" "$ratio" "$growth" "$same" "$as_before"
  done
done
