// Picks in the physical window and the curve builder's point list: a
// recorded pick fills a row, a press picks the row nearest the cursor, and
// a drag moves the current row under the mouse-action mode's constraint.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

struct pick_context;

// Puts a recorded pick into the current or a new row (while the point-list
// window is open); force 1 ignores "Confirm Selection".
void fill_point_list_row(pick_context& pc, float x, float y, float z, int32_t force);

// The row nearest the pick ray of pointer pixel (px, py) with the window's
// pixel-to-drawing scales and the pick depth half-width d; best is the best
// squared distance so far (in and out). The row number, 0 when none.
int32_t pick_point_list_entry(pick_context& pc, int32_t px, int32_t py, float sx, float sy, float d, float& best);

// The last row whose three coordinates are defined that is nearest (ties to
// the later row) the ray origin + t direction; 0 when none is nearer than best.
int32_t nearest_point_list_entry(pick_context& pc, const std::array<float, 3>& origin,
                                 const std::array<float, 3>& direction, float& best, float& x, float& y, float& z);

// status 0 and the current row's coordinates while the window is open and
// the row is complete; status 1 otherwise.
void get_current_point_coordinates(pick_context& pc, float& x, float& y, float& z, int32_t& status);
// While the window is open: the current row takes the point (the picture is
// redrawn) and the widget shows the row anew.
void set_current_point_coordinates(pick_context& pc, float x, float y, float z);

// Drags the current row while the button pressed at (px, py) is held.
void drag_current_point(pick_context& pc, int32_t px, int32_t py);

}  // namespace hf::ui
