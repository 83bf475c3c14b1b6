// Point masses and springs of a part copy: the pm and npm records of region
// list 35 become point_mass_records, the spring records of list 37 update
// spring_records.
//
// point_mass_record: 8 words.
//   WORD  CONTENT
//    1    node number
//   2-7   mass, Ixx, Iyy, Izz, proportional damping, critical damping fraction (reals)
//    8    packed mass degree-of-freedom code
// ws_slot::point_masses: the pm entries of the run in the order made.
// ws_slot::new_point_masses: the npm entry of position p (copy x increment +
// number) at words 8p - 7 .. 8p.
//
// spring_record: 14 words, spring n at words 14n - 13 .. 14n of ws_slot::discrete_springs.
//   WORD   CONTENT
//   1-3    end 1: kind (1 node, 2 point mass), node or mass number, dof code
//   4-6    end 2 the same
//   7      spring material definition number
//   8      scale factor (real)
//   9, 10  orientation option, print flag
//  11-14   initial offset, x, y, z components (reals)
#pragma once

#include <array>
#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t point_mass_record_words = 8;
inline constexpr int32_t spring_record_words = 14;

// Appends a new node at the point (x, y, z as raw real words, in the part's
// system) with the tag as its fourth word, through the point buffer as the
// part's own nodes go: the model's node count rises and is the new node's
// number. False when the buffer's write failed (reported).
[[nodiscard]] bool append_buffered_node(run::run_context& rc, const part_node_arrays& nodes,
                                        const std::array<int32_t, 3>& xyz, int32_t tag);

// The entries the copy can add: pm entries beyond those held, and the highest
// npm position (at least the positions held). Positions below 1 and those the
// work space could never hold are left out: the pass reports them.
void count_point_mass_records(run::work_space& ws, part_phase_state& st, int32_t& pm_entries, int32_t& npm_entries);

// Appends the pm entries of numbered nodes and writes each npm entry with a
// new node (through the point buffer, as the part's nodes). An npm position
// below 1 gets a warning and makes nothing; one beyond the work space an
// error. False when a write or the work space failed (reported).
[[nodiscard]] bool collect_point_masses(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes,
                                        int32_t copy);

// Stores or updates the springs of list 37 for the copy; a spring number
// below 1 gets a warning, one beyond the work space an error, and neither
// changes the table.
void collect_springs(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes, int32_t copy);

}  // namespace hf::part
