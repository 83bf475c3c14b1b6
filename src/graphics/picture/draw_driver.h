// The draw picture of the merged model (display modes 1 "poor" and 5
// "draw"): title and caption, the mesh lines, the axis triad, the reference
// scale and the annotations, on the screen and into the PostScript family.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// The tables the mesh passes read. Node numbers of the records go through
// node_map (entry n - 1: the merged number of node n) to the projected
// u, v, w (entry k - 1: merged node k). A record naming a node, part or
// material outside its table is skipped.
struct mesh_line_tables {
  std::span<const float> u, v, w;
  std::span<const int32_t> faces;  // 6 words a record
  int32_t n3d = 0, n2d = 0, n1d = 0;
  std::span<const int32_t> quadratic_faces;  // 10 words a record
  int32_t quadratic_3d = 0, quadratic_2d = 0;
  std::span<const int32_t> node_map;
  std::span<const int32_t> material_headers;  // 10 words a material
  std::span<const int32_t> part_ranges;       // 31 words a part
  // Shown element kinds: 1dl, 2dl, 3dl, 1dq, 2dq, 3dq.
  std::array<bool, 6> kinds{true, true, true, true, true, true};
  float front_clip_depth = 1.5f;
  // The picture leaves out the faces of solids turned away from the viewer
  // (poor): the number pictures then label only the faces that face it.
  bool back_faces_removed = false;
};

enum class face_side : int32_t { facing = -1, edge_on = 0, turned_away = 1 };
// How a face of a solid, by the screen points of its first three corners
// (face_record_corners order), lies to the viewer: its records run so that
// a face turned away turns clockwise on the screen. The line picture leaves
// out the faces turned away; the labels of what is seen only those facing.
face_side solid_face_side(float u1, float v1, float u2, float v2, float u3, float v3);

// 1 when the record of a packed material and part word is shown (both
// switches 1 when both_one, else both non-zero), 0 when not, -1 when the
// material or the part lies outside its table.
int32_t shown_code(const mesh_line_tables& t, int32_t packed, bool both_one);
// The four corners of a face record, a collapsed corner pair moved to the
// end so that a triangle is drawn from its distinct corners.
std::array<int32_t, 4> face_record_corners(std::span<const int32_t> record);

// The linear passes: solid faces (back faces left out unless backface is
// non-zero, and only with all four corners in front), shells, beams.
void draw_mesh_lines(graphics_state& g, const run::common_settings& settings, const mesh_line_tables& t,
                     int32_t backface);
// The closed 8-node outlines of the 3D and 2D quadratic records.
void draw_quadratic_mesh_lines(graphics_state& g, const mesh_line_tables& t);

// The merged mesh's record tables and the element kinds shown, with the
// node map given (the projected u, v, w are left to the caller).
mesh_line_tables mesh_tables_of(merge::merge_context& mc, std::span<const int32_t> merged);

// The coordinate columns of the node table and its merged numbers, as the
// draw, display and view pictures take them (and build the reference grid
// from them first).
struct merged_node_columns {
  std::vector<float> x, y, z;
  std::span<const int32_t> merged;
};
merged_node_columns merged_node_columns_of(run::run_context& rc);

// The picture-mode hook of the merge phase: builds the reference grid of
// the merged model under the current view and draws the picture of mode 1
// (back faces by backplane_switch) or 5 (all faces). Other modes draw
// nothing yet.
void draw_merged_model_picture(picture_context& pc, merge::merge_context& mc, int32_t mode, int32_t backplane_switch);

}  // namespace hf::graphics
