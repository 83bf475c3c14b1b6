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

// What the lasso knows of each merged number 0..N, a byte each (one array
// read and written once a node, where bits in four arrays cost a word
// each): whether a node carrying it was met, whether the first such node
// lies inside the mask on the visible surface, whether its marker is drawn,
// and whether it was in the set before the lasso. Beside it the window
// pixel of the merged numbers inside whose marker is not drawn by the node
// that finds them (the others are never read); those stay unset, so pages
// never written cost nothing.
namespace merged_flag {
constexpr uint8_t seen = 1, inside = 2, marked = 4, old = 8;
}
struct merged_places {
  std::vector<uint8_t> flags;
  std::unique_ptr<float[]> xy;  // x, y of m at 2 m, 2 m + 1
  explicit merged_places(size_t size) : flags(size, 0), xy(std::make_unique_for_overwrite<float[]>(2 * size)) {}
  bool has(int32_t m, uint8_t flag) const { return (flags[static_cast<size_t>(m)] & flag) != 0; }
  float x(int32_t m) const { return xy[2 * static_cast<size_t>(m)]; }
  float y(int32_t m) const { return xy[2 * static_cast<size_t>(m) + 1]; }
};

// The packed sets of the work space (bit numbering of get_packed_bit) as
// read by the lasso's pass: the shown nodes (bit n - 1 for node n) and the
// members (bit n). Nodes past either set's words are not shown and cannot
// join.
struct packed_node_bits {
  const uint32_t* shown = nullptr;
  uint32_t* members = nullptr;
  uint32_t shown_bits = 0, member_bits = 0;
  packed_node_bits(std::span<const int32_t> shown_words, std::span<int32_t> member_words)
      : shown(reinterpret_cast<const uint32_t*>(shown_words.data())),
        members(reinterpret_cast<uint32_t*>(member_words.data())),
        shown_bits(static_cast<uint32_t>(std::min<size_t>(shown_words.size(), 1u << 26) * 32)),
        member_bits(static_cast<uint32_t>(std::min<size_t>(member_words.size(), 1u << 26) * 32)) {}
  bool is_shown(uint32_t n) const { return n - 1 < shown_bits && ((shown[(n - 1) >> 5] << ((n - 1) & 31)) >> 31) != 0; }
  void join(uint32_t n) {
    if (n < member_bits) members[n >> 5] |= 0x80000000u >> (n & 31);
  }
  void leave(uint32_t n) {
    if (n < member_bits) members[n >> 5] &= ~(0x80000000u >> (n & 31));
  }
};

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
  // The common marker, well inside the plane with no corner near a pixel's
  // edge, is kept without a call, so that the pass calling this keeps its
  // values in registers; the others take add_elsewhere.
  [[gnu::always_inline]] void add(float x, float y) {
    if (x >= 2.5f && x < 4096.0f && y >= 2.5f && y < 4096.0f) {
      const int32_t cx = static_cast<int32_t>(x + 0.5f), cy = static_cast<int32_t>(y + 0.5f);
      if (is_clear_of_edges(x, cx) && is_clear_of_edges(y, cy) && cx < width_ && cy < height_) {
        keep(static_cast<size_t>(cy) * static_cast<size_t>(width_) + static_cast<size_t>(cx), x, y);
        return;
      }
    }
    add_elsewhere(x, y);
  }
  [[gnu::noinline]] void add_elsewhere(float x, float y) {
    int32_t cx = 0, cy = 0;
    if (plane_.empty() || !whole_corners(x, cx) || !whole_corners(y, cy) || cx >= width_ || cy >= height_) {
      batch_.add(x, y);
      return;
    }
    keep(static_cast<size_t>(cy) * static_cast<size_t>(width_) + static_cast<size_t>(cx), x, y);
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
  // Whether a centre v from 2.5 to 4096 whose v + 0.5 truncates to c has
  // its corners at c - 2, c - 1, c + 1 and c + 2 without computing them.
  static bool is_clear_of_edges(float v, int32_t c) {
    const float f = (v + 0.5f) - static_cast<float>(c);
    return f >= 1.0f / 256 && f <= 255.0f / 256;
  }
  // Keeps a marker at bit at of the plane: its parity, or itself the first
  // time.
  [[gnu::always_inline]] void keep(size_t at, float x, float y) {
    uint64_t& word = plane_[at >> 6];
    const uint64_t bit = uint64_t{1} << (at & 63);
    if (parity_) {
      word ^= bit;
    } else if ((word & bit) == 0) {
      word |= bit;
      batch_.add(x, y);
    }
  }
  // The whole pixel c of a coordinate whose corners at half sizes 1 and 2
  // fall on c - 2, c - 1, c + 1 and c + 2, not below 0; false for another.
  // Below 4096 each corner is computed within 2^-11 of its exact value, so
  // a centre whose v + 0.5 lies 1/256 or more from a whole number needs no
  // corner computed; the others are computed as the polyline service does.
  static bool whole_corners(float v, int32_t& c) {
    if (!(v >= 1.5f && v < 1.0e6f)) return false;
    const auto pixel = [](float a) { return static_cast<int32_t>(a + 0.5f); };
    c = pixel(v);
    if (v >= 2.5f && v < 4096.0f && is_clear_of_edges(v, c)) return true;
    return (pixel(v - 2.0f) == c - 2) & (pixel(v - 1.0f) == c - 1) & (pixel(v + 1.0f) == c + 1) &
           (pixel(v + 2.0f) == c + 2);
  }
  square_marker_batch batch_;
  std::vector<uint64_t> plane_;  // bit at of the whole pixel (at mod width_, at / width_)
  int32_t width_ = 0, height_ = 0;
  bool parity_ = false;
};

