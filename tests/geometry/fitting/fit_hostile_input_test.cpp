// The boundary and surface fits on input a user can give them by mistake:
// tolerances that are not numbers or lie far out of range, degenerate point
// sets (three points, a line, one place, corners only, a boundary of two
// points among thousands) and a point-set record whose tail count is
// corrupt. Each fit ends, fails cleanly with the tail kept or succeeds with a
// usable result, and never reads or writes outside the slot.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "fit_test_points.h"
#include "geometry/fitting/boundary_fit_driver.h"
#include "geometry/fitting/fit_input.h"
#include "geometry/fitting/fit_tail_layout.h"
#include "geometry/fitting/surface_fit_driver.h"

namespace hf::geometry {
namespace {

using fit_test::flagged_point;

class FitHostileInputTest : public fit_test::FitPointsTest {
 protected:
  std::vector<int32_t> tail_words() {
    const auto w = ws_.array(run::ws_slot::point_sets);
    const point_set_record s{w};
    if (s.tail_length() <= 0) return {};
    return {w.begin() + s.tail_start(), w.begin() + s.tail_start() + s.tail_length()};
  }
  // Both fits at tolerance t; the statuses. A failure keeps the tail.
  std::pair<int32_t, int32_t> fit_both(float t) {
    const std::vector<int32_t> before = tail_words();
    float tb = t;
    int32_t sb = -1;
    fit_boundary(fc_, 3, tb, sb);
    if (sb != 0) {
      EXPECT_EQ(tail_words(), before);
    } else {
      EXPECT_TRUE(std::isfinite(tb));
    }
    const std::vector<int32_t> middle = tail_words();
    float ts = t;
    int32_t ss = -1;
    fit_surface(fc_, 1, 3, ts, ss);
    if (ss != 0) {
      EXPECT_EQ(tail_words(), middle);
    }
    return {sb, ss};
  }
};

TEST_F(FitHostileInputTest, ToleranceOutOfRangeEndsEveryFit) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float t : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -0.0f, 1.0e-40f, std::numeric_limits<float>::max(),
                        -1.0f}) {
    SCOPED_TRACE(t);
    load(fit_test::sphere_patch(11));
    const auto start = std::chrono::steady_clock::now();
    (void)fit_both(t);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    const point_set_record s = set();
    EXPECT_GE(s.tail_length(), 0);
    EXPECT_LE(s.tail_start() + s.tail_length(), static_cast<int64_t>(s.words.size()));
  }
}

// A tolerance that is not a finite number counts as none given.
TEST(FitHostileToleranceRule, NotANumberOrInfiniteIsTheDefault) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float t : {std::numeric_limits<float>::quiet_NaN(), inf, -inf})
    EXPECT_FLOAT_EQ(apply_fit_tolerance_rule(t, 2.0f), 0.01f) << t;
}

