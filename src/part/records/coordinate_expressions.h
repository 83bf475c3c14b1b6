// Coordinate and nodal value expressions of the end of a part: the x, y, z,
// t1, t2, t3 and pramp commands of region list 18, applied in command order
// to the nodes of their regions before the nodes are numbered.
#pragma once

#include <cstdint>
#include <span>

#include "expr/expression_state.h"
#include "expr/transition_expressions.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

struct coordinate_expression_pass {
    run::run_context& rc;
    region_list_context lists;
    expr::expression_state& expressions;
    const part_node_arrays& nodes;  // x, y, z in the part's own system; status before numbering
    std::span<int32_t> t1, t2, t3;  // one real a node each
    std::span<int32_t> pramp;       // nodal pressures
    int32_t element_order = 1;      // 2: the formulas see the index (I + 1) / 2
    bool pramp_given = false;       // the part has a pramp command
};

// Clears t1, t2 and t3 (and pramp when the part has a pramp command), then
// runs every record of list 18 whose reduced region is live over its full
// box: each node whose status lies in -99..-1 gets the formula's value in the
// record's target (1 x, 2 y, 3 z, 4 t1, 5 t2, 6 t3, 7 pramp; any other
// target changes nothing). A formula reads the words earlier records left.
// Cylinder and sphere parts: x, y and z are the node's own coordinate words.
void evaluate_coordinate_expressions(const coordinate_expression_pass& pass);

// Walks region list 18 from its head, in list order, handing visit each
// record whose program reads back: its box in full indices (ascending), its
// target code and its program. The liveness of the region is not examined.
// The list's current region is restored afterwards, so a walk of another
// list may call it between its records.
void for_each_coordinate_expression(region_list_context lists,
                                    const std::function<void(const expr::coordinate_expression_entry&)>& visit);

}  // namespace hf::part
