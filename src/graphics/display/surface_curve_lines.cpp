// Line routines of the surface and curve pictures.
#include "graphics/display/surface_curve_lines.h"

#include <algorithm>
#include <cmath>

#include "graphics/picture/picture_frame.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {
namespace surface_curve_lines_detail {

// Point (i, j) of a grid, from 1; false when the arrays do not hold it.
bool point_of(const screen_grid& s, int32_t i, int32_t j, float& u, float& v, float& w, bool need_depth) {
  // Testing i and j first keeps the index below from going negative or running into a neighbouring
  // line.
  if (i < 1 || j < 1 || i > s.na || j > s.nb) return false;
  const auto k = static_cast<std::size_t>(i - 1 + int64_t{s.na} * (j - 1));
  if (k >= s.u.size() || k >= s.v.size() || (need_depth && k >= s.w.size())) return false;
  // Without a depth test w is reported as 0, so a grid drawn that way may leave its depth array
  // empty.
  u = s.u[k], v = s.v[k], w = need_depth ? s.w[k] : 0.0f;
  return true;
}

// Segment (ia, ja)-(ib, jb), both points drawable when depth is tested.
void grid_segment(graphics_state& g, const screen_grid& s, int32_t ia, int32_t ja, int32_t ib, int32_t jb,
                  bool depth_test, float front_clip) {
  float ua, va, wa, ub, vb, wb;
  if (!point_of(s, ia, ja, ua, va, wa, depth_test) || !point_of(s, ib, jb, ub, vb, wb, depth_test)) return;
  // A segment with one end at or past the front clip is dropped whole, not cut at the plane.
  if (depth_test && (wa >= front_clip || wb >= front_clip)) return;
  draw_clipped_segment(g, ua, va, ub, vb);
}

// Holds j and joins na points by na - 1 segments. A j outside the grid draws nothing, because
// point_of refuses both ends.
void line_along_first(graphics_state& g, const screen_grid& s, int32_t j, float front_clip) {
  for (int32_t i = 1; i < s.na; ++i) grid_segment(g, s, i, j, i + 1, j, true, front_clip);
}
void line_along_second(graphics_state& g, const screen_grid& s, int32_t i, float front_clip) {
  for (int32_t j = 1; j < s.nb; ++j) grid_segment(g, s, i, j, i, j + 1, true, front_clip);
}

// first, first + step, ... up to last (inclusive); a step below 1 gives
// first alone.
template <class F>
void each_line(int32_t first, int32_t step, int32_t last, F&& f) {
  // A step of 0 would never advance the loop below.
  if (step < 1) {
    if (first <= last) f(first);
    return;
  }
  for (int32_t n = first; n <= last; n += step) f(n);
}

int32_t cyclic(int32_t j, int32_t nb) { return (j - 1) % nb + 1; }

}  // namespace surface_curve_lines_detail

int32_t grid_line_step(int32_t m) {
  using namespace surface_curve_lines_detail;
  if (m < 1) return 1;
  // The step grows more slowly than the line count: 10 lines give 1.3, so step 1, and 100 lines
  // give 5.3, so step 5.
  const double k = m / (3.0 * std::pow(static_cast<double>(m), 0.4));
  // The floor of 1 matters to callers that add the step in a loop.
  return std::max(1, static_cast<int32_t>(k));
}

void draw_point_grid_lines(graphics_state& g, const screen_grid& s, int32_t interiors, int32_t type_code,
                           float front_clip) {
  using namespace surface_curve_lines_detail;
  if (s.na < 1 || s.nb < 1) return;
  const auto first = [&](int32_t j) { line_along_first(g, s, j, front_clip); };
  const auto second = [&](int32_t i) { line_along_second(g, s, i, front_clip); };
  if (interiors == 0) {
    const auto every = [](int32_t n, int32_t k, auto&& f) {
      int32_t counter = k;
      for (int32_t x = 1; x <= n; ++x) {
        if (counter == k || x == n) {
          f(x);
          counter = 0;
        }
        ++counter;
      }
    };
    every(s.nb, grid_line_step(s.nb), first);
    every(s.na, grid_line_step(s.na), second);
    return;
  }
  // Fixed sets; a line beyond the grid is skipped, and a border step of
  // n - 1 = 0 (a single line) draws that line once.
  switch (type_code) {
    case 14:
      // The bound stops one short of the last line: with nb 217 the lines are 1, 55, 109 and 163,
      // and 217 is left out.
      each_line(1, 54, s.nb - 1, first);
      each_line(1, 27, s.na - 1, second);
      break;
    case 5:
      if (55 <= s.nb) first(55);
      each_line(1, 18, s.na - 1, second);
      break;
    case 11:
      each_line(1, 36, s.nb - 1, first);
      // Here the bound in the second call includes na, so its last line is drawn when the step
      // lands on it.
      each_line(1, 4, s.na, second);
      break;
    case 12:
      each_line(1, 36, s.nb - 1, first);
      each_line(1, s.na - 1, s.na, second);
      break;
    default:
      // A step of n - 1 picks the first and last line only, such as 1 and 5 of 5.
      each_line(1, s.nb - 1, s.nb, first);
      each_line(1, s.na - 1, s.na, second);
      break;
  }
}

