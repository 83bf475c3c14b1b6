// The walk of find_unresolved_extents: the coordinates the file writes, the
// model's frame, the blocks walked plane by plane on the workers, and the
// marks of the planes added up into the counts.
#include "io/cfd/checks/extent_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "io/cfd/checks/coordinate_resolution.h"
#include "io/cfd/checks/written_folds.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/parallel_rows.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::io {

std::array<run::vector3_double, 3> mean_edges(const cell_corners& corner) {
  std::array<run::vector3_double, 3> edge{};
  for (std::size_t d = 0; d < 3; ++d) {
    const std::size_t bit = std::size_t{1} << d;
    for (std::size_t m = 0; m < 8; ++m) {
      if (m & bit) continue;
      for (std::size_t a = 0; a < 3; ++a) {
        edge[d][a] += (static_cast<double>(corner[m | bit][a]) - static_cast<double>(corner[m][a])) / 4;
      }
    }
  }
  return edge;
}

bool has_negative_corner(const cell_corners& corner) {
  for (std::size_t m = 0; m < 8; ++m) {
    std::array<std::array<double, 3>, 3> e{};
    for (std::size_t d = 0; d < 3; ++d) {
      const std::size_t bit = std::size_t{1} << d;
      for (std::size_t a = 0; a < 3; ++a) {
        e[d][a] = static_cast<double>(corner[m | bit][a]) - static_cast<double>(corner[m & ~bit][a]);
      }
    }
    const double det = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) +
                       e[0][1] * (e[1][2] * e[2][0] - e[1][0] * e[2][2]) +
                       e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
    if (det < 0) return true;
  }
  return false;
}

extent_walk::extent_walk(std::span<const super_block_bounds> blocks, const cfd_model_nodes& nodes,
                         int significant_digits, int32_t thread_count)
    : blocks_(blocks), nodes_(nodes), significant_digits_(significant_digits), thread_count_(thread_count) {
  node_count_ = std::min({nodes.count(), static_cast<int64_t>(nodes.y_words.size()),
                          static_cast<int64_t>(nodes.z_words.size())});
  take_written_coordinates();
  take_frame();
}

// The file writes every vertex of a merged node with the coordinates the
// merge's rule gives it (those of the node's first vertex), where some
// vertex is not its own node and the nodes carry the rule (none: they are
// merged already).
void extent_walk::take_written_coordinates() {
  const std::span<const int32_t> merged = nodes_.merged_numbers;
  const int64_t numbered = std::min(node_count_, static_cast<int64_t>(merged.size()));
  if (nodes_.take_merged_coordinates == nullptr) return;
  int32_t merged_count = 0;
  bool stood_in = false;
  for (int64_t v = 0; v < numbered; ++v) {
    const int32_t m = merged[static_cast<std::size_t>(v)];
    if (m != v + 1) stood_in = true;
    if (m <= numbered) merged_count = std::max(merged_count, m);
  }
  if (!stood_in) return;
  const auto count = static_cast<std::size_t>(node_count_);
  written_x_.resize(count);
  written_y_.resize(count);
  written_z_.resize(count);
  for (std::size_t v = 0; v < count; ++v) {
    const std::array<float, 3> p = point(static_cast<int64_t>(v));
    written_x_[v] = p[0];
    written_y_[v] = p[1];
    written_z_[v] = p[2];
  }
  nodes_.take_merged_coordinates(written_x_, written_y_, written_z_,
                                 merged.first(static_cast<std::size_t>(numbered)), merged_count);
}

std::array<float, 3> extent_walk::written_point(int64_t v) const {
  if (written_x_.empty()) return point(v);
  const auto at = static_cast<std::size_t>(v);
  return {written_x_[at], written_y_[at], written_z_[at]};
}

// The resolution grows with the size of the coordinate, so the model's
// largest coordinate bounds every edge's: an edge long against that bound
// needs no closer look, and the walk stays a few operations an edge. The
// box of the model tells what is left of the bound once the model is moved
// to the origin.
void extent_walk::take_frame() {
  float largest = 0;
  vec3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int64_t v = 0; v < node_count_; ++v) {
    const std::array<float, 3> p = point(v);
    for (std::size_t a = 0; a < 3; ++a) {
      if (!std::isfinite(p[a])) continue;
      largest = std::max(largest, std::fabs(p[a]));
      low[a] = std::min(low[a], static_cast<double>(p[a]));
      high[a] = std::max(high[a], static_cast<double>(p[a]));
    }
  }
  coarsest_ = coordinate_resolution(largest, significant_digits_);
  double half_size = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    if (high[a] >= low[a]) half_size = std::max(half_size, (high[a] - low[a]) / 2);
  }
  // Moved to the origin, the model's coordinates reach half its size.
  centred_resolution_ = coordinate_resolution(static_cast<float>(half_size), significant_digits_);
  // The centre of the model's box, which the model moved to the origin
  // takes off every coordinate, and how far the digits may move any
  // coordinate of the moved model (which reach half its size, and lie
  // within half their 32-bit spacing of the held ones less the centre).
  std::array<float, 3> centre{};
  for (std::size_t a = 0; a < 3; ++a) {
    if (high[a] >= low[a]) centre[a] = static_cast<float>((low[a] + high[a]) / 2);
  }
  const float centred_largest = std::nextafter(static_cast<float>(half_size), HUGE_VALF);
  frame_ = fold_frame{.centre = centre,
                      .centred_reach = (coordinate_resolution(centred_largest, significant_digits_) +
                                        coordinate_resolution(centred_largest, 0)) / 2};
}

