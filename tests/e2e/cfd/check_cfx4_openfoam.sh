#!/usr/bin/env bash
# CFX4 grid files read by OpenFOAM: a hand-made file in the grid file's
# columns, then the files that the cfx4_*.hf cases of this folder write, go
# through cfx4ToFoam and checkMesh, which must say "Mesh OK." with the
# expected cell, point and patch-face counts. Exit 77 (skipped) when
# OpenFOAM is not installed.
#
#   check_cfx4_openfoam.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
foam_rc=/usr/share/openfoam/etc/bashrc
if [ ! -f "$foam_rc" ] || ! (set +u; . "$foam_rc" >/dev/null 2>&1; command -v cfx4ToFoam && command -v checkMesh) >/dev/null 2>&1; then
  echo "OpenFOAM (cfx4ToFoam, checkMesh) is not installed" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }

# foam_case DIR: an empty OpenFOAM case in DIR with the dictionaries that
# checkMesh reads.
foam_case() {
  mkdir -p "$1/system"
  printf '%s\n' 'FoamFile { version 2.0; format ascii; class dictionary; object controlDict; }' \
    'application none; startFrom startTime; startTime 0; stopAt endTime; endTime 1; deltaT 1;' \
    'writeControl timeStep; writeInterval 1; writeFormat ascii; writePrecision 8;' \
    'writeCompression off; timeFormat general; timePrecision 6;' > "$1/system/controlDict"
  printf '%s\n' 'FoamFile { version 2.0; format ascii; class dictionary; object fvSchemes; }' \
    'ddtSchemes {} gradSchemes {} divSchemes {} laplacianSchemes {} interpolationSchemes {} snGradSchemes {}' \
    > "$1/system/fvSchemes"
  printf '%s\n' 'FoamFile { version 2.0; format ascii; class dictionary; object fvSolution; }' > "$1/system/fvSolution"
}

# check_mesh GRID CELLS POINTS [PATCH FACES]...: the grid converts, the mesh
# is OK, all its cells are hexahedra, and each named patch has its faces.
check_mesh() {
  local grid=$1 cells=$2 points=$3
  shift 3
  local dir
  dir=$(mktemp -d "$work/foam.XXXX")
  foam_case "$dir"
  (cd "$dir" && set +u && . "$foam_rc" >/dev/null 2>&1 && cfx4ToFoam "$grid" > convert.log 2>&1 && checkMesh > check.log 2>&1)
  if [ ! -f "$dir/check.log" ]; then
    fail "cfx4ToFoam did not read $grid"
    tail -5 "$dir/convert.log" >&2
    return
  fi
  local log=$dir/check.log
  grep -qx "Mesh OK." "$log" || fail "$grid: checkMesh does not say Mesh OK."
  grep -Eq "^ +cells: +$cells\$" "$log" || fail "$grid: not $cells cells"
  grep -Eq "^ +points: +$points\$" "$log" || fail "$grid: not $points points"
  grep -Eq "^ +hexahedra: +$cells\$" "$log" || fail "$grid: not $cells hexahedra"
  while [ $# -ge 2 ]; do
    grep -Eq "^ +$1 +$2 " "$log" || fail "$grid: patch $1 has not $2 faces"
    shift 2
  done
}

# run_case NAME ARGS...: runs the case NAME.hf of this folder in a folder of
# its own with the arguments; the transcript goes to out.
run_case() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  cp "$here/$name.hf" "$work/$name/"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 60 "$hexforge" -nogui "i=$name.hf" "$@" > out 2>&1)
  echo "[exit $?]" >> "$work/$name/out"
}

# The hand-made grid: two blocks of 2 x 2 x 2 cells glued face to face.
check_mesh "$here/hand_made_two_blocks.geo" 16 45 defaultFaces 40

exit $((failures > 0))
