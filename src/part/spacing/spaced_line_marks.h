// Marking of edge lines that carry spacing commands: stamps the line mark of
// region list 12 (-12: res, as, das) and then of list 22 (-7: drs, nds) on
// the interior vertex nodes of their lines that still have status 0. Run in
// the second run of the end-of-part passes, directly after the edge
// distribution, so that the face and block interpolations leave those
// nodes where the spacing put them. A node keeps any status it already has.
#pragma once

#include <cstdint>
#include <span>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::part {

// status: the node status array over ni x nj x nk (first index fastest).
// A list-12 line is stamped only when it spans two reduced intervals or
// more; a list-22 line always. A line is skipped whole when one of its
// reduced edges is not live, when an end node is dead, or when it is not
// a line of the part (extent in more than one direction, a bound outside the
// maps or the arrays). Returns ok, or the store's refusal of a walk (the
// marking ends there); a status array shorter than the part marks nothing.
[[nodiscard]] region_list_status mark_spaced_edge_lines(region_list_context lists,
                                                        const attribute_reader& attributes, int32_t element_order,
                                                        std::span<int32_t> status, int32_t ni, int32_t nj,
                                                        int32_t nk);

// The same for a two-dimensional part of ni x nj nodes: directions i and j
// only, the k fields of the records ignored, edges tested at k = 1.
[[nodiscard]] region_list_status mark_spaced_edge_lines_2d(region_list_context lists,
                                                           const attribute_reader& attributes,
                                                           int32_t element_order, std::span<int32_t> status,
                                                           int32_t ni, int32_t nj);

}  // namespace hf::part
