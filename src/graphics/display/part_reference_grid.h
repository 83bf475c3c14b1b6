// The prepared picture of the current part: the reference box and ticks of
// the part's extent, and the projection of every node that a part picture
// can show (the nodes of the live corners, edges, faces and sub-blocks that
// exist).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/graphics_state.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"

namespace hf::graphics {

// The nodes of a part over its full index space (node (i, j, k) at entry
// i - 1 + Ni ((j - 1) + Nj (k - 1))): liveness context, attributes, the
// three coordinates by coordinate kind (1 Cartesian; 2 r, theta, z; 3 rho,
// theta, phi, angles in degrees) and the degrees-to-radians factor.
struct part_grid_nodes {
  part::live_test_context live;
  const part::attribute_reader& attributes;
  std::span<const float> x, y, z;
  int32_t coordinate_kind = 1;
  float degrees_to_radians = 0.0174532924f;
};

// Calls shown(n) (n the full node number, from 1) for every node of the
// four passes: corners, edge interiors, face interiors, sub-block
// interiors, k outermost; planar parts (Nk = 1, one reduced k) pass only
// corners, i- and j-edges and the k-cells.
void visit_shown_part_nodes(const part_grid_nodes& nodes, bool planar, const std::function<void(int64_t n)>& shown);

// Cartesian point of node n (from 1) by the coordinate kind.
std::array<float, 3> part_node_point(const part_grid_nodes& nodes, int64_t n);

// The box and ticks of view.model_extent, the view matrix and depth words
// as for the merged model (view's axis scales, perspective and zoom), then
// every shown node projected into entry n - 1 of v, u, w (the entries of
// nodes not shown keep their values); in shift mode the shown nodes move
// by the screen shift with the box.
void build_part_reference_grid(const physical_view_state& view, physical_view_matrix& matrix,
                               prepared_picture& picture, const part_grid_nodes& nodes, std::span<float> v,
                               std::span<float> u, std::span<float> w);

// The plan view of a two-dimensional part (Nk = 1): the rectangle and ticks
// of the x, y extent of view.model_extent (4 corners, then 4 entries a tick),
// the plan mapping u = (scale_x model_to_view_scale x - centre_x) zoom + 0.5
// (v likewise) of the rectangle and of every shown node into entry n - 1 of
// v and u. Kind 2 coordinates are polar (r, theta in degrees); the z
// coordinates, the depth words and the screen shift are not used.
void build_part_reference_grid_2d(const physical_view_state& view, physical_view_matrix& matrix,
                                  prepared_picture& picture, const part_grid_nodes& nodes, std::span<float> v,
                                  std::span<float> u);

}  // namespace hf::graphics
