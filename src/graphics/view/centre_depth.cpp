// Depth under the picture centre: segment classes, the depth of one face at
// the centre, and its ranges over the shown mesh faces and surfaces.
#include "graphics/view/centre_depth.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "run/utilities/bit_fields.h"
#include "run/utilities/word_arrays.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Finds the depth seen at the picture point (0.5, 0.5) by cutting projected faces with the row y =
// 0.5 and interpolating between the two crossings. Mesh faces arrive already projected and are
// filtered by material and part, while surface data is decoded from a word array and projected
// here, after a cheap test of the surface's box. Both paths then apply the same corner box test to
// a face before the exact cut, which widens the caller's range. Surfaces gather into a range of
// their own first, so that they replace the mesh result instead of mixing with it.
constexpr float flat_slope = 3.16e-18f;
// Relative to the larger crossing, so two crossings that differ by rounding alone are merged
// instead of being swapped.
constexpr float centre_crossing_tolerance = 1.193e-7f;
constexpr std::size_t depth_surface_header_words = 5;

// Called for edges already found level. The inner test keeps the true quotient while dx is small
// enough for it, and otherwise returns a signed huge value, so slope comparisons still order level
// edges. A zero-length edge gives +huge_real.
float level_edge_slope(float dx, float dy) {
  if (std::fabs(dy) > flat_slope * std::fabs(dx)) return dx / dy;
  return dx >= 0.0f ? huge_real : -huge_real;
}

// The crossing of edge e (from 1) with the row y = 0.5.
float centre_row_crossing(const face_corners& f, const std::array<line_steps, 4>& e, int k) {
  // A shallow edge stores its line as y = rise x + constant, a steep one as x = slope y +
  // constant, so the two need different formulas. From (0.2, 0.4) to (0.8, 0.6) the slope is 3 and
  // the constant 1/3, giving (0.5 - 1/3) * 3 = 0.5. Level and upright edges take the x of their
  // first corner.
  const line_steps& s = e[static_cast<std::size_t>(k - 1)];
  switch (s.kind) {
    case line_step_kind::shallow: return (0.5f - s.constant) * s.slope;
    case line_step_kind::steep: return s.slope * 0.5f + s.constant;
    default: return f.x[static_cast<std::size_t>(k - 1)];
  }
}

// Face parameters (u, w) of the crossing of edge k.
std::array<float, 2> centre_edge_parameters(const face_corners& f, const std::array<line_steps, 4>& e, int k) {
  const auto& y = f.y;
  // A level edge has almost no change in y to divide by, so its running parameter is set to 0
  // instead.
  const bool level = e[static_cast<std::size_t>(k - 1)].kind == line_step_kind::level;
  switch (k) {
    case 1: return {level ? 0.0f : (0.5f - y[0]) / (y[1] - y[0]), 0.0f};
    case 2: return {1.0f, level ? 0.0f : (0.5f - y[1]) / (y[2] - y[1])};
    // Edges 3 and 4 run against the direction of u and w, so the fraction is measured back from
    // the edge's end: at the height of corner 3 u is 0, at that of corner 2 it is 1.
    case 3: return {level ? 0.0f : (y[3] - 0.5f) / (y[3] - y[2]), 1.0f};
    default: return {0.0f, level ? 0.0f : (y[0] - 0.5f) / (y[0] - y[3])};
  }
}

// The word array mixes integers with floats stored by bit pattern; neither reader checks its
// index, so callers must bound it first.
float depth_real_at(std::span<const int32_t> words, int64_t at) { return std::bit_cast<float>(words[static_cast<std::size_t>(at)]); }
// Counts are stored as floats as well and are rounded to the nearest integer.
int32_t depth_count_at(std::span<const int32_t> words, int64_t at) {
  return static_cast<int32_t>(std::floor(depth_real_at(words, at) + 0.5f));
}

// Projected points of a surface, without perspective.
struct depth_surface_points {
  std::vector<float> x, y, z;
  int64_t size() const { return static_cast<int64_t>(x.size()); }
};

