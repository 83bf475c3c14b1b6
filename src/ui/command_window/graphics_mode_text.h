// The graphics-mode line of the command text queue: a marker carrying the
// window switches, then the display keyword of the panel's display mode, so
// that the interpreter draws the picture again as the panel asks.
#pragma once

#include <cstdint>
#include <string>

namespace hf::ui {

struct window_interface;

// The text: code 1, the computational and the physical switch ("0", "1", a
// blank for other values or when the panel's selection option 4 is
// disabled), then "poor", "disp" or "tvv" for the display mode 7, 8 or 9
// ("zzzz", "zzz" while option 10 is chosen). Without a display mode the
// marker stands alone.
std::string graphics_mode_text(const window_interface& wi, int32_t computational, int32_t physical);
// Appends it to the command text queue as a group of its own.
void build_graphics_mode_text(window_interface& wi, int32_t computational, int32_t physical);

}  // namespace hf::ui
