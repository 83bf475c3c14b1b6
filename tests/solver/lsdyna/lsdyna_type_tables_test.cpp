// Walks every LS-DYNA3D type and form table and the common options: each
// keyword is claimed once per form, every row writes inside the record and
// never the words that the merge phase and the pictures own, and every type
// of the command's list has a table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver::lsdyna_type_tables_test {
namespace {

struct named_table {
  std::string name;
  // Points at the table the lookup returned; nothing is copied or owned here.
  const parameter_table* table;
};

std::vector<named_table> every_table() {
  std::vector<named_table> all;
  // The range goes past 75, the highest type with a table, and numbers without one are skipped.
  for (int32_t type = 1; type <= 90; ++type) {
    if (const parameter_table* t = find_lsdyna_type(type)) all.push_back({"type " + std::to_string(type), t});
  }
  for (const material_type_entry& e : lsdyna_eos_forms()) all.push_back({"form " + std::to_string(e.type), e.table});
  return all;
}

// The words a row writes with its values (header words negative). A
// handler's words and lists are its own (other slots, counts): not walked.
std::vector<int> written_words(const parameter_row& row) {
  std::vector<int> words;
  if (row.kind == row_kind::handler) return words;
  // The sign lets one list carry both kinds of word: header word 7 is returned as -7, property
  // word 21 as 21.
  const int sign = row.target == word_target::header ? -1 : 1;
  if (row.target != word_target::reader_mode) {
    for (int16_t w : row.words) if (w != 0) words.push_back(sign * w);
  }
  for (const list_spec& l : row.lists) {
    if (l.capacity == 0 || row.kind == row_kind::angle_list || row.kind == row_kind::buffer_card) continue;
    // A paired list puts two values on each card, two words apart, and the cards lie 8 words
    // apart: with pair_position 0, items 0 to 3 go to words 29, 31, 37 and 39, and position 1
    // moves each up by one. Other lists run on from first_word.
    for (int i = 0; i < l.capacity; ++i) words.push_back(row.kind == row_kind::paired_list ? 29 + 8 * (i / 2) + 2 * (i % 2) + row.pair_position : l.first_word + i);
    if (l.count_word != 0) words.push_back(l.count_word);
  }
  if (row.kind == row_kind::values && row.repeat > 0) {
    // words[0] was added above, so the count starts at 1: a repeat of 3 from word 21 adds 22 and
    // 23.
    for (int i = 1; i < row.repeat; ++i) words.push_back(row.words[0] + i);
  }
  if (row.then_word != 0) words.push_back(row.then_word);
  if (row.then_header_first != 0) words.push_back(-row.then_header_first);
  // The pair is a range with both ends included, and a first word of 0 means that nothing is
  // cleared.
  for (int w = row.clear_words[0]; w != 0 && w <= row.clear_words[1]; ++w) words.push_back(w);
  return words;
}

void check_rows(const std::string& name, std::span<const parameter_row> rows) {
  // The set lives for one table, so two types may use the same keyword, and a type may reuse one
  // of the common options.
  std::set<std::string> claimed;
  for (const parameter_row& row : rows) {
    for (std::string_view k : row.keywords) {
      if (k.empty()) continue;
      EXPECT_LE(k.size(), 8u) << name << " " << k;
      // The form is part of the key because a keyword may have one row per form, each writing to
      // its own word: 1:g0 and 2:g0 do not clash.
      const std::string key = std::to_string(row.only_in_form) + ":" + std::string(k);
      EXPECT_TRUE(claimed.insert(key).second) << name << ": keyword " << k << " claimed twice";
    }
    for (int w : written_words(row)) {
      SCOPED_TRACE(name + " " + std::string(row.keywords[0]));
      if (w < 0) {
        EXPECT_GE(-w, 1);
        EXPECT_LE(-w, 10);
        // A header word inside the range is still refused when it is the display word.
        EXPECT_NE(-w, run::material_display_word);
      } else {
        EXPECT_GE(w, 1);
        EXPECT_LE(w, 171);  // 172 to 174 are the picture's explode offsets
      }
    }
  }
}

TEST(LsdynaTypeTables, EveryAssignedTypeAndFormHasATable) {
  for (int32_t type = 1; type <= 90; ++type) {
    // The gaps are 56, 72 to 74 and everything from 76 on; comparing for equality also catches a
    // table that turns up in one of them. A new type needs this condition changed with it.
    const bool assigned = (type <= 55) || (type >= 57 && type <= 71) || type == 75;
    EXPECT_EQ(find_lsdyna_type(type) != nullptr, assigned) << type;
  }
  for (int32_t form = 1; form <= 11; ++form) {
    const parameter_table* t = find_lsdyna_eos_form(form);
    // The fatal form of the check stops the test before a null table is read on the next line.
    ASSERT_NE(t, nullptr) << form;
    EXPECT_EQ(t->headings, heading_table::eos) << form;
  }
  // Form 14 shares the table of form 1: the pointers are compared, so an equal copy would fail.
  EXPECT_EQ(find_lsdyna_eos_form(14), find_lsdyna_eos_form(1));
}

TEST(LsdynaTypeTables, RowsClaimEachKeywordOnceAndWriteInsideTheRecord) {
  check_rows("common options", lsdyna_common_option_rows());
  for (const named_table& t : every_table()) {
    check_rows(t.name, t.table->rows);
    EXPECT_LE(t.table->heading.size(), 80u) << t.name;
    // Presets are written without a keyword, so the row check does not see them and their words
    // are checked here.
    for (const preset& p : t.table->presets) {
      if (p.target == word_target::header) {
        EXPECT_NE(p.word, run::material_display_word) << t.name;
      }
      if (p.target == word_target::property) {
        EXPECT_LE(p.word, 171) << t.name;
      }
    }
  }
}

TEST(LsdynaTypeTables, TypesAbove30UseTheirOwnKeywordAndShortHeadings) {
  for (int32_t type = 1; type <= 90; ++type) {
    const parameter_table* t = find_lsdyna_type(type);
    if (t == nullptr) continue;
    // The equality works both ways: a type up to 30 that had the own-keyword rule would fail just
    // as one above 30 without it.
    EXPECT_EQ(t->rule == keyword_rule::own_keyword, type > 30) << type;
    if (type > 30) {
      EXPECT_LE(t->heading.size(), 56u) << type;
    }
    if (type <= 30) {
      EXPECT_TRUE(t->heading.starts_with("material type #")) << type;
    }
  }
}

}  // namespace
}  // namespace hf::solver::lsdyna_type_tables_test