TEST_F(FitHostileInputTest, DegeneratePointSetsFailOrFitWithoutHarm) {
  std::vector<flagged_point> one_boundary_of_two;
  one_boundary_of_two.push_back({0, 0, 0, 1});
  one_boundary_of_two.push_back({1, 0, 0, 1});
  for (int i = 0; i < 3000; ++i)
    one_boundary_of_two.push_back({0.001f * float(i % 60), 0.001f * float(i / 60), 0.1f, 0});
  // Boundary 1 only its two corners, the other sides sampled, 3000 points inside.
  std::vector<flagged_point> two_point_side = {{0, 0, 0, 9}, {1, 0, 0, 3}, {1, 1, 0, 6}, {0, 1, 0, 12}};
  for (int i = 1; i < 10; ++i) {
    const float t = 0.1f * float(i);
    two_point_side.push_back({1, t, 0, 2});
    two_point_side.push_back({t, 1, 0, 4});
    two_point_side.push_back({0, t, 0, 8});
  }
  for (int i = 0; i < 3000; ++i) {
    const float u = (0.5f + float(i % 60)) / 60, v = (0.5f + float(i / 60)) / 50;
    two_point_side.push_back({u, v, 0.1f * u * v, 0});
  }
  std::vector<flagged_point> line, same;
  for (int i = 0; i < 12; ++i) {
    const int flag = i == 0 ? 9 : i == 3 ? 3 : i == 6 ? 6 : i == 9 ? 12 : 1 << (i / 3);
    line.push_back({0.1f * float(i), 0.2f * float(i), 0.3f * float(i), flag});
    same.push_back({0.5f, 0.5f, 0.5f, flag});
  }
  // The patch far from the origin and at the ends of the float range: the
  // squares of its distances overflow.
  std::vector<flagged_point> huge = fit_test::sphere_patch(11), far = huge, tiny = huge;
  for (flagged_point& p : huge) p.x *= 1e37f, p.y *= 1e37f, p.z *= 1e37f;
  for (flagged_point& p : far) p.x += 1e30f;
  for (flagged_point& p : tiny) p.x *= 1e-38f, p.y *= 1e-38f, p.z *= 1e-38f;
  const std::vector<std::vector<flagged_point>> sets = {
      huge, far, tiny,
      {{0, 0, 0, 9}, {1, 0, 0, 3}, {1, 1, 0, 6}},                  // three points
      line,                                                        // all on one line
      same,                                                        // all at one place
      {{0, 0, 0, 9}, {1, 0, 0, 3}, {1, 1, 0, 6}, {0, 1, 0, 12}},   // corners only
      {{0, 0, 0, 9}, {1, 0, 0, 3}, {1, 1, 0, 6}, {0, 1, 0, 12}, {0.5f, 0.5f, 0.2f, 0}},
      one_boundary_of_two,
      two_point_side,
      {{0, 0, 0, 15}},  // one point on all four boundaries
  };
  for (size_t c = 0; c < sets.size(); ++c) {
    SCOPED_TRACE(c);
    load(sets[c]);
    const auto start = std::chrono::steady_clock::now();
    const auto [sb, ss] = fit_both(0.001f);
    if (sets[c].size() == two_point_side.size()) {
      EXPECT_EQ(sb, 0);
      EXPECT_EQ(ss, 0);
    }
    // A fit that succeeds leaves only finite numbers in its results.
    const fit_tail_layout t = locate_fit_tail(set().words);
    if (sb == 0 || ss == 0) {
      ASSERT_TRUE(t.has_boundary_fit());
      const auto w = set().words;
      const int64_t end = t.has_surface_fit() ? t.fitted_surface_start + t.fitted_surface_words
                                              : t.boundary_surface_start + t.boundary_surface_words;
      int64_t bad = 0;
      for (int64_t i = t.curves_start + 4; i < end; ++i)
        if (!std::isfinite(std::bit_cast<float>(w[static_cast<size_t>(i)]))) ++bad;
      EXPECT_EQ(bad, 0) << sb << " " << ss;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(set().point_count(), static_cast<int32_t>(sets[c].size()));
  }
}

TEST_F(FitHostileInputTest, CorruptTailLengthReadsAsNoFit) {
  for (const int32_t tail : {-1, -2147483647 - 1, 1 << 30, 2147483647}) {
    SCOPED_TRACE(tail);
    load(fit_test::sphere_patch(11));
    const int64_t slot = static_cast<int64_t>(set().words.size());
    set().set_tail_length(tail);
    // No fit can be found in such a tail.
    EXPECT_FALSE(locate_fit_tail(set().words).has_boundary_fit());
    float ts = 0.001f;
    int32_t ss = -1;
    fit_surface(fc_, 1, 3, ts, ss);
    EXPECT_NE(ss, 0);
    // The boundary fit either rebuilds a sound tail or fails; the slot is
    // never claimed for words that hold nothing.
    float tb = 0.001f;
    int32_t sb = -1;
    fit_boundary(fc_, 3, tb, sb);
    const point_set_record s = set();
    EXPECT_EQ(s.point_count(), 121);
    if (sb == 0) {
      EXPECT_GT(s.tail_length(), 0);
      EXPECT_LE(s.tail_start() + s.tail_length(), static_cast<int64_t>(s.words.size()));
    }
    EXPECT_LE(static_cast<int64_t>(s.words.size()), std::max<int64_t>(slot, 1'000'000));
  }
}

}  // namespace
}  // namespace hf::geometry
