// Replication stack: the transformations that place the copy of a part being
// generated, with the counters that step through the combinations of the
// active levels and the part's repeat lists, the routine that applies the
// stack to coordinates and the handedness of the copy.
//
// Entries 1 to active_level_count are the active levels in the order of
// activation; after them, when present and in this order: the global repeat
// list, the local repeat list and the part's coordinate kind. A point goes
// through the last entry first, so the coordinate kind acts first and the
// first activated level last.
//
// The loop of the part start:
//   reset_level_odometer
//   A: advance_level_odometer          exhausted: stop
//      start_repeat_entries
//   B: advance_repeat_odometer         exhausted: stop after the last level
//                                      combination, else go to A
//      apply_copy_transformation; generate the copy
//      more repeats: go to B; more levels: go to A; else stop
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/replication/replication_levels.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t max_replication_entries = 20;

// The kind of a non-level entry; a level entry's kind is its level number.
enum class repeat_kind : int32_t { global_repeat = 1, local_repeat = 2, coordinate_kind = 3 };

struct replication_stack_entry {
    level_record record{};      // the current choice
    int32_t counter = 0;        // C: 1-based position of the current choice
    int32_t limit = 0;          // N: the number of choices
    int32_t kind = 0;           // K: level number, or a repeat_kind for the other entries
    int32_t material_step = 0;  // S: 0 for level and coordinate-kind entries
};

struct replication_stack {
    int32_t stack_entry_count = 0;
    int32_t active_level_count = 0;
    std::array<replication_stack_entry, max_replication_entries> entries{};
    float handedness_factor = 1.0f;
    bool refused = false;  // the combination would not fit: nothing is generated
};

// Status of the two advance routines.
enum class odometer_status : int {
    last = 0,       // advanced to the last combination
    more = 1,       // advanced; more combinations follow
    exhausted = 2,  // every counter wrapped back: nothing to generate
};

// The part's own repeats, from its options.
struct part_repeat_lists {
    std::span<const int32_t> global_list;  // global transformation numbers (0: unmoved)
    std::span<const int32_t> local_list;   // local transformation numbers (0: unmoved)
    int32_t global_material_increment = 0;
    int32_t local_material_increment = 0;
    int32_t coordinate_kind = 0;  // 0 Cartesian, 2 cylindrical, 3 spherical
};

// Puts every active level on its first record, the counter of the last one at
// 0. More than 20 active levels is refused with " error - more than 20
// transformations in the replication stack" and an input error; the stack is
// then empty and marked refused, and both advance routines give exhausted.
[[nodiscard]] bool reset_level_odometer(run::run_context& rc, const active_level_stack& active,
                                        replication_stack& stack);
// Steps the level entries to the next combination. With no level entries: last.
[[nodiscard]] odometer_status advance_level_odometer(const run::work_space& ws, replication_stack& stack);

// Builds the non-level entries after the level entries and clears the
// material steps. Entries beyond 20 are refused as by reset_level_odometer.
[[nodiscard]] bool start_repeat_entries(run::run_context& rc, const part_repeat_lists& repeats,
                                        replication_stack& stack);
// Steps the non-level entries. With none: last.
[[nodiscard]] odometer_status advance_repeat_odometer(const run::run_context& rc, const part_repeat_lists& repeats,
                                                      replication_stack& stack);

// handedness_factor: -1.0 for an odd count of negative diagonal words over the
// entries of type exactly 1.0, else +1.0.
void compute_stack_handedness(replication_stack& stack);
// The material offset of the copy: the sum of (C - 1) S over the entries in use.
[[nodiscard]] int32_t copy_material_offset(const replication_stack& stack);

// Applies the whole stack to the points (x[i], y[i], z[i]) in place, from the
// last entry to the first. Types (truncated towards zero): 0 nothing, 1 the
// transformation, 2 (r, theta degrees, z), 3 (rho, theta, phi degrees) to
// Cartesian; any other (a refused product) nothing. Only the points that all
// three arrays hold are changed.
void apply_level_transformations(const replication_stack& stack, float degrees_to_radians, std::span<float> x,
                                 std::span<float> y, std::span<float> z);

// Sets the handedness of the current copy and hands its stack to the point
// buffer (rc.global_transforms) for the points written next. A record of a
// type other than 0 to 3 is handed over as type 0, so that it applies nothing
// there either.
void apply_copy_transformation(run::run_context& rc, replication_stack& stack);

}  // namespace hf::part
