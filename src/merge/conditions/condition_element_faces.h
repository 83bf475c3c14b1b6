// Condition element faces: the quadrilaterals the condition pictures draw for
// the conditions kept on whole elements (co vhg, epb, mdep): the outside
// faces of the marked solids, the marked shells and the marked beams, made
// from the element records that the boundary records (unit 18) name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "merge/merge_context.h"

namespace hf::merge {

// A picture item: 5 words, the element number and four node numbers (a
// solid face turned so that its smallest node comes first, a shell's four
// nodes, a beam's nodes 1, 2, 2, 1).
inline constexpr int condition_item_words = 5;

// Unit-18 kinds of the element conditions.
inline constexpr int32_t vhg_solid_kind = 21;
inline constexpr int32_t epb_solid_kind = 14;
inline constexpr int32_t epb_shell_kind = 13;
inline constexpr int32_t epb_beam_kind = 12;
inline constexpr int32_t mdep_solid_kind = 42;

// Delivers the corners of the next live solid of the element list, in list
// order; false when there is none left. A solid whose corners should make
// no items (a node outside the node table) still counts: its corners are
// then reported as all 0.
using next_solid = std::function<bool(std::array<int32_t, 8>& corners)>;

// collect_exterior_faces
//
// Appends to items the outside faces of the listed solid element numbers
// (sequence numbers among the live solids): repeats are dropped, the six
// faces of each listed solid are made in the order 1 4 3 2, 5 6 7 8,
// 2 3 7 6, 1 5 8 4, 3 4 8 7, 1 2 6 5, and a face that an earlier face of
// another listed solid covers in reverse cyclic order is removed with it
// (the earliest such face still present). A number that no live solid
// carries yields nothing. Faces are matched through buckets of their
// smallest node, so the cost stays linear for bounded node valence.
// Returns the number of items appended.
int32_t collect_exterior_faces(std::vector<int32_t> elements, const next_solid& solids, int32_t node_count,
                               std::vector<int32_t>& items);

// The face turned cyclically so that its smallest node comes first (on
// equal values the earliest of positions 2, 3, 4 holding it, else 1).
[[nodiscard]] std::array<int32_t, 4> smallest_first(const std::array<int32_t, 4>& face);

// What a gatherer made; the items go to the picture's own list.
struct condition_items_result {
  bool read_ok = true;  // false: a scratch read failed (reported by its unit)
  int32_t item_count = 0;
};

// The items of the vhg records of one load curve (every load curve when 0).
condition_items_result gather_vhg_items(merge_context& mc, int32_t load_curve, std::vector<int32_t>& items);
// The items of every epb record; kind_counts receives the record counts of
// kinds 14, 13 and 12. Shells and beams named twice get one item; a shell or
// beam that no live element carries gets none.
condition_items_result gather_epb_items(merge_context& mc, std::array<int32_t, 3>& kind_counts,
                                        std::vector<int32_t>& items);
// The items of every mdep record.
condition_items_result gather_mdep_items(merge_context& mc, std::vector<int32_t>& items);

}  // namespace hf::merge
