// Generation of one copy of a block or cylinder part: the reserves in the
// work space for what the end-of-part passes will fill, the scratch arrays
// of the copy, then the end-of-part passes and the end-of-copy passes.
#pragma once

#include <cstdint>
#include <span>

#include "part/part_loop/part_loop.h"

namespace hf::part {

inline constexpr int block_interface_record_words = 27;  // words 14, 15: the face's node counts (reals)

// What the end-of-part passes report of the part so far; the block
// interfaces, cross sections, point masses, face surfaces and slide surfaces
// come from the commands that define them (0 while none is given).
struct part_definition_counts {
    int32_t block_interface_count = 0;   // bb records in ws_slot::block_interfaces
    int32_t highest_cross_section = 0;   // csf
    int32_t slide_surface_count = 0;     // sid
};

// 4 times the sum over every edge of the reduced index grid of its full
// nodes plus one, times the reduced counts of the other two directions.
[[nodiscard]] int32_t count_edge_node_words(const part_index_space& space);

// Words of ws_slot::surface_store the block interfaces need: md (24 mx - 12) for the median
// md and largest mx of the counts, at least u (24 v - 12) for every interface
// face of u by v nodes (u <= v).
[[nodiscard]] int32_t size_interface_work(const run::work_space& ws, int32_t interface_count, int32_t ni,
                                          int32_t nj, int32_t nk);

// True for the output formats written as structured grids (tascflow, plot3d,
// cfx4, gridgen3, cfd-ace, iri, autodyn): their parts reserve twice the
// boundary-face words.
[[nodiscard]] bool is_grid_output_format(int32_t format);

// The three scratch arrays of a copy (and of the previews) as one run of
// words: data area 2 of the current picture window when the window data
// hooks are set, else st.copy_scratch. Valid until the next growth of the
// work space.
[[nodiscard]] std::span<int32_t> copy_scratch_words(part_phase_state& st);
// Makes the scratch hold at least `words` words (one more when it lies in a
// window's area, whose first word may be skipped to start at an even work-space
// word); false when the work space refused.
[[nodiscard]] bool reserve_copy_scratch(part_phase_state& st, int64_t words);
// Gives the scratch back at the end of a part.
void release_copy_scratch(part_phase_state& st);

// Room, beyond their lengths, in the arrays that already exist and that the
// first copy of the part will lengthen (the boundary-face nodes, the
// interface work, the node display bits, the part history), so that they
// need not grow once the part's large arrays lie behind them and would move.
// Only capacity changes; where the work space has not the room to spare it
// does nothing (the copy asks for what it needs, as before).
void reserve_block_copy_room(run::run_context& rc, const part_phase_state& st);

// Generates copy `copy` (0 the first) of the part: nb is the boundary-face
// result handed to and from the end-of-part passes. False when the work space
// ran out (it has reported it and ended the run).
[[nodiscard]] bool generate_block_copy(run::run_context& rc, part_phase_state& st,
                                       const part_definition_counts& defined, int32_t copy, int32_t& nb);

}  // namespace hf::part
