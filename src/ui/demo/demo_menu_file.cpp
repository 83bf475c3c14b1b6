// Demonstration menu file: extracting "menus" from the store once, and reading
// the main menu or a sub-menu of a key from it.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/demo_file_store.h"
#include "ui/demo/demo_menu.h"

namespace hf::ui {

namespace {

bool is_entry_digit(char c) { return c >= '1' && c <= '9'; }

// Character at 1-based position p of a line; NUL past its end.
char menu_line_char(const std::string& line, std::size_t p) { return p >= 1 && p <= line.size() ? line[p - 1] : '\0'; }

// The three fields of an entry, from 1-based position start to the line's
// used length: title up to a "|", description up to the next, then the file
// name up to a further "|" or the end. Each is cut at its field's length.
demo_menu_entry scan_entry_fields(const std::string& line, std::size_t start) {
  demo_menu_entry e;
  std::string* fields[] = {&e.title, &e.description, &e.file};
  const std::size_t limits[] = {demo_entry_title_chars, demo_entry_description_chars, demo_entry_file_chars};
  std::size_t field = 0;
  const std::size_t used = menu_line_length(line);
  for (std::size_t p = start; p <= used && field < 3; ++p) {
    const char c = line[p - 1];
    if (c == '|') {
      ++field;
      continue;
    }
    if (fields[field]->size() < limits[field]) fields[field]->push_back(c);
  }
  for (std::string* f : fields) f->erase(menu_line_length(*f));
  return e;
}

std::string menu_title_from(const std::string& line, std::size_t start) {
  std::string t = start <= line.size() ? line.substr(start - 1, demo_menu_title_chars) : std::string();
  t.erase(menu_line_length(t));
  return t;
}

// Entries read from the file into a menu that keeps room for `reserved`
// entries the menu adds itself (".." and "Quit").
void add_menu_entry(demo_menu& menu, demo_menu_entry e, std::size_t reserved) {
  if (menu.entries.size() + reserved >= demo_menu_max_entries) return;  // beyond the table: ignored
  menu.entries.push_back(std::move(e));
}

bool load_menu_file(demo_menu_state& s) {
  if (s.file_read) return true;
  std::string path;
  const int64_t length = s.extract_menu_file ? s.extract_menu_file(path)
                                             : platform::extract_demo_file("menus", path);
  if (length <= 0 || path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::remove(path.c_str());
    return false;
  }
  s.menu_file = path;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > demo_menu_line_chars) line.resize(demo_menu_line_chars);
    s.lines.push_back(line);
  }
  s.file_read = true;
  return true;
}

}  // namespace

std::size_t menu_line_length(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

demo_menu_status read_demo_menu(demo_menu_state& s, std::string_view key, demo_menu& menu) {
  menu = demo_menu{};
  if (!load_menu_file(s)) return demo_menu_status::no_menu_file;
  const std::vector<std::string>& lines = s.lines;
  const std::size_t depth = std::min(key.size(), demo_menu_max_depth);

  if (depth == 0) {
    for (const std::string& line : lines) {
      const char c = menu_line_char(line, 1);
      if (c == '0') menu.title = menu_title_from(line, 2);
      else if (is_entry_digit(c)) add_menu_entry(menu, scan_entry_fields(line, 3), 1);
    }
    return demo_menu_status::ok;
  }

  // The entry line of the key, level by level, each search going on from the
  // line after the previous level's.
  std::size_t next = 0;
  for (std::size_t level = 1; level <= depth; ++level) {
    bool found = false;
    for (; next < lines.size() && !found; ++next) {
      const std::string& line = lines[next];
      if (menu_line_char(line, level) != key[level - 1]) continue;
      bool tabs = true;
      for (std::size_t p = 1; p < level; ++p) tabs = tabs && menu_line_char(line, p) == '\t';
      found = tabs;
    }
    if (!found) return demo_menu_status::ok;  // shown with only ".." and "Quit"
  }
  for (; next < lines.size(); ++next) {
    const std::string& line = lines[next];
    if (menu_line_char(line, depth) != '\t') break;
    const char c = menu_line_char(line, depth + 1);
    if (c == '\t') continue;
    if (c == '0') menu.title = menu_title_from(line, depth + 2);
    else if (is_entry_digit(c)) add_menu_entry(menu, scan_entry_fields(line, depth + 3), 2);
  }
  return demo_menu_status::ok;
}

}  // namespace hf::ui
