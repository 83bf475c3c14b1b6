// The part-phase elm: the nearest-value selection over the elements of
// region list 14 by the current measure, run through the block loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../completion/part_end_fixture.h"
#include "run/work_space/ws_slots.h"

namespace hf::part {
namespace {

using testing::block_part_run;

// Reads the block part of the text; the selection as the loop left it.
struct selection {
  std::string transcript;
  int32_t count = 0;
  std::vector<int32_t> words;  // 4 a record
};

selection run_part(const std::string& text) {
  block_part_run part(text);
  EXPECT_TRUE(part.read_part());
  selection s;
  s.transcript = part.transcript();
  s.count = part.st().elm_selection_count;
  const std::span<const int32_t> items = std::as_const(part.rc().ws).array(run::ws_slot::picture_items);
  const auto n = std::min(items.size(), static_cast<std::size_t>(4 * std::max(s.count, 0)));
  s.words.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n));
  return s;
}

// Bricks of volumes 1, 2 and 4 along i (node numbers i + 4 (j - 1) + 8 (k - 1)).
constexpr const char* three_bricks = " 1 2 3 4; 1 2; 1 2; 0 1 3 7; 0 1; 0 1;\nmea 0 0 0 0 0 0 volume\n";

TEST(PartSelection, NearerItemsReplaceTheFartherOnes) {
  // 2.5 .. 3: the first brick (distance 1.5) goes when the second (0.5)
  // comes; the third (1) stays out. The six faces of the second brick.
  const selection s = run_part(std::string(three_bricks) + "elm 2.5 3\nendpart\n");
  ASSERT_EQ(s.count, 6);
  const std::set<int32_t> second{2, 3, 7, 6, 10, 11, 15, 14};
  std::set<int32_t> seen;
  for (const int32_t n : s.words) {
    EXPECT_TRUE(second.contains(n)) << n;
    seen.insert(n);
  }
  EXPECT_EQ(seen, second);
}

TEST(PartSelection, InsideValuesAndEqualMisses) {
  struct row {
    const char* range;
    int32_t count;
  };
  // Two unit cubes: inside, both at distance 1, both at distance 0.001.
  for (const row& r : {row{"0.5 1.5", 12}, row{"2 3", 12}, row{"0.99 0.999", 12}}) {
    SCOPED_TRACE(r.range);
    const selection s =
        run_part(std::string(" 1 2 3; 1 2; 1 2; 0 1 2; 0 1; 0 1;\nmea 0 0 0 0 0 0 volume\nelm ") + r.range +
                 "\nendpart\n");
    EXPECT_EQ(s.count, r.count);
  }
}

TEST(PartSelection, LengthChangesSelectSegments) {
  // dli over one sub-block of three equal bricks along i: the first brick
  // has only its successor's ratio 1, the second both, the last only its
  // predecessor's. One record a, b, b, a each.
  const selection s = run_part(" 1 4; 1 2; 1 2; 0 3; 0 1; 0 1;\nmea 0 0 0 0 0 0 dli\nelm 0.9 1.1\nendpart\n");
  ASSERT_EQ(s.count, 3);
  for (int32_t r = 0; r < s.count; ++r) {
    const auto w = static_cast<std::size_t>(4 * r);
    EXPECT_EQ(s.words[w], s.words[w + 3]);
    EXPECT_EQ(s.words[w + 1], s.words[w + 2]);
    EXPECT_NE(s.words[w], s.words[w + 1]);
  }
}

TEST(PartSelection, ChangesAcrossSubBlocksGiveNothing) {
  // Reduced indices 1 2 3 4 make three sub-blocks one brick long in i.
  const selection s =
      run_part(" 1 2 3 4; 1 2; 1 2; 0 1 3 7; 0 1; 0 1;\nmea 0 0 0 0 0 0 dli\nelm 0 10\nendpart\n");
  EXPECT_NE(s.transcript.find(" warning - no elements to measure"), std::string::npos) << s.transcript;
  EXPECT_EQ(s.count, 0);
}

TEST(PartSelection, NoMeasureYetFindsNothing) {
  const selection s = run_part(" 1 2 3; 1 2; 1 2; 0 1 2; 0 1; 0 1;\nelm 0.5 1.5\nendpart\n");
  EXPECT_EQ(s.count, 0);
  EXPECT_NE(s.transcript.find(" warning - no elements found within range"), std::string::npos) << s.transcript;
}

}  // namespace
}  // namespace hf::part
