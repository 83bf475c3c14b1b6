#!/usr/bin/env bash
# The joins of both CFD writers over generated models (joins_property.py):
# blocks stacked, cut by supblk, sheared and turned by pa (also far from the
# origin), folded onto themselves by tp, cylinders and full turns started at
# any angle, stacked, nested, shifted, cut in pieces and turned about x or y.
# Every pair of faces whose nodes meet one to one must be joined under cfx4
# and tascflow, no face to a face of its own cell, every refusal must have a
# reason the files bear out (and a model told to move near the origin must
# lose the refusal there), and cfx4ToFoam must read the CFX4 file of a
# subset in as many regions as the faces make pieces. Without OpenFOAM the subset is skipped (not under
# CI=true, where it fails).
#
#   joins_property.sh HEXFORGE
#
# HEXFORGE_JOINS_MODELS  the models checked (200)
# HEXFORGE_JOINS_FOAM    the first of them also read by cfx4ToFoam (22)
# HEXFORGE_JOINS_SEED    the seed the models are made from (1)
# HEXFORGE_JOINS_CASE    one model (and its twin form) of that seed alone,
#                        as the failure report names it
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Known failures: FAMILY:CHECK:REASON, CHECK one of cfx4, tascflow, twin.
# Their failures are told and not counted; take a line off once its fault
# is mended (the run says which now pass).
known_failures=(
)

args=("$1" --models "${HEXFORGE_JOINS_MODELS:-200}" --foam "${HEXFORGE_JOINS_FOAM:-22}"
      --seed "${HEXFORGE_JOINS_SEED:-1}")
[ -n "${HEXFORGE_JOINS_CASE:-}" ] && args+=(--case "$HEXFORGE_JOINS_CASE")
for k in "${known_failures[@]}"; do args+=(--expect "$k"); done

# shellcheck source=foam_lib.sh
. "$here/foam_lib.sh"
if foam_installed; then
  args+=(--foam-lib "$here/foam_lib.sh")
elif [ "${CI:-}" = true ]; then
  echo "OpenFOAM (cfx4ToFoam, checkMesh) is not installed" >&2
  exit 1
else
  echo "OpenFOAM is not installed: no file is read by cfx4ToFoam"
fi
exec python3 "$here/joins_property.py" "${args[@]}"
