// The displayed surfaces' stored points as the view labels read them: the
// point grid, polygon and trimmed layouts of the surface index, projected to
// the screen through the physical view.
#include <bit>
#include <cmath>

#include "geometry/surfaces/surface_records.h"
#include "graphics/raster/surface_points_view.h"
#include "graphics/view/view_projection.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

namespace view_surface_shapes_detail {

// Word k (from 1) of a record at position d of the surface index.
struct record_reader {
  std::span<const int32_t> words;
  int64_t d = 0;
  // Tests that words k to k + count - 1 all lie in the index. With d = 100, k = 27 and count = 8
  // they are elements 126 to 133, so the index must hold at least 134 words. The sums are 64-bit,
  // so large counts do not wrap.
  bool holds(int64_t k, int64_t count = 1) const {
    return d + k >= 1 && count >= 0 && d + k - 1 + count <= static_cast<int64_t>(words.size());
  }
  // A word outside the index reads as 0, so a count taken from one comes out as 0 and not as -1.
  int32_t integer(int64_t k) const { return holds(k) ? words[static_cast<std::size_t>(d + k - 1)] : 0; }
  float real(int64_t k) const { return std::bit_cast<float>(integer(k)); }
  // A REAL count rounded to the nearest integer; -1 when it is no count.
  int32_t count(int64_t k) const {
    // A stored 7.9999 gives 8. Negative values, values from 1.0e8 up and NaN fail the test, which
    // also keeps the conversion to int32_t in range.
    const float v = real(k);
    return v >= 0.0f && v < 1.0e8f ? static_cast<int32_t>(v + 0.5f) : -1;
  }
};

// Projects n points whose x, y and z runs start at element `first` (from 0)
// of the index, n apart.
bool project_runs(std::span<const int32_t> words, int64_t first, int64_t n, const physical_view_state& view,
                  const physical_view_matrix& matrix, view_surface_shape& s) {
  // The reads through at() below are unchecked, so this test has to cover all three runs first.
  if (first < 0 || n < 0 || first + 3 * n > static_cast<int64_t>(words.size())) return false;
  const auto at = [&](int64_t k) { return std::bit_cast<float>(words[static_cast<std::size_t>(k)]); };
  s.x.resize(static_cast<std::size_t>(n)), s.y.resize(s.x.size()), s.depth.resize(s.x.size());
  for (int64_t k = 0; k < n; ++k) {
    // With first = 10 and n = 4, point 0 takes x, y and z from elements 10, 14 and 18.
    const screen_point p = project_point_to_screen(view, matrix, at(first + k), at(first + n + k),
                                                   at(first + 2 * n + k), view.perspective_angle, view.zoom_factor);
    const auto i = static_cast<std::size_t>(k);
    s.x[i] = p.u, s.y[i] = p.v, s.depth[i] = p.depth;
  }
  return true;
}

std::vector<int32_t> copy_words(const record_reader& r, int64_t k, int64_t count) {
  if (!r.holds(k, count)) return {};
  const auto first = r.words.begin() + (r.d + k - 1);
  return {first, first + count};
}

// s.type_code must be set before the call, since it selects the layout. On false, s may be partly
// filled and is not to be used.
bool read_shape(std::span<const int32_t> index, int32_t d, const physical_view_state& view,
                const physical_view_matrix& matrix, view_surface_shape& s) {
  const record_reader r{index, d};
  if (is_polygon_surface(s.type_code)) {
    const int32_t facets = r.count(1), points = r.count(9);
    if (facets < 0 || points < 0 || !r.holds(27, 4 * int64_t{facets})) return false;
    s.facets = copy_words(r, 27, 4 * int64_t{facets});
    // Word 10 is used as a position from the start of the whole index, unlike the other two
    // layouts, whose coordinates follow inside the record at d.
    return project_runs(index, r.integer(10), points, view, matrix, s);
  }
  s.ni = r.count(1), s.nj = r.count(2);
  if (s.ni < 0 || s.nj < 0) return false;
  // Each count can be close to 1.0e8, so the product is formed in 64 bits.
  const int64_t grid = int64_t{s.ni} * s.nj;
  if (!is_trimmed_surface(s.type_code)) return project_runs(index, int64_t{d} + 26, grid, view, matrix, s);
  const int32_t extra = r.count(21), triangles = r.count(22);
  if (extra < 0 || triangles < 0) return false;
  const int64_t n = grid + extra;
  // One bit a grid point, rounded up to whole words: 32 points take one word and 33 take two. An
  // empty grid needs its own case, because the formula would give it one word.
  const int64_t bits = grid > 0 ? (grid - 1) / 32 + 1 : 0;
  // The record holds the coordinates, then the bit words, then nine words a triangle. With grid =
  // 6 and extra = 2, n is 8: coordinates fill words 35-58, the bits word 59, and triangles start
  // at word 60. Checking the whole length here means no copy below comes back empty for lack of
  // words.
  if (!r.holds(35, 3 * n + bits + 9 * int64_t{triangles})) return false;
  s.kept_cells = copy_words(r, 35 + 3 * n, bits);
  for (int32_t m = 0; m < triangles; ++m) {
    // Only the first three of a triangle's nine words are kept, so s.triangles grows by three
    // entries a triangle.
    const std::vector<int32_t> t = copy_words(r, 35 + 3 * n + bits + 9 * int64_t{m}, 3);
    s.triangles.insert(s.triangles.end(), t.begin(), t.end());
  }
  return project_runs(index, int64_t{d} + 34, n, view, matrix, s);
}

}  // namespace view_surface_shapes_detail

std::vector<view_surface_shape> read_view_surface_shapes(const run::work_space& ws, int32_t surface_count,
                                                         const physical_view_state& view,
                                                         const physical_view_matrix& matrix) {
  std::vector<view_surface_shape> out;
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  for (int32_t n = 1; n <= surface_count; ++n) {
    geometry::surface_header_reader h;
    // An unreadable header ends the whole scan, whereas an unsuitable or undisplayed surface is
    // only passed over.
    if (!geometry::surface_header_of(ws, n, h)) break;
    if (h.type_code() <= 0 || h.display_flag() != 1 || h.grid_position() < 0) continue;
    view_surface_shape s;
    s.number = n, s.type_code = h.type_code();
    // Surfaces whose record does not fit the index are left out, so an entry's place in out is not
    // its surface number; s.number carries that.
    if (view_surface_shapes_detail::read_shape(index, h.grid_position(), view, matrix, s)) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace hf::graphics
