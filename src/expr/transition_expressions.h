// Transition node expressions: the coordinate formulas of a part (x=, y=, z=,
// t1=, t2=, t3=) applied to the nodes of one transition face, which the
// transition generator keeps in arrays of its own. The face nodes may lie
// between grid indices; only the part of each formula's region that overlaps
// the face is used. The operations are those of evaluate_node_expressions.
//
// Face node arrays: x, y, z, t1, t2, t3, n1 x n2 entries each, entry
// (m1, m2) (from 1) at [(m1 - 1) + (m2 - 1) n1]. The generator fills x, y, z;
// t1, t2, t3 are the temporaries of the formulas for these nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "expr/expression_state.h"
#include "expr/node_expression_evaluator.h"
#include "run/command_io.h"

namespace hf::expr {

struct transition_face_arrays {
    std::span<float> x, y, z, t1, t2, t3;
    int32_t n1 = 0;
    int32_t n2 = 0;
};

// The step between face nodes in grid indices, per direction.
struct index_strides {
    int32_t si = 1;
    int32_t sj = 1;
    int32_t sk = 1;
};

// A record of the part's coordinate-expression list (region list 18) as the
// transition evaluator reads it: the region's bounds already converted to
// grid indices, the coordinate code (1 x, 2 y, 3 z, 4 t1, 5 t2, 6 t3,
// 7 pramp) and the program. The program view is valid for the visit only.
struct coordinate_expression_entry {
    index_region bounds;
    int32_t coordinate_code = 0;
    node_program_view program;
};

// Calls visit once for every record of region list 18, from the list's head,
// in list order, whether or not the record's region is live. The part phase
// supplies it (rewind_region_list, next_region, region_to_full_indices, and
// the program copied out of ws_slot::expression_programs).
using coordinate_expression_walk =
    std::function<void(const std::function<void(const coordinate_expression_entry&)>& visit)>;

// evaluate_transition_expressions(face, F, strides)
//
// Sets every t1, t2, t3 entry of the face to 0, then runs each record of the
// walk over the face nodes that lie inside the record's region clipped to the
// face box F, the target chosen by the coordinate code. Records that miss the
// face, pramp records and unknown codes are passed over. The transition
// generator calls it only while the part has an x=, y= or z= expression.
// Face arrays shorter than n1 x n2 entries are refused: nothing is changed.
void evaluate_transition_expressions(run::command_io& io, expression_state& st, transition_face_arrays& face,
                                     const index_region& face_box, const index_strides& strides,
                                     const coordinate_expression_walk& records, int32_t element_order);

// evaluate_transition_region(target, face, F, C, strides, program)
//
// One record's formula over the face nodes whose index position lies inside
// the clipped box C. With a stride above 1 the face nodes are a lattice of F
// with those strides, i fastest; otherwise the face is flat in its first
// direction of equal bounds (k when none is) and the other two run along m1
// and m2, position m of a direction from lo to hi with n positions having
// the whole index lo + (m - 1) div r and the index value lo + (m - 1) / r,
// r = (n - 1) div (hi - lo). Domain errors: the first 10 are written with the
// node's index values, then one summary warning with the total. Returns the
// number of domain errors.
//
// Outside the generator's contract the walk stays defined: a stride below 1
// counts as 1, a running direction with hi <= lo keeps the index lo, r below
// 1 counts as 1, and lattice positions beyond n1 x n2 are not evaluated.
int evaluate_transition_region(run::command_io& io, expression_state& st, node_target target,
                               transition_face_arrays& face, const index_region& face_box,
                               const index_region& clipped_box, const index_strides& strides,
                               const node_program_view& program, int32_t element_order);

// evaluate_transition_node(first_node, m1, m2, i, j, k, target, face, program)
//
// One evaluation at face node (m1, m2), with the index values i, j, k (the
// formula sees (value + 1) / element_order in a quadratic part). x, y, z, t1,
// t2, t3 are the node's entries as they stand; pramp reads 0. first_node: the
// arguments of rand and norm are stored (the generator is not seeded by
// them); at other nodes they have no effect. Without a domain error the result
// goes into the target's entry. At a domain error the entry keeps its value,
// error_count rises by 1 and, while it is at most 10, the node message is
// written with i, j, k each in 6 columns with one decimal.
void evaluate_transition_node(run::command_io& io, expression_state& st, bool first_node, int32_t m1, int32_t m2,
                              float i, float j, float k, node_target target, transition_face_arrays& face,
                              const node_program_view& program, int32_t element_order, int& error_count);

}  // namespace hf::expr
