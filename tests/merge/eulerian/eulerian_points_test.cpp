// Surface points of the Eulerian grid, from point records written to the
// shell record file.
#include "merge/eulerian/eulerian_points.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <memory>

#include "run/run_context.h"

namespace hf::merge {
namespace {

class EulerianPoints : public ::testing::Test {
 protected:
  EulerianPoints() : rc_(std::make_unique<run::run_context>()) {
    EXPECT_EQ(rc_->io.units.open_scratch(8, run::unit_form::unformatted, run::unit_access::direct, 68), run::io_ok);
  }
  void add(int32_t code, std::array<float, 3> p, std::array<float, 3> v) {
    run::shell_record r{};
    r[4] = code;
    for (std::size_t c = 0; c < 3; ++c) {
      r[5 + c] = std::bit_cast<int32_t>(p[c]);
      r[8 + c] = std::bit_cast<int32_t>(v[c]);
    }
    ASSERT_EQ(rc_->scratch.shells.append(r), run::io_ok);
    rc_->counts.shell_record_count += 1;
  }
  eulerian_point_set prepare(const eulerian_grid_lines& grid) {
    eulerian_point_set s;
    EXPECT_EQ(prepare_eulerian_points(*rc_, grid, s), run::io_ok);
    return s;
  }
  std::array<float, 3> point(const eulerian_point_set& s, std::size_t i) { return {s.x[i], s.y[i], s.z[i]}; }
  std::array<float, 3> vector(const eulerian_point_set& s, std::size_t i) { return {s.vx[i], s.vy[i], s.vz[i]}; }

  std::unique_ptr<run::run_context> rc_;
};

TEST_F(EulerianPoints, MergesCoincidentPointsAndAveragesTheirVectors) {
  add(-20, {0, 0, 0}, {1, 0, 0});
  add(-21, {1.0e-12f, 2.0e-12f, 3.0e-12f}, {0, 1, 0});  // coincident within the tolerance
  add(7, {4, 4, 4}, {0, 0, 1});                        // a shell, not a point record
  add(-22, {10, 10, 10}, {2, 0, 0});
  const eulerian_point_set s = prepare({});
  ASSERT_EQ(s.distinct_count, 2);
  ASSERT_EQ(s.point_count, 2);
  EXPECT_EQ(s.distinct_number, (std::vector<int32_t>{1, 1, 2}));
  EXPECT_EQ(s.record_count, (std::vector<float>{2.0f, 1.0f}));
  // -21 replaces x and z of the first point met, and keeps its y.
  EXPECT_EQ(point(s, 0), (std::array<float, 3>{1.0e-12f, 0.0f, 3.0e-12f}));
  EXPECT_NEAR(s.vx[0], 0.70710677f, 1e-6f);
  EXPECT_NEAR(s.vy[0], 0.70710677f, 1e-6f);
  EXPECT_EQ(vector(s, 1), (std::array<float, 3>{2.0f, 0.0f, 0.0f}));  // a single record stays unscaled
}

TEST_F(EulerianPoints, MovesPointsOnGridNodesAgainstTheirVectors) {
  const eulerian_grid_lines grid{{{{0, 1, 2}, {0, 1}, {0, 1}}}};
  const float d = 0.01f * std::sqrt(3.0f);
  ASSERT_NEAR(eulerian_grid_offsets(grid).distance, d, 1e-7f);
  add(-20, {1, 1, 0}, {0.5f, 0, 0});
  add(-20, {2, 0, 1}, {-0.5f, 0, 0});
  add(-20, {1.00001f, 1, 1}, {1, 0, 0});  // near a node, not on it
  add(-20, {0, 1, 1}, {1, 0, 0});
  add(-20, {0, 1, 1}, {0, 1, 0});
  const eulerian_point_set s = prepare(grid);
  ASSERT_EQ(s.distinct_count, 4);
  ASSERT_EQ(s.point_count, 5);
  EXPECT_NEAR(s.x[0], 1.0f - d, 1e-6f);
  EXPECT_NEAR(s.x[1], 2.0f + d, 1e-6f);
  EXPECT_EQ(point(s, 2), (std::array<float, 3>{1.00001f, 1, 1}));
  // Moved in x, and a point added that leaves the node in y.
  EXPECT_NEAR(s.x[3], -d, 1e-6f);
  EXPECT_EQ(s.y[3], 1.0f);
  EXPECT_EQ(s.x[4], 0.0f);
  EXPECT_NEAR(s.y[4], 1.0f - d, 1e-6f);
  EXPECT_EQ(vector(s, 4), vector(s, 3));
}

TEST_F(EulerianPoints, TakesNoSpacingFromASingleGridLine) {
  const eulerian_grid_lines grid{{{{5}, {0, 1}, {0, 1}}}};
  const eulerian_offsets off = eulerian_grid_offsets(grid);
  EXPECT_NEAR(off.distance, 0.01f * std::sqrt(2.0f), 1e-7f);
  EXPECT_FLOAT_EQ(off.tolerance[0], 0.05f * 0.0002f * 5.0f);
  add(-22, {5, 0, 0}, {0, 0, -1});
  const eulerian_point_set s = prepare(grid);
  ASSERT_EQ(s.point_count, 1);
  EXPECT_NEAR(s.z[0], off.distance, 1e-7f);
  // No grid and no records: nothing to divide, nothing returned.
  EXPECT_EQ(eulerian_grid_offsets({}).distance, 0.0f);
  rc_->scratch.shells.clear();
  rc_->counts.shell_record_count = 0;
  EXPECT_EQ(prepare(grid).point_count, 0);
}

}  // namespace
}  // namespace hf::merge
