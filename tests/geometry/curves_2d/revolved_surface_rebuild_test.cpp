// The rebuild of surfaces of revolution after a point edit of their profile
// curve, on a hand-made surface table of two revolved surfaces.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "geometry/curves_2d/curve_2d_command_support.h"
#include "run/work_space/ws_slots.h"
#include "geometry/curves_2d/curve_2d_store.h"

namespace hf::geometry {
namespace {

constexpr int header_words = 5;
constexpr int parameter_words = 20;
constexpr int block_header_words = 26;

float block_real(run::work_space& ws, int64_t base, int64_t word) {
  return std::bit_cast<float>(ws.array(run::ws_slot::surface_index)[static_cast<std::size_t>(base + word - 1)]);
}

int32_t block_offset(run::work_space& ws, int32_t s) {
  return ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(header_words * (s - 1) + 2)];
}

// Surfaces 1 and 2 of type 3, revolved from curves 1 and 2 with NA angular
// samples, identity system; each block is laid out for the curve's current
// point count and filled with a marker value.
struct revolved_table {
  run::work_space ws;
  curve_2d_state st;
  curve_2d_store store{ws, st};
  int32_t max_points = 0;
  static constexpr int32_t na = 3;

  void add_curve(int32_t n, const std::vector<point_2d>& points) {
    ASSERT_TRUE(store.open_curve(n));
    ASSERT_TRUE(store.append_all(points));
    store.close_segment();
  }

  void build(int32_t surfaces) {
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, header_words * surfaces));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, parameter_words * surfaces));
    int64_t length = 0;
    for (int32_t s = 1; s <= surfaces; ++s) length += block_header_words + 3 * na * store.point_count(s);
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, length));
    int64_t base = 0;
    for (int32_t s = 1; s <= surfaces; ++s) {
      std::span<int32_t> headers = ws.array(run::ws_slot::surface_table);
      headers[static_cast<std::size_t>(header_words * (s - 1))] = 3;
      headers[static_cast<std::size_t>(header_words * (s - 1) + 2)] = static_cast<int32_t>(base);
      ws.array(run::ws_slot::surface_parameters)[static_cast<std::size_t>(parameter_words * (s - 1) + 6)] =
          std::bit_cast<int32_t>(static_cast<float>(s));
      const int64_t np = store.point_count(s);
      std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
      for (int64_t w = 0; w < block_header_words + 3 * na * np; ++w)
        index[static_cast<std::size_t>(base + w)] = std::bit_cast<int32_t>(100.0f * static_cast<float>(s));
      const auto set = [&](int64_t word, float v) {
        index[static_cast<std::size_t>(base + word - 1)] = std::bit_cast<int32_t>(v);
      };
      set(1, na);
      set(2, static_cast<float>(np));
      for (int k = 15; k <= 26; ++k) set(k, 0);
      set(18, 1), set(22, 1), set(26, 1);  // M = identity, O = 0
      base += block_header_words + 3 * na * np;
    }
  }
};

TEST(RevolvedSurfaceRebuild, GrowingProfileMovesLaterBlocksAndRaisesTheGridCount) {
  revolved_table t;
  ASSERT_TRUE(t.ws.allocate(100'000));
  t.add_curve(1, {{1, 0}, {2, 1}});
  t.add_curve(2, {{5, 0}, {5, 1}});
  t.build(2);
  const int32_t second_before = block_offset(t.ws, 2);
  EXPECT_EQ(second_before, block_header_words + 3 * 3 * 2);

  // ild 1 2 lp 3 2 ;  the profile grows from 2 to 3 points.
  ASSERT_TRUE(t.store.insert_points(1, 2, std::vector<point_2d>{{3, 2}}));
  rebuild_revolved_surfaces(t.ws, t.store, 1, t.max_points);
  EXPECT_EQ(t.max_points, 9);
  EXPECT_EQ(block_real(t.ws, 0, 2), 3.0f);
  EXPECT_EQ(block_offset(t.ws, 2), second_before + 9);
  EXPECT_EQ(block_real(t.ws, block_offset(t.ws, 2), 1), 3.0f);  // surface 2 intact
  EXPECT_EQ(block_real(t.ws, block_offset(t.ws, 2), 3), 200.0f);
  // Point (i, j) = (3, 2): r = 3 at phi = pi; x, y and z runs NA NP apart.
  const int64_t at = 27 + 3 * (3 - 1) + (2 - 1);
  EXPECT_NEAR(block_real(t.ws, 0, at), -3, 1e-5);
  EXPECT_NEAR(block_real(t.ws, 0, at + 9), 0, 1e-5);
  EXPECT_EQ(block_real(t.ws, 0, at + 18), 2.0f);
  EXPECT_NEAR(block_real(t.ws, 0, 3), -3, 1e-5);  // x min, x max, z max of the box
  EXPECT_EQ(block_real(t.ws, 0, 4), 3.0f);
  EXPECT_EQ(block_real(t.ws, 0, 8), 2.0f);

  // dld 1 1 2: shrinks to one point; the count stays at its largest.
  t.store.delete_points(1, 1, 2);
  rebuild_revolved_surfaces(t.ws, t.store, 1, t.max_points);
  EXPECT_EQ(t.max_points, 9);
  EXPECT_EQ(block_offset(t.ws, 2), second_before - 9);
  EXPECT_EQ(block_real(t.ws, block_offset(t.ws, 2), 3), 200.0f);
  EXPECT_EQ(t.ws.get_ws_array_length(run::ws_slot::surface_index), 2 * block_header_words + 3 * 3 * (1 + 2));

  // A curve no surface is built from changes nothing.
  const std::vector<int32_t> before(t.ws.array(run::ws_slot::surface_index).begin(), t.ws.array(run::ws_slot::surface_index).end());
  t.add_curve(3, {{7, 7}, {8, 8}});
  rebuild_revolved_surfaces(t.ws, t.store, 3, t.max_points);
  EXPECT_EQ(std::vector<int32_t>(t.ws.array(run::ws_slot::surface_index).begin(), t.ws.array(run::ws_slot::surface_index).end()), before);
}

TEST(RevolvedSurfaceRebuild, BlockWithBadCountsIsLeftAlone) {
  revolved_table t;
  ASSERT_TRUE(t.ws.allocate(100'000));
  t.add_curve(1, {{1, 0}, {2, 1}});
  t.build(1);
  for (float na : {std::nanf(""), 1.0f, 3.0e9f}) {
    SCOPED_TRACE(na);
    t.ws.array(run::ws_slot::surface_index)[0] = std::bit_cast<int32_t>(na);
    rebuild_revolved_surfaces(t.ws, t.store, 1, t.max_points);
    EXPECT_EQ(block_real(t.ws, 0, 3), 100.0f);
    EXPECT_EQ(t.max_points, 0);
  }
}

}  // namespace
}  // namespace hf::geometry
