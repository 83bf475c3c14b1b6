// Drawing panels and widgets: bevelled frames in the five greys, buttons
// raised or pressed, check boxes with their tick, labels and separators,
// through the vertex-list primitives of the window layer.
#include "ui/widgets/widget_drawing.h"

#include <algorithm>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_host.h"
#include "ui/widgets/widget_pool.h"

namespace hf::ui {

namespace widget_draw_detail {

namespace pd = platform::draw;  // within this detail namespace only

void outline_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  pd::start_polyline();
  pd::add_vertex_int({x0, y0});
  pd::add_vertex_int({x1, y0});
  pd::add_vertex_int({x1, y1});
  pd::add_vertex_int({x0, y1});
  pd::add_vertex_int({x0, y0});
  pd::draw_polyline();
}

// Lower left, upper left, upper right.
void top_left_edge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { draw_widget_corner(x0, y0, x0, y1, x1, y1); }

// Upper right, lower right, lower left.
void bottom_right_edge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  draw_widget_corner(x1, y1, x1, y0, x0, y0);
}

void text_of(std::string_view text, int32_t n) {
  const auto count = std::clamp<int32_t>(n, 0, static_cast<int32_t>(text.size()));
  if (count > 0) pd::draw_text(text, count);
}

// Steps 1 to 5 of the check box square at (x, y).
void draw_check_square(int32_t x, int32_t y) {
  int32_t x0 = x, y0 = y, x1 = x + 19, y1 = y + 19;
  set_brush_colour(4);
  fill_widget_box(x0, y0, x1, y1);
  set_brush_colour(0);
  outline_box(x0, y0, x1, y1);
  ++x0, ++y0, --x1, --y1;
  set_brush_colour(1);
  outline_box(x0, y0, x1, y1);
  ++x0, ++y0, --x1, --y1;
  set_brush_colour(3);
  top_left_edge(x0, y0, x1, y1);
  set_brush_colour(1);
  bottom_right_edge(x0, y0, x1, y1);
  for (int pass = 0; pass < 2; ++pass) {
    ++x0, ++y0, --x1, --y1;
    set_brush_colour(0);
    top_left_edge(x0, y0, x1, y1);
    set_brush_colour(3);
    bottom_right_edge(x0, y0, x1, y1);
  }
}

void draw_check_tick(int32_t x, int32_t y) {
  set_brush_colour(5);
  fill_widget_triangle(x, y + 10, x + 11, y + 2, x + 4, y + 14);
  fill_widget_triangle(x + 16, y + 20, x + 11, y + 2, x + 20, y + 16);
}

void draw_separator(widget_host& wi, int32_t panel, int32_t w) {
  const auto p = record_of(wi.widgets, panel);
  const auto s = record_of(wi.widgets, w);
  const int32_t x0 = p.x(), y0 = p.y();
  const int32_t x1 = x0 + p.field(6) - 1, y1 = y0 + p.field(7) - 1;
  pd::set_line_width(1);
  if (s.field(2) == 1) {
    const int32_t x = x0 + s.field(3);
    set_brush_colour(1);
    draw_widget_line(x, y0 + 2, x, y1 - 2);
    set_brush_colour(0);
    draw_widget_line(x + 1, y0 + 2, x + 1, y1 - 2);
  } else if (s.field(2) == 2) {
    const int32_t y = y0 + s.field(3);
    set_brush_colour(0);
    draw_widget_line(x0 + 2, y, x1 - 2, y);
    set_brush_colour(1);
    draw_widget_line(x0 + 2, y + 1, x1 - 2, y + 1);
  }
  flush_drawing(wi.registry, 0);
}

void draw_label(widget_host& wi, int32_t w) {
  auto& tk = wi.widgets;
  const auto r = record_of(tk, w);
  if (!test_flags_visible(r.flags()) || r.field(6) <= 0) return;
  pd::move_text_int(r.x(), r.y() + r.field(9));
  set_brush_colour(r.field(10));
  text_of(tk.text_view(r.field(2), r.field(6)), r.field(6));
}

// Step 3 of the panel drawing for one child; separators only with their panel.
void draw_child(widget_host& wi, int32_t panel, int32_t w, int32_t background, bool with_separators) {
  auto& tk = wi.widgets;
  const auto r = record_of(tk, w);
  switch (r.type()) {
    case widget_type::button:
      draw_button_widget(wi, w);
      break;
    case widget_type::text_field:
      draw_text_field(wi, w, background);
      break;
    case widget_type::label:
      draw_label(wi, w);
      break;
    case widget_type::check_box:
      draw_check_box(wi, w, background);
      break;
    case widget_type::scroll_bar:
      if (r.field(2) != 0) draw_scroll_bar(wi, r.field(2));
      break;
    case widget_type::separator:
      if (with_separators) draw_separator(wi, panel, w);
      break;
    default:
      break;
  }
}

}  // namespace widget_draw_detail

namespace wdd = widget_draw_detail;
namespace wdd_draw = platform::draw;

void set_brush_colour(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(widget_colour_table.size())) index = 1;
  wdd_draw::set_color(widget_colour_table[static_cast<std::size_t>(index)]);
}

