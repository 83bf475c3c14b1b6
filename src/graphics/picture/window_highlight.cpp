// Highlight drawing of the picture windows: label boxes, the items the
// labels name, the cross at a picked point and the pending message, all in
// exclusive-or mode; their erasing and redrawing, and the text and kind of
// the highlight.
#include "graphics/picture/window_highlight.h"

#include <charconv>
#include <cstdio>

#include "graphics/picture/feedback_drawing.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {
namespace window_highlight_detail {

namespace draw = platform::draw;

constexpr int32_t pending_message_kind = 8;
// The highlight field of a label store holds a label number from 1 up, 0 for none, or one of these
// two negative codes, so a test for k > 0 is enough to tell a label from a pick.
constexpr int32_t picked_point_highlight = -1, picked_node_highlight = -2;
constexpr float cross_half_pixels = 5.0f;
// The bit of the pending refresh word that asks for the highlight again.
constexpr int32_t highlight_refresh_bit = 0x80;
// The width of a number of the selection's text.
constexpr int selection_number_width = 8;
// Face-direction codes of the highlight: the box (entry 7) and its text
// (entry 3) by 1 and 6; the items by their kinds.
constexpr int32_t box_code = 1, box_text_code = 6;
// These codes are multiplied by the mode on their way to set_face_direction_colour: drawing a
// surface edge passes 4, erasing it passes -4. A code of 0 would lose that sign.
constexpr int32_t surface_code = 2, edge_code = 4, curve_code = 3, part_code = 5;

// The physical window made current for the highlight; false when it does
// not exist (or no window layer draws on the screen).
bool physical_window_ready(graphics_state& g) {
  // The order matters: which label store is current depends on the current picture window, so it
  // is looked up after the switch. Once this returns true, callers use current_window_labels
  // without a null test.
  if (!g.make_window_kind_current) return false;
  if (!g.make_window_kind_current(9)) return false;
  return current_window_labels(g) != nullptr;
}

// text points into the pool of the label store and has no terminating zero, so it must be used
// together with n and not be kept past a later change of the store.
struct label_view {
  int32_t x = 0, y = 0, n = 0, kind = 0;
  const char* text = nullptr;
};
// Offsets count from 1 and lead to a kind byte, a length byte and then the characters: offset 5
// puts the kind at pool[4], the length at pool[5] and the text from pool[6]. A k outside 1 to
// count, which includes the negative pick codes, returns false and leaves v as it was.
bool label_at(const graphics_state& g, int32_t k, label_view& v) {
  const window_label_store* labels = current_window_labels(g);
  if (labels == nullptr || k < 1 || k > labels->count) return false;
  const auto e = static_cast<std::size_t>(k - 1);
  const auto at = static_cast<std::size_t>(labels->offset[e] - 1);
  // Going through unsigned char keeps lengths from 128 to 255 positive where plain char is signed.
  v = {labels->x[e], labels->y[e], static_cast<unsigned char>(labels->pool[at + 1]),
       static_cast<unsigned char>(labels->pool[at]), labels->pool.data() + at + 2};
  return true;
}

void draw_pending_message(graphics_state& g) {
  const pending_message& m = get_pending_message(g);
  if (m.text.empty()) return;
  draw::move_text(m.x, m.y + 1.0f);
  draw::draw_text(m.text, static_cast<int>(m.text.size()));
}

std::array<float, 2> window_scale_of(const graphics_state& g) {
  return g.window_scale ? g.window_scale() : std::array<float, 2>{1.0f, 1.0f};
}

void flush_window_drawing(const graphics_state& g, int32_t code) {
  if (g.flush_drawing) {
    g.flush_drawing(code);
  } else {
    draw::flush_gdi();
  }
}

// Highlight h drawn or erased (the same strokes) with exclusive-or on.
void stroke_highlight(graphics_state& g, int32_t h, int32_t mode) {
  const std::array<float, 2> s = window_scale_of(g);
  set_xor_drawing(g, 1);
  // For -2 the item is the cross and the box call writes the message; for -1 the box call draws
  // nothing; for a label the box follows the item it names.
  draw_highlight_item(g, h, mode);
  draw_label_box(g, h, s[0], s[1], mode);
  set_xor_drawing(g, 0);
}

}  // namespace window_highlight_detail

