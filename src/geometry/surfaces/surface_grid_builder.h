// Surface grid records: the common build of a bucketed surface_grid_record
// (points placed, box widened, cell size chosen, bucket table counted and
// filled) and the display-only records of the analytic surfaces. A bucketed
// record is built in place at the end of ws_slot::surface_index and a display
// record appended whole; a failed build leaves nothing behind.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "run/work_space/work_space.h"

namespace hf::geometry {

// The cell edge h of a box of extents dx, dy, dz such that the bucket grid
// (int(dx/h)+1)(int(dy/h)+1)(int(dz/h)+1) has at most max_cells cells.
using bucket_cell_sizer = std::function<float(int64_t max_cells, float dx, float dy, float dz)>;

// Points in point order: point (row r, column c) at (r-1) n1 + c - 1.
struct surface_grid_points {
  int32_t n1 = 0;  // points per row
  int32_t n2 = 0;  // rows
  std::vector<float> x, y, z;
  void resize(int32_t points_per_row, int32_t rows);
  int64_t count() const { return int64_t{n1} * n2; }
};

// A translation T (words 1-3) and a matrix M by rows (words 4-12): p -> M p + T.
using surface_transformation = std::array<float, 12>;
inline constexpr surface_transformation identity_transformation{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
[[nodiscard]] std::array<float, 3> transform_point(const surface_transformation& t, const std::array<float, 3>& p);

enum class grid_word12 { list_length, cell_count };

// Writes the p untransformed points of a grid into the record as it is
// built: x, y and z blocks of p reals each from word x_first (from 0) of
// ws_slot::surface_index on. It may move arrays (it fetches the slot again)
// but leaves the length of slot 46 alone. False fails the build.
using grid_point_fill = std::function<bool(run::work_space& ws, int64_t x_first, int64_t p)>;

struct bucketed_grid_request {
  const surface_grid_points* grid = nullptr;  // untransformed points
  int32_t n1 = 0, n2 = 0;                      // without a grid: its size, and
  grid_point_fill fill;                        // the writer of its points
  surface_transformation transformation = identity_transformation;  // applied, and kept in words 15-26
  grid_word12 word12 = grid_word12::cell_count;
  int32_t option = 0;                     // points of collapsed lines left out of the table
  std::span<const int32_t> tail;          // type-specific words after the cell list area
  float collapse_tolerance = -1.0f;       // at or above 0: placed edges shrunk to a point are snapped
  bool points_only = false;               // a point table: no quad entries
};

enum class grid_build_status : int32_t {
  done = 0,
  failed = 1,  // the record would not fit the work space (reported by it) or a 32-bit count
};

// Widens the box [low, high] of a bucket table by a small margin of its size
// along each axis, so that no stored point lies on its faces; returns the
// widened extent high - low.
std::array<float, 3> widen_table_box(std::array<float, 3>& low, std::array<float, 3>& high);

// The smallest and largest cell diagonal of an n1 x n2 grid of points
// (distances; a value not above 0 is given as 0). No cells: dmin is the
// square root of 3.16e18 and dmax 0.
void grid_edge_length_range(const surface_grid_points& grid, float& dmin, float& dmax);

// Builds the bucketed record of request.grid (or of the points request.fill
// writes) and appends it; position gets the length slot 46 had before. A
// quad that crosses more cells than the scratch holds is listed again with
// more. max_surface_grid_points is raised to the point count. The record is
// built in place, in three steps of slot 46 (the header and the points, the
// table, the entries and the tail); a failed build leaves the slot as it was.
[[nodiscard]] grid_build_status append_bucketed_grid(run::work_space& ws, int32_t& max_surface_grid_points,
                                                     const bucket_cell_sizer& sizer,
                                                     const bucketed_grid_request& request, int32_t& position);

// Appends a display record of n1 x n2 points without a bucket table: with
// points, their exact box in words 3-8; without, the point words reserved and
// words 3-14 zero. placement (words 15-26) is written when given.
[[nodiscard]] grid_build_status append_display_grid(run::work_space& ws, int32_t& max_surface_grid_points, int32_t n1,
                                                    int32_t n2, const surface_grid_points* points,
                                                    const std::array<float, 12>* placement, int32_t& position);

}  // namespace hf::geometry
