// Tick steps of the x-y plot axes, including the ranges without extent.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/plots/plot_frame.h"

namespace hf::graphics::tick_step_test {

// Checks how axis ranges become round tick steps and scales that stay finite. The case table and
// the loop over broken ranges both go through choose_tick_step, which takes the wanted count by
// reference and leaves in it the number of steps between first and last. The last test widens a
// plot_ranges point by point and calls set_scales before it maps anything.
struct tick_case {
  const char* name;
  float low, high;
  int32_t count;
  float step, first, last;
  int32_t ticks;
};

TEST(ChooseTickStep, RoundStepsEncloseTheRange) {
  // The step is the extent over the count, rounded up: 2.024 / 20 = 0.1012 gives 0.2. The ends
  // move out to multiples of it, -0.2 and 2.2, which leaves 2.4 / 0.2 = 12 steps.
  const tick_case cases[] = {
      {"padded plot range", -0.012f, 2.012f, 20, 0.2f, -0.2f, 2.2f, 12},
      {"factor above five moves up a decade", 0.0f, 70.0f, 10, 10.0f, 0.0f, 70.0f, 7},
      {"factor two and a half", 0.0f, 9.3f, 4, 2.5f, 0.0f, 10.0f, 4},
      {"negative range", -7.3f, -1.1f, 3, 2.5f, -7.5f, 0.0f, 3},
      {"zero range at zero", 0.0f, 0.0f, 20, 0.1f, -1.0f, 1.0f, 20},
      {"zero range above zero", 5.0f, 5.0f, 4, 2.5f, 0.0f, 10.0f, 4},
      {"zero range below zero", -3.0f, -3.0f, 3, 2.0f, -6.0f, 0.0f, 3},
  };
  for (const tick_case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t count = c.count;
    float first = 0, last = 0;
    const float step = choose_tick_step(c.low, c.high, count, first, last);
    EXPECT_NEAR(step, c.step, 1e-6f * c.step);
    EXPECT_NEAR(first, c.first, 1e-5f);
    EXPECT_NEAR(last, c.last, 1e-5f);
    EXPECT_EQ(count, c.ticks);
  }
}

TEST(ChooseTickStep, EmptyOrBrokenRangesGiveFiniteTicks) {
  for (const auto& [low, high] : {std::pair{3.16e18f, -3.16e18f}, std::pair{NAN, 1.0f}, std::pair{INFINITY, 0.0f}}) {
    int32_t count = 20;
    float first = 0, last = 0;
    const float step = choose_tick_step(low, high, count, first, last);
    EXPECT_TRUE(std::isfinite(step) && std::isfinite(first) && std::isfinite(last));
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 1000);
  }
}

TEST(PlotRanges, ScalesOfAFlatRangeAreFinite) {
  plot_ranges r;
  r.widen(2.0f, 0.0f);
  r.widen(6.0f, 0.0f);  // a constant curve: no extent in y
  r.set_scales();
  EXPECT_FLOAT_EQ(r.y_min, -1.0f);
  EXPECT_FLOAT_EQ(r.y_max, 1.0f);
  EXPECT_FLOAT_EQ(r.map_x(6.0f), plot_x_high);
  // With y spread to [-1, 1], the constant 0 lands mid-plot.
  EXPECT_FLOAT_EQ(r.map_y(0.0f), 0.5f * (plot_y_low + plot_y_high));
}

}  // namespace hf::graphics::tick_step_test
