// The looks of the line editor's buttons and range fields: lit while the
// pointer is over them, and the button of the current range mode (ZOOM or
// DELETE) in blue.
#pragma once

#include <cstdint>

#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

// The box of a control that draw_control knows (4 to 11, 21 to 23):
// left, bottom, right, top in drawing units; false for any other identifier.
bool control_box(const line_editor_state& st, int32_t control, float& x1, float& y1, float& x2, float& y2);

// c > 0 draws control c lit, c < 0 draws control -c unlit; identifiers
// without a box draw nothing.
void draw_control(line_editor_session& s, int32_t c);

}  // namespace hf::geometry
