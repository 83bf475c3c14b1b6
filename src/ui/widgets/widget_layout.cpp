// Building and laying out widgets: texts, text field definitions,
// separators, exclusive button groups, Tab groups, sizes, positions, frame
// styles and panel chains. Nothing here draws.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ui/widgets/widget_pool.h"

namespace hf::ui {

namespace widget_layout_detail {

bool is_type(const widget_toolkit& tk, int32_t w, widget_type t) { return widget_type_of(tk, w) == t; }

// a + d held to the 32-bit range (positions come from callers).
int32_t add_held(int32_t a, int64_t d) {
  // The sum is formed in 64 bits because the distance between two 32-bit positions can itself need
  // 33 bits; 2147483640 moved by 100 is held at 2147483647 instead of wrapping to a negative
  // position.
  const int64_t v = static_cast<int64_t>(a) + d;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Shares a group number between a and b through the given field (a button's
// field 6, a text field's field 19): the same widget twice gets -1.
void join_groups(widget_toolkit& tk, int32_t a, int32_t b, int32_t field, int32_t& counter) {
  // Fields count from 1 while the handle addresses the first one, so field 6 is word a + 5.
  int32_t& ga = tk.word(a + field - 1);
  int32_t& gb = tk.word(b + field - 1);
  if (a == b) {
    // Since -1 is not above 0, a widget marked this way can still join a real group in a later
    // call.
    ga = -1;
  } else if (ga > 0) {
    // The number of a wins even when b already has one: with a in group 1 and b in group 2, b
    // moves to group 1 and the other members of group 2 stay behind.
    gb = ga;
  } else if (gb > 0) {
    ga = gb;
  } else {
    ++counter;
    ga = counter;
    gb = counter;
  }
}

}  // namespace widget_layout_detail

int32_t resolve_to_panel(const widget_toolkit& tk, int32_t w) {
  switch (widget_type_of(tk, w)) {
    case widget_type::panel: return w;
    case widget_type::text_field: {
      // Word w + 19 leads to the list record of a list's text field, and that record names its
      // panel in word 7. A text field standing alone has 0 there and resolves to no panel.
      const int32_t list = tk.word(w + 19);
      if (list == 0) return 0;
      const int32_t panel = tk.word(list + 7);
      return widget_type_of(tk, panel) == widget_type::panel ? panel : 0;
    }
    default: return 0;
  }
}

void set_button_text(widget_toolkit& tk, int32_t w, std::string_view text, int32_t n, int32_t extra) {
  if (!widget_layout_detail::is_type(tk, w, widget_type::button)) return;
  int32_t kept = 0;
  // Every call takes fresh room at the end of the text store; the characters of an earlier label
  // are not given back. When the store is nearly full, kept is smaller than n, so the record must
  // take kept as its length.
  const int32_t start = append_widget_text(tk, text, n, &kept);
  button_record b{{&tk, w}};
  b.label_start() = start;
  b.label_length() = kept;
  b.extra_cells() = extra;
}

void set_widget_text(widget_toolkit& tk, int32_t w, std::string_view text, int32_t n, int32_t colour) {
  const widget_type t = widget_type_of(tk, w);
  // Labels and check boxes keep text start, length and colour in the same words, which is why one
  // record view serves both.
  if (t != widget_type::label && t != widget_type::check_box) return;
  int32_t kept = 0;
  const int32_t start = append_widget_text(tk, text, n, &kept);
  label_record l{{&tk, w}};
  l.text_start() = start;
  l.length() = kept;
  l.colour() = colour;
}

void set_item_text(widget_toolkit& tk, int32_t w, std::string_view text, int32_t n, int32_t colour) {
  set_widget_text(tk, w, text, n, colour);
}

void define_text_field(widget_toolkit& tk, int32_t w, std::string_view label, int32_t label_length,
                       int32_t label_colour, int32_t width, std::string_view contents, int32_t n, int32_t maximum) {
  if (!widget_layout_detail::is_type(tk, w, widget_type::text_field)) return;
  // The field reserves L + m + 1 characters; what does not fit is cut:
  // first the room for contents, then the label.
  const int32_t room = std::max(widget_char_limit(tk) - tk.text_fill, 0);
  // One character is held back for the closing blank. With room 10, label_length 4, maximum 20 and
  // n 8, the label keeps 4, the contents room is 5 and 5 characters of contents are stored: 4 + 5
  // + 1 fills the room exactly.
  const int32_t label_n = std::clamp(label_length, 0, std::max(room - 1, 0));
  const int32_t max_n = std::clamp(maximum, 0, std::max(room - label_n - 1, 0));
  const int32_t contents_n = std::clamp(n, 0, max_n);
  // Widening before abs matters for the lowest 32-bit value, whose magnitude does not fit in 32
  // bits.
  const int32_t visible = static_cast<int32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(width)), INT32_MAX));

