// Console errors, command-line hand-over, blank squeezing and the number
// forms shared by the pick actions that report errors or write command text
// (node moves, projection, Attach and Project, rotation, the curve builder).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hf::ui {

struct window_interface;

// Each line on the text console, then the prompt again with the text typed
// there and not entered, and the warning beep.
void node_move_console_error(window_interface& wi, std::initializer_list<std::string_view> lines, bool beep = true);

// Leading blanks dropped, each run of blanks reduced to one (a trailing
// blank stays), as the work-text squeeze does.
[[nodiscard]] std::string squeeze_command_blanks(std::string_view text);

// A real right-justified in 16 columns with 9 significant digits (enough to
// read back as the same float): fixed notation for 0 and magnitudes from
// 2^-11 up to 10^6, else exponent notation with the letter E.
[[nodiscard]] std::string free_form_real(float value);

// A real in the general form Gw.d: fixed notation with d significant digits
// in w - 4 columns and 4 blanks after it when 0.1 <= |v| < 10^d (v rounded
// to d digits as printf rounds), else the exponent form 0.ddd...E+xx in w
// columns (zero included). A field the value does not fit, and a value that
// is not finite, are w asterisks.
[[nodiscard]] std::string general_form_real(float value, int32_t width, int32_t digits);
// The exponent form Ew.d: 0.ddd...E+xx (d digits, mantissa below 1)
// right-justified in w columns.
[[nodiscard]] std::string exponent_form_real(float value, int32_t width, int32_t digits);
// The form 1P,E14.7 in 14 columns: a sign when negative, one digit, the
// point, seven digits, E and a signed two-digit exponent.
[[nodiscard]] std::string scaled_exponent_real(float value);

// Hands one composed command line to the command-line reader (restart,
// newline) and refreshes the panel's graphics-mode text when it is open.
void hand_over_command_line(window_interface& wi, std::string_view line);

// The Graphics Environment option code when it is the one chosen, else 0:
// through the mouse actions' hook when one is set, else the panel itself.
[[nodiscard]] int32_t chosen_panel_option(const window_interface& wi, int32_t code);

// True while the Graphics Environment panel's window exists.
[[nodiscard]] bool graphics_panel_is_open(window_interface& wi);

}  // namespace hf::ui
