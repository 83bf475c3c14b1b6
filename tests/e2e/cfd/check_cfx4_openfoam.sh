#!/usr/bin/env bash
# CFX4 grid files read by OpenFOAM: a hand-made file in the grid file's
# columns, then the files that the cfx4_*.hf cases of this folder write, go
# through cfx4ToFoam and checkMesh, which must say "Mesh OK." with the
# expected cell, point and patch-face counts (the far-off block that write
# warns of must fail instead). Exit 77 (skipped) when OpenFOAM is not
# installed.
#
#   check_cfx4_openfoam.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/foam_lib.sh"
if ! foam_installed; then
  echo "OpenFOAM (cfx4ToFoam, checkMesh) is not installed" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }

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

# One part cut into two blocks by supblk.
run_case cfx4_two_blocks o=two.geo
out=$work/cfx4_two_blocks/out grid=$work/cfx4_two_blocks/two.geo
has_line "$out" " creating CFX4 output file"
has_line "$out" "       1 OUTPUT FILE(S) WRITTEN"
has_line "$grid" "    2      2      1     16     54"
has_line "$grid" "BLKBDY  GLUE-PATCH-1                              1"
has_line "$grid" "    2     2     1     2     1     2     1        1       1"
has_line "$grid" "BLKBDY  GLUE-PATCH-2                              2"
has_line "$grid" "    1     1     1     2     1     2     4        2       2"
has_line "$grid" "    1         2     1     2     3                   1"
check_mesh "$grid" 16 45 defaultFaces 40

# A corner supblk: the free cells grow into three blocks, the first of them
# along i, j and k; six glues join the four.
run_case cfx4_grown_blocks o=grown.geo
grid=$work/cfx4_grown_blocks/grown.geo
has_line "$grid" "    4     12      6     96    224"
has_line "$grid" "BLOCK-1                                2       2       2"
has_line "$grid" "BLOCK-2                                4       4       4"
has_line "$grid" "BLOCK-3                                4       2       2"
has_line "$grid" "BLOCK-4                                2       2       2"
check_mesh "$grid" 96 175 defaultFaces 128

# Two parts joined by the tolerance merge: the same glue from the shared
# nodes; the outlet, the inlet and the two walls named side of one label.
run_case cfx4_shared_nodes o=shared.geo
grid=$work/cfx4_shared_nodes/shared.geo
has_line "$grid" "    2      6      1     16     54"
has_line "$grid" "    2     2     1     2     1     2     1        1       1"
has_line "$grid" "    1     1     1     2     1     2     4        2       2"
has_line "$grid" "    1         2     1     2     3                   1"
has_line "$grid" "OUTLET  OUTLET-1                                  3"
has_line "$grid" "INLET   INLET-1                                   4"
has_line "$grid" "WALL    side                                      5"
has_line "$grid" "WALL    side                                      6"
[ "$(grep -A1 -x "WALL    side .*" "$grid" | grep -c ' 1$')" = 2 ] || fail "$grid: the two side walls have not label 1"
check_mesh "$grid" 16 45 OUTLET-1 4 INLET-1 4 side 8 defaultFaces 24

# x falling with i: the block is written j-descending and its cells have
# a positive volume.
run_case cfx4_left_handed o=left.geo
check_mesh "$work/cfx4_left_handed/left.geo" 8 27

# Thin inside-out cells that tp makes flat: the block, turned by the part's
# vote, is voted again on the merged coordinates and written with its sound
# cell right-handed; the flat cells share no glue with the block itself.
run_case cfx4_turned_after_merge o=merged.geo
grid=$work/cfx4_turned_after_merge/merged.geo
has_line "$grid" "    1      0      0      3     16"
check_flat_cells "$grid" 3 2
# The same block glued to a second part: the glue runs forward, and the
# inlet (j = 2) and the wall (j = 1) stay on their faces of the block.
run_case cfx4_turned_glued_after_merge o=glued.geo
grid=$work/cfx4_turned_glued_after_merge/glued.geo
has_line "$grid" "    1         2     1     2     3                   1"
for patch in "INLET   INLET-1 .* 4|    1     3     1     1     1     1     2        1       1" \
  "WALL    bottom .* 5|    1     3     1     1     1     1     5        1       1"; do
  [ "$(grep -A1 -xE -- "${patch%%|*}" "$grid" | tail -1)" = "${patch#*|}" ] || fail "$grid: not the range of ${patch%%|*}"
