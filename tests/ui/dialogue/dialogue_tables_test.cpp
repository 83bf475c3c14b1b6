// The dialogue tables' decoding of line and choice words.
#include "ui/windows/dialogue_tables.h"

#include <gtest/gtest.h>

namespace hf::ui {
namespace {

// Stores packed words and reads their parts back, each of which must come out free of the others.
TEST(DialogueTables, LineAndChoiceWordsDecode) {
  dialogue_item_tables t;
  t.line_first_entry(3) = 7 + 2 * line_depth_step;
  // The minus sign alone marks the line hidden; depth counts from one, so two steps give 3.
  t.line_last_entry(3) = -9;
  EXPECT_EQ(t.line_entry(3), 7);
  EXPECT_EQ(t.line_depth(3), 3);
  EXPECT_TRUE(t.line_hidden(3));
  t.entry_text_end(4) = 3 * choice_kind_factor + 12 * choice_list_factor + 456;
  EXPECT_EQ(t.choice_kind(4), 3);
  EXPECT_EQ(t.choice_list(4), 12);
  const char line[] = "TP a ";
  std::copy_n(line, 5, t.header.begin());
  t.word_starts[1] = 4;
  EXPECT_EQ(t.keyword(), "TP");
}

}  // namespace
}  // namespace hf::ui
