#!/usr/bin/env bash
# TASCflow interfaces after a tolerance merge: parts that tp lays on one
# another, folds flat or collapses, written under tascflow. Every interface
# of each file is checked by tascflow_interfaces.py (two faces folded onto
# no line or point, node on node, each face in one interface, no block
# folded onto itself), and the warnings of merged nodes no interface joins
# are checked in the transcripts.
#
#   tascflow_interfaces.sh HEXFORGE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tascflow_lib.sh"
line_count() { [ "$(grep -cxF -- "$2" "$1")" = "$3" ] || fail "$1 has the line '$2' $(grep -cxF -- "$2" "$1") times, not $3"; }
# interfaces NAME BLOCKS: every interface of NAME's b.grd checked; BLOCKS is
# the blocks of each, as "1-2 2-3" (empty: none).
interfaces() {
  local got
  got=$(cd "$work/$1" && PYTHONPATH="$reader_dir:$here" python3 - <<'PY'
import grd_reader, tascflow_interfaces
found = tascflow_interfaces.check_interfaces(grd_reader.read_grd("b.grd"))
print(" ".join("%d-%d" % f["blocks"] for f in found))
PY
  ) || { fail "$1: interface check failed"; return; }
  [ "$got" = "$2" ] || fail "$1: interfaces of blocks '$got', not '$2'"
}
# interface_nodes NAME PAIRS: the blocks and node pairs of each interface of
# NAME's b.grd, sorted, as "1-1:9 1-2:27".
interface_nodes() {
  local got
  got=$(cd "$work/$1" && PYTHONPATH="$reader_dir:$here" python3 - <<'PY'
import grd_reader, tascflow_interfaces
found = tascflow_interfaces.check_interfaces(grd_reader.read_grd("b.grd"))
print(" ".join(sorted("%d-%d:%d" % (f["blocks"] + (len(f["pairs"]),)) for f in found)))
PY
  ) || { fail "$1: interface check failed"; return; }
  [ "$got" = "$2" ] || fail "$1: interfaces '$got', not '$2'"
}
unjoined() { echo " warning - parts $1 and $2 share merged nodes that no interface joins:"; }

cube="block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;"

# A thin inside-out part that tp flattens onto part 1's face x = 1: its first
# three planes lie on the face that the interface joins; nothing is unjoined.
run thin_onto_face tascflow "$cube" endpart "block 1 2 3 4 ; 1 2 ; 1 2 ;" "1.0009 1.0004 1 2 ;" "0 1 ;" "0 1 ;" \
  endpart merge "tp 0.001" write
out=$work/thin_onto_face/out
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
! grep -q "^ warning" "$out" || fail "thin_onto_face: warned of"
interfaces thin_onto_face "1-2"

# A middle part that tp folds flat: its first face is joined to part 1, its
# last to part 3; part 1's face is in one interface, not three.
run folded_middle tascflow "$cube" endpart "block 1 2 ; 1 2 ; 1 2 ; 1 1.0005 ; 0 1 ; 0 1 ;" endpart \
  "block 1 2 ; 1 2 ; 1 2 ; 1.0005 2 ; 0 1 ; 0 1 ;" endpart merge "tp 0.001" write
out=$work/folded_middle/out
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
! grep -q "^ warning" "$out" || fail "folded_middle: warned of"
interfaces folded_middle "1-2 2-3"

# Two blocks of side 4e9 that tp 8e9 collapses to two points: no face is
# left to join (no interface of one block, none of nodes 8e9 apart, no
# TASCLIB error), and the contact is told.
run collapsed tascflow "block 1 3; 1 3; 1 3; 0 4e9; 0 4e9; 0 4e9;" endpart \
  "block 1 3; 1 3; 1 3; 4e9 8e9; 0 4e9; 0 4e9;" endpart merge "tp 8e9" write
out=$work/collapsed/out
has_line "$out" "$(unjoined 1 2)"
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
has_line "$out" "  NORMAL TERMINATION"
! grep -q "TASCLIB\|TASCflow Database" "$out" || fail "collapsed: TASCLIB reports an error"
interfaces collapsed ""

# Faces with a row of cells that tp makes flat, on one side or on both, do
# not lie node on node one to one: no interface (none of a 2 x 2 face with a
# 3 x 2 one, which TASCLIB refuses), and the contact is told.
flat_row="block 1 2 ; 1 2 3 ; 1 2 ; 1 2 ; 0 0.0005 1 ; 0 1 ;"
run flat_row_beside tascflow "$cube" endpart "$flat_row" endpart merge "tp 0.001" write
run flat_rows_on_both tascflow "block 1 2 ; 1 2 3 ; 1 2 ; 0 1 ; 0 0.0005 1 ; 0 1 ;" endpart "$flat_row" endpart \
  merge "tp 0.001" write
