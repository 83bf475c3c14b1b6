// The retry loop around the trimmed-surface resolution that the trimmed
// surface definitions run: the resolution's arrays are laid out from the
// grid and loop sizes, counted against the trimming-space limit (ltrim),
// and laid out again with the sizes every retry status asks for, the
// insertion work included, until the surface resolves, cannot be resolved,
// or needs more room than the limit allows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <span>
#include <vector>

#include "geometry/trimmed/resolution.h"
#include "run/command_io.h"

namespace hf::geometry::trimmed {

// What the surface definition is given to resolve.
struct trimmed_resolution_input {
  std::span<const float> loop_points;      // two columns of `leading` floats
  int32_t leading = 0;
  std::span<const int32_t> loop_starts;    // nloops + 1, from 1
  int32_t nloops = 0;
  std::span<const double> grid_u, grid_v;  // nu and nv grid-line values
  // The bordered grid of parameter points, (nu + 2) (nv + 2) each.
  std::span<const double> bordered_u, bordered_v;
  std::span<const int32_t> break_list;     // break points and loop ends
  int64_t grid_points = 0;                 // NP, points of the surface grid
  int64_t words_before = 0;                // scratch words the caller uses before the areas
  int64_t max_words = 1'000'000;           // the ltrim limit
  int64_t insertion_words = 20'000;        // the first insertion work
  mark_grid_nodes_hook mark_grid_nodes = nullptr;
  expr::random_draw_state* random = nullptr;
};

// The sizes of the resolution's areas.
struct trimmed_resolution_sizes {
  int64_t vertices = 0;        // NV
  int64_t triangles = 0;       // NT
  int64_t trim_work = 0;       // NC
  int64_t insertion_work = 0;  // the insertion's work lists
};

enum class trimmed_resolution_outcome {
  resolved,
  cannot_resolve,   // " warning - cannot resolve trimmed surface"
  not_enough_space, // the three-line work-space warning
};

struct trimmed_resolution_result {
  trimmed_resolution_outcome outcome = trimmed_resolution_outcome::cannot_resolve;
  resolution_status last_status = resolution_status::resolved;
  int32_t calls = 0;
  trimmed_resolution_sizes sizes;  // of the last layout
  int64_t words_needed = 0;        // of the last layout, words_before included
  std::vector<double> vertex_u, vertex_v;       // vertex_count each
  std::vector<int32_t> triangles;               // 3 vertex numbers a triangle
  std::vector<int32_t> grid_marks;              // clean_cell_mask, then trim_node_marks
  std::vector<int32_t> boundary;                // the boundary list
  std::vector<int32_t> loop_starts;             // the loops' positions in it
  std::vector<int32_t> break_list;              // the break points' positions in it
};

// The first sizes, from the grid of nu x nv lines and the loops' points.
[[nodiscard]] trimmed_resolution_sizes first_resolution_sizes(int64_t grid_points, int32_t nu, int32_t nv,
                                                              int64_t loop_points, int64_t insertion_words);

// The buffers one call of the resolution works in: the loops, starts and
// breaks it rewrites, its vertex and triangle areas, work lists and marks.
struct trimmed_resolution_buffers {
  std::vector<float> points;
  std::vector<int32_t> starts, breaks, records, insertion, work, marks;
  std::vector<double> vu, vv, cx, cy, r2;
  std::vector<float> boxes, lengths, area, ratio;
};

// The arrays of one call over the buffers b (already sized), with the
// capacities of sizes and the loop layout, grids and hooks of in. Valid
// while b lives and none of its vectors is resized.
[[nodiscard]] trim_resolution_arrays bind_resolution_arrays(const trimmed_resolution_input& in,
                                                            trimmed_resolution_buffers& b,
                                                            const trimmed_resolution_sizes& sizes);

// Words of the areas laid out for `sizes` over a grid of nu x nv lines.
[[nodiscard]] int64_t resolution_words(const trimmed_resolution_sizes& sizes, int32_t nu, int32_t nv);

[[nodiscard]] trimmed_resolution_result resolve_with_retries(const trim_resolution_limits& limits,
                                                             const trimmed_resolution_input& in);

// The three lines of the work-space warning, with the ltrim value.
[[nodiscard]] std::array<std::string, 3> work_space_warning(int64_t max_words);

// The warning of an outcome other than resolved, with the ltrim value.
void report_unresolved_surface(run::command_io& io, trimmed_resolution_outcome outcome, int64_t max_words);

}  // namespace hf::geometry::trimmed
