// The projection passes on a small block part: a corner that follows its
// sub-block carries its move along its grid lines, the blending of a line
// without length, and the box of the region passes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../completion/part_end_fixture.h"
#include "part/projection/corner_intersection_pass.h"
#include "part/projection/projection_pass.h"
#include "part/projection/ssf_face_surfaces.h"

namespace hf::part {
namespace {

using geometry::point3;

// Block 1 5 ; 1 3 ; 1 3 over the unit cube, every node placed by hand on
// the grid, and the pass context of its end.
struct projection_part {
    testing::block_part_run part{"1 5 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\n"};
    part_node_arrays nodes;
    std::unique_ptr<end_of_part_pass_context> ctx;

    projection_part() {
        EXPECT_TRUE(part.read_part());
        mark_partition_attributes(part.lists(), part.st().sizes.attribute_sections, 0);
        nodes = node_arrays_of(part.rc().ws, 5, 3, 3);
        for (int32_t k = 1; k <= 3; ++k) {
            for (int32_t j = 1; j <= 3; ++j) {
                for (int32_t i = 1; i <= 5; ++i) {
                    const std::size_t n = nodes.node_position(i, j, k);
                    nodes.x.set(n, 0.25f * static_cast<float>(i - 1));
                    nodes.y.set(n, 0.5f * static_cast<float>(j - 1));
                    nodes.z.set(n, 0.5f * static_cast<float>(k - 1));
                    nodes.status[n] = 0;
                }
            }
        }
        ctx = std::make_unique<end_of_part_pass_context>(
            end_of_part_pass_context{part.rc(), part.st(), nodes, {}, {}, {}, {}, {}, 1.0f});
    }
    // A list 8 record over the reduced region with a plane surface.
    void add_plane(region_bound_block region, point3 through, point3 normal) {
        part_index_space& space = part.st().space;
        std::fill(space.current_region.begin(), space.current_region.end(), 0);
        std::copy(region.begin(), region.end(), space.current_region.begin());
        space.current_region[6] = 9;
        for (std::size_t c = 0; c < 3; ++c) {
            space.current_region[7 + c] = std::bit_cast<int32_t>(through[c]);
            space.current_region[10 + c] = std::bit_cast<int32_t>(normal[c]);
        }
        ASSERT_EQ(append_region_record(part.lists(), region_list::surface_projections, 29), region_list_status::ok);
    }
    point3 at(int32_t i, int32_t j, int32_t k) const {
        const std::size_t n = nodes.node_position(i, j, k);
        return {nodes.x[n], nodes.y[n], nodes.z[n]};
    }
};

TEST(CornerPass, FollowingCornerBlendsItsMoveAlongTheLine) {
    projection_part p;
    // The corner (1, 1, 1) onto the plane z = -1; it and its +i neighbour
    // follow their sub-block (status -6).
    p.add_plane({1, 1, 1, 1, 1, 1}, {0, 0, -1}, {0, 0, 1});
    p.nodes.status[p.nodes.node_position(1, 1, 1)] = node_status::on_curve;
    p.nodes.status[p.nodes.node_position(2, 1, 1)] = node_status::on_curve;
    project_part_to_surface_intersections(*p.ctx);
    EXPECT_FLOAT_EQ(p.at(1, 1, 1)[2], -1.0f);
    EXPECT_EQ(p.nodes.status[p.nodes.node_position(1, 1, 1)], node_status::on_curve);
    // The line to the next corner (5, 1, 1): node m of 4 moves by (1 - m/4).
    for (int32_t i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.at(i, 1, 1)[2], -(1.0f - 0.25f * static_cast<float>(i - 1)), 1e-6f);
    }
    EXPECT_FLOAT_EQ(p.at(5, 1, 1)[2], 0.0f);
    // The lines along j and k do not follow: their first nodes are not -6.
    EXPECT_FLOAT_EQ(p.at(1, 2, 1)[2], 0.0f);
}

TEST(CornerPass, PlacedCornersAndFixedOnes) {
    projection_part p;
    p.add_plane({1, 1, 1, 2, 2, 1}, {0, 0, -1}, {0, 0, 1});
    p.nodes.status[p.nodes.node_position(5, 1, 1)] = node_status::fixed;
    project_part_to_surface_intersections(*p.ctx);
    EXPECT_FLOAT_EQ(p.at(1, 1, 1)[2], -1.0f);
    EXPECT_EQ(p.nodes.status[p.nodes.node_position(1, 1, 1)], node_status::on_surface);
    EXPECT_FLOAT_EQ(p.at(5, 3, 1)[2], -1.0f);
    EXPECT_FLOAT_EQ(p.at(5, 1, 1)[2], 0.0f);  // fixed: never moved
    EXPECT_FLOAT_EQ(p.at(3, 1, 1)[2], 0.0f);  // not a sub-block corner
}

TEST(CornerPass, BlendOfALineWithoutLength) {
    projection_part p;
    for (int32_t i = 1; i <= 5; ++i) p.ctx->nodes.x.set(p.nodes.node_position(i, 2, 2), 0.0f);
    projection_pass pass(*p.ctx);
    blend_line_displacement(pass, {1, 2, 2}, {5, 2, 2}, {4, 0, 0});
    for (int32_t i = 2; i <= 4; ++i) EXPECT_FLOAT_EQ(p.at(i, 2, 2)[0], 4.0f * (1.0f - 0.25f * static_cast<float>(i - 1)));
    EXPECT_FLOAT_EQ(p.at(1, 2, 2)[0], 0.0f);
    EXPECT_FLOAT_EQ(p.at(5, 2, 2)[0], 0.0f);
}

TEST(RegionPasses, BoxSelectsRecordsAndScopeZeroSkipsEdges) {
    projection_part p;
    p.add_plane({1, 1, 2, 2, 2, 2}, {0, 0, 2}, {0, 0, 1});  // the top face onto z = 2
    p.add_plane({1, 1, 1, 2, 1, 1}, {0, -1, 0}, {0, 1, 0});  // an edge onto y = -1
    int32_t found = 7;
    // A box in the plane k = 2 of the middle takes no record.
    project_edge_regions(*p.ctx, {1, 1, 2, 5, 3, 2}, 0, found);
    EXPECT_EQ(found, 0);
    EXPECT_FLOAT_EQ(p.at(3, 2, 3)[2], 1.0f);
    project_edge_regions(*p.ctx, {1, 1, 1, 5, 3, 3}, 0, found);
    EXPECT_EQ(found, 1);
    // Interior nodes of the face move; its border and the edge record do not.
    EXPECT_FLOAT_EQ(p.at(3, 2, 3)[2], 2.0f);
    EXPECT_EQ(p.nodes.status[p.nodes.node_position(3, 2, 3)], node_status::on_surface);
    EXPECT_FLOAT_EQ(p.at(3, 1, 3)[2], 1.0f);
    EXPECT_FLOAT_EQ(p.at(3, 1, 1)[1], 0.0f);
    // Scope 1 takes the edge record too; its end nodes stay.
    project_edge_regions(*p.ctx, {1, 1, 1, 5, 3, 3}, 1, found);
    EXPECT_FLOAT_EQ(p.at(3, 1, 1)[1], -1.0f);
    EXPECT_FLOAT_EQ(p.at(1, 1, 1)[1], 0.0f);
    // A linear part has no mid-side nodes for the face pass.
    project_face_regions(*p.ctx, {1, 1, 1, 5, 3, 3}, found);
    EXPECT_EQ(found, 0);
}

// Block 1 301 ; 1 301 ; 1 2 with its nodes on a skewed, warped lattice
// and a sphere record on its top face whose centre lies on three of the
// face's nodes, far apart: the lane kernels fail those, and they are
// projected again one by one for their warnings.
struct sphere_face_part {
    static constexpr int32_t n = 301;
    testing::block_part_run part{"1 301 ; 1 301 ; 1 2 ; -1 1 ; -1 1 ; -1 1 ;\nendpart\n"};
    part_node_arrays nodes;
    std::unique_ptr<end_of_part_pass_context> ctx;
    static constexpr std::array<std::array<int32_t, 2>, 3> at_centre{{{7, 250}, {151, 10}, {290, 150}}};
    static constexpr point3 centre{0.1f, -0.2f, -3.0f};

