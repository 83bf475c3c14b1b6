// The parameter range of the base of a trimmed IGES surface under the
// proe, catia and unigraf options.
#include <gtest/gtest.h>

#include "geometry/nurbs/trimmed_iges_surface.h"

namespace hf::geometry::trimmed_detail {
namespace {

// One set of boundaries is run through a table of base types and options, and each row names the
// range and swap flag expected.
TEST(TrimmedSurfaceRange, OptionsSetTheRangeByTheBaseType) {
  trimmed_surface_boundaries b;
  // Four different values, none of them 0 or 1, so every number in a result shows whether it came
  // from the boundaries or from the unit range.
  b.u0 = 0.2, b.u1 = 0.7, b.v0 = 0.1, b.v1 = 0.9;
  struct row {
    int32_t type;
    trimmed_surface_options options;
    // In the order u start, u end, v start, v end; a reversed direction has its larger value
    // first.
    std::array<double, 4> range;
    int32_t swap;
  };
  // For the catia rows, bits 4 and 8 set u and v to 0 to 1, then bits 1 and 2 reverse them: 10 = 8
  // + 2 gives v from 1 to 0. Bit 16 leaves the range and sets the swap flag.
  const row rows[] = {
      {iges_parametric_spline_surface, {}, {0.2, 0.7, 0.1, 0.9}, 0},
      {iges_ruled_surface, {}, {0, 1, 0, 1}, 0},                                 // proe off
      {iges_ruled_surface, {.proe = 1}, {0.2, 0.7, 0.1, 0.9}, 0},                // proe on
      {iges_ruled_surface, {.proe = 2}, {0.2, 0.7, 0.1, 0.9}, 0},                // proe 118
      {iges_surface_of_revolution, {.proe = 1}, {0, 1, 0.1, 0.9}, 0},
      {iges_surface_of_revolution, {.catia = 10}, {0.2, 0.7, 1, 0}, 0},          // bits 8 and 2
      {iges_surface_of_revolution, {.catia = 5}, {1, 0, 0.1, 0.9}, 0},           // bits 4 and 1
      {iges_surface_of_revolution, {.catia = 8}, {0.2, 0.7, 0, 1}, 0},
      {iges_surface_of_revolution, {.catia = 2}, {0.2, 0.7, 0.9, 0.1}, 0},
      {iges_surface_of_revolution, {.catia = 1}, {0.7, 0.2, 0.1, 0.9}, 0},
      {iges_surface_of_revolution, {.catia = 16}, {0.2, 0.7, 0.1, 0.9}, 1},
      {iges_surface_of_revolution, {.proe = 1, .catia = 4}, {0, 1, 0.1, 0.9}, 0},  // catia first resets
      {iges_tabulated_cylinder, {.unigraf = 1}, {0, 1, 0, 1}, 0},
      {iges_tabulated_cylinder, {}, {0.2, 0.7, 0.1, 0.9}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.type << " proe " << r.options.proe << " catia " << r.options.catia);
    // Starts at a value no row expects, so the call has to write the flag even when it is 0.
    int32_t swap = -1;
    EXPECT_EQ(trimmed_iges_range(b, r.type, r.options, swap), r.range);
    EXPECT_EQ(swap, r.swap);
  }
}

}  // namespace
}  // namespace hf::geometry::trimmed_detail
