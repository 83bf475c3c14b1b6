// Node selection on the line editor's ruler: the left drag of the current
// node, the right drag of the ZOOM or DELETE range with the incremental
// painting of its band, and the ZOOM and DELETE actions.
#pragma once

#include <cstdint>

#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

// The node under pointer x px (drawing units), limited to 0 .. node_count.
int32_t node_under_pointer(const line_editor_session& s, float px);

// The current node follows the pointer until the left button is released;
// px returns the last pointer x. An event stream that ends first cancels the
// drag: the node current at the press is made current again.
void drag_current_node(line_editor_session& s, float& px);
// The range of mode (9 ZOOM, 8 DELETE) is swept from the current node until
// the right button is released; an ended event stream restores the range.
void drag_range(line_editor_session& s, float& px, int32_t mode);
// Repaints the band of mode on page slots min(from, to) + 1 .. max(from, to).
void paint_range_bands(line_editor_session& s, int32_t mode, int32_t from, int32_t to);

void zoom_to_range(line_editor_session& s);
// Deletes the DELETE range from the copy and queues its DLD command, after
// the ILD command of points still waiting in the INSERT panel.
void delete_range(line_editor_session& s);
void clear_curve_area(line_editor_session& s);

}  // namespace hf::geometry
