// draw_current_part: keeps the highlight of the marked index region, its
// node marks and one reduced index plane up to date on the two pictures of
// the current part, the physical window (viewport 1) and the computational
// window (viewport 2). A display picture is recoloured from its records, a
// line picture redrawn from its projected points.
#pragma once

#include <cstdint>

#include "graphics/picture/window_segments.h"
#include "graphics/wireframe/highlight_state.h"
#include "graphics/wireframe/line_highlight.h"
#include "part/highlight/highlight_marks.h"

namespace hf::graphics {

// A window's picture of the part: kind 2 line picture (its points), kind 4
// display picture (its records), any other kind draws nothing.
struct part_highlight_window {
  int32_t kind = 0;
  line_picture lines;
  const stored_part_picture* store = nullptr;
};

struct part_highlight_context {
  graphics_state& g;
  const run::common_settings& settings;
  highlight_state_tables& state;
  const part::highlight_marks& marks;
  const highlight_space& space;
  highlight_codes codes;  // 14 N words
  part_highlight_window physical, computational;
  int32_t current_part_shown = 1;
  int64_t polylines_drawn = 0;  // what the calls drew, for the record
};

// (0, 0, 0) full update of both windows, (-4, -4, -4) of the physical one
// only; (-2, -2, -2) / (-3, -3, -3) after the physical / computational
// picture was drawn afresh; (-1, -1, -1) withdraws the plane; three values
// not all equal withdraw the plane and highlight plane i, else j, else k
// (the first of 1 or more, within the reduced count). Returns 0 when no
// window could be had.
int32_t draw_current_part(part_highlight_context& c, int32_t i, int32_t j, int32_t k);

}  // namespace hf::graphics
