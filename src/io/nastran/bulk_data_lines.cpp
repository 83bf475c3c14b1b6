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
// decks split long names, within max_include_name_lines lines.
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
    const std::string_view line_text = trimmed_name_text(line);
    const auto quote = line_text.find('\'');
    is_open = quote == std::string_view::npos;
    name += trimmed_name_text(line_text.substr(0, quote));
  }
};

// A line that no quoted name takes: ENDDATA or another INCLUDE.
bool ends_include_name(const std::string& line) {
  return is_frame_line(card_image_of(line), end_data_line) || is_include_line(line);
}

// A line of a name whose quote stays open: one that begins no card (empty,
// indented or a comment), which read as a card would continue the card
// before the INCLUDE, or one that holds the quote at last.
bool is_open_name_line(std::string_view line) {
  return line.empty() || line[0] == ' ' || line[0] == '$' || line.find('\'') != std::string_view::npos;
}

void note_include_line(card_store_state::include_line include, card_store_state& state) {
  if (state.include_count < INT32_MAX) ++state.include_count;
  if (state.include_lines.size() < static_cast<std::size_t>(max_kept_include_lines)) {
    state.include_lines.push_back(std::move(include));
  }
}

}  // namespace

int read_include_line(const std::string& text, bulk_data_lines& lines, card_store_state& state) {
  card_store_state::include_line noted;
  noted.line_number = state.current_line_number;
  // The lines read after the INCLUDE count once they are taken; a failed read
  // names its own line.
  const auto failed = [&](int s, std::size_t taken) {
    state.current_line_number += static_cast<int32_t>(taken) + (s == run::io_line_too_long ? 1 : 0);
    return s;
  };
  include_name include(text);
  std::vector<std::string> ahead;
  bool is_cut_short = false;  // ENDDATA, another INCLUDE or the end of the file came first
  while (include.is_open && ahead.size() + 1 < static_cast<std::size_t>(max_include_name_lines)) {
    std::string more;
    const int s = lines.next(more);
    if (s > 0) return failed(s, ahead.size());
    if (s < 0 || ends_include_name(more)) {
      if (s == 0) lines.give_back(std::move(more));
      is_cut_short = true;
      break;
    }
    include.go_on(more);
    ahead.push_back(std::move(more));
  }
  if (!include.is_open) {
    state.current_line_number += static_cast<int32_t>(ahead.size());
    noted.file_name = std::move(include.name);
    note_include_line(std::move(noted), state);
    return 0;
  }
  // Not closed: the name is its own line's. The lines after it that begin no
  // card are lines of that name; the first that begins one and the lines
  // after it are cards.
  noted.file_name = include_name(text).name;
  noted.is_quote_open = true;
  noted.is_past_line_limit = !is_cut_short;
  std::size_t passed = 0;
  while (passed < ahead.size() && is_open_name_line(ahead[passed])) ++passed;
  for (std::size_t k = ahead.size(); k > passed; --k) lines.give_back(std::move(ahead[k - 1]));
  if (noted.is_past_line_limit && passed == ahead.size()) {
    // The name runs on past the limit: its lines are passed over up to the
    // one that holds the quote, none of them kept.
    for (;;) {
      std::string more;
      const int s = lines.next(more);
      if (s > 0) return failed(s, passed);
      if (s < 0) break;
      if (ends_include_name(more) || !is_open_name_line(more)) {
        lines.give_back(std::move(more));
        break;
      }
      ++passed;
      if (more.find('\'') != std::string::npos) break;
    }
  }
  state.current_line_number += static_cast<int32_t>(passed);
  noted.passed_over_lines = static_cast<int32_t>(std::min<std::size_t>(passed, INT32_MAX));
  note_include_line(std::move(noted), state);
  return 0;
}

}  // namespace hf::io
