// Edge spacing ratio tables: rebuilds the three tables of ws_slot::edge_ratios (one per
// direction over the reduced nodes) from the spacing-ratio records of region
// list 12 (res, cpl, hyr: kind 1), so that the end of a part and the picture
// update start their passes from tables that match the part's commands.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/spacing/edge_distribution.h"

namespace hf::part {

// The record kind (field 9) of a spacing-ratio record of list 12.
inline constexpr int32_t spacing_ratio_record_kind = 1;

// Clears every entry of the tables (the i, j and k sections), then walks
// list 12 as next_region hands it out: for each record of kind 1 its ratio
// (field 7) goes onto the segments of its line in the first direction with
// extent, the bounds taken as reduced indices (imin < imax: Ri(i, jmin,
// kmin) for i = imin .. imax - 1; else jmin < jmax: Rj; else Rk). A later
// record overwrites an earlier one; a single node stores nothing; an entry
// outside the tables is not written. Returns the store's status when the
// walk was refused (the tables keep what was stored before it).
[[nodiscard]] region_list_status load_edge_spacing_ratios(region_list_context ctx, edge_spacing_ratio_tables& ratios);

// The twin of a plate or disk part: the i and j sections only; a record
// whose imin < imax fills Ri(i, jmin), any other fills Rj(imin, j).
[[nodiscard]] region_list_status load_edge_spacing_ratios_2d(region_list_context ctx,
                                                             edge_spacing_ratio_tables& ratios);

}  // namespace hf::part
