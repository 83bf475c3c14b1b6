// Colours and the palette: a red, green, blue triple becomes the current
// colour of a window (pen, brush and text colour); on 256-colour displays one
// fixed 3-3-2 palette is built and shared by all windows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/display.h"

namespace hf::platform::draw {

inline constexpr float palette_gamma = 1.4f;

int colour_cube_index(int red, int green, int blue);
void c3i(const std::array<std::int32_t, 3>& rgb);
void set_color(const std::array<float, 3>& rgb);
void set_color_b(const std::array<float, 3>& rgb);
void set_color_c(const std::array<float, 3>& rgb);
display::object_handle create_palette(display::dc_handle dc, float gamma,
                                      std::array<display::palette_entry, 256>& entries);

}  // namespace hf::platform::draw
