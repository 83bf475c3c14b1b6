// Text lines for the readers of data files: the lines of an open input
// unit, each bounded as a command line is, so that no device or endless
// line is read without end. The readers parse from a line_source, which the
// tests give from a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "run/units/unit_files.h"

namespace hf::run {

class line_source {
 public:
  virtual ~line_source() = default;
  // The next line without its end (and a carriage return before it):
  // io_ok, io_end_of_file, io_line_too_long (no line end within
  // max_formatted_line_bytes) or a read error.
  [[nodiscard]] virtual int next(std::string& line) = 0;
};

// The lines of a formatted input unit, at most `columns` characters of each
// kept (max_formatted_line_bytes: the whole line).
class unit_lines final : public line_source {
 public:
  unit_lines(unit_files& units, int32_t unit, std::size_t columns) : units_(units), unit_(unit), columns_(columns) {}
  [[nodiscard]] int next(std::string& line) override {
    bool text_cut = false;
    return units_.read_line(unit_, line, text_cut, columns_);
  }

 private:
  unit_files& units_;
  int32_t unit_;
  std::size_t columns_;
};

}  // namespace hf::run
