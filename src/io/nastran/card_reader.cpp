// NASTRAN card reader, the frame: skips to "BEGIN BULK", reads each line up
// to "ENDDATA" as a card image, notes the INCLUDE lines, splits and converts
// each card image (card_image_split.cpp, card_line_conversion.cpp), repeats
// the previous card for a replication count and hands every converted line
// to the card record store.
#include "io/nastran/card_reader.h"

#include <algorithm>
#include <string>

#include "io/nastran/bulk_data_lines.h"
#include "io/nastran/card_field_texts.h"
#include "run/units/unit_files.h"

namespace hf::io {

int read_nastran_bulk_data(const bulk_data_line_source& next_line, card_record_store& store) {
  card_store_state& state = store.state;
  card_image image;
  card_image previous;
  previous.fill(' ');
  state.current_line_number = 0;
  state.spread_digit_count = 0;
  state.spread_digit_fields.clear();
  state.include_count = 0;
  state.include_lines.clear();
  std::string text;
  text.reserve(2 * card_image_columns);
  card_line line;           // the line at hand, reused
  card_line previous_card;  // the previous card of a conversion, reused
  bulk_data_lines lines(next_line);

  // Reads the next line into image; 0, -1 at the end, or an I/O status (a
  // line too long counted as read: the fault is its own).
  auto read_image = [&]() {
    const int s = lines.next(text);
    if (s == run::io_line_too_long) ++state.current_line_number;
    if (s != 0) return s;
    ++state.current_line_number;
    image = card_image_of(text);
    state.error_card_image = image;
    return 0;
  };
  auto read_failed = [&](int iostat) {
    state.error_code = iostat == run::io_line_too_long ? nastran_error::line_too_long : nastran_error::read_failed;
    state.store_iostat = iostat;
    return 1;
  };

  for (;;) {
    const int s = read_image();
    if (s < 0) {
      state.error_code = nastran_error::no_bulk_data;
      return 1;
    }
    if (s > 0) return read_failed(s);
    if (is_frame_line(image, begin_bulk_line)) break;
  }
  for (;;) {
    const int s = read_image();
    if (s < 0) return 0;
    if (s > 0) return read_failed(s);
    if (is_frame_line(image, end_data_line)) return 0;
    // The reader does not follow an INCLUDE; the line is noted, so that the
    // import can say which files' cards it has not read.
    if (is_include_line(text)) {
      if (const int failed = read_include_line(text, lines, state); failed != 0) return read_failed(failed);
      continue;
    }

    // The kinds of the fields beyond a large-field line's six start blank,
    // as in a fresh line; the split sets everything else it uses.
    line.field_kinds.fill(field_kind::blank);
    const int n = split_card_image(image, classify_card_image(image), line, state);
    if (n == 0) continue;
    if (n < 0) return 1;
    const int count = read_replication_count(line, state);
    if (count < 0) return 1;
    if (count == 0) {
      if (convert_and_store(line, previous_card, store) != 0) return 1;
      if (line.spread_digit_fields != 0) note_spread_digits(line, state);
      previous = image;
      continue;
    }
    if (std::all_of(previous.begin(), previous.end(), [](char c) { return c == ' '; })) {
      card_fields::field_error(state, nastran_error::no_previous_record, 0);
      return 1;
    }
    // Each copy converts against the copy stored before it, so the
    // increments accumulate; the previous card image itself stays.
    for (int copy = 0; copy < count; ++copy) {
      card_line again;
      const int m = split_card_image(previous, classify_card_image(previous), again, state);
      if (m < 0) return 1;
      if (m > 0 && convert_and_store(again, previous_card, store) != 0) return 1;
    }
  }
}

int read_nastran_bulk_data(run::unit_files& units, int32_t unit, card_record_store& store) {
  return read_nastran_bulk_data(
      [&units, unit](std::string& line) {
        // Whole lines: an INCLUDE's name may run past column 80.
        bool text_cut = false;
        const int s = units.read_line(unit, line, text_cut, run::max_formatted_line_bytes);
        return s == run::io_end_of_file ? -1 : s;
      },
      store);
}

}  // namespace hf::io
