// Index highlight from a picked listing line: a "region" line (six bounds)
// or a "progression" line (three index lists, each ended by ";") of the part
// history listing becomes the index highlight of the current part, which is
// then drawn with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "ui/windows/index_selection.h"

namespace hf::ui {

struct window_interface;

// Status of a listing line.
namespace listing_status {
inline constexpr int32_t taken = 0;    // highlight set (or a region word not a number: nothing done)
inline constexpr int32_t refused = 1;  // refused before drawing
inline constexpr int32_t malformed = 2;  // a progression list is malformed
}  // namespace listing_status

// Writes the flags from the line and answers its status. Refused: a line
// beginning with neither "p" nor "r", a progression line without a blank
// before its lists or with fewer than three ";", a region line under seven
// words, with a minus sign or with a bound out of range. Flags written
// before an error is found stay as written. drawn becomes true when the
// line asks for the part to be drawn (status 0 from a complete line).
int32_t apply_listing_line(index_highlight_view& flags, std::string_view line, bool& drawn);

// The same on the current part, then the part drawn with it when the line
// was taken (draw_current_part with 0, 0, 0). No open part: status 1.
void highlight_from_listing_line(window_interface& wi, std::string_view line, int32_t& status);

}  // namespace hf::ui
