// The corner pass onto surface intersections: the weighted mean of the
// common points of every three surfaces when four meet at a corner, and the
// ration of ten intersection warnings a pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "block_pass_fixture.h"

namespace hf::part {
namespace {

TEST(CornerPass, FourPlanesGiveTheWeightedMeanOfTheirTriplePoints) {
    testing::block_pass_part p("1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\n");
    const float c = 1.0f / std::sqrt(3.0f);
    const region_bound_block corner{1, 1, 1, 1, 1, 1};
    p.add_plane(corner, {0, 0, 0}, {1, 0, 0});
    p.add_plane(corner, {0, 0, 0}, {0, 1, 0});
    p.add_plane(corner, {0, 0, 0}, {0, 0, 1});
    p.add_plane(corner, {1, 1, 1}, {c, c, c});  // x + y + z = 3
    p.nodes.x.set(0, 0.5f);
    project_part_to_surface_intersections(*p.ctx);
    // Triple points (0,0,0), (0,0,3), (0,3,0), (3,0,0) with distance sums
    // sqrt 3, 3, 3, 3: weights 1 and three of sqrt(3)/3.
    const float expected = std::sqrt(3.0f) / (1.0f + std::sqrt(3.0f));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p.at(1, 1, 1)[k], expected, 1e-4f) << k;
    EXPECT_EQ(p.nodes.status[0], node_status::on_surface);
}

TEST(CornerPass, WarnsOfTangentSurfacesTenTimesAPass) {
    testing::block_pass_part p("1 2 3 4 5 6 ; 1 2 ; 1 2 ; 0 1 2 3 4 5 ; 0 1 ; 0 1 ;\nendpart\n");
    p.add_plane({1, 1, 1, 6, 2, 2}, {0, 0, 0}, {0, 0, 1});
    p.add_plane({1, 1, 1, 6, 2, 2}, {0, 0, 1}, {0, 0, 1});  // parallel: never met
    run::testing_support::captured_output out;
    project_part_to_surface_intersections(*p.ctx);
    const std::string text = out.text();
    int warnings = 0;
    for (std::size_t at = text.find(" warning - numerical error when intersecting 2 surfaces");
         at != std::string::npos; at = text.find(" warning - numerical error when intersecting 2 surfaces", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 10);  // 24 corners
}

}  // namespace
}  // namespace hf::part
