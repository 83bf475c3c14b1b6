// Spring and damper pairing: turns the master (kind 17) and slave (kind 18)
// records that the part ends wrote to the boundary-record list into spring
// elements, each slave joined to the nearest free master of its definition.
#pragma once

#include <cstdint>

#include "run/run_context.h"

namespace hf::merge {

// Work-space slots of the spring and damper definitions (25 words a
// definition; words 8 and 9 written here) and of the spring elements.
inline constexpr int spring_definition_words = 25;
inline constexpr int spring_element_words = 13;

// Boundary-record kinds of the two sides of a spring region.
inline constexpr int32_t spring_master_kind = 17;
inline constexpr int32_t spring_slave_kind = 18;

// ws_slot::spring_elements record, 13 words.
//   WORD  CONTENT
//    1    slave node (0 while unpaired)
//    2    w3 of the master record of the same position in file order
//    3    master node          } in definition order: elements word 9 + 1 ..
//    5    the master's w6      } word 9 + word 8 of definition g are the
//    7    the master's w3      } masters of g, in file order within it
//    4    w6 of the master record of the same position in file order
//    6    the slave's w3 (0 while unpaired)
//    8    w8 mod 16, 9 w8 / 16, 10 w10 (of the master, replaced by the
//         slave's non-zero values)
//  11-13  w9, w4, w5 when w8 mod 16 is 1 or 2, else 0
struct spring_record_counts {
  int32_t definition_count = 0;     // spring_definition_count
  int32_t master_record_count = 0;  // kind-17 records written by the part ends
  int32_t slave_record_count = 0;   // kind-18 records
};

enum class spring_pairing_status : int { done = 0, read_failed = 1, work_space_full = 2 };

// collect_condition_tables
//
// Nothing when both record counts are 0. Otherwise sizes ws_slot::spring_definitions to hold
// definition_count definitions (never shortened) and spring_elements to 13 words an
// element, fills one element per master record and pairs the slaves, reading
// the boundary records twice. Node coordinates come from the node table
// (ws_slot::global_nodes, x, y, z blocks of node_count). Returns spring_element_count, the
// number of elements written, in element_count. A master or slave of a
// definition outside 1..definition_count takes no part; a slave without a free
// master of its definition is dropped; a node outside 1..node_count is never
// paired.
[[nodiscard]] spring_pairing_status collect_condition_tables(run::run_context& rc, const spring_record_counts& counts,
                                                             int32_t node_count, int32_t& element_count);

}  // namespace hf::merge
