// Colours and the palette: a red, green, blue triple becomes the current
// colour of a window (pen, brush and text colour); on 256-colour displays one
// fixed 3-3-2 palette is built and shared by all windows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/display.h"

namespace hf::platform::draw {

inline constexpr float palette_gamma = 1.4f;

// The default basic colour table of the interface windows, entries counted
// from 1: red, green, blue, black, grey 0.75, yellow, white, grey 0.3, light
// blue, light red.
inline constexpr std::array<std::array<float, 3>, 10> basic_colour_defaults{{{1, 0, 0},
                                                                             {0, 1, 0},
                                                                             {0, 0, 1},
                                                                             {0, 0, 0},
                                                                             {0.75f, 0.75f, 0.75f},
                                                                             {1, 1, 0},
                                                                             {1, 1, 1},
                                                                             {0.3f, 0.3f, 0.3f},
                                                                             {0.1703f, 0.9287f, 1.0f},
                                                                             {1.0f, 0.3f, 0.3f}}};

// Components are taken within 0 to 255 (values outside are clamped).
int colour_cube_index(int red, int green, int blue);
// red + 256 green + 65536 blue.
display::colour_value rgb_value(int red, int green, int blue);
// 0x01000000 + index: an entry of the palette selected into a context.
display::colour_value palette_index_value(int index);
void c3i(const std::array<std::int32_t, 3>& rgb);
void set_color(const std::array<float, 3>& rgb);
void set_color_b(const std::array<float, 3>& rgb);
void set_color_c(const std::array<float, 3>& rgb);
// trunc(255 (level / 255)^(1 / gamma) + 0.5), in double precision.
int gamma_corrected_level(int level, float gamma);
// Builds the shared palette for a palette display's context: the 3-3-2 cube
// with gamma-corrected levels, its entries nearest to the display's reserved
// colours given up to them. 0 when the display needs no palette or the
// palette cannot be made; the entries are filled when a palette is made.
display::object_handle create_palette(display::dc_handle dc, float gamma,
                                      std::array<display::palette_entry, 256>& entries);

}  // namespace hf::platform::draw
