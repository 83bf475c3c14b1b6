// Highlight drawing of the picture windows: label boxes and the pending
// message in exclusive-or mode, their erasing and redrawing, and the text
// and kind of the highlight.
#include "graphics/picture/window_highlight.h"

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {
namespace {

namespace draw = platform::draw;

constexpr int32_t drawing_mode_copy = 3;
constexpr int32_t drawing_mode_xor = 6;
constexpr int32_t highlight_box_colour = 7;   // yellow
constexpr int32_t highlight_text_colour = 3;  // green
constexpr int32_t pending_message_kind = 8;

// The physical window made current for the highlight; false when it does
// not exist (or no window layer draws on the screen).
bool physical_window_ready(graphics_state& g) {
  if (!g.make_window_kind_current) return false;
  if (!g.make_window_kind_current(9)) return false;
  return current_window_labels(g) != nullptr;
}

struct label_view {
  int32_t x = 0, y = 0, n = 0, kind = 0;
  const char* text = nullptr;
};
bool label_at(const graphics_state& g, int32_t k, label_view& v) {
  const window_label_store* labels = current_window_labels(g);
  if (labels == nullptr || k < 1 || k > labels->count) return false;
  const auto e = static_cast<std::size_t>(k - 1);
  const auto at = static_cast<std::size_t>(labels->offset[e] - 1);
  v = {labels->x[e], labels->y[e], static_cast<unsigned char>(labels->pool[at + 1]),
       static_cast<unsigned char>(labels->pool[at]), labels->pool.data() + at + 2};
  return true;
}

void draw_pending_message(graphics_state& g) {
  const pending_message& m = get_pending_message(g);
  if (m.text.empty()) return;
  draw::move_text(m.x, m.y);
  draw::draw_text(m.text, static_cast<int>(m.text.size()));
}

// Highlight h drawn or erased (the same strokes) with exclusive-or on.
void stroke_highlight(graphics_state& g, int32_t h, int32_t mode) {
  draw::set_drawing_mode(drawing_mode_xor);
  draw_label_box(g, h, 1.0f, 1.0f, mode);
  draw::set_drawing_mode(drawing_mode_copy);
}

}  // namespace

void draw_label_box(graphics_state& g, int32_t k, float sx, float sy, int32_t mode) {
  (void)mode;  // drawing and erasing take the same colours and strokes
  if (current_window_labels(g) == nullptr) return;
  set_pen_colour(g, highlight_box_colour);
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
  draw::add_vertex({(x + n * w) * sx, y * sy});
  draw::add_vertex({(x + n * w) * sx, (y + h) * sy});
  draw::add_vertex({x * sx, (y + h) * sy});
  draw::add_vertex({x * sx, y * sy});
  draw::fill_polygon();
  set_pen_colour(g, highlight_text_colour);
  draw::move_text(x, y + static_cast<float>(g.device.char_descent));
  draw::draw_text(std::string_view(v.text, static_cast<std::size_t>(v.n)), v.n);
}

void erase_window_highlight(graphics_state& g) {
  if (!physical_window_ready(g)) {
    if (window_label_store* labels = current_window_labels(g)) labels->highlight = 0;
    return;
  }
  window_label_store* labels = current_window_labels(g);
  if (labels->highlight == 0) return;
  stroke_highlight(g, labels->highlight, -1);
  draw::flush_gdi();
  labels->highlight = 0;
}

void draw_window_highlight(graphics_state& g) {
  if (!physical_window_ready(g)) return;
  const int32_t h = current_window_labels(g)->highlight;
  if (h != 0) stroke_highlight(g, h, 1);
  draw::flush_gdi();
}

int32_t get_highlighted_label_text(const graphics_state& g, std::string& text) {
  text.clear();
  const window_label_store* labels = current_window_labels(g);
  if (labels == nullptr) return 0;
  if (labels->highlight == -2) {
    text = get_pending_message(g).text;
  } else if (label_view v; label_at(g, labels->highlight, v)) {
    text.assign(v.text, static_cast<std::size_t>(v.n));
  }
  return static_cast<int32_t>(text.size());
}

int32_t get_highlighted_label_char(const graphics_state& g) {
  const window_label_store* labels = current_window_labels(g);
  if (labels == nullptr) return 0;
  if (labels->highlight == -2) return pending_message_kind;
  label_view v;
  return label_at(g, labels->highlight, v) ? v.kind : 0;
}

}  // namespace hf::graphics
