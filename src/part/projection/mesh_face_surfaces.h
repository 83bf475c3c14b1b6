// Surfaces made of mesh faces: a face region of list 25 ("sd n face")
// becomes, once its nodes have their final positions, a point-table surface
// whose grid is the face's nodes, so that later parts can project onto it.
//
// Region list 25 record (fields from 1):
//   FIELD  CONTENT
//   1-6    the face, reduced indices (exactly one fixed index)
//   7      the surface number s
#pragma once

#include <cstdint>

#include "geometry/surfaces/surface_grid_builder.h"
#include "part/completion/later_subsystem_passes.h"

namespace hf::part {

inline constexpr int face_surface_record_fields = 7;

// The face's grid in full indices: points per row n1 and rows n2, the fixed
// direction (0 i, 1 j, 2 k; the test for i comes first, then j).
struct face_surface_grid {
    int32_t n1 = 0, n2 = 0;
    int fixed = 0;
    int64_t points() const { return int64_t{n1} * n2; }
};
[[nodiscard]] face_surface_grid face_surface_grid_of(const region_bound_block& full);

// The words the face surfaces of the part will need in
// ws_slot::surface_index: 10 P + 31 for every live record of list 25.
[[nodiscard]] int32_t estimate_face_surface_storage(run::work_space& ws, part_phase_state& st);

// Turns every live record of list 25, in list order, into surface s: its
// grid record appended to ws_slot::surface_index (the slot grows as the
// bucket table needs), its parameters all 0 but word 4 = s, its header type
// 7 with the record's position. A record whose surface has no room in the
// tables, or whose grid cannot be stored, makes no surface. The nodes of a
// cylinder or sphere part are stored in Cartesian coordinates. A surface
// that was the projection's cached surface clears the cache word.
void build_face_surfaces(const end_of_part_pass_context& ctx, const geometry::bucket_cell_sizer& sizer);

}  // namespace hf::part
