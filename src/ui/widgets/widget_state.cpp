// Widget state and text access: on/off, visibility, enabling, the caret,
// texts replaced in place, numbers written and read in free format, and the
// selected button of a group. Changes that show are redrawn here.
#include "ui/widgets/widget_state.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/draw/drawing.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_host.h"

namespace hf::ui {

namespace widget_state_detail {

widget_type type_of(const widget_host& wi, int32_t w) { return widget_type_of(wi.widgets, w); }

// Guards every flag change by type: in a separator, field 3 holds the offset, so a flag bit set
// there would move the separator instead of hiding it.
bool has_flag_word(widget_type t) { return t == widget_type::panel || is_placed_child_type(t); }

// Field 3 is pool word w + 2, since field k is word w + k - 1. There is no type check here, so
// callers test the type before they write through the reference.
int32_t& flags_of(widget_toolkit& tk, int32_t w) { return tk.word(w + 2); }
bool visible(const widget_toolkit& tk, int32_t w) { return test_flags_visible(tk.word(w + 2)); }
// A child keeps its own hidden bit when its panel is hidden, so its bit alone does not tell
// whether it is on the screen.
bool both_visible(const widget_toolkit& tk, int32_t panel, int32_t w) {
  return visible(tk, panel) && visible(tk, w);
}

// Writes count characters of text into the store from start (blanks past
// the text's end).
void write_chars(widget_toolkit& tk, int32_t start, std::string_view text, int32_t count) {
  // The span may be shorter than count when the store ends first, so the loop runs to the span's
  // size. With text "ab" and count 5 it writes "ab" and three blanks.
  auto area = tk.text_span(start, count);
  for (std::size_t i = 0; i < area.size(); ++i) area[i] = i < text.size() ? text[i] : ' ';
}

void fill_blanks(widget_toolkit& tk, int32_t start, int32_t count) {
  auto area = tk.text_span(start, count);
  std::fill(area.begin(), area.end(), ' ');
}

// A label's or check box's text row: the rectangle in the current colour,
// then its text in the text colour, then the flush.
void redraw_label_text(widget_host& wi, int32_t w) {
  widget_toolkit& tk = wi.widgets;
  const label_record l{{&tk, w}};
  // The text of a check box starts 28 to the right of the widget's position; a label's starts at
  // the position itself.
  const int32_t x = l.x() + (l.type() == widget_type::check_box ? 28 : 0);
  const int32_t y = l.y();
  // The far corner is inclusive: x 10, 5 characters of width 8 give 10 + 40 - 1 = 49. The product
  // is taken in 64 bits because two large field values would overflow 32, and held() brings the
  // result back into range before it is narrowed.
  const int64_t right = static_cast<int64_t>(x) + static_cast<int64_t>(l.length()) * l.char_width() - 1;
  const int64_t top = static_cast<int64_t>(y) + l.char_height() - 1;
  const auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1'000'000, 1'000'000)); };
  namespace draw = platform::draw;
  draw::set_line_width(1);
  fill_widget_box(x, y, held(right), held(top));
  if (l.length() > 0) {
    draw::move_text_int(x, y + l.baseline());
    set_brush_colour(l.colour());
    // The count is the size of the span cut to the store, not the length field, so a length
    // reaching past the store's end does not announce characters that are not there.
    draw::draw_text(tk.text_view(l.text_start(), l.length()), static_cast<int>(tk.text_span(l.text_start(), l.length()).size()));
  }
  flush_drawing(wi.registry, 0);
}

void redraw_button_if_shown(widget_host& wi, int32_t panel, int32_t w) {
  if (both_visible(wi.widgets, panel, w)) draw_button_widget(wi, w);
}

}  // namespace widget_state_detail

// ---- Queries ----

bool is_widget_visible(const widget_toolkit& tk, int32_t w) { return test_flags_visible(tk.word(w + 2)); }
bool is_widget_disabled(const widget_toolkit& tk, int32_t w) { return test_flags_disabled(tk.word(w + 2)); }
// Reads the flag word only. The caret mark that mark_widget_on sets for a text field is in field
// 12 and does not show here.
bool is_widget_on(const widget_toolkit& tk, int32_t w) { return test_flags_on(tk.word(w + 2)); }

