// Pending input: the stretch of the console store still to be run (a typed
// line, pasted lines, a dialogue's command), cut into command lines of at
// most 80 characters, one per call.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/console/text_console.h"
#include "ui/windows/command_line_state.h"

namespace hf::ui {

inline constexpr int32_t command_line_chars = 80;
using command_line_text = std::array<char, command_line_chars>;

// The next line of the pending range: blank-padded, its length 0 to 80 (0:
// the range is used up and the line is left as it was). A line feed ends a
// line and is skipped; a stretch of 80 characters is broken after its last
// blank unless it ends the range. A cut that leaves more than blanks of its
// line behind sets cut_after_column to the column of the line it was cut
// after; blanks alone left behind are passed over.
int32_t next_pending_line(const console_text_ring& ring, command_line_state& state, command_line_text& line);

// Makes the characters from first to last (absolute positions) the range.
void set_pending_range(command_line_state& state, int32_t first, int32_t last);

// The rest of a line whose piece was just delivered is dropped, up to its
// line feed, as a refused command drops the rest of its line; the range
// goes on with the next line. Nothing changes when that piece ended its line.
void drop_rest_of_pending_line(const console_text_ring& ring, command_line_state& state);

std::string_view line_text(const command_line_text& line, int32_t length);

}  // namespace hf::ui
