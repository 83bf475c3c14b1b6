// The lines of a string for the data-file readers, as unit_lines gives them
// from a file: split at line ends, a carriage return before one removed, a
// last line without an end still a line.
#pragma once

#include <string>

#include "run/units/line_source.h"

namespace hf::geometry {

class string_lines final : public run::line_source {
 public:
  explicit string_lines(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] int next(std::string& line) override {
    if (at_ >= text_.size()) return run::io_end_of_file;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at_ = end + 1;
    return run::io_ok;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace hf::geometry
