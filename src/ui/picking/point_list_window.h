// The "Point List" window (icon title "Pick"): the curve builder's dialogue.
// It shows the rows of the point list in a list widget, offers the end
// derivatives (spline) or the two surfaces (intersection curve), confirms
// picks and saves the curve by number or appended to the current curve.
#pragma once

#include <cstdint>

namespace hf::ui {

struct pick_context;

// k = 0 asks: 0 when never built, else the window kind (0 while closed).
// k != 0 builds the widgets once and opens the window when closed: minus the
// new kind after opening, the kind when it was open already.
int32_t build_pick_menu(pick_context& pc, int32_t k);
// True while the window is open.
[[nodiscard]] bool point_list_window_open(pick_context& pc);
// Makes the window current; false when it is not open.
bool make_point_list_window_current(pick_context& pc);

// One event of the window (event types of the window interface).
void run_point_list_panel(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y);

// A picked surface offered to the active surface field.
void offer_surface_number(pick_context& pc, int32_t s);

// The number of the current three-dimensional curve; 0 or less when none.
[[nodiscard]] int32_t current_curve3d_number(pick_context& pc);

// The window's "Confirm Selection" switch.
[[nodiscard]] bool point_list_confirm_selection(pick_context& pc);

}  // namespace hf::ui