void fill_widget_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  wdd_draw::begin_polygon();
  wdd_draw::add_vertex_int({x0, y0});
  wdd_draw::add_vertex_int({x1, y0});
  wdd_draw::add_vertex_int({x1, y1});
  wdd_draw::add_vertex_int({x0, y1});
  wdd_draw::fill_polygon();
}

void draw_widget_line(int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
  wdd_draw::start_polyline();
  wdd_draw::add_vertex_int({xa, ya});
  wdd_draw::add_vertex_int({xb, yb});
  wdd_draw::draw_polyline();
}

void fill_widget_triangle(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t xc, int32_t yc) {
  wdd_draw::begin_polygon();
  wdd_draw::add_vertex_int({xa, ya});
  wdd_draw::add_vertex_int({xb, yb});
  wdd_draw::add_vertex_int({xc, yc});
  wdd_draw::fill_polygon();
}

void draw_widget_corner(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy) {
  wdd_draw::start_polyline();
  wdd_draw::add_vertex_int({ax, ay});
  wdd_draw::add_vertex_int({bx, by});
  wdd_draw::add_vertex_int({cx, cy});
  wdd_draw::draw_polyline();
}

void draw_all_widgets(widget_host& wi, int32_t panel) {
  // The chain is bounded by the pool: a panel is at least 12 words, so a
  // chain that loops is cut rather than followed for ever.
  constexpr int32_t max_chain = widget_pool_words / 12 + 1;
  for (int32_t p = panel, n = 0; p > 0 && n < max_chain; p = wi.widgets.word(p), ++n) draw_panel(wi, p);
}

void draw_panel(widget_host& wi, int32_t panel) {
  auto& tk = wi.widgets;
  const auto p = record_of(tk, panel);
  if (p.type() != widget_type::panel || !test_flags_visible(p.flags())) return;
  const int32_t style = p.field(9);
  if ((style & panel_style_frame) != 0) {
    const bool filled = (style & panel_style_filled) != 0;
    if (filled) set_brush_colour(panel_fill_colour(tk, panel));
    draw_panel_frame(wi, p.x(), p.y(), p.x() + p.field(6) - 1, p.y() + p.field(7) - 1,
                     (style & panel_style_raised) != 0, filled, (style & panel_style_light) != 0);
  }
  const int32_t background = panel_background_colour(tk, panel);
  constexpr int32_t max_children = widget_pool_words / 4 + 1;
  for (int32_t w = p.field(2), n = 0; w > 0 && n < max_children; w = tk.word(w), ++n)
    wdd::draw_child(wi, panel, w, background, true);
}

void draw_panel_child(widget_host& wi, int32_t panel, int32_t w) {
  auto& tk = wi.widgets;
  const auto p = record_of(tk, panel);
  if (p.type() != widget_type::panel || !test_flags_visible(p.flags())) return;
  wdd::draw_child(wi, panel, w, panel_background_colour(tk, panel), false);
}

void erase_widget(widget_host& wi, int32_t panel, int32_t w) {
  auto& tk = wi.widgets;
  const auto p = record_of(tk, panel);
  if (!test_flags_visible(p.flags())) return;
  const auto r = record_of(tk, w);
  const widget_type type = r.type();
  if (type == widget_type::separator || type == widget_type::list_editor || type == widget_type::none) return;
  int32_t colour = 0;
  if (w == panel) {
    colour = p.field(10);
  } else {
    if (!test_flags_visible(r.flags())) return;
    colour = panel_background_colour(tk, panel);
  }
  int32_t x = r.x(), y = r.y();
  if (type == widget_type::label) y += r.field(9);
  int32_t width = 0, height = 0;
  get_widget_size(wi, w, width, height);
  set_brush_colour(colour);
  wdd_draw::set_line_width(1);
  fill_widget_box(x, y, x + width - 1, y + height - 1);
  wdd::outline_box(x, y, x + width - 1, y + height - 1);
  flush_drawing(wi.registry, 0);
}

