// The current part's index lines in the view-drag preview: in the physical
// window every present, live edge of the reduced grid as the polyline
// through the part's nodes between its ends; in the computational window
// every present edge as a segment between reduced index points through that
// window's own view. Both walk k-lines, then j-lines, then i-lines, and a
// run of consecutive edges maps its shared end points once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "graphics/selection/selection_geometry.h"
#include "graphics/view/index_projection.h"

namespace hf::graphics {

// What the previews read of the current part. Reduced index r of direction
// d stands for full index |maps[d][r - 1]| (0: absent). The edge bit array
// holds three columns of column_words words (i-, j- and k-edges), bits
// numbered as run::get_packed_bit numbers them. Node (I, J, K) of the full
// grid is entry ((K - 1) NJ + J - 1) NI + I - 1 of the node arrays.
struct index_grid_source {
  std::array<int32_t, 3> reduced_counts{1, 1, 1};
  std::array<std::span<const int32_t>, 3> maps{};
  std::span<const int32_t> edge_bits;
  int64_t column_words = 0;
  std::array<int32_t, 3> full_counts{1, 1, 1};
  std::span<const float> node_x, node_y, node_z;
  // The liveness test of the edge from reduced (i, j, k) one step along
  // direction d (0 i, 1 j, 2 k); unset: every edge is live.
  std::function<bool(int32_t d, int32_t i, int32_t j, int32_t k)> edge_is_live;
  int32_t coordinate_kind = 1;  // 2: the node arrays hold r, t (degrees), z
  float degrees_to_radians = 0.0174532924f;
};

// Whether the edge from reduced (i, j, k) along direction d has its bit set.
bool reduced_edge_present(const index_grid_source& p, int32_t d, int32_t i, int32_t j, int32_t k);

void draw_part_grid_preview(const mapped_lines& lines, const index_grid_source& p);

// Normalised screen coordinates of reduced index point (i, j, k) through
// the computational window's view; false for a point at or behind the eye
// of a perspective view, which is left out.
bool project_index_point(const index_view_state& view, float i, float j, float k, float& sx, float& sy);

// The present edges through project_index_point into the frame; a point at
// or behind the eye ends the run, and the next edge starts a new one.
void draw_index_grid_preview(polyline_buffer& buffer, const index_view_state& view, const index_grid_source& p,
                             const picture_frame_box& frame);

}  // namespace hf::graphics
