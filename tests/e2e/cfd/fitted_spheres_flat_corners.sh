#!/usr/bin/env bash
# Fitted spheres whose corners the grid files' digits turn only where the
# nodes hold them flat: OpenFOAM's sphere.stl (openfoam-examples) in one
# 16^3 block at the origin, and the faceted sphere of the quality cases
# (x 0.2 to 1.1), each written under cfx4 and under tascflow, are told no
# folded cell, nor any other warning but their cells inside out in the
# mesh itself; a terrain far off is told the cells the digits really fold,
# and what the move near the origin leaves is what the moved model is told.
#
#   fitted_spheres_flat_corners.sh HEXFORGE
#
# Exits 77 (a skipped test) when OpenFOAM's sphere is missing, unless CI=true.
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
foam_sphere=/usr/share/doc/openfoam-examples/examples/mesh/foamyHexMesh/simpleShapes/constant/triSurface/sphere.stl.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

if [ ! -f "$foam_sphere" ]; then
  echo "missing $foam_sphere (package openfoam-examples)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
gunzip -c "$foam_sphere" > "$work/sphere.stl"
cp "$here/../quality/sphere_six_bands.stl" "$work/bands.stl"

# job FORMAT SURFACE: the block over the sphere's box, its six faces fitted
# to it and its inside interpolated.
job() {
  printf '%s\n' "$1" "sd 1 stl $2 ;" "block 1 17 ; 1 17 ; 1 17 ;" "0.201366 0.998632 ;" \
    "-0.0986336 0.698634 ;" "-0.4 0.4 ;" "sf 1 1 1 1 2 2 sd 1" "sf 2 1 1 2 2 2 sd 1" \
    "sf 1 1 1 2 1 2 sd 1" "sf 1 2 1 2 2 2 sd 1" "sf 1 1 1 2 2 1 sd 1" "sf 1 1 2 2 2 2 sd 1" \
    "tf 1 1 1 2 2 2" endpart merge write
}
for surface in sphere.stl bands.stl; do
  for format in cfx4 tascflow; do
    job "$format" "$surface" > "$work/job.hf"
    (cd "$work" && env -u DISPLAY -u HEXFORGE_STORE HOME="$work" timeout 60 "$hexforge" -nogui i=job.hf o=grid \
      < /dev/null > out 2>&1)
    status=$?
    # The faceted sphere's block holds cells wholly inside out along its
    # edges, and OpenFOAM's sphere's block cells inside out at some corners
    # at its eight corners (measure jacobian shows 64 elements of negative
    # Jacobian, checkMesh 24 cells of negative volume): told as the mesh's,
    # never as the file's folds.
    inside="^ warning - [0-9]* cells inside out at "
    told=$(grep "^ warning\|^ error" "$work/out" | grep -v "${inside}every corner\|${inside}some corners")
    expected="${inside}some corners"
    [ "$surface" = bands.stl ] && expected="${inside}every corner"
    inside_out=$(grep -c "$expected" "$work/out")
    expected=1
    if [ $status -ne 0 ] || [ -n "$told" ] || [ "$inside_out" -ne "$expected" ]; then
      echo "FAIL: $surface under $format (exit $status):"
      cat "$work/out"
      failures=$((failures + 1))
    fi
  done