  text_field_record f{{&tk, w}};
  // Without room the field gets no place in the store (index 0 reads and
  // writes nothing), so that its closing blank cannot land on the texts that
  // follow the area.
  f.label_start() = room == 0 ? 0 : tk.text_fill;
  f.visible_width() = visible;
  f.length() = contents_n;
  // The view starts where the end of the contents shows: 30 characters in a width of 20 start at
  // 11, while 5 characters start at 1.
  f.first_visible() = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(contents_n) - visible + 1, 1));
  f.caret() = contents_n + 1;
  f.max_length() = max_n;
  f.label_length() = label_n;
  f.label_colour() = label_colour;
  // The sign of width is a switch of its own: positive sets the variant flag, zero or negative
  // clears it.
  f.flags() = width > 0 ? (f.flags() | widget_flag_variant) : (f.flags() & ~widget_flag_variant);

  if (room == 0) return;
  // Label, contents and blank must follow each other without a gap, because the record stores only
  // label_start and the lengths.
  append_widget_text(tk, label, label_n);
  append_widget_text(tk, contents, contents_n);
  append_widget_text(tk, " ", 1);
  // The rest of the contents room stays reserved.
  tk.text_fill += max_n - contents_n;
}

void define_separator(widget_toolkit& tk, int32_t w, int32_t orientation, int32_t offset) {
  if (!widget_layout_detail::is_type(tk, w, widget_type::separator)) return;
  separator_record s{{&tk, w}};
  s.orientation() = orientation;
  s.offset() = offset;
}

void group_toggle_buttons(widget_toolkit& tk, int32_t a, int32_t b) {
  using widget_layout_detail::is_type;
  if (!is_type(tk, a, widget_type::button) || !is_type(tk, b, widget_type::button)) return;
  tk.word(a + 2) |= widget_flag_variant;
  tk.word(b + 2) |= widget_flag_variant;
  // Chained calls build larger groups: joining (a, b) and then (b, c) hands b's number on to c, so
  // all three share it.
  widget_layout_detail::join_groups(tk, a, b, 6, tk.button_group_counter);
}

void link_text_fields(widget_toolkit& tk, int32_t a, int32_t b) {
  using widget_layout_detail::is_type;
  if (!is_type(tk, a, widget_type::text_field) || !is_type(tk, b, widget_type::text_field)) return;
  widget_layout_detail::join_groups(tk, a, b, 19, tk.field_link_counter);
}

void set_panel_size(widget_toolkit& tk, int32_t w, int32_t width, int32_t height) {
  // A list's text field may stand for its panel here; any other child resolves to 0 and changes
  // nothing.
  const int32_t panel = resolve_to_panel(tk, w);
  if (panel == 0) return;
  panel_record p{{&tk, panel}};
  p.width() = width;
  p.height() = height;
}

void get_widget_position(const widget_toolkit& tk, int32_t w, int32_t& x, int32_t& y) {
  // While target stays 0, x and y are not written, so the caller's values survive for separators
  // and invalid handles.
  int32_t target = 0;
  switch (widget_type_of(tk, w)) {
    case widget_type::panel:
    case widget_type::button:
    case widget_type::label:
    case widget_type::check_box:
    case widget_type::scroll_bar: target = w; break;
    case widget_type::text_field: target = tk.word(w + 19) != 0 ? resolve_to_panel(tk, w) : w; break;
    default: break;
  }
  if (target == 0) return;
  x = tk.word(target + 3);
  y = tk.word(target + 4);
}

void set_widget_position(widget_toolkit& tk, int32_t w, int32_t x, int32_t y) {
  using widget_layout_detail::add_held;
  const widget_type t = widget_type_of(tk, w);
  if (t == widget_type::panel || (t == widget_type::text_field && tk.word(w + 19) != 0)) {
    const int32_t panel = resolve_to_panel(tk, w);
    if (panel == 0) return;
    panel_record p{{&tk, panel}};
    // Both distances must be taken before the panel's own corner is overwritten, since the
    // children are moved by them.
    const int64_t dx = static_cast<int64_t>(x) - p.x();
    const int64_t dy = static_cast<int64_t>(y) - p.y();
    p.x() = x;
    p.y() = y;
    // Children hold window positions, not offsets from the panel, so they have to move along:
    // taking a panel from (10, 10) to (25, 5) takes a child at (30, 40) to (45, 35).
    for_each_panel_child(tk, panel, [&](int32_t c) {
      if (!is_placed_child_type(widget_type_of(tk, c))) return;
      tk.word(c + 3) = add_held(tk.word(c + 3), dx);
      tk.word(c + 4) = add_held(tk.word(c + 4), dy);
    });
    return;
  }
  if (is_placed_child_type(t)) {
    tk.word(w + 3) = x;
    tk.word(w + 4) = y;
  }
}

