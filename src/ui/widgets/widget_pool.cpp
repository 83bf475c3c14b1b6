// The widget pool: bounded word and character access, the first use,
// create_widget, the flag operations, the button style and the size rules.
#include "ui/widgets/widget_pool.h"

#include <algorithm>

#include "platform/draw/fonts.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_host.h"

namespace hf::ui {

int32_t& widget_toolkit::word(int32_t i) {
  // Valid indices start at 1, so element 0 of the pool is never handed out. Only the index is
  // checked: handle 0 plus an offset is still a valid index, so callers must test a handle before
  // using its fields.
  if (i >= 1 && i <= widget_pool_words) return pool[static_cast<std::size_t>(i)];
  // Clearing the sink on each access makes an out-of-range read give 0 even after an earlier stray
  // write.
  sink_word_ = 0;
  return sink_word_;
}

int32_t widget_toolkit::word(int32_t i) const {
  return (i >= 1 && i <= widget_pool_words) ? pool[static_cast<std::size_t>(i)] : 0;
}

char& widget_toolkit::character(int32_t i) {
  if (i >= 1 && i <= widget_text_store_chars) return text[static_cast<std::size_t>(i)];
  // The sink is reset to a blank each time, so characters written outside the store are dropped
  // and reads there give a blank.
  sink_char_ = ' ';
  return sink_char_;
}

char widget_toolkit::character(int32_t i) const {
  return (i >= 1 && i <= widget_text_store_chars) ? text[static_cast<std::size_t>(i)] : ' ';
}

namespace widget_pool_detail {

// The part [start, start + n) of 1..size that lies inside it.
std::pair<int32_t, int32_t> clip_range(int32_t start, int32_t n, int32_t size) {
  // An empty result is {1, 0}, so that data() + 1 remains a valid pointer for an empty span.
  if (n <= 0 || start > size) return {1, 0};
  // A range starting before 1 loses its front: start -2 with n 5 covers -2 to 2, of which {1, 2}
  // remains. The end is computed in 64 bits so that a large n cannot overflow.
  int64_t lo = start, hi = static_cast<int64_t>(start) + n;  // exclusive
  lo = std::max<int64_t>(lo, 1);
  hi = std::min<int64_t>(hi, static_cast<int64_t>(size) + 1);
  if (hi <= lo) return {1, 0};
  return {static_cast<int32_t>(lo), static_cast<int32_t>(hi - lo)};
}

}  // namespace widget_pool_detail

std::span<char> widget_toolkit::text_span(int32_t start, int32_t n) {
  // The span can be shorter than n and can begin later than start, so callers must go by its size
  // and not by what they asked for.
  const auto [lo, count] = widget_pool_detail::clip_range(start, n, widget_text_store_chars);
  return {text.data() + lo, static_cast<std::size_t>(count)};
}

std::span<const char> widget_toolkit::text_span(int32_t start, int32_t n) const {
  const auto [lo, count] = widget_pool_detail::clip_range(start, n, widget_text_store_chars);
  return {text.data() + lo, static_cast<std::size_t>(count)};
}

std::string_view widget_toolkit::text_view(int32_t start, int32_t n) const {
  const auto s = text_span(start, n);
  // The view points into the store itself; characters overwritten later show through it.
  return {s.data(), s.size()};
}

std::span<int32_t> widget_record::fields() const {
  const auto t = widget_type_of(*tk, handle);
  const int32_t code = static_cast<int32_t>(t);
  // The type decides how many words belong to the record; an unknown type gives an empty span.
  const int32_t n = (code >= 1 && code <= 8) ? widget_field_counts[static_cast<std::size_t>(code)] : 0;
  const auto [lo, count] = widget_pool_detail::clip_range(handle, n, widget_pool_words);
  return {tk->pool.data() + lo, static_cast<std::size_t>(count)};
}

widget_type widget_record::type() const { return widget_type_of(*tk, handle); }

widget_type widget_type_of(const widget_toolkit& tk, int32_t w) {
  // The type code lies in the word just before the handle, so the smallest possible handle is 2.
  const int32_t code = tk.word(w - 1);
  return (code >= 1 && code <= 8 && w >= 2) ? widget_type{code} : widget_type::none;
}

namespace widget_pool_detail {

// A scratch panel never moves the top or fill past the scratch area, so a
// top or fill beyond it means the saved values are back.
bool building_in_scratch(const widget_toolkit& tk) {
  return tk.scratch_active && tk.pool_top <= widget_first_permanent_word &&
         tk.text_fill <= widget_first_permanent_char;
}

}  // namespace widget_pool_detail

int32_t widget_word_limit(const widget_toolkit& tk) {
  // The limit is exclusive, one past the last usable word, so it can be compared directly with the
  // top that a new record would leave.
  return widget_pool_detail::building_in_scratch(tk) ? widget_first_permanent_word : widget_pool_words + 1;
}

int32_t widget_char_limit(const widget_toolkit& tk) {
  return widget_pool_detail::building_in_scratch(tk) ? widget_first_permanent_char : widget_text_store_chars + 1;
}

int32_t append_widget_text(widget_toolkit& tk, std::string_view text, int32_t n, int32_t* count) {
  const int32_t start = tk.text_fill;
  // A fill at or beyond the limit leaves room 0: nothing is written, but the start is still
  // returned with a count of 0.
  const int32_t room = std::max(widget_char_limit(tk) - start, 0);
  const int32_t wanted = std::max(n, 0);
  const int32_t kept = std::min(wanted, room);
  for (int32_t i = 0; i < kept; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Text shorter than n is padded with blanks: "ab" with n 4 is stored as two letters and two
    // blanks.
    tk.character(start + i) = k < text.size() ? text[k] : ' ';
  }
  tk.text_fill = start + kept;
  if (count != nullptr) *count = kept;
  return start;
}

// ---- Flags ----

int32_t set_flags_on(int32_t flags, bool on) { return on ? (flags | widget_flag_on) : (flags & ~widget_flag_on); }
int32_t set_flags_disabled(int32_t flags, bool disabled) {
  return disabled ? (flags | widget_flag_disabled) : (flags & ~widget_flag_disabled);
}
int32_t set_flags_hidden(int32_t flags, bool hidden) {
  return hidden ? (flags | widget_flag_hidden) : (flags & ~widget_flag_hidden);
}
int32_t set_flags_variant(int32_t flags, bool plain) {
  // The sense is reversed compared with the other setters: true clears the bit.
  // test_flags_bit4_clear matches it and is true for a plain widget.
  return plain ? (flags & ~widget_flag_variant) : (flags | widget_flag_variant);
}
bool test_flags_on(int32_t flags) { return (flags & widget_flag_on) != 0; }
bool test_flags_disabled(int32_t flags) { return (flags & widget_flag_disabled) != 0; }
bool test_flags_visible(int32_t flags) { return (flags & widget_flag_hidden) == 0; }
bool test_flags_bit4_clear(int32_t flags) { return (flags & widget_flag_variant) == 0; }

// ---- First use and the button style ----

namespace widget_pool_detail {

widget_font_metrics platform_font_metrics() {
  widget_font_metrics m;
  m.char_width = platform::draw::get_text_width(" ", 1);
  m.char_height = platform::draw::get_char_height();
  m.descent = std::max(platform::draw::get_char_descent(), 0);
  return m;
}

// Without a window to measure, the usual 8 x 16 cell.
widget_font_metrics current_font_metrics(const widget_toolkit& tk) {
  // A measuring function set on the toolkit takes the place of the platform's measurement.
  widget_font_metrics m = tk.measure_font ? tk.measure_font() : platform_font_metrics();
  if (m.char_width <= 0) m.char_width = 8;
  if (m.char_height <= 0) m.char_height = 16;
  m.descent = std::max(m.descent, 0);
  return m;
}

}  // namespace widget_pool_detail

void init_button_style(widget_toolkit& tk) {
  auto& s = tk.button_style;
  // The metrics are taken once; a font change after this does not reach the button sizes. The
  // scale steps are not touched here, so they may be set before or after.
  if (s.initialised) return;
  const widget_font_metrics m = widget_pool_detail::current_font_metrics(tk);
  s.initialised = true;
  s.white = {1, 1, 1};
  s.black = {0, 0, 0};
  s.grey_02 = {0.2f, 0.2f, 0.2f};
  s.grey_04 = {0.4f, 0.4f, 0.4f};
  s.grey_06 = {0.6f, 0.6f, 0.6f};
  s.char_height = m.char_height;
  s.char_width = m.char_width;
  s.descent = m.descent;
  s.text_lift = 1.0f;
}

void set_panel_scale_steps(widget_toolkit& tk, int32_t horizontal, int32_t vertical) {
  tk.button_style.horizontal_step = horizontal;
  tk.button_style.vertical_step = vertical;
}

// The pair is in the argument order of set_panel_scale_steps, horizontal first. The bounds are
// inclusive: a screen 1024 wide gets {5, 2}, one of 1025 gets {5, 4}.
std::array<int32_t, 2> panel_steps_for_screen(int32_t screen_width) {
  if (screen_width <= 640) return {1, 0};
  if (screen_width <= 900) return {1, 1};
  if (screen_width <= 1024) return {5, 2};
  return {5, 4};
}

void ensure_widget_pool(widget_toolkit& tk) {
  if (tk.first_use_done) return;
  tk.first_use_done = true;
  tk.pool.fill(0);
  // Permanent records and texts start behind the scratch area, whose words and characters stay
  // free for begin_scratch_area.
  tk.pool_top = widget_first_permanent_word;
  tk.text_fill = widget_first_permanent_char;
  tk.scratch_active = false;
  tk.metrics = widget_pool_detail::current_font_metrics(tk);
  init_button_style(tk);
}

widget_scratch_marks begin_scratch_area(widget_toolkit& tk) {
  // First use has to happen before the marks are taken; otherwise the first create_widget would
  // run it and move the top out of the scratch area again.
  ensure_widget_pool(tk);
  const widget_scratch_marks marks{tk.pool_top, tk.text_fill, tk.scratch_active, tk.current_panel,
                                   tk.previous_panel};
  // A top of 1 also tells create_widget to clear the scratch words. Each begin restarts here, so
  // scratch records last only until the next scratch area is filled. The current panel is not
  // reset, so a scratch panel must be created before its children.
  tk.pool_top = 1;
  tk.text_fill = 1;
  tk.scratch_active = true;
  return marks;
}

void end_scratch_area(widget_toolkit& tk, const widget_scratch_marks& marks) {
  // Restoring top and fill releases the scratch records without erasing them, and widgets created
  // afterwards go to the permanent area again. The marks must be those of the matching begin.
  tk.pool_top = marks.pool_top;
  tk.text_fill = marks.text_fill;
  tk.scratch_active = marks.scratch_active;
  tk.current_panel = marks.current_panel;
  tk.previous_panel = marks.previous_panel;
}

// ---- create_widget ----

namespace widget_pool_detail {

void append_child(widget_toolkit& tk, int32_t panel, int32_t w) {
  // The panel's word 1 heads the child list and each child's word 0 links to the next, so children
  // are chained in order of creation.
  int32_t& first = tk.word(panel + 1);
  if (first == 0) {
    first = w;
    return;
  }
  // Walk to the last child; the bound guards against a corrupted cycle.
  int32_t last = first;
  for (int32_t steps = 0; steps < widget_pool_words && tk.word(last) != 0; ++steps) last = tk.word(last);
  tk.word(last) = w;
}

}  // namespace widget_pool_detail

int32_t create_widget(widget_toolkit& tk, int32_t code) {
  ensure_widget_pool(tk);
  // Only a scratch area starts at word 1. Its words may hold records of the previous use, so they
  // are cleared before the first new record.
  if (tk.pool_top == 1) {
    std::fill(tk.pool.begin() + 1, tk.pool.begin() + 1 + widget_scratch_words, 0);
    tk.scratch_active = true;
  }
  switch (code) {
    // The measuring codes answer from the stored metrics and create nothing; a height of 16 gives
    // a baseline of 4.
    case widget_code_char_width: return tk.metrics.char_width;
    case widget_code_char_height: return tk.metrics.char_height;
    case widget_code_baseline: return tk.metrics.char_height / 4;
    case widget_code_restore_panel:
      // Only one step back is remembered: after creating A, B and C this returns to B, and a
      // repeated call stays at B.
      if (tk.previous_panel != 0) tk.current_panel = tk.previous_panel;
      return 0;
    default: break;
  }
  if (code < 1 || code > 8) return 0;
  const auto type = widget_type{code};
  // Every type but a panel is chained to the current panel, so without one there is nothing to
  // attach it to.
  if (type != widget_type::panel && tk.current_panel == 0) return 0;
  const int32_t leading = type == widget_type::scroll_bar ? scroll_bar_leading_words : 0;
  const int32_t fields = widget_field_counts[static_cast<std::size_t>(code)];
  const int32_t t = tk.pool_top;
  // The record must end before the limit (words t .. t + leading + fields).
  if (t < 1 || static_cast<int64_t>(t) + leading + 1 + fields > widget_word_limit(tk)) return 0;
  if (leading > 0) tk.word(t) = code;
  const int32_t type_word = t + leading;
  const int32_t w = type_word + 1;
  tk.word(type_word) = code;
  // Zeroed fields give the new record an empty next link, which append_child relies on as the end
  // of the chain.
  for (int32_t k = 0; k < fields; ++k) tk.word(w + k) = 0;
  tk.pool_top = w + fields;
  switch (type) {
    case widget_type::panel:
      // A panel returns before append_child: it is nobody's child, and chaining panels is left to
      // append_to_panel.
      tk.previous_panel = tk.current_panel;
      tk.current_panel = w;
      return w;
    case widget_type::text_field:
    case widget_type::label:
    case widget_type::check_box:
      // The cell size is copied into the record, so get_widget_size measures a label with the font
      // metrics in force when it was created.
      tk.word(w + 6) = tk.metrics.char_width;
      tk.word(w + 7) = tk.metrics.char_height;
      tk.word(w + 8) = tk.metrics.char_height / 4;
      break;
    case widget_type::scroll_bar: tk.word(w + 1) = w; break;
    default: break;
  }
  widget_pool_detail::append_child(tk, tk.current_panel, w);
  return w;
}

// ---- Sizes ----

namespace widget_pool_detail {

// n cells of width cw in pixels, held to a range no window reaches (the
// words come from callers and may be anything).
int32_t cells_width(int32_t n, int32_t cw) {
  const int64_t v = static_cast<int64_t>(n) * cw;
  return static_cast<int32_t>(std::clamp<int64_t>(v, -1'000'000, 1'000'000));
}

}  // namespace widget_pool_detail

int32_t button_width(const widget_toolkit& tk, int32_t cells) {
  const auto& s = tk.button_style;
  // Each side adds the step and 2 pixels: 10 cells of 8 pixels with a step of 5 give 80 + 14 = 94.
  return widget_pool_detail::cells_width(cells, s.char_width) + 2 * (s.horizontal_step + 2);
}

int32_t button_height(const widget_toolkit& tk) {
  const auto& s = tk.button_style;
  return s.char_height + 2 * (s.vertical_step + 2);
}

void get_widget_size(const widget_host& wi, int32_t w, int32_t& width, int32_t& height) {
  const widget_toolkit& tk = wi.widgets;
  switch (widget_type_of(tk, w)) {
    case widget_type::panel:
    case widget_type::scroll_bar:
      width = tk.word(w + 5);
      height = tk.word(w + 6);
      return;
    case widget_type::button: {
      const int64_t cells = static_cast<int64_t>(tk.word(w + 6)) + tk.word(w + 7);
      // A button without any cells has width 0 rather than the bare width of its borders, though
      // its height is still reported.
      width = cells == 0 ? 0 : button_width(tk, static_cast<int32_t>(std::clamp<int64_t>(cells, -100000, 100000)));
      height = button_height(tk);
      return;
    }
    case widget_type::text_field: {
      const int32_t list = tk.word(w + 19);
      // A list's text field reports the size of its whole panel, matching get_widget_position,
      // which reports that panel's corner.
      if (list != 0) {
        const int32_t panel = tk.word(list + 7);
        width = tk.word(panel + 5);
        height = tk.word(panel + 6);
        return;
      }
      width = text_field_width(wi, w);
      height = text_field_height(wi, w);
      return;
    }
    case widget_type::label:
      width = widget_pool_detail::cells_width(tk.word(w + 5), tk.word(w + 6));
      height = tk.word(w + 7);
      return;
    case widget_type::check_box:
      // The 28 pixels are added to the label's width, and the height is at least 20: 5 characters
      // of 8 pixels give 68 by 20 in a 16 pixel font.
      width = widget_pool_detail::cells_width(tk.word(w + 5), tk.word(w + 6)) + 28;
      height = std::max(tk.word(w + 7), 20);
      return;
    // Separators and invalid handles leave width and height as the caller set them.
    default: return;
  }
}

int32_t panel_fill_colour(const widget_toolkit& tk, int32_t panel) {
  const int32_t style = tk.word(panel + 8);
  // The mask also removes the sign bits that the shift brings in when the style word is negative.
  const int32_t fill = (style >> panel_style_fill_shift) & 0xff;
  if (fill != panel_style_default_fill) return fill;
  return (style & panel_style_light) != 0 ? 4 : 3;
}

int32_t panel_background_colour(const widget_toolkit& tk, int32_t panel) {
  const int32_t style = tk.word(panel + 8);
  const int32_t both = panel_style_frame | panel_style_filled;
  // The fill covers the background only when the panel is both framed and filled; with either bit
  // missing, the panel's own background colour counts.
  if ((style & both) == both) return panel_fill_colour(tk, panel);
  return tk.word(panel + 9);
}

}  // namespace hf::ui
