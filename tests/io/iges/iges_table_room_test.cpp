// IGES table room and the NURBS scratch files: growth steps and record
// numbering.
#include "io/iges/iges_table_room.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace hf::io {
namespace {

TEST(IgesTableRoom, ParameterWordsGrowByAtLeastTenThousand) {
  run::run_context rc;
  ASSERT_TRUE(rc.ws.allocate(200'000));
  ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::iges_parameters, 11));
  geometry::iges_table_positions p;
  p.used_parameter_words = 9;  // one word free
  ASSERT_TRUE(ensure_iges_parameter_room(rc, p, 2));
  EXPECT_EQ(rc.ws.get_ws_array_length(run::ws_slot::iges_parameters), 10'011);
  p.used_parameter_words = 10'010;
  ASSERT_TRUE(ensure_iges_parameter_room(rc, p, 30'000));
  EXPECT_EQ(rc.ws.get_ws_array_length(run::ws_slot::iges_parameters), 40'011);
  EXPECT_EQ(p.parameter_base, rc.ws.get_ws_array_offset(run::ws_slot::iges_parameters) + 1);
  EXPECT_FALSE(ensure_iges_parameter_room(rc, p, -1));
  EXPECT_FALSE(ensure_iges_parameter_room(rc, p, 2'000'000'000));
}

TEST(IgesTableRoom, EachSurfaceStartsOnRecordsOfItsOwn) {
  run::run_context rc;
  geometry::iges_model_state m;
  ASSERT_TRUE(open_iges_scratch_files(rc, m));
  std::array<int32_t, 4> records{};
  // Three records of each file in use.
  std::vector<double> first(3 * 512, 1.0);
  ASSERT_TRUE(write_iges_scratch_doubles(rc, m, first, first, records));
  std::vector<double> knots(600), points(2000);
  std::iota(knots.begin(), knots.end(), 0.5);
  std::iota(points.begin(), points.end(), -3.0);
  ASSERT_TRUE(write_iges_scratch_doubles(rc, m, knots, points, records));
  EXPECT_EQ(records, (std::array<int32_t, 4>{4, 5, 4, 7}));
  std::vector<double> k(600), q(2000);
  ASSERT_TRUE(read_iges_scratch_doubles(rc, k, q, records));
  EXPECT_EQ(k, knots);
  EXPECT_EQ(q, points);
  std::vector<double> exact(512, 2.0), none;
  ASSERT_TRUE(write_iges_scratch_doubles(rc, m, exact, none, records));
  EXPECT_EQ(records[0], records[1]);
  EXPECT_EQ(records[2], records[3] + 1);  // no record: the first one above the last
  // Records never written cannot be read back: no stale data.
  EXPECT_FALSE(read_iges_scratch_doubles(rc, k, q, {40, 41, 40, 41}));
  rc.io.units.close_all();
}

}  // namespace
}  // namespace hf::io
