// Element record commands: epb selects the elements of a face or block for
// output (region list 29), mdep deposits momentum into the elements of a
// block at a time (list 13) and csf names a face for cross-section output
// with the side whose shells it takes (list 39). Record layouts in
// part/records/element_records.h.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/part_loop/part_command_handlers.h"
#include "run/run_context.h"

namespace hf::part {

// epb  region
//
// A region that holds no face and no block: " error - there are no elements
// in the selection". Returns 0 when stored, 1 otherwise (reported).
[[nodiscard]] int32_t parse_epb_command(region_list_context ctx, run::command_io& io);

// mdep  block  x-momentum y-momentum z-momentum time
//
// A region that is not a block is refused as epb refuses. Returns 0 when
// stored, 1 otherwise.
[[nodiscard]] int32_t parse_mdep_command(region_list_context ctx, run::command_io& io);

// csf  region  section side
//
// section at least 1, side 0 (before) or 1 (after). The cross-section count
// table (ws_slot::cross_sections, two words a section) is lengthened to hold
// the section. Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_csf_command(run::run_context& rc, region_list_context ctx);

}  // namespace hf::part

namespace hf::part::block_commands {

handler epb_command;   // epb
handler mdep_command;  // mdep
handler csf_command;   // csf

}  // namespace hf::part::block_commands
