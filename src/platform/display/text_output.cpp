// Text with the built-in font: metrics and advance widths of the selected
// font, text output at a reference point, and the core's plain text drawing.
//
// Metrics of a font whose cell is H pixels (logical height -H or H; 0 gives
// 13): descent max(1, H / 4), ascent H - descent, internal leading H / 6, and
// every advance width max(1, round(0.6 H)). The default 13-pixel font: height
// 13, ascent 10, descent 3, internal leading 2, advance 8.
#include <algorithm>

#include "platform/display/core_access.h"
#include "platform/display/gdi_state.h"

namespace hf::platform::display {
namespace {

struct font_choice {
  gdi::font_metrics metrics;
  bool bold = false;
};

font_choice selected_font(const gdi::device_context& dc) {
  const gdi::gdi_object* f = gdi::find_object(dc.font, gdi::object_kind::font);
  font_choice choice;
  choice.metrics = gdi::metrics_for_cell(f != nullptr ? f->font_cell : 13);
  choice.bold = f != nullptr && f->font_bold;
  return choice;
}

bool fill_widths(dc_handle dc, unsigned first, unsigned last, int* widths) {
  const gdi::device_context* c = gdi::find_dc(dc);
  if (c == nullptr || widths == nullptr || first > last || last - first > 0xFFFF) return false;
  const int advance = selected_font(*c).metrics.advance;
  std::fill(widths, widths + (last - first + 1), advance);
  return true;
}

}  // namespace

bool get_text_metrics(dc_handle dc, text_metrics& out) {
  const gdi::device_context* c = gdi::find_dc(dc);
  if (c == nullptr) return false;
  const gdi::font_metrics m = selected_font(*c).metrics;
  out.height = m.cell;
  out.ascent = m.ascent;
  out.descent = m.descent;
  out.internal_leading = m.internal_leading;
  out.average_char_width = m.advance;
  out.max_char_width = m.advance;
  return true;
}

bool get_char_width32(dc_handle dc, unsigned first, unsigned last, int* widths) {
  return fill_widths(dc, first, last, widths);
}

bool get_char_width(dc_handle dc, unsigned first, unsigned last, int* widths) {
  return fill_widths(dc, first, last, widths);
}

// The reference point is the left end of the baseline with ta::baseline,
// else the top left of the cell. An opaque background fills the text's cells
// black first. Inside a path the glyph pixels join the path.
bool text_out(dc_handle dc, int x, int y, const char* text, int count) {
  gdi::settle_before_drawing(dc);
  gdi::device_context* c = gdi::find_dc(dc);
  if (c == nullptr) return false;
  if (count <= 0) return true;
  if (text == nullptr) return false;
  raster* image = gdi::target_raster(*c);
  if (image == nullptr) return false;
  const font_choice font = selected_font(*c);
  const gdi::font_metrics& m = font.metrics;
  const point origin = gdi::to_device(*c, x, y);
  const int top = (c->text_align & ta::baseline) == ta::baseline ? origin.y - m.ascent : origin.y;
  if (c->bk_mode == bk::opaque && !c->path_open) {
    gdi::span_set background = gdi::pixel_set_for(*image);
    const long long right = origin.x + static_cast<long long>(count) * m.advance;
    const int x1 = static_cast<int>(std::min<long long>(right, image->width()));
    for (int row = top; row < top + m.cell; ++row) background.add(row, origin.x, x1);
    gdi::emit(*c, *image, background, 0);
  }
  gdi::span_set glyphs = gdi::pixel_set_for(*image);
  gdi::add_text_pixels(glyphs, origin.x, top, text, count, m, font.bold);
  gdi::emit(*c, *image, glyphs, gdi::resolve_colour(*c, c->text_colour));
  return true;
}

namespace internal {

void draw_builtin_text(raster& target, int x, int y, std::string_view text, std::uint32_t rgb,
                       int pixel_height) {
  const gdi::font_metrics m = gdi::metrics_for_cell(gdi::cell_for_logical_height(pixel_height));
  gdi::span_set glyphs = gdi::pixel_set_for(target);
  const int count = static_cast<int>(std::min<std::size_t>(text.size(), 1u << 20));
  gdi::add_text_pixels(glyphs, x, y - m.ascent, text.data(), count, m, false);
  glyphs.normalise();
  for (const gdi::span& s : glyphs.spans()) {
    std::fill(target.row(s.y) + s.x0, target.row(s.y) + s.x1, rgb & 0xFFFFFF);
  }
  if (!glyphs.empty()) target.dirty = true;
}

int builtin_text_width(std::string_view text, int pixel_height) {
  const gdi::font_metrics m = gdi::metrics_for_cell(gdi::cell_for_logical_height(pixel_height));
  const long long width = static_cast<long long>(text.size()) * m.advance;
  return static_cast<int>(std::min<long long>(width, 1 << 30));
}

}  // namespace internal
}  // namespace hf::platform::display
