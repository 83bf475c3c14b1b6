// The highlight of the part's display pictures: the recorded ranges whose
// colour differs between the building and the shown buffer are drawn again
// in the new colour, the node marks thick in red, and one reduced index
// plane in white; nothing is projected again.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/picture/window_segments.h"
#include "graphics/wireframe/highlight_pen.h"
#include "graphics/wireframe/highlight_state.h"

namespace hf::graphics {

// Face ranges (when the store has them), then edge ranges, direction by
// direction; a range back at colour 0 takes its first record's parameter.
void recolour_highlight(highlight_pen& pen, const highlight_space& s, const highlight_buffer& building,
                        const highlight_buffer& shown, const stored_part_picture& store);
// Line width 2, every record of the node range of each node flagged 1,
// then line width 1; in the current pen.
void draw_thick_node_segments(highlight_pen& pen, const highlight_space& s, std::span<const int32_t> flags,
                              const stored_part_picture& store);
// Black thick over the shown marks, then their records again in the colour
// of graphics parameter 1.
void erase_node_highlight(highlight_pen& pen, const highlight_space& s, std::span<const int32_t> shown_flags,
                          const stored_part_picture& store);
// The ranges of plane p of direction d that the shown region does not
// claim: mode 1 in white, mode 0 each in its first record's parameter.
// A plane outside 1 to the reduced count draws nothing.
void draw_plane_ranges(highlight_pen& pen, const highlight_space& s, const highlight_buffer& shown,
                       const stored_part_picture& store, int d, int32_t p, int32_t mode);

}  // namespace hf::graphics
