// The lasso of the set-editing panel: records the freehand outline while
// button 1 is held (drawn in exclusive-or), fills it into a pixel mask on
// release, and adds, removes or toggles the merged nodes that the last
// picture shows inside it.
#include "ui/picking/lasso_selection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "platform/display/display.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/lasso_outline.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_editing_record.h"
#include "ui/picking/set_markers.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace lasso_selection_detail {

namespace ev = platform::window::event;

constexpr int32_t mask_shown_microseconds = 800'000;
constexpr int32_t drag_threshold_pixels = 2;

// One bit a merged number 0..N (a tenth of the memory of a byte each, so
// that a lasso over a million nodes touches little fresh memory).
class merged_bits {
 public:
  explicit merged_bits(size_t size) : words_((size + 63) / 64, 0) {}
  bool test(size_t m) const { return ((words_[m >> 6] >> (m & 63)) & 1u) != 0; }
  void set(size_t m) { words_[m >> 6] |= uint64_t{1} << (m & 63); }
  void clear(size_t m) { words_[m >> 6] &= ~(uint64_t{1} << (m & 63)); }

 private:
  std::vector<uint64_t> words_;
};

// Where each merged number lies: its window pixel (from the first node
// carrying it; kept for the merged numbers inside only, the others are
// never read) and whether that pixel is inside the mask on the visible
// surface. Index m, 1..N.
struct merged_positions {
  std::unique_ptr<float[]> xy;  // x, y of m at 2 m, 2 m + 1
  merged_bits inside;
  explicit merged_positions(size_t size) : xy(std::make_unique_for_overwrite<float[]>(2 * size)), inside(size) {}
  float x(int32_t m) const { return xy[2 * static_cast<size_t>(m)]; }
  float y(int32_t m) const { return xy[2 * static_cast<size_t>(m) + 1]; }
};

merged_positions locate_merged_nodes(pick_context& pc, const merged_node_table& t, const pixel_mask& mask,
                                     const lasso_pixel_mapping& map) {
  const size_t size = static_cast<size_t>(t.node_count) + 1;
  merged_positions p(size);
  merged_bits seen(size);
  const graphics::screen_projector project(pc.g.view, pc.g.matrix, pc.g.view.perspective_angle,
                                           pc.g.view.zoom_factor);
  // Cylindrical and spherical parts are tested in their own coordinates;
  // otherwise the projection above is the one the raster test needs.
  const int32_t kind = part_coordinate_kind(pc);
  const bool cartesian = kind != 2 && kind != 3;
  const depth_raster_map& raster = pc.picks.core.raster;
  // Without a raster every point passes the visibility test, and without
  // the view's screen shift the projection is the shifted one.
  const bool every_point_visible = raster.present == 0;
  const bool shifted = pc.g.view.shift_mode == 1;
  for (int32_t n = 1; n <= t.node_count; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    const int32_t m = t.merged[i];
    if (m < 1 || m > t.node_count || seen.test(static_cast<size_t>(m))) continue;
    seen.set(static_cast<size_t>(m));
    const graphics::screen_point projected = project(t.x[i], t.y[i], t.z[i]);
    const graphics::screen_point s = shifted ? graphics::with_screen_shift(pc.g.view, projected) : projected;
    if (s.depth >= graphics::far_depth) continue;
    const float u = s.u, v = s.v;
    const float fx = map.a * u + map.b, fy = map.c * v + map.d;
    if (!(std::fabs(fx) < 1.0e9f) || !(std::fabs(fy) < 1.0e9f)) continue;
    const int32_t px = static_cast<int32_t>(fx), py = static_cast<int32_t>(fy);
    if (!mask.test(px, py)) continue;
    if (!every_point_visible) {
      const int32_t visible = cartesian ? screen_point_visible_in_raster({u, v, s.depth}, raster)
                                        : point_visible_in_raster(pc, t.x[i], t.y[i], t.z[i], raster);
      if (visible == 0) continue;
    }
    p.inside.set(static_cast<size_t>(m));
    p.xy[2 * static_cast<size_t>(m)] = fx;
    p.xy[2 * static_cast<size_t>(m) + 1] = fy;
  }
  return p;
}

