// The help index of the phases: the lookup in a menu file, the lines "help"
// shows in the command window and on the output, and the answer to a line
// typed at a terminal without windows.
#include "ui/command_window/menu_help_lookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "command_window/command_window_fixture.h"
#include "platform/display/input_script.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
using test_support::CommandWindow;

class MenuFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("hf_menu_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
  }
  void TearDown() override { std::filesystem::remove(path_); }
  void write(const std::string& text) { std::ofstream(path_) << text; }
  std::string path_;
};

// A file of entries in the layout of the phase menus. BLOCK has four blanks
// before its colon (column 12); the line without a colon hides GRID below it
// from "gr"; EMPTY has a blank right after its colon.
constexpr const char* sample_menu =
    "  BLOCK    :PARTS\n"
    "   usage:  block i-list; j-list; k-list; x-list; y-list; z-list;\n"
    "   effect: opens a block part.\n"
    "  BLOCKS2:PARTS   second\n"
    "   usage:  blocks2\n"
    "  GRAPHICSWITHOUTCOLON\n"
    "  GRID:PICTURES\n"
    "   effect: the grid\n"
    "  EMPTY: none\n"
    "  TOOLONGKEYWORDNAMES:X\n"
    "PART ENDS THE INDEX\n"
    "  LATE:HIDDEN\n";

TEST_F(MenuFile, LookupCompletesAbbreviationsAndStopsWhereTheLayoutSays) {
  write(sample_menu);
  struct lookup_case {
    const char* word;
    const char* name;  // "": not found
    const char* category;
    std::size_t description_lines;
  };
  const lookup_case cases[] = {
      {"BL", "BLOCK", "PARTS", 2},      // abbreviation completed, blanks before the colon cut
      {"BLOCK", "BLOCK", "PARTS", 2},
      {"BLOCKS", "BLOCKS2", "PARTS", 1},
      {"BLOCKX", "", "", 0},            // the typed word is longer than the match
      {"GR", "", "", 0},                // the first match has no colon: no later line is tried
      {"GRID", "GRID", "PICTURES", 1},
      {"EMPTY", "", "", 0},             // empty category
      {"TOOLONG", "", "", 0},           // the keyword passes column 17
      {"LATE", "", "", 0},              // behind the PART line
      {"block", "", "", 0},             // the comparison is exact: callers raise the word
  };
  for (const lookup_case& c : cases) {
    SCOPED_TRACE(c.word);
    menu_help_entry e;
    const menu_help_status s = lookup_menu_help(path_, c.word, e);
    EXPECT_EQ(s, *c.name ? menu_help_status::found : menu_help_status::not_found);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.category, c.category);
    EXPECT_EQ(e.description.size(), c.description_lines);
  }
  menu_help_entry e;
  EXPECT_EQ(lookup_menu_help(path_ + ".absent", "BL", e), menu_help_status::no_menu_file);
}

TEST_F(MenuFile, TypedHelpLinesAndOtherLines) {
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path() / "hf_menu_typed";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "menu.data1") << sample_menu;
  std::ofstream(folder / "menu.data3") << "  MERGE:MERGE\n   effect: joins the parts\n";
  const std::string dir = folder.string() + "/";
  std::vector<std::string> lines;
  EXPECT_TRUE(answer_typed_help("help bl", dir, 1, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "* BLOCK (PARTS)", "   usage:  block i-list; j-list; k-list; x-list; y-list; z-list;",
                       "   effect: opens a block part."}));
  EXPECT_TRUE(answer_typed_help("  HELP merg tol", dir, 3, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"* MERGE (MERGE)", "   effect: joins the parts"}));
  EXPECT_TRUE(answer_typed_help("help frobnic", dir, 1, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"* COMMAND/CATEGORY NOT FOUND"}));
  EXPECT_TRUE(answer_typed_help("help", dir, 1, lines));  // looks up HELP itself
  EXPECT_EQ(lines, (std::vector<std::string>{"* COMMAND/CATEGORY NOT FOUND"}));
  EXPECT_TRUE(answer_typed_help("help bl", dir, 2, lines));  // the part phase has no menu file here
  EXPECT_EQ(lines, (std::vector<std::string>{"* MENU FILE NOT FOUND"}));
  EXPECT_FALSE(answer_typed_help("block 1 2;1 2;1 2;", dir, 1, lines));
  EXPECT_FALSE(answer_typed_help("hel", dir, 1, lines));
  EXPECT_FALSE(answer_typed_help("", dir, 1, lines));
  EXPECT_TRUE(lines.empty());
  std::filesystem::remove_all(folder);
}

// In the command window the entry is a set of transcript lines, also on the
// output, and the rest of the typed line runs next; the phase decides the file.
TEST_F(CommandWindow, HelpShowsTheEntryOfThePhaseMenu) {
  std::ofstream(folder_ / "bin" / "menu.data1") << "  MERGE:CONTROL\n   usage:  merge\n   effect: ends the control phase\n";
  std::ofstream(folder_ / "bin" / "menu.data3") << "  MERGE:NOTHERE\n  MASS:QUALITY\n   effect: mass table\n";
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  wi_.console.output = out;
  (void)next_line(" control>");
  script::type_text("help merg\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  script::type_text("help frobnic\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  wi_.interface_phase_word = 4;  // the merge phase: its file answers
  script::type_text("help mas\r");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.menu_file_name, "menu.data3");
  std::rewind(out);
  std::vector<std::string> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  std::fclose(out);
  wi_.console.output = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{" control>help merg", "* MERGE (CONTROL)", "   usage:  merge",
                                             "   effect: ends the control phase", " control>help frobnic",
                                             "* COMMAND/CATEGORY NOT FOUND", " control>help mas", "* MASS (QUALITY)",
                                             "   effect: mass table"}));
}

}  // namespace
}  // namespace hf::ui
