// Console errors, command hand-over, blank squeezing and the number forms of
// the command texts the picks write.
#include "ui/picking/node_move_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "run/text/text_utilities.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/command_window/line_editor.h"
#include "ui/console/text_console.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace node_move_messages_detail {
// Formats numbers for command texts in several fixed layouts, and passes messages and finished
// command lines to the console and the command reader. The real forms differ in what they do with
// a value that does not fit or is not finite, so they are not interchangeable. The general form
// falls back on the exponent form outside its fixed range.
constexpr int32_t graphics_panel_kind = 5;
constexpr int32_t free_real_width = 16;
constexpr int32_t significant_digits = 9;
// Bounds of the general form's field: wider fields are cut to this width,
// more digits than a float carries to this count.
constexpr int32_t max_field_width = 64;
constexpr int32_t max_field_digits = 30;
}  // namespace node_move_messages_detail

void node_move_console_error(window_interface& wi, std::initializer_list<std::string_view> lines, bool sound) {
  // Text typed but not yet entered is held while the lines are written and put back after the new
  // prompt; both calls are needed around the output.
  hold_typed_text(wi);
  for (std::string_view line : lines) console_show_line(wi.console, line);
  std::fflush(stdout);
  console_write_prompt(wi.console, " ");
  restore_typed_text(wi);
  if (sound) beep(wi);
}

std::string squeeze_command_blanks(std::string_view text) {
  std::string out(text);
  // The squeeze works in place and returns the new length; the resize cuts off what is left behind
  // it.
  out.resize(static_cast<std::size_t>(run::squeeze_blanks(out, static_cast<int>(out.size()))));
  return out;
}

std::string free_form_real(float value) {
  using namespace node_move_messages_detail;
  char buffer[64];
  const double v = value;
  const double magnitude = std::fabs(v);
  // A value that is not finite is written as 0.0, so the text stays a readable number.
  if (!std::isfinite(v)) {
    std::snprintf(buffer, sizeof buffer, "%*s", free_real_width, "0.0");
  } else if (v == 0 || (magnitude >= std::ldexp(1.0, -11) && magnitude < 1.0e6)) {
    const int exponent = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
    // Decimals follow from the exponent: 123.456 has exponent 2, so 6 decimals give "123.456001",
    // nine significant digits.
    const int decimals = std::max(1, significant_digits - 1 - exponent);
    std::snprintf(buffer, sizeof buffer, "%*.*f", free_real_width, decimals, v);
  } else {
    std::snprintf(buffer, sizeof buffer, "%*.*E", free_real_width, significant_digits - 1, v);
  }
  return buffer;
}

std::string exponent_form_real(float value, int32_t width, int32_t digits) {
  char buffer[96];
  const int32_t d = std::clamp(digits, 1, 30);
  std::string text;
  if (value == 0 || !std::isfinite(value)) {
    text = "0." + std::string(static_cast<std::size_t>(d), '0') + "E+00";
  } else {
    // d.ddd...E+xx rounded to d digits, then shifted to 0.ddd...E(xx + 1).
    std::snprintf(buffer, sizeof buffer, "%.*E", d - 1, static_cast<double>(value));
    const std::string s = buffer;
    const bool negative = s[0] == '-';
    const std::size_t e = s.find('E');
    const std::size_t first = negative ? 1 : 0;
    std::string mantissa = s.substr(first, 1);
    // Takes the digits after the point, which printf omits when d is 1. For 0.0123 with d = 3,
    // "1.23E-02" gives mantissa 123 and exponent -1, hence "0.123E-01".
    if (d > 1) mantissa += s.substr(first + 2, e - first - 2);
    const int exponent = std::atoi(s.c_str() + e + 1) + 1;
    std::snprintf(buffer, sizeof buffer, "%s0.%sE%c%02d", negative ? "-" : "", mantissa.c_str(),
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    text = buffer;
  }
  // Width only pads. A longer text is returned whole, and general_form_real relies on that to
  // detect overflow.
  if (static_cast<int32_t>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string scaled_exponent_real(float value) {
  char buffer[40];
  // For example, 1234.5 becomes " 1.2345000E+03", the leading blank being the place of a minus
  // sign.
  std::snprintf(buffer, sizeof buffer, "%14.7E", static_cast<double>(value));
  return buffer;
}

std::string general_form_real(float value, int32_t width, int32_t digits) {
  using namespace node_move_messages_detail;
  const int32_t w = std::clamp(width, 0, max_field_width);
  const std::string stars(static_cast<std::size_t>(w), '*');
  if (!std::isfinite(value)) return stars;
  const int32_t d = std::clamp(digits, 1, max_field_digits);
  const double v = value;
  char buffer[160];
  if (v != 0) {
    // The decimal exponent after rounding to d significant digits.
    std::snprintf(buffer, sizeof buffer, "%.*E", d - 1, v);
    // Taking the exponent from the rounded text matters at a power of ten: 9.996 with d = 3 prints
    // as 1.00E+01, so e = 2 and one decimal gives "10.0".
    const int e = std::atoi(std::strchr(buffer, 'E') + 1) + 1;  // 10^(e-1) <= |rounded v| < 10^e
    if (e >= 0 && e <= d) {
      // The # flag keeps the decimal point when no decimals remain: 123 with d = 3 gives "123.".
      std::snprintf(buffer, sizeof buffer, "%#*.*f", std::max(w - 4, 1), d - e, v);
      const std::string fixed = buffer;
      if (w <= 4 || static_cast<int32_t>(fixed.size()) > w - 4) return stars;
      return fixed + "    ";
    }
  }
  std::string text = exponent_form_real(value, w, d);
  if (static_cast<int32_t>(text.size()) > w) return stars;
  return text;
}

int32_t chosen_panel_option(const window_interface& wi, int32_t code) {
  return wi.mouse_actions.query_graphics_option ? wi.mouse_actions.query_graphics_option(code)
                                                : query_graphics_option(wi, code);
}

bool graphics_panel_is_open(window_interface& wi) {
  // The registry is consulted only when windows exist at all.
  return wi.windows_exist && get_window_handle(wi.registry, node_move_messages_detail::graphics_panel_kind) != 0;
}

void hand_over_command_line(window_interface& wi, std::string_view line) {
  append_history_text(wi, line, 1, 1, 0);
  if (graphics_panel_is_open(wi)) build_graphics_mode_text(wi, 0, 1);
}

}  // namespace hf::ui
