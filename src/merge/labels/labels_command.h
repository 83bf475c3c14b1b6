// The labels command of the merge phase and the exploded-picture keyword:
// both choose what the pictures of the physical window write or mark on the
// merged mesh. Neither changes model data; they set merge_picture_code and
// the label words, and leave merge_redraw_flag set when they succeed so that
// the loop draws the picture again once the line is used up.
#pragma once

#include "merge/commands/command_result.h"
#include "merge/labels/label_picture_words.h"
#include "merge/merge_context.h"

namespace hf::merge {

// la | labels  option [arguments]
//
// Upper-cases the keyword in the input line, sets merge_redraw_flag and reads
// the option with " label option:" (compared whole):
//   nodes 23, 1d 24, 2d 25, 3d 26, 2q 32, 3q 30, sdpt 48, sd 47, crv 51,
//   se | sdedge 49, crvpt 53, parts 57, off 0     the code only
//   ijk1 28, ijk2 29, ijk4 31      label_index_flags 0 0 1, 1 0 1, 0 0 0
//   nodeset 60  name               label_node_set_name
//   onset 68  name first last      sequence numbers not negative
//   tol 33  part part              each 0..P (P = state word 16)
//   loc3d 41, locnd 42, loc2d 43, loc1d 44, loc2dq 45, loc3dq 52  number
//   fredges 64, fraces 66          free edges / free faces of the shown mesh
//   size  factor                   token_scale_factor, above 0; code kept
// An unknown option: " error - illegal label type" with an input error and
// merge_redraw_flag cleared. A failed option keeps the code and the words of
// the previous choice; an abandoned read ends the command. Always taken.
[[nodiscard]] merge_command_result run_labels_command(merge_context& mc, label_picture_words& words,
                                                      const free_boundary_finders& finders);

// exp
//
// Selects the exploded picture (code 36) and asks for a redraw; reads
// nothing. Always taken_redraw.
[[nodiscard]] merge_command_result select_exploded_picture(merge_context& mc);

}  // namespace hf::merge