// Returns the handle of the selected widget, 0 when nothing is selected and -1 when the question
// does not apply: a push button (group 0) or a type other than button and check box. Any member of
// an exclusive group may be passed as w; the pressed member is found through the panel's child
// list.
int32_t find_selected_in_group(const widget_toolkit& tk, int32_t panel, int32_t w) {
  const widget_type t = widget_type_of(tk, w);
  const bool on = test_flags_on(tk.word(w + 2));
  if (t == widget_type::check_box) return on ? w : 0;
  if (t != widget_type::button) return -1;
  const int32_t group = tk.word(w + 5);
  if (group == 0) return -1;
  if (on) return w;
  // A lone toggle (group -1) has no partners to search, so being off already means nothing is
  // selected.
  if (group < 0) return 0;
  int32_t c = tk.word(panel + 1);
  // The walk is written out because for_each_panel_child needs a toolkit it may change and cannot
  // stop at the first match. The step bound ends it even if the child links form a ring.
  for (int32_t steps = 0; c != 0 && steps < widget_pool_words; ++steps) {
    if (widget_type_of(tk, c) == widget_type::button && tk.word(c + 5) == group && test_flags_on(tk.word(c + 2)))
      return c;
    c = tk.word(c);
  }
  return 0;
}

// ---- State changes ----

void mark_widget_on(widget_toolkit& tk, int32_t w) {
  // Sets the mark only: nothing is redrawn, and other buttons of an exclusive group keep theirs.
  // set_widget_on does both.
  switch (widget_type_of(tk, w)) {
    case widget_type::button:
    case widget_type::check_box: tk.word(w + 2) |= widget_flag_on; break;
    // Field 12, the caret mark, takes the place of the flag bit for a text field.
    case widget_type::text_field: tk.word(w + 11) = 1; break;
    default: break;
  }
}

// Pressing a button of an exclusive group releases the others, so at most one stays on; releasing
// the pressed one leaves the group with none. A disabled button is left alone, while a check box
// changes even when disabled. A call that asks for the present state returns early, without a
// redraw.
void set_widget_on(widget_host& wi, int32_t panel, int32_t w, bool on) {
  using namespace widget_state_detail;
  widget_toolkit& tk = wi.widgets;
  int32_t& flags = flags_of(tk, w);
  const widget_type t = type_of(wi, w);
  if (t == widget_type::check_box) {
    if (test_flags_on(flags) == on) return;
    flags = set_flags_on(flags, on);
    if (both_visible(tk, panel, w)) redraw_check_box(wi, w);
    return;
  }
  if (t != widget_type::button || test_flags_disabled(flags) || test_flags_on(flags) == on) return;
  flags = set_flags_on(flags, on);
  redraw_button_if_shown(wi, panel, w);
  const int32_t group = tk.word(w + 5);
  // Only a button just pressed in a group above 0 has partners to release; push buttons (0) and
  // lone toggles (-1) stop here.
  if (!on || group <= 0) return;
  for_each_panel_child(tk, panel, [&](int32_t c) {
    // The button just pressed carries the same group number, so without the c == w test this loop
    // would release it again.
    if (c == w || widget_type_of(tk, c) != widget_type::button || tk.word(c + 5) != group) return;
    if (!test_flags_on(tk.word(c + 2))) return;
    tk.word(c + 2) = set_flags_on(tk.word(c + 2), false);
    redraw_button_if_shown(wi, panel, c);
  });
}

void set_widget_visible(widget_host& wi, int32_t panel, int32_t w, bool show, bool redraw) {
  using namespace widget_state_detail;
  widget_toolkit& tk = wi.widgets;
  const widget_type t = type_of(wi, w);
  // Separators and list editor records leave here, as does a widget already in the wanted state,
  // so a repeated call neither draws nor drops a caret.
  if (!has_flag_word(t) || visible(tk, w) == show) return;
  int32_t& flags = flags_of(tk, w);
  switch (t) {
    case widget_type::panel:
      if (!show) {
        // Text fields of a panel being hidden give up caret and selection, so none comes back with
        // them when the panel is shown again. The children's own hidden bits are not touched: a
        // child hidden separately stays hidden afterwards.
        for_each_panel_child(tk, w, [&](int32_t c) {
          if (widget_type_of(tk, c) != widget_type::text_field) return;
          text_field_record f{{&tk, c}};
          f.has_caret() = 0;
          f.selection_anchor() = 0;
          f.selection_end() = 0;
        });
        if (redraw) erase_widget(wi, w, w);
      }
      flags = set_flags_hidden(flags, !show);
      if (show && redraw) draw_panel(wi, panel);
      return;
    case widget_type::text_field: {
      if (!show) {
        // Erasing runs before the hidden bit is set, and drawing after it is cleared, so both
        // calls find the widget marked visible. The caret and selection fields are also still
        // intact while the field is erased.
        if (redraw) erase_widget(wi, panel, w);
        text_field_record f{{&tk, w}};
        f.has_caret() = 0;
        f.selection_anchor() = 0;
        f.selection_end() = 0;
      }
      flags = set_flags_hidden(flags, !show);
      if (show && redraw && visible(tk, panel)) draw_panel_child(wi, panel, w);
      return;
    }
    default:
      if (!show && redraw) erase_widget(wi, panel, w);
      flags = set_flags_hidden(flags, !show);
      // With the panel hidden only the bit changes; the widget then appears when the panel itself
      // is drawn.
      if (show && redraw && visible(tk, panel)) draw_panel_child(wi, panel, w);
      return;
  }
}

