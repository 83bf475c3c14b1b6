// The rectangle hit tests of the rubber-band selection: the two-dimensional
// segment and triangle tests and the walks over curves, grids, facets,
// trimmed cells and edge lists that feed them.
#include "graphics/selection/rectangle_hit_tests.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hf::graphics {

namespace rectangle_hit_detail {

// Decides whether projected model geometry touches a rectangle by reducing it to segments and
// triangles in the picture plane. The walks read points numbered from 1 out of a block, map them
// to normalised coordinates and hand them to segment_meets or triangle_meets. Curve and surface
// walks stop at the first hit. The two edge walks go on to the next edge after a hit, set a bit
// for an edge that meets and advance the caller's counter, which carries the numbering from one
// surface to the next.
constexpr float flat_extent = 1.0e-6f;

bool within(float v, float lo, float hi) { return lo <= v && v <= hi; }

int32_t segment_meets(float x1, float y1, float x2, float y2, const selection_rectangle& r) {
  if (std::max(x1, x2) < r.x_min || std::min(x1, x2) > r.x_max) return 0;
  if (std::max(y1, y2) < r.y_min || std::min(y1, y2) > r.y_max) return 0;
  if (within(x1, r.x_min, r.x_max) && within(y1, r.y_min, r.y_max)) return 1;
  if (within(x2, r.x_min, r.x_max) && within(y2, r.y_min, r.y_max)) return 1;
  const float dx = x2 - x1, dy = y2 - y1;
  // The box overlap found above makes a near-vertical segment cross.
  if (std::fabs(dx) <= flat_extent) return 1;
  // After the overlap test a crossing of the line with a side lies on the
  // segment, so the line is not cut to it.
  if (within((r.x_min - x1) / dx * dy + y1, r.y_min, r.y_max)) return 1;
  if (within((r.x_max - x1) / dx * dy + y1, r.y_min, r.y_max)) return 1;
  // Keeps the divisions below away from a near-zero dy; a nearly level segment whose box overlaps
  // counts as meeting.
  if (std::fabs(dy) <= flat_extent) return 1;
  if (within((r.y_min - y1) / dy * dx + x1, r.x_min, r.x_max)) return 1;
  if (within((r.y_max - y1) / dy * dx + x1, r.x_min, r.x_max)) return 1;
  return 0;
}

// Only the box of the whole triangle is known to overlap here, so unlike in segment_meets the
// crossing must also lie on the side itself, with u from 0 to 1. A side with almost no extent
// along one axis is tested through the other axis alone.
bool side_crosses(float xa, float ya, float dx, float dy, const selection_rectangle& r) {
  if (std::fabs(dx) > flat_extent) {
    for (const float x : {r.x_min, r.x_max}) {
      const float u = (x - xa) / dx;
      if (u >= 0.0f && u <= 1.0f && within(ya + u * dy, r.y_min, r.y_max)) return true;
    }
  }
  if (std::fabs(dy) > flat_extent) {
    for (const float y : {r.y_min, r.y_max}) {
      const float u = (y - ya) / dy;
      if (u >= 0.0f && u <= 1.0f && within(xa + u * dx, r.x_min, r.x_max)) return true;
    }
  }
  return false;
}

using point2 = std::array<float, 2>;

int32_t triangle_meets(const point2& p1, const point2& p2, const point2& p3, const selection_rectangle& r) {
  const float x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1], x3 = p3[0], y3 = p3[1];
  if (std::min({x1, x2, x3}) > r.x_max || std::max({x1, x2, x3}) < r.x_min) return 0;
  if (std::min({y1, y2, y3}) > r.y_max || std::max({y1, y2, y3}) < r.y_min) return 0;
  for (const point2& p : {p1, p2, p3}) {
    if (within(p[0], r.x_min, r.x_max) && within(p[1], r.y_min, r.y_max)) return 1;
  }
  // No vertex lies inside, but the rectangle may still lie wholly within the triangle, which its
  // corners reveal.
  const std::array<point2, 4> corners{{{r.x_min, r.y_min}, {r.x_min, r.y_max}, {r.x_max, r.y_min}, {r.x_max, r.y_max}}};
  for (const point2& c : corners) {
    const float X = c[0], Y = c[1];
    const float c1 = (y2 - y1) * (X - x1) - (x2 - x1) * (Y - y1);
    const float c2 = (y3 - y2) * (X - x2) - (x3 - x2) * (Y - y2);
    const float c3 = (y1 - y3) * (X - x3) - (x1 - x3) * (Y - y3);
    // A zero product puts the corner on the line of a side, or comes from a side of no length;
    // such a corner does not count as inside.
    if (c1 == 0.0f || c2 == 0.0f || c3 == 0.0f) continue;
    // Equal signs mean inside for either winding: corner (0.2, 0.2) in the triangle (0, 0), (1,
    // 0), (0, 1) gives -0.2, -0.6 and -0.2.
    if ((c1 > 0.0f) == (c2 > 0.0f) && (c2 > 0.0f) == (c3 > 0.0f)) return 1;
  }
  // Without a corner of either figure inside the other, at least two sides
  // of the triangle cross the rectangle's boundary: the third is not tried.
  if (side_crosses(x1, y1, x2 - x1, y2 - y1, r)) return 1;
  if (side_crosses(x2, y2, x3 - x2, y3 - y2, r)) return 1;
  return 0;
}

