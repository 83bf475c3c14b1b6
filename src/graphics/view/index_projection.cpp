// Projections of the current part's index space into the computational
// window, and of its attributed faces' nodes into the physical window.
#include "graphics/view/index_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hf::graphics {
namespace index_projection_detail {

// Perspective angles up to this limit, zero and negative ones included, take the parallel branch
// of project_index_grid_3d. This keeps the divisor tan(perspective / 2) away from zero there.
constexpr float index_parallel_limit = 0.001f;

// Entry of the grid (i, j, k) (from 1), first index fastest; -1 outside.
int64_t index_grid_entry(int32_t i, int32_t j, int32_t k, int32_t na, int32_t nb, std::size_t size) {
  // With na = 4 and nb = 3, point (2, 3, 2) gives (1 * 3 + 2) * 4 + 1 = 21. Only the finished
  // entry is tested, not each index: (5, 1, 1) would give 4, which belongs to (1, 2, 1). Callers
  // therefore have to bound i and j themselves.
  const int64_t e = (int64_t{k - 1} * nb + (j - 1)) * na + (i - 1);
  return e >= 0 && e < static_cast<int64_t>(size) ? e : -1;
}

// The result 0 covers both an index outside the map and an entry not in use, so callers need a
// single test. The sign is dropped: a map {1, -4, 0} gives 4 for r = 2 and 0 for r = 3 or 4.
int32_t reduced_map_entry(const index_part_view& part, int d, int32_t r) {
  const auto& m = part.reduced_maps[static_cast<std::size_t>(d)];
  if (r < 1 || r > static_cast<int32_t>(m.size())) return 0;
  return std::abs(m[static_cast<std::size_t>(r - 1)]);
}

// Rows are stored one after the other, the layout in which both matrix builders below fill their
// entries 3 r + c.
std::array<float, 3> apply_index_matrix(const matrix3& m, float x, float y, float z) {
  return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z, m[6] * x + m[7] * y + m[8] * z};
}

// Calls visit(d, i, j, k) for every reduced face carrying a face attribute
// whose indices are in use: normal direction d (0-based) over every index,
// the in-plane ones over 1 .. n - 1 with their successors in use too.
template <class visit_face>
void for_each_attributed_face(const index_part_view& part, const std::array<int32_t, 3>& counts, visit_face visit) {
  // Calling an empty std::function throws, so a part without face codes simply has no faces to
  // visit.
  if (!part.face_code) return;
  for (int d = 0; d < 3; ++d) {
    std::array<int32_t, 3> hi{};
    // n points span n - 1 cells in the plane but give n planes along the normal. Counts (3, 2, 1)
    // allow two faces with normal d = 2 and none with the other normals, whose in-plane k limit is
    // 0.
    for (int a = 0; a < 3; ++a) hi[static_cast<std::size_t>(a)] = a == d ? counts[static_cast<std::size_t>(a)] : counts[static_cast<std::size_t>(a)] - 1;
    const auto usable = [&](int a, int32_t r) {
      if (reduced_map_entry(part, a, r) == 0) return false;
      return a == d || reduced_map_entry(part, a, r + 1) != 0;
    };
    for (int32_t k = 1; k <= hi[2]; ++k) {
      if (!usable(2, k)) continue;
      for (int32_t j = 1; j <= hi[1]; ++j) {
        if (!usable(1, j)) continue;
        for (int32_t i = 1; i <= hi[0]; ++i) {
          if (!usable(0, i)) continue;
          // face_code numbers directions from 1, while visit receives d from 0, ready for array
          // use.
          if (part.face_code(d + 1, i, j, k) != 0) visit(d, std::array<int32_t, 3>{i, j, k});
        }
      }
    }
  }
}

// The point of a part node in Cartesian coordinates.
std::array<float, 3> part_node_point(const index_part_view& part, std::size_t n) {
  // n is an entry from 0 and is not checked here; the caller must keep it inside all three node
  // arrays.
  const float a = part.node_x[n], b = part.node_y[n], c = part.node_z[n];
  if (part.coordinate_kind == 2) {
    // The second coordinate is an angle in degrees: (2, 90, 5) becomes about (0, 2, 5).
    const float t = b * part.degrees_to_radians;
    return {a * std::cos(t), a * std::sin(t), c};
  }
  if (part.coordinate_kind == 3) {
    // The third coordinate is an elevation from the x-y plane, not an angle from the z axis: (2,
    // 0, 90) becomes about (0, 0, 2).
    const float t = b * part.degrees_to_radians, p = c * part.degrees_to_radians;
    return {a * std::cos(t) * std::cos(p), a * std::sin(t) * std::cos(p), a * std::sin(p)};
  }
  return {a, b, c};
}

}  // namespace index_projection_detail