done
check_flat_cells "$grid" 4 2

# A full turn of a cylinder in four quarter-turn blocks: every quarter is read
# right-handed, and the mesh is OK (as one block it is not: the README).
run_case cfx4_cylinder_quarters o=quarters.geo
grid=$work/cfx4_cylinder_quarters/quarters.geo
has_line "$grid" "    4      8      4     48    144"
check_mesh "$grid" 48 108

# Quarter cylinders from the axis: only the faces at 90 degrees are glued,
# not the faces collapsed onto the axis nor the stacked quarter's face with
# its edge on the axis; cfx4ToFoam reads the file (it crashed on those
# glues), and checkMesh fails the cells on the axis, as write warns.
run_case cfx4_quarters_from_axis o=axis.geo
grid=$work/cfx4_quarters_from_axis/axis.geo
has_line "$grid" "    3      2      1     36    108"
has_line "$grid" "    1         2     1     2     3                   1"
check_mesh_fails "$grid"

# The same cut across the axis in one part: the recorded sides at the cut
# are no glue either.
run_case cfx4_core_cut_along_axis o=cut.geo
grid=$work/cfx4_core_cut_along_axis/cut.geo
has_line "$grid" "    2      0      0     24     72"
check_mesh_fails "$grid"

# A full turn as one block, its seam joined by tp: glued once, though the
# seam is found from both its faces.
run_case cfx4_full_turn_warning o=turn.geo
has_line "$work/cfx4_full_turn_warning/turn.geo" "    1      2      1     48    117"

# Two full turns, a cylinder part cut radially: the faces of the cut close
# on themselves and are glued as two half turns each, and cfx4ToFoam reads
# the file (it stopped on one glue of the whole face: "Unable to merge
# point"); the full turns are read inverted.
run_case cfx4_full_turn_warning_later_part o=later.geo
grid=$work/cfx4_full_turn_warning_later_part/later.geo
has_line "$grid" "    6      8      4    128    342"
has_line "$grid" "BLKBDY  GLUE-PATCH-5-2                            6"
check_mesh_fails "$grid"

# The same cut after a tp too fine for the seam: the faces of distinct merged
# nodes that a reader takes for one at the seam are glued as two half turns,
# and the mesh is one region of 195 points.
run_case cfx4_cut_face_closed_on_itself o=closed.geo
grid=$work/cfx4_cut_face_closed_on_itself/closed.geo
has_line "$grid" "    2      4      2     96    234"
check_mesh "$grid" 96 195
grep -q "Number of regions: 1 (OK)." "$foam_log" || fail "$grid: not one region"

# The finer slave face of a bb interface is no glue of its master: the two
# blocks are read unjoined (cfx4ToFoam aborted on the glue of unequal faces).
run_case cfx4_bb_finer_slave o=bb.geo
grid=$work/cfx4_bb_finer_slave/bb.geo
has_line "$grid" "    2      0      0     24     72"
check_mesh "$grid" 24 72 defaultFaces 64

