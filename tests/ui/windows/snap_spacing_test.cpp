/*
 * Checks that the snap grid's spacing is one fifth of the step it is set from, that values go to
 * the nearest multiple, and that a spacing of 0 returns them unchanged.
 */
#include "ui/windows/snap_spacing.h"

#include <gtest/gtest.h>

#include <limits>

namespace hf::ui {
namespace {

TEST(SnapSpacing, OneFifthOfTheStep) {
  snap_grid g;
  EXPECT_EQ(snap_to_grid(g, 2.37f), 2.37f);  // off at start
  set_snap_spacing(g, 5.0f);
  EXPECT_FLOAT_EQ(g.spacing, 1.0f);
  struct snap_case {
    float value, snapped;
  };
  // At spacing 1 the tie 2.5 goes to 3, so ties do not round to even.
  constexpr snap_case cases[] = {{2.37f, 2.0f}, {2.5f, 3.0f}, {-2.6f, -3.0f}, {0.4f, 0.0f}, {7.0f, 7.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_FLOAT_EQ(snap_to_grid(g, c.value), c.snapped);
  }
  set_snap_spacing(g, 0.5f);
  EXPECT_FLOAT_EQ(snap_to_grid(g, 0.26f), 0.3f);
}

TEST(SnapSpacing, ZeroNegativeOrHugeStepsSwitchSnappingOff) {
  snap_grid g;
  for (const float step :
       {0.0f, -5.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(step);
    set_snap_spacing(g, step);
    EXPECT_EQ(g.spacing, 0.0f);
    EXPECT_EQ(snap_to_grid(g, 2.37f), 2.37f);
  }
  // Step 1e-30 gives spacing 2e-31; 3e38 divided by that is beyond float range.
  set_snap_spacing(g, 1e-30f);  // a fine grid leaves a huge value as it is
  EXPECT_EQ(snap_to_grid(g, 3.0e38f), 3.0e38f);
}

}  // namespace
}  // namespace hf::ui
