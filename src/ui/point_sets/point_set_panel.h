// The "Point Set" panel: a small dynamic window of the widget toolkit from
// which the user loads, saves and edits the point set and runs the boundary
// and surface fits and the saving of their results as commands.
#pragma once

#include <cstdint>

namespace hf::ui {

struct pick_context;

// k = 0 only asks: 0 when the panel was never built, else its window id (0
// when closed). Otherwise builds the widgets on first use and opens the
// window when it is closed, emptying the point set: minus the new window id
// when it opened now, the id when it was already open, 0 when no window
// could be opened.
int32_t run_point_set_panel(pick_context& pc, int32_t k);

// The panel's event routine: every event of its window, the opening from the
// dialogues (an expose) and the close from the phase change.
void open_point_set_panel(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y);

// While the panel is open, asks the refresh pass to redraw the point-set
// markers (bit 16 of the pending refresh word).
void mark_point_set_redraw(pick_context& pc);

// The "Clear" action: the set, its tail, the picks and the journal emptied.
void clear_point_set(pick_context& pc);

// The window kind the panel holds, 0 when closed (the dispatcher's owner test).
int32_t point_set_panel_kind(const pick_context& pc);

}  // namespace hf::ui