for name in flat_row_beside flat_rows_on_both; do
  out=$work/$name/out
  has_line "$out" "$(unjoined 1 2)"
  has_line "$out" "  NORMAL TERMINATION"
  ! grep -q "TASCLIB\|TASCflow Database" "$out" || fail "$name: TASCLIB reports an error"
  interfaces $name ""
done

# Faces whose corners meet but whose edge midpoints are crossed by pa: the
# same nine merged nodes, not node on node: no interface pairing nodes 1.0
# apart (TASCLIB's interior-node error), and the contact is told.
run crossed_midpoints tascflow "block 1 2 ; 1 2 3 ; 1 2 3 ; 0 1 ; 0 0.5 1 ; 0 0.5 1 ;" endpart \
  "block 1 2 ; 1 2 3 ; 1 2 3 ; 1 2 ; 0 0.5 1 ; 0 0.5 1 ;" "pa 1 2 1 xyz 1 0.5 1" "pa 1 2 3 xyz 1 0.5 0" endpart \
  merge "tp 0.001" write
out=$work/crossed_midpoints/out
has_line "$out" "$(unjoined 1 2)"
has_line "$out" "  NORMAL TERMINATION"
! grep -q "TASCLIB\|TASCflow Database" "$out" || fail "crossed_midpoints: TASCLIB reports an error"
interfaces crossed_midpoints ""

# A block that tp folds flat is not joined to itself.
run flat_block tascflow "block 1 2 ; 1 2 ; 1 2 ; 0 0.0005 ; 0 1 ; 0 1 ;" endpart merge "tp 0.001" write
has_line "$work/flat_block/out" "       2 OUTPUT FILE(S) WRITTEN"
interfaces flat_block ""

# The same collapse of one part cut there by supblk: the glue of the cut,
# whose faces are points now, is left unpaired, and the contact is told.
run collapsed_cut tascflow "block 1 3 5; 1 3; 1 3; 0 4e9 8e9; 0 4e9; 0 4e9;" "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" \
  endpart merge "tp 8e9" write
out=$work/collapsed_cut/out
has_line "$out" " warning - part 1 shares merged nodes that no interface joins:"
has_line "$out" "  NORMAL TERMINATION"
! grep -q "TASCLIB\|TASCflow Database" "$out" || fail "collapsed_cut: TASCLIB reports an error"
interfaces collapsed_cut ""
grep -q "^11 UNPAIRED1_1 " "$work/collapsed_cut/b.grd" || fail "collapsed_cut: the glue's face is not an unpaired region"

# A part cut by supblk beside a second part: the glue of the cut is an
# interface once, beside the one of the merge.
run cut_beside tascflow "block 1 3 5 ; 1 2 ; 1 2 ; 0 1 2 ; 0 1 ; 0 1 ;" "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" \
  endpart "block 1 2 ; 1 2 ; 1 2 ; 2 3 ; 0 1 ; 0 1 ;" endpart merge "tp 0.01" write
has_line "$work/cut_beside/out" "       2 OUTPUT FILE(S) WRITTEN"
interfaces cut_beside "1-2 2-3"

# Two parts side by side on one face of a third: the two halves of the face,
# which share a line, are in one interface each, and the two parts meet in a
# third.
run two_on_one_face tascflow "block 1 2 ; 1 2 3 ; 1 2 ; 0 1 ; 0 0.5 1 ; 0 1 ;" endpart \
  "block 1 2 ; 1 2 ; 1 2 ; 1 2 ; 0 0.5 ; 0 1 ;" endpart "block 1 2 ; 1 2 ; 1 2 ; 1 2 ; 0.5 1 ; 0 1 ;" endpart \
  merge "tp 0.001" write
! grep -q "^ warning" "$work/two_on_one_face/out" || fail "two_on_one_face: warned of"
interfaces two_on_one_face "1-2 1-3 2-3"

# A full turn of a cylinder from its axis: tp closes the seam, which is an
# interface of the block with itself; the axis face, a line, is none.
run seam tascflow "cylinder 1 3 ; 1 4 7 10 13 ; 1 3 ; 0 1 ; 30 120 210 300 390 ; 0 1 ;" endpart merge "tp 0.001" write
has_line "$work/seam/out" "       2 OUTPUT FILE(S) WRITTEN"
interfaces seam "1-1"