// Member bit n of the set (bit numbering of get_packed_bit), n >= 1.
bool member_bit(std::span<const int32_t> bits, int32_t n) {
  const auto k = static_cast<size_t>(n / 32);
  return k < bits.size() && ((static_cast<uint32_t>(bits[k]) >> (31 - n % 32)) & 1u) != 0;
}
void set_member_bit(std::span<int32_t> bits, int32_t n, bool on) {
  const auto k = static_cast<size_t>(n / 32);
  if (k >= bits.size()) return;
  const uint32_t mask = 1u << (31 - n % 32);
  const auto w = static_cast<uint32_t>(bits[k]);
  bits[k] = static_cast<int32_t>(on ? w | mask : w & ~mask);
}

// Calls f(n) for every n = 1..N whose bit is set (bit numbering of
// get_packed_bit, bit n - offset for n), in rising order, a word of
// clear bits at a time.
template <class F>
void for_each_set_bit(std::span<const int32_t> bits, int32_t offset, int32_t count, F f) {
  for (size_t k = 0; k < bits.size(); ++k) {
    uint32_t w = static_cast<uint32_t>(bits[k]);
    while (w != 0) {
      const int32_t b = std::countl_zero(w);
      w &= ~(0x80000000u >> b);
      const int64_t n = int64_t{32} * static_cast<int64_t>(k) + b + offset;
      if (n > count) return;
      if (n >= 1) f(static_cast<int32_t>(n));
    }
  }
}

// The markers of one lasso step, gathered for one batch. A batch's markers
// commute, and a marker repeated in one batch paints what it paints once
// (copy) or, by exclusive-or, what it paints once when it comes an odd
// number of times and nothing when even. The polyline service takes each
// corner coordinate plus 0.5, truncated, so two markers whose centres give
// the same whole pixels at every corner draw the same squares: markers at
// the same whole pixel c (the corners then at c - 2, c - 1, c + 1, c + 2)
// (c at least 2) are kept once, or by the parity of their count, in a bit
// plane over the mask's pixels. Markers elsewhere, and every marker under
// another raster operation, go to the batch as they come.
class marker_thinning {
 public:
  marker_thinning(int32_t width, int32_t height) {
    const platform::window::window_record* rec = platform::window::get_current_window_record();
    const int rop = rec != nullptr && rec->dc != 0 ? platform::display::get_rop2(rec->dc) : 0;
    namespace r2 = platform::display::r2;
    parity_ = rop == r2::xor_pen || rop == r2::not_;
    const bool once = rop == r2::copy_pen || rop == r2::nop || rop == r2::black || rop == r2::white ||
                      rop == r2::not_pen;
    if (!parity_ && !once) return;
    width_ = std::max(width, 0) + 1;
    height_ = std::max(height, 0) + 1;
    plane_.assign((static_cast<size_t>(width_) * static_cast<size_t>(height_) + 63) / 64, 0);
  }
  void add(float x, float y) {
    int32_t cx = 0, cy = 0;
    if (plane_.empty() || !whole_corners(x, cx) || !whole_corners(y, cy) || cx >= width_ || cy >= height_) {
      batch_.add(x, y);
      return;
    }
    const size_t at = static_cast<size_t>(cy) * static_cast<size_t>(width_) + static_cast<size_t>(cx);
    uint64_t& word = plane_[at >> 6];
    const uint64_t bit = uint64_t{1} << (at & 63);
    if (parity_) {
      word ^= bit;
    } else if ((word & bit) == 0) {
      word |= bit;
      batch_.add(x, y);
    }
  }
  // Draws the markers kept and forgets them.
  void draw() {
    const auto w = static_cast<size_t>(width_);
    for (size_t k = 0; k < plane_.size(); ++k) {
      uint64_t word = plane_[k];
      plane_[k] = 0;
      while (parity_ && word != 0) {
        const size_t at = 64 * k + static_cast<size_t>(std::countr_zero(word));
        word &= word - 1;
        batch_.add(static_cast<float>(at % w), static_cast<float>(at / w));
      }
    }
    batch_.draw();
  }

