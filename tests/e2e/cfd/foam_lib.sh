# shellcheck shell=bash
# OpenFOAM's reading of CFX4 grids, for the scripts that check them: a
# script sources this file after defining fail() and setting $work (a
# scratch folder); foam_rc is OpenFOAM's environment file.
foam_rc=/usr/share/openfoam/etc/bashrc

# foam_installed: cfx4ToFoam and checkMesh can be run.
foam_installed() {
  [ -f "$foam_rc" ] && (set +u; . "$foam_rc" >/dev/null 2>&1; command -v cfx4ToFoam && command -v checkMesh) >/dev/null 2>&1
}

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

# read_into_foam GRID: converts the grid in a fresh case and runs checkMesh
# there; sets foam_log to checkMesh's log, or to "" (after fail) when
# cfx4ToFoam did not read the grid.
read_into_foam() {
  local grid=$1 dir
  dir=$(mktemp -d "$work/foam.XXXX")
  foam_case "$dir"
  (cd "$dir" && set +u && . "$foam_rc" >/dev/null 2>&1 && cfx4ToFoam "$grid" > convert.log 2>&1 && checkMesh > check.log 2>&1)
  foam_log=$dir/check.log
  if [ ! -f "$foam_log" ]; then
    foam_log=""
    fail "cfx4ToFoam did not read $grid"
    tail -5 "$dir/convert.log" >&2
  fi
}

# check_mesh GRID CELLS POINTS [PATCH FACES]...: the grid converts, the mesh
# is OK, all its cells are hexahedra, and each named patch has its faces.
check_mesh() {
  local grid=$1 cells=$2 points=$3
  shift 3
  read_into_foam "$grid"
  [ -n "$foam_log" ] || return
  local log=$foam_log
  grep -qx "Mesh OK." "$log" || fail "$grid: checkMesh does not say Mesh OK."
  grep -Eq "^ +cells: +$cells\$" "$log" || fail "$grid: not $cells cells"
  grep -Eq "^ +points: +$points\$" "$log" || fail "$grid: not $points points"
  grep -Eq "^ +hexahedra: +$cells\$" "$log" || fail "$grid: not $cells hexahedra"
  while [ $# -ge 2 ]; do
    grep -Eq "^ +$1 +$2 " "$log" || fail "$grid: patch $1 has not $2 faces"
    shift 2
  done
}

# check_mesh_fails GRID: the grid converts and checkMesh fails it, with no
# "Mesh OK." and its count of failed checks.
check_mesh_fails() {
  local grid=$1
  read_into_foam "$grid"
  [ -n "$foam_log" ] || return
  ! grep -qx "Mesh OK." "$foam_log" || fail "$grid: checkMesh says Mesh OK."
  grep -Eq "^Failed [0-9]+ mesh checks\.\$" "$foam_log" || fail "$grid: checkMesh reports no failed checks"
}

# check_flat_cells GRID CELLS FLAT: the grid converts with no block read
# left-handed, and checkMesh finds among its CELLS cells FLAT of no volume
# and none of a negative one.
check_flat_cells() {
  local grid=$1 cells=$2 flat=$3
  read_into_foam "$grid"
  [ -n "$foam_log" ] || return
  ! grep -q "left-handed block" "$(dirname "$foam_log")/convert.log" || fail "$grid: a block is read left-handed"
  grep -Eq "^ +cells: +$cells\$" "$foam_log" || fail "$grid: not $cells cells"
  grep -qF "Minimum negative volume: 0, Number of negative volume cells: $flat" "$foam_log" ||
    fail "$grid: not $flat cells of no volume and none below: $(grep -F 'negative volume' "$foam_log")"
}
