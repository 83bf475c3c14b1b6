// The walk of find_unresolved_extents, step by step: the model's frame (its
// largest coordinate, its box and the resolution of the model moved to the
// origin), then each super block's edges (extent_edges.cpp) and cells
// (extent_cells.cpp) judged plane by plane on the workers, and the marks of
// the planes added up into the counts the warnings tell.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "io/cfd/cfd_output.h"
#include "io/cfd/checks/coordinate_resolution.h"
#include "io/cfd/checks/written_folds.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::io {

// The eight corners of the cell whose first vertex is v, corner m at the
// vertex m's bits step to along i, j and k, each read by `at`.
template <class At>
cell_corners cell_at(const At& at, int64_t v, const std::array<int64_t, 3>& stride) {
  cell_corners corner{};
  for (std::size_t m = 0; m < 8; ++m) {
    corner[m] = at(v + ((m & 1) ? stride[0] : 0) + ((m & 2) ? stride[1] : 0) + ((m & 4) ? stride[2] : 0));
  }
  return corner;
}

// The mean edge of a cell along each direction.
[[nodiscard]] std::array<run::vector3_double, 3> mean_edges(const cell_corners& corner);

// Whether some corner Jacobian of the cell (of its edges along i, j and k
// from that corner, each from its low to its high end) is negative.
[[nodiscard]] bool has_negative_corner(const cell_corners& corner);

// The largest magnitude of p's coordinates and so_far.
[[nodiscard]] inline float largest_of(const std::array<float, 3>& p, float so_far) {
  return std::max({so_far, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
}

class extent_walk {
 public:
  extent_walk(std::span<const super_block_bounds> blocks, const cfd_model_nodes& nodes, int significant_digits,
              int32_t thread_count);
  [[nodiscard]] unresolved_extents run();

 private:
  using vec3 = run::vector3_double;

  // The shortest extent of some counted edges or cells, the first found in
  // the walk's order, and where it is.
  struct shortest_extent {
    double extent = HUGE_VAL;
    std::array<int64_t, 3> vertex{};
    int direction = 0;
    void take(double e, const std::array<int64_t, 3>& ijk, int d) {
      if (e >= extent) return;
      extent = e;
      vertex = ijk;
      direction = d;
    }
  };
  // The marks of one kind of extent in one plane of vertices: the count,
  // the coarsest resolution, the shortest extent among them and the
  // shortest that moving the model cannot resolve.
  struct extent_marks {
    int64_t count = 0;
    double resolution = 0;
    shortest_extent any, unhelped;
  };
  struct plane_marks {
    extent_marks edges, cells, folded, inverted;
    // The cells that count as folded with the model moved to the origin,
    // and those folded where it lies that the move mends.
    int64_t folded_centred = 0, folded_mended = 0;
    // The thin cells that the move resolves across every direction they are
    // thin across.
    int64_t thin_mended = 0;
    // Whether some corner Jacobian of a cell, as the file writes it, is
    // negative: only then may a cell of the block be inside out against its
    // hand (a block that votes left-handed has such cells).
    bool turned_corner = false;
  };
  // What the file makes of an edge (judge_edge).
  struct edge_judgement {
    bool resolved = false, counted = false;
    double extent = 0, resolution = 0;
    float place = 0;
  };
  // The shortest extents of one kind over the blocks walked, and the
  // blocks they lie in.
  struct extent_totals {
    shortest_extent any, unhelped;
    int64_t any_block = 0, unhelped_block = 0;
  };
  // What a cell's mean edges span: the normals of its d faces (as long as
  // their area), the squares of those areas and the volume.
  struct cell_shape {
    std::array<vec3, 3> edge{}, normal{};
    std::array<double, 3> area{};
    double largest_area_squared = 0, volume = 0;
  };

  std::array<float, 3> point(int64_t v) const { return {nodes_.x(v), nodes_.y(v), nodes_.z(v)}; }
  // The coordinates the file writes for vertex v: those of its merged
  // node by the merge's rule.
  std::array<float, 3> written_point(int64_t v) const;

  // Steps of the model's frame.
  void take_written_coordinates();
  void take_frame();

  // Steps of the walk of one block (extent_edges.cpp, extent_cells.cpp).
  bool mark_extent(extent_marks& m, const std::array<int64_t, 3>& ijk, int d, double extent, double resolution,
                   float place) const;
  double hand_of_block();
  edge_judgement judge_edge(int64_t v, int64_t w, const std::array<int64_t, 3>& ijk, int d) const;
  void check_edge(plane_marks& f, int64_t v, int64_t w, const std::array<int64_t, 3>& ijk, int d) const;
  void check_cell(plane_marks& f, printed_values& printed, int64_t v, const std::array<int64_t, 3>& ijk,
                  const std::array<int64_t, 3>& stride);
  void check_folded_cell(plane_marks& f, printed_values& printed, const cell_corners& corner,
                         const cell_corners& written_corner, bool stood_in, const std::array<int64_t, 3>& ijk,
                         const cell_shape& shape);
  void check_thin_cell(plane_marks& f, int64_t v, const std::array<int64_t, 3>& ijk,
                       const std::array<int64_t, 3>& stride, const cell_corners& corner, cell_shape shape) const;
  void check_inverted_cell(extent_marks& whole, extent_marks& partly, int64_t v, const std::array<int64_t, 3>& ijk,
                           const std::array<int64_t, 3>& stride, double hand) const;

  // Steps of the counts.
  static void add_plane(unresolved_count& found, extent_totals& totals, const extent_marks& m, int64_t block);
  static void close_count(unresolved_count& found, const extent_totals& totals, bool moving_helps);
  static void take_mended(unresolved_count& found, const extent_totals& totals, int64_t mended);

  std::span<const super_block_bounds> blocks_;
  const cfd_model_nodes& nodes_;
  int significant_digits_;
  int32_t thread_count_;
  int64_t node_count_ = 0;
  // The coordinates the file writes, where some vertex stands in for
  // another (else empty).
  std::vector<float> written_x_, written_y_, written_z_;

  // The model's frame: the resolution at its largest coordinate, that of
  // the model moved to the origin, and what the fold check takes of both.
  double coarsest_ = 0, centred_resolution_ = 0;
  fold_frame frame_{};

  // The block being walked: its vertex counts, strides and first vertex,
  // and its hand once voted.
  std::array<int64_t, 3> block_n_{}, block_stride_{};
  int64_t block_first_ = 0;
  std::unique_ptr<std::once_flag> hand_taken_;
  double block_hand_ = 1;
};

}  // namespace hf::io
