// The locators of the fitted curves and grid in the point-set array, with
// every length checked against the array before a word is read.
#include "graphics/display/point_set_fit_records.h"

#include <bit>
#include <cmath>

namespace hf::graphics {
namespace point_set_fit_records_detail {

int64_t flag_words(int32_t n) { return (int64_t{n} + 31) / 32; }

float real_at(std::span<const int32_t> w, int64_t index) {  // index from 1
  return std::bit_cast<float>(w[std::size_t(index - 1)]);
}

int32_t whole_at(std::span<const int32_t> w, int64_t index) {
  const float v = real_at(w, index) + 0.5f;
  if (!(v >= 0.0f) || v > 2.0e9f) return 0;
  return static_cast<int32_t>(v);
}

bool has(std::span<const int32_t> w, int64_t first, int64_t count) {
  return first >= 1 && count >= 0 && first - 1 + count <= static_cast<int64_t>(w.size());
}

}  // namespace point_set_fit_records_detail

bool point_set_words::holds_points() const {
  const int32_t n = point_count();
  return n >= 0 && point_set_fit_records_detail::has(words, 1, 2 + 3 * int64_t{n} +
                                                                   6 * point_set_fit_records_detail::flag_words(n));
}

float point_set_words::coordinate(int axis, int32_t i) const {
  return point_set_fit_records_detail::real_at(words, 2 + int64_t{axis} * point_count() + i);
}

bool point_set_words::first_flag(int32_t i) const {
  const int64_t word = 3 + 3 * int64_t{point_count()} + (i - 1) / 32;
  const auto bits = static_cast<uint32_t>(words[std::size_t(word - 1)]);
  return ((bits >> (31 - (i - 1) % 32)) & 1u) != 0;
}

int64_t find_boundary_fit(const point_set_words& sets, const point_set_fit_source& source) {
  namespace d = point_set_fit_records_detail;
  if (!source.panel_open() || sets.fit_data_length() <= 0 || !sets.holds_points()) return 0;
  const int32_t n = sets.point_count();
  const int64_t p = 3 + 3 * int64_t{n} + 6 * d::flag_words(n);
  return d::has(sets.words, p, 5) ? p : 0;
}

int64_t find_fitted_surface_grid(const point_set_words& sets, const point_set_fit_source& source) {
  namespace d = point_set_fit_records_detail;
  const int64_t p = find_boundary_fit(sets, source);
  if (p == 0 || !source.boundary_fit_words || !source.count_fit_work_words) return 0;
  const std::span<const int32_t> w = sets.words;
  const auto four = [&](int64_t at) {
    return std::array<int32_t, 4>{w[std::size_t(at - 1)], w[std::size_t(at)], w[std::size_t(at + 1)],
                                  w[std::size_t(at + 2)]};
  };
  const int64_t m = source.boundary_fit_words(four(p + 1), w[std::size_t(p - 1)]);
  if (m < 0 || !d::has(w, p + 1 + m, 4)) return 0;
  const int64_t c1 = source.count_fit_work_words(four(p + 1 + m));
  if (c1 < 0 || m + 1 + c1 >= sets.fit_data_length()) return 0;
  if (!d::has(w, p + 1 + m + c1, 4)) return 0;
  const int64_t c2 = source.count_fit_work_words(four(p + 1 + m + c1));
  if (c2 < 0 || !d::has(w, p + 1 + m + c1 + c2, 1)) return 0;
  const int64_t r = w[std::size_t(p + m + c1 + c2)];
  if (r < 0) return 0;
  const int64_t g = p + 2 + m + c1 + c2 + 5 * r;
  fitted_surface_grid grid;
  return read_fitted_surface_grid(sets, g, grid) ? g : 0;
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
  const int64_t first = g + 26 + n1 + n2;
  if (!d::has(w, first, 3 * np)) return false;
  grid.n1 = n1;
  grid.n2 = n2;
  for (std::size_t k = 0; k < 6; ++k) grid.box[k] = d::real_at(w, g + 2 + int64_t(k));
  const std::size_t at = std::size_t(first - 1), count = std::size_t(np);
  grid.x = w.subspan(at, count);
  grid.y = w.subspan(at + count, count);
  grid.z = w.subspan(at + 2 * count, count);
  return true;
}

}  // namespace hf::graphics