// Applies to text fields, buttons, check boxes and scroll bars; other types are ignored. Apart
// from a scroll bar, a widget also loses its caret or on state, and enabling does not bring it
// back: a ticked box has flags 1, disabling makes them 3 and then 2, enabling makes them 0.
void set_widget_disabled(widget_host& wi, int32_t panel, int32_t w, bool disabled) {
  using namespace widget_state_detail;
  widget_toolkit& tk = wi.widgets;
  const widget_type t = type_of(wi, w);
  int32_t& flags = flags_of(tk, w);
  switch (t) {
    case widget_type::text_field:
    case widget_type::button:
    case widget_type::check_box:
    case widget_type::scroll_bar: break;
    default: return;
  }
  if (test_flags_disabled(flags) == disabled) return;
  flags = set_flags_disabled(flags, disabled);
  // A scroll bar has no on state to clear and is not redrawn here; only its flag changes.
  if (t == widget_type::scroll_bar) return;
  if (t == widget_type::text_field)
    tk.word(w + 11) = 0;
  else
    flags = set_flags_on(flags, false);
  if (both_visible(tk, panel, w)) draw_panel_child(wi, panel, w);
}

// Moves the caret through the field editor's focus event instead of writing field 12 directly.
// Giving is refused for a disabled or hidden field; taking is not, so a caret can be withdrawn in
// either state. Nothing happens when the field is already as asked.
void edit_text_field(widget_host& wi, int32_t w, bool give) {
  widget_toolkit& tk = wi.widgets;
  if (widget_type_of(tk, w) != widget_type::text_field) return;
  const text_field_record f{{&tk, w}};
  int32_t result = 0;
  if (give) {
    if (f.has_caret() != 0 || test_flags_disabled(f.flags()) || !test_flags_visible(f.flags())) return;
    edit_field_text(wi, field_event_focus, 1, 0, 0, w, result, 0, 0);
  } else if (f.has_caret() != 0) {
    edit_field_text(wi, field_event_focus, 0, 0, 0, w, result, 0, 0);
  }
}

// ---- Texts ----

void replace_widget_text(widget_host& wi, int32_t panel, int32_t w, std::string_view text, int32_t n) {
  using namespace widget_state_detail;
  widget_toolkit& tk = wi.widgets;
  // A negative n counts as 0 and one beyond the text as the text's length. The size is limited to
  // INT32_MAX before the cast, which could otherwise turn it negative.
  const int32_t wanted = std::clamp<int32_t>(n, 0, static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX)));
  switch (type_of(wi, w)) {
    case widget_type::button: {
      const button_record b{{&tk, w}};
      // The label keeps the room it was given, so the button does not change size: longer text is
      // cut and shorter text is centred. All the room is blanked first, or old characters would
      // remain at the sides. In a room of 10, 5 characters start after (10 - 5) / 2 = 2 blanks and
      // leave 3 behind them.
      const int32_t room = std::max(b.label_length(), 0);
      const int32_t count = std::min(wanted, room);
      fill_blanks(tk, b.label_start(), room);
      write_chars(tk, b.label_start() + (room - count) / 2, text, count);
      redraw_button_if_shown(wi, panel, w);
      return;
    }
    case widget_type::text_field:
      set_field_contents(wi, w, text, wanted, both_visible(tk, panel, w));
      return;
    case widget_type::label:
    case widget_type::check_box: {
      const label_record l{{&tk, w}};
      const int32_t room = std::max(l.length(), 0);
      // Text is left-aligned in a room that does not change. "OK" in a room of 8 is followed by 6
      // blanks, and the redraw covers all 8 cells, so a longer old text disappears.
      fill_blanks(tk, l.text_start(), room);
      write_chars(tk, l.text_start(), text, std::min(wanted, room));
      if (both_visible(tk, panel, w)) redraw_label_text(wi, w);
      return;
    }
    default: return;
  }
}

