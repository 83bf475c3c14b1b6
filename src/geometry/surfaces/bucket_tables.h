// Bucket tables of point grids and point clouds: the two passes that list, cell by cell, the
// grid points and the grid quads that cross a cell, and the lister of the
// cells a quad crosses. One counting pass and one filling pass with running
// sums give a table of one integer a cell plus one an entry.
//
// Table T (C + 2 integers, C = nx ny nz cells) and entry list E, both from 1:
//   T(1) = 1; the entries of cell c (from 0) are E(T(c+1)) .. E(T(c+2) - 1);
//   T(C+2) = entries + 1. An entry k > 0 is grid point k; -q is the quad
//   whose corners are points q, q + 1, q + N1 + 1, q + N1.
// A quad is entered only in the cells it crosses that hold none of its
// corners; a reader that meets a point also looks at the quads around it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

// The box a table covers: low corner, cells along each axis, 1 / cell edge.
struct bucket_box {
  std::array<float, 3> low{};
  std::array<int32_t, 3> cells{1, 1, 1};
  float scale = 1.0f;
  int64_t cell_count() const { return int64_t{cells[0]} * cells[1] * cells[2]; }
  // The cell (from 0) of a point. Coordinates outside the box, and NaN, are
  // clamped into the edge cells, so no point ever lands outside the table.
  int64_t cell_of(const std::array<float, 3>& p) const;
};

enum class bucket_status : int32_t {
  done = 0,
  scratch_short = 1,  // a quad crosses more cells than the scratch list holds
};

// The x, y and z blocks of a grid as stored (32-bit words holding reals).
struct grid_point_blocks {
  std::span<const int32_t> x, y, z;
  int32_t n1 = 0;  // points per row
  int32_t n2 = 0;  // rows
  std::array<float, 3> point(int64_t k) const;  // k from 1
};

// Points of collapsed grid lines left out of the table (bits of the option
// word): 1 row 1 except its first point; 2 row N2 except its first; 4 column
// 1 except row 1; 8 column N1 except row 1. Quads are never left out.
[[nodiscard]] bool grid_point_is_left_out(int32_t option, int32_t n1, int32_t n2, int32_t a, int32_t b);

// The cells a lister has taken for one quad or triangle, so that a cell met
// again is known in constant time: open addressing over a power-of-two table
// kept at most half full. clear() costs what the set held, so one set serves
// every patch of a pass. Reuse one across calls; its contents mean nothing
// between them.
class cell_set {
 public:
  void clear();
  // Adds cell c (>= 0); false when it was there already.
  bool insert(int64_t c);

 private:
  void grow();
  std::vector<int64_t> slots_;     // -1 empty
  std::vector<std::size_t> used_;  // the slots that hold a cell
};

// The cells (as c + 1) crossed by the quad of corners p in cyclic order,
// sampled on a checkerboard of a lattice no finer than the cells its edges
// span; cells of the corners are not listed. scratch_short when the list
// would exceed cells.size() (count then holds what was listed). listed is
// the lister's own scratch set.
[[nodiscard]] bucket_status list_quad_cells(const std::array<std::array<float, 3>, 4>& p, const bucket_box& box,
                                            std::span<int32_t> cells, int32_t& count, cell_set& listed);

// Counting pass: fills table (C + 2 words) with the start positions of the
// cells and returns in total the number of entries plus 1.
[[nodiscard]] bucket_status bin_surface_grid_points(const grid_point_blocks& grid, const bucket_box& box,
                                                    std::span<int32_t> table, std::span<int32_t> scratch,
                                                    int32_t option, int64_t& total);

// Filling pass on the table of the counting pass: writes the entries (total
// - 1 words of entries) and advances the table to its final layout.
[[nodiscard]] bucket_status bin_surface_grid_points_flagged(const grid_point_blocks& grid, const bucket_box& box,
                                                            std::span<int32_t> table, std::span<int32_t> entries,
                                                            std::span<int32_t> scratch, int32_t option);

// Point-cloud table: the points only, in point order within each cell;
// fills table (C + 2 words) and entries (one per point) in one call.
void init_bucket_table(const grid_point_blocks& points, const bucket_box& box, std::span<int32_t> table,
                       std::span<int32_t> entries);

// The builder of a grid record lists the quads once, keeping their entries,
// and needs one counting and one filling pass; table and entries come out as
// the two passes above leave them.
struct quad_cell_entry {
  int32_t cell;   // from 0
  int32_t entry;  // -q
};

// Counting pass: fills table (C + 2 words) as bin_surface_grid_points does
// and appends the entries of every quad, in quad order, to quads. scratch
// grows (by four, up to max_scratch cells) when a quad crosses more cells
// than it holds; scratch_short only when one needs more than max_scratch.
[[nodiscard]] bucket_status count_grid_bucket_entries(const grid_point_blocks& grid, const bucket_box& box,
                                                      int32_t option, int64_t max_scratch,
                                                      std::vector<int32_t>& scratch, std::span<int32_t> table,
                                                      std::vector<quad_cell_entry>& quads, int64_t& total);

// Filling pass on the table of the counting pass: writes the entries of the
// listed points and the kept quad entries (total - 1 words) and advances the
// table to its final layout.
void place_grid_bucket_entries(const grid_point_blocks& grid, const bucket_box& box, int32_t option,
                               std::span<const quad_cell_entry> quads, std::span<int32_t> table,
                               std::span<int32_t> entries);

}  // namespace hf::geometry