// P points stored as P x values, P y values, P z values from at.
bool project_depth_surface_points(const physical_view_state& view, const physical_view_matrix& matrix,
                    std::span<const int32_t> words, int64_t at, int64_t p, depth_surface_points& out) {
  // All three coordinate blocks must fit before anything is resized, so a false return leaves out
  // with its previous contents and the caller must not use them.
  if (p <= 0 || at < 0 || at + 3 * p > static_cast<int64_t>(words.size())) return false;
  out.x.resize(static_cast<std::size_t>(p));
  out.y.resize(static_cast<std::size_t>(p));
  out.z.resize(static_cast<std::size_t>(p));
  for (int64_t i = 0; i < p; ++i) {
    const screen_point s = project_point_to_screen(view, matrix, depth_real_at(words, at + i), depth_real_at(words, at + p + i),
                                                   depth_real_at(words, at + 2 * p + i), 0.0f, view.zoom_factor);
    out.x[static_cast<std::size_t>(i)] = s.u;
    out.y[static_cast<std::size_t>(i)] = s.v;
    out.z[static_cast<std::size_t>(i)] = s.depth;
  }
  return true;
}

// A face of points numbered from 1 (the fourth may repeat the third).
void take_centre_face(const depth_surface_points& p, const std::array<int64_t, 4>& ids, int count, const depth_reference& ref,
               depth_range& r) {
  face_corners f;
  for (std::size_t c = 0; c < 4; ++c) {
    const int64_t id = ids[c];
    // One bad number drops the whole face. All four ids are checked even when count is 3, which is
    // why a triangle repeats its third corner.
    if (id < 1 || id > p.size()) return;
    const auto at = static_cast<std::size_t>(id - 1);
    f.x[c] = p.x[at];
    f.y[c] = p.y[at];
    f.z[c] = p.z[at];
  }
  if (face_meets_centre(f, count, ref)) quad_depth_at_centre(f, r);
}

// The cells of an m x n grid (all, or those whose mask bit is set).
void take_centre_grid_cells(const depth_surface_points& p, int32_t m, int32_t n, std::span<const int32_t> mask,
                     const depth_reference& ref, depth_range& r) {
  for (int32_t j = 0; j + 1 < n; ++j) {
    for (int32_t i = 0; i + 1 < m; ++i) {
      if (!mask.empty()) {
        // Mask bits run along j fastest while points run along i fastest. With m = 3 and n = 4,
        // cell i = 1, j = 2 has bit 1 * 3 + 2 = 5 and corners 8, 11, 12, 9. A cell whose bit lies
        // past the mask is left out.
        const int64_t bit = int64_t{i} * (n - 1) + j;
        if (bit / 32 >= static_cast<int64_t>(mask.size()) || run::get_packed_bit(mask, bit) != 1) continue;
      }
      const auto at = [m](int64_t column, int64_t row) { return (row - 1) * m + column; };
      take_centre_face(p, {at(i + 1, j + 1), at(i + 1, j + 2), at(i + 2, j + 2), at(i + 2, j + 1)}, 4, ref, r);
    }
  }
}

// The box's eight corners projected against the centre.
bool surface_box_meets_centre(const physical_view_state& view, const physical_view_matrix& matrix,
                              std::span<const int32_t> words, int64_t s, const depth_reference& ref) {
  float xmin = huge_real, xmax = -huge_real, ymin = huge_real, ymax = -huge_real, zmin = huge_real, zmax = -huge_real;
  for (int corner = 0; corner < 8; ++corner) {
    // Words s + 2 to s + 7 hold the low and high x, y and z in pairs, and the three bits of corner
    // pick one from each pair; corner 5 is high x, low y, high z.
    const float x = depth_real_at(words, s + 2 + (corner & 1));
    const float y = depth_real_at(words, s + 4 + ((corner >> 1) & 1));
    const float z = depth_real_at(words, s + 6 + ((corner >> 2) & 1));
    const screen_point p = project_point_to_screen(view, matrix, x, y, z, 0.0f, view.zoom_factor);
    xmin = std::min(xmin, p.u);
    xmax = std::max(xmax, p.u);
    ymin = std::min(ymin, p.v);
    ymax = std::max(ymax, p.v);
    zmin = std::min(zmin, p.depth);
    zmax = std::max(zmax, p.depth);
  }
  // The projected box must both contain the centre in x and y and overlap the reference point's
  // reach on all three axes. This spares projecting all points of a surface that cannot matter.
  return xmax >= 0.5f && ref.x - ref.reach <= xmax && xmin <= 0.5f && xmin <= ref.x + ref.reach && ymax >= 0.5f &&
         ref.y - ref.reach <= ymax && ymin <= 0.5f && ymin <= ref.y + ref.reach && ref.depth - ref.reach <= zmax &&
         zmin <= ref.depth + ref.reach;
}

}  // namespace

