// Node edits of the line editor's copy of the curve: a point inserted after
// the insertion point, a range of nodes removed, one node replaced, each with
// the least redrawing that keeps the picture right. The 2D curve store is
// changed only through the generated commands.
#pragma once

#include <cstdint>

#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

// Inserts (x, y) after the insertion point, which then moves onto the new
// node. Status 1 when no curve is loaded; an insertion point outside 0 .. N
// is taken as the nearest end of that range.
void insert_buffer_point(line_editor_session& s, float x, float y, int32_t& status);
// Removes nodes first .. last with their marks and segment colours. Status 1
// no curve loaded, 2 first < 1 or last > N, 3 first > last; nothing drawn.
void delete_buffer_points(line_editor_session& s, int32_t first, int32_t last, int32_t& status);
// Replaces node `node`; status 1 when it is outside 1 .. N.
void move_buffer_point(line_editor_session& s, int32_t node, float x, float y, int32_t& status);
// move_buffer_point, then the MLD command is queued.
void edit_editor_point(line_editor_session& s, int32_t node, float x, float y, int32_t& status);
// Node `node`'s coordinates; x and y are left alone outside 1 .. N.
void get_buffer_point(const line_editor_session& s, int32_t node, float& x, float& y);
int32_t editor_point_count(const line_editor_session& s);

}  // namespace hf::geometry