point2 project(const point_block& b, int64_t k, const frame_mapping& map) {
  return map.normalised(b.x(k), b.y(k), b.z(k));
}

bool mask_bit(std::span<const int32_t> mask, int64_t n) {
  // A cell past the end of a short mask counts as masked out.
  if (n < 0 || n / 32 >= static_cast<int64_t>(mask.size())) return false;
  return ((static_cast<uint32_t>(mask[static_cast<std::size_t>(n / 32)]) >> (31 - n % 32)) & 1u) != 0;
}

// A polyline through the points (i0, j0) + s (di, dj), s = 0 .. count - 1,
// of a grid: true at the first segment that meets.
bool grid_line_meets(const point_block& grid, int32_t a, int32_t i0, int32_t j0, int32_t di, int32_t dj,
                     int32_t count, const frame_mapping& map, const selection_rectangle& r) {
  // Points are numbered from 1 with i fastest: in a grid 5 wide, (2, 3) is 2 * 5 + 2 = 12. The
  // 64-bit factor keeps the product from overflowing.
  const auto number = [&](int32_t s) { return int64_t{j0 + s * dj - 1} * a + (i0 + s * di); };
  point2 last = project(grid, number(0), map);
  for (int32_t s = 1; s < count; ++s) {
    const point2 next = project(grid, number(s), map);
    if (segment_meets(last[0], last[1], next[0], next[1], r) != 0) return true;
    last = next;
  }
  return false;
}

// The grid walks project points without checking each number, so this test has to pass first; the
// product is formed in 64 bits.
bool grid_fits(const point_block& grid, int32_t a, int32_t b) {
  return a >= 1 && b >= 1 && int64_t{a} * b <= grid.count;
}

}  // namespace rectangle_hit_detail

int32_t segment_or_triangle_meets_rectangle(std::span<const float> x, std::span<const float> y, int32_t n,
                                            const selection_rectangle& r) {
  using namespace rectangle_hit_detail;
  // The spans must hold at least n values; shorter ones, and any other n, give 0.
  if (n == 2 && x.size() >= 2 && y.size() >= 2) return segment_meets(x[0], y[0], x[1], y[1], r);
  if (n == 3 && x.size() >= 3 && y.size() >= 3) return triangle_meets({x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}, r);
  return 0;
}

int32_t curve_meets_rectangle(const run::work_space& ws, const frame_mapping& map, int32_t c,
                              const selection_rectangle& r) {
  using namespace rectangle_hit_detail;
  if (c < 1 || c > curve_count(ws)) return 0;
  const std::optional<point_block> points = shown_curve_points(ws, c);
  if (!points) return 0;
  point2 last = project(*points, 1, map);
  for (int64_t k = 2; k <= points->count; ++k) {
    const point2 next = project(*points, k, map);
    if (segment_meets(last[0], last[1], next[0], next[1], r) != 0) return 1;
    last = next;
  }
  return 0;
}

int32_t point_grid_meets_rectangle(const point_block& grid, int32_t a, int32_t b, const frame_mapping& map,
                                   const selection_rectangle& r) {
  using namespace rectangle_hit_detail;
  if (a < 2 || b < 2 || !grid_fits(grid, a, b)) return 0;
  const auto at = [&](int32_t i, int32_t j) { return project(grid, int64_t{j - 1} * a + i, map); };
  for (int32_t j = 1; j < b; ++j) {
    point2 p00 = at(1, j), p01 = at(1, j + 1);
    for (int32_t i = 1; i < a; ++i) {
      const point2 p10 = at(i + 1, j), p11 = at(i + 1, j + 1);
      if (triangle_meets(p00, p10, p11, r) != 0 || triangle_meets(p11, p01, p00, r) != 0) return 1;
      // The far side of this cell is the near side of the next, which leaves two new points to
      // project per cell.
      p00 = p10, p01 = p11;
    }
  }
  return 0;
}

