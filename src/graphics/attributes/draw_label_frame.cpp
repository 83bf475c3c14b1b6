// Label frame, caption and number labels of the draw pictures.
#include "graphics/attributes/draw_label_frame.h"

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/view_label_cells.h"

namespace hf::graphics {

// The frame holds a reference to the state and spans over its picture arrays, not copies, so it
// must not outlive them and those arrays must keep their storage while it is in use.
draw_label_frame::draw_label_frame(graphics_state& gs, std::span<const int32_t> map)
    : g(gs), u(gs.picture.u), v(gs.picture.v), w(gs.picture.w), merged(map),
      depth_limit(gs.picture.front_clip_depth), cw(gs.text.char_width), ch(gs.text.char_height) {
  cell_w = cw * 512.0f;
  // Truncation plus one keeps the height at one cell or more: ch 0.02 gives 10.24, hence 11 cells.
  cell_h = static_cast<int32_t>(ch * 512.0f) + 1;
}

int32_t draw_label_frame::merged_of(int32_t n) const {
  if (n < 1 || static_cast<std::size_t>(n) > merged.size()) return 0;
  return merged[static_cast<std::size_t>(n - 1)];
}

bool draw_label_frame::merged_point(int32_t k, screen_node& p) const {
  // For k = 0 the subtraction wraps to a huge index, which is harmless because the k < 1 test
  // rejects it before anything is read.
  const auto s = static_cast<std::size_t>(k - 1);
  if (k < 1 || s >= u.size() || s >= v.size() || s >= w.size()) return false;
  p = {u[s], v[s], w[s]};
  return true;
}

bool draw_label_frame::node_point(int32_t n, screen_node& p) const { return merged_point(merged_of(n), p); }

void draw_picture_caption(draw_label_frame& f, int32_t caption_switch, std::string_view caption) {
  // The colour is set even with the caption switched off, since the labels drawn afterwards set no
  // colour of their own.
  set_pen_colour(f.g, 1);
  if (caption_switch != 0) draw_text_at(f.g, 0.01f, 1.0f - 2.0f * f.ch, caption, 0);
}

void label_number_at_point(draw_label_frame& f, int32_t number, const screen_node& p) {
  // Written as a negated comparison so that a NaN depth is rejected too.
  if (!(p.depth < f.depth_limit)) return;
  const float x = p.x + 0.0025f, y = p.y + 0.0025f;
  if (!(x > 0.0f && x < 0.995f && y > 0.0f && y < 0.995f)) return;
  const int32_t col = static_cast<int32_t>(x * 512.0f + 1.0f) - 1;
  const int32_t row = static_cast<int32_t>(y * 512.0f + 1.0f) - 1;
  const int32_t n = integer_text_width(number);
  // Cells are reserved before the label is stored, so a label that the store refuses still keeps
  // its cells.
  if (reserve_label_cells_tight(col, row, *f.grid, f.cell_w, f.cell_h, n) != 0) return;
  const std::string text = view_label_number(number);
  if (store_window_label(f.g, x, y, text, 1, label_kind::node)) draw_text_at(f.g, x, y, text, 1);
}

void label_number_centred(draw_label_frame& f, int32_t number, const screen_node& p) {
  if (!(p.depth < f.depth_limit)) return;
  const int32_t n = integer_text_width(number);
  // cell_w / 512 is the character width again: three characters of width 0.01 move the start left
  // by 0.015.
  const float x = p.x - 0.5f * static_cast<float>(n) * f.cell_w / 512.0f;
  const float y = p.y - 0.3f * f.ch;
  if (!(x > 0.0f && x < 0.995f && y > 0.0f && y < 0.995f)) return;
  const int32_t col = static_cast<int32_t>(x * 512.0f + 1.0f) - 1;
  const int32_t row = static_cast<int32_t>(y * 512.0f + 1.0f) - 1;
  if (reserve_label_cells_tight(col, row, *f.grid, f.cell_w, f.cell_h, n) != 0) return;
  draw_text_at(f.g, x, y, view_label_number(number), 1);
}

void draw_cross(graphics_state& g, float x, float y, float s) {
  draw_clipped_segment(g, x - s, y, x + s, y);
  draw_clipped_segment(g, x, y - s, x, y + s);
}

}  // namespace hf::graphics
