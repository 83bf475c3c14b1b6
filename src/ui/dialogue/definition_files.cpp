// Dialogue definition files: the file chosen for a dialogue, its lookup in the
// demonstration store and beside the executable, and the 50-column line reader.
#include "ui/dialogue/definition_files.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/demo_file_store.h"

namespace hf::ui {

// Scans back from the last column, so length becomes the 1-based column of the last non-blank
// character. An all-blank line leaves length at the value the caller passed in.
void line_length_50(const definition_line& line, int32_t& length) {
  for (int32_t col = definition_line_chars; col >= 1; --col) {
    if (line[static_cast<std::size_t>(col - 1)] != ' ') {
      length = col;
      return;
    }
  }
}

// Gives the 1-based column just after the follow character, or 0 for no match. With a
// four-character name, follow stands in column 5 and the result is 6. The name must be shorter
// than the line, because line[n] is read as well.
int32_t line_begins_with_name(const definition_line& line, std::string_view name, char follow) {
  const std::size_t n = name.size();
  if (n == 0 || n >= line.size()) return 0;
  if (std::string_view(line.data(), n) != name || line[n] != follow) return 0;
  return static_cast<int32_t>(n) + 2;
}

bool definition_reader::open(const std::string& path) {
  in_.close();
  // Closing a stream that was not open sets its fail bit, which is cleared here before the new
  // open.
  in_.clear();
  in_.open(path, std::ios::binary);
  line_count_ = 0;
  return in_.is_open();
}

void definition_reader::rewind() {
  // Reading to the end leaves the fail bit set, and seekg does nothing while it is set, so the
  // clear must come first.
  in_.clear();
  in_.seekg(0);
  line_count_ = 0;
}

definition_read definition_reader::read(definition_line& line, int32_t& length) {
  line.fill(' ');
  if (!in_.is_open()) return definition_read::error;
  std::size_t col = 0;
  bool any = false;
  for (;;) {
    // Kept as int so that a byte of value 255 stays distinct from end of file.
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) {
      if (in_.bad()) return definition_read::error;
      if (!any) return definition_read::end;
      break;  // a last line without its line end
    }
    any = true;
    if (c == '\n') break;
    // Characters past the last column are read but dropped, so an overlong line still counts as
    // one line.
    if (col < line.size()) line[col++] = static_cast<char>(c);
  }
  // A carriage return of a CR LF line end, or a tab, reads as a blank.
  for (char& ch : line) {
    if (ch == '\r' || ch == '\t') ch = ' ';
  }
  ++line_count_;
  line_length_50(line, length);
  return definition_read::line;
}

namespace {

// Appends line columns first .. last (1-based) to text, within limit.
bool append_definition_columns(std::string& text, const definition_line& line, int32_t first, int32_t last,
                               std::size_t limit) {
  // An empty range (first above last) appends nothing and succeeds, even when text is already at
  // the limit.
  for (int32_t col = first; col <= last; ++col) {
    if (text.size() >= limit) return false;
    text.push_back(line[static_cast<std::size_t>(col - 1)]);
  }
  return true;
}

bool append_definition_char(std::string& text, char c, std::size_t limit) {
  if (text.size() >= limit) return false;
  text.push_back(c);
  return true;
}

}  // namespace

// On entry, line and length must hold the item's opening line. When the result is
// definition_read::line, line already holds the first line that does not belong to the item, so
// the caller must handle it before reading again. On too_long, text keeps what fitted.
definition_read gather_item_text(definition_reader& reader, std::string_view name, definition_line& line,
                                 int32_t& length, std::string& text, std::size_t limit) {
  const int32_t first = static_cast<int32_t>(name.size()) + 2;
  if (!append_definition_columns(text, line, first, length, limit)) return definition_read::too_long;
  for (;;) {
    const definition_read r = reader.read(line, length);
    if (r != definition_read::line) return r;
    if (const int32_t after_dot = line_begins_with_name(line, name, '.'); after_dot > 0) {
      // A further line of the same name followed by a dot is set between @ signs: name.abc appends
      // @abc@.
      if (!append_definition_char(text, '@', limit) ||
          !append_definition_columns(text, line, after_dot, length, limit) ||
          !append_definition_char(text, '@', limit))
        return definition_read::too_long;
    } else if (is_continuation_line(line)) {
      if (!append_definition_columns(text, line, 3, length, limit)) return definition_read::too_long;
    } else {
      return definition_read::line;
    }
  }
}

std::string definition_file_name(std::string_view dialogue_name, int32_t interface_phase_word) {
  const std::string_view head = dialogue_name.substr(0, std::min<std::size_t>(4, dialogue_name.size()));
  std::string name;
  if (head == "ANSY") {
    name = "ansys.data";
  } else if (head == "LSDY" || head == "LSNK") {
    name = "lsdyna.data";
  } else if (head == "MARC") {
    name = "marc.data";
  } else {
    name = "box.data";
  }
  // The digit goes after the extension, and 3 and 10 share one file: an ANSY dialogue with word 10
  // gives ansys.data2.
  switch (interface_phase_word) {
    case 2: name += '1'; break;
    case 3:
    case 10: name += '2'; break;
    case 4: name += '3'; break;
    default: break;
  }
  return name;
}

definition_file::definition_file(definition_file&& other) noexcept
    : path_(std::exchange(other.path_, {})), temporary_(std::exchange(other.temporary_, false)) {}

definition_file& definition_file::operator=(definition_file&& other) noexcept {
  // Without this test, self-assignment would remove the temporary file and lose its path.
  if (this != &other) {
    release();
    path_ = std::exchange(other.path_, {});
    temporary_ = std::exchange(other.temporary_, false);
  }
  return *this;
}

void definition_file::release() {
  // Only a temporary copy is deleted; clearing the path makes a second call harmless.
  if (temporary_ && !path_.empty()) std::remove(path_.c_str());
  path_.clear();
  temporary_ = false;
}

definition_file find_definition_file(std::string_view program_folder, const std::string& file_name) {
  std::string temp_path;
  if (platform::extract_demo_file(file_name, temp_path) > 0 && !temp_path.empty())
    return definition_file(std::move(temp_path), true);
  // No separator is inserted, so program_folder must end with its own.
  std::string beside(program_folder);
  beside += file_name;
  if (std::ifstream probe(beside, std::ios::binary); probe.is_open()) return definition_file(std::move(beside), false);
  return {};
}

definition_file find_dialogue_definitions(std::string_view program_folder, std::string_view dialogue_name,
                                          int32_t interface_phase_word) {
  return find_definition_file(program_folder, definition_file_name(dialogue_name, interface_phase_word));
}

}  // namespace hf::ui
