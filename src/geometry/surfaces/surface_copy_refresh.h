// Refresh of the surface copies that projecting region records keep: when a
// defined surface gets a new definition, every record of the region list of
// surface projections (list 8 of ws_slot::region_store) that names it takes
// the new type and parameters.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/surfaces/surface_records.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// The fields of a projecting region record (from 1) that hold its surface.
inline constexpr int region_surface_type_field = 7;
inline constexpr int region_surface_parameter_field = 8;  // 8-27
inline constexpr int region_surface_number_field = 28;

// update_region_surface_copies(head, record length, n, type, parameters, changed)
//
// Walks the list from the record at store word head (records of
// record_length - 1 fields, a sequence word, then the link to the next record
// as a real; 0 or less ends the list). changed := 1 when a record was
// updated, else left as it was. A link outside the store ends the walk, and
// a walk longer than the store (a broken, circular list) is cut off.
void update_region_surface_copies(run::work_space& ws, int32_t head, int32_t record_length, int32_t n, int32_t type,
                                  std::span<const int32_t, surface_parameter_words> parameters, int32_t& changed);

}  // namespace hf::geometry
