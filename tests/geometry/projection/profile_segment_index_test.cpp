// The segment tree of revolved profiles: the same answer as the scan of every
// segment, bit for bit, on random points about awkward profiles, and a tree
// that follows every change of its curve in the 2D curve store.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/projection/profile_segment_index.h"
#include "geometry/projection/swept_curve_kernels.h"
#include "point_expectations.h"

namespace hf::geometry {
namespace {

using testing::same_bits;
using testing::z_axis;

struct random_reals {
  uint32_t state;
  float next(float low, float high) {
    state = state * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
  }
};

// Words of a profile from (radius, axial) pairs.
std::vector<int32_t> profile_words(const std::vector<float>& pairs) {
  std::vector<int32_t> w;
  for (float v : pairs) w.push_back(std::bit_cast<int32_t>(v));
  return w;
}

// Profiles that tempt a pruned search: a smooth wave, a zig-zag whose
// segments tie in distance, a curve through the axis to negative radii, and
// runs of repeated points (zero-length segments) on a coarse grid.
std::vector<std::vector<float>> awkward_profiles() {
  std::vector<std::vector<float>> out(4);
  for (int k = 0; k < 3000; ++k) {
    const float t = -4.0f + 8.0f * static_cast<float>(k) / 2999.0f;
    out[0].insert(out[0].end(), {1.0f + 0.5f * std::sin(3 * t), t});
  }
  for (int k = 0; k < 400; ++k) out[1].insert(out[1].end(), {k % 2 == 0 ? 1.0f : 2.0f, static_cast<float>(k) * 0.25f});
  for (int k = 0; k < 500; ++k) {
    const float a = static_cast<float>(k) * 0.02f;
    out[2].insert(out[2].end(), {2.0f * std::cos(a), 2.0f * std::sin(a)});
  }
  for (int k = 0; k < 600; ++k) out[3].insert(out[3].end(), {static_cast<float>((k / 3) % 7), static_cast<float>(k / 6)});
  return out;
}

TEST(ProfileSegmentIndex, GivesTheScansAnswerOnRandomPoints) {
  random_reals rnd{2024};
  int profile = 0;
  for (const std::vector<float>& pairs : awkward_profiles()) {
    SCOPED_TRACE(profile++);
    const std::vector<int32_t> words = profile_words(pairs);
    const curve_points pts{words};
    profile_segment_index index;
    index.build(pts);
    for (int k = 0; k < 4000; ++k) {
      // Most points near the curve's range, some far off, some on grid values.
      const float spread = k % 10 == 0 ? 1e4f : 8.0f;
      point3 p{rnd.next(-spread, spread), rnd.next(-spread, spread), rnd.next(-spread, spread)};
      if (k % 7 == 0) p = {std::round(p[0]), 0, std::round(p[2] * 4) / 4};
      point3 scanned = p, indexed = p, n_scanned{}, n_indexed{};
      const int32_t s1 = project_to_revolved_curve(scanned, z_axis, pts, n_scanned);
      const int32_t s2 = project_to_revolved_curve(indexed, z_axis, pts, n_indexed, &index);
      ASSERT_EQ(s1, s2) << p[0] << " " << p[1] << " " << p[2];
      ASSERT_TRUE(same_bits(scanned, indexed)) << p[0] << " " << p[1] << " " << p[2];
      ASSERT_TRUE(same_bits(n_scanned, n_indexed)) << p[0] << " " << p[1] << " " << p[2];
    }
  }
}

TEST(ProfileSegmentIndex, CurveWithoutSegmentsFailsAsTheScanDoes) {
  const std::vector<int32_t> words = profile_words(std::vector<float>(200, 1.0f));
  const curve_points pts{words};
  profile_segment_index index;
  index.build(pts);
  point3 p{3, 0, 1}, n{};
  EXPECT_EQ(project_to_revolved_curve(p, z_axis, pts, n, &index), curve_without_segment);
  EXPECT_TRUE(same_bits(p, {3, 0, 1}));
}

// A curve built through the store, changed through the store: the cached
// tree answers for the curve as it now is.
TEST(RevolvedProfileIndexes, RebuildWhenTheCurveChanges) {
  run::work_space ws;
  ASSERT_TRUE(ws.allocate(20000));
  curve_2d_state st;
  curve_2d_store store(ws, st);
  ASSERT_TRUE(store.size_headers(1));
  ASSERT_TRUE(store.open_curve(1));
  for (int k = 0; k < 100; ++k) ASSERT_TRUE(store.append(1.0f, static_cast<float>(k)));
  store.close_segment();
  revolved_profile_indexes cache(st);
  const auto project = [&](const point3& from) {
    const int32_t first = store.first_word(1), count = store.point_count(1);
    const curve_points pts{std::as_const(ws).array(run::ws_slot::curve2d_data).subspan(
        static_cast<std::size_t>(first - 1), static_cast<std::size_t>(2 * count))};
    point3 p = from, n{};
    (void)project_to_revolved_curve(p, z_axis, pts, n, cache.index_for(1, pts));
    return p;
  };
  EXPECT_NEAR(project({3, 0, 50.5f})[0], 1.0f, 1e-6f);
  const profile_segment_index* before = nullptr;
  {
    const curve_points pts{std::as_const(ws).array(run::ws_slot::curve2d_data).subspan(
        static_cast<std::size_t>(store.first_word(1) - 1), 200)};
    before = cache.index_for(1, pts);
    EXPECT_EQ(cache.index_for(1, pts), before);  // kept while nothing changes
  }
  // Points 50 and 51 move out to radius 5: the foot of (6, 0, 50.5) follows.
  store.set_point(1, 51, {5.0f, 50.0f});
  store.set_point(1, 52, {5.0f, 51.0f});
  EXPECT_NEAR(project({6, 0, 50.5f})[0], 5.0f, 1e-6f);
  // A deleted run of points shortens the curve and the tree with it.
  store.delete_points(1, 1, 60);
  EXPECT_NEAR(project({3, 0, 10})[2], 60.0f, 1e-6f);
  // A new run starts the counter afresh, yet never at a value seen before.
  const uint64_t seen = st.revision;
  st.reset_for_run();
  EXPECT_GT(st.revision, seen);
}

}  // namespace
}  // namespace hf::geometry
