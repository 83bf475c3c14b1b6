// The number pictures of the draw picture: merged node numbers at the
// nodes, and element numbers at the centres of linear and quadratic
// elements.
#pragma once

#include <cstdint>

#include "graphics/attributes/draw_label_frame.h"
#include "graphics/picture/draw_driver.h"

namespace hf::graphics {

// What the node-number picture reads besides the element tables.
struct node_number_lists {
  std::span<const int32_t> interface_segments;  // 4 node references a segment
  std::span<const int32_t> point_masses;        // 8 words an entry, word 1 the node
  std::span<const int32_t> new_point_masses;    // the same, crossed
  std::span<const int32_t> part_ranges;         // 31 words a part
  int32_t part_count = 0;
  float token_scale = 1.0f;
};

// "labels" "nodes": the nodes of the shown elements of every shown kind,
// the interface segments, and the point-mass nodes whose part is shown;
// a node shared by several records is labelled once. While the picture
// removes back faces, a face of a solid gives its nodes only when it faces
// the viewer.
void draw_node_numbers(draw_label_frame& f, const mesh_line_tables& t, const node_number_lists& lists,
                       int32_t caption_switch);

// "labels" "1d" (class 3), "2d" (2), "3d" (1): the element number at the
// centre of each shown element whose nodes lie in front (a face of a solid,
// while back faces are removed, only when it faces the viewer). The 3D
// picture falls back to the shells when solids are not shown.
// 39 "n": an arrow along the normal of every shown shell whose corners are
// all in front and whose centre lies inside the picture, drawn from its
// centre on the viewer's side (head away from the centre when the normal
// faces the viewer, at the centre otherwise), in the marker colour.
void draw_shell_normals(draw_label_frame& f, const mesh_line_tables& t, int32_t marker_colour, float token_scale,
                        int32_t caption_switch);

void draw_element_numbers(draw_label_frame& f, const mesh_line_tables& t, int32_t element_class,
                          int32_t caption_switch);
// "labels" "3q" (class 1), "2q" (2): the same on the curved faces.
void draw_quadratic_element_numbers(draw_label_frame& f, const mesh_line_tables& t, int32_t element_class,
                                    int32_t caption_switch);

// The part whose node range holds node n, 0 when none.
int32_t part_holding_node(std::span<const int32_t> part_ranges, int32_t part_count, int32_t n);

}  // namespace hf::graphics
