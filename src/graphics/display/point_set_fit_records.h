// Where the fitted boundary curves and the fitted surface grid lie in the
// point-set array, for the pictures of the point-set fit and the extents of
// the point sets, found by the fitting code's own tail layout. The point-set
// panel fills point_set_fit_source; unset, the panel counts as closed and
// nothing is found.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "geometry/fitting/point_set_record.h"

namespace hf::graphics {

// A selected point of the point-set panel and its flag bit.
struct selected_point {
  std::array<float, 3> xyz{};
  bool flagged = false;
};

struct point_set_fit_source {
  // The panel's window id, 0 when it was never built or is closed.
  std::function<int32_t()> panel_window;
  // Clears the selection on its first call.
  std::function<void()> init_point_selection_once;
  // "Filter View" on, or the object to edit not "Surface".
  std::function<bool()> selection_filtered;
  std::function<std::span<const selected_point>()> selected_points;
  bool panel_open() const { return panel_window && panel_window() != 0; }
};

// The point-set array, read only: the point-set record of the fitting code
// (word 1 the fitting data length, word 2 the count n, then x, y, z and the
// six flag bit arrays of ceil(n / 32) words).
struct point_set_words {
  std::span<const int32_t> words;
  // The record view over the same words; the pictures only read through it.
  geometry::point_set_record record() const {
    return {std::span<int32_t>(const_cast<int32_t*>(words.data()), words.size())};
  }
  int64_t fit_data_length() const { return record().tail_length(); }
  int32_t point_count() const { return record().point_count(); }
  // Whether the array holds the points and flag words of its count.
  bool holds_points() const;
  float coordinate(int axis, int32_t i) const { return record().coordinate(axis, i); }  // axis 0..2, i from 1
  bool first_flag(int32_t i) const { return record().bit(geometry::point_bits::in_surface, i); }
};

// Word index (from 1) of the degree word of the boundary fit, 0 when the
// panel is closed or the tail holds no whole boundary fit.
[[nodiscard]] int64_t find_boundary_fit(const point_set_words& sets, const point_set_fit_source& source);

// Calls use with the knots and the control points (x y z a point) of each
// of the four fitted boundary curves, in order; nothing when
// find_boundary_fit finds no fit.
void for_each_fitted_boundary_curve(
    const point_set_words& sets, const point_set_fit_source& source,
    const std::function<void(const std::vector<float>& knots, const std::vector<float>& control)>& use);

// Word index (from 1) of the fitted surface grid record, 0 when the panel is
// closed or the tail holds no whole surface fit.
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
