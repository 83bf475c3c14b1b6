// Reading a dialogue from its definition file into the tables: the header,
// the gathered item texts, the entries and lines they are cut into, the
// lookup of the keyword line and the refusals that leave the tables alone.
#include "ui/dialogue/definition_reading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "definition_folder.h"
#include "ui/dialogue/dialogue_opening.h"
#include "ui/windows/dialogue_session.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

using test_support::definition_folder;

class DefinitionReading : public ::testing::Test {
 protected:
  // Reads dialogue `name` from a file of `lines` (the keyword line among
  // them) into the session; the status.
  int32_t read(std::string_view name, std::initializer_list<std::string_view> lines) {
    // The file is rewritten on each call while the session is kept, so a second read in one test
    // shows what replaces or survives the first.
    definition_reader r(dir_.write("box.data1", lines));
    definition_line line{};
    int32_t length = 0;
    while (r.read(line, length) == definition_read::line) {
      // Lines before the keyword line are passed over. The reader is then handed on standing just
      // behind that line, where the search for the item definitions begins.
      if (line_begins_with_name(line, name) > 0)
        return read_dialogue_lines(s_, r, line, static_cast<int32_t>(name.size()));
    }
    // The same value as a refusal by read_dialogue_lines, so a missing keyword line also fails a
    // check for 0.
    return 1;
  }
  // Both ends are included, so a text of one character has equal bounds.
  std::string text(int32_t from, int32_t to) const {
    std::string out;
    for (int32_t p = from; p <= to; ++p) out.push_back(s_.tables.at(p));
    return out;
  }
  std::string entry(int32_t e) {
    dialogue_item_tables& t = s_.tables;
    // The stored end of an entry can carry more than a position, so only the remainder by
    // choice_list_factor is used as the last character.
    return text(t.entry_text_start(e), t.entry_text_end(e) % choice_list_factor);
  }

  definition_folder dir_;
  dialogue_session s_;
};

TEST_F(DefinitionReading, HeaderWordStartsOfTwoItems) {
  ASSERT_EQ(read("ABCD", {"ABCD a b", "a !x!", "b !y!"}), 0);
  const dialogue_item_tables& t = s_.tables;
  // The keyword counts as a word. word_starts[k] is where the word after word k begins: "ABCD"
  // fills columns 1 to 4, so "a" starts at 6 and "b" at 8. The last value, 10, is where a further
  // word would start, so word k ends at word_starts[k] - 2.
  EXPECT_EQ(t.header_word_count, 3);
  EXPECT_EQ(t.word_starts[1], 6);
  EXPECT_EQ(t.word_starts[2], 8);
  EXPECT_EQ(t.word_starts[3], 10);
  EXPECT_EQ(t.keyword(), "ABCD");
  // Items are numbered from 1 in header order without the keyword, so "b" is item 2.
  EXPECT_EQ(text(t.item_text_start[2], t.item_text_end[2]), "!y!");
}

TEST_F(DefinitionReading, ListGivesTitleAndOneLinePerChoice) {
  ASSERT_EQ(read("L", {"L a", "a $(Pick one)[X 1]first choice[Y 2]second"}), 0);
  dialogue_item_tables& t = s_.tables;
  // The title takes the first entry and each bracket opens another, which keeps its bracketed part
  // in the text.
  ASSERT_EQ(t.entry_count, 3);
  ASSERT_EQ(t.line_count, 3);
  EXPECT_EQ(entry(1), "Pick one");
  EXPECT_EQ(entry(2), "[X 1]first choice");
  EXPECT_EQ(entry(3), "[Y 2]second");
  for (int32_t e = 2; e <= 3; ++e) {
    EXPECT_TRUE(t.is_choice(e));
    EXPECT_EQ(t.choice_kind(e), 1);
    EXPECT_EQ(t.choice_list(e), 1);
  }
  for (int32_t l = 1; l <= 3; ++l) {
    EXPECT_EQ(t.line_first_entry(l), l);
    EXPECT_EQ(t.line_last_entry(l), l);
  }
  // A list offers no field to type in, so there is no current field and typing is closed.
  EXPECT_EQ(t.edit.current_field, 0);
  EXPECT_EQ(t.edit.typing_closed, 1);
}

