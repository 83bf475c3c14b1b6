// Index-space picks into dialogue fields: marks of the index rulers become
// the region of the item "2" or the index lists of the item "1"; markings
// that give no region, and other phases, are refused with a beep.
#include "ui/dialogue/index_picks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "page_fixture.h"
#include "ruler_table_fixture.h"

namespace hf::ui {
namespace {

using test_support::DialoguePageTest;
using fk = field_storage_kind;

class IndexPicksTest : public DialoguePageTest {
 protected:
  void SetUp() override {
    DialoguePageTest::SetUp();
    wi_.interface_phase_word = 3;
    // The lambda reads counts_ at each call, so a test can change the counts after SetUp, as the
    // index-list test does.
    wi_.mouse_actions.part_index_counts = [this] { return counts_; };
    table_.attach(wi_);
  }
  // The fields of item "2" (six, a region) or "1" (three lists).
  void add_item(int32_t marker) {
    const int32_t n = marker == 2 ? 6 : 3;
    // Taken before the loop adds its fields, so it names the first of them. On freshly reset
    // tables it is 1, which is why the tests read their values from entry 1.
    const int32_t first = tables().entry_count + 1;
    for (int32_t k = 0; k < n; ++k) add_field("I", marker == 2 ? fk::slot_number : fk::number_list);
    (marker == 2 ? tables().marker_two_entry : tables().marker_one_entry) = first;
    open_fields();
  }
  // Marks: "i" for an index, "-" for an interval, direction d.
  void mark_index(std::size_t d, int32_t k) { table_.mark(static_cast<int>(d), k); }
  // Interval k lies between indices k and k + 1, so marks on intervals 2 and 3 make one run from
  // index 2 to index 4.
  void mark_interval(std::size_t d, int32_t k) { table_.mark_interval(static_cast<int>(d), k); }
  std::vector<std::string> values(int32_t first, int32_t n) {
    std::vector<std::string> out;
    for (int32_t k = 0; k < n; ++k) out.push_back(stored(first + k));
    return out;
  }
  std::array<int32_t, 3> counts_{5, 4, 3};
  test_support::ruler_table table_;
};

TEST_F(IndexPicksTest, RegionFromTheMarkedIntervalsAndIndices) {
  struct region_case {
    const char* name;
    std::vector<std::pair<std::size_t, int32_t>> intervals, indices;
    int32_t status;
    std::vector<std::string> region;
  };
  // A region lists the three low indices, then the three high ones. A direction without marks
  // keeps its full range, 1 to its count in counts_. An index marked inside a run cuts it to that
  // index: run 2 to 4 with index 3 gives 3 and 3. The last case fixes every direction to one
  // index, which leaves a single point and is refused.
  const region_case cases[] = {
      {"no marks: the whole index range", {}, {}, 0, {"1", "1", "1", "5", "4", "3"}},
      {"intervals 2-3 and 3-4 in i", {{0, 2}, {0, 3}}, {}, 0, {"2", "1", "1", "4", "4", "3"}},
      {"a run to the last index", {{1, 2}, {1, 3}}, {}, 0, {"1", "2", "1", "5", "4", "3"}},
      {"an index narrows the run", {{0, 2}, {0, 3}}, {{0, 3}}, 0, {"3", "1", "1", "3", "4", "3"}},
      {"two runs in one direction", {{0, 1}, {0, 3}}, {}, 1, {}},
      {"an index outside the run", {{0, 2}}, {{0, 4}}, 1, {}},
      {"a second index", {}, {{1, 1}, {1, 3}}, 1, {}},
      {"a narrowed run and no other extent", {{0, 2}, {0, 3}}, {{0, 3}, {1, 2}, {2, 1}}, 1, {}},
  };
  for (const region_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables() = dialogue_item_tables{};
    table_.clear();
    add_item(2);
    for (auto [d, k] : c.intervals) mark_interval(d, k);
    for (auto [d, k] : c.indices) mark_index(d, k);
    const int before = beeps_;
    EXPECT_EQ(fill_fields_from_pick(wi_), c.status);
    // The counter runs on over the cases, so only the difference counts: a refusal has status 1
    // and beeps once, a success has status 0 and does not beep.
    EXPECT_EQ(beeps_ - before, c.status);
    // A refused pick must not fill some of the fields: all six stay empty.
    const std::vector<std::string> unchanged(6, "");
    EXPECT_EQ(values(1, 6), c.status == 0 ? c.region : unchanged);
  }
}

TEST_F(IndexPicksTest, IndexListsNameTheEndsOfEachRun) {
  struct list_case {
    const char* name;
    std::vector<int32_t> intervals, indices;  // of direction i (5 indices)
    std::string text;
  };
  // Each run gives its two end indices, and a 0 separates runs: intervals 1 and 4 give "1 2 0 4
  // 5". A marked index is written negative, also where it is the end of a run, as in "-3 5".
  const list_case cases[] = {
      {"one run", {1, 2}, {}, "1 3"},
      {"two runs", {1, 4}, {}, "1 2 0 4 5"},
      {"a marked index alone", {}, {3}, "-3"},
      {"a marked index at a run's end", {3, 4}, {3}, "-3 5"},
      {"nothing marked", {}, {}, ""},
  };
  // Direction j has a single index and so no interval to mark; its list is expected to be one
  // blank, unlike the empty text of an unmarked direction with several indices.
  counts_ = {5, 1, 2};
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables() = dialogue_item_tables{};
    table_.clear();
    add_item(1);
    for (int32_t k : c.intervals) mark_interval(0, k);
    for (int32_t k : c.indices) mark_index(0, k);
    mark_interval(2, 1);
    EXPECT_EQ(fill_fields_from_pick(wi_), 0);
    EXPECT_EQ(values(1, 3), (std::vector<std::string>{c.text, " ", "1 2"}));
  }
}

TEST_F(IndexPicksTest, RefusedOutsideThePartPhaseOrWithoutItems) {
  struct refusal_case {
    const char* name;
    int32_t phase;
    bool has_item;
  };
  const refusal_case cases[] = {{"control phase", 2, true}, {"merge phase", 4, true}, {"no items 1 and 2", 3, false}};
  // No marks are set here. In the part phase that alone would select the whole range, so the
  // refusals come from the phase or from the missing items.
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables() = dialogue_item_tables{};
    if (c.has_item) add_item(2);
    wi_.interface_phase_word = c.phase;
    const int before = beeps_;
    EXPECT_EQ(fill_fields_from_pick(wi_), 1);
    EXPECT_EQ(beeps_ - before, 1);
    if (c.has_item) {
      EXPECT_EQ(stored(1), "");
    }
  }
  // Without a part there are no marks to pick.
  tables() = dialogue_item_tables{};
  add_item(2);
  // With the part phase and an item "2" both in place, only the absence of a current part can
  // cause the refusal below.
  wi_.interface_phase_word = 3;
  wi_.index_highlight.current_part_flags = [](index_highlight_view&) { return false; };
  const int before = beeps_;
  EXPECT_EQ(fill_fields_from_pick(wi_), 1);
  EXPECT_EQ(beeps_ - before, 1);
  EXPECT_EQ(stored(1), "");
}

}  // namespace
}  // namespace hf::ui
