// The curve commands of the part phase: cur, curs, curf and cure tie an edge
// or a vertex of the index space to a 3D curve, edge to a boundary curve of a
// surface, patch a face to a grid surface. They store records of region
// list 32, which the curve placement pass at the end of the part carries out.
//
// Record of region list 32: 18 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices); for curs one reduced interval
//    7     3D curve number (cur, curs, curf, cure)
//    8     code: 1 cur and curs, 2 curf, 3 cure, 4 edge, 5 patch, 6 splint
//    9     edge, patch: the surface number; splint: the first end option
//   10     edge: the surface's edge number; splint: the second end option
//  11-16   splint: the end tangents; not set by the others
//   17     splint: the direction (1 i, 2 j, 3 k); 0 for the others
//   18     not set
#pragma once

#include <cstdint>
#include <string>

#include "part/index_space/region_lists.h"
#include "part/part_loop/part_loop.h"
#include "part/region_commands/surface_projection_commands.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int curve_region_fields = 18;

enum class curve_region_code : int32_t { cur = 1, curf = 2, cure = 3, edge = 4, patch = 5, splint = 6 };

// cur | curs | curf | cure  region  curve
//
// The region must be an edge or a single node (" error - region must be an
// edge or vertex"); the curve must be positive (" error - 3D curve number
// must be positive") and defined with points (" error - 3D curve does not
// exist"). One history entry, then one record (curs: one per reduced
// interval of the direction with extent). Returns 0 when stored, 1 otherwise.
//
// edge  region  s.e
//
// The region as for cur; the identifier joins the surface number and the
// surface's edge number by "." (" error - illegal edge identifier"; a surface
// below 1: " error - surface definition number must be positive").
//
// patch  face  surface
//
// A face region (" error - region must be face of the mesh") and a defined
// surface (" error - surface definition does not exist") of a grid type
// (" error - illegal surface type for patch"); beside the list 32 record a
// list 8 record projects the face onto the surface.
[[nodiscard]] int32_t parse_curve_assignment_command(region_list_context ctx, run::command_io& io,
                                                     const std::string& keyword,
                                                     const surface_command_services& services);

// splint  region  i|j|k  options  [first tangent]  [second tangent]
//
// One record (code 6) per index line of the region along the direction,
// i outermost: fields 9 and 10 the end options (0 or 1), 11-16 the end
// tangents (1.0e30 when not given), 17 the direction (1 i, 2 j, 3 k).
// " error - cannot splint 1 node", " error - illegal index direction",
// " error - illegal cubic spline boundary condition". Returns 0 when stored.
[[nodiscard]] int32_t parse_splint_command(region_list_context ctx, run::command_io& io);

namespace block_commands {
// The part-loop row of cur, curs, curf and cure.
part_command_answer curve_assignment_command(part_loop_context& ctx, const std::string& keyword, int32_t argument);
// The part-loop row of splint.
part_command_answer splint_command(part_loop_context& ctx, const std::string& keyword, int32_t argument);
}  // namespace block_commands

}  // namespace hf::part
