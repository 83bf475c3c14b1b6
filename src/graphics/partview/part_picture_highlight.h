// The highlight of the marked index region on the pictures of the current
// block part: what it keeps between pictures, and the call that brings it up
// to date after the marks changed or after a window's picture was drawn
// afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/window_segments.h"
#include "graphics/wireframe/highlight_state.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"

namespace hf::graphics {

// Kept for the run: the colour codes (14 words a reduced node, sized only
// while a window shows a picture of the part), the state of the highlight
// buffers, the kind of each window's picture (2 line, 4 recorded display,
// 0 none yet) and the recorded display pictures.
struct part_highlight_pictures {
  highlight_state_tables state;
  std::vector<int32_t> codes;
  int64_t code_nodes = 0;  // the reduced nodes the codes are laid out for
  int32_t physical_kind = 0, computational_kind = 0;
  stored_part_picture physical, computational;
};

// draw_current_part with the three codes `code` (0 the marks changed, -2 /
// -3 the physical / computational picture was drawn afresh) over the
// windows that show a picture of the part: display pictures recoloured from
// their records, line pictures redrawn from the projected points of
// `points` (null: line pictures are left alone). Codes of another lattice
// are dropped. Returns the polylines drawn.
int64_t draw_part_highlight(graphics_state& g, run::run_context& rc, const part::part_phase_state& st,
                            part_highlight_pictures& h, const part_picture_state* points, int32_t code);
// The same with three codes: an index position (i, j, k), at most one of
// them positive, highlights that reduced plane; (-1, -1, -1) withdraws it.
int64_t draw_part_highlight(graphics_state& g, run::run_context& rc, const part::part_phase_state& st,
                            part_highlight_pictures& h, const part_picture_state* points, int32_t i, int32_t j,
                            int32_t k);

}  // namespace hf::graphics
