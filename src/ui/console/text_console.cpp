// Text console: the transcript store of the command window and its writers.
// With windows the operations keep the store's bookkeeping (text, line
// boundaries, prompts, the writing point's row and column); the drawing itself
// belongs to the command window, which repaints its rows from this store
// (command_window_layout.cpp), and the "draw:" notes below say what each step
// changes there. Without windows the writers print on standard output.

#include "ui/console/text_console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hf::ui {

namespace {

constexpr std::string_view initial_prompt = "HEXFORGE>";

int32_t line_slot(int32_t line) {
  return ((line % console_line_entries) + console_line_entries) % console_line_entries;
}

std::FILE* output_of(const console_text_ring& ring) {
  return ring.output != nullptr ? ring.output : stdout;
}

// Columns of a segment with the given left margin: one column fewer for a
// line's first segment than for a continuation.
int32_t segment_width(const console_text_ring& ring, float left) {
  if (!(ring.text_cell_width > 0)) return 1;
  const double columns = std::trunc((static_cast<double>(ring.console_right) - left) / ring.text_cell_width) - 1;
  if (!(columns >= 1)) return 1;
  return static_cast<int32_t>(std::min(columns, static_cast<double>(console_ring_chars)));
}

bool can_draw(const console_text_ring& ring) {
  return ring.windows_enabled && ring.has_command_window;
}

// Prints text as records of at most record_chars characters (one empty
// record for an empty text).
void print_records(const console_text_ring& ring, std::string_view text, std::size_t record_chars) {
  std::FILE* out = output_of(ring);
  do {
    const std::string_view record = text.substr(0, record_chars);
    std::fwrite(record.data(), 1, record.size(), out);
    std::fputc('\n', out);
    text.remove_prefix(record.size());
  } while (!text.empty());
}

// ---- Without windows ----------------------------------------------------------

void write_pending(console_text_ring& ring, std::string_view text, int start_flag, int finish_flag) {
  int32_t& length = ring.console_line_end[0];
  if (start_flag != 0) length = 0;
  while (!text.empty()) {
    if (length == console_ring_chars) {
      // Full: what is there goes out now, and the rest starts the line afresh.
      print_records(ring, pending_output_line(ring), console_record_chars);
      length = 0;
    }
    const std::size_t room = static_cast<std::size_t>(console_ring_chars - length);
    const std::string_view chunk = text.substr(0, room);
    std::copy(chunk.begin(), chunk.end(), ring.console_text.begin() + length);
    length += static_cast<int32_t>(chunk.size());
    text.remove_prefix(chunk.size());
  }
  if (finish_flag == 1) print_records(ring, pending_output_line(ring), console_record_chars);
}

void copy_into_ring(console_text_ring& ring, int32_t position, std::string_view text) {
  for (char c : text)
    ring.console_text[ring_char_index(position++)] = c;
}

}  // namespace

void reset_console_text_ring(console_text_ring& ring) {
  ring.console_line_end.fill(0);
  ring.console_prompt_length.fill(0);
  ring.console_fill = 1;
  ring.console_line_count = 1;
  ring.console_line_end[0] = ring.windows_enabled ? 1 : 0;
  ring.console_column = 1;
  ring.console_row = 1;
  ring.console_segment_left = ring.console_first_left;
  ring.console_segment_width = segment_width(ring, ring.console_first_left);
  ring.saved_prompt.fill(' ');
  std::copy(initial_prompt.begin(), initial_prompt.end(), ring.saved_prompt.begin());
  ring.saved_prompt_length = static_cast<int32_t>(initial_prompt.size());
}

int32_t console_line_start(const console_text_ring& ring) {
  return ring.console_line_end[static_cast<std::size_t>(line_slot(ring.console_line_count - 1))];
}

int32_t open_line_prompt_length(const console_text_ring& ring) {
  return ring.console_prompt_length[ring_line_slot(ring.console_line_count)];
}

std::string typed_text(const console_text_ring& ring) {
  std::string text;
  for (int32_t p = console_line_start(ring) + open_line_prompt_length(ring); p < ring.console_fill; ++p)
    text.push_back(ring.console_text[ring_char_index(p)]);
  return text;
}

std::string_view pending_output_line(const console_text_ring& ring) {
  const int32_t length = std::clamp(ring.console_line_end[0], int32_t{0}, console_ring_chars);
  return std::string_view(ring.console_text.data(), static_cast<std::size_t>(length));
}