line_steps setup_line_steps_wire(float xa, float ya, float xb, float yb) {
  const float dx = xb - xa, dy = yb - ya;
  line_steps s;
  // Level edges are split off before 1 / dy is formed, which keeps that division away from zero.
  // An edge at exactly 45 degrees falls through to steep.
  if (std::fabs(dy) <= flat_slope) {
    s.kind = line_step_kind::level;
    s.rise = std::fabs(dx) > flat_slope * std::fabs(dy) ? dy / dx : 0.0f;
    s.slope = level_edge_slope(dx, dy);
    return s;
  }
  s.inverse = 1.0f / dy;
  if (std::fabs(dx) > std::fabs(dy)) {
    s.kind = line_step_kind::shallow;
    s.slope = dx / dy;
    s.rise = dy / dx;
    s.constant = ya - s.rise * xa;
  } else if (std::fabs(dx) < flat_slope * std::fabs(dy)) {
    s.kind = line_step_kind::upright;
    s.slope = 0.0f;
  } else {
    s.kind = line_step_kind::steep;
    s.slope = dx / dy;
    s.constant = xa - s.slope * ya;
  }
  return s;
}

bool face_meets_centre(const face_corners& f, int count, const depth_reference& ref) {
  // The clamp keeps the range non-empty and inside the four corners, as minmax_element's results
  // are dereferenced below.
  const auto n = static_cast<std::ptrdiff_t>(std::clamp(count, 1, 4));
  const auto [x0, x1] = std::minmax_element(f.x.begin(), f.x.begin() + n);
  const auto [y0, y1] = std::minmax_element(f.y.begin(), f.y.begin() + n);
  const auto [z0, z1] = std::minmax_element(f.z.begin(), f.z.begin() + n);
  return *x1 >= 0.5f && ref.x - ref.reach <= *x1 && *x0 <= 0.5f && *x0 <= ref.x + ref.reach && *y1 >= 0.5f &&
         ref.y - ref.reach <= *y1 && *y0 <= 0.5f && *y0 <= ref.y + ref.reach && ref.depth - ref.reach <= *z1 &&
         *z0 <= ref.depth + ref.reach;
}

