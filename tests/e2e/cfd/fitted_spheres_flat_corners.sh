#!/usr/bin/env bash
# Fitted spheres whose corners the grid files' digits turn only where the
# nodes hold them flat: OpenFOAM's sphere.stl (openfoam-examples) in one
# 16^3 block at the origin, and the faceted sphere of the quality cases
# (x 0.2 to 1.1), each written under cfx4 and under tascflow, are told no
# folded cell, nor any other warning but the faceted sphere's cells inside
# out in the mesh itself; a terrain far off is told the cells the digits
# really fold.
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
    # edges, which measure jacobian shows too: told as the mesh's, never as
    # the file's folds.
    told=$(grep "^ warning\|^ error" "$work/out" | grep -v "^ warning - [0-9]* cells inside out in the mesh itself")
    inside_out=$(grep -c "^ warning - [0-9]* cells inside out in the mesh itself" "$work/out")
    expected=0
    [ "$surface" = bands.stl ] && expected=1
    if [ $status -ne 0 ] || [ -n "$told" ] || [ "$inside_out" -ne "$expected" ]; then
      echo "FAIL: $surface under $format (exit $status):"
      cat "$work/out"
      failures=$((failures + 1))
    fi
  done
done
# OpenFOAM's terrain.stl (turbineSiting) at its UTM place under a block of
# 40 x 40 x 20 cells fitted to it: the file's seven digits fold 4 of its
# cells, whose corners the nodes hold clearly of the cells' sign (8 m thick,
# a corner Jacobian of 187 against a rounding of the nodes of about 90).
foam_terrain=${foam_sphere%/mesh/*}/incompressible/simpleFoam/turbineSiting/constant/triSurface/terrain.stl.gz
gunzip -c "$foam_terrain" > "$work/terrain.stl"
printf '%s\n' "sd 1 stl terrain.stl ;" cfx4 "block 1 41 ; 1 41 ; 1 21 ; 581400 582200 ; 4785400 4786200 ; 900 1500 ;" \
  "sf 1 1 1 2 2 1 sd 1" "tf 1 1 1 2 2 2" endpart merge write > "$work/job.hf"
(cd "$work" && env -u DISPLAY -u HEXFORGE_STORE HOME="$work" timeout 60 "$hexforge" -nogui i=job.hf o=grid \
  < /dev/null > out 2>&1)
# Two of them have flat corners on the fitted floor, which the terrain
# rebuilt at the origin holds turned: the move mends the other two only, and
# the thinnest of those it leaves is named.
if ! grep -qxF " warning - 4 cells folded by the file's digits: thinnest 2.4E+00" "$work/out" ||
   ! grep -qxF "   far from the origin the file folds 2 of them: move model near origin" "$work/out" ||
   ! grep -qxF "   a corner turned inside out at cell 21 17 1 of super block 1 of part 1" "$work/out"; then
  echo "FAIL: the terrain at its UTM place is not told its 4 folded cells, 2 of them mended by the move:"
  cat "$work/out"
  failures=$((failures + 1))
fi
exit $((failures > 0))
