// Projection of one point onto one surface definition by its type code: the
// single entry through which every caller puts points on a surface. It hands
// the point to the kernel of the type, projects onto every member of a
// surface list (moving the winner to the front of the list), and prints the
// warnings of failed projections.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/projection/analytic_kernels.h"
#include "geometry/surfaces/surface_records.h"
#include "run/messages/messages.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

class revolved_profile_indexes;

using surface_parameter_block = std::array<float, surface_parameter_words>;

// The node a projection moves, for its warnings: i = 0 gives the point form
// of a message, i = -1 suppresses it (still counted), any other i names the
// node (i, j, k).
struct projection_node {
  int32_t i = 0, j = 0, k = 0;
};
inline constexpr projection_node point_projection{0, 0, 0};
inline constexpr projection_node silent_projection{-1, -1, -1};

// A printed or suppressed warning raises the caller's count; none is printed
// once the count has reached this.
inline constexpr int32_t max_projection_warnings = 10;

// What a projection reads besides its arguments: the surface tables, the
// list members and the 2D curves in the work space, and the message output.
struct projection_context {
  run::work_space& ws;
  run::command_io& io;
  // Grid quads the stored-grid kernel takes from the bucket cells ("npll").
  int32_t polygon_list_limit = 30;
  // Segment trees of the revolved profiles, kept by the caller from one
  // projection to the next; without them every segment is scanned.
  revolved_profile_indexes* profiles = nullptr;
};

// Moves p (relative to the surface's reference point, params 1-3) onto the
// surface of the type code with the given 20 parameters and writes the unit
// normal to n. Returns 0 on success; -1 and -2 are successes near or at the
// end of a revolved curve; a positive value is a failure, the point left
// where the kernel left it. A code that names no surface changes nothing
// and returns 0; grids with collapsed lines fail (1) until their kernel
// exists. warnings is the caller's projection warning count.
[[nodiscard]] int32_t project_point_to_surface(const projection_context& ctx, point3& p, point3& n, int32_t type,
                                               const projection_node& node, const surface_parameter_block& params,
                                               int32_t& warnings);

// The 20 parameters of surface n; false (block untouched) outside the table.
[[nodiscard]] bool read_surface_parameters(const run::work_space& ws, int32_t n, surface_parameter_block& block);

// Whether project_point_to_surface has a kernel for the type code.
[[nodiscard]] bool is_projectable_type(int32_t type);

}  // namespace hf::geometry
