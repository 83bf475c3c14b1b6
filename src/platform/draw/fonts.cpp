// Fonts and text metrics: the one program font of all windows (from the
// options value Font, else the built-in default, else the font dialogue), and
// the character height, descent and advance widths cached in each window's
// record so that text is measured without asking the display each time.
#include "platform/draw/fonts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/options_file.h"

namespace hf::platform::draw {
namespace {

constexpr std::size_t option_buffer_bytes = 256;  // the value and its NUL
constexpr std::size_t face_name_chars = 31;
constexpr int bold_weight = 700;
constexpr std::uint8_t fixed_pitch_modern = 0x31;
constexpr std::string_view default_face = "Courier New";
constexpr int dialogue_start_height = 20;
constexpr int dialogue_start_point_tenths = 120;
constexpr int points_per_inch = 72;

struct font_state {
  display::object_handle program_font = 0;
  bool first_choice_made = false;
};
font_state& fonts() {
  static font_state s;
  return s;
}

// One integer as "%d" reads it: blanks skipped, an optional sign, digits.
// nullopt when there is none or it does not fit an int.
std::optional<int> read_integer(std::string_view& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
    ++i;
  const bool plus = i < text.size() && text[i] == '+';
  if (plus) ++i;
  if (plus && i < text.size() && text[i] == '-') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// "face name" height weight italic; nullopt when the form is not kept.
std::optional<display::logical_font> parse_font_value(std::string_view value) {
  if (value.empty() || value.front() != '"') return std::nullopt;
  const std::size_t close = value.find('"', 1);
  if (close == std::string_view::npos) return std::nullopt;
  if (close + 1 >= value.size() || value[close + 1] != ' ') return std::nullopt;

  std::string_view rest = value.substr(close + 2);
  const std::optional<int> height = read_integer(rest);
  const std::optional<int> weight = height ? read_integer(rest) : std::nullopt;
  const std::optional<int> italic = weight ? read_integer(rest) : std::nullopt;
  if (!italic) return std::nullopt;

  display::logical_font font;
  font.height = *height;
  font.weight = *weight;
  font.italic = *italic != 0 ? 1 : 0;
  font.pitch_and_family = fixed_pitch_modern;
  // A longer face name is cut to the field of the font description.
  font.face_name = std::string(value.substr(1, std::min(close - 1, face_name_chars)));
  return font;
}

// Gives the record the program font and forgets its measured metrics.
void select_program_font(window::window_record& record) {
  (void)display::select_object(record.dc, fonts().program_font);
  record.font = fonts().program_font;
  record.char_widths[0] = 0;
  record.char_height = 0;
  record.char_descent = 0;
}

// Text metrics of the current window, read once and kept in its record.
void measure_current_font(window::window_record& record) {
  display::text_metrics metrics;
  if (!display::get_text_metrics(record.dc, metrics)) return;
  record.char_height = metrics.height;
  record.char_descent = metrics.descent;
}

}  // namespace

int read_font_option() {
  if (fonts().program_font != 0) return 1;
  const std::optional<std::string> value = read_option("Font");
  // A value that does not fit the reading buffer is not read at all.
  if (!value || value->empty() || value->size() >= option_buffer_bytes) return 0;
  const std::optional<display::logical_font> font = parse_font_value(*value);
  if (!font) return 0;
  fonts().program_font = display::create_font(*font);
  return fonts().program_font != 0 ? 1 : 0;
}

int create_default_font(int n) {
  if (fonts().program_font != 0) return 1;
  display::logical_font font;
  if (n > 0) {
    font.height = -n;
  } else {
    // -n points at the screen's pixels per inch, rounded to the nearest pixel.
    const display::dc_handle dc = display::create_display_dc();
    const std::int64_t per_inch = display::get_device_caps(dc, display::caps::log_pixels_y);
    (void)display::delete_dc(dc);
    const std::int64_t points = -static_cast<std::int64_t>(n);
    const std::int64_t pixels = (points * per_inch + points_per_inch / 2) / points_per_inch;
    font.height = -static_cast<int>(std::clamp<std::int64_t>(pixels, 0, 1'000'000));
  }
  font.weight = bold_weight;
  font.pitch_and_family = fixed_pitch_modern;
  font.face_name = std::string(default_face);
  fonts().program_font = display::create_font(font);
  return fonts().program_font != 0 ? 1 : 0;
}

void font_chosen_noop(const display::logical_font&, int) {}

display::object_handle choose_font_dialog(std::uint32_t flags) {
  display::logical_font font;
  font.height = dialogue_start_height;
  font.face_name = std::string(default_face);
  int point_size_tenths = dialogue_start_point_tenths;
  const std::uint32_t all_flags =
      flags | display::cf::screen_fonts | display::cf::init_to_logfont | display::cf::apply;
  if (!display::choose_font(window::windows().table[0].handle, font, point_size_tenths, all_flags))
    return 0;
  font_chosen_noop(font, point_size_tenths);
  return display::create_font(font);
}

display::object_handle get_program_font() { return fonts().program_font; }

void apply_window_font(window::window_record& record) {
  font_state& s = fonts();
  if (!s.first_choice_made) {
    s.first_choice_made = true;
    if (read_font_option() == 0 && create_default_font(default_font_pixels) == 0) {
      s.program_font = choose_font_dialog(0);
      if (s.program_font == 0) {
        // Only a display that refuses every font gets here; the program
        // cannot show text and ends.
        std::fputs("Error: Cannot set default font\n", stdout);
        std::fflush(stdout);
        std::exit(0);
      }
    }
  }
  select_program_font(record);
}

void choose_font_for_all_windows(std::uint32_t flags) {
  const display::object_handle chosen = choose_font_dialog(flags);
  if (chosen == 0) return;
  const display::object_handle previous = fonts().program_font;
  fonts().program_font = chosen;
  select_program_font(window::windows().table[0]);
  for (window::window_record* record = window::find_window_record(1); record != nullptr;
       record = window::find_window_record(record->number + 1))
    select_program_font(*record);
  // No window holds the previous font any longer.
  if (previous != 0 && previous != chosen) (void)display::delete_object(previous);
}

void choose_font() {
  choose_font_for_all_windows(display::cf::fixed_pitch_only | display::cf::screen_fonts);
}

void InitFontPrintStyle(window::window_record& record) {
  if (display::set_bk_mode(record.dc, display::bk::transparent) == 0)
    std::fputs("Error: SetBkMode failed in InitFontPrintStyle\n", stdout);
  if (display::set_text_align(record.dc, display::ta::left | display::ta::baseline |
                                             display::ta::no_update_cp) == 0xFFFFFFFFu)
    std::fputs("Error: SetTextAllign failed in InitFontPrintStyle\n", stdout);
}

int get_char_height() {
  window::window_record* record = window::windows().current;
  if (record == nullptr) return 0;
  if (record->char_height == 0) measure_current_font(*record);
  return record->char_height;
}

int get_char_descent() {
  window::window_record* record = window::windows().current;
  if (record == nullptr) return 0;
  if (record->char_descent == 0) measure_current_font(*record);
  return record->char_descent;
}

int get_text_width(std::string_view text, int n) {
  window::window_record* record = window::windows().current;
  if (record == nullptr) return 0;
  auto& widths = record->char_widths;
  if (widths[0] == 0) {
    std::array<int, 256> read{};
    if (!display::get_char_width32(record->dc, 0, 255, read.data())) {
      const auto first_error = static_cast<int>(display::get_last_error());
      if (!display::get_char_width(record->dc, 0, 255, read.data())) {
        const auto second_error = static_cast<int>(display::get_last_error());
        std::printf("Error: GetCharWidth32 failed (%d)\n", first_error);
        std::printf("Error: GetCharWidth   failed (%d)\n", second_error);
        return 0;
      }
    }
    std::copy(read.begin(), read.end(), widths.begin());
    if (widths[0] == 0) widths[0] = 1;  // marks the table as filled
  }
  if (n <= 0) return 0;
  // Never past the text given, whatever count comes with it.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(n));
  int total = 0;
  for (std::size_t i = 0; i < count; ++i) total += widths[static_cast<unsigned char>(text[i])];
  return total;
}

void reset_font_state() { fonts() = font_state{}; }

}  // namespace hf::platform::draw