void quad_depth_at_centre(face_corners& f, depth_range& r) {
  // The lowest corner first, by cyclic rotation.
  std::size_t low = 0;
  // Starting at the lowest corner, the leftmost on a tie, lets the cases below rely on corner 0.
  // Rotation keeps neighbours adjacent, and x, y and z must turn together.
  for (std::size_t c = 1; c < 4; ++c) {
    if (f.y[c] < f.y[low] || (f.y[c] == f.y[low] && f.x[c] < f.x[low])) low = c;
  }
  std::rotate(f.x.begin(), f.x.begin() + static_cast<std::ptrdiff_t>(low), f.x.end());
  std::rotate(f.y.begin(), f.y.begin() + static_cast<std::ptrdiff_t>(low), f.y.end());
  std::rotate(f.z.begin(), f.z.begin() + static_cast<std::ptrdiff_t>(low), f.z.end());
  // Exchanging corners 1 and 3 reverses the direction round the face but leaves 0 and 2 opposite,
  // so the interpolation still holds. Afterwards y[1] <= y[3], which the edge choice below depends
  // on.
  if (f.y[1] > f.y[3] || (f.y[1] == f.y[3] && f.x[3] < f.x[1])) {
    std::swap(f.x[1], f.x[3]);
    std::swap(f.y[1], f.y[3]);
    std::swap(f.z[1], f.z[3]);
  }
  std::array<line_steps, 4> e;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    e[k] = setup_line_steps_wire(f.x[k], f.y[k], f.x[n], f.y[n]);
  }
  const auto slope = [&](int k) { return e[static_cast<std::size_t>(k - 1)].slope; };
  int first = 0, second = 0;
  // The row is placed against corners 2, 3 and 1 in turn to pick the two edges it cuts. Edge k
  // joins corner k - 1 to the next one, so with corner 2 below the row the cut edges are 3 and 4,
  // which meet at corner 3. The slopes only guess which crossing is on the left.
  if (f.y[2] < 0.5f) {
    first = slope(4) >= slope(3) ? 4 : 3;
    second = first == 4 ? 3 : 4;
  } else if (f.y[3] < 0.5f) {
    first = slope(2) >= slope(3) ? 2 : 3;
    second = first == 2 ? 3 : 2;
  } else if (f.y[1] < 0.5f) {
    first = slope(1) >= slope(4) ? 4 : 2;
    second = first == 4 ? 2 : 4;
  } else {
    first = slope(1) >= slope(4) ? 4 : 1;
    second = first == 4 ? 1 : 4;
  }
  float xa = centre_row_crossing(f, e, first), xb = centre_row_crossing(f, e, second);
  const float t = centre_crossing_tolerance * std::max(std::fabs(xa), std::fabs(xb));
  // Each crossing must stay paired with its edge, because the parameters are looked up by edge
  // number further down.
  if (xa - xb > t) {
    std::swap(xa, xb);
    std::swap(first, second);
  } else if (xa - xb > 0.0f) {
    xa = xb = (xa + xb) / 2.0f;
  }
  // Written as a negated test so that a NaN crossing is rejected too.
  if (!(xa <= 0.5f && 0.5f <= xb)) return;
  const std::array<float, 2> p1 = centre_edge_parameters(f, e, first), p2 = centre_edge_parameters(f, e, second);
  // g is the weight of the left crossing: with xa = 0.2 and xb = 0.6 it is 0.1 / 0.4 = 0.25, so
  // the nearer right crossing counts for 0.75. Crossings that coincide share equally, which avoids
  // dividing by zero.
  const float g = xb - xa > flat_slope ? (xb - 0.5f) / (xb - xa) : 0.5f;
  const float u = p2[0] * (1.0f - g) + p1[0] * g;
  const float w = p2[1] * (1.0f - g) + p1[1] * g;
  const float d = (1.0f - u) * (1.0f - w) * f.z[0] + u * (1.0f - w) * f.z[1] + u * w * f.z[2] + w * (1.0f - u) * f.z[3];
  r.minimum = std::min(r.minimum, d);
  if (d <= far_depth) r.maximum = std::max(r.maximum, d);
}

void face_depth_range(const depth_face_tables& t, const depth_reference& ref, depth_range& r) {
  const int64_t records = std::min<int64_t>(t.count, static_cast<int64_t>(t.faces.size() / 6));
  for (int64_t i = 0; i < records; ++i) {
    const std::span<const int32_t> rec = t.faces.subspan(static_cast<std::size_t>(6 * i), 6);
    const int32_t material = merge::packed_material(rec[4]);
    const int32_t part = merge::packed_part(rec[4]);
    const auto m_at = static_cast<int64_t>(material - 1) * run::material_header_words + run::material_display_word - 1;
    const auto p_at = static_cast<int64_t>(part - 1) * run::part_range_words + run::part_display_word - 1;
    // The offsets computed above are negative for a material or part of 0, so the numbers
    // themselves are tested before either offset is used.
    if (material < 1 || part < 1 || m_at >= static_cast<int64_t>(t.material_headers.size()) ||
        p_at >= static_cast<int64_t>(t.part_ranges.size())) {
      continue;
    }
    if (t.material_headers[static_cast<std::size_t>(m_at)] == 0 || t.part_ranges[static_cast<std::size_t>(p_at)] == 0) {
      continue;
    }
    face_corners f;
    bool inside = true;
    // Every corner goes through two lookups, node to map entry to projected point, and both are
    // bounded. A map entry below 1 means the node has no usable point, and the face is dropped.
    for (std::size_t c = 0; c < 4 && inside; ++c) {
      const int32_t node = rec[c];
      inside = node >= 1 && static_cast<std::size_t>(node) <= t.node_map.size();
      if (!inside) break;
      const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
      inside = k >= 1 && static_cast<std::size_t>(k) <= std::min({t.u.size(), t.v.size(), t.w.size()});
      if (!inside) break;
      f.x[c] = t.u[static_cast<std::size_t>(k - 1)];
      f.y[c] = t.v[static_cast<std::size_t>(k - 1)];
      f.z[c] = t.w[static_cast<std::size_t>(k - 1)];
    }
    if (inside && face_meets_centre(f, 4, ref)) quad_depth_at_centre(f, r);
  }
}

