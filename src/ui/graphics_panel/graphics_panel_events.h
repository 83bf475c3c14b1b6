// Graphics Environment panel events: what a press on the panel starts, the
// page switch of the tabs, the states of each phase, and keeping the
// picture-mode, window and List Pt. buttons in line with the rest of the
// program.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// Handles one event of the panel window (kind 5): 1 when it was consumed,
// 0 when the reader goes on with it (typed characters, pointer motion).
int32_t handle_graphics_panel_event(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y);

// widget 0: gives the shown ID field the caret again; otherwise the Pick
// page's ID field follows the pick mode just pressed.
void switch_pick_id_field(window_interface& wi, int32_t widget);

// Phase 3 (part) or 4 (merge) sets the buttons usable in that phase; any
// phase then applies the settings common to all phases.
void set_panel_phase_states(window_interface& wi, int32_t phase);

// After a command may have changed the default display word or the picture
// target flags: the picture-mode and window buttons follow them.
void sync_picture_mode_buttons(window_interface& wi);
void sync_window_buttons(window_interface& wi);

// 1: a panel offering a list of points opened; 0: one closed (at the last
// the List Pt. choices are disabled and a selection of them moves away).
void set_list_point_availability(window_interface& wi, int32_t flag);

}  // namespace hf::ui
