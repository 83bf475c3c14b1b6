// Reading the shown surfaces, composites and curves of the selection and
// preview routines out of the work space, every block checked against its
// array.
#include "graphics/selection/selection_geometry.h"

#include <algorithm>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::graphics {

namespace selection_geometry_detail {

bool fits(std::span<const int32_t> words, int64_t first, int64_t count) {
  // Comparing against size - count avoids the sum first + count, which could overflow for a
  // corrupt position.
  return first >= 0 && count >= 0 && first <= static_cast<int64_t>(words.size()) - count;
}
// An empty result can mean either a count of zero or a range that does not fit; callers cannot
// tell the two apart.
std::span<const int32_t> sub(std::span<const int32_t> words, int64_t first, int64_t count) {
  if (!fits(words, first, count)) return {};
  return words.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}
// From a position to the end of the words; empty for a position outside.
std::span<const int32_t> tail(std::span<const int32_t> words, int64_t first) {
  if (first < 0 || first >= static_cast<int64_t>(words.size())) return {};
  return words.subspan(static_cast<std::size_t>(first));
}
// ok is only ever lowered, so a caller can make several reads and test the flag once; the 0
// returned on failure is a filler.
int32_t word_at(std::span<const int32_t> words, int64_t i, bool& ok) {
  if (i < 0 || i >= static_cast<int64_t>(words.size())) {
    ok = false;
    return 0;
  }
  return words[static_cast<std::size_t>(i)];
}
float real_at(std::span<const int32_t> words, int64_t i, bool& ok) {
  return std::bit_cast<float>(word_at(words, i, ok));
}

// Counts of a data block starting at d: data word k is words[d + k].
bool read_counts(std::span<const int32_t> index, int64_t d, stored_surface& s) {
  bool ok = true;
  const auto count = [&](int64_t k) {
    const int32_t c = stored_count(real_at(index, d + k, ok));
    if (c < 0) ok = false;
    return c;
  };
  // Words 0 and 8 are counts stored as reals, while word 9 is an integer position in the whole
  // index, not relative to d.
  if (s.form == surface_form::polygon) {
    const int32_t m = count(0), n = count(8);
    const int32_t r = word_at(index, d + 9, ok);
    if (!ok) return false;
    s.elements = sub(index, d + 26, 4 * int64_t{m});
    s.points = make_point_block(index, r, n, n);
    s.edge_points = s.points;
    // The word at p gives the distance to the edge list. With d = 100, m = 10 and n = 20, p is
    // 186; a 6 stored there puts the list at 196. If p lies outside the index, the surface is
    // still accepted, with an empty edge list.
    const int64_t p = d + 26 + 4 * int64_t{m} + n;
    const int32_t i = word_at(index, p, ok);
    if (ok) s.edge_list = tail(index, int64_t{i} + p + 4);
    return true;
  }
  s.nu = count(0), s.nv = count(1);
  if (!ok) return false;
  const int64_t grid = int64_t{s.nu} * s.nv;
  if (s.form == surface_form::grid) {
    s.grid = make_point_block(index, d + 26, grid, grid);
    // A grid that does not fit comes back with count 0 and is refused, but an empty grid passes,
    // so drawing code has to test nu and nv itself.
    return s.grid.count == grid;
  }
  const int32_t extra = count(20), triangles = count(21);
  const int32_t list = word_at(index, d + 22, ok);
  if (!ok) return false;
  // Grid and extra points share each coordinate run, so all views use stride e. For a 4 x 3 grid
  // with 5 extra points e is 17: x starts at d + 34, y at d + 51, z at d + 68, and the extra
  // points' view at d + 46.
  const int64_t e = grid + extra;
  s.points = make_point_block(index, d + 34, e, e);
  if (s.points.count != e) return false;
  s.grid = make_point_block(index, d + 34, e, grid);
  s.edge_points = make_point_block(index, d + 34 + grid, e, extra);
  // The mask's length is reckoned from grid points, not cells, and the triangles follow directly
  // after it. Changing this rounding would shift every triangle record. 12 points take one word,
  // 33 take two.
  const int64_t mask_words = grid > 0 ? (grid - 1) / 32 + 1 : 0;
  s.cell_mask = sub(index, d + 34 + 3 * e, mask_words);
  s.triangles = sub(index, d + 34 + 3 * e + mask_words, 9 * int64_t{triangles});
  s.edge_list = tail(index, list);
  return true;
}

}  // namespace selection_geometry_detail

