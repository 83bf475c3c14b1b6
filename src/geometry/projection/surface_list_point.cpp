// The point on a list of surfaces: distinct definitions, the solve, two
// passes when the point moved far toward the origin, and the distances.
#include "geometry/projection/surface_list_point.h"

#include <bit>
#include <cmath>

namespace hf::geometry {
namespace {

float scale_of(const point3& p) { return 1.0e-4f * (std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2])); }

// The whole words of the entries compared, as stored (so -0 and 0 differ).
bool same_definition(const surface_entry& a, const surface_entry& b) {
  if (a.type != b.type) return false;
  for (std::size_t w = 0; w < a.params.size(); ++w) {
    if (std::bit_cast<int32_t>(a.params[w]) != std::bit_cast<int32_t>(b.params[w])) return false;
  }
  return true;
}

}  // namespace

surface_list_status project_to_surface_list(const projection_context& ctx, point3& p,
                                            std::span<const int32_t> surfaces, std::span<float> distances) {
  if (surfaces.empty() || surfaces.size() > max_listed_surfaces) return surface_list_status::done;
  std::array<surface_entry, max_listed_surfaces> records{};
  std::array<int32_t, max_listed_surfaces> record_of{};  // 0: undefined surface
  int32_t distinct = 0;
  for (std::size_t k = 0; k < surfaces.size(); ++k) {
    surface_entry candidate;
    if (!surface_entry_of(ctx.ws, surfaces[k], candidate)) continue;
    int32_t match = 0;
    for (int32_t r = 0; r < distinct && match == 0; ++r) {
      if (same_definition(records[static_cast<std::size_t>(r)], candidate)) match = r + 1;
    }
    if (match == 0) {
      records[static_cast<std::size_t>(distinct)] = candidate;
      match = ++distinct;
    }
    record_of[k] = match;
  }
  if (distinct > 1) return surface_list_status::too_many_surfaces;
  const std::span<const surface_entry> solved(records.data(), static_cast<std::size_t>(distinct));
  float scale = scale_of(p);
  for (int pass = 1; pass <= 2 && distinct == 1; ++pass) {
    (void)project_to_surfaces_averaged(ctx, p, 1, solved);
    const float moved_scale = scale_of(p);
    if (!(0.1f * scale > moved_scale)) break;
    scale = moved_scale;
  }
  for (std::size_t k = 0; k < distances.size() && k < surfaces.size(); ++k) {
    distances[k] = undefined_value;
    if (record_of[k] == 0) continue;
    point3 foot = p;
    const surface_entry& entry = records[static_cast<std::size_t>(record_of[k] - 1)];
    if (!project_to_surfaces_averaged(ctx, foot, 1, std::span<const surface_entry>(&entry, 1))) continue;
    const float dx = p[0] - foot[0], dy = p[1] - foot[1], dz = p[2] - foot[2];
    const float d2 = dx * dx + dy * dy + dz * dz;
    distances[k] = d2 > 0 ? std::sqrt(d2) : 0.0f;
  }
  return surface_list_status::done;
}

bool project_point_onto_listed_surfaces(const projection_context& ctx, point3& p, std::span<const int32_t> surfaces,
                                        std::span<float> distances) {
  if (project_to_surface_list(ctx, p, surfaces, distances) == surface_list_status::done) return true;
  run::write_message(ctx.io, " error - projection onto more than one surface is not available in this version");
  run::report_input_error(ctx.io);
  return false;
}

}  // namespace hf::geometry
