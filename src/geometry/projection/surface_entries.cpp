// Projection onto surface entries: one entry with its edge rule, and the
// averaged projection onto several.
#include "geometry/projection/surface_entries.h"

namespace hf::geometry {

bool surface_entry_of(run::work_space& ws, int32_t n, surface_entry& entry) {
  // A type code of zero or below counts as undefined, and the parameters land in a local block so
  // that entry changes only once both checks have passed.
  const int32_t type = static_cast<int32_t>(type_of_surface(ws, n));
  surface_parameter_block params{};
  if (type <= 0 || !read_surface_parameters(ws, n, params)) return false;
  entry.type = type;
  entry.params = params;
  return true;
}

projection_foot project_onto_entry(const projection_context& ctx, const point3& p, const surface_entry& entry,
                                   const projection_node& node, int32_t& warnings) {
  const surface_parameter_block& q = entry.params;
  projection_foot foot;
  foot.point = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
  foot.status = project_point_to_surface(ctx, foot.point, foot.normal, entry.type, node, q, warnings);
  for (std::size_t c = 0; c < 3; ++c) foot.point[c] += q[c];
  return foot;
}

point3 extend_by_tangent_plane(const point3& p, const projection_foot& foot) {
  const point3& f = foot.point;
  const point3& n = foot.normal;
  // Signed height of p over the tangent plane. Taking it off along n lands in that plane only if n
  // has unit length: with the foot at the origin, n (0,0,1) and p (3,4,5), the height is 5 and the
  // result (3,4,0).
  const float height = (p[0] - f[0]) * n[0] + (p[1] - f[1]) * n[1] + (p[2] - f[2]) * n[2];
  return {p[0] - height * n[0], p[1] - height * n[1], p[2] - height * n[2]};
}

bool project_to_surfaces_averaged(const projection_context& ctx, point3& p, int32_t repetitions,
                                  std::span<const surface_entry> entries) {
  int32_t warnings = 0;
  for (int32_t r = 0; r < repetitions; ++r) {
    point3 sum{0, 0, 0};
    int32_t feet = 0;
    for (const surface_entry& entry : entries) {
      // p stays fixed while the entries are walked, so the feet of one repetition all start from
      // the same point; feet (0,0,0) and (2,0,0) move it to (1,0,0).
      const projection_foot foot = project_onto_entry(ctx, p, entry, point_projection, warnings);
      if (foot.status > 0) continue;
      for (std::size_t c = 0; c < 3; ++c) sum[c] += foot.point[c];
      ++feet;
    }
    // Also keeps the division below from a zero count; an empty entry list ends here in the first
    // repetition.
    if (feet == 0) return false;
    const float count = static_cast<float>(feet);
    p = {sum[0] / count, sum[1] / count, sum[2] / count};
  }
  return true;
}

}  // namespace hf::geometry
