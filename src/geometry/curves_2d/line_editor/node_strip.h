// The line editor's node strip: the ruler of node slots along the bottom of
// the window with the current-node marker, the label band with the first,
// current and last node of the page, the page arithmetic, and the routines
// that make a node current from the strip and keep the panels and the
// curve's colouring in step with it.
//
// Nodes run 0 .. node_count; node 0 is the position before the first point,
// so the ruler has N + 1 positions cut into pages of shown_slots slots. The
// strip is redrawn whole only by the window's redraw; otherwise a label is
// redrawn only when its number changes and the marker moves by painting over
// its old slot.
#pragma once

#include <cstdint>

#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

// The number of 6-pixel slots that fit the ruler (at least 1).
int32_t node_slots_that_fit(const line_editor_state& st);
// The width of one slot of the current page and the x of slot s's left edge.
float node_slot_width(const line_editor_state& st);
float node_slot_left(const line_editor_state& st, int32_t slot);

// The current-node marker at a slot of the page (the flag is not used), and
// its erasure with the ruler's background: grey, or when lit white with the
// ZOOM (red, upper half) and DELETE (black, lower half) bands the slot's
// node lies in.
void draw_node_marker(line_editor_session& s, int32_t slot, int32_t flag);
void erase_node_marker(line_editor_session& s, int32_t slot, int32_t lit, int32_t in_zoom, int32_t in_delete);

// Replace the number old_number by new_number in the middle, at the left and
// at the right of the label band.
void draw_current_node_label(line_editor_session& s, int32_t new_number, int32_t old_number);
void draw_first_node_label(line_editor_session& s, int32_t new_number, int32_t old_number);
void draw_last_node_label(line_editor_session& s, int32_t new_number, int32_t old_number);

// The ruler lit (non-zero: white, with the range bands) or unlit (grey),
// then the marker of the current node.
void draw_node_ruler(line_editor_session& s, int32_t lit);

// Makes node n current (clamped to 0 .. node_count). lit is 1 when the ruler
// is lit, 0 when not, -1 to force the update when n is already current (then
// treated as 0).
void go_to_node(line_editor_session& s, int32_t n, int32_t lit);

// -1 turns one page back, +1 one page forward; other values do nothing.
void page_node_strip(line_editor_session& s, int32_t direction);

// Makes node n current in the panels and the curve picture (not in the
// strip): a pending insertion is queued first when INSERT is active.
void move_to_node(line_editor_session& s, int32_t n);

}  // namespace hf::geometry