void console_write(console_text_ring& ring, std::string_view text, std::size_t length, int start_flag,
                   int finish_flag) {
  text = text.substr(0, length);
  if (!ring.windows_enabled) {
    write_pending(ring, text, start_flag, finish_flag);
    return;
  }
  if (!ring.has_command_window) return;

  // draw: start > 0 erases the margin mark, start < 0 the cursor block.
  if (start_flag == 0 && ring.console_column > ring.console_segment_width) console_wrap_line(ring, finish_flag);
  copy_into_ring(ring, ring.console_fill, text);

  std::size_t remaining = text.size();
  while (remaining > 0) {
    const int32_t room = std::max(ring.console_segment_width - ring.console_column + 1, int32_t{0});
    if (static_cast<std::size_t>(ring.console_column) + remaining >
        static_cast<std::size_t>(ring.console_segment_width) + 1) {
      // draw: the characters that fit go at the current column.
      ring.console_fill += room;
      remaining -= static_cast<std::size_t>(room);
      console_wrap_line(ring, finish_flag);
    } else {
      // draw: all remaining characters at the current column.
      const int32_t n = static_cast<int32_t>(remaining);
      ring.console_cursor_x = ring.console_origin_x + ring.console_segment_left +
                              static_cast<float>(ring.console_column + n - 2) * ring.text_cell_width;
      ring.console_column += n;
      ring.console_fill += n;
      remaining = 0;
    }
  }
  if (finish_flag == 1) console_new_line(ring, 0);
  // draw: finish -1 shows the cursor block; then the drawing is flushed.
}

void console_write_line(console_text_ring& ring, std::string_view text, int start_flag, int finish_flag) {
  console_write(ring, text, text.size(), start_flag, finish_flag);
}

void console_print_line(const console_text_ring& ring, std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  text = last == std::string_view::npos ? std::string_view(" ") : text.substr(0, last + 1);
  std::FILE* out = output_of(ring);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
}

void console_show_line(console_text_ring& ring, std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  text = last == std::string_view::npos ? std::string_view(" ") : text.substr(0, last + 1);
  if (!ring.windows_enabled) {
    console_write_line(ring, text, 1, 1);
    return;
  }
  if (can_draw(ring) && ring.console_fill > console_line_start(ring)) console_new_line(ring, 1);
  console_write_line(ring, text, 1, 1);
  console_print_line(ring, text);
}

void console_wrap_line(console_text_ring& ring, int finish_flag) {
  if (!can_draw(ring)) return;
  ring.console_column = 1;
  ring.console_segment_left = ring.console_continuation_left;
  ring.console_row += 1;
  ring.console_segment_width = segment_width(ring, ring.console_continuation_left);
  if (ring.console_row > ring.console_rows) {
    ring.console_line_end[static_cast<std::size_t>(line_slot(ring.console_line_count))] = ring.console_fill;
    // draw: the newest rows are redrawn with the open line's last segment on
    // the bottom row (the scroll-back view too when finish_flag is 1).
    ring.console_row = ring.console_rows;
  }
  (void)finish_flag;
}

void console_new_line(console_text_ring& ring, int erase_flag) {
  if (!can_draw(ring)) return;
  ring.console_line_end[static_cast<std::size_t>(line_slot(ring.console_line_count))] = ring.console_fill;
  ring.console_prompt_length[static_cast<std::size_t>(line_slot(ring.console_line_count + 1))] = 0;
  // draw: erase_flag 1 clears the margin mark or the cursor block of the line.
  (void)erase_flag;
  ring.console_column = 1;
  ring.console_segment_left = ring.console_first_left;
  ring.console_segment_width = segment_width(ring, ring.console_first_left);
  ring.console_line_count += 1;
  ring.console_row += 1;
  if (ring.console_row > ring.console_rows) {
    ring.console_row = ring.console_rows;
    // draw: the text area moves up one row.
  }
  ring.console_cursor_x = ring.console_origin_x + ring.console_first_left - ring.text_cell_width;
  // draw: the margin mark of the new row.
}