 private:
  // The whole pixel c of a coordinate whose corners at half sizes 1 and 2
  // fall on c - 2, c - 1, c + 1 and c + 2, not below 0; false for another.
  // Below 4096 each corner is computed within 2^-11 of its exact value, so
  // a centre whose v + 0.5 lies 1/256 or more from a whole number needs no
  // corner computed; the others are computed as the polyline service does.
  static bool whole_corners(float v, int32_t& c) {
    if (!(v >= 1.5f && v < 1.0e6f)) return false;
    const auto pixel = [](float a) { return static_cast<int32_t>(a + 0.5f); };
    c = pixel(v);
    const float f = (v + 0.5f) - static_cast<float>(c);
    if (v >= 2.5f && v < 4096.0f && f >= 1.0f / 256 && f <= 255.0f / 256) return true;
    return (pixel(v - 2.0f) == c - 2) & (pixel(v - 1.0f) == c - 1) & (pixel(v + 1.0f) == c + 1) &
           (pixel(v + 2.0f) == c + 2);
  }
  square_marker_batch batch_;
  std::vector<uint64_t> plane_;  // bit at of the whole pixel (at mod width_, at / width_)
  int32_t width_ = 0, height_ = 0;
  bool parity_ = false;
};

// The corners of the quadrilateral faces of the last merged picture (the
// interface and element-selection pictures leave them in picture_items),
// four node numbers a face; empty outside the merge phase.
std::span<const int32_t> picture_face_corners(pick_context& pc) {
  merge::merge_session* session = pc.merge_phase();
  const int64_t faces = session ? session->phase().labels.interface_item_count : 0;
  if (faces <= 0) return {};
  const std::span<const int32_t> items = pc.run.ws.array(run::ws_slot::picture_items);
  return items.first(static_cast<size_t>(std::min<int64_t>(4 * faces, static_cast<int64_t>(items.size()) / 4 * 4)));
}

// Changes the member bits of the nodes (selection type 1). Nothing here
// resizes the work space, so the spans stay valid throughout.
void apply_lasso_to_nodes(pick_context& pc, const pixel_mask& mask, const lasso_pixel_mapping& map) {
  const merged_node_table t = read_merged_node_table(pc);
  if (t.node_count <= 0) return;
  (void)setup_depth_raster_map(pc);
  const merged_positions pos = locate_merged_nodes(pc, t, mask, map);
  const std::span<const int32_t> pickable = pc.run.ws.array(run::ws_slot::node_display_bits);
  const std::span<int32_t> bits = set_member_bits(pc);
  const size_t size = static_cast<size_t>(t.node_count) + 1;
  const auto merged_of = [&](int32_t n) {
    const int32_t m = t.merged[static_cast<size_t>(n - 1)];
    return m >= 1 && m <= t.node_count ? m : 0;
  };
  // The merged numbers of the members before the lasso.
  merged_bits old(size);
  for_each_set_bit(bits, 0, t.node_count, [&](int32_t n) {
    if (const int32_t m = merged_of(n); m != 0) old.set(static_cast<size_t>(m));
  });
  marker_thinning markers(mask.width, mask.height);
  const auto op = static_cast<set_operation>(set_editing_record_word(pc, set_editing_word::set_operation));
  // The corner nodes of the faces the last picture drew (node numbers, four
  // a face), which count whether or not their own bit marks them shown.
  const std::span<const int32_t> faces = picture_face_corners(pc);
  if (op == set_operation::add || op == set_operation::toggle) {
    // A node joins when its merged number is inside and not yet in the set;
    // the first node joining for a merged number draws its one marker.
    merged_bits marked(size);
    const auto add_if_inside = [&](int32_t n) {
      const int32_t m = merged_of(n);
      const auto k = static_cast<size_t>(m);
      if (m == 0 || old.test(k) || !pos.inside.test(k)) return;
      set_member_bit(bits, n, true);
      if (marked.test(k)) return;
      marked.set(k);
      markers.add(pos.x(m), pos.y(m));
    };
    for_each_set_bit(pickable, 1, t.node_count, add_if_inside);
    for (const int32_t n : faces) {
      if (n >= 1 && n <= t.node_count) add_if_inside(n);
    }
    markers.draw();
  }
  if (op == set_operation::remove || op == set_operation::toggle) {
    for_each_set_bit(bits, 0, t.node_count, [&](int32_t n) {
      const auto m = static_cast<size_t>(merged_of(n));
      if (m != 0 && old.test(m) && pos.inside.test(m)) set_member_bit(bits, n, false);
    });
    // What stays in old: the merged numbers whose nodes all left the set.
    for_each_set_bit(bits, 0, t.node_count, [&](int32_t n) {
      if (const int32_t m = merged_of(n); m != 0) old.clear(static_cast<size_t>(m));
    });
    int32_t highest = 0;
    for (int32_t n = 1; n <= t.node_count; ++n) {
      const int32_t m = merged_of(n);
      if (m <= highest) continue;
      highest = m;
      if (old.test(static_cast<size_t>(m))) markers.add(pos.x(m), pos.y(m));
    }
    markers.draw();
  }
}

}  // namespace lasso_selection_detail

