// The display-mode name and the input line counter as the other subsystems
// reach them: the Graphics Environment panel reads the mode name the picture
// commands keep in command_io, and the INCLUDE handling saves, zeroes and
// restores the line number of the current input file. Both are views of the
// words the input line keeps; nothing here holds state of its own.
#pragma once

#include <array>
#include <cstdint>

#include "run/command_io.h"
#include "run/input/input_line.h"

namespace hf::run {

// The display-mode name, 8 characters blank-padded: "poor    " until a
// picture command stores another.
inline std::array<char, keyword_length> get_display_mode_name(const command_io& io) {
    return io.default_picture_word;
}

// The number of the current line of the current input file, which the
// input-error report shows and each line read raises by 1.
inline int32_t get_input_line_counter(const command_io& io) { return get_input_line_number(io); }
inline void set_input_line_counter(command_io& io, int32_t n) { set_input_line_number(io, n); }

}  // namespace hf::run
