// Grid gluing records: which faces of the grids of the CFD grid model are
// glued to faces of other grids through shared merged nodes, and their
// listing under each grid they touch.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "run/run_context.h"

namespace hf::merge {

// grid_gluing_record, 17 words (ws_slot::grid_gluing_records):
//   WORDS   CONTENT
//   1-6     first face: i min, i max, j min, j max, k min, k max in its grid
//   7       that grid
//   8-13    second face, the same
//   14      its grid
//   15-17   the second grid's axis for the first's i, j, k: 1 i, 2 j, 3 k,
//           4 -i, 5 -j, 6 -k
inline constexpr int grid_gluing_record_words = 17;
using grid_gluing_record = std::array<int32_t, grid_gluing_record_words>;

// The gluings of grids 1..G (G the block records the numberings saved, grid
// g's extents from its kind-1 saved line; a grid without a line has none and
// no vertices). Grid vertices are the nodes of the node table in grid order,
// i fastest; they are compared by merged number.
[[nodiscard]] std::vector<grid_gluing_record> find_grid_gluings(run::run_context& rc);

// The " GRID " listing: for each part number 1..P (state word 16), the
// records naming it as either grid, numbered from 1, two face lines and a
// mapping line each.
void list_grid_gluings(run::run_context& rc, std::span<const grid_gluing_record> gluings);

// The mapping line of a record ("   mapping i to  j, j to -i, k to  k").
[[nodiscard]] std::string gluing_mapping_line(const grid_gluing_record& r);

}  // namespace hf::merge
