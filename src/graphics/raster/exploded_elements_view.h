// The exploded view of the merged model's elements: every face and beam moved
// by the explode factor times its part's and material's offsets, projected
// and mapped to the raster here, then drawn as the element faces view does.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/picture/exploded_mesh_lines.h"
#include "graphics/raster/element_faces_view.h"
#include "merge/merge_state.h"
#include "graphics/raster/view_raster_mapping.h"

namespace hf::graphics {

// The mapping of screen points to the raster that the view driver uses for
// the merged nodes: column = (x - column origin) column scale, row = (y -
// row origin) row scale, depth code = (depth - depth origin) depth scale.

// A model point in raster units.
struct raster_point {
  float row = 0, column = 0, depth = 0;
};
// Projects (x, y, z) through the view (perspective and zoom of the view) and
// maps it. The lighting's depth scale is left as the view driver set it.
raster_point project_to_raster(const exploded_tables& e, const view_raster_mapping& m, float x, float y, float z);

// The coordinates of the merged nodes, entry k - 1 at the first node that
// carries merged number k: built once for a picture, so that a moved node is
// found by its merged number without a search.
struct first_node_coordinates {
  std::vector<float> x, y, z;
};
// From coordinate columns of nodes 1.. and their merged numbers, for count
// merged numbers.
first_node_coordinates merged_order_coordinates(std::span<const float> x, std::span<const float> y,
                                                std::span<const float> z, std::span<const int32_t> merged,
                                                std::size_t count);
first_node_coordinates merged_order_coordinates(const merge::node_table_view& nodes);

// Node n of a record moved by d and mapped (n through the node map to its
// merged number); false for a node outside the node map or the coordinates.
bool moved_raster_point(const mesh_line_tables& t, const exploded_tables& e, const view_raster_mapping& m,
                        int32_t node, const std::array<float, 3>& d, raster_point& p);

// view_exploded_elements / view_exploded_elements_smooth: the element faces
// (backplane removal for solid faces, two-sided lighting for shells) and the
// beams of the exploded view; no interface pass. The face corners' node
// numbers decide the triangle flag. Two-sided lighting is off after.
void view_exploded_elements(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                            const element_face_inputs& in, const exploded_tables& e, const view_raster_mapping& m);
void view_exploded_elements_smooth(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                   const element_face_inputs& in, const exploded_tables& e,
                                   const view_raster_mapping& m);

}  // namespace hf::graphics
