#!/usr/bin/env bash
# A transition face against the same block without one: a master block of
# 100 x 200 elements on its i-max face, then a block of 2 x 200 x 200
# elements whose i-min face is joined to it by trbb (200 x 200 to 100 x 200),
# or the same block alone. Prints the median CPU time (user + system) of
# each run (the parts only: the runs end with the second part, before the
# merge phase) and their ratio; the layer's generation should stay within a
# small factor of writing the regular elements it replaces.
#
#   transitions_face.sh [hexforge] [runs]
set -euo pipefail
hexforge=${1:-build/hexforge}
runs=${2:-3}
[ -x "$hexforge" ] || { echo "no hexforge binary at $hexforge" >&2; exit 1; }
hexforge=$(cd "$(dirname "$hexforge")" && pwd)/$(basename "$hexforge")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/master.hf" <<'HF'
block 1 2; 1 101; 1 201; 0 1; 0 1; 0 1;
bb 2 1 1 2 2 2 1 ;
HF
{ cat "$work/master.hf"
  echo "block 1 3; 1 201; 1 201; 1 2; 0 1; 0 1;"
  echo "trbb 1 1 1 1 2 2 1 ;"
  echo "endpart"; echo "end"; } > "$work/with_trbb.hf"
{ cat "$work/master.hf"
  echo "block 1 3; 1 201; 1 201; 1 2; 0 1; 0 1;"
  echo "endpart"; echo "end"; } > "$work/without_trbb.hf"

cpu_of() {  # file
  local times=()
  for ((r = 0; r < runs; r++)); do
    # The shell's own timer: user and system time to the millisecond.
    local TIMEFORMAT="%3U %3S"
    { time ( cd "$work" && HOME="$work" TMPDIR="$work" "$hexforge" -nogui "i=$(basename "$1")" > "$work/out.$r" ) ; } \
      2> "$work/time.$r"
    times+=("$(awk '{ printf "%.3f", $1 + $2 }' "$work/time.$r")")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

with=$(cpu_of "$work/with_trbb.hf")
without=$(cpu_of "$work/without_trbb.hf")
echo "with trbb    ${with} s"
echo "without trbb ${without} s"
awk -v a="$with" -v b="$without" 'BEGIN { if (b > 0) printf "ratio        %.2f\n", a / b }'