// The hand the file gives the block being walked, by its cells' vote on
// the coordinates the file writes, as the writers vote it (the centre
// volume's sign): -1 where more cells vote left-handed than right-handed
// (the writers turn it), else 1 (a tie keeps its order, and a reader takes
// it as written). A cell inside out against that hand is inside out in the
// file, whatever the digits do to it. Taken once a block, by the first
// worker to judge a cell of it that the digits may fold (most blocks have
// none).
double extent_walk::hand_of_block() {
  std::call_once(*hand_taken_, [&] {
    const std::array<int64_t, 3> n = block_n_, stride = block_stride_;
    if (n[0] < 2 || n[1] < 2 || n[2] < 2) return;
    // Corners 1-4 the cell's bottom face in turn, 5-8 its top face.
    constexpr std::array<std::size_t, 8> order{0, 1, 3, 2, 4, 5, 7, 6};
    int64_t vote = 0;
    const auto written = [this](int64_t v) { return written_point(v); };
    for (int64_t k = 0; k + 1 < n[2]; ++k)
      for (int64_t j = 0; j + 1 < n[1]; ++j)
        for (int64_t i = 0; i + 1 < n[0]; ++i) {
          const int64_t v = block_first_ + i + stride[1] * j + stride[2] * k;
          const cell_corners corner = cell_at(written, v, stride);
          std::array<float, 8> x{}, y{}, z{};
          for (std::size_t c = 0; c < 8; ++c) {
            const std::array<float, 3>& p = corner[order[c]];
            x[c] = p[0];
            y[c] = p[1];
            z[c] = p[2];
          }
          const float volume = run::hexahedron_centre_signed_volume(x, y, z);
          vote += volume > 0.0f ? 1 : (volume < 0.0f ? -1 : 0);
        }
    block_hand_ = vote < 0 ? -1.0 : 1.0;
  });
  return block_hand_;
}

void extent_walk::add_plane(unresolved_count& found, extent_totals& totals, const extent_marks& m, int64_t block) {
  found.count += m.count;
  found.resolution = std::max(found.resolution, m.resolution);
  if (m.any.extent < totals.any.extent) {
    totals.any = m.any;
    totals.any_block = block;
  }
  if (m.unhelped.extent < totals.unhelped.extent) {
    totals.unhelped = m.unhelped;
    totals.unhelped_block = block;
  }
}

// Said as the shortest that moving cannot help, where there is one.
// Moving helps edges where it helps each of them, and thin and folded
// cells where it mends some.
void extent_walk::close_count(unresolved_count& found, const extent_totals& totals, bool moving_helps) {
  if (found.count == 0) {
    found = unresolved_count{};
    return;
  }
  found.moving_helps = moving_helps;
  const bool unhelped = !moving_helps && totals.unhelped.extent < HUGE_VAL;
  const shortest_extent& said = unhelped ? totals.unhelped : totals.any;
  found.shortest = said.extent;
  found.block = unhelped ? totals.unhelped_block : totals.any_block;
  found.vertex = said.vertex;
  found.direction = said.direction;
}

// Where moving helps: the count it mends, and where it leaves some, the
// place of the thinnest of those.
void extent_walk::take_mended(unresolved_count& found, const extent_totals& totals, int64_t mended) {
  if (!found.moving_helps) return;
  found.mended = mended;
  if (mended < found.count) {
    found.block = totals.unhelped_block;
    found.vertex = totals.unhelped.vertex;
    found.direction = totals.unhelped.direction;
  }
}

