// The last pick and the routing of recorded picks: every pick keeps its
// point as the last pick, or records it, which hands it to the open
// collector of picked points (the curve builder's point list, else the
// point-set panel's pick buffer).
#pragma once

#include <cstdint>

namespace hf::ui {

struct pick_context;

// op 1 records (previous := current; current := 1 and x, y, z); op 0
// clears (previous := current; current flag 0, coordinates kept); op -1
// returns the current slot in op, x, y, z, op -2 the previous one. Other
// ops do nothing.
void save_restore_pick_marker(pick_context& pc, int32_t& op, float& x, float& y, float& z);

// Hands a picked point to the point list when its window is open (keeping
// it as the last pick), else to the point-set panel's pick buffer when that
// is open; with neither open nothing changes. force = 1 ignores the point
// list's "Confirm Selection".
void record_picked_point(pick_context& pc, float x, float y, float z, int32_t force);

}  // namespace hf::ui