// "12.7" gives {12, 7}: the first pass stops at the point and steps over it, the second reads 7.
// "12" stops after the first pass and gives {12, 0}. Spaces before either number are skipped.
std::array<int32_t, 2> label_numbers(std::string_view text) {
  std::array<int32_t, 2> numbers{};
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  for (int32_t& n : numbers) {
    while (p < end && *p == ' ') ++p;
    const auto [next, error] = std::from_chars(p, end, n);
    // A failed read does not end the scan by itself: ".5" fails at the point, gives 0 there, and
    // goes on to {0, 5}. A number too large for 32 bits also becomes 0.
    if (error != std::errc{}) n = 0;
    p = next;
    if (p >= end || *p != '.') break;
    ++p;
  }
  return numbers;
}

void draw_highlight_item(graphics_state& g, int32_t k, int32_t mode) {
  using namespace window_highlight_detail;
  if (k == picked_point_highlight || k == picked_node_highlight) {
    set_face_direction_colour(g, mode);
    if (!g.picked_model_point) return;
    const std::array<float, 3> p = g.picked_model_point();
    const screen_point s =
        project_point_to_screen(g.view, g.matrix, p[0], p[1], p[2], g.view.perspective_angle, g.view.zoom_factor);
    // Written as a negated comparison so that a depth that is not a number is turned away as well.
    if (!(s.depth < far_depth)) return;  // behind the eye: no cross
    const std::array<float, 2> scale = window_scale_of(g);
    const view_device_transform& d = g.device;
    const float shift_u = g.view.shift_mode == 1 ? g.view.screen_shift[0] : 0.0f;
    const float shift_v = g.view.shift_mode == 1 ? g.view.screen_shift[1] : 0.0f;
    // Picture coordinates become window pixels through the same map the labels use. With no shift,
    // scale 1, x_scale 800 and x_offset 100, u = 0.5 gives wx = 500, and the horizontal stroke
    // runs from 495 to 505.
    const float wx = ((s.u - shift_u) * d.x_scale + d.x_offset) * scale[0];
    const float wy = ((s.v - shift_v) * d.y_scale + d.y_offset) * scale[1];
    const float hx = cross_half_pixels * scale[0], hy = cross_half_pixels * scale[1];
    draw::set_line_width(1);
    for (const auto& [a, b] : {std::pair<std::array<float, 2>, std::array<float, 2>>{{wx - hx, wy}, {wx + hx, wy}},
                               std::pair<std::array<float, 2>, std::array<float, 2>>{{wx, wy - hy}, {wx, wy + hy}}}) {
      draw::start_polyline();
      draw::add_vertex(a);
      draw::add_vertex(b);
      draw::draw_polyline();
    }
    return;
  }
  label_view v;
  if (k <= 0 || !label_at(g, k, v)) return;
  const std::array<int32_t, 2> n = label_numbers(std::string_view(v.text, static_cast<std::size_t>(v.n)));
  int32_t code = 0;
  switch (static_cast<label_kind>(v.kind)) {
    case label_kind::surface: code = surface_code; break;
    case label_kind::surface_edge: code = edge_code; break;
    case label_kind::curve: code = curve_code; break;
    case label_kind::part: code = part_code; break;
    default: return;  // only the box
  }
  set_face_direction_colour(g, code * mode);
  // For an edge label "3.2" the hook receives 3 and 2; for a label with a single number the second
  // argument is 0.
  if (g.draw_labelled_item) g.draw_labelled_item(v.kind, n[0], n[1]);
}

// Only the picked point counts here; the picked node, -2, gives false. Without the
// picked_model_point hook the result is still true but x, y and z keep the caller's values.
bool highlight_is_pending_pick(const graphics_state& g, float& x, float& y, float& z) {
  using namespace window_highlight_detail;
  const window_label_store* labels = current_window_labels(g);
  if (labels == nullptr || labels->highlight != picked_point_highlight) return false;
  if (g.picked_model_point) {
    const std::array<float, 3> p = g.picked_model_point();
    x = p[0];
    y = p[1];
    z = p[2];
  }
  return true;
}

