// Pending input: cutting the pending range of the console store into command
// lines for the command-line reader.
#include "ui/command_window/pending_input.h"

#include <algorithm>

namespace hf::ui {

namespace {

// The first position from p that is a line feed or past the range's end.
int32_t end_of_line_from(const console_text_ring& ring, const command_line_state& state, int32_t p) {
  while (p <= state.pending_input_end && ring_char_at(ring, p) != '\n') ++p;
  return p;
}

}  // namespace

void set_pending_range(command_line_state& state, int32_t first, int32_t last) {
  state.pending_input_start = first;
  state.pending_input_end = last;
  state.pending_line_continues = false;
}

int32_t next_pending_line(const console_text_ring& ring, command_line_state& state, command_line_text& line) {
  int32_t p = state.pending_input_start;
  const int32_t end = state.pending_input_end;
  while (p <= end && ring_char_at(ring, p) == '\n') ++p;
  if (p > end) {
    state.pending_input_start = p;
    state.pending_line_continues = false;
    return 0;
  }
  if (!state.pending_line_continues) state.pending_line_start = p;
  state.pending_line_continues = false;
  const int32_t e = std::min(p + command_line_chars - 1, end);
  int32_t length = 0;
  bool line_feed = false;
  for (int32_t q = p; q <= e; ++q) {
    const char c = ring_char_at(ring, q);
    if (c == '\n') {
      line_feed = true;
      state.pending_input_start = q + 1;
      break;
    }
    line[static_cast<std::size_t>(length++)] = c;
  }
  if (!line_feed) {
    state.pending_input_start = e + 1;
    // A full stretch is broken after its last blank, unless it ends the range
    // or its line: then it fits the line whole.
    if (length == command_line_chars && e < end && ring_char_at(ring, e + 1) != '\n') {
      int32_t j = command_line_chars;
      while (j >= 1 && line[static_cast<std::size_t>(j - 1)] != ' ') --j;
      if (j >= 1) {
        length = j;
        state.pending_input_start = p + j;
      }
      // The line goes on in the next piece unless only blanks are left of it.
      const int32_t line_end = end_of_line_from(ring, state, state.pending_input_start);
      int32_t q = state.pending_input_start;
      while (q < line_end && ring_char_at(ring, q) == ' ') ++q;
      if (q < line_end) {
        state.pending_line_continues = true;
        state.cut_after_column = state.pending_input_start - state.pending_line_start;
      } else {
        state.pending_input_start = line_end;
      }
    }
  }
  std::fill(line.begin() + length, line.end(), ' ');
  return length;
}

void drop_rest_of_pending_line(const console_text_ring& ring, command_line_state& state) {
  if (!state.pending_line_continues) return;
  state.pending_input_start = end_of_line_from(ring, state, state.pending_input_start);
  state.pending_line_continues = false;
}

std::string_view line_text(const command_line_text& line, int32_t length) {
  return std::string_view(line.data(), static_cast<std::size_t>(std::clamp(length, 0, command_line_chars)));
}

}  // namespace hf::ui
