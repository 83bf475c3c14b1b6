// The locators of the fitted curves and grid in the point-set array, with
// every length checked against the array before a word is read.
#include "graphics/display/point_set_fit_records.h"

#include <bit>
#include <cmath>

#include "geometry/fitting/fit_tail_layout.h"

namespace hf::graphics {
namespace point_set_fit_records_detail {

// The word holds the bit pattern of a float, so it is reinterpreted, not converted. No range check
// is made here: has must accept the index first.
float real_at(std::span<const int32_t> w, int64_t index) {  // index from 1
  return std::bit_cast<float>(w[std::size_t(index - 1)]);
}

int32_t whole_at(std::span<const int32_t> w, int64_t index) {
  const float v = real_at(w, index) + 0.5f;
  // Written as a negated test so that a NaN is turned down too. The upper limit keeps the cast
  // inside int32_t, and the 0 given back makes read_fitted_surface_grid reject the record.
  if (!(v >= 0.0f) || v > 2.0e9f) return 0;
  return static_cast<int32_t>(v);
}

bool has(std::span<const int32_t> w, int64_t first, int64_t count) {
  return first >= 1 && count >= 0 && first - 1 + count <= static_cast<int64_t>(w.size());
}

}  // namespace point_set_fit_records_detail

bool point_set_words::holds_points() const {
  const int32_t n = point_count();
  return n >= 0 && geometry::point_set_words(n) <= static_cast<int64_t>(words.size());
}

int64_t find_boundary_fit(const point_set_words& sets, const point_set_fit_source& source) {
  if (!source.panel_open()) return 0;
  const geometry::fit_tail_layout t = geometry::locate_fit_tail(sets.words);
  // The + 1 turns an offset from 0 into an index from 1, which leaves 0 free to mean that nothing
  // was found.
  return t.has_boundary_fit() ? t.tail_start + 1 : 0;
}

void for_each_fitted_boundary_curve(
    const point_set_words& sets, const point_set_fit_source& source,
    const std::function<void(const std::vector<float>& knots, const std::vector<float>& control)>& use) {
  if (!source.panel_open()) return;
  const geometry::fit_tail_layout t = geometry::locate_fit_tail(sets.words);
  if (!t.has_boundary_fit()) return;
  const geometry::boundary_curve_record curves = t.curves(sets.record().words);
  for (int b = 1; b <= 4; ++b) use(curves.knots(b), curves.control_polygon(b, t.degree));
}

int64_t find_fitted_surface_grid(const point_set_words& sets, const point_set_fit_source& source) {
  if (!source.panel_open()) return 0;
  const geometry::fit_tail_layout t = geometry::locate_fit_tail(sets.words);
  if (!t.has_surface_fit()) return 0;
  fitted_surface_grid grid;
  // A trial read: the grid is thrown away, but an index is handed out only for a record that
  // read_fitted_surface_grid accepts.
  return read_fitted_surface_grid(sets, t.grid_start + 1, grid) ? t.grid_start + 1 : 0;
}

std::array<float, 3> fitted_surface_grid::point(int64_t k) const {
  const auto at = [k](std::span<const int32_t> s) { return std::bit_cast<float>(s[std::size_t(k)]); };
  return {at(x), at(y), at(z)};
}

bool read_fitted_surface_grid(const point_set_words& sets, int64_t g, fitted_surface_grid& grid) {
  namespace d = point_set_fit_records_detail;
  const std::span<const int32_t> w = sets.words;
  if (!d::has(w, g, 26)) return false;
  const int32_t n1 = d::whole_at(w, g), n2 = d::whole_at(w, g + 1);
  if (n1 < 1 || n2 < 1) return false;
  const int64_t np = int64_t{n1} * n2;
  // The coordinates follow 26 head words and n1 + n2 further words. With g = 1, n1 = 3 and n2 = 2
  // they start at word 32 and take 3 * 6 words, so the array must reach word 49.
  const int64_t first = g + 26 + n1 + n2;
  if (!d::has(w, first, 3 * np)) return false;
  // The grid is written only after the last check, so a false return leaves the caller's grid as
  // it was.
  grid.n1 = n1;
  grid.n2 = n2;
  for (std::size_t k = 0; k < 6; ++k) grid.box[k] = d::real_at(w, g + 2 + int64_t(k));
  const std::size_t at = std::size_t(first - 1), count = std::size_t(np);
  // These are views into the words of sets, not copies, and last only as long as that array stays
  // in place.
  grid.x = w.subspan(at, count);
  grid.y = w.subspan(at + count, count);
  grid.z = w.subspan(at + 2 * count, count);
  return true;
}

}  // namespace hf::graphics
