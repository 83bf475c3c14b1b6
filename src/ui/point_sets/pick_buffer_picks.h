// The pick buffer as the point-set panel fills it: recorded picks appended
// with their marker and their journal entry, the marker suppression of the
// list-point pick, and the flush of the buffer into the point set.
#pragma once

#include <cstdint>

namespace hf::geometry {
struct pick_buffer;
}

namespace hf::ui {

struct pick_context;

// Empties the pick buffer the first time any pick-buffer operation runs;
// every operation below calls it first.
void init_point_selection_once(pick_context& pc);

// The buffer of the point-set panel (initialised once).
[[nodiscard]] geometry::pick_buffer& point_pick_buffer(pick_context& pc);

// k = -1 reads the suppression word; any other k stores it. Returns the old
// value. While it is 1 append_pick does nothing.
int32_t get_set_marker_suppress(pick_context& pc, int32_t k);

// Appends a pick of object kind (0 surface, 1..4 boundary 1..4, any other
// kind no bit): brings the last pick's undo_snapshot bit up to date, flushes
// a full buffer into the set, stores the pick, draws its marker in the
// physical window (when it exists) and records journal step 2 with x, y, z.
// Nothing while the suppression word is 1.
void append_pick(pick_context& pc, float x, float y, float z, int32_t kind);

// Flushes the buffer into the point set of ws_slot::point_sets. A pick step of
// the edit journal (appended or removed) no longer names a pick once the buffer
// is emptied, so it is cleared. False (nothing changed, a beep) when the slot
// cannot grow; true otherwise, also for an empty buffer.
[[nodiscard]] bool flush_point_picks(pick_context& pc);

}  // namespace hf::ui