void draw_panel_frame(widget_host& wi, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool raised,
                      bool filled, bool light) {
  struct frame_colours {
    int32_t outer_top_left, outer_bottom_right, inner_top_left, inner_bottom_right;
  };
  // Colour indices by look: raised, sunken, raised light, sunken light.
  constexpr frame_colours looks[] = {{0, 1, 4, 2}, {2, 4, 1, 0}, {0, 1, 0, 2}, {3, 0, 2, 0}};
  const frame_colours& c = looks[(raised ? 0 : 1) + (light ? 2 : 0)];
  wdd_draw::set_line_width(1);
  if (filled) fill_widget_box(x0, y0, x1, y1);
  set_brush_colour(c.outer_top_left);
  wdd::top_left_edge(x0, y0, x1, y1);
  set_brush_colour(c.outer_bottom_right);
  wdd::bottom_right_edge(x0, y0, x1, y1);
  set_brush_colour(c.inner_top_left);
  wdd::top_left_edge(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
  set_brush_colour(c.inner_bottom_right);
  wdd::bottom_right_edge(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
  flush_drawing(wi.registry, 0);
}

void draw_button(widget_host& wi, int32_t x, int32_t y, std::string_view label, int32_t label_length,
                 int32_t total_cells, int32_t flags) {
  if (!test_flags_visible(flags)) return;
  const widget_button_style& bs = wi.widgets.button_style;
  const int32_t hs = bs.horizontal_step, vs = bs.vertical_step;
  const int32_t width = total_cells * bs.char_width + 2 * (hs + 2);
  const int32_t height = bs.char_height + 2 * (vs + 2);
  const int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
  const bool disabled = test_flags_disabled(flags);
  const bool pressed = test_flags_on(flags) && !disabled;

  wdd_draw::set_line_width(1);
  wdd_draw::set_color(pressed ? bs.grey_02 : bs.grey_06);
  fill_widget_box(x0, y0, x1, y1);
  wdd_draw::set_color(pressed ? bs.black : bs.white);
  wdd::top_left_edge(x0, y0, x1, y1);
  wdd_draw::set_color(pressed ? bs.white : bs.black);
  wdd::bottom_right_edge(x0, y0, x1, y1);
  wdd_draw::set_color(pressed ? bs.black : bs.white);
  wdd::top_left_edge(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
  wdd_draw::set_color(pressed ? bs.grey_06 : bs.grey_02);
  wdd::bottom_right_edge(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
  if (test_flags_bit4_clear(flags) && !disabled) {
    const int32_t dx = (hs - 1) / 2 + 1, dy = (vs - 1) / 2 + 1;
    // Basic colour 1 of the dialogue windows' table, which keeps its defaults.
    wdd_draw::set_color(platform::draw::basic_colour_defaults[0]);
    wdd::outline_box(x0 + 1 + dx, y0 + 1 + dy, x1 - 1 - dx, y1 - 1 - dy);
  }

  const int32_t tx = x + (bs.char_width * (total_cells - label_length) + 2 * hs + 4) / 2;
  const int32_t ty = y + 2 + vs + bs.descent;
  const auto fx = static_cast<float>(tx), fy = static_cast<float>(ty);
  if (disabled) {
    wdd_draw::set_color(bs.white);
    wdd_draw::move_text(fx - 1.0f, fy + 1.0f + bs.text_lift);
    wdd::text_of(label, label_length);
    wdd_draw::set_color(bs.grey_06);
    wdd_draw::move_text(fx, fy + bs.text_lift);
    wdd::text_of(label, label_length);
  } else {
    wdd_draw::set_color(pressed ? bs.white : bs.black);
    wdd_draw::move_text(fx, fy + bs.text_lift);
    wdd::text_of(label, label_length);
  }
  if (wi.interface_print.active && wi.interface_print.print_interface_button) {
    const int32_t state = disabled ? -1 : (pressed ? 0 : 1);
    const auto n = std::clamp<int32_t>(label_length, 0, static_cast<int32_t>(label.size()));
    wi.interface_print.print_interface_button(x0, x1, y0, y1, tx, ty + 1, label.substr(0, static_cast<std::size_t>(n)),
                                              n, state);
  }
  flush_drawing(wi.registry, 0);
}

void draw_button_widget(widget_host& wi, int32_t w) {
  auto& tk = wi.widgets;
  const auto r = record_of(tk, w);
  if (r.type() != widget_type::button) return;
  const int32_t n = r.field(7);
  draw_button(wi, r.x(), r.y(), tk.text_view(r.field(2), n), n, n + r.field(8), r.flags());
}

void draw_check_box(widget_host& wi, int32_t w, int32_t background) {
  auto& tk = wi.widgets;
  const auto r = record_of(tk, w);
  if (r.type() != widget_type::check_box || !test_flags_visible(r.flags())) return;
  const int32_t x = r.x(), y = r.y();
  wdd_draw::set_line_width(1);
  wdd::draw_check_square(x, y);
  if (test_flags_on(r.flags())) wdd::draw_check_tick(x, y);
  const int32_t n = r.field(6);
  if (n != 0) {
    const std::string_view text = tk.text_view(r.field(2), n);
    const int32_t half_height = r.field(8) / 2, baseline = r.field(9);
    set_brush_colour(r.field(10));
    wdd_draw::move_text_int(x + 27, y + 10 - half_height + baseline);
    wdd::text_of(text, n);
    if (test_flags_disabled(r.flags())) {
      set_brush_colour(background);
      wdd_draw::move_text_int(x + 28, y + 9 - half_height + baseline);
      wdd::text_of(text, n);
    }
  }
  flush_drawing(wi.registry, 0);
}

void redraw_check_box(widget_host& wi, int32_t w) {
  auto& tk = wi.widgets;
  const auto r = record_of(tk, w);
  if (r.type() != widget_type::check_box || !test_flags_visible(r.flags())) return;
  wdd_draw::set_line_width(1);
  if (test_flags_on(r.flags()))
    wdd::draw_check_tick(r.x(), r.y());
  else
    wdd::draw_check_square(r.x(), r.y());
  flush_drawing(wi.registry, 0);
}

}  // namespace hf::ui
