// The state of one run of the trimmed-surface resolution, shared by its
// set-up, refinement and output stages (this header is theirs alone).
//
// Vertex numbers, fixed during a run:
//   1 .. 4       the corners of the enclosing box
//   5 .. g       grid nodes that border the band, in creation order
//   g + 1 .. l   loop points, loop after loop, in loop order
//   above l      added points, each with a kind code (added_kind)
//
// Trim work sections (word offsets from 0, each after the previous one):
//   grid-node list   node number (j - 1) nu + i - 1 of each grid vertex
//   grid edges       pairs of grid vertices bounding the clean region
//   spare            room for more grid edges
//   loop chains      records (vertex, next record); records 0 .. nloops - 1
//                    are the loop heads
//   spare            room for more chain records
//   added kinds      the kind code of each added vertex l + 1, l + 2, ...
#pragma once

#include <cstdint>

#include "geometry/trimmed/resolution.h"

namespace hf::geometry::trimmed {

// Kind codes of added vertices.
enum class added_kind : int32_t { outside = -1, interior = 0, grid = 1, loop = 2 };

// Kinds as the refinement counts them.
enum class vertex_class : int32_t { outside, interior, grid, loop };

inline constexpr int32_t section_spare_words = 1000;

// A size asked for on a retry status, held below the largest integer so
// that the growth never wraps (the caller's space check then refuses it).
inline int32_t saturated_size(double size) {
  return size >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(size);
}
inline void grow_size(int32_t& size, int64_t extra) {
  size = saturated_size(static_cast<double>(size) + static_cast<double>(extra));
}

struct resolution_run {
  const trim_resolution_limits& limits;
  trim_resolution_arrays& a;
  int32_t nu = 0, nv = 0;
  int32_t E = 0;  // S(nloops + 1)

  double du_tolerance = 0, dv_tolerance = 0;
  float hmin2 = 0;
  double smin = 0, smax = 0, tmin = 0, tmax = 0;
  float ds = 0, dt = 0, e1 = 0, e2 = 0;
  double box_xmin = 0, box_xmax = 0, box_ymin = 0, box_ymax = 0;  // the enlarged box

  insertion_lists lists{};
  int32_t free_head = 0;
  int32_t g = 4, l = 4;

  // Trim work sections.
  int64_t grid_edges_start = 0, grid_edge_words = 0, grid_edge_spare = section_spare_words;
  int64_t chain_start = 0;
  int32_t last_record = 0;  // the highest chain record number in use
  int64_t chain_spare = section_spare_words;
  int64_t kinds_start = 0, kind_count = 0;
  int32_t points_added = 0;  // by the refinement passes

  int32_t& work(int64_t w) const { return a.trim_work[static_cast<std::size_t>(w)]; }
  int32_t& chain_vertex(int32_t r) const { return work(chain_start + 2 * static_cast<int64_t>(r)); }
  int32_t& chain_next(int32_t r) const { return work(chain_start + 2 * static_cast<int64_t>(r) + 1); }
  int32_t& kind(int32_t v) const { return work(kinds_start + v - l - 1); }
  double& x(int32_t v) const { return a.vertex_u[static_cast<std::size_t>(v - 1)]; }
  double& y(int32_t v) const { return a.vertex_v[static_cast<std::size_t>(v - 1)]; }
  int64_t T() const { return a.trim_work_size; }
  int32_t V() const { return a.vertex_count; }
  int32_t N() const { return a.triangle_count; }

  int32_t* clean_mask() const { return a.grid_marks.data(); }
  int32_t* node_marks() const { return a.grid_marks.data() + grid_mark_words(nu, nv); }

  vertex_class class_of(int32_t v) const;
  float jitter();
};

// Inserts vertex v, with measures when `with_measures`, and turns a failure
// into the resolution's status with its growth. `stage` names the table row
// of the triangle growth.
enum class insertion_stage { grid_vertex, loop_point, interior_seed, later };
[[nodiscard]] resolution_status insert_vertex(resolution_run& r, int32_t v, bool with_measures, insertion_stage stage);

// A new vertex number, or status 3 with the growth.
[[nodiscard]] resolution_status new_vertex(resolution_run& r, int32_t& v);

// Splits loop edges of the chains: one sweep over all loops. `only_missing`
// splits the edges absent from the triangulation (boundary recovery), else
// those longer than the split length. `split` counts the splits.
[[nodiscard]] resolution_status split_loop_edges(resolution_run& r, bool only_missing, int32_t& split);

// True when some live triangle has both a and b among its vertices.
[[nodiscard]] bool edge_in_triangulation(const resolution_run& r, int32_t a, int32_t b);

[[nodiscard]] resolution_status refine_and_recover(resolution_run& r);
[[nodiscard]] resolution_status write_resolution_output(resolution_run& r);

}  // namespace hf::geometry::trimmed
