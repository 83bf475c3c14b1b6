#!/usr/bin/env bash
# A pr region with nodal pressures (pramp) on a transition face against the
# same region on a regular face of the same size: the block of
# transitions_face.sh (a 200 x 200 to 100 x 200 transition on its i-min
# face) ends its part with no pr, with pr on the transition face, and with pr
# on its regular i-max face, the pr region given twenty times. Prints the
# median CPU time (user + system) of each and the ratio of the two
# face-condition costs (time over the run without pr); the transition face
# should cost at most twice the regular one.
#
#   transitions_pramp.sh [hexforge] [runs]
set -euo pipefail
hexforge=${1:-build/hexforge}
runs=${2:-5}
[ -x "$hexforge" ] || { echo "no hexforge binary at $hexforge" >&2; exit 1; }
hexforge=$(cd "$(dirname "$hexforge")" && pwd)/$(basename "$hexforge")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case_file() {  # name, pr line (empty for none)
  { echo "block 1 2; 1 101; 1 201; 0 1; 0 1; 0 1;"
    echo "bb 2 1 1 2 2 2 1 ;"
    echo "block 1 3; 1 201; 1 201; 1 2; 0 1; 0 1;"
    echo "trbb 1 1 1 1 2 2 1 ;"
    echo "pramp = 1.0"
    # The region twenty times over, so that its cost stands above the noise.
    if [ -n "$2" ]; then for ((n = 0; n < 20; n++)); do echo "$2"; done; fi
    echo "endpart"; echo "end"; } > "$work/$1.hf"
}
case_file none ""
case_file transition "pr 1 1 1 1 2 2 1 0."
case_file regular "pr 2 1 1 2 2 2 1 0."

cpu_of() {  # name
  local times=()
  for ((r = 0; r < runs; r++)); do
    # The shell's own timer: user and system time to the millisecond.
    local TIMEFORMAT="%3U %3S"
    { time ( cd "$work" && HOME="$work" TMPDIR="$work" "$hexforge" -nogui "i=$1.hf" > "$work/out.$r" ) ; } \
      2> "$work/time.$r"
    times+=("$(awk '{ printf "%.3f", $1 + $2 }' "$work/time.$r")")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

none=$(cpu_of none)
transition=$(cpu_of transition)
regular=$(cpu_of regular)
echo "no pr                   ${none} s"
echo "pr on the transition    ${transition} s"
echo "pr on the regular face  ${regular} s"
awk -v n="$none" -v t="$transition" -v r="$regular" \
  'BEGIN { if (r - n > 0) printf "cost ratio              %.2f\n", (t - n) / (r - n) }'
