// The phase menu files are the command reference of "help": every keyword
// that a phase loop accepts has its entry in the file of that phase, in the
// layout the help lookup reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_sets/solver_routing.h"
#include "commands/command_tables.h"
#include "commands/driver/control_phase.h"
#include "geometry/curves_2d/curve_2d_commands.h"
#include "merge/closing_chain.h"
#include "merge/merge_keywords.h"
#include "part/part_loop/part_loop.h"
#include "run/settings/tolerance_commands.h"
#include "solver/output_format.h"

namespace hf::commands {
namespace {

struct menu_entry {
  std::string name;
  std::string category;
  int description_lines = 0;
};

// The entries of a menu file as the help lookup sees them: the keyword from
// column 3 up to the colon, the category after it; the lines that follow and
// start with three blanks describe the entry.
std::vector<menu_entry> read_menu_entries(const std::string& path, std::vector<std::string>& faults) {
  std::vector<menu_entry> entries;
  std::ifstream in(path);
  if (!in) {
    faults.push_back("cannot open " + path);
    return entries;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (line.empty()) continue;
    if (line.rfind("PART", 0) == 0) {
      faults.push_back(where + "a line starting PART hides the rest of the file");
      continue;
    }
    if (line.rfind("   ", 0) == 0) {
      if (entries.empty()) {
        faults.push_back(where + "description before the first entry");
      } else {
        ++entries.back().description_lines;
      }
      continue;
    }
    const std::size_t colon = line.find(':', 2);
    if (line.size() < 3 || line[2] == ' ' || colon == std::string::npos || colon > 17) {
      faults.push_back(where + "not an entry line: " + line);
      continue;
    }
    menu_entry e;
    e.name = line.substr(2, colon - 2);
    e.name.erase(e.name.find_last_not_of(' ') + 1);
    const std::string rest = line.substr(colon + 1, 50 - std::min<std::size_t>(colon + 1, 50));
    e.category = rest.substr(0, rest.find(' '));
    if (e.category.empty()) faults.push_back(where + "no category");
    entries.push_back(e);
  }
  return entries;
}

std::string upper_text(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A command word: what a person can type after "help".
bool is_command_word(std::string_view k) {
  return !k.empty() && std::isalpha(static_cast<unsigned char>(k.front())) != 0;
}

// The keyword is listed under its own name; a keyword of eight characters,
// which the reader keeps of a longer word, may be listed under the longer name.
bool has_entry(const std::vector<menu_entry>& entries, std::string_view keyword) {
  const std::string k = upper_text(keyword);
  return std::any_of(entries.begin(), entries.end(), [&k](const menu_entry& e) {
    return e.name == k || (k.size() == 8 && e.name.rfind(k, 0) == 0);
  });
}

// The keywords offered every phase through the second common set.
void add_shared_keywords(std::set<std::string>& words) {
  for (const command_row& row : common_commands_b_table()) words.insert(std::string(row.keyword));
  for (std::string_view k : geometry::curve_2d_command_keywords()) words.insert(std::string(k));
}

std::set<std::string> control_keywords() {
  std::set<std::string> words;
  for (std::string_view k : control_phase_keywords()) words.insert(std::string(k));
  for (const first_set_row& row : common_commands_a_table()) words.insert(std::string(row.keyword));
  for (const run::tolerance_keyword& t : run::tolerance_keywords()) words.insert(std::string(t.keyword));
  for (const solver_selector& s : solver_material_selectors()) words.insert(std::string(s.keyword));
  for (const solver_selector& s : solver_option_selectors()) words.insert(std::string(s.keyword));
  for (const solver::output_format_name& f : solver::output_format_names()) words.insert(std::string(f.name));
  add_shared_keywords(words);
  return words;
}

std::set<std::string> part_keywords() {
  std::set<std::string> words;
  for (const part::part_command_row& row : part::part_command_table()) words.insert(std::string(row.keyword));
  add_shared_keywords(words);
  return words;
}

std::set<std::string> merge_keywords() {
  std::set<std::string> words;
  for (const merge::merge_branch& row : merge::merge_keyword_ladder()) words.insert(std::string(row.keyword));
  for (const merge::solver_keyword& k : merge::solver_option_keywords()) words.insert(std::string(k.keyword));
  for (const merge::solver_keyword& k : merge::solver_material_keywords()) words.insert(std::string(k.keyword));
  for (const run::tolerance_keyword& t : run::tolerance_keywords()) words.insert(std::string(t.keyword));
  for (const solver::output_format_name& f : solver::output_format_names()) words.insert(std::string(f.name));
  add_shared_keywords(words);
  return words;
}

struct phase_menu {
  const char* file;
  std::set<std::string> (*keywords)();
};
const phase_menu phase_menus[] = {
    {"menu.data1", control_keywords},
    {"menu.data2", part_keywords},
    {"menu.data3", merge_keywords},
};

TEST(PhaseMenuFiles, ListEveryKeywordOfTheirPhase) {
  for (const phase_menu& m : phase_menus) {
    SCOPED_TRACE(m.file);
    std::vector<std::string> faults;
    const std::vector<menu_entry> entries = read_menu_entries(std::string(HF_MENU_DIR) + "/" + m.file, faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    for (const std::string& k : m.keywords()) {
      if (!is_command_word(k)) continue;
      EXPECT_TRUE(has_entry(entries, k)) << "no entry for " << k;
    }
  }
}

TEST(PhaseMenuFiles, EntriesAreDescribedOnceEach) {
  for (const phase_menu& m : phase_menus) {
    SCOPED_TRACE(m.file);
    std::vector<std::string> faults;
    std::set<std::string> seen;
    for (const menu_entry& e : read_menu_entries(std::string(HF_MENU_DIR) + "/" + m.file, faults)) {
      EXPECT_TRUE(seen.insert(e.name).second) << e.name << " listed twice";
      EXPECT_GE(e.description_lines, 1) << e.name << " has no description";
      EXPECT_LE(e.name.size(), 15u) << e.name;
    }
  }
}

// "help" shows an entry line by line, so a prompt or a quoted message broken
// over two lines reads as two halves: every line closes each quote it opens.
TEST(PhaseMenuFiles, QuotedTextsStayOnOneLine) {
  for (const phase_menu& m : phase_menus) {
    const std::string path = std::string(HF_MENU_DIR) + "/" + m.file;
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      EXPECT_EQ(std::count(line.begin(), line.end(), '"') % 2, 0)
          << path << ":" << number << ": a quoted text runs on to the next line: " << line;
    }
  }
}

}  // namespace
}  // namespace hf::commands
