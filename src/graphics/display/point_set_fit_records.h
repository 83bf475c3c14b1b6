// Where the fitted boundary curves and the fitted surface grid lie in the
// point-set array, for the pictures of the point-set fit and the extents of
// the point sets. The point-set panel and fitting fill point_set_fit_source;
// unset, the panel counts as closed and nothing is found.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace hf::graphics {

// A selected point of the point-set panel and its flag bit.
struct selected_point {
  std::array<float, 3> xyz{};
  bool flagged = false;
};

struct point_set_fit_source {
  // The panel's window id, 0 when it was never built or is closed.
  std::function<int32_t()> panel_window;
  // Length of the boundary-curve fit block after its degree word, from the
  // four knot counts and the degree.
  std::function<int64_t(const std::array<int32_t, 4>& knot_counts, int32_t degree)> boundary_fit_words;
  // Length of a surface fit record from its first four integers.
  std::function<int64_t(const std::array<int32_t, 4>& first_words)> count_fit_work_words;
  // Clears the selection on its first call.
  std::function<void()> init_point_selection_once;
  // "Filter View" on, or the object to edit not "Surface".
  std::function<bool()> selection_filtered;
  std::function<std::span<const selected_point>()> selected_points;
  bool panel_open() const { return panel_window && panel_window() != 0; }
};

// The point-set array: word 1 the fitting data length, word 2 the count n,
// then x, y, z and the six flag bit arrays of ceil(n / 32) words.
struct point_set_words {
  std::span<const int32_t> words;
  int64_t fit_data_length() const { return words.empty() ? 0 : words[0]; }
  int32_t point_count() const { return words.size() < 2 ? 0 : words[1]; }
  // Whether the array holds the points and flag words of its count.
  bool holds_points() const;
  float coordinate(int axis, int32_t i) const;  // axis 0..2, i from 1
  bool first_flag(int32_t i) const;             // bit i - 1, most significant first
};

// Word index (from 1) of the degree word of the boundary fit, 0 when the
// panel is closed, nothing is fitted or the array is too short.
[[nodiscard]] int64_t find_boundary_fit(const point_set_words& sets, const point_set_fit_source& source);

// Word index (from 1) of the fitted surface grid record, 0 when there is
// none or the record does not lie whole in the array.
[[nodiscard]] int64_t find_fitted_surface_grid(const point_set_words& sets, const point_set_fit_source& source);

// The fitted surface grid read from its record.
struct fitted_surface_grid {
  int32_t n1 = 0, n2 = 0;
  std::array<float, 6> box{};  // x min, x max, y min, y max, z min, z max
  std::span<const int32_t> x, y, z;  // n1 n2 reals each, first index fastest
  std::array<float, 3> point(int64_t k) const;
};
// False when the record at index g (from 1) has no points or is cut short.
[[nodiscard]] bool read_fitted_surface_grid(const point_set_words& sets, int64_t g, fitted_surface_grid& grid);

}  // namespace hf::graphics
