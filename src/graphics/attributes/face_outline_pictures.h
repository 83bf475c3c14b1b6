// Face outline pictures of the display picture: the faces of the elements
// with volumetric heat generation, of the element print blocks and of the
// momentum deposition elements, outlined where the model does not hide them
// and labelled with their element numbers, and the free faces of the brick
// mesh outlined in red.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/attributes/attribute_picture_output.h"
#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

// 5 words a face block: element number, four corner node numbers.
inline constexpr int32_t face_block_words = 5;

// The faces of an element-condition picture: solid faces first, then
// shell_count shell records and beam_count beam records.
struct face_block_list {
  std::span<const int32_t> items;
  int32_t count = 0;
  int32_t shell_count = 0;
  int32_t beam_count = 0;
};

namespace picture_marks {

// One face's outline with the depth tolerance of its nearest and farthest
// corner; corners are raster ends (column, row, raster depth, picture x, y).
void draw_face_outline(const stretch_pen& pen, const display_raster& d, const std::array<scan_end, 4>& corners);
// The depth tolerance of that step.
[[nodiscard]] int32_t face_outline_tolerance(const std::array<scan_end, 4>& corners);

// The outlines and labels of an element-condition picture: caption, the
// warning when the list is empty, pass 1 outlines in the marker colour,
// pass 2 element numbers in colour 1. Faces with a corner outside the
// tables or at or behind the eye plane are left out; with backplane_switch
// 0 the solid faces turned away from the viewer too.
void draw_element_face_picture(const attribute_output& out, const attribute_frame& f, label_cell_grid& grid,
                               const face_block_list& faces, std::string_view caption, std::string_view warning,
                               int32_t backplane_switch);
// Caption of the heat generation picture for load curve l (0: all).
[[nodiscard]] std::string heat_generation_caption(int32_t load_curve);
// The free faces (4 merged numbers a face) outlined in red.
void draw_brick_free_faces(const attribute_output& out, const attribute_frame& f, std::span<const int32_t> faces,
                           int32_t face_count);

}  // namespace picture_marks

// Items 61, 19 and 67, and 66, of the display picture.
void display_heat_generation(graphics_state& g, const display_item_call& call);
void display_element_print_blocks(graphics_state& g, const display_item_call& call);
void display_brick_free_faces(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