field_number field_number::of_integer(int32_t v) { return {{v, 0}}; }
field_number field_number::of_real(float v) { return {{std::bit_cast<int32_t>(v), 0}}; }
// The low half of the bit pattern goes to words[0] and the high half to words[1]. 1.0 is
// 0x3FF0000000000000, which gives the words 0 and 0x3FF00000.
field_number field_number::of_double(double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  return {{static_cast<int32_t>(static_cast<uint32_t>(bits & 0xffffffffu)), static_cast<int32_t>(static_cast<uint32_t>(bits >> 32))}};
}
float field_number::as_real() const { return std::bit_cast<float>(words[0]); }
double field_number::as_double() const {
  // Each word passes through uint32_t first: widening a negative words[0] directly would extend
  // its sign and fill the high half with ones.
  const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(words[0])) |
                        (static_cast<uint64_t>(static_cast<uint32_t>(words[1])) << 32);
  return std::bit_cast<double>(bits);
}

namespace widget_state_detail {

// A real in free format with the given significant digits: fixed notation
// for magnitudes from 0.1 up to 10^digits, else d.ddd...E+xx.
std::string free_format_real(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buffer[400];
  const auto put = [&buffer](double x, std::chars_format form, int precision) {
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, form, precision);
    return std::string(buffer, r.ptr);
  };
  // Zero has no useful exponent and is written with digits - 1 decimals, "0.00000000" for 9
  // digits. Negative zero compares equal too and loses its sign.
  if (v == 0) return put(0.0, std::chars_format::fixed, digits - 1);
  // The exponent after rounding to the digits kept.
  const std::string scientific = put(v, std::chars_format::scientific, digits - 1);
  // The exponent is read from the rounded text because rounding can raise it: 9.9999999999 at 9
  // digits becomes 1.00000000e+01, so the exponent is 1, not 0.
  const std::size_t e = scientific.find('e');
  const int exponent = e != std::string::npos ? std::atoi(scientific.c_str() + e + 1) : 0;
  // The decimals are chosen so that the significant digits add up to digits. With 9 digits,
  // 123.456 has exponent 2 and gets 6 decimals, "123.456000"; 0.5 has exponent -1 and gets 9,
  // "0.500000000". 0.05 has exponent -2 and becomes "5.00000000E-02".
  if (exponent >= -1 && exponent < digits) return put(v, std::chars_format::fixed, digits - 1 - exponent);
  // d.ddd...E+xx with at least two exponent digits.
  std::string mantissa = scientific.substr(0, e);
  const int magnitude = std::abs(exponent);
  return mantissa + (exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

}  // namespace widget_state_detail

// A value whose words are all -1 gives an empty text, so the integer -1 is not shown as a number.
// For the two real kinds that pattern is a NaN, so no ordinary number is lost. 9 digits for a
// float and 17 for a double are enough to read the same value back.
std::string free_format_number(field_number value, field_number_kind kind) {
  switch (kind) {
    case field_number_kind::integer:
      return value.words[0] == -1 ? std::string() : std::to_string(value.words[0]);
    case field_number_kind::real:
      return value.words[0] == -1 ? std::string() : widget_state_detail::free_format_real(value.as_real(), 9);
    case field_number_kind::double_precision:
      if (value.words[0] == -1 && value.words[1] == -1) return {};
      return widget_state_detail::free_format_real(value.as_double(), 17);
  }
  return {};
}

// The limit of 28 characters matches read_field_number, which refuses longer contents. The text
// then goes through replace_widget_text, so its rules for room and redrawing apply.
void set_field_number(widget_host& wi, int32_t panel, int32_t w, field_number value, field_number_kind kind) {
  std::string text = free_format_number(value, kind);
  // The internal write's buffer holds 28 characters.
  if (text.size() > 28) text.resize(28);
  std::erase(text, ' ');
  replace_widget_text(wi, panel, w, text, static_cast<int32_t>(text.size()));
}

// The routine works directly on the widget's characters in the store. Its last argument tells it
// what it is filling: 1 a text field, 2 a button, 3 a label or check box; call_field_callback
// passes 4.
void update_widget_text(widget_host& wi, int32_t panel, int32_t w, const widget_text_routine& routine,
                        int32_t argument) {
  using namespace widget_state_detail;
  widget_toolkit& tk = wi.widgets;
  if (!routine) return;
  int32_t arg = argument;
  switch (type_of(wi, w)) {
    case widget_type::text_field: {
      const text_field_record f{{&tk, w}};
      // The routine is offered the full maximum length, not the present length, so it can make the
      // contents longer.
      const int32_t room = std::max(f.max_length(), 0);
      int32_t length = room;
      auto area = tk.text_span(f.contents_start(), room);
      const bool shown = visible(tk, panel);
      if (routine(arg, area, length, 1)) {
        // The routine may leave any number in length; the clamp keeps the copy inside the span it
        // was given.
        const int32_t count = std::clamp(length, 0, static_cast<int32_t>(area.size()));
        // The new text lies where the field keeps its contents, so it is copied out first;
        // otherwise set_field_contents would receive a source that overlaps its target.
        const std::string copy(area.data(), static_cast<std::size_t>(count));
        set_field_contents(wi, w, copy, count, shown);
      } else {
        set_field_contents(wi, w, {}, 0, shown);
      }
      return;
    }
    case widget_type::button: {
      const button_record b{{&tk, w}};
      int32_t length = std::max(b.label_length(), 0);
      // The label is edited in place and the length the routine hands back is not used, so the
      // button keeps its width. A false result only skips the redraw; characters already changed
      // stay changed.
      if (routine(arg, tk.text_span(b.label_start(), length), length, 2)) redraw_button_if_shown(wi, panel, w);
      return;
    }
    case widget_type::label:
    case widget_type::check_box: {
      const label_record l{{&tk, w}};
      int32_t length = std::max(l.length(), 0);
      if (routine(arg, tk.text_span(l.text_start(), length), length, 3) && visible(tk, panel))
        redraw_label_text(wi, w);
      return;
    }
    default: return;
  }
}

void set_field_label_in_panel(widget_host& wi, int32_t panel, int32_t w, int32_t n, std::string_view text) {
  widget_toolkit& tk = wi.widgets;
  if (widget_type_of(tk, w) != widget_type::text_field) return;
  // The same limits as in replace_widget_text: n is held between 0 and the text's length.
  const int32_t count = std::clamp<int32_t>(n, 0, static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX)));
  set_field_label(wi, w, text, count, panel_background_colour(tk, panel), widget_state_detail::visible(tk, panel));
}

