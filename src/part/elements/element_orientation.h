// Element orientation: which index directions an element's local r and s
// axes follow (the or records of region list 21), checked against the shape
// of the element box, and the node offset tables that the element writers
// take each node of an element from.
//
// Record of region list 21 (or): 10 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices)
//    7     index direction of the r axis: 1 i, 2 j, 3 k
//    8     index direction of the s axis
//   9-10   not set
#pragma once

#include <array>
#include <cstdint>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int element_offset_entries = 20;

// The local axes (r, s) of an element and t = 6 - r - s:
//   case  r  s  t
//    1    i  j  k
//    2    i  k  j
//    3    j  i  k
//    4    j  k  i
//    5    k  i  j
//    6    k  j  i
enum class orientation_case : int32_t { ij = 1, ik = 2, ji = 3, jk = 4, ki = 5, kj = 6 };

// The offsets (di, dj, dk) of nodes 1 to 20 from an element's base node;
// node m at [m - 1]. Node m of the element at (i, j, k) is the part node
// (i + di[m-1], j + dj[m-1], k + dk[m-1]).
struct element_corner_offsets {
    std::array<int32_t, element_offset_entries> di{};
    std::array<int32_t, element_offset_entries> dj{};
    std::array<int32_t, element_offset_entries> dk{};
};

// The directions (1 i, 2 j, 3 k) of an orientation case; t = 6 - r - s.
struct element_axes {
    int32_t r = 1;
    int32_t s = 2;
    int32_t t = 3;
};
// Inline: the element writers take it once an element.
[[nodiscard]] constexpr element_axes axes_of(orientation_case c) {
    switch (c) {
        case orientation_case::ij: return {1, 2, 3};
        case orientation_case::ik: return {1, 3, 2};
        case orientation_case::ji: return {2, 1, 3};
        case orientation_case::jk: return {2, 3, 1};
        case orientation_case::ki: return {3, 1, 2};
        case orientation_case::kj: return {3, 2, 1};
    }
    return {1, 2, 3};
}
// The case of axes (r, s); r 1 or 2 with any s other than the first pairing
// gives the second case of that r (2 or 4), r 3 with s other than 1 gives 6.
[[nodiscard]] orientation_case case_of_axes(int32_t r, int32_t s);

// box: i1, j1, k1, i2, j2, k2 in full indices (flat in one direction for a
// shell). Chooses the axes: (2, 3) when i1 = i2, else (3, 1) when j1 = j2,
// else (1, 2); every or record containing the box replaces them, the last
// one winning. Axes that lie in the box's flat direction are replaced by that
// flatness's default with " warning - region" + the six bounds in 4 columns
// + " illegal orientation". Fills the offsets for element_order (1 linear,
// any other value quadratic) and returns the case. A store refusal ends the
// walk with the records read so far.
[[nodiscard]] orientation_case apply_element_orientation(region_list_context ctx, run::command_io& io,
                                                         const region_bound_block& box, int32_t element_order,
                                                         element_corner_offsets& offsets);

// The offset tables alone, for the axes of a case (what the last step of
// apply_element_orientation does). Linear: entries 1-8 are set, 9-20 left
// as they are.
void fill_element_corner_offsets(const region_bound_block& box, orientation_case c, int32_t element_order,
                                 element_corner_offsets& offsets);

// The offsets of a linear element of case c (entries 9-20 zero).
[[nodiscard]] element_corner_offsets linear_element_corner_offsets(orientation_case c);

}  // namespace hf::part
