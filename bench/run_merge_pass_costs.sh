#!/usr/bin/env bash
# Cost per node of the merge-phase commands that walk the whole mesh, at four
# sizes: the fitted-cylinder block (N x N x 2N, the four sides fitted to a
# unit cylinder, graded along the axis, as bench/run_fitted_cylinder.sh
# without `tf`), merged. Each command is timed as the CPU seconds (user plus
# system, one thread) of a run that gives it R times less those of the same
# run without it, over R and the node count (R is REPEAT, default 2, at the
# largest size, and more at the smaller ones, up to 30, so that each run
# walks about as many nodes: the clock's grain matters less; "write" once,
# as the phase takes it once); the runs
# with and without go in turn, size after size, RUNS rounds (default 3), and
# the table shows the medians. The last column is the cost per node at the
# largest size over that at 136 k (N = 40).
#
# A row is "name|format|setup|command": the output format line that opens
# the file (empty for none), the merge-phase lines given before (in both
# runs) and the command itself. Pictures go to headless windows; the "+ ps"
# rows also record them in a PostScript family.
#
# Usage: bench/run_merge_pass_costs.sh [path/to/hexforge]
#   SIZES="20 40 60 80" (N), RUNS=3, REPEAT=2, ROWS (a grep -E pattern of row names)
source "$(dirname "$0")/fitted_cylinder_common.sh"
runs="${RUNS:-3}"
sizes="${SIZES:-20 40 60 80}"
repeat="${REPEAT:-2}"

rows=(
  "tp||tp 1e-6|tp 1e-6"
  "measure volume|||measure volume"
  "measure aspect|||measure aspect"
  "measure orthogon|||measure orthogon"
  "measure smallest|||measure smallest"
  "measure warp|||measure warp"
  "elm||measure volume|elm 0 1"
  "draw|||draw"
  "disp|||disp"
  "view|||view"
  "draw + ps||postscri pict|draw"
  "disp + ps||postscri pict|disp"
  "view + ps||postscri pict|view"
  "write cfx4|cfx4||write"
  "write tascflow|tascflow||write"
)
if [ -n "${ROWS:-}" ]; then
  kept=()
  for r in "${rows[@]}"; do [[ "${r%%|*}" =~ ${ROWS} ]] && kept+=("$r"); done
  rows=("${kept[@]}")
fi

case_file() {  # $1 = N, $2 = format, $3 = setup, $4 = command ("" for none), $5 = repeats
  local n=$1
  [ -n "$2" ] && echo "$2"
  fitted_cylinder_lines "$n"
  printf '%s\n' "endpart" "merge"
  [ -n "$3" ] && echo "$3"
  if [ -n "$4" ]; then
    for _ in $(seq "$5"); do echo "$4"; done
  fi
}

cpu_once() {  # $1 = folder; appends the CPU seconds of the run of case.hf to $1/cpu
  local dir=$1
  rm -f "$dir"/pict* "$dir"/grid*
  python3 - "$hexforge" "$dir" >> "$dir/cpu" <<'PY' || { echo "the run in $dir failed:" >&2; tail "$dir/out" >&2; exit 1; }
import resource, subprocess, sys
hexforge, folder = sys.argv[1:]
with open(folder + "/out", "w") as out:
    subprocess.run([hexforge, "-nogui", "threads=1", "i=case.hf", "o=grid"], cwd=folder, stdout=out,
                   stderr=subprocess.STDOUT, check=True)
u = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.6f" % (u.ru_utime + u.ru_stime))
PY
  grep -q "NORMAL TERMINATION" "$dir/out" || { echo "the run in $dir did not end normally:" >&2; tail "$dir/out" >&2; exit 1; }
}

echo "cores: $(nproc), one thread; load average: $(cut -d ' ' -f 1-3 /proc/loadavg);" \
  "system THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown);" \
  "medians of $runs interleaved rounds"
declare -A reps
for n in $sizes; do
  nodes=$(((n + 1) * (n + 1) * (2 * n + 1)))
  reps[$n]=$(awk -v r="$repeat" -v n="$nodes" 'BEGIN { k = int(r * 1060000 / n + 0.5); if (k < r) k = r; if (k > 30) k = 30; print k }')
  for r in $(seq 0 $((${#rows[@]} - 1))); do
    IFS='|' read -r name format setup command <<< "${rows[$r]}"
    mkdir -p "$work/$n.$r.base" "$work/$n.$r.with"
    case_file "$n" "$format" "$setup" "" 0 > "$work/$n.$r.base/case.hf"
    k=${reps[$n]}
    [ "${command%% *}" = write ] && k=1  # a second write is refused
    echo "$k" > "$work/$n.$r.with/repeats"
    case_file "$n" "$format" "$setup" "$command" "$k" > "$work/$n.$r.with/case.hf"
    : > "$work/$n.$r.base/cpu"; : > "$work/$n.$r.with/cpu"
  done
done
for _ in $(seq "$runs"); do
  for n in $sizes; do
    for r in $(seq 0 $((${#rows[@]} - 1))); do
      cpu_once "$work/$n.$r.base"
      cpu_once "$work/$n.$r.with"
    done
  done
done
header="| command |"
rule="|---|"
for n in $sizes; do
  header+=" $(((n + 1) * (n + 1) * (2 * n + 1))) nodes |"
  rule+="---|"
done
echo "repeats a run: $(for n in $sizes; do printf '%s ' "${reps[$n]}"; done)(write: 1, a second is refused)"
echo "$header largest / 136 k |"
echo "$rule---|"
for r in $(seq 0 $((${#rows[@]} - 1))); do
  IFS='|' read -r name _ _ _ <<< "${rows[$r]}"
  line="| $name |"
  at40="" last=""
  for n in $sizes; do
    nodes=$(((n + 1) * (n + 1) * (2 * n + 1)))
    per=$(awk -v b="$(median_of "$work/$n.$r.base/cpu")" -v w="$(median_of "$work/$n.$r.with/cpu")" \
      -v k="$(cat "$work/$n.$r.with/repeats")" -v n="$nodes" 'BEGIN { printf "%.0f", 1e9 * (w - b) / k / n }')
    line+=" $per ns |"
    [ "$n" = 40 ] && at40=$per
    last=$per
  done
  growth=$(awk -v a="$last" -v b="$at40" 'BEGIN { if (b == "" || b <= 0) print "-"; else printf "%.2f", a / b }')
  echo "$line $growth |"
done
