// Renumbering of the stored regions after a partition insertion: the records
// of the region lists and the part history move with the reduced indices, and
// the edge commands (spacing, spacing functions, curve distributions) reach
// the edges that the new partition line creates inside their regions.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"

namespace hf::part {

// Insertion code c: 1 i before, 2 i after, 3 j before, 4 j after, 5 k
// before, 6 k after the reduced index s.
[[nodiscard]] constexpr int insertion_direction(int32_t code) { return (code + 1) / 2; }  // 1 i, 2 j, 3 k
[[nodiscard]] constexpr bool inserts_before(int32_t code) { return code % 2 == 1; }
// The reduced index of the new partition.
[[nodiscard]] constexpr int32_t new_partition_index(int32_t code, int32_t s) {
    return inserts_before(code) ? s : s + 1;
}

// Raises the indices of direction (c + 1) / 2 at or above s (odd c) or above
// s (even c) in every record of lists 3 to 50 but 14 (list 5's mbi records,
// field 7 = 4, stay), active or not, and in the part history: kind 1 the
// region, kind 2 the progression (a negative entry grows in magnitude). A
// record whose link leaves the store ends that list's walk. Codes outside
// 1 to 6 change nothing.
void shift_region_indices(region_list_context ctx, int32_t code, int32_t s);

// After the shift: for every command of list n (12, 22 or 32) whose edges run
// along a direction other than d (1 to 3) and whose region (its kind-1
// history record) spans t in d, appends under the command's number a copy of
// its first record on the line at t for each live index of the third
// direction inside the region. In list 32 a curve or surface distribution
// (field 8 1 or 4) whose range in d has t strictly inside is cut at t: the
// stored record and its history record end at t and the rest becomes a new
// command. The region store and the history may move. Status of the first
// refusal of the store (the walk ends there).
[[nodiscard]] region_list_status renumber_regions_for_insertion(region_list_context ctx, int n, int d, int32_t t);

}  // namespace hf::part
