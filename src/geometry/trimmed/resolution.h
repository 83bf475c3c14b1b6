// Trimmed-surface resolution: splits the parameter grid of a trimmed
// surface into clean cells (used as they are) and a constrained Delaunay
// triangulation of the band between them and the trimming loops, holes
// excluded. The caller supplies every array with its size; a status names
// an array that was too small and leaves the size it needs in its size
// field, and the caller enlarges and calls again with the same input
// (resolution_retries.h does that within a word budget).
#pragma once

#include <cstdint>
#include <span>

#include "expr/expression_state.h"
#include "geometry/trimmed/delaunay_insertion.h"
#include "geometry/trimmed/resolution_node_marking.h"

namespace hf::geometry::trimmed {

// The five limits of the refinement, in grid-index units.
struct trim_resolution_limits {
  float area = 0.87f;             // refinement by area stops here
  float length = 1.001f;          // by edge length; 1.75 times it splits loop edges
  float shape = 1.85f;            // by shape ratio
  float min_split_area = 0.05f;   // length and shape refinement leave smaller triangles
  float side_margin = 0.3f;       // no new point this close to a side where the clean mask changes
};

// Statuses of resolve_trimmed_surface.
enum class resolution_status : int32_t {
  resolved = 0,
  trim_work_small = 1,       // or the last circle of an insertion was degenerate
  triangles_small = 2,
  vertices_small = 3,
  loop_points_coincide = 5,  // two consecutive boundary vertices within the jitter, or the mark walk stuck
  grid_empty = 6,            // nu or nv below 1
  insertion_work_small = 7,  // or a new vertex lay in no circumcircle
};

// Everything the resolution reads and writes. Spans hold at least the
// sizes named beside them; on a retry status the sizes are the new ones.
struct trim_resolution_arrays {
  // Loop points, two columns of `leading` floats (u, then v), loop after
  // loop; loop k holds points loop_starts[k-1] .. loop_starts[k] - 1, its
  // last point equal to its first (the closing points are rewritten).
  std::span<float> loop_points;
  int32_t leading = 0;
  std::span<const int32_t> saved_loop_starts;  // the caller's copy, nloops + 1
  std::span<int32_t> loop_starts;              // out: the loops' positions in the boundary list
  int32_t nloops = 0;                          // loop 1 outer, the others holes
  std::span<const double> grid_u, grid_v;      // increasing grid-line values, nu and nv

  // In: the bordered grid of parameter points ((nu + 2) (nv + 2)), node
  // (i, j) at j (nu + 2) + i from 0. Out: the vertices' parameter values.
  std::span<double> vertex_u, vertex_v;
  int32_t vertex_count = 0;
  int32_t vertex_capacity = 0;

  std::span<int32_t> insertion_work;  // the insertion's three work lists
  int32_t insertion_work_size = 0;    // at least 320

  // Triangle arrays of `triangle_capacity` records; on return records
  // 1 .. triangle_count hold the kept triangles' vertices in words 1 to 3.
  triangle_arrays triangles;
  int32_t triangle_count = 0;
  int32_t triangle_capacity = 0;

  // For each loop, the increasing global indices of its break points and
  // one entry for its end; on return their positions in the boundary list.
  std::span<int32_t> break_list;

  // clean_cell_mask in the first half, trim_node_marks in the second, each
  // (nu nv - 1) / 32 + 1 words.
  std::span<int32_t> grid_marks;

  // The run's own lists; on return the boundary list in its first words
  // and, in the size, the number of words the run used.
  std::span<int32_t> trim_work;
  int32_t trim_work_size = 0;

  mark_grid_nodes_hook mark_grid_nodes = nullptr;
  expr::random_draw_state* random = nullptr;  // the program's shared generator
};

// Words of each half of grid_marks.
constexpr int64_t grid_mark_words(int32_t nu, int32_t nv) {
  return (static_cast<int64_t>(nu) * nv - 1) / 32 + 1;
}

[[nodiscard]] resolution_status resolve_trimmed_surface(const trim_resolution_limits& limits,
                                                        trim_resolution_arrays& a);

// The vertex-to-triangle index of the live triangles: the triangles around
// vertex v are list entries start[v - 1] .. start[v] - 2 (values from 1),
// in increasing triangle number. start holds nverts + 2 words, list 3 ntri.
void index_triangles_by_vertex(const triangle_arrays& tri, int32_t ntri, std::span<int32_t> start, int32_t nverts,
                               std::span<int32_t> list);

}  // namespace hf::geometry::trimmed