void console_write_prompt(console_text_ring& ring, std::string_view prompt) {
  const bool blank = prompt.find_first_not_of(' ') == std::string_view::npos;
  if (!can_draw(ring)) return;
  prompt = prompt.substr(0, saved_prompt_chars);
  const int32_t slot = line_slot(ring.console_line_count);
  if (blank) {
    const std::string_view saved(ring.saved_prompt.data(), static_cast<std::size_t>(ring.saved_prompt_length));
    copy_into_ring(ring, ring.console_fill, saved);
    ring.console_prompt_length[static_cast<std::size_t>(slot)] = ring.saved_prompt_length;
  } else {
    copy_into_ring(ring, ring.console_fill, prompt);
    ring.console_prompt_length[static_cast<std::size_t>(slot)] = static_cast<int32_t>(prompt.size());
    ring.saved_prompt.fill(' ');
    std::copy(prompt.begin(), prompt.end(), ring.saved_prompt.begin());
    ring.saved_prompt_length = static_cast<int32_t>(prompt.size());
  }
  const int32_t length = ring.console_prompt_length[static_cast<std::size_t>(slot)];
  // draw: the prompt with the cursor block after it.
  ring.console_segment_left = ring.console_first_left;
  ring.console_segment_width = segment_width(ring, ring.console_first_left);
  ring.console_cursor_x =
      ring.console_origin_x + ring.console_first_left + static_cast<float>(length - 1) * ring.text_cell_width;
  ring.console_column = length + 1;
  ring.console_fill += length;
}

void console_erase_back(console_text_ring& ring, int count, int cursor_flag) {
  if (!can_draw(ring)) return;
  const int32_t start = console_line_start(ring);
  const int32_t prompt_length =
      ring.console_prompt_length[static_cast<std::size_t>(line_slot(ring.console_line_count))];
  if (count == 0) count = ring.console_fill - (start + prompt_length);
  for (int pass = 0; pass < count; ++pass) {
    if (ring.console_fill <= start + prompt_length) {
      // draw: the beep; nothing after the prompt is left to erase.
      return;
    }
    if (ring.console_column == 1) {
      // Back to the last column of the previous segment of the line.
      ring.console_row -= 1;
      ring.console_fill -= 1;
      const int32_t before = ring.console_fill - start;
      const int32_t first_width = segment_width(ring, ring.console_first_left);
      ring.console_segment_left = before <= first_width ? ring.console_first_left : ring.console_continuation_left;
      ring.console_segment_width = segment_width(ring, ring.console_segment_left);
      ring.console_column = ring.console_segment_width;
      if (ring.console_row < 1) {
        ring.console_row = 1;
        // draw: the previous segment is redrawn on the top row.
      }
    } else {
      ring.console_column -= 1;
      ring.console_fill -= 1;
    }
    // draw: the erased cell (and the old cursor block), the cursor on the last pass.
  }
  (void)cursor_flag;
}

void show_progress_dots(console_text_ring& ring, int n) {
  if (!ring.windows_enabled) return;
  switch (n) {
    case 0:
      console_write_line(ring, ".....", 1, -1);
      break;
    case -1:
      console_write_line(ring, " ", -1, 1);
      break;
    case -2:
      console_write_line(ring, " ", 1, 1);
      break;
    default: {
      char field[16];
      const int written = std::snprintf(field, sizeof field, "%5d", n);
      // A count too wide for its field shows as asterisks.
      const std::string_view count =
          written == progress_field_chars ? std::string_view(field, progress_field_chars) : std::string_view("*****");
      console_erase_back(ring, progress_field_chars, 0);
      console_write_line(ring, count, 0, -1);
      break;
    }
  }
}

void console_begin_listing(console_text_ring&) {}

void console_append_text(console_text_ring& ring, std::string_view text) {
  if (!ring.windows_enabled) {
    print_records(ring, text, listing_record_chars);
    return;
  }
  text = text.substr(0, static_cast<std::size_t>(console_ring_chars));
  if (ring.console_fill > console_line_start(ring)) {
    ring.console_line_end[static_cast<std::size_t>(line_slot(ring.console_line_count))] = ring.console_fill;
    ring.console_line_count += 1;
  }
  copy_into_ring(ring, ring.console_fill, text);
  const int32_t length = static_cast<int32_t>(text.size());
  ring.console_line_end[static_cast<std::size_t>(line_slot(ring.console_line_count))] = ring.console_fill + length;
  ring.console_prompt_length[static_cast<std::size_t>(line_slot(ring.console_line_count))] = 0;
  ring.console_line_count += 1;
  ring.console_prompt_length[static_cast<std::size_t>(line_slot(ring.console_line_count))] = 0;
  ring.console_fill += length;
}

void console_end_listing(console_text_ring& ring) {
  if (ring.post_notification == nullptr) return;
  ring.post_notification(6);
  ring.post_notification(1);
}

}  // namespace hf::ui
