// Beams along index lines: the ibm, jbm and kbm records of region list 17 become
// beams of the beam record file (unit 15), node to neighbouring node along an
// index line, with an orientation node, the command's material, section data
// interpolated along the region, and with the sliding-interface option a
// duplicated node chain tied to the part's nodes by unit-18 records
// (part node: kind 44, beam node: kind 43; node, interface, 0, 0, 0, 0, kind, 0, 0, 0).
//
// beam_record: 30 words.
//   WORD   CONTENT
//   1-3    node 1, node 2 (next along the line), orientation node
//    4     material
//   5-8    y thickness at nodes 1 and 2, z thickness at nodes 1 and 2 (reals)
//   9-10   release codes of nodes 1 and 2 (packed, held bit for bit)
//  11-16   offset vectors at nodes 1 and 2 (reals)
//   17     share of the longitudinal displacement (real)
//  18-20   -3.16e18 (undefined), 21: 0.0
//   22     section number, 23-25: 0
//  26-30   cross-section area, shear area, Iss, Itt, Irr (reals)
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t beam_slave_node_kind = 43;
inline constexpr int32_t beam_master_node_kind = 44;

struct index_line_beam_pass {
    run::run_context& rc;
    region_list_context lists;
    part_node_arrays nodes;            // status holds the node numbers; nodes are numbered on demand
    int32_t slide_interface_offset = 0;
};

// Groups by direction (i, j, k), then ascending material; every beam carries
// the section, release codes, displacement share, area, moments and sliding
// interface of the record that marked its first node (the last record of the
// group in list order that reaches it). False when a write failed (reported;
// the run has ended).
[[nodiscard]] bool generate_index_line_beams(const index_line_beam_pass& pass);

}  // namespace hf::part
