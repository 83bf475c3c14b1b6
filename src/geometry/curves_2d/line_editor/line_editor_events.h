// The line editor's event handling: the hit test of its controls and the
// handler that turns each event of its window (pointer, buttons, typed
// characters, exposes) into the editor's actions. The command-line reader
// calls it between two command lines; the editor has no loop of its own.
#pragma once

#include <cstdint>

#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

// The control under (x, y), drawing units of the window; 0 for none. Every
// comparison is strict: a point on an edge hits nothing.
int32_t find_control_at(const line_editor_session& s, float x, float y);

// type, value, x, y as read_event delivers them (screen pixels, y upward).
void handle_line_editor_event(line_editor_session& s, int32_t type, int32_t value, int32_t x, int32_t y);

// The node strip's arrows, green when lit, red when not.
void draw_previous_arrow(line_editor_session& s, int32_t lit);
void draw_next_arrow(line_editor_session& s, int32_t lit);

// edld: loads curve n of the store into the editor's copy and draws it over
// all its nodes; drawing opens the editor's window when it is not open. A
// window already open is set up afresh for the new curve (closed and opened
// again), after the insertion it was taking is queued. Returns the status of
// copy_2d_curve_to_editor (0 loaded).
int32_t load_curve_into_editor(line_editor_session& s, curve_2d_store& store, int32_t n);

}  // namespace hf::geometry
