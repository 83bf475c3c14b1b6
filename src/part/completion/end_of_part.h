// The end-of-part passes of one copy of a block or cylinder part and the
// end-of-copy and end-of-part passes around them. They turn the part's node
// arrays and region lists into numbered nodes, elements and records.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/part_loop/part_loop.h"

namespace hf::part {

// The arrays of one copy, views into the work space and the copy scratch,
// valid until the next call that can move arrays.
struct finish_part_arrays {
    std::span<int32_t> x, y, z;                       // slots 1, 2, 3
    std::span<int32_t> scratch1, scratch2, scratch3;  // Q words each
    std::span<int32_t> node_pairs_a, node_pairs_b;    // slot 71 and 71 + P
    std::span<int32_t> status, boundary;              // slots 4, 5
    std::array<std::span<int32_t>, 4> line_work;      // slot 28 at 0, L, 2L, 3L
    std::array<std::span<int32_t>, 3> reduced_nodes;  // slot 39 at 0, R, 2R
};

// Runs the end-of-part passes of one copy; x1..x3 are its result words (x3
// is handed to write_copy_sets). nb as for generate_block_copy.
void finish_part(run::run_context& rc, part_phase_state& st, const finish_part_arrays& arrays, int32_t copy,
                 int32_t& nb, std::array<int32_t, 3>& results);

// Point-mass entries the copy will add to slots 116 and 117 (8 words each).
void count_point_mass_entries(const part_phase_state& st, int32_t& pm_entries, int32_t& npm_entries);
// Words of slot 46 the part-face surfaces of the part need.
[[nodiscard]] int32_t count_face_surface_words(const part_phase_state& st);
// End-of-copy passes: node sets and springs of the copy.
void write_copy_sets(run::run_context& rc, part_phase_state& st, int32_t set_result);
void write_copy_springs(run::run_context& rc, part_phase_state& st);
// End-of-part pass after all copies: the beams of the part's line regions.
void write_line_beams(run::run_context& rc, part_phase_state& st);

}  // namespace hf::part
