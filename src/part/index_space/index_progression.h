// Index progressions: the progression form of the region commands ("dei",
// "mti", "lini", ...) names a whole set of points, edges, faces or blocks by
// one list of reduced indices per direction. This file reads the lists (or
// repeats the last ones with offsets), classifies them, counts and stores
// one region record per described region, and tests whether an entity of
// the index space is one of those regions.
//
// List entries: v > 0 an interval end (consecutive positive entries a, b
// form a..b), v < 0 the single index |v|, 0 a break. The magnitudes of the
// non-zero entries never decrease.
#pragma once

#include <cstdint>
#include <span>

#include "part/index_space/part_history.h"
#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

// Statuses of read_index_progression besides 0 (ready): 1 an abandoned read
// or the i list out of order; 2, 3 the j or k list out of order; 5, 6, 7 an
// i, j or k entry outside its direction.
inline constexpr int32_t progression_ready = 0;

// Fills space.progression from the command input, or with the prefix "+" /
// "+o" from last_progression / last_full_progression shifted by the offset
// word. Refusals of the lists are reported here (" error - index progression
// out of range" and an input error); shifted lists must stay inside the
// index space too.
[[nodiscard]] int32_t read_index_progression(run::command_io& io, part_index_space& space);

// Reads the offset word and shifts or exchanges the lists of space.progression.
// Returns 0, 1 when a read was abandoned (lists unchanged) or 5..7 when the
// result would leave the index space (reported; lists unchanged).
[[nodiscard]] int32_t read_progression_offsets(run::command_io& io, part_index_space& space);

// Walks the first 308 entries of list: count becomes the position of the
// last non-zero entry; 1 (and stop) when an entry's magnitude exceeds
// reduced_count, else 0.
[[nodiscard]] int32_t check_progression_range(int32_t& count, std::span<const int32_t> list, int32_t reduced_count);

struct progression_kind {
    bool point = false;
    bool edge = false;
    bool face = false;
    bool block = false;
};

// Point and edge exclude the other flags; face and block may both hold.
[[nodiscard]] progression_kind classify_progression(const index_progression& progression);
// Exactly one flag holds.
[[nodiscard]] progression_kind classify_region_dimension(const region_bound_block& region);

enum class progression_store_status : int32_t {
    ok = 0,
    history_refused = 1,  // the history record could not be written
    append_refused = 2,   // a region record could not be appended
};

// Appends one record (fields 1..nf of current_region, fields 1-6 set to each
// region) of space.progression to the region list, writing one history record
// of the progression before the first unless first_record_count is 1. count
// is the number of regions found (from first_record_count). A refusal is
// reported (its message); the records appended before it stay.
[[nodiscard]] progression_store_status store_region_command(region_list_context ctx, run::command_io& io,
                                                            region_list list, int nf, int32_t first_record_count,
                                                            int32_t& count);
// The number of records store_region_command would append; appends nothing.
[[nodiscard]] int32_t count_progression_regions(part_index_space& space);

// Entity kinds of entity_in_progression: 1 point, 2 edge, 3 and above face or block.
// The entity starts at the given reduced indices and spans the extents (0 or
// 1); the lists hold the entries in use. 1 when it is one of the regions the
// lists describe, else 0.
[[nodiscard]] int32_t entity_in_progression(int32_t kind, int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj,
                                            int32_t dk, std::span<const int32_t> i_list,
                                            std::span<const int32_t> j_list, std::span<const int32_t> k_list);
[[nodiscard]] int32_t entity_in_progression_2d(int32_t kind, int32_t i, int32_t j, int32_t di, int32_t dj,
                                               std::span<const int32_t> i_list, std::span<const int32_t> j_list);

}  // namespace hf::part
