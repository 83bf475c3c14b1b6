// Building the dialogue tables from a parsed and matched definition:
// entries breadth first, lines depth first, hidden choices, values placed
// in number slots or records, and the limits the build refuses to pass.
#include <gtest/gtest.h>

#include <memory>

#include "definitions_test_support.h"
#include "ui/dialogue/definitions/command_matching.h"
#include "ui/dialogue/definitions/definition_parser.h"
#include "ui/dialogue/definitions/table_building.h"
#include "ui/dialogue/field_text_storage.h"

namespace hf::ui {
namespace {

using test_support::temp_definition_file;

struct built_dialogue {
  std::unique_ptr<definition_tree> tree = std::make_unique<definition_tree>();
  std::unique_ptr<dialogue_item_tables> tables = std::make_unique<dialogue_item_tables>();
  std::vector<record_value> records;
  int32_t status = -99;

  std::string template_text() const {
    return std::string(tables->store.begin() + 1, tables->store.begin() + tables->template_fill);
  }
  // "first..last@depth" per line, "-" before a hidden line's last.
  std::string lines() {
    std::string out;
    for (int32_t l = 1; l <= tables->line_count; ++l) {
      if (!out.empty()) out += ' ';
      out += std::to_string(tables->line_entry(l)) + ".." + std::to_string(tables->line_last_entry(l)) + "@" +
             std::to_string(tables->line_depth(l));
    }
    return out;
  }
};

// Matches command (or only parses keyword when command is empty) and lays the tables out.
built_dialogue build(std::string_view definitions, std::string_view command, std::string_view keyword = "K") {
  temp_definition_file file(definitions);
  definition_reader reader(file.path());
  built_dialogue b;
  definition_indexes ix;
  const int32_t st = command.empty() ? parse_dialogue_definition(reader, keyword, *b.tree, ix)
                                     : match_command_to_definition(reader, command, *b.tree, ix);
  if (st != 0) return b;
  b.status = lay_out_dialogue_tables(*b.tables, *b.tree, b.records);
  return b;
}

TEST(DialogueTableBuild, EntriesBreadthFirstLinesDepthFirst) {
  built_dialogue b = build("K a b\na $(Axis)[x]X[y]Y\na.2 v\nv #(V)n|\nb #m|\n", "k y 4 5");
  ASSERT_EQ(b.status, build_ok);
  dialogue_item_tables& t = *b.tables;
  EXPECT_EQ(b.template_text(), "$(Axis)[x]X[y]Y@2 v@#m|#(V)n| ");
  EXPECT_EQ(t.template_fill, 31);
  // Entries: a's title and choices, b's prompt, then v (brought by y).
  ASSERT_EQ(t.entry_count, 6);
  const int32_t starts[] = {3, 8, 12, 22, 26, 28};
  for (int32_t e = 1; e <= 6; ++e) EXPECT_EQ(t.entry_text_start(e), starts[e - 1]) << e;
  EXPECT_EQ(t.entry_text_end(1), 6);
  EXPECT_EQ(t.entry_text_end(2), 1 * choice_kind_factor + 1 * choice_list_factor + 11);
  EXPECT_EQ(t.entry_text_end(3), 1 * choice_kind_factor + 1 * choice_list_factor + 15);
  // Lines: v's title and field right below the chosen choice, at depth 2; x hidden.
  EXPECT_EQ(b.lines(), "1..1@1 2..-2@1 3..3@1 5..5@2 6..6@2 4..4@1");
  EXPECT_EQ(t.field_value_length(2), 0);
  EXPECT_EQ(t.field_value_length(3), 1);
  EXPECT_EQ(t.edit.current_field, 6);
  EXPECT_EQ(t.edit.current_line, 5);
  // Values in number slots, handed out downward.
  EXPECT_EQ(t.field_value_locator(4), first_number_slot + locator_filled_step);
  EXPECT_EQ(t.at(first_number_slot), '5');
  EXPECT_EQ(t.field_value_locator(6), first_number_slot - number_slot_chars + locator_filled_step);
  EXPECT_EQ(t.at(first_number_slot - number_slot_chars), '4');
  EXPECT_EQ(t.free_slot, first_number_slot - 2 * number_slot_chars);
  // Keyword line and the spans of the top-level items.
  EXPECT_EQ(std::string(t.header.data(), 6), "K a b ");
  EXPECT_EQ(t.word_starts[1], 3);
  EXPECT_EQ(t.word_starts[2], 5);
  EXPECT_EQ(t.word_starts[3], 7);
  EXPECT_EQ(t.header_word_count, 3);
  EXPECT_EQ(t.keyword(), "K");
  EXPECT_EQ(t.item_text_start[1], 1);
  EXPECT_EQ(t.item_text_end[1], 20);
  EXPECT_EQ(t.item_text_start[2], 21);
  EXPECT_EQ(t.item_text_end[2], 23);
  EXPECT_EQ(t.list_counter, 1);
}

TEST(DialogueTableBuild, UndefinedSuboptionItemBringsNothing) {
  built_dialogue b = build("K a\na $[x]X[y]Y\na.1 v a\nv #n|\n", "");
  ASSERT_EQ(b.status, build_ok);  // parsed only; again with x chosen by hand
  b.tree->choice_state(b.tree->item_child(1)) = 3;
  ASSERT_EQ(lay_out_dialogue_tables(*b.tables, *b.tree, b.records), build_ok);
  EXPECT_EQ(b.template_text(), "$[x]X[y]Y@1 v a@ ");
  EXPECT_EQ(b.tables->entry_count, 2);
  EXPECT_EQ(b.lines(), "1..1@1 2..-2@1");
  EXPECT_EQ(b.tables->edit.current_field, 0);
  EXPECT_EQ(b.tables->edit.current_line, max_dialogue_lines);
}

struct value_case {
  const char* what;
  const char* definitions;
  const char* command;
  int32_t locator;  // of entry 1; 0: placed in records with this form below
  int32_t record_form;
  int32_t length;
};

const value_case value_cases[] = {
    {"number in a slot", "K a\na #v|\n", "k 1e3", first_number_slot + locator_filled_step, 0, 3},
    {"bracketed number in records", "K a\na #v|\n", "k [a + b]", 0, -3, 5},
    {"number list in records", "K a\na ##v|\n", "k 1 2 3;", 0, -1, 5},
    {"text in records", "K a\na #%v|\n", "k name", 0, -5, 4},
    {"empty number list", "K a\na ##v|\n", "k ;", empty_list_locator, 0, 0},
};

TEST(DialogueTableBuild, ValuePlaces) {
  for (const auto& c : value_cases) {
    SCOPED_TRACE(c.what);
    built_dialogue b = build(c.definitions, c.command);
    ASSERT_EQ(b.status, build_ok);
    EXPECT_EQ(b.tables->field_value_length(1), c.length);
    if (c.record_form == 0) {
      EXPECT_EQ(b.tables->field_value_locator(1), c.locator);
      EXPECT_TRUE(b.records.empty());
    } else {
      ASSERT_EQ(b.records.size(), 1u);
      EXPECT_EQ(b.records[0].entry, 1);
      EXPECT_EQ(b.records[0].form, c.record_form);
      EXPECT_EQ(static_cast<int32_t>(b.records[0].text.size()), c.length);
    }
  }
}

TEST(DialogueTableBuild, FieldsWithoutValuesAndLiterals) {
  built_dialogue b = build("K 1 2 c l\n1 ##(I)i|j|\n2 #%s|\nc #%t|\nl !word!\n", "", "k");
  ASSERT_EQ(b.status, build_ok);
  dialogue_item_tables& t = *b.tables;
  EXPECT_EQ(b.template_text(), "##(I)i|j|#%s|#%t|!word! ");
  EXPECT_EQ(t.field_value_locator(2), empty_list_locator);
  EXPECT_EQ(t.field_value_locator(4), empty_text_locator);
  EXPECT_EQ(t.marker_one_entry, 2);
  EXPECT_EQ(t.marker_two_entry, 4);
  EXPECT_EQ(b.lines(), "1..1@1 2..3@1 4..4@1 5..5@1 6..5@1");  // the literal's line shows nothing
  EXPECT_EQ(t.entry_text_start(6), 19);
  EXPECT_EQ(t.entry_text_end(6), 22);
}

TEST(DialogueTableBuild, RefusesWhatPassesItsLimits) {
  // 50 chosen choices of 23 items each: 1150 items.
  std::string many = "K a\na %[1]\n";
  for (int i = 2; i <= 50; ++i) many += "  [" + std::to_string(i) + "]\n";
  for (int i = 1; i <= 50; ++i) {
    many += "a." + std::to_string(i);
    for (int k = 0; k < 23; ++k) many += " c";
    many += "\n";
  }
  many += "c #v|\n";
  built_dialogue b = build(many, "");
  ASSERT_NE(b.tree->next_node, 1);
  for (int32_t c = b.tree->item_child(1); c != 0; c = b.tree->choice_next(c)) b.tree->choice_state(c) = 3;
  EXPECT_EQ(lay_out_dialogue_tables(*b.tables, *b.tree, b.records), build_refused);

  EXPECT_EQ(build("K a\na #v|\n", "k 123456789012345678901").status, build_refused);  // 21 > slot
  EXPECT_EQ(build("K a\na #v|\n", "k 12345678901234567890").status, build_ok);
}

TEST(DialogueTableBuild, KeywordLineMustFitFiftyColumns) {
  // 12 names of 3 characters and the keyword pass 50 columns once written with their blanks.
  std::string defs = "KEYWORDLONG n01 n02 n03 n04 n05 n06 n07 n08 n09\n";
  built_dialogue ok = build(defs + "n01 !x!\nn02 !x!\nn03 !x!\nn04 !x!\nn05 !x!\nn06 !x!\nn07 !x!\nn08 !x!\nn09 !x!\n",
                            "", "keywordlong");
  EXPECT_EQ(ok.status, build_ok);  // 12 + 9 * 4 = 48 columns
  auto tree = std::make_unique<definition_tree>();
  *tree = *ok.tree;
  // A tenth name makes 52 columns.
  const int32_t extra = tree->allocate_node(item_node_words);
  tree->item_name(extra) = tree->append_text("n10");
  tree->item_kind_word(extra) = static_cast<int32_t>(item_kind::comment);
  int32_t last = 1;
  while (tree->item_next(last) != 0) last = tree->item_next(last);
  tree->item_next(last) = extra;
  auto tables = std::make_unique<dialogue_item_tables>();
  std::vector<record_value> records;
  EXPECT_EQ(lay_out_dialogue_tables(*tables, *tree, records), build_refused);
}

}  // namespace
}  // namespace hf::ui
