// Bulk-data lines: the line source of the card reader with its given-back
// lines, and the INCLUDE lines with the names of their files.
#include "io/nastran/bulk_data_lines.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/command_io.h"
#include "run/text/text_utilities.h"

namespace hf::io {

bool is_frame_line(const card_image& image, std::string_view word) {
  const std::string_view v(image.data(), image.size());
  return v.starts_with(word) && v.find_first_not_of(' ', word.size()) == std::string_view::npos;
}

card_image card_image_of(std::string_view line) {
  card_image image;
  image.fill(' ');
  std::copy_n(line.begin(), std::min(line.size(), image.size()), image.begin());
  return image;
}

int bulk_data_lines::next(std::string& line) {
  if (!given_back_.empty()) {
    line = std::move(given_back_.front());
    given_back_.pop_front();
    return 0;
  }
  if (at_end_) return -1;
  const int s = source_(line);
  if (s < 0) at_end_ = true;
  return s;
}

bool is_include_line(std::string_view text) {
  constexpr std::string_view word = "include";
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (run::lowercase_char(text[i]) != word[i]) return false;
  }
  return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\'';
}

namespace {

constexpr std::string_view name_blanks = " \t\r";

std::string_view trimmed_name_text(std::string_view text) {
  const auto first = text.find_first_not_of(name_blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(name_blanks) - first + 1);
}

// The file an INCLUDE names: the rest of its line without blanks around it,
// or what stands between its quotes. A quoted name goes on over the lines
// after it up to the closing quote (each line without blanks around it), as
// decks split long names; a name whose quote does not close within
// max_include_name_lines lines, or before ENDDATA or another INCLUDE, is
// the text of its own line, and the lines after it are cards.
struct include_name {
  std::string name;
  bool is_open = false;  // a quote is opened and not closed

  explicit include_name(std::string_view line) {
    std::string_view rest = trimmed_name_text(line.substr(7));
    if (!rest.starts_with('\'')) {
      name = rest;
      return;
    }
    rest.remove_prefix(1);
    const auto quote = rest.find('\'');
    is_open = quote == std::string_view::npos;
    name = trimmed_name_text(rest.substr(0, quote));
  }
  // Adds a line of the name.
  void go_on(std::string_view line) {
    const std::string_view piece = trimmed_name_text(line);
    const auto quote = piece.find('\'');
    is_open = quote == std::string_view::npos;
    name += trimmed_name_text(piece.substr(0, quote));
  }
};

void note_include_line(int32_t line_number, const std::string& name, bool is_open, card_store_state& state) {
  if (state.include_count < INT32_MAX) ++state.include_count;
  if (state.include_lines.size() < static_cast<std::size_t>(max_kept_include_lines)) {
    state.include_lines.push_back({line_number, name, is_open});
  }
}

}  // namespace

int read_include_line(const std::string& text, bulk_data_lines& lines, card_store_state& state) {
  const int32_t include_line_number = state.current_line_number;
  include_name include(text);
  std::vector<std::string> ahead;
  while (include.is_open && ahead.size() < static_cast<std::size_t>(max_include_name_lines)) {
    std::string more;
    const int s = lines.next(more);
    if (s < 0) break;
    if (s > 0) {
      state.current_line_number += static_cast<int32_t>(ahead.size()) + (s == run::io_line_too_long ? 1 : 0);
      return s;
    }
    if (is_frame_line(card_image_of(more), end_data_line) || is_include_line(more)) {
      lines.give_back(std::move(more));
      break;
    }
    include.go_on(more);
    ahead.push_back(std::move(more));
  }
  if (include.is_open) {
    // Not closed: the name is its own line's, the lines after it cards.
    for (auto k = ahead.rbegin(); k != ahead.rend(); ++k) lines.give_back(std::move(*k));
    include = include_name(text);
  } else {
    state.current_line_number += static_cast<int32_t>(ahead.size());
  }
  note_include_line(include_line_number, include.name, include.is_open, state);
  return 0;
}

}  // namespace hf::io
