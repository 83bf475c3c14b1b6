// Menu help lookup: the help index of each phase, read from its menu file.
#include "ui/command_window/menu_help_lookup.h"

#include <cctype>
#include <fstream>

namespace hf::ui {

namespace {

char raised_letter(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A description line of the entry above it.
bool is_description_line(const std::string& line) { return line.rfind("   ", 0) == 0; }

void drop_line_end(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

// Scans a matching line from the column after the word (index n + 2): the
// characters before ":" complete the name, those after it up to a blank
// form the category. False when the name passes column 17 or the category
// is empty.
bool scan_entry_line(const std::string& line, std::size_t n, menu_help_entry& entry) {
  const std::size_t end = std::min(line.size(), menu_index_columns);
  std::string name = line.substr(2, n);
  std::string category;
  bool in_category = false;
  for (std::size_t p = n + 2; p < end; ++p) {
    const char c = line[p];
    if (!in_category) {
      if (c == ':') {
        in_category = true;
        continue;
      }
      if (p >= 17) return false;  // column 18 onward
      name.push_back(c);
    } else {
      if (c == ' ') break;
      category.push_back(c);
    }
  }
  if (category.empty()) return false;
  name.erase(name.find_last_not_of(' ') + 1);
  entry.name = name;
  entry.category = category.substr(0, menu_name_chars);
  return true;
}

}  // namespace

menu_help_status lookup_menu_help(const std::string& path, std::string_view word, menu_help_entry& entry) {
  entry = menu_help_entry{};
  std::ifstream in(path);
  if (!in) return menu_help_status::no_menu_file;
  if (word.empty()) return menu_help_status::not_found;
  std::string line;
  while (std::getline(in, line)) {
    drop_line_end(line);
    const bool matches = line.size() >= 2 + word.size() && line.compare(2, word.size(), word) == 0;
    if (!matches) {
      if (line.rfind("PART", 0) == 0) break;
      continue;
    }
    // The first matching line answers, or ends the search unanswered.
    if (!scan_entry_line(line, word.size(), entry)) {
      entry = menu_help_entry{};
      return menu_help_status::not_found;
    }
    while (std::getline(in, line)) {
      drop_line_end(line);
      if (!is_description_line(line)) break;
      line.erase(line.find_last_not_of(' ') + 1);
      entry.description.push_back(line);
    }
    return menu_help_status::found;
  }
  return menu_help_status::not_found;
}

std::vector<std::string> menu_help_lines(const menu_help_entry& entry) {
  std::vector<std::string> lines{"* " + entry.name + " (" + entry.category + ")"};
  lines.insert(lines.end(), entry.description.begin(), entry.description.end());
  return lines;
}

std::string phase_menu_file_name(int32_t phase) {
  switch (phase) {
    case 2: return "menu.data2";
    case 3: return "menu.data3";
    default: return "menu.data1";
  }
}

std::string menu_help_word(std::string_view text) {
  std::string word;
  for (char c : text) {
    if (c == ' ') break;
    if (word.size() < menu_name_chars) word.push_back(raised_letter(c));
  }
  return word;
}

bool answer_typed_help(std::string_view typed, const std::string& menu_folder, int32_t phase,
                       std::vector<std::string>& lines) {
  lines.clear();
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  typed.remove_prefix(first);
  if (typed.size() < 4 || menu_help_word(typed.substr(0, 4)) != "HELP") return false;
  // The word after the first blank; without one the line's own first word,
  // so that "help" alone looks up HELP itself.
  const std::size_t blank = typed.find(' ');
  const std::size_t start = blank == std::string_view::npos ? std::string_view::npos : typed.find_first_not_of(' ', blank);
  const std::string word = menu_help_word(start == std::string_view::npos ? typed : typed.substr(start));
  menu_help_entry entry;
  switch (lookup_menu_help(menu_folder + phase_menu_file_name(phase), word, entry)) {
    case menu_help_status::found: lines = menu_help_lines(entry); break;
    case menu_help_status::not_found: lines = {"* COMMAND/CATEGORY NOT FOUND"}; break;
    case menu_help_status::no_menu_file: lines = {"* MENU FILE NOT FOUND"}; break;
  }
  return true;
}

}  // namespace hf::ui