void draw_label_box(graphics_state& g, int32_t k, float sx, float sy, int32_t mode) {
  using namespace window_highlight_detail;
  if (current_window_labels(g) == nullptr) return;
  set_face_direction_colour(g, box_code * mode);
  if (k == -2) {
    draw_pending_message(g);
    return;
  }
  label_view v;
  if (k <= 0 || !label_at(g, k, v)) return;
  const auto w = static_cast<float>(g.device.char_width), h = static_cast<float>(g.device.char_height);
  const auto x = static_cast<float>(v.x), y = static_cast<float>(v.y);
  const float n = static_cast<float>(v.n);
  draw::begin_polygon();
  draw::add_vertex({x * sx, y * sy});
  // The box is n character cells wide and one cell high: four characters of width 8 at x = 100
  // reach to 132 before scaling. The first corner is added again at the end to close the outline.
  draw::add_vertex({(x + n * w) * sx, y * sy});
  draw::add_vertex({(x + n * w) * sx, (y + h) * sy});
  draw::add_vertex({x * sx, (y + h) * sy});
  draw::add_vertex({x * sx, y * sy});
  draw::fill_polygon();
  set_face_direction_colour(g, box_text_code * mode);
  draw::move_text(x, y + static_cast<float>(g.device.char_descent));
  draw::draw_text(std::string_view(v.text, static_cast<std::size_t>(v.n)), v.n);
}

void erase_window_highlight(graphics_state& g) {
  using namespace window_highlight_detail;
  if (!physical_window_ready(g)) {
    // Without a window to draw on there are no strokes to take back, so the highlight is just
    // forgotten.
    if (window_label_store* labels = current_window_labels(g)) labels->highlight = 0;
    return;
  }
  window_label_store* labels = current_window_labels(g);
  if (labels->highlight == 0) return;
  // The strokes are repeated from the stored highlight, so the field may be set to 0 only after
  // this call.
  stroke_highlight(g, labels->highlight, -1);
  flush_window_drawing(g, 1);
  labels->highlight = 0;
}

void draw_window_highlight(graphics_state& g) {
  using namespace window_highlight_detail;
  if (!physical_window_ready(g)) return;
  const int32_t h = current_window_labels(g)->highlight;
  if (h != 0) {
    // Exclusive-or strokes cancel in pairs: calling this while the highlight is still visible
    // would remove it. The window must have been repainted, or the old highlight erased,
    // beforehand.
    stroke_highlight(g, h, 1);
  } else if (g.draw_index_selection) {
    // No label: the object selection is the highlight.
    set_xor_drawing(g, 1);
    g.draw_index_selection(1);
    set_xor_drawing(g, 0);
  }
  flush_window_drawing(g, 0);
}

void request_highlight_redraw(graphics_state& g) {
  if (g.request_refresh) g.request_refresh(window_highlight_detail::highlight_refresh_bit);
}

int32_t get_highlighted_label_text(const graphics_state& g, std::string& text) {
  using namespace window_highlight_detail;
  text.clear();
  const window_label_store* labels = current_window_labels(g);
  if (labels == nullptr) return 0;
  if (labels->highlight == -2) {
    text = get_pending_message(g).text;
  } else if (label_view v; label_at(g, labels->highlight, v)) {
    text.assign(v.text, static_cast<std::size_t>(v.n));
  } else if (labels->highlight <= 0) {
    text = selected_item_text(g);
  }
  return static_cast<int32_t>(text.size());
}

std::string selected_item_text(const graphics_state& g) {
  using namespace window_highlight_detail;
  // A copy, so that the scan leaves the selection's own cursor alone.
  object_selection s = g.selection;
  if (count_selected_objects(s) != 1) return {};
  const int64_t item = next_selected_object(s, 0);
  if (item <= 0) return {};
  char field[48];
  // A selected edge is held as one running item number, which locate_surface_edge splits into
  // surface and edge; without that hook there is no text.
  if (s.kind == static_cast<int32_t>(selection_kind::surface_edges)) {
    int32_t surface = 0, edge = 0;
    if (!g.locate_surface_edge) return {};
    g.locate_surface_edge(0, surface, edge);
    g.locate_surface_edge(item, surface, edge);
    if (surface <= 0) return {};
    std::snprintf(field, sizeof field, "%*d.%*d", selection_number_width, surface, selection_number_width, edge);
  } else {
    std::snprintf(field, sizeof field, "%*lld", selection_number_width, static_cast<long long>(item));
  }
  std::string t;
  // The padding is removed again, so surface 3 with edge 2 reads "3.2", the form label_numbers can
  // take apart.
  for (const char c : std::string_view(field)) {
    if (c != ' ') t += c;
  }
  return t;
}

int32_t get_highlighted_label_char(const graphics_state& g) {
  using namespace window_highlight_detail;
  const window_label_store* labels = current_window_labels(g);
  if (labels == nullptr) return 0;
  if (labels->highlight == -2) return pending_message_kind;
  label_view v;
  // A picked point, -1, is refused by label_at and so reports 0, the same as no highlight.
  return label_at(g, labels->highlight, v) ? v.kind : 0;
}

}  // namespace hf::graphics