# A centre cube and four arms, one arm on a part of the face whose nodes it
# meets only at every other node: that contact is told once, although the
# writer runs again for more workspace.
run five_parts tascflow "block 1 5; 1 5; 1 5; 0 1; 0 1; 0 1;" endpart "block 1 5; 1 5; 1 5; 1 2; 0 1; 0 1;" endpart \
  "block 1 5; 1 5; 1 5; -1 0; 0 1; 0 1;" endpart "block 1 3; 1 3; 1 2; 0 1; 1 2; 0 0.5;" endpart \
  "block 1 5; 1 5; 1 5; 0 1; -1 0; 0 1;" endpart merge "tp 0.01" write
out=$work/five_parts/out
has_line "$out" "    6 nodes merged between parts   1 and   4"
has_line "$out" "... Getting More INTEGER Workspace for TASCLIB"
line_count "$out" "$(unjoined 1 4)" 1
line_count "$out" "   the TASCflow file holds the blocks unjoined there" 1
has_line "$out" "       1 WARNING(S)"
interfaces five_parts "1-3 1-2 1-5"

# A boundary layer 5e-4 thick on both sides of a shared face, joined by a
# tp far finer than the layer: one interface, nothing unjoined; the same
# geometry as one part cut there by supblk is joined by its glue record.
layer="1 2 ; 1 2 ; 1 2 3 ;"
run layer_two_parts tascflow "block $layer 0 1 ; 0 1 ; 0 0.0005 1 ;" endpart "block $layer -1 0 ; 0 1 ; 0 0.0005 1 ;" \
  endpart merge "tp 0.00001" write
run layer_cut tascflow "block 1 2 3 ; 1 2 ; 1 2 3 ; -1 0 1 ; 0 1 ; 0 0.0005 1 ;" "supblk 1 1 1 2 2 3" "supblk 2 1 1 3 2 3" \
  endpart merge write
for name in layer_two_parts layer_cut; do
  has_line "$work/$name/out" "       2 OUTPUT FILE(S) WRITTEN"
  ! grep -q "^ warning" "$work/$name/out" || fail "$name: warned of"
  interface_nodes $name "1-2:6"
done

# Two full turns stacked along the axis, and two rings one inside the
# other: the face they share runs once round the axis, its seam held twice
# by index, and is one interface of 3 x 9 nodes, each node on its own; each
# turn's seam is an interface of the block with itself.
turn="cylinder 1 3 ; 1 9 ; 1 3 ;"
run turns_stacked tascflow "$turn" "0.5 1 ; 0 360 ; 0 1 ;" endpart "$turn" "0.5 1 ; 0 360 ; 1 2 ;" endpart \
  merge "tp 0.001" write
run rings_nested tascflow "$turn" "0.5 1 ; 0 360 ; 0 1 ;" endpart "$turn" "1 1.5 ; 0 360 ; 0 1 ;" endpart \
  merge "tp 0.001" write
for name in turns_stacked rings_nested; do
  out=$work/$name/out
  has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
  lacks_line "$out" "$(unjoined 1 2)"
  ! grep -q "originating in TASCLIB\|TASCflow Database" "$out" || fail "$name: TASCLIB reports an error"
  interface_nodes $name "1-1:9 1-2:27 2-2:9"
done

# The two turns as one part cut there by supblk, no tp: the glue record's
# faces are one interface of 3 x 9 nodes.
run turns_cut tascflow "cylinder 1 3 ; 1 9 ; 1 3 5 ; 0.5 1 ; 0 360 ; 0 1 2 ;" "supblk 1 1 1 2 2 2" \
  "supblk 1 1 2 2 2 3" endpart merge write
has_line "$work/turns_cut/out" "       2 OUTPUT FILE(S) WRITTEN"
! grep -q "^ warning" "$work/turns_cut/out" || fail "turns_cut: warned of"
interface_nodes turns_cut "1-2:27"

# Faces that lie node on node only taken round a seam: a second full turn
# started one cell on (the index map a cyclic shift) is joined in two
# interfaces cut at the seams; a full turn cut in quarters by supblk on a
# whole turn has each quarter joined to it, the one across the seam of the
# whole turn (the quarters started 45 degrees on) in two interfaces.
quarters="cylinder 1 3 ; 1 3 5 7 9 ; 1 3 ; 0.5 1 ;"
cuts=("supblk 1 1 1 2 2 2" "supblk 1 2 1 2 3 2" "supblk 1 3 1 2 4 2" "supblk 1 4 1 2 5 2")
run turns_shifted tascflow "$turn" "0.5 1 ; 0 360 ; 0 1 ;" endpart "$turn" "0.5 1 ; 45 405 ; 1 2 ;" endpart \
  merge "tp 0.001" write
