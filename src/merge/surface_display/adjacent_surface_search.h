// The search behind ansd: widens the shown surface definitions by those that
// lie within a gap of a shown one and meet it at a small enough angle, ring
// by ring.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/projection/surface_projection.h"
#include "merge/commands/command_result.h"

namespace hf::merge {

struct merge_context;

// Squared distance of two boxes (min x, y, z; max x, y, z): the sum over the
// axes whose intervals are apart of the smaller end gap squared; 0 when the
// boxes overlap.
[[nodiscard]] float box_distance_squared(const std::array<float, 3>& a_min, const std::array<float, 3>& a_max,
                                         const std::array<float, 3>& b_min, const std::array<float, 3>& b_max);

// Unit normal of the cell with corners P0..P3 (e1 x e3, else e4 x e2 when the
// first pair is degenerate, else 0).
[[nodiscard]] geometry::point3 grid_cell_normal(const std::array<float, 4>& x, const std::array<float, 4>& y,
                                                const std::array<float, 4>& z);

// A surface's point grid: nu by nv points, the first index running fastest.
struct surface_point_grid {
  int32_t nu = 0, nv = 0;
  std::span<const float> x, y, z;
  geometry::point3 point(int32_t i, int32_t j) const {
    const std::size_t k = std::size_t(j - 1) * std::size_t(nu) + std::size_t(i - 1);
    return {x[k], y[k], z[k]};
  }
};

// Whether a boundary point of grid s projects onto surface t (type code,
// parameters) within the gap and with |cos| of the normals at least the
// limit. A grid of one row or column has no cells: its normals are 0.
[[nodiscard]] bool surface_grid_touches_surface(const geometry::projection_context& ctx, int32_t t_type,
                                                const geometry::surface_parameter_block& t_params,
                                                const surface_point_grid& s, float gap_squared, float cosine_limit);

// Marks (header word 2) the surfaces found in up to iterations rings around
// those marked 1 with 2: added, to be taken into the picture.
void find_adjacent_surfaces(const geometry::projection_context& ctx, int32_t surface_count, float gap_squared,
                            float cosine_limit, int32_t iterations);

// ansd  gap angle iterations
//   (" allowable gap between surfaces:", " allowable angle between surfaces:",
//    " number of iterations:")
// A failed read abandons the command; the surfaces found are then fitted to
// the picture and the picture is redrawn.
[[nodiscard]] merge_command_result show_adjacent_surfaces(merge_context& ctx);

}  // namespace hf::merge