void rebuild_index_view_matrix(index_view_state& view, const matrix3& rotation,
                               const std::array<float, 3>& axis_scales) {
  // Scaling the columns stretches the index axes before the rotation, not the screen axes after
  // it. index_scale must be set beforehand; its initial 0 would give a zero matrix.
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c)
      view.index_view_matrix[3 * r + c] = rotation[3 * r + c] * axis_scales[c] * view.index_scale;
  // The centre goes through the finished matrix, so this has to follow the loop. Subtracting it
  // later puts index_centre at window position (0.5, 0.5).
  view.index_transformed_centre = index_projection_detail::apply_index_matrix(view.index_view_matrix, view.index_centre[0],
                                                                 view.index_centre[1], view.index_centre[2]);
}

void project_index_grid_3d(index_view_state& view, const index_part_view& part, int32_t na, int32_t nb, int32_t nc,
                           const matrix3& rotation, std::span<float> screen_y, std::span<float> screen_x,
                           std::span<float> depth, const std::array<float, 3>& axis_scales, float perspective,
                           float factor) {
  using namespace index_projection_detail;
  rebuild_index_view_matrix(view, rotation, axis_scales);
  const std::size_t size = std::min({screen_y.size(), screen_x.size(), depth.size()});
  // The loops are clipped to the grid, but the strides stay na and nb. Since i and j cannot exceed
  // them, no two corners share an entry.
  const int32_t ni = std::min(part.reduced_counts[0], na), nj = std::min(part.reduced_counts[1], nb),
                nk = std::min(part.reduced_counts[2], nc);
  const bool parallel = perspective <= index_parallel_limit;
  // At distance e a half-width of 0.5 spans half the angle. An angle of 0.3 gives e of about 3.31
  // and an eye at 3.82, so a corner with u3 = 0 is drawn at about 0.87 of its parallel size, and
  // one with u3 = 0.51 at full size.
  const float e = parallel ? 0.0f : 0.5f / std::tan(perspective / 2.0f);
  const float eye = e + index_eye_offset;
  float lowest = huge_real, highest = -huge_real;
  const auto each_active = [&](auto&& f) {
    if (!part.corner_code) return;
    for (int32_t k = 1; k <= nk; ++k)
      for (int32_t j = 1; j <= nj; ++j)
        for (int32_t i = 1; i <= ni; ++i) {
          const int64_t at = index_grid_entry(i, j, k, na, nb, size);
          if (at >= 0 && part.corner_code(i, j, k) != 0) f(static_cast<std::size_t>(at), i, j, k);
        }
  };
  // The first pass projects and collects the depth range; normalising needs the whole range and so
  // waits for a second pass.
  each_active([&](std::size_t at, int32_t i, int32_t j, int32_t k) {
    const std::array<float, 3> p = apply_index_matrix(view.index_view_matrix, static_cast<float>(i), static_cast<float>(j),
                                         static_cast<float>(k));
    const float u1 = p[0] - view.index_transformed_centre[0];
    const float u2 = p[1] - view.index_transformed_centre[1];
    const float u3 = p[2] - view.index_transformed_centre[2];
    if (parallel) {
      depth[at] = factor * u3;
      screen_x[at] = factor * u1 + 0.5f;
      screen_y[at] = factor * u2 + 0.5f;
    } else if (u3 < eye) {
      const float w = 1.0f / (eye - u3);
      const float k_scale = e * w;
      // Depth is divided by the eye distance too. With a positive eye and factor, u3 / (eye - u3)
      // still grows with u3, so the front-to-back order is kept.
      depth[at] = factor * u3 * w;
      screen_x[at] = factor * u1 * k_scale + 0.5f;
      screen_y[at] = factor * u2 * k_scale + 0.5f;
    } else {
      // At or behind the eye: the rule of points that cannot be shown.
      const float r = u1 * u1 + u2 * u2;
      // The direction from the centre is kept and the distance becomes far_depth / sqrt(r): (3, 4)
      // has r = 25 and lands far_depth / 5 away. The test avoids dividing by zero on the view
      // axis.
      screen_x[at] = r > 0.0f ? u1 * far_depth / r : u1;
      screen_y[at] = r > 0.0f ? u2 * far_depth / r : u2;
      depth[at] = far_depth;
      // Leaving here keeps far_depth out of lowest and highest, where it would squeeze the real
      // depths together.
      return;
    }
    lowest = std::min(lowest, depth[at]);
    highest = std::max(highest, depth[at]);
  });
  view.index_depth_minimum = lowest;
  // Depths from -0.2 to 0.6 give a scale of 1.25, so 0.2 maps to 0.5. For a flat picture the scale
  // stays 1 instead of dividing by nearly zero.
  view.index_depth_scale = std::fabs(highest - lowest) > 3.16e-18f ? 1.0f / (highest - lowest) : 1.0f;
  each_active([&](std::size_t at, int32_t, int32_t, int32_t) {
    // The exact comparison works because far_depth was assigned, not computed. The parallel branch
    // sets no such mark, so there all depths are normalised. corner_code must answer as in the
    // first pass, or a corner would keep its raw depth.
    if (parallel || depth[at] != far_depth)
      depth[at] = (depth[at] - view.index_depth_minimum) * view.index_depth_scale;
  });
}

