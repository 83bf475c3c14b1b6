// The shell normal picture ("condition n"): at the middle of every visible
// shell, an arrow along its normal, or a face-on symbol when the normal
// points within the cone angle of the viewer's line of sight.
#pragma once

#include "graphics/attributes/number_label_frame.h"

namespace hf::graphics {

struct display_item_call;

// The face-on symbol of a normal toward the viewer (kind 0: a square with a
// dot) or away from it (kind 1: a square with a cross), no point farther
// than 0.006 size from (x, y); strokes leaving the unit square are left out.
void draw_face_on_symbol(const attribute_picture_pen& pen, float x, float y, float size, int32_t kind);

// cone_angle in radians; 0 or less draws every normal as an arrow.
void display_shell_normals(const number_label_frame& f, const attribute_picture_pen& pen, float cone_angle);
void display_shell_normals(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