point_block make_point_block(std::span<const int32_t> words, int64_t first, int64_t stride, int64_t count) {
  using namespace selection_geometry_detail;
  // The z run needs only count words, not a full stride. The extra points' view ends exactly where
  // the whole block ends, and asking for 3 * stride would reject it.
  if (count <= 0 || stride < count || !fits(words, first, 2 * stride + count)) return {words, 0, 0, 0, 1};
  return {words, first, stride, count, 1};
}

surface_form form_of_surface_type(int32_t type_code) {
  if (type_code == 27 || type_code == 28) return surface_form::trimmed;
  if (geometry::is_polygon_surface(type_code)) return surface_form::polygon;
  return surface_form::grid;
}

int32_t stored_count(float value) {
  // The negated test also rejects NaN, and the upper limit keeps the cast within 32 bits. 3.9999
  // gives 4 and -0.3 gives 0.
  if (!(value >= -0.5f && value < 1.0e9f)) return -1;
  return static_cast<int32_t>(value + 0.5f);
}

int32_t surface_type_code(const run::work_space& ws, int32_t s) {
  geometry::surface_header_reader h;
  return geometry::surface_header_of(ws, s, h) ? h.type_code() : 0;
}

std::optional<stored_surface> read_shown_surface(const run::work_space& ws, int32_t s) {
  geometry::surface_header_reader h;
  if (!geometry::surface_header_of(ws, s, h)) return std::nullopt;
  if (h.type_code() <= 0 || h.display_flag() != 1 || h.grid_position() < 0) return std::nullopt;
  stored_surface out;
  // The form must be set before read_counts, which chooses the block layout by it.
  out.number = s, out.type_code = h.type_code(), out.form = form_of_surface_type(h.type_code());
  if (!selection_geometry_detail::read_counts(ws.array(run::ws_slot::surface_index), h.grid_position(), out)) {
    return std::nullopt;
  }
  return out;
}

std::vector<int32_t> composite_members(const run::work_space& ws, int32_t s) {
  if (surface_type_code(ws, s) != static_cast<int32_t>(geometry::surface_type::composite)) return {};
  geometry::surface_parameter_reader p;
  if (!geometry::surface_parameters_of(ws, s, p)) return {};
  // A value that is no count becomes -1, which sub refuses, so a bad header yields an empty list.
  const int32_t first = stored_count(p.real(geometry::composite_word::first_member));
  const int32_t count = stored_count(p.real(geometry::composite_word::member_count));
  const std::span<const int32_t> list =
      selection_geometry_detail::sub(ws.array(run::ws_slot::composite_surface_members), first, count);
  return {list.begin(), list.end()};
}

int32_t curve_count(const run::work_space& ws) { return geometry::curve3d_table_count(ws); }

std::optional<point_block> shown_curve_points(const run::work_space& ws, int32_t c) {
  geometry::curve3d_reader curve;
  if (!geometry::curve3d_record_of(ws, c, curve) || curve.point_count() <= 0 || curve.display_flag() != 1) {
    return std::nullopt;
  }
  const std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
  const int64_t n = curve.point_count(), first = curve.point_position();
  if (!selection_geometry_detail::fits(points, first, 3 * n)) return std::nullopt;
  // Built directly, because make_point_block handles only separate runs with step 1. With first =
  // 30, point 2 has x, y, z at words 33, 34, 35.
  return point_block{points, first, 1, n, 3};
}

void mapped_lines::block_polyline(const point_block& b, std::span<const int32_t> numbers) const {
  begin();
  for (const int32_t k : numbers) {
    // A number left out does not break the line: its neighbours are joined directly, so 4, 99, 6
    // in a block of 50 draws 4 to 6.
    if (b.has(k)) point(b.x(k), b.y(k), b.z(k));
  }
  end();
}

}  // namespace hf::graphics
