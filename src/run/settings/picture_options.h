// Picture options: the model title, the caption the pictures print, the grid
// and triad switches, and the redraw request word of the part-phase pictures.
// The title and caption commands of every phase write them; the picture
// drivers and the merge-phase information read them.
//
// Lifecycle: the values below are those of program start, and everything
// lives for the program. reset_for_run clears the caption length between
// runs, so that the next run's first "title" sets the caption again.
//
// The struct depends on the run layer only, so that the phase loops below
// the command layer can reach the one instance the run keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run/command_io.h"
#include "run/input/input_line.h"
#include "run/text/text_utilities.h"

namespace hf::run {

inline constexpr int picture_title_columns = 80;
using picture_title_text = std::array<char, picture_title_columns>;

struct picture_options {
  // The title given by "title", as typed.
  picture_title_text model_title = blank_text<picture_title_columns>();
  // The caption the pictures print: its first display_title_length
  // characters; a length of 0 means no caption text.
  picture_title_text display_title = blank_text<picture_title_columns>();
  int32_t display_title_length = 0;
  int32_t caption_flag = 1;  // 1: the pictures print the caption
  int32_t grid_flag = 0;     // 1: the pictures draw the grid
  int32_t triad_flag = 1;    // 1: the pictures draw the axis triad
  // What the part-phase pictures redraw. The commands that change a picture
  // take the update step; "triad" sets it to 1; the part loops set it to 1
  // when it is 0 before a redraw.
  int32_t picture_update_word = 0;

  // The update step: adds 2 unless the word modulo 4 is already 2 or 3.
  void request_picture_update() {
    const int32_t r = picture_update_word % 4;
    if (r != 2 && r != 3) picture_update_word += 2;
  }
  void reset_for_run() { display_title_length = 0; }
};

// titl | title  <text to the end of the line>
//
// The rest of the input line, as typed from its first non-blank character,
// becomes the model title; the line is used up. The caption takes the title
// too while it has no text (length 0); a caption already set is kept.
inline void take_model_title(command_io& io, picture_options& options) {
  take_rest_of_line(io, options.model_title, 1, picture_title_columns);
  if (options.display_title_length != 0) return;
  options.display_title = options.model_title;
  options.display_title_length =
      trimmed_length(std::string_view(options.display_title.data(), options.display_title.size()));
}

}  // namespace hf::run
