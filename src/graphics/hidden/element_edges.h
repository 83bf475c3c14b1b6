// The visible pass of the display picture's linear elements: the edges of
// solid faces (one-sided unless both sides are asked for), shell faces and
// line elements drawn where they won the raster, then the faces of the
// elements in the element-measure range in magenta, hidden stretches dashed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/hidden/display_face_items.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

inline constexpr int32_t line_element_pen_colour = 5;   // cyan
inline constexpr int32_t marked_element_pen_colour = 6;  // magenta

// The pen of the visible passes and the pen-colour setting
// (set_pen_colour's numbering); an empty setter changes nothing.
struct display_edge_pen {
  stretch_pen pen;
  std::function<void(int32_t colour)> set_colour;
  void colour(int32_t c) const {
    if (set_colour) set_colour(c);
  }
};

// The depth allowance of a marked face's dashed edges: the depth change
// between its nearest and farthest corner over their pixel distance, at
// least 5, plus 20.
int32_t marked_face_depth_allowance(const std::array<scan_end, 4>& p);

// elm_faces holds 4 node numbers a record, elm_face_count records.
void draw_face_edges_hidden(const display_edge_pen& pen, const mesh_line_tables& t,
                            std::span<const int32_t> elm_faces, int32_t elm_face_count, display_raster& d,
                            const raster_depth_scaling& s, int32_t two_sided_faces_flag);

}  // namespace hf::graphics
