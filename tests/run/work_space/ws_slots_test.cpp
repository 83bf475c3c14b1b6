// The slot table: every row once, in slot order, inside the work space, and
// the node-set arrays where the work space expects them.
#include "run/work_space/ws_slots.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace hf::run {
namespace {

// Walks the slot table in row order and pins the record sizes of eight slots. Comparing each slot
// number with the previous one catches both a misplaced row and a repeated slot, since a repeat is
// not greater; the set does the same for names, because insert reports false for one it already
// holds.
TEST(WsSlots, EveryRowOnceInSlotOrder) {
  int previous = 0;
  std::set<std::string_view> names;
  for (const ws_slot_row& row : ws_slot_rows) {
    SCOPED_TRACE(row.name);
    const int n = slot_number(row.slot);
    EXPECT_GT(n, previous) << "rows out of order or a slot listed twice";
    EXPECT_GE(n, 1);
    EXPECT_LE(n, ws_slot_count);
    EXPECT_TRUE(names.insert(row.name).second) << "name given twice";
    EXPECT_FALSE(row.owner.empty());
    EXPECT_GE(row.words_per_record, 0);
    previous = n;
  }
}

TEST(WsSlots, RecordsReadByTwoLibrariesKeepTheirSizes) {
  struct size_case { ws_slot slot; int32_t words; };
  constexpr size_case cases[] = {
      {ws_slot::part_ranges, 31},       {ws_slot::part_values, 25},
      {ws_slot::material_headers, 10},  {ws_slot::material_properties, 175},
      {ws_slot::node_set_headers, 4},   {ws_slot::node_set_cells, 2},
      {ws_slot::surface_table, 5},      {ws_slot::spring_definitions, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(slot_number(c.slot));
    const ws_slot_row* found = nullptr;
    for (const ws_slot_row& row : ws_slot_rows) {
      if (row.slot == c.slot) found = &row;
    }
    // Has to be an ASSERT: a slot without a row leaves found null, and the next line dereferences
    // it.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->words_per_record, c.words);
  }
}

}  // namespace
}  // namespace hf::run
