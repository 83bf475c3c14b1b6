// Pending input: cutting the pending range of the console store into command
// lines for the command-line reader.
#include "ui/command_window/pending_input.h"

#include <algorithm>
#include <string>

#include "platform/system_services.h"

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
  // The piece is cut by the item rules of the command reader, which need the
  // 80 columns of a line and the character after them.
  const int32_t line_end = end_of_line_from(ring, state, p);
  std::string text;
  for (int32_t q = p; q < line_end && q < p + command_line_chars + 1; ++q) text.push_back(ring_char_at(ring, q));
  const platform::typed_piece piece = platform::first_typed_piece(text);
  const auto length = static_cast<int32_t>(piece.length);
  std::copy_n(text.begin(), length, line.begin());
  state.pending_input_start = p + length;
  // The line goes on in the next piece unless only blanks, or a comment the
  // piece opened, are left of it.
  int32_t q = state.pending_input_start;
  while (q < line_end && ring_char_at(ring, q) == ' ') ++q;
  if (q < line_end && !piece.rest_is_comment) {
    state.pending_line_continues = true;
    state.cut_after_column = state.pending_input_start - state.pending_line_start;
  } else {
    state.pending_input_start = line_end <= end ? line_end + 1 : line_end;  // past its line feed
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