# Contacts that tp joins: the arm smaller than its face and the parts that
# touch along an edge or at a corner are left unjoined, the others glued
# once each, the supblk cut among them.
run_case cfx4_arm_smaller_than_face o=arms.geo
grid=$work/cfx4_arm_smaller_than_face/arms.geo
has_line "$grid" "    5      6      3     40    135"
check_mesh "$grid" 40 108 defaultFaces 96
run_case cfx4_edge_and_corner_contacts o=touching.geo
grid=$work/cfx4_edge_and_corner_contacts/touching.geo
has_line "$grid" "    3      0      0     17     62"
check_mesh "$grid" 17 62
run_case cfx4_cut_part_beside_part o=cut.geo
grid=$work/cfx4_cut_part_beside_part/cut.geo
has_line "$grid" "    3      4      2      4     28"
check_mesh "$grid" 4 20 defaultFaces 18

# far_and_near CASE FILE WARNING CELLS POINTS MOVED SED_ARGS...: CASE, far
# from the origin, warns with the line WARNING and its grid FILE fails
# checkMesh; the command file moved near the origin by sed (its line MOVED
# then present) writes without a warning and passes with CELLS cells and
# POINTS points.
far_and_near() {
  local case=$1 file=$2 warning=$3 cells=$4 points=$5 moved=$6; shift 6
  local near="$work/${case}_near"
  run_case "$case" "o=$file"
  has_line "$work/$case/out" "$warning"
  check_mesh_fails "$work/$case/$file"
  mkdir -p "$near"
  sed "$@" "$here/$case.hf" > "$near/near.hf"
  grep -qF -- "$moved" "$near/near.hf" || fail "$case was not moved near the origin"
  (cd "$near" && env -u DISPLAY HOME="$near" timeout 60 "$hexforge" -nogui i=near.hf o=near.geo > out 2>&1)
  ! grep -q "^ warning" "$near/out" || fail "$case near the origin is warned of"
  check_mesh "$near/near.geo" "$cells" "$points"
}

# A block far from the origin with edges shorter than the vertex lines'
# seven digits resolve there.
far_and_near cfx4_far_from_origin far.geo \
  " warning - 36 edges under 10 x resolution 1.0E+00: move model near origin" 16 45 "0 10 ; 0 2 ; 0 10 ;" \
  's/581400 581410 ; 4785400 4785402 ; 1000 1010 ;/0 10 ; 0 2 ; 0 10 ;/'

# A block at 1e6 whose k layers, 0.5 apart, lie under k edges that slant 40
# across: every edge is long, yet the seven digits fold the layers' cells.
far_and_near cfx4_thin_layers_far_off thin.geo \
  " warning - 8 cells thinner than 10 x resolution 1.0E+00: thinnest 5.0E-01" 8 27 "pa 2 2 2 xyz 80 40 1" \
  -E -e 's/\b10000([0-9]{2})\b/\1/g' -e 's/\b0([0-9])\b/\1/g'

# Beside such layers a row of cells whose bent floor and roof the seven
# digits round so that a corner of its first cell turns inside out, and a
# cube whose last corner they round through the plane of its neighbours:
# told folded, and fine near the origin.
far_and_near cfx4_thin_and_folded_far_off folded.geo \
  " warning - 2 cells folded by the file's digits: thinnest 7.3E-01" 12 51 "pa 3 1 1 xyz 80 60 -0.625" \
  -E -e 's/\b1000([0-9]{3})\b/\1/g' -e 's/\b0+([0-9])/\1/g' -e 's/\b999999\.375\b/-0.625/g'

# A block of 0.025 m cells at x = 1e6, whose i edges the 32-bit coordinates
# round to none or to 0.0625: every one of them is counted.
far_and_near cfx4_edges_rounded_far_off rounded.geo \
  " warning - 4620 edges under 10 x resolution 1.0E+00: move model near origin" 4000 4851 "0 0.5 ;" \
  's/^1000000 1000000.5 ;$/0 0.5 ;/'

# Short i edges at x = 1e6 that the 32-bit coordinates round to no length:
# write warns of them, and the grid it writes fails checkMesh as it says.
run_case cfx4_edges_rounded_to_no_length o=short.geo
has_line "$work/cfx4_edges_rounded_to_no_length/out" \
  " warning - 90 edges under 10 x resolution 1.0E+00: move model near origin"