int32_t polygon_surface_meets_rectangle(const point_block& nodes, std::span<const int32_t> elements,
                                        const frame_mapping& map, const selection_rectangle& r) {
  using namespace rectangle_hit_detail;
  for (std::size_t e = 0; e + 4 <= elements.size(); e += 4) {
    const int32_t n1 = elements[e], n2 = elements[e + 1], n3 = elements[e + 2], n4 = elements[e + 3];
    if (!nodes.has(n1) || !nodes.has(n2) || !nodes.has(n3) || !nodes.has(n4)) continue;
    const point2 p1 = project(nodes, n1, map), p2 = project(nodes, n2, map), p3 = project(nodes, n3, map);
    if (triangle_meets(p1, p2, p3, r) != 0) return 1;
    // A repeated third number marks a triangle, already tested; otherwise this is the other half
    // of the quadrilateral, across the diagonal from p1 to p3.
    if (n4 != n3 && triangle_meets(p3, project(nodes, n4, map), p1, r) != 0) return 1;
  }
  return 0;
}

int32_t trimmed_surface_meets_rectangle(const point_block& points, std::span<const int32_t> cell_mask, int32_t a,
                                        int32_t b, std::span<const int32_t> triangles, const frame_mapping& map,
                                        const selection_rectangle& r) {
  using namespace rectangle_hit_detail;
  if (!grid_fits(points, a, b)) return 0;
  const int64_t ab = int64_t{a} * b;
  const auto at = [&](int32_t i, int32_t j) { return project(points, int64_t{j - 1} * a + i, map); };
  int64_t n = 0;
  for (int32_t i = 1; i < a; ++i) {
    bool have_previous = false;
    point2 p00{}, p10{};  // P(i, j) and P(i + 1, j) of the next cell
    // Mask bits run with j fastest, the opposite of the points, and n also advances over
    // masked-out cells: with b = 4, cell (2, 3) has bit 3 + 2 = 5.
    for (int32_t j = 1; j < b; ++j, ++n) {
      if (!mask_bit(cell_mask, n)) {
        // The stored points were not moved on over this cell, so the next cell inside must project
        // its own.
        have_previous = false;
        continue;
      }
      if (!have_previous) p00 = at(i, j), p10 = at(i + 1, j);
      const point2 p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
      if (triangle_meets(p00, p01, p11, r) != 0 || triangle_meets(p11, p10, p00, r) != 0) return 1;
      p00 = p01, p10 = p11;
      have_previous = true;
    }
  }
  for (std::size_t k = 0; k + 9 <= triangles.size(); k += 9) {
    // Extra points follow the grid points: with a = 4 and b = 3, extra point 2 is point 14.
    const int64_t q1 = ab + triangles[k], q2 = ab + triangles[k + 1], q3 = ab + triangles[k + 2];
    if (!points.has(q1) || !points.has(q2) || !points.has(q3)) continue;
    if (triangle_meets(project(points, q1, map), project(points, q2, map), project(points, q3, map), r) != 0) return 1;
  }
  return 0;
}

int32_t grid_edges_meet_rectangle(const point_block& grid, int32_t a, int32_t b, const frame_mapping& map,
                                  const selection_rectangle& r, object_selection& bits, int64_t& counter) {
  using namespace rectangle_hit_detail;
  int32_t hits = 0;
  if (grid_fits(grid, a, b)) {
    const std::array<std::array<int32_t, 5>, 4> lines{{
        {1, 1, 1, 0, a},  // first row
        {a, 1, 0, 1, b},  // last column
        {1, b, 1, 0, a},  // last row
        {1, 1, 0, 1, b},  // first column
    }};
    for (int32_t line = 1; line <= 4; ++line) {
      const auto& l = lines[static_cast<std::size_t>(line - 1)];
      if (grid_line_meets(grid, a, l[0], l[1], l[2], l[3], l[4], map, r)) {
        // With the counter at 9, a hit on the last column sets bit 10.
        set_selection_bit(bits, counter + line - 1, true);
        ++hits;
      }
    }
  }
  // Advances even when the grid does not fit its block or nothing is met, so that later surfaces
  // keep their edge numbers.
  counter += 4;
  return hits;
}

int32_t listed_edges_meet_rectangle(const point_block& points, std::span<const int32_t> edge_list,
                                    const frame_mapping& map, const selection_rectangle& r, object_selection& bits,
                                    int64_t& counter) {
  using namespace rectangle_hit_detail;
  int32_t hits = 0;
  (void)for_each_list_group(edge_list, [&](int32_t, std::span<const int32_t> numbers) {
    bool have_last = false;
    point2 last{};
    for (const int32_t k : numbers) {
      // last stays on the previous valid point, so the neighbours of a left-out one are joined
      // directly.
      if (!points.has(k)) continue;  // a number naming no point is left out
      const point2 next = project(points, k, map);
      if (have_last && segment_meets(last[0], last[1], next[0], next[1], r) != 0) {
        set_selection_bit(bits, counter, true);
        ++hits;
        // Leaves only this group's points: one hit settles the edge, and the counter below still
        // advances.
        break;
      }
      last = next;
      have_last = true;
    }
    ++counter;
  });
  return hits;
}

}  // namespace hf::graphics
