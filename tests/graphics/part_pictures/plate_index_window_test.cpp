// The index window of a plate part entered again after an insertion.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/part_pictures/plate_pictures.h"
#include "graphics/view/depth_ranges.h"

namespace hf::graphics {
namespace {

struct growth_case {
    std::array<int32_t, 3> before, after;
    int32_t direction;
    float scale;                  // expected index scale after the growth
    std::array<float, 2> centre;  // expected index centre after the growth
};

// The grown window fits the new lattice as a fresh fit would, in i and in j;
// a lattice that was a single corner keeps its scale (no zero scale).
TEST(PlateIndexWindow, GrowthRefitsTheLattice) {
    const growth_case cases[] = {
        {{3, 2, 1}, {4, 2, 1}, 1, 1.0F / std::sqrt(10.0F), {2.5F, 1.5F}},
        {{3, 2, 1}, {3, 3, 1}, 2, 1.0F / std::sqrt(8.0F), {2.0F, 2.0F}},
        {{1, 1, 1}, {2, 1, 1}, 1, 1.0F, {1.5F, 1.0F}},
    };
    for (const growth_case& c : cases) {
        index_view_state view;
        set_index_window_scale(view, c.before);
        grow_index_window_2d(view, c.after, c.direction);
        EXPECT_NEAR(view.index_scale, c.scale, 1e-6F) << c.direction;
        EXPECT_FLOAT_EQ(view.index_centre[0], c.centre[0]);
        EXPECT_FLOAT_EQ(view.index_centre[1], c.centre[1]);
    }
    index_view_state view;
    set_index_window_scale(view, {3, 2, 1});
    const index_view_state before = view;
    grow_index_window_2d(view, {3, 3, 1}, 3);  // k: not a plate direction
    EXPECT_EQ(view.index_scale, before.index_scale);
    EXPECT_EQ(view.index_centre, before.index_centre);
}

}  // namespace
}  // namespace hf::graphics
