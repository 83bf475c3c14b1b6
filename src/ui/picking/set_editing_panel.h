// The "Set Editing" panel: a small dynamic window of the widget toolkit,
// opened when the Graphics Environment's set-editing kind is chosen; its
// buttons choose Add, Remove or Toggle for the lasso, clear the set, save
// it as an "nset" command and load an existing node set.
#pragma once

#include <cstdint>

namespace hf::ui {

struct pick_context;

// Request 0: the panel's window kind (0 when closed). Otherwise opens it:
// the kind when it was open, the negative kind when it opened now (the
// caller then draws the markers).
int32_t run_set_editing_panel(pick_context& pc, int32_t request);

// One event of the panel's window (or an expose from the Graphics
// Environment panel, or the close of close_set_editing_panel).
void handle_set_panel_event(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y);

// Closes the panel when it is open.
void close_set_editing_panel(pick_context& pc);

// While the panel is open, asks the refresh pass to redraw the markers.
void request_set_panel_refresh(pick_context& pc);

}  // namespace hf::ui
