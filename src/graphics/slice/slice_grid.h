// The radius grid surfaces as the 2D slice window reads them: the checks that
// make a surface a grid, its block of columns in ws_surface_index, its
// parameter words and the column angles stored after the block of a polar
// grid.
//
// radius_grid_block at slot-46 position d (word 3 of the surface header),
// all reals:
//   WORD   CONTENT
//    0     np, the points of each column (nearest integer)
//    1     nc, the number of columns
//    6-7   lower and upper z of the data (the vertical range of the plot)
//   26-    x, then y, then z: np x nc reals each; point (i, j) is element
//          (j - 1) np + (i - 1), so a column is np consecutive reals
// A polar grid is followed, from position d + L (L = parameter word 5, an
// integer word), by the np radii of its first column and the nc column
// angles in radians, which do not decrease.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/surfaces/surface_records.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

inline constexpr int32_t radius_grid_type_code = 60;
inline constexpr int32_t radius_grid_point_word = 26;

// Parameter words of a grid read by the slice window (from 1).
enum class slice_parameter : int {
  own_number = 4,      // a composite: position of its members in slot 78
  block_length = 5,    // L, an integer word; a composite: member count
  first_point = 6,     // the index range the physical window shows
  first_column = 7,
  last_point = 8,
  last_column = 9,
  coordinate_kind = 10,  // below 3 polar, else Cartesian
  reference_surface = 11,
  horizontal_low = 12,
  horizontal_high = 13,
  shown_flag = 16,
};

// One grid, bound to the work space; valid until the next grow of the work
// space's arrays.
struct slice_grid {
  int32_t surface = 0;
  int32_t type_code = 0;
  int32_t np = 0, nc = 0;
  int32_t block_position = 0;  // d
  std::span<const int32_t> block;  // words 0 .. 26 + 3 np nc - 1
  std::span<const int32_t> index;  // the whole of slot 46
  geometry::surface_parameter_reader parameters;

  float word(int k) const { return geometry::real_of(block[static_cast<std::size_t>(k)]); }
  float x(int32_t i, int32_t j) const { return point_word(0, i, j); }
  float y(int32_t i, int32_t j) const { return point_word(1, i, j); }
  float z(int32_t i, int32_t j) const { return point_word(2, i, j); }
  float parameter(slice_parameter p) const { return parameters.real(static_cast<int>(p)); }
  // Parameter word 10: 1, 2 polar; 3, 4 Cartesian.
  int32_t coordinate_kind() const;
  bool is_polar() const { return coordinate_kind() < 3; }
  // The plot abscissa of point (i, j): its radius for a polar grid, else x.
  float abscissa(int32_t i, int32_t j) const;
  // Stored angle of column j (1 .. nc) after the block of a polar grid;
  // false when the list does not lie inside slot 46.
  [[nodiscard]] bool stored_angle(int32_t j, float& angle) const;

 private:
  float point_word(int array, int32_t i, int32_t j) const {
    const int64_t k = radius_grid_point_word + int64_t{array} * np * nc + int64_t{j - 1} * np + (i - 1);
    return geometry::real_of(block[static_cast<std::size_t>(k)]);
  }
};

// Binds surface s when it is a grid for the slice window: 1 <= s <=
// surface_count, a type code above 0 (exactly 60 with exact_type), display
// word 1, block position 0 or more, at least one point and one column, and
// the whole block inside slot 46. False otherwise (grid untouched).
[[nodiscard]] bool bind_slice_grid(const run::work_space& ws, int32_t surface_count, int32_t s, bool exact_type,
                                   slice_grid& grid);

// Block words 6 and 7 of surface r (the vertical range); false when r is no
// surface 1 .. surface_count with a type above 0 and a block whose two words
// lie inside slot 46.
[[nodiscard]] bool reference_vertical_range(const run::work_space& ws, int32_t surface_count, int32_t r,
                                            float& low, float& high);

// The angle of a column's first point, atan2(y, x) in [0, 2 pi); 0 on the z axis.
float column_angle(float x, float y);

}  // namespace hf::graphics