// The window places of a run of consecutive nodes, worked out ahead of the
// pass that reads them: a loop of projections alone, with nothing between
// them but the mask test, overlaps one node's division and loads with the
// next ones'.
struct projected_run {
  static constexpr uint32_t capacity = 256;
  float u[capacity], v[capacity], depth[capacity], x[capacity], y[capacity];
  bool in_mask[capacity];  // in front of the eye, on the window and in the mask
};

void project_run(const graphics::screen_projector& project, const graphics::physical_view_state* shift,
                 const merged_node_table& t, const pixel_mask& mask, const lasso_pixel_mapping& map,
                 size_t first, uint32_t count, projected_run& r) {
  for (uint32_t j = 0; j < count; ++j) {
    const size_t i = first + j;
    graphics::screen_point s = project(t.x[i], t.y[i], t.z[i]);
    if (shift != nullptr) s = graphics::with_screen_shift(*shift, s);
    const float fx = map.a * s.u + map.b, fy = map.c * s.v + map.d;
    r.u[j] = s.u;
    r.v[j] = s.v;
    r.depth[j] = s.depth;
    r.x[j] = fx;
    r.y[j] = fy;
    r.in_mask[j] = s.depth < graphics::far_depth && std::fabs(fx) < 1.0e9f && std::fabs(fy) < 1.0e9f &&
                   mask.test(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
  }
}

// One pass over the nodes: each merged number is located from the first
// node carrying it (its projection, the mask and the visibility test).
// With joining (Add and Toggle) each shown node joins as it comes when its
// merged number is inside and was not in the set before, and the first
// node joining for a merged number draws its one marker; the position of a
// merged number found and marked by one node is then never stored. The
// nodes are projected a run at a time, every node of the run (a later node
// of a merged number is projected too, and its place not read).
template <bool joining>
void locate_merged_nodes(pick_context& pc, const merged_node_table& t, const pixel_mask& mask,
                         const lasso_pixel_mapping& map, packed_node_bits& bits, marker_thinning& markers,
                         merged_places& p) {
  namespace f = merged_flag;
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
  const graphics::physical_view_state* shift = pc.g.view.shift_mode == 1 ? &pc.g.view : nullptr;
  const auto count = static_cast<uint32_t>(t.node_count);
  const int32_t* merged = t.merged.data();
  uint8_t* flags = p.flags.data();
  auto run = std::make_unique_for_overwrite<projected_run>();
  projected_run& r = *run;
  for (uint32_t first = 1; first <= count; first += projected_run::capacity) {
    const uint32_t length = std::min(projected_run::capacity, count - first + 1);
    project_run(project, shift, t, mask, map, first - 1, length, r);
    for (uint32_t j = 0; j < length; ++j) {
      const uint32_t n = first + j;
      const size_t i = n - 1;
      const auto m = static_cast<uint32_t>(merged[i]);
      if (m - 1 >= count) continue;
      uint8_t state = flags[m];
      if ((state & f::seen) != 0) {
        // A later node of a merged number: it joins by the first node's place.
        if (!joining || (state & (f::inside | f::old)) != f::inside || !bits.is_shown(n)) continue;
        bits.join(n);
        if ((state & f::marked) != 0) continue;
        flags[m] = state | f::marked;
        markers.add(p.xy[2 * size_t{m}], p.xy[2 * size_t{m} + 1]);
        continue;
      }
      flags[m] = state |= f::seen;
      if (!r.in_mask[j]) continue;
      if (!every_point_visible) {
        const int32_t visible = cartesian ? screen_point_visible_in_raster({r.u[j], r.v[j], r.depth[j]}, raster)
                                          : point_visible_in_raster(pc, t.x[i], t.y[i], t.z[i], raster);
        if (visible == 0) continue;
      }
      state |= f::inside;
      const float fx = r.x[j], fy = r.y[j];
      if (joining && (state & f::old) == 0 && bits.is_shown(n)) {
        bits.join(n);
        flags[m] = state | f::marked;
        markers.add(fx, fy);
        continue;
      }
      flags[m] = state;
      p.xy[2 * size_t{m}] = fx;
      p.xy[2 * size_t{m} + 1] = fy;
    }
  }
}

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
  namespace f = merged_flag;
  const merged_node_table t = read_merged_node_table(pc);
  if (t.node_count <= 0) return;
  (void)setup_depth_raster_map(pc);
  const std::span<int32_t> member_words = set_member_bits(pc);
  packed_node_bits bits(pc.run.ws.array(run::ws_slot::node_display_bits), member_words);
  merged_places places(static_cast<size_t>(t.node_count) + 1);
  const auto merged_of = [&](int32_t n) {
    const int32_t m = t.merged[static_cast<size_t>(n - 1)];
    return m >= 1 && m <= t.node_count ? m : 0;
  };
  // The merged numbers of the members before the lasso.
  for_each_set_bit(member_words, 0, t.node_count, [&](int32_t n) {
    if (const int32_t m = merged_of(n); m != 0) places.flags[static_cast<size_t>(m)] |= f::old;
  });
  marker_thinning markers(mask.width, mask.height);
  const auto op = static_cast<set_operation>(set_editing_record_word(pc, set_editing_word::set_operation));
  if (op == set_operation::add || op == set_operation::toggle) {
    locate_merged_nodes<true>(pc, t, mask, map, bits, markers, places);
    // The corner nodes of the faces the last picture drew (node numbers,
    // four a face) count whether or not their own bit marks them shown.
    for (const int32_t n : picture_face_corners(pc)) {
      if (n < 1 || n > t.node_count) continue;
      const int32_t m = merged_of(n);
      if (m == 0) continue;
      uint8_t& state = places.flags[static_cast<size_t>(m)];
      if ((state & (f::inside | f::old)) != f::inside) continue;
      bits.join(static_cast<uint32_t>(n));
      if ((state & f::marked) != 0) continue;
      state |= f::marked;
      markers.add(places.x(m), places.y(m));
    }
    markers.draw();
  } else {
    locate_merged_nodes<false>(pc, t, mask, map, bits, markers, places);
  }
  if (op == set_operation::remove || op == set_operation::toggle) {
    const auto was_inside = [&](int32_t m) { return m != 0 && places.has(m, f::old) && places.has(m, f::inside); };
    for_each_set_bit(member_words, 0, t.node_count, [&](int32_t n) {
      if (was_inside(merged_of(n))) bits.leave(static_cast<uint32_t>(n));
    });
    // What stays old: the merged numbers whose nodes all left the set.
    for_each_set_bit(member_words, 0, t.node_count, [&](int32_t n) {
      if (const int32_t m = merged_of(n); m != 0) places.flags[static_cast<size_t>(m)] &= ~f::old;
    });
    int32_t highest = 0;
    for (int32_t n = 1; n <= t.node_count; ++n) {
      const int32_t m = merged_of(n);
      if (m <= highest) continue;
      highest = m;
      if (was_inside(m)) markers.add(places.x(m), places.y(m));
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