check_mesh_fails "$work/cfx4_edges_rounded_to_no_length/short.geo"

# one_region GRID: the grid converts and checkMesh finds one region.
one_region() {
  read_into_foam "$1"
  [ -n "$foam_log" ] || return
  grep -q "Number of regions: 1 (OK)." "$foam_log" || fail "$1: not one region"
}
# Faces the joins take: a boundary layer 5e-4 thick in unit faces, after a
# merge and as one part cut by supblk, is glued (checkMesh found two regions);
# two full turns stacked, and two rings side by side, are glued in half
# turns, the file read as one region; a middle block folded flat is glued
# once on each side, 1-2 and 2-3 (patches of blocks 1, 2, 2 and 3).
for name in cfx4_join_boundary_layer cfx4_join_boundary_layer_cut; do
  run_case $name o=layer.geo
  has_line "$work/$name/layer.geo" "    2      2      1      4     24"
  one_region "$work/$name/layer.geo"
done
for name in cfx4_join_full_turns_stacked cfx4_join_rings_side_by_side; do
  run_case $name o=turns.geo
  has_line "$work/$name/turns.geo" "    2      8      4     64    162"
  one_region "$work/$name/turns.geo"
done
# A second turn started one cell on, and a turn cut in quarters on a whole
# turn: joined round the seam, read as one region (checkMesh found two).
for name in cfx4_join_turn_shifted cfx4_join_quarters_on_turn; do
  run_case $name o=turns.geo
  one_region "$work/$name/turns.geo"
done
run_case cfx4_join_folded_middle o=folded.geo
grid=$work/cfx4_join_folded_middle/folded.geo
has_line "$grid" "    3      4      2      3     24"
[ "$(grep -A1 '^BLKBDY' "$grid" | awk 'NF == 9 { printf "%s ", $8 }')" = "1 2 2 3 " ] ||
  fail "$grid: glue patches not on blocks 1, 2, 2 and 3"

# A unit block 1e-6 thick, told no corner edge of no length: cfx4ToFoam
# keeps its eight points, and checkMesh finds no face of no area and no cell
# of no volume (only the aspect ratio of a million).
run_case cfx4_short_corner_edge_printed o=short.geo
read_into_foam "$work/cfx4_short_corner_edge_printed/short.geo"
if [ -n "$foam_log" ]; then
  grep -Eq "^ +points: +8\$" "$foam_log" || fail "the block 1e-6 thick is not read with its 8 points"
  ! grep -Eq "Zero or negative (face area|cell volume)" "$foam_log" || fail "the block 1e-6 thick has faces or cells of no size"
fi

# Cells inside out against the hand the file gives their block, as write
# counts them: at a tie in the vote the block keeps its order and its one
# left-handed cell is inside out (checkMesh finds one cell of negative
# volume); in a row of three the first brick is.
for name in cfx4_tied_vote_keeps_order cfx4_inverted_first_brick; do
  run_case $name o=inverted.geo
  has_line "$work/$name/out" " warning - 1 cell inside out at every corner: thinnest 5.0E-01"
  read_into_foam "$work/$name/inverted.geo"
  [ -z "$foam_log" ] || grep -q "Number of negative volume cells: 1\$" "$foam_log" ||
    fail "$name: checkMesh does not find the one cell of negative volume that write tells"
done

# Without o= the file is the command file's name less its extension, .geo.
mkdir -p "$work/default"
printf '%s\n' cfx4 "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" endpart merge write > "$work/default/one.block.hf"
(cd "$work/default" && env -u DISPLAY HOME="$work/default" timeout 60 "$hexforge" -nogui i=one.block.hf > out 2>&1)
[ -f "$work/default/one.block.geo" ] || fail "no one.block.geo without o="
[ -f "$work/default/one.block.geo" ] && check_mesh "$work/default/one.block.geo" 1 8

exit $((failures > 0))