grid_window radius_grid_window(geometry::surface_parameter_reader parameters, const screen_grid& s,
                               bool physical_window) {
  using namespace surface_curve_lines_detail;
  // Words up to 9 are read below, so a shorter record falls back to the whole grid before any is
  // touched.
  if (!physical_window || parameters.words.size() < 9) return {1, 1, s.na, s.nb};
  const auto word = [&](int k) { return geometry::signed_whole_number(parameters.real(k)); };
  // A first i of 0 is the window the definition lays down: no zoom box has
  // narrowed the grid yet, so the whole of it is shown.
  if (word(6) == 0) return {1, 1, s.na, s.nb};
  // The stored order is both lower bounds, then both upper ones, matching the member order i0, j0,
  // i1, j1.
  return {word(6), word(7), word(8), word(9)};
}

void draw_radius_grid_lines(graphics_state& g, const screen_grid& s, int32_t interiors, const grid_window& w,
                            float front_clip) {
  using namespace surface_curve_lines_detail;
  // j1 is not held to nb, since a window may run across the seam of the cyclic direction. An i
  // past na is not wrapped; its segments are dropped by point_of. A window without extent in
  // either direction draws nothing.
  if (s.na < 1 || s.nb < 1 || w.i0 >= w.i1 || w.j0 >= w.j1 || w.i0 < 1 || w.j0 < 1) return;
  const auto first = [&](int32_t j) {
    for (int32_t i = w.i0; i < w.i1; ++i) grid_segment(g, s, i, cyclic(j, s.nb), i + 1, cyclic(j, s.nb), true, front_clip);
  };
  const auto second = [&](int32_t i) {
    // Each end is wrapped on its own, so with nb 36 the step from j 36 to 37 joins point 36 to
    // point 1.
    for (int32_t j = w.j0; j < w.j1; ++j) grid_segment(g, s, i, cyclic(j, s.nb), i, cyclic(j + 1, s.nb), true, front_clip);
  };
  if (interiors != 0) {
    first(w.j0), first(w.j1);
    second(w.i0), second(w.i1);
    return;
  }
  const int32_t kj = grid_line_step(w.j1 - w.j0 + 1);
  for (int32_t j = w.j0; j < w.j1; j += kj) first(j);
  first(w.j1);
  const int32_t ki = grid_line_step(w.i1 - w.i0 + 1);
  for (int32_t i = w.i0; i < w.i1; i += ki) second(i);
  second(w.i1);
}

void draw_quad_record_edges(graphics_state& g, std::span<const float> v, std::span<const float> u,
                            std::span<const int32_t> facets) {
  using namespace surface_curve_lines_detail;
  const std::size_t n = std::min(u.size(), v.size());
  for (std::size_t r = 0; r + 4 <= facets.size(); r += 4) {
    std::size_t p[4];
    bool ok = true;
    for (std::size_t c = 0; c < 4; ++c) {
      // After one bad number ok stays false, so the remaining entries are set to 0 and the whole
      // facet is skipped.
      ok = ok && facets[r + c] >= 1 && static_cast<std::size_t>(facets[r + c]) <= n;
      p[c] = ok ? static_cast<std::size_t>(facets[r + c] - 1) : 0;
    }
    if (!ok) continue;
    const auto edge = [&](std::size_t a, std::size_t b) { draw_clipped_segment(g, u[p[a]], v[p[a]], u[p[b]], v[p[b]]); };
    edge(0, 1), edge(1, 2);
    // Positions are compared rather than point numbers, so two different points at the same place
    // also make a triangle. The edge from the fourth point still closes it.
    if (u[p[2]] != u[p[3]] || v[p[2]] != v[p[3]]) edge(2, 3);
    edge(3, 0);
  }
}

