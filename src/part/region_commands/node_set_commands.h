// Node set commands: nset and nseti combine the nodes of a region with a
// named node set by a set operator (region list 36). The sets themselves are
// combined after the part has been generated, when its nodes are numbered.
//
// Record of region list 36: 10 fields.
//   FIELD  CONTENT
//   1-6    the region as typed (bounds kept in the order given), or one
//          region of the progression (reduced indices)
//    7     number of the named node set
//    8     the same number
//    9     set operator (node_set_operator)
//   10     not set (0)
#pragma once

#include <cstdint>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::part {

inline constexpr int node_set_record_fields = 10;

enum class node_set_operator : int32_t {
    difference = 1,    // "-"
    intersection = 2,  // "^", "&", "and"
    set_union = 3,     // "U", "u", "or"
    assignment = 4,    // "="
    append = 5,        // "+"
};

// The operator code of a typed word (trailing blanks ignored); 0 when the
// word is no set operator.
[[nodiscard]] int32_t node_set_operator_code(std::string_view word);

// Finds the node set of an 8-character name or creates an empty one; gives
// its number. False when the work space is exhausted (already reported).
// The node set store of the merge phase provides it; the part loop is handed it.
using find_or_add_node_set_fn = bool (*)(run::work_space& ws, std::string_view name, int32_t& set,
                                         int32_t& first_cell);

// nset   imin jmin kmin imax jmax kmax  operator  name
// nseti  i-progression j-progression k-progression  operator  name
//
// Records that the nodes of the region (nset) or of every region of the
// progression (nseti) are combined with the named set by the operator once
// the part is generated. The named set is created when new. Returns 0 when
// stored; the reader's status when a read failed or the input ended (nothing
// stored); 3 for an illegal set operator (" error - <word> is an illegal set
// operator"); 1 when the set or a record could not be stored (reported).
[[nodiscard]] int32_t parse_nset_command(region_list_context ctx, run::command_io& io, int32_t progression_flag,
                                         find_or_add_node_set_fn find_or_add_set);

}  // namespace hf::part