done
# run_job LINE...: runs the job of these lines in the work folder; out holds
# the transcript.
run_job() {
  printf '%s\n' "$@" > "$work/job.hf"
  (cd "$work" && env -u DISPLAY -u HEXFORGE_STORE HOME="$work" timeout 60 "$hexforge" -nogui i=job.hf o=grid \
    < /dev/null > out 2>&1)
}
# refute WHAT PATTERN: the transcript holds no line matching PATTERN, else
# the failure.
refute() {
  grep -q "$2" "$work/out" || return
  echo "FAIL: $1:"
  cat "$work/out"
  failures=$((failures + 1))
}
# expect WHAT LINE...: the transcript holds each line, else the failure.
expect() {
  local what=$1 line
  shift
  for line in "$@"; do
    grep -qxF -- "$line" "$work/out" && continue
    echo "FAIL: $what: no line '$line':"
    cat "$work/out"
    failures=$((failures + 1))
    return
  done
}
# OpenFOAM's terrain.stl (turbineSiting) at its UTM place under a block of
# 40 x 40 x 20 cells fitted to it: the file's seven digits fold 4 of its
# cells, whose corners the nodes hold clearly of the cells' sign (8 m thick,
# a corner Jacobian of 187 against a rounding of the nodes of about 90), or
# flat on the fitted floor (two of them). Moved so that its box's centre is
# the origin, the terrain is told nothing (and checkMesh finds it OK): the
# move mends all four, and write says so.
foam_terrain=${foam_sphere%/mesh/*}/incompressible/simpleFoam/turbineSiting/constant/triSurface/terrain.stl.gz
gunzip -c "$foam_terrain" > "$work/terrain.stl"
# fitted_terrain MOVE J BOX: the terrain moved by MOVE under a block of J
# vertices along j over BOX, its floor fitted to it.
fitted_terrain() {
  run_job "sd 1 stl terrain.stl $1;" cfx4 "block 1 41 ; 1 $2 ; 1 21 ; $3 ;" "sf 1 1 1 2 2 1 sd 1" "tf 1 1 1 2 2 2" \
    endpart merge write
}
fitted_terrain "" 41 "581400 582200 ; 4785400 4786200 ; 900 1500"
expect "the terrain at its UTM place" " warning - 4 cells folded by the file's digits: thinnest 2.4E+00" \
  "   so far from the origin the file folds them: move model near origin"
fitted_terrain "mx -581800 my -4785800 mz -1200 " 41 "-400 400 ; -400 400 ; -300 300"
refute "the terrain moved to the origin is told" "^ warning\|^ error"
# The terrain under one layer of cells 0.5 m across y at y = 4785400: the
# 32-bit nodes hold 0.5 there, the file's seven digits print the block's
# y corner edges with no length; moved near the origin, they are told no
# more.
fitted_terrain "" 2 "581400 582200 ; 4785400 4785400.5 ; 900 1500"
expect "the terrain one layer thin at its UTM place" \
  " warning - super block     1 of part     1 has a corner edge of no length" \
  "   its faces there have no area: so far from the origin the file's digits" \
  "   print its two ends as one point (build the model near the origin)"
fitted_terrain "mx -581800 my -4785400.25 mz -1200 " 2 "-400 400 ; -0.25 0.25 ; -300 300"
refute "the thin terrain moved to the origin is told a corner edge of no length" "corner edge of no length"
# Gmsh's t13_data.stl in one block of 32^3 cells fitted to it, about z =
# -176: the digits thin some cells the model moved there holds, and leave
# others thin; the line that names the thinnest of those left names the
# cell that the moved model is told is thinnest, across the same faces.
gmsh_t13=/usr/share/doc/gmsh-doc/doc/gmsh/tutorial/t13_data.stl.gz
if [ -f "$gmsh_t13" ]; then
  gunzip -c "$gmsh_t13" > "$work/t13.stl"
  t13() {
    run_job cfx4 "sd 1 stl t13.stl $1;" "block 1 33 ; 1 33 ; 1 33 ; $2 ;" "sf 1 1 1 1 2 2 sd 1" "sf 2 1 1 2 2 2 sd 1" \
      "sf 1 1 1 2 1 2 sd 1" "sf 1 2 1 2 2 2 sd 1" "sf 1 1 1 2 2 1 sd 1" "sf 1 1 2 2 2 2 sd 1" "tf 1 1 1 2 2 2" \
      endpart merge write
  }
  # The counts are those of this one fit, which a last bit of a node may
  # move (the 230 thin cells the grid file's own digits give, read back
  # apart); what the move mends and what it leaves add up to them.
  t13 "" "-45 45 ; -37.807 32 ; -209.841 -141.941"
  expect "t13_data.stl where it lies" " warning - 230 cells thinner than 10 x resolution 1.0E-04: thinnest 5.8E-07" \
    "   far from the origin the file thins 182 of them: move model near origin" \
    "   moved, the file still thins 48, the thinnest across k at" "   cell 8 4 32 of super block 1 of part 1"
  t13 "my 2.9035 mz 175.891 " "-45 45 ; -34.9035 34.9035 ; -33.95 33.95"
  expect "t13_data.stl moved to the origin" "   the file holds their thickness to less than a tenth: thinnest across k" \
    "   at cell 8 4 32 of super block 1 of part 1"
elif [ "${CI:-}" = true ]; then
  echo "FAIL: missing $gmsh_t13 (package gmsh-doc)"
  failures=$((failures + 1))
fi
exit $((failures > 0))
