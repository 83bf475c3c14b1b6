// Colours and the palette: the current colour of a window from a red, green,
// blue triple (as an RGB value, or as an index of the 3-3-2 colour cube on
// palette displays), and the one palette all windows of a palette display share.
#include "platform/draw/colours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/window/window_record.h"

namespace hf::platform::draw {
namespace {

constexpr int palette_size = 256;
constexpr int red_green_levels = 8;
constexpr int blue_levels = 4;
// More than any squared distance of two colours (3 x 256 x 256).
constexpr int distance_above_any = 196'608;

enum class entry_mark : std::uint8_t { free = 0, matched = 1, replaced = 2 };

int clamp_component(int c) { return std::clamp(c, 0, 255); }

// A REAL component 0.0 to 1.0 as 0 to 255; out-of-range and NaN values are
// clamped before the conversion, which would otherwise overflow.
int component_from_real(float c) {
  const float scaled = c * 255.0f + 0.5f;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<int>(scaled);
}

int cube_level(int component, float steps) {
  return static_cast<int>(static_cast<float>(clamp_component(component)) / 255.0f * steps + 0.5f);
}

bool same_colour(const display::palette_entry& e, display::colour_value c) {
  const display::colour_value packed = static_cast<display::colour_value>(e.red) |
                                       (static_cast<display::colour_value>(e.green) << 8) |
                                       (static_cast<display::colour_value>(e.blue) << 16) |
                                       (static_cast<display::colour_value>(e.flags) << 24);
  return packed == c;
}

int squared_distance(const display::palette_entry& e, display::colour_value c) {
  const int dr = static_cast<int>(e.red) - static_cast<int>(c & 0xFFu);
  const int dg = static_cast<int>(e.green) - static_cast<int>((c >> 8) & 0xFFu);
  const int db = static_cast<int>(e.blue) - static_cast<int>((c >> 16) & 0xFFu);
  return dr * dr + dg * dg + db * db;
}

// Whether the display shows its colours through a palette of 256 entries.
bool display_needs_palette(display::dc_handle dc) {
  if ((display::get_device_caps(dc, display::caps::raster_caps) & display::caps::rc_palette) == 0)
    return false;
  const int size = display::get_device_caps(dc, display::caps::size_palette);
  if (size > 0 && size < palette_size) return false;
  const int colours = display::get_device_caps(dc, display::caps::num_colours);
  return colours >= 1 && colours <= palette_size;
}

// A reserved colour that is a cube colour takes the first free entry of
// exactly its colour.
bool match_reserved_colour(std::array<display::palette_entry, 256>& entries,
                           display::colour_value c) {
  for (auto& e : entries) {
    if (e.flags == static_cast<std::uint8_t>(entry_mark::free) && same_colour(e, c)) {
      e.flags = static_cast<std::uint8_t>(entry_mark::matched);
      return true;
    }
  }
  return false;
}

// Any other reserved colour replaces the free entry nearest to it.
void replace_nearest_entry(std::array<display::palette_entry, 256>& entries,
                           display::colour_value c) {
  int best = distance_above_any;
  display::palette_entry* nearest = nullptr;
  for (auto& e : entries) {
    if (e.flags != static_cast<std::uint8_t>(entry_mark::free)) continue;
    const int d = squared_distance(e, c);
    if (d < best) {
      best = d;
      nearest = &e;
    }
  }
  if (nearest == nullptr) return;
  *nearest = {static_cast<std::uint8_t>(c & 0xFFu), static_cast<std::uint8_t>((c >> 8) & 0xFFu),
              static_cast<std::uint8_t>((c >> 16) & 0xFFu),
              static_cast<std::uint8_t>(entry_mark::replaced)};
}

}  // namespace

int colour_cube_index(int red, int green, int blue) {
  return cube_level(red, 7.0f) + 8 * cube_level(green, 7.0f) + 64 * cube_level(blue, 3.0f);
}

display::colour_value rgb_value(int red, int green, int blue) {
  return static_cast<display::colour_value>(clamp_component(red)) +
         256u * static_cast<display::colour_value>(clamp_component(green)) +
         65536u * static_cast<display::colour_value>(clamp_component(blue));
}

display::colour_value palette_index_value(int index) {
  return 0x01000000u + static_cast<display::colour_value>(std::clamp(index, 0, palette_size - 1));
}

void c3i(const std::array<std::int32_t, 3>& rgb) {
  window::window_record* record = window::windows().current;
  if (record == nullptr) return;
  record->colour = record->palette != 0
                       ? palette_index_value(colour_cube_index(rgb[0], rgb[1], rgb[2]))
                       : rgb_value(rgb[0], rgb[1], rgb[2]);
  // A window not on the screen has no context to take a pen and brush.
  if (record->dc == 0) return;

  const display::object_handle pen =
      display::create_pen(display::ps::solid, record->line_width, record->colour);
  const display::object_handle brush = display::create_solid_brush(record->colour);
  const display::object_handle old_pen = display::select_object(record->dc, pen);
  const display::object_handle old_brush = display::select_object(record->dc, brush);
  record->pen = pen;
  record->brush = brush;
  if (display::set_text_color(record->dc, record->colour) == 0xFFFFFFFFu)
    std::fputs("Error: SetTextColor failed in c3i\n", stdout);
  if (old_pen != 0) (void)display::delete_object(old_pen);
  if (old_brush != 0) (void)display::delete_object(old_brush);
}

void set_color(const std::array<float, 3>& rgb) {
  c3i({component_from_real(rgb[0]), component_from_real(rgb[1]), component_from_real(rgb[2])});
}

void set_color_b(const std::array<float, 3>& rgb) { set_color(rgb); }

void set_color_c(const std::array<float, 3>& rgb) { set_color(rgb); }

int gamma_corrected_level(int level, float gamma) {
  const double g = static_cast<double>(gamma);
  return static_cast<int>(255.0 * std::pow(static_cast<double>(level) / 255.0, 1.0 / g) + 0.5);
}

display::object_handle create_palette(display::dc_handle dc, float gamma,
                                      std::array<display::palette_entry, 256>& entries) {
  if (!display_needs_palette(dc)) return 0;
  const int reserved =
      std::clamp(display::get_device_caps(dc, display::caps::num_reserved), 0, palette_size);

  std::vector<display::colour_value> enumerated;
  if (!display::enumerate_pen_colours(dc, enumerated)) return 0;
  std::array<display::colour_value, palette_size> pen_colours{};
  std::copy_n(enumerated.begin(), std::min<std::size_t>(enumerated.size(), palette_size),
              pen_colours.begin());

  std::array<int, red_green_levels> red_green{};
  std::array<int, blue_levels> blue{};
  for (int i = 0; i < red_green_levels; ++i)
    red_green[i] = gamma_corrected_level((2 * i * 255 + 7) / 14, gamma);  // i x 255 / 7, rounded
  for (int i = 0; i < blue_levels; ++i) blue[i] = gamma_corrected_level(i * 85, gamma);

  std::array<display::palette_entry, 256> built{};
  for (int i = 0; i < palette_size; ++i) {
    built[i] = {static_cast<std::uint8_t>(red_green[i % 8]),
                static_cast<std::uint8_t>(red_green[(i / 8) % 8]),
                static_cast<std::uint8_t>(blue[(i / 64) % 4]), 0};
  }
  // Exact matches first, so that a reserved colour near a cube colour that is
  // itself reserved (cream near white) cannot take that colour's entry: the
  // cube then loses only the entries that no reserved colour matches.
  std::array<bool, palette_size> matched{};
  for (int k = 0; k < reserved; ++k) matched[k] = match_reserved_colour(built, pen_colours[k]);
  for (int k = 0; k < reserved; ++k)
    if (!matched[k]) replace_nearest_entry(built, pen_colours[k]);
  for (auto& e : built) e.flags = 0;

  entries = built;
  const display::object_handle palette = display::create_palette(entries.data(), palette_size);
  if (palette == 0) {
    std::printf("Error: CreatePalette failed (%d)\n", static_cast<int>(display::get_last_error()));
    return 0;
  }
  return palette;
}

}  // namespace hf::platform::draw