run quarters_on_turn tascflow "$quarters 0 90 180 270 360 ; 0 1 ;" "${cuts[@]}" endpart \
  "$turn" "0.5 1 ; 0 360 ; 1 2 ;" endpart merge "tp 0.001" write
run quarters_across_seam tascflow "$quarters 45 135 225 315 405 ; 0 1 ;" "${cuts[@]}" endpart \
  "$turn" "0.5 1 ; 0 360 ; 1 2 ;" endpart merge "tp 0.001" write
for name in turns_shifted quarters_on_turn quarters_across_seam; do
  has_line "$work/$name/out" "       2 OUTPUT FILE(S) WRITTEN"
  ! grep -q "^ warning" "$work/$name/out" || fail "$name: warned of"
done
interface_nodes turns_shifted "1-1:9 1-2:24 1-2:6 2-2:9"
interface_nodes quarters_on_turn "1-2:9 1-4:9 1-5:9 2-3:9 2-5:9 3-4:9 3-5:9 4-5:9 5-5:9"
interface_nodes quarters_across_seam "1-2:9 1-4:9 1-5:9 2-3:9 2-5:9 3-4:9 3-5:9 4-5:6 4-5:6 5-5:9"

# A quarter cylinder from the axis cut across z by supblk, and the same two
# blocks as two parts joined by tp: the face between them has cells
# collapsed onto the axis; neither is an interface, and both are told.
run axis_quarter_cut tascflow "cylinder 1 3 ; 1 3 ; 1 3 5 ; 0 1 ; 0 90 ; 0 1 2 ;" "supblk 1 1 1 2 2 2" \
  "supblk 1 1 2 2 2 3" endpart merge write
run axis_quarters_joined tascflow "cylinder 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 90 ; 0 1 ;" endpart \
  "cylinder 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 90 ; 1 2 ;" endpart merge "tp 0.001" write
has_line "$work/axis_quarter_cut/out" " warning - blocks of part 1 meet in faces that no interface joins:"
has_line "$work/axis_quarter_cut/out" "   points of a face coincide as the file holds them (two corners of a cell):"
has_line "$work/axis_quarters_joined/out" "$(unjoined 1 2)"
for name in axis_quarter_cut axis_quarters_joined; do
  has_line "$work/$name/out" "   the TASCflow file holds the blocks unjoined there"
  interfaces $name ""
done

# Faces of 2 x 2 and 2 x 4 cells tied by a bb interface, the second finer
# along its second direction: TASCLIB refuses the pair for its node counts,
# and the two faces are written as the regions of a bad match, no interface.
run finer_second_direction tascflow "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" "bb 2 1 1 2 2 2 3 ;" endpart \
  "block 1 3; 1 3; 1 5; 1 2; 0 1; 0 1;" "bb 1 1 1 1 2 2 3 ;" endpart merge write
out=$work/finer_second_direction/out
has_line "$out" " Mis-matched numbers of nodes at interface."
has_line "$out" " Second interface: [1,1:3,1:5]  has dimensions3x5"
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
for region in BAD_MATCH1A BAD_MATCH1B; do
  grep -q "^11 $region " "$work/finer_second_direction/b.grd" || fail "finer_second_direction: no region $region"
done
interfaces finer_second_direction ""

# The sheared blocks of cfx4_glues.sh, their shared face's cells leaning 17
# degrees, as two parts and as one part cut by supblk: joined, as under cfx4.
run sheared_parts tascflow "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" "pa 1 1 2 xyz 0 1 0.3" "pa 2 1 2 xyz 1 1 0.3" \
  "pa 1 2 2 xyz 0 2 0.3" "pa 2 2 2 xyz 1 2 0.3" endpart \
  "block 1 3; 1 3; 1 3; 1 2; 0 1; 0 1;" "pa 1 1 2 xyz 1 1 0.3" "pa 2 1 2 xyz 2 1 0.3" "pa 1 2 2 xyz 1 2 0.3" \
  "pa 2 2 2 xyz 2 2 0.3" endpart merge "tp 0.001" write
has_line "$work/sheared_parts/out" "       2 OUTPUT FILE(S) WRITTEN"
! grep -q "^ warning" "$work/sheared_parts/out" || fail "sheared_parts: warned of"
interfaces sheared_parts "1-2"
run sheared_cut tascflow "block 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;" "pa 1 1 2 xyz 0 1 0.3" "pa 2 1 2 xyz 1 1 0.3" \
  "pa 3 1 2 xyz 2 1 0.3" "pa 1 2 2 xyz 0 2 0.3" "pa 2 2 2 xyz 1 2 0.3" "pa 3 2 2 xyz 2 2 0.3" \
  "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" endpart merge write