lasso_pixel_mapping current_lasso_mapping(pick_context& pc) {
  lasso_pixel_mapping map{pc.g.device.x_scale, pc.g.device.x_offset, pc.g.device.y_scale, pc.g.device.y_offset};
  const int32_t mode = pc.wi.mouse_actions.read_depth_pictures ? pc.wi.mouse_actions.read_depth_pictures().display_mode_word : 0;
  if (mode == 6 && setup_depth_raster_map(pc) == 1) {
    const depth_raster_map& r = pc.picks.core.raster;
    map = {r.cu2, r.c1b + r.c2b, r.rv2, r.r1b + r.r2b};
  }
  return map;
}

void apply_lasso_to_set(pick_context& pc, const pixel_mask& mask, const lasso_pixel_mapping& map) {
  if (set_editing_record_word(pc, set_editing_word::selection_type) == 1)
    lasso_selection_detail::apply_lasso_to_nodes(pc, mask, map);
}

void erase_lasso(pick_context& pc, const pixel_mask& mask) {
  erase_lasso_outline(pc, pc.picks.sets.lasso, mask);
  graphics::set_xor_drawing(pc.g, 0);
}

void cancel_lasso(pick_context& pc) {
  lasso_recorder_state& l = pc.picks.sets.lasso;
  if (l.recording) {
    lasso_feedback_on(pc);
    redraw_lasso_outline(l);
  }
  l.recording = false;
  l.points.clear();
  graphics::set_xor_drawing(pc.g, 0);
}

void record_lasso_event(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y) {
  namespace d = lasso_selection_detail;
  namespace ev = platform::window::event;
  lasso_recorder_state& l = pc.picks.sets.lasso;
  if (type == ev::left_button && value == 1) {
    start_lasso_outline(l, x, y);
    return;
  }
  if (!l.recording || l.points.size() < 2) return;
  if (type == ev::pointer_x || type == ev::pointer_y) {
    (void)extend_lasso_outline(pc, l, x, y);
    return;
  }
  if (type != ev::left_button || value != 0) return;
  pixel_mask mask;
  if (close_lasso_outline(pc, l, mask) >= 3) {
    apply_lasso_to_set(pc, mask, current_lasso_mapping(pc));
    flush_lasso_drawing(pc);
    pause_microseconds(pc.wi, d::mask_shown_microseconds);
    erase_lasso(pc, mask);
  } else {
    redraw_lasso_outline(l);
  }
  graphics::set_xor_drawing(pc.g, 0);
  l.points.clear();
}

void lasso_select_set_members(pick_context& pc, int32_t x, int32_t y) {
  namespace d = lasso_selection_detail;
  namespace ev = platform::window::event;
  namespace pw = platform::window;
  window_interface& wi = pc.wi;
  if (get_window_handle(wi.registry, -kind_number(window_kind::physical)) == 0) return;
  if (pc.picks.sets.panel_window_kind == 0 || set_editing_record_word(pc, set_editing_word::selection_type) != 1) return;
  // The model may have grown since the set was last fitted: the words the
  // bit set gains are cleared before anything reads them.
  if (!fit_set_to_model(pc)) return;
  record_lasso_event(pc, ev::left_button, 1, x, y);
  bool moved_away = false;
  // Motions coalesce only once the pointer has left the press's threshold.
  const drag_event_rules rules{.follows = is_pointer_motion_event, .supersedes = nullptr, .ends = {}};
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(wi, rules, e);
    if (step == drag_step::events_ended) {
      cancel_lasso(pc);
      return;
    }
    if (step == drag_step::finished) {
      record_lasso_event(pc, ev::left_button, 0, e.x, e.y);
      return;
    }
    if (!moved_away) {
      if (std::abs(e.x - x) <= d::drag_threshold_pixels && std::abs(e.y - y) <= d::drag_threshold_pixels) continue;
      moved_away = true;
    }
    // Only the latest of several queued motions counts.
    if (is_pointer_motion_event(pw::test_event())) continue;
    record_lasso_event(pc, ev::pointer_x, 0, e.x, e.y);
  }
}

}  // namespace hf::ui