void set_widget_style(widget_toolkit& tk, int32_t w, int32_t background, int32_t fill, bool frame, bool raised,
                      bool filled, bool light) {
  if (!widget_layout_detail::is_type(tk, w, widget_type::panel)) return;
  panel_record p{{&tk, w}};
  p.background() = background;
  // Starting from the stored style keeps the bits that are not set here.
  int32_t style = p.style();
  const auto put = [&style](int32_t bit, bool on) { style = on ? (style | bit) : (style & ~bit); };
  put(panel_style_frame, frame);
  put(panel_style_raised, raised);
  put(panel_style_filled, filled);
  put(panel_style_light, light);
  // A negative fill stores the default marker, which panel_fill_colour later turns into a colour
  // by the light bit; other values keep their low 8 bits.
  const int32_t colour = fill >= 0 ? (fill & 0xff) : panel_style_default_fill;
  const auto bits = static_cast<uint32_t>(style) & ~(0xffu << panel_style_fill_shift);
  p.style() = static_cast<int32_t>(bits | (static_cast<uint32_t>(colour) << panel_style_fill_shift));
}

int32_t create_window_panel(widget_toolkit& tk, int32_t width, int32_t height, int32_t background, int32_t fill) {
  const int32_t panel = create_widget(tk, static_cast<int32_t>(widget_type::panel));
  // A full pool gives 0, which is passed on to the caller. On success the new panel is also the
  // current one, so widgets created next become its children.
  if (panel == 0) return 0;
  set_panel_size(tk, panel, width, height);
  set_widget_position(tk, panel, 1, 1);
  set_widget_style(tk, panel, background, fill, true, true, true, false);
  return panel;
}

void frame_list_panel(widget_toolkit& tk, int32_t w, int32_t background, int32_t fill, int32_t border, bool light) {
  if (!widget_layout_detail::is_type(tk, w, widget_type::text_field) || tk.word(w + 19) == 0) return;
  const int32_t panel = resolve_to_panel(tk, w);
  if (panel == 0) return;
  // The frame itself takes 2 pixels on each side besides the border: border 3 gives b = 5, so a
  // panel 200 wide becomes 210 wide and its children move by 5.
  const int32_t b = std::clamp(border, -100'000, 100'000) + 2;
  panel_record p{{&tk, panel}};
  const int32_t x = p.x(), y = p.y();
  p.width() = widget_layout_detail::add_held(p.width(), 2 * static_cast<int64_t>(b));
  p.height() = widget_layout_detail::add_held(p.height(), 2 * static_cast<int64_t>(b));
  // Move the children by (b, b) and keep the corner where it was.
  set_widget_position(tk, panel, widget_layout_detail::add_held(x, b), widget_layout_detail::add_held(y, b));
  p.x() = x;
  p.y() = y;
  set_widget_style(tk, panel, background, fill, true, true, true, light);
}

void append_to_panel(widget_toolkit& tk, int32_t a, int32_t b) {
  const int32_t pa = resolve_to_panel(tk, a);
  const int32_t pb = resolve_to_panel(tk, b);
  if (pa == 0 || pb == 0) return;
  // Walk to the last panel Z of a's chain.
  int32_t last = pa;
  for (int32_t steps = 0; steps < widget_pool_words && tk.word(last) != 0; ++steps) last = tk.word(last);
  // A link still set after that many steps means the chain is a loop; nothing is changed then.
  if (tk.word(last) != 0) return;
  // A panel whose own chain leads to Z is in the chain already: appending
  // it would close a loop.
  int32_t p = pb;
  for (int32_t steps = 0; p != 0 && steps < widget_pool_words; ++steps) {
    if (p == last) return;
    p = tk.word(p);
  }
  if (p != 0) return;
  tk.word(last) = pb;
  // The back link lets detach_panel find the predecessor. Panels already chained after pb come
  // along: P1-P2 followed by P3-P4 becomes one chain of four.
  tk.word(pb + 10) = last;
}

void detach_panel(widget_toolkit& tk, int32_t w) {
  if (!widget_layout_detail::is_type(tk, w, widget_type::panel)) return;
  const int32_t before = tk.word(w + 10);
  if (before == 0) return;
  // The forward link is cut only if it still points at w. Panels chained after w stay attached to
  // it and leave the chain with it.
  if (widget_type_of(tk, before) == widget_type::panel && tk.word(before) == w) tk.word(before) = 0;
  tk.word(w + 10) = 0;
}

}  // namespace hf::ui