// Returns the number of characters copied, or -1 when w is not a text field. The terminator is
// written only if a place is left: "abc" with maximum 10 and a buffer of 10 gets one at index 3,
// while 10 characters get none. Callers therefore have to go by the returned count.
int32_t get_field_text(const widget_toolkit& tk, int32_t w, std::span<char> buffer, int32_t maximum) {
  if (widget_type_of(tk, w) != widget_type::text_field) return -1;
  const int32_t length = std::max(tk.word(w + 9), 0);
  const int32_t room = static_cast<int32_t>(std::min<std::size_t>(buffer.size(), INT32_MAX));
  const int32_t limit = std::clamp(maximum, 0, room);
  // The contents follow the label in the store, so they start at field 2 plus field 15. The number
  // taken is at most the buffer's size, which keeps the copy below inside it.
  const auto contents = tk.text_span(tk.word(w + 1) + tk.word(w + 14), std::min(length, limit));
  std::copy(contents.begin(), contents.end(), buffer.begin());
  const auto count = static_cast<int32_t>(contents.size());
  if (count < maximum && count < room) buffer[static_cast<std::size_t>(count)] = '\0';
  return count;
}

namespace widget_state_detail {

// The first value of a free-format read: the text up to a blank, comma or
// slash after leading blanks.
std::string_view first_item(std::string_view s) {
  // From "  12, 7" this yields "12". A text that begins with a separator, such as ",5", yields an
  // empty item, which both readers below report as an error.
  const std::size_t start = s.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  s.remove_prefix(start);
  return s.substr(0, s.find_first_of(" ,/"));
}

// 0 when the item reads as an integer, else field_read_error.
int32_t read_integer_item(std::string_view item, int32_t& out) {
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
  // The whole item has to be used up: "12x" and "1.5" fail on the end test, 3000000000 on the
  // range error. out is written only on success.
  if (item.empty() || ec != std::errc{} || end != item.data() + item.size()) return field_read_error;
  out = v;
  return 0;
}

// 0 when the item reads as a real number (exponent letters E, D or Q, or
// a signed exponent without a letter), else field_read_error.
int32_t read_real_item(std::string_view item, double& out) {
  std::string s;
  bool digits = false;
  // Rewrites the item into the form strtod reads: "1.5D3" becomes "1.5e3" and "1-2" becomes
  // "1e-2". From the second character on, s already holds the earlier ones, so s.back() is valid
  // there.
  for (std::size_t i = 0; i < item.size(); ++i) {
    char c = item[i];
    if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'e';
    // 1.5+3 means 1.5e+3.
    if ((c == '+' || c == '-') && i > 0 && s.back() != 'e' && s.back() != 'E') s.push_back('e');
    if (c >= '0' && c <= '9') digits = true;
    s.push_back(c);
  }
  // strtod would also accept "inf", "nan" and hexadecimal forms; requiring a digit and allowing
  // only these characters keeps them out. The NaN and Infinity texts of free_format_real are
  // therefore not read back.
  if (!digits || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return field_read_error;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Leftover characters, as in "1.2.3", and values too large for a double, as in 1e999, are both
  // refused.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return field_read_error;
  out = v;
  return 0;
}

}  // namespace widget_state_detail

// status becomes 0 when a number was read, 1 when there was nothing to read (not a text field,
// empty, blank or over 28 characters) and field_read_error when the first item is no number of
// this kind. value changes only with status 0.
void read_field_number(widget_host& wi, int32_t w, field_number& value, field_number_kind kind, int32_t& status) {
  using namespace widget_state_detail;
  status = 1;
  const widget_toolkit& tk = wi.widgets;
  if (widget_type_of(tk, w) != widget_type::text_field) return;
  const int32_t length = tk.word(w + 9);
  if (length <= 0 || length > 28) return;
  const std::string_view contents = tk.text_view(tk.word(w + 1) + tk.word(w + 14), length);
  if (contents.find_first_not_of(' ') == std::string_view::npos) return;
  const std::string_view item = first_item(contents);
  switch (kind) {
    case field_number_kind::integer: {
      int32_t v = 0;
      status = read_integer_item(item, v);
      if (status == 0) value = field_number::of_integer(v);
      break;
    }
    case field_number_kind::real: {
      double v = 0;
      status = read_real_item(item, v);
      // Tested before the conversion to float: 1e39 is a valid double but exceeds the range of a
      // float.
      if (status == 0 && std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) status = field_read_error;
      if (status == 0) value = field_number::of_real(static_cast<float>(v));
      break;
    }
    case field_number_kind::double_precision: {
      double v = 0;
      status = read_real_item(item, v);
      if (status == 0) value = field_number::of_double(v);
      break;
    }
  }
  // The early returns above do not reach this point, so an empty or blank field keeps silent and
  // only an unreadable item beeps.
  if (status != 0) beep(wi);
}

void call_field_callback(widget_host& wi, int32_t w, const field_callback& routine, int32_t argument,
                         int32_t& failed) {
  // Set first, so every way out except acceptance by the routine reports failure. A wrong type or
  // a missing routine fails silently; a refusal by the routine beeps. Empty contents are still
  // passed to it.
  failed = 1;
  const widget_toolkit& tk = wi.widgets;
  if (widget_type_of(tk, w) != widget_type::text_field || !routine) return;
  const int32_t length = std::max(tk.word(w + 9), 0);
  const std::string_view contents = tk.text_view(tk.word(w + 1) + tk.word(w + 14), length);
  if (routine(argument, contents, static_cast<int32_t>(contents.size()), 4))
    failed = 0;
  else
    beep(wi);
}

void set_scroll_bar_value(widget_host& wi, int32_t w, int32_t value, int32_t range) {
  widget_toolkit& tk = wi.widgets;
  // A hidden bar returns before anything is stored, so value and range given while it is hidden do
  // not take effect.
  if (widget_type_of(tk, w) != widget_type::scroll_bar || !is_widget_visible(tk, w)) return;
  const bool enabled = !is_widget_disabled(tk, w);
  // The first thumb call has to come before set_scroll_bar, because the old offset can no longer
  // be obtained once the new value and range are stored. The second call uses the offset that
  // results from them. A disabled bar takes the new values without either call.
  if (enabled) draw_scroll_thumb(wi, w, static_cast<int32_t>(get_scroll_offset(tk, w)), true);
  set_scroll_bar(tk, w, -1, -1, range, -1.0f, value, -1, -1);
  if (enabled) draw_scroll_thumb(wi, w, static_cast<int32_t>(get_scroll_offset(tk, w)), false);
}

}  // namespace hf::ui
