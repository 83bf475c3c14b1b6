# Sourced by the fitted-cylinder benchmarks (bench/run_fitted_cylinder*.sh,
# bench/run_*_pass_costs.sh, bench/run_block_before_after.sh): the strict shell, the C locale (a decimal point
# in the clock and in awk), the hexforge binary from the script's first
# argument (default build/hexforge), a work folder removed at exit, and the
# lines of the job they share.
set -euo pipefail
export LC_ALL=C
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
[ -x "$hexforge" ] || { echo "no hexforge at $hexforge" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The unit cylinder as surface 1.
cylinder_surface() { echo "sd 1 cy 0 0 0 0 0 1 1"; }
# The N x N x 2N block ($1 = N) around the cylinder's axis.
cylinder_block() {
  echo "block 1 $(($1 + 1)); 1 $(($1 + 1)); 1 $((2 * $1 + 1)); -0.7 0.7; -0.7 0.7; 0 2;"
}
# Its four side faces fitted to the cylinder.
fitted_sides() {
  printf '%s\n' "sfi -1; 1 2; 1 2; sd 1" "sfi -2; 1 2; 1 2; sd 1" "sfi 1 2; -1; 1 2; sd 1" "sfi 1 2; -2; 1 2; sd 1"
}
# The grading along the axis.
axis_grading() { echo "res 1 1 1 2 2 2 k 1.05"; }
# The surface, the block, its fitted sides and its grading, in turn.
fitted_cylinder_lines() {
  cylinder_surface
  cylinder_block "$1"
  fitted_sides
  axis_grading
}

# Runs the rest of the arguments, its output in $work/out, and appends its
# wall seconds to file $1; a failed run stops the script.
time_once() {
  local into=$1 start end
  shift
  start=$EPOCHREALTIME
  "$@" > "$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }' >> "$into"
}
# The median of the numbers of file $1, one a line.
median_of() { sort -n "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