    explicit sphere_face_part(int32_t threads) {
        EXPECT_TRUE(part.read_part());
        part.rc().thread_count = threads;
        mark_partition_attributes(part.lists(), part.st().sizes.attribute_sections, 0);
        nodes = node_arrays_of(part.rc().ws, n, n, 2);
        for (int32_t k = 1; k <= 2; ++k) {
            for (int32_t j = 1; j <= n; ++j) {
                for (int32_t i = 1; i <= n; ++i) {
                    const float u = -1.0f + 2.0f * static_cast<float>(i - 1) / (n - 1);
                    const float v = -1.0f + 2.0f * static_cast<float>(j - 1) / (n - 1);
                    const std::size_t m = nodes.node_position(i, j, k);
                    nodes.x.set(m, u + 0.3f * v);
                    nodes.y.set(m, v - 0.2f * u);
                    nodes.z.set(m, static_cast<float>(2 * k - 3) + 0.1f * u * v + 0.05f * std::sin(7.0f * u));
                    nodes.status[m] = 0;
                }
            }
        }
        for (const auto& [i, j] : at_centre) {
            const std::size_t m = nodes.node_position(i, j, 2);
            nodes.x.set(m, centre[0]);
            nodes.y.set(m, centre[1]);
            nodes.z.set(m, centre[2]);
        }
        part_index_space& space = part.st().space;
        std::fill(space.current_region.begin(), space.current_region.end(), 0);
        const std::array<int32_t, 6> face{1, 1, 2, 2, 2, 2};
        std::copy(face.begin(), face.end(), space.current_region.begin());
        space.current_region[6] = 5;  // sphere: centre, radius
        for (std::size_t c = 0; c < 3; ++c) space.current_region[7 + c] = std::bit_cast<int32_t>(centre[c]);
        space.current_region[10] = std::bit_cast<int32_t>(4.5f);
        EXPECT_EQ(append_region_record(part.lists(), region_list::surface_projections, 27), region_list_status::ok);
        ctx = std::make_unique<end_of_part_pass_context>(
            end_of_part_pass_context{part.rc(), part.st(), nodes, {}, {}, {}, {}, {}, 2.0f / (n - 1)});
    }
};

TEST(RegionPasses, AnalyticFitIsTheSameBitsOnAnyCountOfWorkers) {
    std::vector<int32_t> words_one;
    std::string warnings_one;
    for (const int32_t threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        sphere_face_part p(threads);
        int32_t found = 0;
        std::string warnings;
        {
            run::testing_support::captured_output out;
            project_edge_regions(*p.ctx, {1, 1, 1, p.n, p.n, 2}, 0, found);
            warnings = out.text();
        }
        EXPECT_EQ(found, 1);
        std::vector<int32_t> words;
        for (const auto* a : {&p.nodes.x, &p.nodes.y, &p.nodes.z}) {
            words.insert(words.end(), a->words().begin(), a->words().end());
        }
        words.insert(words.end(), p.nodes.status.begin(), p.nodes.status.end());
        // The face's inner nodes lie on the sphere, its border and the
        // nodes at the centre stay, with their statuses.
        const point3 q = [&] {
            const std::size_t m = p.nodes.node_position(200, 40, 2);
            return point3{p.nodes.x[m], p.nodes.y[m], p.nodes.z[m]};
        }();
        EXPECT_NEAR(std::hypot(q[0] - p.centre[0], q[1] - p.centre[1], q[2] - p.centre[2]), 4.5, 1e-5);
        EXPECT_EQ(p.nodes.status[p.nodes.node_position(200, 40, 2)], node_status::on_surface);
        EXPECT_EQ(p.nodes.status[p.nodes.node_position(1, 40, 2)], 0);
        for (const auto& [i, j] : p.at_centre) {
            const std::size_t m = p.nodes.node_position(i, j, 2);
            EXPECT_EQ(p.nodes.status[m], 0);
            EXPECT_EQ(p.nodes.z[m], p.centre[2]);
        }
        // One warning a node at the centre, in the order of the face's rows
        // along i, whatever order the nodes were projected in.
        EXPECT_LT(warnings.find("(    7,  250,    2)"), warnings.find("(  151,   10,    2)"));
        EXPECT_LT(warnings.find("(  151,   10,    2)"), warnings.find("(  290,  150,    2)"));
        EXPECT_NE(warnings.find("(  290,  150,    2)"), std::string::npos);
        if (threads == 1) {
            words_one = words;
            warnings_one = warnings;
            continue;
        }
        EXPECT_TRUE(words == words_one);
        EXPECT_EQ(warnings, warnings_one);
    }
}

TEST(SsfFaceSurface, FirstHoldingRecordOfAnInterpolatedKindWins) {
    projection_part p;
    part_index_space& space = p.part.st().space;
    const auto add_tag = [&](region_bound_block region, int32_t kind, float number) {
        std::fill(space.current_region.begin(), space.current_region.end(), 0);
        std::copy(region.begin(), region.end(), space.current_region.begin());
        space.current_region[6] = kind;
        space.current_region[10] = std::bit_cast<int32_t>(number);
        ASSERT_EQ(append_region_record(p.part.lists(), region_list::surface_face_tags, 29), region_list_status::ok);
    };
    add_tag({1, 1, 2, 2, 2, 2}, 9, 5.0f);   // not an interpolated surface: never taken
    add_tag({1, 1, 2, 2, 2, 2}, 21, 3.0f);
    add_tag({1, 1, 1, 2, 2, 1}, 61, 4.0f);
    space.current_region[0] = 77;
    EXPECT_EQ(find_ssf_surface_number(p.part.lists(), {1, 1, 3, 5, 3, 3}), 3);
    EXPECT_EQ(find_ssf_surface_number(p.part.lists(), {2, 2, 3, 4, 2, 3}), 3);
    EXPECT_EQ(find_ssf_surface_number(p.part.lists(), {1, 1, 1, 5, 3, 1}), 4);
    EXPECT_EQ(find_ssf_surface_number(p.part.lists(), {1, 1, 1, 5, 3, 2}), 0);  // partly outside every record
    EXPECT_EQ(space.current_region[0], 77);
}

}  // namespace
}  // namespace hf::part