! grep -q "^ warning" "$work/sheared_cut/out" || fail "sheared_cut: warned of"
interfaces sheared_cut "1-2"

# Contacts left unjoined are told their causes as under cfx4: faces of 2 x 2
# cells on every other node of 2 x 4, coincident bricks, quarter cylinders
# stacked on the axis, and a row of cells that tp collapses.
run tp_finer tascflow "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" endpart "block 1 3; 1 3; 1 5; 1 2; 0 1; 0 1;" endpart \
  merge "tp 0.001" write
has_line "$work/tp_finer/out" "   2 x 2 cells against 2 x 4"
run coincident tascflow "block 1 3;1 3;1 3;0 1;0 1;0 1;" endpart "block 1 3;1 3;1 3;0 1;0 1;0 1;" endpart \
  merge "tp 0.001" write
has_line "$work/coincident/out" "   they overlap: nodes inside one block are nodes of the other too"
run quarters_stacked tascflow "cylinder 1 3 ; 1 4 ; 1 3 ; 0 1 ; 0 90 ; 0 1 ;" endpart \
  "cylinder 1 3 ; 1 4 ; 1 3 ; 0 1 ; 0 90 ; 1 2 ;" endpart merge "tp 0.001" write
has_line "$work/quarters_stacked/out" "   its edge on the axis is one point: mesh a core on the axis as a block part"
has_line "$work/flat_row_beside/out" "   tp puts two corners of a cell on one point: merge with a smaller tolerance"
for name in tp_finer coincident quarters_stacked; do has_line "$work/$name/out" "$(unjoined 1 2)"; done
interfaces tp_finer ""
interfaces quarters_stacked ""

# The leant block of cfx4_glues.sh that tp 0.01 folds onto itself, one part
# and two: no interface of a block with itself, and the collapse is told.
mapfile -t leant < <(lean 0 1)
run leant_block tascflow "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" "${leant[@]}" endpart merge "tp 0.01" write
mapfile -t first < <(lean 0 0.5)
mapfile -t second < <(lean 0.5 1)
run leant_parts tascflow "block 1 2; 1 3; 1 3; 0 0.5; 0 1; 0 1;" "${first[@]}" endpart \
  "block 1 2; 1 3; 1 3; 0.5 1; 0 1; 0 1;" "${second[@]}" endpart merge "tp 0.01" write
for name in leant_block leant_parts; do
  has_line "$work/$name/out" " warning - part 1 shares merged nodes that no interface joins:"
  has_line "$work/$name/out" "   tp puts two corners of a cell on one point: merge with a smaller tolerance"
  interfaces $name ""
done
# The sheared pair of cfx4_glues.sh 1e4 off: one interface, as under cfx4.
mapfile -t first < <(lean 0 1 10000)
mapfile -t second < <(lean 1 2 10000)
run sheared_off tascflow "block 1 3; 1 3; 1 3; 0 1; 10000 10001; 10000 10001;" "${first[@]}" endpart \
  "block 1 3; 1 3; 1 3; 1 2; 10000 10001; 10000 10001;" "${second[@]}" endpart merge "tp 0.0001" write
lacks_line "$work/sheared_off/out" "$(unjoined 1 2)"
interfaces sheared_off "1-2"
# The lean's block 1e5 off with its pa typed to seven digits and cut by
# supblk (cfx4_shear_typed_onto_one_point_far_off.hf): the cells of the cut
# face have two corners on one point in the nodes, which the model moved to
# the origin keeps; the remedy is to move them apart, as under cfx4.
typed=()
for i in 1 2 3; do typed+=("pa $i 1 2 xyz $((i - 1)) 100001 100000" "pa $i 2 2 xyz $((i - 1)) 100002 100000"); done
run typed_shear_far_off tascflow "block 1 3 5; 1 3; 1 3; 0 1 2; 100000 100001; 100000 100001;" "${typed[@]}" \
  "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" endpart merge write
has_line "$work/typed_shear_far_off/out" " warning - blocks of part 1 meet in faces that no interface joins:"
has_line "$work/typed_shear_far_off/out" "   two corners of a cell lie on one point: move them apart"
lacks_line "$work/typed_shear_far_off/out" "   so far from the origin two corners are one point: move model near origin"
interfaces typed_shear_far_off ""

[ "$failures" -eq 0 ] || { echo "$failures failure(s); transcripts in $work" >&2; trap - EXIT; exit 1; }
echo "all TASCflow interface checks passed"
