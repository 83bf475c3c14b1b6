// Faces of quadratic elements in the view picture: each face of eight nodes
// drawn as four shaded quarters meeting at its centre, in place or exploded.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/raster/element_faces_view.h"
#include "graphics/raster/exploded_elements_view.h"

namespace hf::graphics {

// The node positions of a face's 3 x 3 grid, entry [b - 1][a - 1] for column
// a and row b; 0 stands for the centre.
inline constexpr std::array<std::array<int32_t, 3>, 3> quadratic_face_grid{{{1, 2, 3}, {8, 0, 4}, {7, 6, 5}}};

// The colour number of a face of part p and material m: m + p, taken to
// (c mod 63) + 1 while the render state has no colour model.
int32_t quadratic_colour_number(const render_state& rs, int32_t material, int32_t part);

// view_quadratic_faces / view_quadratic_faces_smooth: faces 1 .. N3 of 3D
// elements ("3dq"), then N3 + 1 .. N of shells ("2dq", two-sided lighting
// from face N3 + 1 on, drawn or not). The merged nodes' projection of the
// inputs places the nodes. With grid lines the two lines that divide a face
// are drawn in its colour and at the end every outline in dark grey. A face
// naming a node, part or material outside its table is skipped. Two-sided
// lighting is off after.
void view_quadratic_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                          const element_face_inputs& in);
void view_quadratic_faces_smooth(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                 const element_face_inputs& in);

// view_exploded_quadratic_faces / fill_exploded_quadratic_faces: the same on
// nodes moved by the face's offset and projected here; the centre is formed
// in model space (moved) before it is projected.
void view_exploded_quadratic_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                   const element_face_inputs& in, const exploded_tables& e,
                                   const view_raster_mapping& m);
void fill_exploded_quadratic_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                   const element_face_inputs& in, const exploded_tables& e,
                                   const view_raster_mapping& m);

}  // namespace hf::graphics
