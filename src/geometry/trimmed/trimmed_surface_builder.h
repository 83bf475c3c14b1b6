// The record of a trimmed surface from its point grid and its trimming
// loops, the part all trimmed surface types share: the resolution of the
// parameter grid with its retries and the space check against the trimming
// space limit, the extra vertices placed on the surface, the piece lists of
// the trimming curves, and the record with its bucket tables appended to the
// surface index.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "expr/expression_state.h"
#include "geometry/trimmed/resolution_node_marking.h"
#include "geometry/trimmed/resolution_retries.h"
#include "geometry/trimmed/trimmed_record.h"
#include "run/work_space/work_space.h"

namespace hf::geometry::trimmed {

// The point grid of a trimmed surface in model coordinates: n1 x n2 points,
// point (i, j) at (j - 1) n1 + i, the first index along v. grid_u holds the
// n2 parameter values along the second index, grid_v the n1 along the first,
// both increasing, in the parameters of the loops.
struct trimmed_surface_grid {
  int32_t n1 = 0, n2 = 0;
  std::vector<float> x, y, z;
  std::vector<double> grid_u, grid_v;
};

// The trimming loops: u and v of every point, loop after loop (the outer
// loop first), each loop closed; starts(k) is the first point of loop k
// (from 1) and starts(nloops + 1) one past the last. piece_bounds lists,
// loop after loop, the first point of every piece (member curve) of the
// loop and the loop's last point.
struct trimmed_surface_loops {
  std::vector<float> u, v;
  std::vector<int32_t> starts{1};
  std::vector<int32_t> piece_bounds;
  int32_t point_count() const { return starts.back() - 1; }
  int32_t loop_count() const { return static_cast<int32_t>(starts.size()) - 1; }
};

// The model point of the surface at the resolution's parameters of an
// extra vertex (the loops' parameters, converted to single precision).
using trimmed_vertex_point = std::function<std::array<float, 3>(double u, double v)>;

struct trimmed_build_request {
  const trimmed_surface_grid* grid = nullptr;
  const trimmed_surface_loops* loops = nullptr;
  trimmed_vertex_point vertex_point;
  std::array<float, 11> parameters{};  // surface parameters 1-11, kept in the record
  int64_t words_before = 0;            // scratch words laid out before the resolution's areas
  int64_t max_words = 1'000'000;       // the trimming space the areas may reach
  trimmed_cell_sizer sizer;
  mark_grid_nodes_hook mark_grid_nodes = nullptr;
  expr::random_draw_state* random = nullptr;
};

enum class trimmed_build_status : int32_t {
  built = 0,
  cannot_resolve = 1,    // " warning - cannot resolve trimmed surface"
  not_enough_space = 2,  // the three-line work-space warning
  no_room = 3,           // the record did not fit the work space, or the request was malformed
};

struct trimmed_build_result {
  trimmed_build_status status = trimmed_build_status::no_room;
  int64_t start = 0;       // slot words before the record
  int64_t vertices = 0;    // NP + NX
  int64_t words_needed = 0;
  int32_t resolution_calls = 0;
};

// Resolves the grid against the loops and appends the record. Writes no
// message; the caller reports the outcome.
[[nodiscard]] trimmed_build_result build_trimmed_surface_record(run::work_space& ws, const trimmed_build_request& r);

// The piece lists from the resolution's boundary list and its remapped
// loop starts and piece bounds: for consecutive bounds b(k), b(k + 1) that
// do not step into the next loop, the count n + 1 (n = b(k + 1) - b(k))
// and n + 1 boundary vertices from the read position; the read position
// moves on by n in both cases. A word 0 ends the lists. Bounds that leave
// the boundary list end the lists there.
[[nodiscard]] std::vector<int32_t> trimmed_piece_lists(std::span<const int32_t> boundary,
                                                       std::span<const int32_t> loop_starts,
                                                       std::span<const int32_t> piece_bounds);

// The words before the resolution's areas: the packed loops and the two
// parameter vectors behind them, from a loop area that starts at `base`.
[[nodiscard]] int64_t trimmed_scratch_words(int64_t base, int64_t loop_points, int32_t n1, int32_t n2);

}  // namespace hf::geometry::trimmed
