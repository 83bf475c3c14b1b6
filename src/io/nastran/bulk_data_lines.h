// Bulk-data lines: the lines of a NASTRAN file as the card reader takes
// them, with lines read ahead given back to be read again, and the INCLUDE
// lines, which are not followed but noted with the file each names.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "io/nastran/card_reader.h"
#include "io/nastran/card_record_store.h"

namespace hf::io {

inline constexpr std::string_view begin_bulk_line = "BEGIN BULK";
inline constexpr std::string_view end_data_line = "ENDDATA";

// The line is the word in column 1 and blanks after it.
[[nodiscard]] bool is_frame_line(const card_image& image, std::string_view word);

// The first 80 columns of a line, blank-padded.
[[nodiscard]] card_image card_image_of(std::string_view line);

// The lines of the file, lines given back first. The end of the file, once
// met, is not read again.
class bulk_data_lines {
 public:
  explicit bulk_data_lines(const bulk_data_line_source& source) : source_(source) {}
  // 0 and the next line, -1 at the end of the file, or an I/O status.
  [[nodiscard]] int next(std::string& line);
  // The line is read again next, before the lines given back already.
  void give_back(std::string line) { given_back_.push_front(std::move(line)); }

 private:
  const bulk_data_line_source& source_;
  std::deque<std::string> given_back_;
  bool at_end_ = false;
};

// An INCLUDE line: "INCLUDE" in columns 1 to 7 in either case, then a blank
// or a quote (or nothing).
[[nodiscard]] bool is_include_line(std::string_view text);

// Notes the INCLUDE line in text, the line current_line_number of state,
// with the file it names, whose quoted name may go on over the lines after
// it (read from lines). 0, or the I/O status of a failed read, with the line
// number then that of the line that failed.
[[nodiscard]] int read_include_line(const std::string& text, bulk_data_lines& lines, card_store_state& state);

}  // namespace hf::io