void project_index_grid_2d(index_view_state& view, const index_part_view& part, int32_t na, int32_t nb,
                           std::span<float> screen_y, std::span<float> screen_x, float axis_scale_x,
                           float axis_scale_y, float factor) {
  using namespace index_projection_detail;
  // Only the x and y of the centre are refreshed, and this happens even without corner codes;
  // index_view_matrix and the third component keep their earlier values.
  view.index_transformed_centre[0] = view.index_centre[0] * axis_scale_x * view.index_scale;
  view.index_transformed_centre[1] = view.index_centre[1] * axis_scale_y * view.index_scale;
  if (!part.corner_code) return;
  const std::size_t size = std::min(screen_y.size(), screen_x.size());
  const int32_t ni = std::min(part.reduced_counts[0], na), nj = std::min(part.reduced_counts[1], nb);
  for (int32_t j = 1; j <= nj; ++j)
    for (int32_t i = 1; i <= ni; ++i) {
      const int64_t at = index_grid_entry(i, j, 1, na, nb, size);
      if (at < 0 || part.corner_code(i, j, 1) == 0) continue;
      const auto s = static_cast<std::size_t>(at);
      // With axis scale 1, index_scale 0.25, centre 2 and factor 1, i = 3 gives 0.75 - 0.5 + 0.5 =
      // 0.75.
      screen_x[s] = (axis_scale_x * static_cast<float>(i) * view.index_scale - view.index_transformed_centre[0]) * factor + 0.5f;
      screen_y[s] = (axis_scale_y * static_cast<float>(j) * view.index_scale - view.index_transformed_centre[1]) * factor + 0.5f;
    }
}