void draw_sampled_grid_lines(graphics_state& g, const screen_grid& s, std::span<const int32_t> cell_mask,
                             std::span<const int32_t> triangles) {
  using namespace surface_curve_lines_detail;
  if (s.na >= 2 && s.nb >= 2) {
    const int64_t bits = static_cast<int64_t>(cell_mask.size()) * 32;
    const auto cell = [&](int32_t i, int32_t j) {
      if (i < 1 || j < 1 || i > s.na - 1 || j > s.nb - 1) return false;
      // Cell bits run fastest in the second direction, unlike the points. In a 5 x 4 grid cell (2,
      // 3) is bit 1 x 3 + 2 = 5, while point (2, 3) is entry 11.
      const int64_t bit = int64_t{i - 1} * (s.nb - 1) + j - 1;
      // A cell whose bit lies past the end of the mask counts as outside.
      return bit < bits && run::get_packed_bit(cell_mask, bit) != 0;
    };
    // The loops start one step in and stop before the last line, so the outer lines of the grid
    // are not drawn by them.
    const int32_t ka = std::min(10, grid_line_step(s.na)), kb = std::min(10, grid_line_step(s.nb));
    for (int32_t i = 1; i < s.na; ++i)
      for (int32_t j = kb + 1; j <= s.nb - 1; j += kb)
        if (cell(i, j - 1) && cell(i, j)) grid_segment(g, s, i, j, i + 1, j, false, 0.0f);
    for (int32_t j = 1; j < s.nb; ++j)
      for (int32_t i = ka + 1; i <= s.na - 1; i += ka)
        if (cell(i - 1, j) || cell(i, j)) grid_segment(g, s, i, j, i, j + 1, false, 0.0f);
  }
  // Negative counts are taken as 0, so the triangle points then start at the first entry.
  const int64_t grid = int64_t{std::max(s.na, 0)} * std::max(s.nb, 0);
  const auto n = static_cast<int64_t>(std::min(s.u.size(), s.v.size()));
  for (std::size_t r = 0; r + 3 <= triangles.size(); r += 3) {
    int64_t p[3];
    bool ok = true;
    for (std::size_t c = 0; c < 3; ++c) {
      // Triangle point 1 is the entry just after the grid: entry 20 for a 5 x 4 grid.
      p[c] = grid + triangles[r + c] - 1;
      ok = ok && triangles[r + c] >= 1 && p[c] < n;
    }
    if (!ok) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      // The remainder joins the third point back to the first.
      const auto a = static_cast<std::size_t>(p[c]), b = static_cast<std::size_t>(p[(c + 1) % 3]);
      draw_clipped_segment(g, s.u[a], s.v[a], s.u[b], s.v[b]);
    }
  }
}

void draw_polyline_runs(graphics_state& g, std::span<const float> v, std::span<const float> u,
                        std::span<const int32_t> runs) {
  using namespace surface_curve_lines_detail;
  const auto n = static_cast<int64_t>(std::min(u.size(), v.size()));
  std::size_t at = 0;
  // The list also ends where the array does, so a closing 0 is not required.
  while (at < runs.size() && runs[at] > 0) {
    const auto c = static_cast<std::size_t>(runs[at]);
    if (c > runs.size() - at - 1) break;  // a run longer than the list ends it
    // A run of c points gives c - 1 segments: the list 3, 7, 8, 9, 2, 4, 5, 0 draws 7-8, 8-9 and
    // 4-5. A run of one point draws nothing.
    for (std::size_t k = 1; k < c; ++k) {
      const int64_t a = runs[at + k] - 1, b = runs[at + k + 1] - 1;
      // A number naming no stored point drops the segments that touch it, and the rest of the run
      // is still drawn.
      if (a < 0 || b < 0 || a >= n || b >= n) continue;
      draw_clipped_segment(g, u[static_cast<std::size_t>(a)], v[static_cast<std::size_t>(a)],
                           u[static_cast<std::size_t>(b)], v[static_cast<std::size_t>(b)]);
    }
    // Steps over the count and its c numbers to reach the next count.
    at += c + 1;
  }
}

void draw_point_chain(graphics_state& g, std::span<const float> records, float front_clip) {
  using namespace surface_curve_lines_detail;
  // Advances one record while reading two, so neighbouring segments share a point. Fewer than two
  // full records draw nothing, and an incomplete last record is ignored.
  for (std::size_t p = 0; p + 6 <= records.size(); p += 3) {
    // One record at or past the front clip removes the segments on both sides of it, leaving a gap
    // in the chain.
    if (records[p + 2] >= front_clip || records[p + 5] >= front_clip) continue;
    draw_clipped_segment(g, records[p], records[p + 1], records[p + 3], records[p + 4]);
  }
}

}  // namespace hf::graphics
