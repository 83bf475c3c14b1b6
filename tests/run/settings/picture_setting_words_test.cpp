// The zoom limits shared by the zoom commands of every phase.
#include "run/settings/picture_setting_words.h"

#include <gtest/gtest.h>

#include <limits>

namespace hf::run {
namespace {

// Each factor of a zf or zb is positive and finite; their product with the
// zoom held is what must stay a finite, normal float.
TEST(ZoomLimits, TheProductStaysWithinTheLimits) {
  struct zoom_case {
    float zoom, by;
    bool taken;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const zoom_case cases[] = {
      {1.0f, 2.0f, true},       {1.0f, 1.0e30f, true},   {1.0e30f, 1.0e30f, false},  // overflows a float
      {1.0e30f, 1.0e-30f, true}, {1.0f, 1.0e-30f, true}, {1.0e-30f, 1.0e-30f, false},  // underflows to 0
      {1.0e20f, 1.0e11f, false}, {2.0f, inf, false},
  };
  for (const zoom_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zoom << " x " << c.by);
    float product = -1.0f;
    EXPECT_EQ(zoom_within_limits(c.zoom, c.by, product), c.taken);
    if (c.taken) {
      EXPECT_FLOAT_EQ(product, c.zoom * c.by);
    } else {
      EXPECT_EQ(product, -1.0f);  // left as it was
    }
  }
  EXPECT_EQ(zoom_out_of_range_message(1.0e30f),
            " error - zoom factor 1.000E+30 puts the zoom outside 1.0E-30 to 1.0E+30");
}

}  // namespace
}  // namespace hf::run
