// Containment of a box of full indices in the regions of two region lists:
// the deletion regions (list 4) and the material assignments (list 7). The
// attribute marking asks them which sub-blocks of the part to leave out.
#pragma once

#include <cstdint>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"

namespace hf::part {

// Field 7 of a list-7 record: 1 a material assignment, field 8 its number.
inline constexpr int32_t material_assignment_kind = 1;
inline constexpr int32_t second_material_number = 2;

// box: imin, jmin, kmin, imax, jmax, kmax in full indices. Each walk rewinds
// its list and leaves current_region holding the last record fetched; a walk
// the store refuses ends there, with what was found so far.

// 1 when some record of list 4, converted to full indices, contains the box
// (record minimum not above and maximum not below, in every direction); else 0.
[[nodiscard]] int32_t inside_deleted_region(region_list_context ctx, const region_bound_block& box);

// Walks the records of list 7 that contain the box, in list order: one that
// is not a material assignment gives 0, an assignment of material 2 gives 1,
// other materials are passed over; no deciding record gives 0.
[[nodiscard]] int32_t inside_material_two_region(region_list_context ctx, const region_bound_block& box);

// True when current_region (fields 1-6, converted to full indices) contains
// the box: record minimum not above and maximum not below the box in every
// direction. Full indices are compared by magnitude (a map entry may carry
// the sign the user gave).
[[nodiscard]] bool current_region_contains_box(const part_index_space& space, const region_bound_block& box);
// The same test for a record's bounds (full indices) kept apart from
// current_region.
[[nodiscard]] bool region_contains_box(const region_bound_block& region, const region_bound_block& box);

// Fetches the next record of the list into current_region in full indices;
// false at the end of the walk or when the store refuses it.
[[nodiscard]] bool next_full_region(region_list_context ctx, region_list list);

}  // namespace hf::part