TEST_F(DefinitionReading, FieldGroupsLiteralsAndMarkers) {
  ASSERT_EQ(read("F", {"F c 1 d", "c ##(Two lines)first|second|##third|", "1 #%(Name)name|", "d !tp 1!"}), 0);
  dialogue_item_tables& t = s_.tables;
  // c: title, {first, second}, {third}; 1: title, {name}; d: a literal.
  ASSERT_EQ(t.entry_count, 7);
  ASSERT_EQ(t.line_count, 6);
  const int32_t first[] = {1, 2, 4, 5, 6, 7};
  const int32_t last[] = {1, 3, 4, 5, 6, 6};
  for (int32_t l = 1; l <= 6; ++l) {
    EXPECT_EQ(t.line_first_entry(l), first[l - 1]) << l;
    EXPECT_EQ(t.line_last_entry(l), last[l - 1]) << l;
  }
  EXPECT_EQ(entry(2), "first");
  EXPECT_EQ(entry(3), "second");
  EXPECT_EQ(entry(4), "third");
  for (int32_t e = 2; e <= 4; ++e) EXPECT_EQ(t.field_value_locator(e), -1);
  EXPECT_EQ(t.field_value_locator(6), -320'001);
  EXPECT_EQ(t.edit.entry_mode, 0);
  EXPECT_EQ(t.marker_one_entry, 6);
  EXPECT_EQ(entry(7), "tp 1");
  EXPECT_EQ(t.edit.current_field, 2);
  EXPECT_EQ(t.edit.current_line, 2);
  EXPECT_EQ(t.edit.typing_closed, 0);
}

TEST_F(DefinitionReading, MarkerOfTheFirstFieldOfItemOne) {
  ASSERT_EQ(read("M", {"M a 1", "a #(A)a1|a2|a3|a4|a5|", "1 #(Regions)i|j|"}), 0);
  // Item a takes a title and five fields, entries 1 to 6. The title of item 1 is entry 7, so its
  // first field is entry 8. With one field fewer in a, the marker moves to 7.
  EXPECT_EQ(s_.tables.marker_one_entry, 8);
  ASSERT_EQ(read("M", {"M a 1", "a #(A)a1|a2|a3|a4|", "1 #(Regions)i|j|"}), 0);
  EXPECT_EQ(s_.tables.marker_one_entry, 7);
}

TEST_F(DefinitionReading, SuboptionBlockStopsTheChoicesAndStaysInTheStore) {
  ASSERT_EQ(read("S", {"S a", "a $[p]plain", "  [q]other", "a.2 X Y", "X #x|"}), 0);
  dialogue_item_tables& t = s_.tables;
  // The list has no title, so its two choices are the only entries. The "a.2" line is kept in the
  // item's text between "@" signs but yields no entry.
  ASSERT_EQ(t.entry_count, 2);
  EXPECT_EQ(entry(2), "[q]other");
  EXPECT_EQ(text(t.item_text_start[1], t.item_text_end[1]), "$[p]plain[q]other@2 X Y@");
}

TEST_F(DefinitionReading, OtherDialoguesLinesAreSkippedUntilEveryItemIsFound) {
  ASSERT_EQ(read("TP", {"TP 1 b", "b !later!", "SD 1", "1 #(other)x|", "1 #(TP)v|"}), 0);
  // The first line of "1" defines it; "b" was already found on the way.
  EXPECT_EQ(entry(1), "other");
  EXPECT_EQ(entry(3), "later");
}

TEST_F(DefinitionReading, RefusalsLeaveTheTablesAsTheyWere) {
  // Fills the tables with a known dialogue first, so that any change made by a refused read can be
  // seen.
  ASSERT_EQ(read("OK", {"OK a", "a #(Kept)v|"}), 0);
  const int32_t entries = s_.tables.entry_count;
  std::string many = "#";
  for (int i = 0; i < 2'501; ++i) many += "x|";
  // Every blank after the name ends a word, empty ones too.
  const std::string too_many_words = "W" + std::string(47, ' ') + "w";
  struct row {
    const char* what;
    std::string name;
    std::vector<std::string> lines;
  };
  std::vector<row> rows = {
      {"item never defined", "N", {"N a b", "a !x!"}},
      {"header over 25 names", "W", {too_many_words, "w !x!"}},
      {"over 2500 entries", "E", {"E a", "a " + many.substr(0, 48)}},
  };
  // A continuation carries 48 characters after its two blanks, which fills the 50 columns that are
  // read. Longer pieces would lose text, and the field count might then stay within the limit.
  for (std::size_t p = 48; p < many.size(); p += 48) rows[2].lines.push_back("  " + many.substr(p, 48));
  for (const row& r : rows) {
    definition_reader reader;
    {
      std::ofstream out(dir_.file("refused"), std::ios::binary);
      for (const std::string& l : r.lines) out << l << '\n';
    }
    ASSERT_TRUE(reader.open(dir_.file("refused")));
    definition_line line{};
    int32_t length = 0;
    ASSERT_EQ(reader.read(line, length), definition_read::line);
    EXPECT_EQ(read_dialogue_lines(s_, reader, line, static_cast<int32_t>(r.name.size())), 1) << r.what;
    EXPECT_EQ(s_.tables.keyword(), "OK") << r.what;
    EXPECT_EQ(s_.tables.entry_count, entries) << r.what;
  }
}

class DialogueLookup : public ::testing::Test {
 protected:
  void SetUp() override { wi_.program_folder = dir_.prefix(); }
  int32_t find(std::string_view name, int32_t phase) {
    // The phase must be set before the lookup, since it decides which file is searched.
    wi_.interface_phase_word = phase;
    // Starts at a value that none of the tests expects, so a lookup that leaves the status
    // untouched is noticed.
    int32_t status = 7;
    read_dialogue_definition(wi_, name, static_cast<int32_t>(name.size()), status);
    return status;
  }
  definition_folder dir_;
  window_interface wi_;
};

TEST_F(DialogueLookup, KeywordLineNeedsTheNameAndABlank) {
  // "BLOCKS" stands before "BLOCK" on purpose: matching by prefix alone would stop at the wrong
  // dialogue. The last name has 15 characters, the longest that set_dialogue_name keeps.
  dir_.write("box.data1", {"BLOCKS a", "BLOCK b", "a !s!", "b !plain!", "ABCDEFGHIJKLMNO c", "c !15!"});
  ASSERT_EQ(find("BLOCK", 2), 0);
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "BLOCK");
  EXPECT_EQ(wi_.dialogue_box.tables.entry_count, 1);
  ASSERT_EQ(find("ABCDEFGHIJKLMNO", 2), 0);
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(find("BLOC", 2), 1);
  EXPECT_EQ(find("BLOCK", 3), 1);  // no box.data2
  // The two failed lookups before this leave the last dialogue that was read in the tables.
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "ABCDEFGHIJKLMNO");
}

