// The one reading of the fit results in the tail of the point set (slot
// 128), shared by the drivers, the command writers and the pictures:
//   WORDS   CONTENT (behind the point-set record)
//   1       k, the degree of the boundary curves
//   R       the boundary curve record (R = boundary_curves_words)
//   S0      the surface of the boundary fit
//   after a surface fit only:
//   S       the fitted fit_surface_record
//   1       n, the interior points
//   5n      x, y, z of each point (3n words), then u, v of each (2n words)
//   G       the fit_point_grid of the fitted surface
#pragma once

#include <cstdint>
#include <span>

#include "geometry/fitting/boundary_curve_fit.h"

namespace hf::geometry {

// Word positions (from 0, in the slot's words) of the results in the tail.
// A part that is absent has position -1 and length 0.
struct fit_tail_layout {
  int64_t tail_start = -1;      // the degree word
  int64_t tail_length = 0;
  int32_t degree = 0;           // k of the boundary curves
  int64_t curves_start = -1;    // the boundary curve record
  int64_t curves_words = 0;
  int64_t boundary_surface_start = -1;  // the surface of the boundary fit
  int64_t boundary_surface_words = 0;
  // After a surface fit only:
  int64_t fitted_surface_start = -1;
  int64_t fitted_surface_words = 0;
  int64_t interior_count = 0;   // n
  int64_t interior_points_start = -1;      // 3n reals
  int64_t interior_parameters_start = -1;  // 2n reals
  int64_t grid_start = -1;      // the fit_point_grid
  int64_t grid_words = 0;

  bool has_boundary_fit() const { return boundary_surface_start >= 0; }
  bool has_surface_fit() const { return grid_start >= 0; }

  // Views over the words the layout was read from (a boundary fit present).
  boundary_curve_record curves(std::span<int32_t> words) const {
    return {words.subspan(static_cast<size_t>(curves_start), static_cast<size_t>(curves_words))};
  }
  std::span<const int32_t> boundary_surface(std::span<const int32_t> words) const {
    return words.subspan(static_cast<size_t>(boundary_surface_start), static_cast<size_t>(boundary_surface_words));
  }
};

// The layout of the tail of the point set held in words (the whole slot,
// from word 1). A tail whose counts do not fit its words reads as no fit.
fit_tail_layout locate_fit_tail(std::span<const int32_t> words);

}  // namespace hf::geometry
