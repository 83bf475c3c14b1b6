// The pick buffer as the point-set panel fills it: a recorded pick is
// appended with its marker and its journal step, unless the list-point pick
// suppresses it; a full buffer, a Load and a Save flush it into the set.
#include "ui/point_sets/pick_buffer_picks.h"

#include "geometry/fitting/pick_buffer.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "run/run_context.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/curve_builder_drawing.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_markers.h"
#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/point_set_queries.h"
#include "ui/point_sets/point_set_store.h"

namespace hf::ui {

namespace pick_buffer_picks_detail {

// The colour code of a new pick's marker (entry 1 of the colour table).
constexpr int32_t new_pick_colour_code = 7;

void draw_new_pick_marker(pick_context& pc, float x, float y, float z) {
  if (!marker_drawing_mode(pc, 1)) return;
  graphics::set_face_direction_colour(pc.g, new_pick_colour_code);
  const std::array<float, 2> p = point_set_marker_pixel(pc, x, y, z);
  draw_square_marker(p[0], p[1]);
  (void)marker_drawing_mode(pc, 0);
}

}  // namespace pick_buffer_picks_detail

void init_point_selection_once(pick_context& pc) {
  point_store_state& s = pc.picks.points.store;
  if (s.picks_initialised != 0) return;
  s.picks.pick_count = 0;
  s.picks_initialised = 1;
}

geometry::pick_buffer& point_pick_buffer(pick_context& pc) {
  init_point_selection_once(pc);
  return pc.picks.points.store.picks;
}

int32_t get_set_marker_suppress(pick_context& pc, int32_t k) {
  init_point_selection_once(pc);
  int32_t& word = pc.picks.points.store.marker_suppress;
  const int32_t old = word;
  if (k != -1) word = k;
  return old;
}

void append_pick(pick_context& pc, float x, float y, float z, int32_t kind) {
  init_point_selection_once(pc);
  point_set_state& ps = pc.picks.points;
  if (ps.store.marker_suppress == 1) return;
  geometry::pick_buffer& b = ps.store.picks;
  namespace pb = geometry::point_bits;

  if (b.pick_count > 0) {
    const int32_t edited = current_edited_object(ps);
    const int32_t a = edited >= 0 && edited <= 4 ? geometry::object_bit_array(edited) : pb::in_surface;
    b.set_bit(pb::undo_snapshot, b.pick_count, b.bit(a, b.pick_count));
  }
  if (b.pick_count >= geometry::pick_buffer_capacity && !flush_point_picks(pc)) return;

  const int32_t i = ++b.pick_count;
  const auto at = static_cast<size_t>(i - 1);
  b.x[at] = x;
  b.y[at] = y;
  b.z[at] = z;
  for (int32_t a = 1; a <= 6; ++a) b.set_bit(a, i, false);
  if (kind >= 0 && kind <= 4) {
    b.set_bit(pb::in_surface, i, true);
    if (kind > 0) b.set_bit(geometry::object_bit_array(kind), i, true);
  }
  pick_buffer_picks_detail::draw_new_pick_marker(pc, x, y, z);
  edit_journal(pc, journal_op::pick_appended, 0, x, y, z);
}

bool flush_point_picks(pick_context& pc) {
  geometry::pick_buffer& b = point_pick_buffer(pc);
  if (b.pick_count == 0) return true;
  if (!geometry::flush_picks_to_set(b, pc.run.ws)) {
    beep(pc.wi);
    return false;
  }
  // The journal's pick step names a pick that is now a point of the set:
  // undoing it would drop nothing and a second Undo would add a copy.
  clear_pick_journal_step(pc);
  return true;
}

}  // namespace hf::ui