TEST_F(DialogueLookup, SolverStemAndPointPanelsOutsideTheControlPhase) {
  dir_.write("lsdyna.data2", {"LSNKBC a", "a !x!"});
  dir_.write("box.data1", {"FIT a", "a #(Points)n|"});
  // The services append to this local by reference, so its order is the order in which they were
  // called. They must not run after the test body ends.
  std::vector<std::string> calls;
  dialogue_services& sv = wi_.dialogue_box.services;
  sv.set_point_list_mode = [&](int32_t m) { calls.push_back("mode " + std::to_string(m)); };
  sv.run_point_list_panel = [&](int32_t c) { calls.push_back("list " + std::to_string(c)); };
  sv.open_point_set_panel = [&](int32_t c) { calls.push_back("set " + std::to_string(c)); };
  EXPECT_EQ(find("LSNKBC", 3), 0);
  EXPECT_EQ(find("FIT", 2), 0);
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "FIT");
  // In phase 2 FIT is read from its definition like any other dialogue, and no panel service is
  // called.
  EXPECT_TRUE(calls.empty());
  // In other phases these names return -1: a panel has been run instead of reading a definition,
  // so no file is needed for them.
  EXPECT_EQ(find("FIT", 3), -1);
  EXPECT_EQ(find("SPLINE", 4), -1);
  EXPECT_EQ(find("LP3", 10), -1);
  EXPECT_EQ(find("TWSURF", 3), -1);
  const std::vector<std::string> expected{"set 2097152", "mode 1", "list 2097152", "mode 2",
                                          "list 2097152", "mode 3", "list 2097152"};
  EXPECT_EQ(calls, expected);
  // The panels leave the tables alone, so the FIT read in phase 2 is still there.
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "FIT");
}

TEST(DialogueName, TypedNameIsUpperCasedAndEndsAtABlank) {
  window_interface wi;
  set_dialogue_name(wi, "block x");
  // The name field is filled with blanks to 15 characters, and the length counts only the part
  // before the first blank.
  EXPECT_EQ(std::string(wi.dialogue_box.window.name.data(), 15), "BLOCK          ");
  EXPECT_EQ(wi.dialogue_box.window.name_length, 5);
  // Of 17 characters the first 15 are kept.
  set_dialogue_name(wi, "abcdefghijklmnopq");
  EXPECT_EQ(wi.dialogue_box.window.name_length, 15);
}

}  // namespace
}  // namespace hf::ui
