// Widget state and text access: turning buttons and check boxes on and off,
// hiding, showing, enabling and disabling widgets, giving and taking a text
// field's caret, replacing and reading texts (also as numbers) and finding
// the selected button of a group. An operation that changes what is visible
// redraws the widget itself when its panel and the widget are visible.
//
// The panel argument is the panel that holds the widget (a panel itself for
// a panel): no drawing happens while it is hidden, and it gives the
// background colour. Each operation tests the widget type and does nothing
// for other types.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ui/widgets/widget_pool.h"

namespace hf::ui {

struct widget_host;

// ---- Queries ----
[[nodiscard]] bool is_widget_visible(const widget_toolkit& tk, int32_t w);
[[nodiscard]] bool is_widget_disabled(const widget_toolkit& tk, int32_t w);
[[nodiscard]] bool is_widget_on(const widget_toolkit& tk, int32_t w);
// -1 for a push button or a widget that is neither a button nor a check
// box; w when it is on; for a positive group the first button of the panel
// with that group that is on; else 0.
[[nodiscard]] int32_t find_selected_in_group(const widget_toolkit& tk, int32_t panel, int32_t w);

// ---- State changes ----
// Sets bit 0 of a button or check box, or gives a text field the caret
// (field 12 := 1), without drawing and without the group rule.
void mark_widget_on(widget_toolkit& tk, int32_t w);
void set_widget_on(widget_host& wi, int32_t panel, int32_t w, bool on);
void set_widget_visible(widget_host& wi, int32_t panel, int32_t w, bool show, bool redraw);
void set_widget_disabled(widget_host& wi, int32_t panel, int32_t w, bool disabled);
// Gives (true) or takes (false) a text field's caret through the field
// editor's focus event (type 16).
void edit_text_field(widget_host& wi, int32_t w, bool give);

// ---- Texts ----
void replace_widget_text(widget_host& wi, int32_t panel, int32_t w, std::string_view text, int32_t n);

// The kinds of a number in set_field_number and read_field_number.
enum class field_number_kind : int32_t { integer = 0, real = 1, double_precision = 2 };
// A number value in the words the kinds use: an integer, a real's bits, or
// a double's two words (low word first).
struct field_number {
  int32_t words[2] = {0, 0};
  static field_number of_integer(int32_t v);
  static field_number of_real(float v);
  static field_number of_double(double v);
  [[nodiscard]] int32_t as_integer() const { return words[0]; }
  [[nodiscard]] float as_real() const;
  [[nodiscard]] double as_double() const;
};
// Empties the text for the "no value" words (integer -1, all bits set),
// else writes the value in blank-free free format.
void set_field_number(widget_host& wi, int32_t panel, int32_t w, field_number value, field_number_kind kind);
// The free-format text of a value as set_field_number writes it (blanks
// removed; empty for the "no value" words).
[[nodiscard]] std::string free_format_number(field_number value, field_number_kind kind);

// A list's value provider: writes the widget's text in place. Arguments:
// the caller's argument, the text area in the store, the length word (in:
// the room; a text field's routine leaves the actual length there) and the
// request code (1 text field, 2 button, 3 label or check box).
// The same shape as list_provider, so a list's provider serves directly.
using widget_text_routine = std::function<bool(int32_t& argument, std::span<char> text, int32_t& length, int32_t request)>;
void update_widget_text(widget_host& wi, int32_t panel, int32_t w, const widget_text_routine& routine,
                        int32_t argument);
void set_field_label_in_panel(widget_host& wi, int32_t panel, int32_t w, int32_t n, std::string_view text);
// Copies min(length, maximum) contents characters, a zero byte after them
// when shorter than maximum (and the buffer has room); returns the count,
// -1 for a widget that is not a text field.
int32_t get_field_text(const widget_toolkit& tk, int32_t w, std::span<char> buffer, int32_t maximum);
// status := 1, then for a text field holding 1..28 characters, not all
// blank: status := the read's (0 when it succeeded, field_read_error when
// its first value is not a number of the kind); a failed read beeps.
inline constexpr int32_t field_read_error = 2;
void read_field_number(widget_host& wi, int32_t w, field_number& value, field_number_kind kind, int32_t& status);
// A field callback: the argument, the contents and their length, and 4.
using field_callback = std::function<bool(int32_t argument, std::string_view contents, int32_t length, int32_t code)>;
void call_field_callback(widget_host& wi, int32_t w, const field_callback& routine, int32_t argument,
                         int32_t& failed);
// For a visible scroll bar: stores value and range (a negative range keeps
// the old one), redrawing the thumb when enabled.
void set_scroll_bar_value(widget_host& wi, int32_t w, int32_t value, int32_t range);

}  // namespace hf::ui