unresolved_extents extent_walk::run() {
  unresolved_extents found;
  extent_totals edge_totals, cell_totals, fold_totals, inverted_totals, partly_totals;
  int64_t folded_centred = 0, folded_mended = 0, thin_mended = 0;
  int64_t first = 0;
  for (std::size_t block = 0; block < blocks_.size(); ++block) {
    const super_block_bounds& b = blocks_[block];
    const std::array<int64_t, 3> n{b.ni(), b.nj(), b.nk()};
    if (n[0] < 1 || n[1] < 1 || n[2] < 1 || first + b.node_count() > node_count_) break;
    const std::array<int64_t, 3> stride{1, n[0], n[0] * n[1]};
    block_n_ = n;
    block_first_ = first;
    hand_taken_ = std::make_unique<std::once_flag>();
    block_hand_ = 1;
    block_stride_ = stride;
    {
      std::array<float, 3> block_largest{};
      for (int64_t v = first; v < first + b.node_count(); ++v) {
        const std::array<float, 3> p = point(v);
        for (std::size_t a = 0; a < 3; ++a) {
          if (std::isfinite(p[a])) block_largest[a] = std::max(block_largest[a], std::fabs(p[a]));
        }
      }
      // Each node is the 32-bit real nearest the value it was formed as:
      // within half the spacing at the block's largest coordinate.
      frame_.held_reach = formed_spacing(block_largest);
      for (double& h : frame_.held_reach) h /= 2;
    }
    // The planes of vertices on the workers; their marks are taken in plane
    // order, so the shortest is the one a walk in vertex order finds first.
    // Each edge and each cell is judged once, at its first vertex.
    const auto planes = static_cast<int32_t>(n[2]);
    std::vector<plane_marks> marks(static_cast<std::size_t>(planes));
    run::for_each_row_chunk(thread_count_, planes, 4, [&](int32_t first_plane, int32_t last_plane) {
      printed_values printed(significant_digits_);
      for (int64_t k = first_plane; k < last_plane; ++k) {
        plane_marks& f = marks[static_cast<std::size_t>(k)];
        for (int64_t j = 0; j < n[1]; ++j)
          for (int64_t i = 0; i < n[0]; ++i) {
            const int64_t v = first + i + stride[1] * j + stride[2] * k;
            const std::array<int64_t, 3> ijk{i, j, k};
            if (i + 1 < n[0]) check_edge(f, v, v + stride[0], ijk, 0);
            if (j + 1 < n[1]) check_edge(f, v, v + stride[1], ijk, 1);
            if (k + 1 < n[2]) check_edge(f, v, v + stride[2], ijk, 2);
            if (i + 1 < n[0] && j + 1 < n[1] && k + 1 < n[2]) check_cell(f, printed, v, ijk, stride);
          }
      }
    });
    for (const plane_marks& f : marks) {
      add_plane(found.edges, edge_totals, f.edges, static_cast<int64_t>(block));
      add_plane(found.thin_cells, cell_totals, f.cells, static_cast<int64_t>(block));
      add_plane(found.folded_cells, fold_totals, f.folded, static_cast<int64_t>(block));
      folded_centred += f.folded_centred;
      folded_mended += f.folded_mended;
      thin_mended += f.thin_mended;
    }
    // Cells inside out against the block's hand, where some cell has a
    // corner turned: a second walk of the block once its hand is voted.
    bool turned = false;
    for (const plane_marks& f : marks) turned = turned || f.turned_corner;
    if (turned) {
      const double hand = hand_of_block();
      std::vector<std::array<extent_marks, 2>> inverted(static_cast<std::size_t>(planes));
      run::for_each_row_chunk(thread_count_, planes, 4, [&](int32_t first_plane, int32_t last_plane) {
        for (int64_t k = first_plane; k < last_plane && k + 1 < n[2]; ++k) {
          std::array<extent_marks, 2>& m = inverted[static_cast<std::size_t>(k)];
          for (int64_t j = 0; j + 1 < n[1]; ++j)
            for (int64_t i = 0; i + 1 < n[0]; ++i) {
              check_inverted_cell(m[0], m[1], first + i + stride[1] * j + stride[2] * k, {i, j, k}, stride, hand);
            }
        }
      });
      for (const std::array<extent_marks, 2>& m : inverted) {
        add_plane(found.inverted_cells, inverted_totals, m[0], static_cast<int64_t>(block));
        add_plane(found.partly_inverted_cells, partly_totals, m[1], static_cast<int64_t>(block));
      }
    }
    first += b.node_count();
  }
  close_count(found.edges, edge_totals, edge_totals.unhelped.extent == HUGE_VAL);
  // Moving helps thin cells where it resolves some; where it leaves some
  // thin, the thinnest of those is named.
  close_count(found.thin_cells, cell_totals, thin_mended > 0);
  take_mended(found.thin_cells, cell_totals, thin_mended);
  close_count(found.inverted_cells, inverted_totals, false);
  close_count(found.partly_inverted_cells, partly_totals, false);
  // Moving helps folds where it mends some and the moved model's digits
  // fold fewer in all; where it leaves some folded, the thinnest of those
  // is named.
  close_count(found.folded_cells, fold_totals, folded_mended > 0 && folded_centred < found.folded_cells.count);
  take_mended(found.folded_cells, fold_totals, folded_mended);
  return found;
}

unresolved_extents find_unresolved_extents(std::span<const super_block_bounds> blocks, const cfd_model_nodes& nodes,
                                           int significant_digits, int32_t thread_count) {
  return extent_walk(blocks, nodes, significant_digits, thread_count).run();
}

}  // namespace hf::io
