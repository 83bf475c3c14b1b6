// The line editor's copy of a 2D curve and its picture in viewport 3: loading
// the copy from the store, setting the view box from a range of nodes,
// drawing the curve, marking nodes and colouring the segments up to the
// current node. The two colour records let the picture follow the current
// node and the range marks without redrawing the whole curve.
//
// Pen colours (set_pen_colour): 1 white, 2 red, 3 green, 8 black (erases:
// the curve area's background is black).
#pragma once

#include <cstdint>

#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

enum class editor_pen : int32_t { white = 1, red = 2, green = 3, black = 8 };

// Loads curve n of the store into the copy: status 1 when n < 1, 2 when n is
// above curve2d_count, 3 when the curve has no points (the copy is then left
// as it was); 0 done: drawn range 1 .. N, insertion point -1.
int32_t copy_2d_curve_to_editor(line_editor_session& s, curve_2d_store& store, int32_t n);

// True when the copy holds a curve that can be drawn: edited_curve in
// 1 .. curve2d_count and at least two points.
bool holds_valid_curve(const line_editor_session& s);

// Sets the view box from nodes first .. last (widened by 5% on each side and
// made square) and draws the whole curve white. Status 0 done (also without
// a window: the box is set); 1 no valid curve; 2 first >= last; 3 first < 1;
// 4 last > N. Both colour records are cleared first.
int32_t draw_curve_in_editor(line_editor_session& s, int32_t first, int32_t last);

// Shows (on 1) or removes (on 0) the green marker of node n. Status 0 done
// or nothing to do; 1 no valid curve; 2 n outside 1 .. N.
int32_t mark_curve_point(line_editor_session& s, int32_t n, int32_t on);

// Draws the segments between nodes a and b red (on 1) or white (on 0),
// only those whose colour changes. Status 0 done; 1 no valid curve;
// 2 a >= b; 3 a < 1; 4 b > N. The colour record follows even when nothing
// can be drawn.
int32_t highlight_curve_segments(line_editor_session& s, int32_t a, int32_t b, int32_t on);

// Draws the whole copy in its recorded colours with the marks of the marked
// nodes; nothing without a valid curve or a window.
void redraw_curve_in_editor(line_editor_session& s);

// Records n as the insertion point: status 1 when no curve was ever copied,
// 2 when n is outside 0 .. N; otherwise status is left as it was.
void set_insertion_point(line_editor_session& s, int32_t n, int32_t& status);

// The picture position (u, v) of node k (1 .. N) in viewport 3's unit square.
editor_point node_picture_position(const line_editor_curve_buffer& b, int32_t k);
// Draws, in the current pen, the segment from node k to node k + 1 and the
// octagon mark of node k (viewport 3 must be selected).
void draw_buffer_segment(line_editor_session& s, int32_t k);
void draw_node_mark(line_editor_session& s, int32_t k);
// The pen of segment k .. k + 1 by the colour record: red or white.
editor_pen segment_pen(const line_editor_curve_buffer& b, int32_t k);
// select_viewport(3): true when the picture can be drawn into.
bool select_editor_viewport(line_editor_session& s);
void set_editor_pen(line_editor_session& s, editor_pen p);

}  // namespace hf::geometry
