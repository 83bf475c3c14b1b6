// The last pick (a current and a previous slot) and the routing of a
// recorded pick to the point list or the point-set panel's pick buffer.
#include "ui/picking/last_pick.h"

#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"

namespace hf::ui {

void save_restore_pick_marker(pick_context& pc, int32_t& op, float& x, float& y, float& z) {
  last_pick_record& r = pc.picks.core.last_pick;
  switch (op) {
    case 1:
      r.previous = r.current;
      r.current = {1, x, y, z};
      break;
    case 0:
      r.previous = r.current;
      r.current.flag = 0;
      break;
    case -1:
    case -2: {
      const last_pick_slot& s = op == -1 ? r.current : r.previous;
      op = s.flag;
      x = s.x, y = s.y, z = s.z;
      break;
    }
    default:
      break;
  }
}

void record_picked_point(pick_context& pc, float x, float y, float z, int32_t force) {
  const picked_point_collectors& c = pc.picks.core.collectors;
  if (!c.point_list_window_current || c.point_list_window_current() == 0) {
    if (c.point_set_panel_open && c.point_set_panel_open() != 0 && c.append_pick) c.append_pick(x, y, z);
    return;
  }
  int32_t op = 1;
  save_restore_pick_marker(pc, op, x, y, z);
  if (c.fill_point_list_row) c.fill_point_list_row(x, y, z, force);
}

}  // namespace hf::ui
