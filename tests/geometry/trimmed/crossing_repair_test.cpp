// Trimming-polyline crossing repair: overshoots at a member junction and at
// the closing junction, duplicates and spikes, and polylines left alone.
#include "geometry/trimmed/crossing_repair.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace hf::geometry::trimmed {
namespace {

// Repairs small float polylines and compares the remaining points and the 1-based member starts
// exactly. The wrapper splits the points into a u and a v column, and the repair edits columns,
// count and starts in place. The columns keep their old length, so only the first n entries are
// valid afterwards.
struct loop {
  std::vector<float> u, v;
  std::vector<int32_t> starts;
  int32_t n = 0;
  loop(std::vector<std::array<float, 2>> points, std::vector<int32_t> l) : starts(std::move(l)) {
    for (const auto& p : points) {
      u.push_back(p[0]);
      v.push_back(p[1]);
    }
    n = static_cast<int32_t>(points.size());
  }
  int32_t repair() { return find_trim_curve_crossings(u, v, n, starts, static_cast<int32_t>(starts.size())); }
  std::vector<std::array<float, 2>> points() const {
    std::vector<std::array<float, 2>> p;
    for (int32_t k = 0; k < n; ++k) p.push_back({u[static_cast<std::size_t>(k)], v[static_cast<std::size_t>(k)]});
    return p;
  }
};

using points = std::vector<std::array<float, 2>>;

TEST(CrossingRepair, CleanLoopOnlyGetsItsClosingPoint) {
  // The last point (9, 9) is overwritten with the first, so the input need not be closed.
  loop l({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {9, 9}}, {1, 3, 5});
  EXPECT_EQ(l.repair(), 0);
  EXPECT_EQ(l.points(), (points{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
  EXPECT_EQ(l.starts, (std::vector<int32_t>{1, 3, 5}));
}

TEST(CrossingRepair, OvershootAtMemberJunctionIsCutToTheCrossing) {
  // Member 1 runs past x = 5 and member 2 comes back up x = 5 from below.
  loop l({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {6, 0}, {6.5f, -0.5f}, {5, -1}, {5, 1}, {5, 3}, {5, 5}, {0, 5}, {0, 0}},
         {1, 6, 10, 12});
  // (3, 0)-(6, 0) meets (5, -1)-(5, 1) at (5, 0), which replaces three points: 12 become 10, and
  // the later starts 10 and 12 drop by two.
  EXPECT_EQ(l.repair(), 1);
  EXPECT_EQ(l.points(), (points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}, {5, 1}, {5, 3}, {5, 5}, {0, 5}, {0, 0}}));
  EXPECT_EQ(l.starts, (std::vector<int32_t>{1, 5, 8, 10}));
}

TEST(CrossingRepair, OvershootAtClosingJunctionStartsAndEndsTheLoopAtTheCrossing) {
  loop l({{0, -2}, {0, -1}, {0, 1}, {0, 3}, {0, 5}, {5, 5}, {5, 0}, {1, 0}, {-1, 0}, {0, -2}}, {1, 10});
  // The last run toward (-1, 0) crosses x = 0 at the origin. Two points go at each end and the
  // crossing is put at both: 10 - 4 + 2 = 8.
  EXPECT_EQ(l.repair(), 1);
  EXPECT_EQ(l.points(), (points{{0, 0}, {0, 1}, {0, 3}, {0, 5}, {5, 5}, {5, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(l.starts, (std::vector<int32_t>{1, 8}));
}

TEST(CrossingRepair, DuplicatesAndSpikesGo) {
  loop l({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 2}, {4, 3}, {4, 4}, {2, 4}, {3, 4}, {1, 4},
          {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}},
         {1, 18});
  // The repeated (4, 2) and the turn-back point (2, 4) go, but neither counts as a crossing.
  EXPECT_EQ(l.repair(), 0);
  EXPECT_EQ(l.points(), (points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {1, 4},
                                {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}));
  EXPECT_EQ(l.starts, (std::vector<int32_t>{1, 16}));
}

TEST(CrossingRepair, ShortPolylinesAndMemberStarts) {
  loop two({{0, 0}, {5, 5}}, {1, 2});
  EXPECT_EQ(two.repair(), 0);
  EXPECT_EQ(two.n, 2);
  // A start never moves onto its predecessor or the point after it.
  std::vector<int32_t> s{1, 2, 4, 9};
  shift_member_starts(s, 4, 3);
  EXPECT_EQ(s, (std::vector<int32_t>{1, 2, 3, 8}));
  // Starts 2 and 3 stay because one step down would land on the start before; 8 has room.
  shift_member_starts(s, 4, 1);
  EXPECT_EQ(s, (std::vector<int32_t>{1, 2, 3, 7}));
  std::vector<float> a{1, 2, 3, 4};
  // Positions are 1-based. The tail moves down and the last slot keeps its old 4, so the caller
  // must lower its own count.
  remove_list_entry(a, 4, 2);
  EXPECT_EQ(a, (std::vector<float>{1, 3, 4, 4}));
}

}  // namespace
}  // namespace hf::geometry::trimmed
