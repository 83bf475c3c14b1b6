// Pixel sets as row spans: whatever the order the spans come in (glyph by
// glyph, shuffled, few or many), the normalised set lists every pixel once,
// rows in order and each row's spans apart and in x order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/display/gdi_state.h"

namespace hf::platform::display::gdi {
namespace {

std::set<std::pair<int, int>> pixels_of(const std::vector<span>& spans) {
  std::set<std::pair<int, int>> p;
  for (const span& s : spans) {
    for (int x = s.x0; x < s.x1; ++x) p.insert({s.y, x});
  }
  return p;
}

TEST(SpanSet, NormaliseKeepsThePixelsInRowOrder) {
  std::mt19937 random(7);
  for (const int count : {2, 40, 63, 64, 500, 5000}) {
    span_set set;
    set.set_bounds(200, 120);
    std::uniform_int_distribution<int> y(-2, 121), x(-5, 205), w(0, 12);
    for (int k = 0; k < count; ++k) {
      const int a = x(random), r = y(random);
      set.add(r, a, a + w(random));
    }
    const std::vector<span> before = set.spans();
    set.normalise();
    const std::vector<span>& after = set.spans();
    EXPECT_EQ(pixels_of(after), pixels_of(before)) << count;
    for (std::size_t i = 1; i < after.size(); ++i) {
      const span& a = after[i - 1];
      const span& b = after[i];
      EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x1 < b.x0)) << count << " at " << i;
    }
  }
}

TEST(SpanSet, GlyphOrderedSpansJoinAcrossGlyphs) {
  // Two glyphs side by side, each added top to bottom: the rows interleave,
  // touching spans of neighbouring glyphs join.
  span_set set;
  set.set_bounds(100, 100);
  for (int glyph = 0; glyph < 40; ++glyph) {
    for (int row = 10; row < 26; ++row) set.add(row, 8 * glyph, 8 * glyph + 8);
  }
  set.normalise();
  ASSERT_EQ(set.spans().size(), 16u);
  for (int row = 10; row < 26; ++row) {
    const span& s = set.spans()[static_cast<std::size_t>(row - 10)];
    EXPECT_EQ(s.y, row);
    EXPECT_EQ(s.x0, 0);
    EXPECT_EQ(s.x1, 100);
  }
}

}  // namespace
}  // namespace hf::platform::display::gdi
