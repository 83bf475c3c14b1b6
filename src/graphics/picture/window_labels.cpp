// Window labels: the label store of each picture window, the view-to-pixel
// map of the picture being drawn, the hit test of a click and the pending
// message.
#include "graphics/picture/window_labels.h"

#include <algorithm>
#include <cmath>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_text.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_record.h"

namespace hf::graphics {
namespace {

constexpr std::size_t max_message_chars = 16;

window_label_store* current_labels(graphics_state& g) { return current_window_labels(g); }
const window_label_store* current_labels(const graphics_state& g) { return current_window_labels(g); }

// The clamp comes before the cast because converting a float outside the range of the integer type
// is undefined. A label far off the window, say at 40000, is held at 32767.
int16_t to_pixel(float value) {
  return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}

}  // namespace

window_label_store* current_window_labels(graphics_state& g) {
  // The window number is itself the index into label_stores, so the first window uses entry 1 and
  // a number of 0 or less means no current window.
  if (g.current_picture_window < 1 || g.current_picture_window > picture_window_slots) return nullptr;
  return &g.label_stores[static_cast<std::size_t>(g.current_picture_window)];
}
const window_label_store* current_window_labels(const graphics_state& g) {
  // The range test is shared with the other overload; the pointer goes back out as const, and
  // nothing is written on the way.
  return current_window_labels(const_cast<graphics_state&>(g));
}

void begin_window_labels(graphics_state& g, int32_t mode) {
  // The flag is read and set to 0 in the same call, so the keeping of labels holds for one picture
  // and has to be asked for again.
  const bool keep = set_text_suppressed(g, 0) == 1;
  const window_pane& before = g.previous_physical_pane;
  const window_pane& now = g.physical_pane;
  window_label_store* labels = current_labels(g);
  // A picture of the current window has wiped what the window layer draws
  // over it: its markers are asked for again, and after a repaint at the old
  // size the highlight too (exclusive-or strokes do not survive it); a new
  // picture starts without a selection highlight.
  if (!g.drawing_window_is_current || g.drawing_window_is_current()) {
    if (g.post_picture_refreshes) g.post_picture_refreshes();
    if (keep) {
      request_highlight_redraw(g);
    } else if (!g.selection.bits.empty() && g.selection.bits[0] != 0) {
      zero_selection_bits(g.selection);
    }
  }
  if (keep) {
    // Each label keeps its relative place in the frame: with the old frame at left 100 and width
    // 400 and the new one at left 50 and width 800, x = 300 becomes (300 - 100) * 2 + 50 = 450. An
    // old frame without extent gives factor 1, so the labels are just shifted.
    const float sx = before.width() > 0 ? now.width() / before.width() : 1.0f;
    const float sy = before.height() > 0 ? now.height() / before.height() : 1.0f;
    if (labels != nullptr) {
      for (std::size_t k = 0; k < static_cast<std::size_t>(labels->count); ++k) {
        // Rounding, not truncation, keeps repeated moves from pulling the labels steadily towards
        // zero.
        labels->x[k] = to_pixel(std::round((labels->x[k] - before.left) * sx + now.left));
        labels->y[k] = to_pixel(std::round((labels->y[k] - before.bottom) * sy + now.bottom));
      }
    }
    if (!g.message.text.empty()) {
      g.message.x = (g.message.x - before.left) * sx + now.left;
      g.message.y = (g.message.y - before.bottom) * sy + now.bottom;
    }
  } else {
    if (labels != nullptr) {
      labels->highlight = 0;
      // Setting the counts to 0 is enough to empty the store; the old offsets and characters stay
      // until new labels overwrite them. The pending message is not touched in this branch.
      labels->count = 0;
      labels->text_used = 0;
    }
    clear_window_text_store(g);
  }
  view_device_transform& d = g.device;
  // The cell size is taken from the pane while none is set; a height already there is kept
  // together with its width and descent.
  if (d.char_height == 0) {
    d.char_height = static_cast<int32_t>(now.cell_height);
    d.char_descent = static_cast<int32_t>(now.descent);
    d.char_width = static_cast<int32_t>(now.cell_width);
  }
  if (mode == 0) {
    const platform::window::window_record* r = platform::window::get_current_window_record();
    d.x_offset = 0;
    d.y_offset = 0;
    d.x_scale = r != nullptr ? static_cast<float>(r->width) : 1.0f;
    d.y_scale = r != nullptr ? static_cast<float>(r->height) : 1.0f;
  } else if (mode == 1) {
    d.x_offset = now.left;
    d.y_offset = now.bottom;
    d.x_scale = now.width();
    d.y_scale = now.height();
  }
  // Any other mode leaves the scale, the offsets and the recorded mode of the previous picture in
  // force.
  if (mode == 0 || mode == 1) d.mode = mode;
}

bool store_window_label(graphics_state& g, float u, float v, std::string_view text, int32_t lower, label_kind kind) {
  window_label_store* labels = current_labels(g);
  const auto n = static_cast<int32_t>(text.size());
  // A label takes n + 2 pool characters, and its length must fit in one byte, hence the limit of
  // 255. All tests come before the first write, so a refused label leaves the store unchanged.
  if (labels == nullptr || n <= 0 || n > 255 || labels->count >= max_window_labels ||
      labels->text_used + n + 2 > label_pool_chars) {
    return false;
  }
  const view_device_transform& d = g.device;
  const float x = u * d.x_scale + d.x_offset;
  float y = v * d.y_scale + d.y_offset;
  if (lower == 1) y -= static_cast<float>(d.char_descent);
  const auto k = static_cast<std::size_t>(labels->count++);
  // On an empty store the label "12" gets offset 1, fills pool[0] to pool[3] and leaves text_used
  // at 4; the next label then starts at offset 5.
  const int32_t offset = ++labels->text_used;  // position from 1
  labels->offset[k] = static_cast<int16_t>(offset);
  labels->x[k] = to_pixel(std::trunc(x));
  labels->y[k] = to_pixel(std::trunc(y));
  auto at = static_cast<std::size_t>(offset - 1);
  labels->pool[at++] = static_cast<char>(kind);
  labels->pool[at++] = static_cast<char>(n);
  std::copy(text.begin(), text.end(), labels->pool.begin() + static_cast<std::ptrdiff_t>(at));
  labels->text_used += n + 1;
  return true;
}

void clear_physical_labels(graphics_state& g) {
  window_label_store* labels = current_labels(g);
  // Without a current picture window the labels are the first window's.
  window_label_store& cleared = labels != nullptr ? *labels : g.label_stores[1];
  cleared.count = 0;
  cleared.text_used = 0;
  cleared.highlight = 0;
  if (labels != nullptr) reset_object_selection(g.selection);  // nothing is erased: the window is being rebuilt
}

int32_t pick_window_label(graphics_state& g, int32_t px, int32_t py) {
  if (current_labels(g) == nullptr) return 0;
  // The click is the physical window's (asking makes it current); a label
  // picked there replaces the object selection.
  if (g.make_window_kind_current && !g.make_window_kind_current(physical_kind)) return 0;
  // The store is looked up again because making the physical window current can change which
  // picture window is the current one.
  window_label_store* labels = current_labels(g);
  if (labels == nullptr) return 0;
  if (g.clear_index_selection) g.clear_index_selection();
  const view_device_transform& d = g.device;
  for (int32_t k = 1; k <= labels->count; ++k) {
    const auto e = static_cast<std::size_t>(k - 1);
    const auto at = static_cast<std::size_t>(labels->offset[e] - 1);
    const int32_t n = static_cast<unsigned char>(labels->pool[at + 1]);
    const int32_t x = labels->x[e], y = labels->y[e];
    // Both edges count as hits: a four-character label at x = 100 with cells 8 wide takes px from
    // 100 to 132. Where labels overlap, the one stored first wins.
    if (py < y || py > y + d.char_height || px < x || px > x + n * d.char_width) continue;
    platform::draw::set_line_width(1);
    if (labels->highlight != k) {
      // The old highlight must be erased before the field changes, since the erasing repeats the
      // strokes of whatever the field names. A second click on the highlighted label skips all
      // three steps.
      erase_window_highlight(g);
      labels->highlight = k;
      draw_window_highlight(g);
    }
    return static_cast<unsigned char>(labels->pool[at]);
  }
  erase_window_highlight(g);
  return 0;
}

std::string window_label_text(const graphics_state& g, int32_t k) {
  const window_label_store* labels = current_labels(g);
  if (labels == nullptr || k < 1 || k > labels->count) return {};
  const auto at = static_cast<std::size_t>(labels->offset[static_cast<std::size_t>(k - 1)] - 1);
  const auto n = static_cast<std::size_t>(static_cast<unsigned char>(labels->pool[at + 1]));
  return std::string(labels->pool.data() + at + 2, n);
}

void store_pending_message(graphics_state& g, float x, float y, std::string_view text) {
  // An empty text does not clear the message: the earlier one stays until clear_pending_message is
  // called.
  if (text.empty()) return;
  g.message = {x, y, std::string(text.substr(0, std::min(text.size(), max_message_chars)))};
}

void clear_pending_message(graphics_state& g) { g.message = {}; }

const pending_message& get_pending_message(const graphics_state& g) { return g.message; }

}  // namespace hf::graphics
