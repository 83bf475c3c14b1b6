// Dialogue definition files: which file holds a dialogue (by the solver stem
// of its name and the phase), where it is found (the demonstration store, then
// beside the executable), and the one line reader of the 50-column lines with
// their continuations and suboption lines, shared by every reader of them.
//
// Lines of an item, as the readers take them:
//   NAME text           the item's line: the text after the one blank
//     text              first-form continuation: columns 3 .. length appended
//   NAME.text           second-form continuation: "@", the text after the dot, "@"
//                       (a suboption line "NAME.N names" thus becomes "@N names@")
// The length of a line is its last non-blank column; a blank line keeps the
// length of the line read before it (line_length_50).
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

namespace hf::ui {

inline constexpr int32_t definition_line_chars = 50;

// One line of a definition file: its first 50 characters, blank padded.
using definition_line = std::array<char, definition_line_chars>;

// Sets length to the column (1..50) of the line's last non-blank character,
// scanning from column 50 down; leaves it unchanged when the line is blank.
void line_length_50(const definition_line& line, int32_t& length);

// The first column after the line's leading word when the line begins with
// `name` followed by `follow` (a blank for an item line, "." for a
// second-form continuation); 0 when it does not. `name` may hold up to 49
// characters.
int32_t line_begins_with_name(const definition_line& line, std::string_view name, char follow = ' ');

// True for a first-form continuation line (columns 1 and 2 blank).
inline bool is_continuation_line(const definition_line& line) { return line[0] == ' ' && line[1] == ' '; }

// Result of reading a line.
// too_long only from gather_item_text: the text would pass its limit.
enum class definition_read : int32_t { too_long = -2, error = -1, end = 0, line = 1 };

// Reads a definition file line by line. Each line is cut to 50 characters and
// padded with blanks; a carriage return before the line end is dropped.
class definition_reader {
 public:
  definition_reader() = default;
  explicit definition_reader(const std::string& path) { open(path); }
  bool open(const std::string& path);
  bool is_open() const { return in_.is_open(); }
  void close() { in_.close(); }
  // Back to the first line (for another pass through the file).
  void rewind();
  // Reads the next line into `line`; `length` is updated by line_length_50
  // (set it to 0 before the call to learn whether the line is blank).
  definition_read read(definition_line& line, int32_t& length);
  // Lines read since opening or the last rewind.
  int32_t line_count() const { return line_count_; }

 private:
  std::ifstream in_;
  int32_t line_count_ = 0;
};

// Gathers one item's text. `line` (with its `length`) is in hand and begins
// with `name` and a blank; appends to `text` the characters after that blank
// up to the length, then reads on, appending first-form continuations
// (columns 3 .. length) and second-form ones ("@", the text after the dot,
// "@"). Returns `line` when it stops with a line of something else in hand
// (in `line` and `length`), `end` at the end of the file, `error` on a read
// error, and `too_long` (text cut at `limit` characters) when the text would
// grow past `limit`.
definition_read gather_item_text(definition_reader& reader, std::string_view name, definition_line& line,
                                 int32_t& length, std::string& text, std::size_t limit = 80'000);

// The file name of a dialogue's definitions: the stem by the first four
// characters of the (upper-case) name, "ansys.data" for "ANSY", "lsdyna.data"
// for "LSDY" or "LSNK", "marc.data" for "MARC", else "box.data", followed by
// the phase digit of the interface phase word: "1" for 2 (control), "2" for
// 3 or 10 (part), "3" for 4 (merge), none for any other value.
std::string definition_file_name(std::string_view dialogue_name, int32_t interface_phase_word);

// A definition file found for reading. When it is a temporary copy made by
// the demonstration store, that copy (and only it) is removed when the handle
// is released or destroyed; a file beside the executable is never touched.
class definition_file {
 public:
  definition_file() = default;
  definition_file(std::string path, bool temporary) : path_(std::move(path)), temporary_(temporary) {}
  definition_file(const definition_file&) = delete;
  definition_file& operator=(const definition_file&) = delete;
  definition_file(definition_file&& other) noexcept;
  definition_file& operator=(definition_file&& other) noexcept;
  ~definition_file() { release(); }

  bool found() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  bool is_temporary() const { return temporary_; }
  // Removes a temporary copy; forgets the path either way.
  void release();

 private:
  std::string path_;
  bool temporary_ = false;
};

// Looks the definition file `file_name` (as definition_file_name gives it) up
// in the demonstration store first, then as program_folder + file_name (the
// folder ends with its "/"; an empty folder asks for the name alone). The
// result is not found when neither has a readable file.
definition_file find_definition_file(std::string_view program_folder, const std::string& file_name);

// definition_file_name and find_definition_file together.
definition_file find_dialogue_definitions(std::string_view program_folder, std::string_view dialogue_name,
                                          int32_t interface_phase_word);

}  // namespace hf::ui