void project_index_grid_view(index_view_state& view, const index_part_view& part, int32_t ni, int32_t nj, int32_t nk,
                             const matrix3& rotation, std::span<float> screen_y, std::span<float> screen_x,
                             std::span<float> depth, const std::array<float, 3>& axis_scales, float factor) {
  using namespace index_projection_detail;
  rebuild_index_view_matrix(view, rotation, axis_scales);
  const std::size_t size = std::min({screen_y.size(), screen_x.size(), depth.size()});
  const std::array<int32_t, 3> counts{std::min(part.reduced_counts[0], ni), std::min(part.reduced_counts[1], nj),
                                      std::min(part.reduced_counts[2], nk)};
  const auto& m = view.index_view_matrix;
  const auto& c = view.index_transformed_centre;
  // Neighbouring faces share corners, which are then written again with the same values, as the
  // result depends on the indices alone. Entries of corners on no attributed face are left
  // untouched.
  const auto corner = [&](int32_t i, int32_t j, int32_t k) {
    const int64_t at = index_grid_entry(i, j, k, ni, nj, size);
    if (at < 0) return;
    const std::array<float, 3> p = apply_index_matrix(m, static_cast<float>(i), static_cast<float>(j), static_cast<float>(k));
    const auto s = static_cast<std::size_t>(at);
    screen_x[s] = (p[0] - c[0]) * factor + 0.5f;
    screen_y[s] = (p[1] - c[1]) * factor + 0.5f;
    depth[s] = p[2];
  };
  for_each_attributed_face(part, counts, [&](int d, const std::array<int32_t, 3>& at) {
    const int a = (d + 1) % 3, b = (d + 2) % 3;  // the in-plane directions
    for (int32_t da = 0; da <= 1; ++da)
      for (int32_t db = 0; db <= 1; ++db) {
        // The in-plane indices stop at count - 1, so adding 1 stays inside the grid; the index
        // along the normal is unchanged.
        std::array<int32_t, 3> q = at;
        q[static_cast<std::size_t>(a)] += da;
        q[static_cast<std::size_t>(b)] += db;
        corner(q[0], q[1], q[2]);
      }
  });
}

void project_part_index_lines(const physical_view_state& view, physical_view_matrix& matrix,
                              const index_part_view& part, const matrix3& rotation, std::span<float> screen_y,
                              std::span<float> screen_x, std::span<float> depth,
                              const std::array<float, 3>& axis_scales, float factor) {
  using namespace index_projection_detail;
  // The caller's matrix is overwritten, so later users of it see this view.
  auto& m = matrix.view_matrix;
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c) m[3 * r + c] = rotation[3 * r + c] * axis_scales[c] * view.model_to_view_scale;
  // Needs the matrix filled above. The third component is not stored, because depth is left
  // uncentred below.
  const std::array<float, 3> t = apply_index_matrix(m, view.rotation_centre[0], view.rotation_centre[1], view.rotation_centre[2]);
  matrix.transformed_centre[0] = t[0];
  matrix.transformed_centre[1] = t[1];
  const std::array<int32_t, 3> full = part.full_counts;
  // The node arrays count towards the limit because part_node_point reads them at the same entry
  // without a check.
  const std::size_t size = std::min({screen_y.size(), screen_x.size(), depth.size(), part.node_x.size(),
                                     part.node_y.size(), part.node_z.size()});
  const auto node = [&](int32_t i, int32_t j, int32_t k) {
    // The entry test alone would accept i = full[0] + 1 as the first node of the next row, so each
    // index is bounded here.
    if (i < 1 || j < 1 || k < 1 || i > full[0] || j > full[1] || k > full[2]) return;
    const int64_t at = index_grid_entry(i, j, k, full[0], full[1], size);
    if (at < 0) return;
    const auto s = static_cast<std::size_t>(at);
    const std::array<float, 3> p = part_node_point(part, s);
    const std::array<float, 3> u = apply_index_matrix(m, p[0], p[1], p[2]);
    screen_x[s] = (u[0] - matrix.transformed_centre[0]) * factor + 0.5f;
    screen_y[s] = (u[1] - matrix.transformed_centre[1]) * factor + 0.5f;
    depth[s] = u[2];
  };
  for_each_attributed_face(part, part.reduced_counts, [&](int d, const std::array<int32_t, 3>& at) {
    std::array<int32_t, 3> lo{}, hi{};
    for (int a = 0; a < 3; ++a) {
      const auto s = static_cast<std::size_t>(a);
      // One reduced cell can span many nodes: with a map {1, 4, 9}, reduced index 2 covers full
      // indices 4 to 9. Along the normal it is a single plane. The lookups cannot give 0, since
      // for_each_attributed_face has already rejected unused indices.
      lo[s] = reduced_map_entry(part, a, at[s]);
      hi[s] = a == d ? lo[s] : reduced_map_entry(part, a, at[s] + 1);
      // A map running downwards would otherwise give an empty loop.
      if (hi[s] < lo[s]) std::swap(lo[s], hi[s]);
    }
    for (int32_t k = lo[2]; k <= hi[2]; ++k)
      for (int32_t j = lo[1]; j <= hi[1]; ++j)
        for (int32_t i = lo[0]; i <= hi[0]; ++i) node(i, j, k);
  });
}

}  // namespace hf::graphics