void surface_depth_under_centre(const physical_view_state& view, const physical_view_matrix& matrix,
                                std::span<const int32_t> table, std::span<const int32_t> words,
                                const depth_reference& ref, depth_range& r) {
  depth_range local;
  const auto size = static_cast<int64_t>(words.size());
  const std::size_t surfaces = table.size() / depth_surface_header_words;
  depth_surface_points p;
  for (std::size_t k = 0; k < surfaces; ++k) {
    const std::span<const int32_t> h = table.subspan(k * depth_surface_header_words, depth_surface_header_words);
    const int32_t type = h[0];
    const int64_t s = h[2];
    // These 34 words cover all the fixed header positions read below, up to s + 21, so they need
    // no further checks.
    if (type <= 0 || h[1] != 1 || s < 0 || s + 34 > size) continue;
    if (!surface_box_meets_centre(view, matrix, words, s, ref)) continue;
    const int32_t m = depth_count_at(words, s), n = depth_count_at(words, s + 1);
    if (type == 27 || type == 28) {
      const int64_t e = depth_count_at(words, s + 20), tcount = depth_count_at(words, s + 21);
      if (m < 1 || n < 1 || e < 0 || tcount < 0) continue;
      const int64_t points = int64_t{m} * n + e;
      if (!project_depth_surface_points(view, matrix, words, s + 34, points, p)) continue;
      // The layout is points, mask, triangles. For m = 4, n = 5, e = 2 there are 22 points, so the
      // mask starts at s + 100, takes 19 / 32 + 1 = 1 word, and the triangles start at s + 101.
      // The size test on the triangles' end covers the mask as well.
      const int64_t mask_at = s + 34 + 3 * points;
      const int64_t mask_words = (int64_t{m} * n - 1) / 32 + 1;
      const int64_t triangles_at = mask_at + mask_words;
      if (triangles_at + 9 * tcount > size) continue;
      const int64_t grid = int64_t{m} * n;
      for (int64_t i = 0; i < tcount; ++i) {
        const int64_t at = triangles_at + 9 * i;
        // Triangle corners are numbered within the e extra points, which follow the grid points,
        // hence the added grid count.
        const int64_t c3 = grid + words[static_cast<std::size_t>(at + 2)];
        take_centre_face(p, {grid + words[static_cast<std::size_t>(at)], grid + words[static_cast<std::size_t>(at + 1)], c3, c3}, 3,
                  ref, local);
      }
      take_centre_grid_cells(p, m, n, words.subspan(static_cast<std::size_t>(mask_at), static_cast<std::size_t>(mask_words)),
                      ref, local);
    } else if (geometry::is_polygon_surface(type)) {
      const int64_t facets = depth_count_at(words, s), points = depth_count_at(words, s + 8);
      // Unlike the counts, this offset is a plain integer word, and it is relative to the start of
      // the whole array, not to s.
      const int64_t at = words[static_cast<std::size_t>(s + 9)];
      if (facets < 0 || !project_depth_surface_points(view, matrix, words, at, points, p) || s + 26 + 4 * facets > size) continue;
      for (int64_t i = 0; i < facets; ++i) {
        const auto q = static_cast<std::size_t>(s + 26 + 4 * i);
        take_centre_face(p, {words[q], words[q + 1], words[q + 2], words[q + 3]}, 4, ref, local);
      }
    } else {
      if (m < 1 || n < 1 || !project_depth_surface_points(view, matrix, words, s + 26, int64_t{m} * n, p)) continue;
      take_centre_grid_cells(p, m, n, {}, ref, local);
    }
  }
  if (local.minimum <= local.maximum) r = local;
}

}  // namespace hf::graphics
