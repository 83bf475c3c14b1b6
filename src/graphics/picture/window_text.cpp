// Text mapping of the picture windows and the text stores that replay a
// window's texts after an expose.
#include "graphics/picture/window_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/picture/picture_frame.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/window_record.h"

namespace hf::graphics {
namespace {

// Texts are kept per window number as packed integer records, so a window can be repainted without
// its texts being produced again. attach_current_window measures the current window and hands the
// pane to setup_text_mapping, which for the physical kind also remembers the pane from before a
// resize in the graphics state. record_window_text stores positions relative to the physical pane;
// replay_window_text_store multiplies them by the ratio of the new pane to the previous one, then
// makes the two equal so that the next replay scales by 1. For a window number outside the slots,
// recording, replaying and clearing do nothing.
window_text_store* current_store(graphics_state& g) {
  const int number = platform::window::get_current_window_number();
  if (number < 0 || number >= window_text_slots) return nullptr;
  return &g.text_stores[static_cast<std::size_t>(number)];
}

// A record is x, y and a header word, then two characters a word: 5 characters take 3 + 3 = 6
// words. Recording and replaying must agree on this, since it is also the stride between records.
int32_t record_words(int32_t characters) { return 3 + (characters + 1) / 2; }

// The pane of the current window and the cell of its font.
window_pane current_window_pane() {
  window_pane pane;
  const platform::window::window_record* r = platform::window::get_current_window_record();
  if (r == nullptr || r->number == 0) return pane;
  pane.left = 1;
  pane.bottom = 1;
  pane.right = static_cast<float>(r->width - 2);
  pane.top = static_cast<float>(r->height - 2);
  const int blank = platform::draw::get_text_width(" ", 1);
  const int height = platform::draw::get_char_height();
  const int descent = platform::draw::get_char_descent();
  // A measure that is not positive leaves the default cell value of the pane in place.
  if (blank > 0) pane.cell_width = static_cast<float>(blank);
  if (height > 0) pane.cell_height = static_cast<float>(height);
  if (descent > 0) pane.descent = static_cast<float>(descent);
  return pane;
}

}  // namespace

bool attach_current_window(graphics_state& g, int32_t kind) {
  if (kind != physical_kind && kind != computational_kind) return true;
  const window_pane pane = current_window_pane();
  if (pane.width() <= 0 || pane.height() <= 0) return false;
  define_viewport(g, pane.left, pane.right, pane.bottom, pane.top, kind == physical_kind ? 1 : 2, kind);
  setup_text_mapping(g, kind, pane);
  return true;
}

void setup_text_mapping(graphics_state& g, int32_t kind, const window_pane& pane) {
  if (kind != physical_kind && kind != computational_kind) return;
  text_mapping& t = g.text;
  t.text_mode = kind == physical_kind ? 1 : -1;
  // A pane without extent divides by 1 instead of 0.
  t.sx = pane.width() > 0 ? pane.width() : 1.0f;
  t.sy = pane.height() > 0 ? pane.height() : 1.0f;
  t.char_width = pane.cell_width / t.sx;
  t.char_height = pane.cell_height / t.sy;
  t.descent = pane.descent / t.sy;
  t.ox = pane.left;
  t.oy1 = pane.bottom;
  t.oy0 = pane.bottom + pane.descent;
  if (kind != physical_kind) return;
  const window_pane& old = g.physical_pane;
  const bool resized = old.width() != pane.width() || old.height() != pane.height();
  // The first pane has no predecessor, so both become equal and a replay keeps the positions. An
  // unchanged size leaves the previous pane alone: setting the mapping again before the replay
  // does not lose the scaling still to be done.
  if (old.width() <= 0) {
    g.previous_physical_pane = pane;
  } else if (resized) {
    g.previous_physical_pane = old;
  }
  g.physical_pane = pane;
}

void record_window_text(graphics_state& g, float wx, float wy, std::string_view text) {
  window_text_store* store = current_store(g);
  if (store == nullptr || text.empty()) return;
  // The length shares a word with the colour and has only its low 8 bits, so longer texts are cut
  // to 255 characters.
  const auto n = static_cast<int32_t>(std::min<std::size_t>(text.size(), 255));
  const auto next = static_cast<int32_t>(store->size()) + 1;
  if (next + record_words(n) > window_text_capacity) return;
  store->push_back(static_cast<int32_t>(std::lround(wx - g.physical_pane.left)));
  store->push_back(static_cast<int32_t>(std::lround(wy - g.physical_pane.bottom)));
  // Colour 3 with 5 characters gives 3 * 256 + 5 = 773; the replay takes them apart as 773 >> 8 =
  // 3 and 773 & 255 = 5.
  store->push_back(g.current_colour_index * 256 + n);
  for (int32_t c = 0; c < n; c += 2) {
    const auto high = static_cast<unsigned char>(text[static_cast<std::size_t>(c)]);
    const auto low = c + 1 < n ? static_cast<unsigned char>(text[static_cast<std::size_t>(c + 1)]) : 0u;
    // "AB" packs to 65 * 256 + 66 = 16706. The odd last character stands alone in the low byte,
    // where the replay looks for it.
    store->push_back(c + 1 < n ? static_cast<int32_t>(high * 256u + low) : static_cast<int32_t>(high));
  }
}

void replay_window_text_store(graphics_state& g) {
  window_text_store* store = current_store(g);
  if (store == nullptr) return;
  const window_pane& now = g.physical_pane;
  const window_pane& before = g.previous_physical_pane;
  const float x0 = std::trunc(now.left), y0 = std::trunc(now.bottom);
  const float rx = before.width() > 0 ? now.width() / before.width() : 1.0f;
  const float ry = before.height() > 0 ? now.height() / before.height() : 1.0f;
  int32_t pen = -1;
  std::string text;
  for (std::size_t k = 0; k + 3 <= store->size();) {
    int32_t* r = store->data() + k;
    const float x = static_cast<float>(r[0]) * rx, y = static_cast<float>(r[1]) * ry;
    // The store keeps the rounded position, while the text below is drawn at the unrounded one.
    r[0] = static_cast<int32_t>(std::lround(x));
    r[1] = static_cast<int32_t>(std::lround(y));
    const int32_t n = r[2] & 255;
    const std::size_t words = static_cast<std::size_t>(record_words(n));
    // A record reaching past the end of the store stops the replay before its characters are read.
    if (k + words > store->size()) break;
    text.clear();
    for (int32_t c = 0; c < n; c += 2) {
      const int32_t w = r[3 + c / 2];
      if (c + 1 < n) {
        text.push_back(static_cast<char>((w >> 8) & 255));
        text.push_back(static_cast<char>(w & 255));
      } else {
        text.push_back(static_cast<char>(w & 255));
      }
    }
    if ((r[2] >> 8) != pen) {
      pen = r[2] >> 8;
      set_pen_colour(g, pen);
    }
    // Without a ready screen the positions are still rescaled, because the previous pane is
    // replaced at the end either way.
    if (g.screen_ready) {
      platform::draw::move_text(x0 + x, y0 + y);
      platform::draw::draw_text(text, n);
    }
    k += words;
  }
  g.previous_physical_pane = now;
}

void clear_window_text_store(graphics_state& g) {
  if (window_text_store* store = current_store(g)) store->clear();
}

int32_t window_text_words(const graphics_state& g, int32_t window) {
  if (window < 0 || window >= window_text_slots) return 0;
  return static_cast<int32_t>(g.text_stores[static_cast<std::size_t>(window)].size());
}

}  // namespace hf::graphics
