#!/usr/bin/env bash
# CFX4 glues after a tolerance merge, or from the glue records of a supblk
# cut: the models of tascflow_interfaces.sh written under cfx4. Every glue
# of each file is checked by cfx4_glues.py (two faces of distinct points,
# node on node, each face in one glue, no block folded onto itself), the
# warnings of faces no glue joins are checked in the transcripts, and each
# file is read by OpenFOAM's cfx4ToFoam, whose mesh checkMesh must find in
# one region where the parts are joined. Exit 77 (skipped) when OpenFOAM is
# not installed, unless CI=true.
#
#   cfx4_glues.sh HEXFORGE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tascflow_lib.sh"
. "$here/foam_lib.sh"
if ! foam_installed; then
  echo "OpenFOAM (cfx4ToFoam, checkMesh) is not installed" >&2
  trap - EXIT
  rm -rf "$work"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
line_count() { [ "$(grep -cxF -- "$2" "$1")" = "$3" ] || fail "$1 has the line '$2' $(grep -cxF -- "$2" "$1") times, not $3"; }
# glues NAME CELLS: every glue of NAME's grid file b checked; CELLS is the
# cells they join per pair of blocks, as "1-2:4 2-3:4" (empty: no glue).
glues() {
  local got
  got=$(cd "$work/$1" && PYTHONPATH="$here" python3 -c '
import cfx4_glues
print(cfx4_glues.joined_cells(cfx4_glues.check_glues(cfx4_glues.read_geo("b"))))') ||
    { fail "$1: glue check failed"; return; }
  [ "$got" = "$2" ] || fail "$1: glues of blocks '$got', not '$2'"
}
# regions NAME COUNT: cfx4ToFoam reads NAME's grid file and checkMesh finds
# its cells in COUNT regions.
regions() {
  read_into_foam "$work/$1/b"
  [ -n "$foam_log" ] || return
  local got
  got=$(grep -Eo "Number of regions: [0-9]+" "$foam_log" | grep -Eo "[0-9]+$")
  [ "$got" = "$2" ] || fail "$1: checkMesh finds ${got:-no} regions, not $2"
}
unjoined() { echo " warning - parts $1 and $2 share merged nodes that no glue joins:"; }
written_clean() {
  has_line "$work/$1/out" "       1 OUTPUT FILE(S) WRITTEN"
  ! grep -q "^ warning" "$work/$1/out" || fail "$1: warned of: $(grep -A2 "^ warning" "$work/$1/out")"
}

cube="block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;"

# A thin inside-out part that tp flattens onto part 1's face x = 1: its first
# three planes lie on the face that the glue joins; nothing is unjoined.
run thin_onto_face cfx4 "$cube" endpart "block 1 2 3 4 ; 1 2 ; 1 2 ;" "1.0009 1.0004 1 2 ;" "0 1 ;" "0 1 ;" \
  endpart merge "tp 0.001" write
written_clean thin_onto_face
glues thin_onto_face "1-2:1"
regions thin_onto_face 1

# A middle part that tp folds flat: its first face is glued to part 1, its
# last to part 3; part 1's face is in one glue, not three, and the folded
# part is not glued to itself.
run folded_middle cfx4 "$cube" endpart "block 1 2 ; 1 2 ; 1 2 ; 1 1.0005 ; 0 1 ; 0 1 ;" endpart \
  "block 1 2 ; 1 2 ; 1 2 ; 1.0005 2 ; 0 1 ; 0 1 ;" endpart merge "tp 0.001" write
written_clean folded_middle
glues folded_middle "1-2:1 2-3:1"
regions folded_middle 1

# Two blocks of side 4e9 that tp 8e9 collapses to two points: no face is
# left to glue, and the contact is told.
run collapsed cfx4 "block 1 3; 1 3; 1 3; 0 4e9; 0 4e9; 0 4e9;" endpart \
  "block 1 3; 1 3; 1 3; 4e9 8e9; 0 4e9; 0 4e9;" endpart merge "tp 8e9" write
out=$work/collapsed/out
has_line "$out" "$(unjoined 1 2)"
has_line "$out" "       1 OUTPUT FILE(S) WRITTEN"
has_line "$out" "  NORMAL TERMINATION"
glues collapsed ""
regions collapsed 2

# Faces with a row of cells that tp makes flat, on one side or on both, do
# not lie node on node one to one: no glue, and the contact is told.
flat_row="block 1 2 ; 1 2 3 ; 1 2 ; 1 2 ; 0 0.0005 1 ; 0 1 ;"
run flat_row_beside cfx4 "$cube" endpart "$flat_row" endpart merge "tp 0.001" write
run flat_rows_on_both cfx4 "block 1 2 ; 1 2 3 ; 1 2 ; 0 1 ; 0 0.0005 1 ; 0 1 ;" endpart "$flat_row" endpart \
  merge "tp 0.001" write
for name in flat_row_beside flat_rows_on_both; do
  has_line "$work/$name/out" "$(unjoined 1 2)"
  has_line "$work/$name/out" "  NORMAL TERMINATION"
  glues $name ""
  regions $name 2
done

# Faces whose corners meet but whose edge midpoints are crossed by pa: the
# same nine merged nodes, not node on node: no glue, and the contact is told.
run crossed_midpoints cfx4 "block 1 2 ; 1 2 3 ; 1 2 3 ; 0 1 ; 0 0.5 1 ; 0 0.5 1 ;" endpart \
  "block 1 2 ; 1 2 3 ; 1 2 3 ; 1 2 ; 0 0.5 1 ; 0 0.5 1 ;" "pa 1 2 1 xyz 1 0.5 1" "pa 1 2 3 xyz 1 0.5 0" endpart \
  merge "tp 0.001" write
has_line "$work/crossed_midpoints/out" "$(unjoined 1 2)"
has_line "$work/crossed_midpoints/out" "  NORMAL TERMINATION"
glues crossed_midpoints ""
regions crossed_midpoints 2

# A block that tp folds flat is not glued to itself.
run flat_block cfx4 "block 1 2 ; 1 2 ; 1 2 ; 0 0.0005 ; 0 1 ; 0 1 ;" endpart merge "tp 0.001" write
has_line "$work/flat_block/out" "       1 OUTPUT FILE(S) WRITTEN"
glues flat_block ""
regions flat_block 1

# A block whose top leans 89 degrees over its base, so that the cells of
# its j-low face have a short diagonal of 0.0087, and the same as two parts
# side by side in x: tp 0.01 folds the j-low face onto the k-low one through
# the cells between. No glue joins two faces of one collapsed cell (checkMesh
# stopped at such a glue), and the collapse is told with its remedy.
mapfile -t leant < <(lean 0 1)
run leant_block cfx4 "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" "${leant[@]}" endpart merge "tp 0.01" write
mapfile -t first < <(lean 0 0.5)
mapfile -t second < <(lean 0.5 1)
run leant_parts cfx4 "block 1 2; 1 3; 1 3; 0 0.5; 0 1; 0 1;" "${first[@]}" endpart \
  "block 1 2; 1 3; 1 3; 0.5 1; 0 1; 0 1;" "${second[@]}" endpart merge "tp 0.01" write
for name in leant_block leant_parts; do
  has_line "$work/$name/out" " warning - part 1 shares merged nodes that no glue joins:"
  has_line "$work/$name/out" "   tp puts two corners of a cell on one point: merge with a smaller tolerance"
  has_line "$work/$name/out" "  NORMAL TERMINATION"
  glues $name ""
done
regions leant_block 1
regions leant_parts 2

# Two parts sheared alike, the cells of their shared face leaning 89
# degrees (a short diagonal of 0.0087), joined by tp 0.0001 1e4 off in y
# and z: the file prints the diagonals' ends a last digit apart (0.01 there),
# which a reader tells apart; the face is glued whole and read in one
# region. 1e5 off the file prints them alike: no glue, told with the remedy
# that helps.
for off in 10000 100000; do
  mapfile -t first < <(lean 0 1 $off)
  mapfile -t second < <(lean 1 2 $off)
  run sheared_off_$off cfx4 "block 1 3; 1 3; 1 3; 0 1; $off $((off + 1)); $off $((off + 1));" "${first[@]}" endpart \
    "block 1 3; 1 3; 1 3; 1 2; $off $((off + 1)); $off $((off + 1));" "${second[@]}" endpart merge "tp 0.0001" write
  has_line "$work/sheared_off_$off/out" "  NORMAL TERMINATION"
done
lacks_line "$work/sheared_off_10000/out" "$(unjoined 1 2)"
glues sheared_off_10000 "1-2:4"
regions sheared_off_10000 1
has_line "$work/sheared_off_100000/out" "$(unjoined 1 2)"
has_line "$work/sheared_off_100000/out" "   so far from the origin two corners are one point: move model near origin"
glues sheared_off_100000 ""
regions sheared_off_100000 2

# The same collapse of one part cut there by supblk: the glue of the cut,
# whose faces are points now, is left out, and the contact is told.
run collapsed_cut cfx4 "block 1 3 5; 1 3; 1 3; 0 4e9 8e9; 0 4e9; 0 4e9;" "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" \
  endpart merge "tp 8e9" write
has_line "$work/collapsed_cut/out" " warning - part 1 shares merged nodes that no glue joins:"
has_line "$work/collapsed_cut/out" "  NORMAL TERMINATION"
glues collapsed_cut ""
regions collapsed_cut 2

# A part cut by supblk beside a second part: the glue of the cut is written
# once, beside the one of the merge.
run cut_beside cfx4 "block 1 3 5 ; 1 2 ; 1 2 ; 0 1 2 ; 0 1 ; 0 1 ;" "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" \
  endpart "block 1 2 ; 1 2 ; 1 2 ; 2 3 ; 0 1 ; 0 1 ;" endpart merge "tp 0.01" write
written_clean cut_beside
glues cut_beside "1-2:1 2-3:1"
regions cut_beside 1

# Two parts side by side on one face of a third: the two halves of the face,
# which share a line, are in one glue each, and the two parts meet in a
# third.
run two_on_one_face cfx4 "block 1 2 ; 1 2 3 ; 1 2 ; 0 1 ; 0 0.5 1 ; 0 1 ;" endpart \
  "block 1 2 ; 1 2 ; 1 2 ; 1 2 ; 0 0.5 ; 0 1 ;" endpart "block 1 2 ; 1 2 ; 1 2 ; 1 2 ; 0.5 1 ; 0 1 ;" endpart \
  merge "tp 0.001" write
written_clean two_on_one_face
glues two_on_one_face "1-2:1 1-3:1 2-3:1"
regions two_on_one_face 1

# A full turn of a cylinder from its axis: tp closes the seam, which is a
# glue of the block with itself; the axis face, a line, is none.
run seam cfx4 "cylinder 1 3 ; 1 4 7 10 13 ; 1 3 ; 0 1 ; 30 120 210 300 390 ; 0 1 ;" endpart merge "tp 0.001" write
has_line "$work/seam/out" "       1 OUTPUT FILE(S) WRITTEN"
glues seam "1-1:4"
regions seam 1

# A centre cube and four arms, one arm on a part of the face whose nodes it
# meets only at every other node: that contact is told once.
run five_parts cfx4 "block 1 5; 1 5; 1 5; 0 1; 0 1; 0 1;" endpart "block 1 5; 1 5; 1 5; 1 2; 0 1; 0 1;" endpart \
  "block 1 5; 1 5; 1 5; -1 0; 0 1; 0 1;" endpart "block 1 3; 1 3; 1 2; 0 1; 1 2; 0 0.5;" endpart \
  "block 1 5; 1 5; 1 5; 0 1; -1 0; 0 1;" endpart merge "tp 0.01" write
out=$work/five_parts/out
has_line "$out" "    6 nodes merged between parts   1 and   4"
line_count "$out" "$(unjoined 1 4)" 1
line_count "$out" "   the CFX4 file holds the blocks unjoined there" 1
has_line "$out" "       1 WARNING(S)"
glues five_parts "1-2:16 1-3:16 1-5:16"
regions five_parts 2

# A boundary layer 5e-4 thick on both sides of a shared face, joined by a
# tp far finer than the layer: one glue, nothing unjoined; the same
# geometry as one part cut there by supblk is glued by its glue record,
# its points 5e-4 apart being distinct in the file's seven digits.
layer="1 2 ; 1 2 ; 1 2 3 ;"
run layer_two_parts cfx4 "block $layer 0 1 ; 0 1 ; 0 0.0005 1 ;" endpart "block $layer -1 0 ; 0 1 ; 0 0.0005 1 ;" \
  endpart merge "tp 0.00001" write
run layer_cut cfx4 "block 1 2 3 ; 1 2 ; 1 2 3 ; -1 0 1 ; 0 1 ; 0 0.0005 1 ;" "supblk 1 1 1 2 2 3" "supblk 2 1 1 3 2 3" \
  endpart merge write
for name in layer_two_parts layer_cut; do
  written_clean $name
  glues $name "1-2:2"
  regions $name 1
done

# Blocks sheared by moving their top corners, the cells of their shared face
# x = 1 leaning 17 degrees (edges of 0.5, a short diagonal of 0.15): two parts
# joined by tp, and one part cut there by supblk. A skewed cell is no
# collapsed one: both are glued whole and read in one region.
run sheared_parts cfx4 "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" "pa 1 1 2 xyz 0 1 0.3" "pa 2 1 2 xyz 1 1 0.3" \
  "pa 1 2 2 xyz 0 2 0.3" "pa 2 2 2 xyz 1 2 0.3" endpart \
  "block 1 3; 1 3; 1 3; 1 2; 0 1; 0 1;" "pa 1 1 2 xyz 1 1 0.3" "pa 2 1 2 xyz 2 1 0.3" "pa 1 2 2 xyz 1 2 0.3" \
  "pa 2 2 2 xyz 2 2 0.3" endpart merge "tp 0.001" write
run sheared_cut cfx4 "block 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;" "pa 1 1 2 xyz 0 1 0.3" "pa 2 1 2 xyz 1 1 0.3" \
  "pa 3 1 2 xyz 2 1 0.3" "pa 1 2 2 xyz 0 2 0.3" "pa 2 2 2 xyz 1 2 0.3" "pa 3 2 2 xyz 2 2 0.3" \
  "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" endpart merge write
for name in sheared_parts sheared_cut; do
  written_clean $name
  glues $name "1-2:4"
  regions $name 1
done

# A turn of 358 degrees cut at radius 0.75: tp 1e-4 leaves its seam 0.026
# open, within cfx4ToFoam's reach on the cut face (the root of a tenth of
# its shortest edge squared, 0.063): the face is glued in two half turns,
# which the reader takes as one region; glued whole it aborts. Each block
# turns past half a turn, so cfx4ToFoam reads its cells inverted, and the
# writer says so of both.
run turn_358_cut cfx4 "cylinder 1 3 5 ; 1 4 7 10 13 ; 1 3 ; 0.5 0.75 1 ; 0 90 180 270 358 ; 0 0.4 ;" \
  "supblk 1 1 1 2 5 2" endpart merge "tp 1e-4" write
has_line "$work/turn_358_cut/out" "       1 OUTPUT FILE(S) WRITTEN"
for b in 1 2; do
  has_line "$work/turn_358_cut/out" " warning - super block     $b of part     1 turns through half a turn or more"
done
[ "$(grep -c "^ warning" "$work/turn_358_cut/out")" = 2 ] || fail "turn_358_cut: not two warnings"
glues turn_358_cut "1-2:24"
[ "$(sed -n 2p "$work/turn_358_cut/b" | awk '{print $3}')" = 2 ] || fail "turn_358_cut: not two glues"
regions turn_358_cut 1

# Two full turns stacked along the axis, and two rings one inside the
# other: the face they share runs once round the axis, its seam held twice
# by index; it is glued in patches whose points are distinct, which
# cfx4ToFoam merges, and checkMesh finds one region.
turn="cylinder 1 3 ; 1 9 ; 1 3 ;"
run turns_stacked cfx4 "$turn" "0.5 1 ; 0 360 ; 0 1 ;" endpart "$turn" "0.5 1 ; 0 360 ; 1 2 ;" endpart \
  merge "tp 0.001" write
run rings_nested cfx4 "$turn" "0.5 1 ; 0 360 ; 0 1 ;" endpart "$turn" "1 1.5 ; 0 360 ; 0 1 ;" endpart \
  merge "tp 0.001" write
for name in turns_stacked rings_nested; do
  out=$work/$name/out
  has_line "$out" "       1 OUTPUT FILE(S) WRITTEN"
  lacks_line "$out" "$(unjoined 1 2)"
  lacks_line "$out" "   the CFX4 file holds the blocks unjoined there"
  glues $name "1-1:4 1-2:16 2-2:4"
  regions $name 1
done

# The two turns as one part cut there by supblk, no tp: the glue record's
# faces hold the seam twice as the file prints them and are glued alike.
run turns_cut cfx4 "cylinder 1 3 ; 1 9 ; 1 3 5 ; 0.5 1 ; 0 360 ; 0 1 2 ;" "supblk 1 1 1 2 2 2" "supblk 1 1 2 2 2 3" \
  endpart merge write
has_line "$work/turns_cut/out" "       1 OUTPUT FILE(S) WRITTEN"
lacks_line "$work/turns_cut/out" " warning - blocks of part 1 meet in faces that no glue joins:"
glues turns_cut "1-2:16"
regions turns_cut 1

# Faces that lie node on node only taken round a seam: a second full turn
# started one cell on (the index map a cyclic shift) is glued in pieces cut
# at both seams; a full turn cut in quarters by supblk on a whole turn has
# the two quarters beside the seam glued to it as the other two, and so it
# is with the quarters started 45 degrees on, one of them across the seam.
quarters="cylinder 1 3 ; 1 3 5 7 9 ; 1 3 ; 0.5 1 ;"
cuts=("supblk 1 1 1 2 2 2" "supblk 1 2 1 2 3 2" "supblk 1 3 1 2 4 2" "supblk 1 4 1 2 5 2")
run turns_shifted cfx4 "$turn" "0.5 1 ; 0 360 ; 0 1 ;" endpart "$turn" "0.5 1 ; 45 405 ; 1 2 ;" endpart \
  merge "tp 0.001" write
run quarters_on_turn cfx4 "$quarters 0 90 180 270 360 ; 0 1 ;" "${cuts[@]}" endpart "$turn" "0.5 1 ; 0 360 ; 1 2 ;" \
  endpart merge "tp 0.001" write
run quarters_across_seam cfx4 "$quarters 45 135 225 315 405 ; 0 1 ;" "${cuts[@]}" endpart \
  "$turn" "0.5 1 ; 0 360 ; 1 2 ;" endpart merge "tp 0.001" write
for name in turns_shifted quarters_on_turn quarters_across_seam; do
  has_line "$work/$name/out" "       1 OUTPUT FILE(S) WRITTEN"
  lacks_line "$work/$name/out" "   the CFX4 file holds the blocks unjoined there"
  regions $name 1
done
glues turns_shifted "1-1:4 1-2:16 2-2:4"
glues quarters_on_turn "1-2:4 1-4:4 1-5:4 2-3:4 2-5:4 3-4:4 3-5:4 4-5:4 5-5:4"
glues quarters_across_seam "1-2:4 1-4:4 1-5:4 2-3:4 2-5:4 3-4:4 3-5:4 4-5:4 5-5:4"

# A quarter cylinder from the axis cut across z by supblk, and the same two
# blocks as two parts joined by tp: the face between them has cells
# collapsed onto the axis, which no glue takes; both are told, and left in
# two regions.
run axis_quarter_cut cfx4 "cylinder 1 3 ; 1 3 ; 1 3 5 ; 0 1 ; 0 90 ; 0 1 2 ;" "supblk 1 1 1 2 2 2" "supblk 1 1 2 2 2 3" \
  endpart merge write
run axis_quarters_joined cfx4 "cylinder 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 90 ; 0 1 ;" endpart \
  "cylinder 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 90 ; 1 2 ;" endpart merge "tp 0.001" write
has_line "$work/axis_quarter_cut/out" " warning - blocks of part 1 meet in faces that no glue joins:"
has_line "$work/axis_quarters_joined/out" "$(unjoined 1 2)"
for name in axis_quarter_cut axis_quarters_joined; do
  has_line "$work/$name/out" "   the CFX4 file holds the blocks unjoined there"
  glues $name ""
  regions $name 2
done

# A cylinder block of half a turn or more, which cfx4ToFoam reads inverted
# by the edges from its first corner, is warned of; one of 170 degrees is
# read as it is. At exactly half a turn the rounding of the printed corners
# decides: the block from 0 degrees is read inverted and warned of, the one
# from 90 degrees is read as it is and not warned of.
# read_inverted NAME: the turn is warned of, and checkMesh finds its 32
# cells inverted; read_as_it_is NAME: no warning, and "Mesh OK.".
read_inverted() {
  has_line "$work/$1/out" " warning - super block     1 of part     1 turns through half a turn or more"
  has_line "$work/$1/out" "   that no block turns through half a turn or more"
  read_into_foam "$work/$1/b"
  [ -z "$foam_log" ] || grep -q "Number of negative volume cells: 32" "$foam_log" ||
    fail "$1: checkMesh does not find the 32 cells inverted"
}
read_as_it_is() {
  written_clean "$1"
  read_into_foam "$work/$1/b"
  [ -z "$foam_log" ] || grep -qx "Mesh OK." "$foam_log" || fail "$1: checkMesh does not say Mesh OK."
}
run turn_190 cfx4 "$turn" "0.5 1.5 ; 0 190 ; 0 1 ;" endpart merge write
run turn_170 cfx4 "$turn" "0.5 1.5 ; 0 170 ; 0 1 ;" endpart merge write
run half_turn_from_0 cfx4 "$turn" "0.5 1.5 ; 0 180 ; 0 1 ;" endpart merge write
run half_turn_from_90 cfx4 "$turn" "0.5 1.5 ; 90 270 ; 0 1 ;" endpart merge write
read_inverted turn_190
read_as_it_is turn_170
read_inverted half_turn_from_0
read_as_it_is half_turn_from_90

# Faces of 2 x 2 and 2 x 4 cells tied by a bb interface, the second finer
# along its second direction: no glue (cfx4ToFoam aborts on a glue of
# unequal faces), and the contact is told with the two faces' cells.
run finer_second_direction cfx4 "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" "bb 2 1 1 2 2 2 3 ;" endpart \
  "block 1 3; 1 3; 1 5; 1 2; 0 1; 0 1;" "bb 1 1 1 1 2 2 3 ;" endpart merge write
out=$work/finer_second_direction/out
has_line "$out" " warning - parts 1 and 2 meet in faces that no glue joins:"
has_line "$out" "   2 x 2 cells against 2 x 4"
has_line "$out" "  NORMAL TERMINATION"
glues finer_second_direction ""
regions finer_second_direction 2

[ "$failures" -eq 0 ] || { echo "$failures failure(s); transcripts in $work" >&2; trap - EXIT; exit 1; }
echo "all CFX4 glue checks passed"
