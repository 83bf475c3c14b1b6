// Lin region pass: regions taken by dimension, refusals of deleted regions,
// dead boundary nodes and fixed or relaxed interior nodes with their
// warnings, the curve-node count, the second walk over the list, the
// follow-up projections and the two-dimensional messages; and the region
// checks the transfinite passes share.
#include "part/interpolation/lin_region_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interpolation_fixture.h"
#include "part/index_space/partition_regions.h"
#include "part/region_commands/region_deletion.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

using testing::point;
using testing::test_nodes;
using testing::test_regions;

// A straight-line position of every node, and garbage inside the regions.
point grid_point(int32_t i, int32_t j, int32_t k) { return {float(i - 1), float(2 * (j - 1)), float(4 * (k - 1))}; }
// No grid position has a negative coordinate, so a node still holding -9 can't be mistaken for a
// placed one.
constexpr point garbage{-9.0F, -9.0F, -9.0F};

// A test calls build first, since nodes is null until then, then lists its regions, calls
// mark_attributes, spoils the nodes the pass should restore, sets status codes and calls run_pass.
// Straight, evenly spaced grid lines make the expected result of an interpolation the original
// grid_point value.
class LinRegionPass : public ::testing::Test {
 protected:
    // A part of 5 x 5 x nk nodes, reduced maps i, j: 1 3 5 and k: 1 3 (or
    // the single flat k entry -1 of a two-dimensional part).
    void build(int32_t nk, bool planar = false) {
        regions.set_map(0, {1, 3, 5});
        regions.set_map(1, {1, 3, 5});
        regions.set_map(2, planar ? std::vector<int32_t>{-1} : std::vector<int32_t>{1, 3});
        planar_ = planar;
        nodes = std::make_unique<test_nodes>(5, 5, nk, planar);
        nodes->fill(grid_point);
        io.windows_enabled = 1;
        // The text is cut at its trimmed length, so expected messages are written without trailing
        // blanks. Messages pile up over all run_pass calls of a test; nothing clears them.
        io.hooks.append_console_text = [this](run::command_io&, std::string_view text) {
            messages.emplace_back(text.substr(0, static_cast<std::size_t>(run::trimmed_length(text))));
        };
    }
    // Lists 2 and the attribute bits, after the deletions of list 4.
    void mark_attributes() {
        // The order matters: the bases are set after the partition regions are rebuilt, their
        // total sizes the work space slot, and the bits are then marked into that slot. Regions
        // appended later would not be reflected in the bits.
        ASSERT_EQ(rebuild_partition_regions(regions.ctx()), partition_status::ok);
        const int32_t total = set_attribute_bases(regions.space, table);
        ASSERT_TRUE(regions.ws.resize_ws_array(run::ws_slot::index_attributes, total));
        mark_partition_attributes(regions.ctx(), table, 0);
    }
    // Seven fields are the six reduced bounds and field 7, which append leaves at 0 because no
    // rest is passed.
    void add_lin(const region_bound_block& reduced) { regions.append(region_list::linear_interpolation, reduced, 7); }
    void run_pass(int32_t dimension, int32_t element_order = 1) {
        const attribute_reader reader(regions.ws, regions.space, table);
        const lin_pass_context ctx{regions.ctx(), io, reader, element_order, &projections};
        lin_weight_vectors w{wi, wj, wk};
        // All three directions share one array of 27 zeros, enough for 3 x 3 x 3 entries.
        edge_ratio_arrays r{ratios, ratios, ratios, 3, 3, 3};
        if (planar_) {
            interpolate_lin_regions_2d(ctx, nodes->nodes, dimension, w, r, 0.5F);
        } else {
            interpolate_lin_regions(ctx, nodes->nodes, dimension, w, r, 0.5F);
        }
    }
    // Puts garbage inside the full box (each direction with extent narrowed).
    void spoil_interior(region_bound_block b) {
        // A face 1 1 1 to 5 5 1 becomes i and j 2..4 with k still 1, so its edges keep their
        // positions. A direction spanning just two nodes, such as 1..2, turns into 2..1 and
        // nothing is spoiled.
        for (int d = 0; d < 3; ++d) {
            if (b[static_cast<std::size_t>(d)] < b[static_cast<std::size_t>(d + 3)]) {
                ++b[static_cast<std::size_t>(d)];
                --b[static_cast<std::size_t>(d + 3)];
            }
        }
        // Coordinates alone change here; the status codes stay as they were, so a test may set
        // them before or after spoiling.
        for (int32_t k = b[2]; k <= b[5]; ++k) {
            for (int32_t j = b[1]; j <= b[4]; ++j) {
                for (int32_t i = b[0]; i <= b[3]; ++i) nodes->set(i, j, k, garbage);
            }
        }
    }
    // Both halves are needed: a node never spoiled has the right position but status 0, and a
    // spoiled node may carry the interpolated status from an earlier pass. The positions are
    // compared exactly, without a tolerance.
    bool is_placed(int32_t i, int32_t j, int32_t k = 1) {
        return nodes->get(i, j, k) == grid_point(i, j, k) && nodes->code(i, j, k) == node_status::interpolated;
    }
    // z is left out because get returns 0 for it in a planar part, where a comparison with -9
    // would fail.
    bool is_garbage(int32_t i, int32_t j, int32_t k = 1) {
        const point p = nodes->get(i, j, k);
        return p[0] == garbage[0] && p[1] == garbage[1];
    }

    test_regions regions;
    std::unique_ptr<test_nodes> nodes;
    attribute_section_table table;
    run::command_io io;
    std::vector<std::string> messages;
    // Five entries cover the largest node count in any direction of the parts built here.
    std::vector<float> wi = std::vector<float>(5), wj = std::vector<float>(5), wk = std::vector<float>(5);
    std::vector<float> ratios = std::vector<float>(27);
    lin_follow_up_projections projections;
    bool planar_ = false;
};

TEST_F(LinRegionPass, EachCallTakesTheRegionsOfItsDimension) {
    build(3);
    add_lin({1, 1, 2, 3, 1, 2});  // a line along i at full j = 1, k = 3
    add_lin({1, 1, 1, 3, 3, 1});  // the face k = 1
    add_lin({1, 1, 1, 3, 3, 2});  // the block
    mark_attributes();
    spoil_interior({1, 1, 3, 5, 1, 3});
    spoil_interior({1, 1, 1, 5, 5, 1});
    // With k narrowed to 2..2 this spoils the one layer between the two k faces.
    spoil_interior({1, 1, 1, 5, 5, 3});
    using projection = std::pair<region_bound_block, int>;
    // The number tells which hook was called: 1 for grid_to_surfaces, 2 for face_line_nodes. One
    // shared list also records the order of the calls.
    std::vector<projection> projected;
    projections.grid_to_surfaces = [&](part_node_arrays&, const region_bound_block& r, float h) {
        EXPECT_EQ(h, 0.5F);
        projected.emplace_back(r, 1);
    };
    projections.face_line_nodes = [&](part_node_arrays&, const region_bound_block& r, float) {
        projected.emplace_back(r, 2);
    };

    // Each walk projects a line's grid nodes, and a face's grid nodes and
    // then its interior grid lines, in reduced indices.
    const region_bound_block line{1, 1, 2, 3, 1, 2};
    const region_bound_block face{1, 1, 1, 3, 3, 1};
    run_pass(1);
    EXPECT_TRUE(is_placed(3, 1, 3));
    EXPECT_TRUE(is_garbage(3, 3, 1));
    EXPECT_TRUE(is_garbage(3, 3, 2));
    // The single line appears twice because the pass walks the region list twice.
    EXPECT_EQ(projected, (std::vector<projection>{{line, 1}, {line, 1}}));

    run_pass(2);
    EXPECT_TRUE(is_placed(3, 3, 1));
    EXPECT_TRUE(is_garbage(3, 3, 2));
    EXPECT_EQ(projected, (std::vector<projection>{{line, 1}, {line, 1}, {face, 1}, {face, 2}, {face, 1}, {face, 2}}));

    // The earlier calls have put the spoiled line and face back, so every boundary node of the
    // block is on the grid again.
    run_pass(3);
    EXPECT_TRUE(is_placed(3, 3, 2));
    EXPECT_TRUE(is_placed(2, 4, 2));
    EXPECT_EQ(projected.size(), 6U);  // blocks are not projected
    EXPECT_TRUE(messages.empty());
}

TEST_F(LinRegionPass, DeletedRegionWarnsOncePerCallAndKeepsItsNodes) {
    build(3);
    // Reduced 1..2 is full 1..3, so the deletion touches only a quarter of the face listed next,
    // yet the whole face is refused. It has to be listed before mark_attributes, which carries it
    // into the attribute bits.
    regions.append(region_list::deleted_regions, {1, 1, 1, 2, 2, 2}, deletion_record_fields);
    add_lin({1, 1, 1, 3, 3, 1});
    mark_attributes();
    spoil_interior({1, 1, 1, 5, 5, 1});
    // Taken after the spoiling and including the status codes, so the comparison shows that
    // neither positions nor codes were touched.
    const std::vector<int32_t> before = nodes->snapshot();
    run_pass(2);
    run_pass(2);
    EXPECT_EQ(nodes->snapshot(), before);
    const std::string warning = " warning - cannot interpolate deleted region    1    1    1    5    5    1";
    EXPECT_EQ(messages, (std::vector<std::string>{warning, warning}));
}

TEST_F(LinRegionPass, DeadBoundaryNodeStopsTheFaceButADeadInteriorNodeDoesNot) {
    build(3);
    add_lin({1, 1, 1, 3, 3, 1});
    add_lin({1, 1, 2, 3, 3, 2});  // the face k = 3
    mark_attributes();
    spoil_interior({1, 1, 1, 5, 5, 1});
    spoil_interior({1, 1, 3, 5, 5, 3});
    // i = 5 is an edge of the face, so its interior can't be filled; the node at 3 3 3 is
    // surrounded by live ones and is simply overwritten.
    nodes->code(5, 3, 1) = -15;  // on the boundary of the face k = 1
    nodes->code(3, 3, 3) = -15;  // inside the face k = 3
    run_pass(2);
    EXPECT_TRUE(is_garbage(3, 3, 1));
    EXPECT_TRUE(is_placed(3, 3, 3));
    EXPECT_TRUE(is_placed(2, 4, 3));
    EXPECT_EQ(messages,
              (std::vector<std::string>{" warning - lin unassigned boundary nodes in    1    1    1    5    5    1"}));
}

TEST_F(LinRegionPass, FixedOrRelaxedInteriorNodeSkipsTheRegionSilently) {
    build(3);
    add_lin({1, 1, 1, 3, 3, 1});
    add_lin({1, 1, 2, 3, 3, 2});
    mark_attributes();
    for (const int32_t code : {node_status::fixed, node_status::relaxed}) {
        SCOPED_TRACE(code);
        // Spoiling again in each round matters: the face k = 3 keeps its interpolated codes from
        // the first round, so only its positions can show that the second round filled it.
        spoil_interior({1, 1, 1, 5, 5, 1});
        spoil_interior({1, 1, 3, 5, 5, 3});
        nodes->code(2, 4, 1) = code;  // inside the face k = 1
        nodes->code(1, 4, 3) = code;  // on the boundary of the face k = 3
        run_pass(2);
        EXPECT_TRUE(is_garbage(3, 3, 1));
        EXPECT_EQ(nodes->code(2, 4, 1), code);
        EXPECT_TRUE(is_placed(3, 3, 3));
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(LinRegionPass, CurveNodesInsideAreCountedAndOverwritten) {
    build(5);
    // Replaces the k map 1 3 that build sets, so that reduced 3 reaches full k = 5. It must come
    // before mark_attributes.
    regions.set_map(2, {1, 3, 5});
    add_lin({1, 1, 1, 3, 3, 3});
    mark_attributes();
    spoil_interior({1, 1, 1, 5, 5, 5});
    nodes->code(2, 2, 2) = node_status::on_curve;
    nodes->code(3, 4, 2) = node_status::on_curve;
    nodes->code(4, 4, 4) = node_status::on_curve;
    nodes->code(1, 2, 2) = node_status::on_curve;  // on the boundary: not counted
    run_pass(3);
    // Four nodes carry the curve code but the count is 3, and the pair of lines appears once
    // although the list is walked twice.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            " warning - LIN interpolated region    1    1    1    5    5    5",
                            "  had      3 nodes originally placed on curves with the CUR command"}));
    EXPECT_TRUE(is_placed(2, 2, 2));
    EXPECT_TRUE(is_placed(3, 4, 2));
    EXPECT_TRUE(is_placed(4, 4, 4));
}

TEST_F(LinRegionPass, SecondWalkFillsARegionWhoseDeadNodeALaterRegionPlaced) {
    build(3);
    // A stands first in the list, so the first walk checks it while its edge node is still dead.
    add_lin({2, 1, 1, 3, 3, 1});  // A: full i 3..5, j 1..5
    add_lin({1, 1, 1, 3, 3, 1});  // B: the whole face k = 1, A's edge i = 3 inside it
    mark_attributes();
    spoil_interior({1, 1, 1, 5, 5, 1});
    // This node is on A's edge i = 3 but inside B, whose edges are i and j = 1 and 5. B therefore
    // isn't stopped by it and places it, which leaves A with a live boundary for the second walk.
    // A is reported once, from the first walk.
    nodes->code(3, 2, 1) = -13;
    run_pass(2);
    EXPECT_EQ(messages,
              (std::vector<std::string>{" warning - lin unassigned boundary nodes in    3    1    1    5    5    1"}));
    EXPECT_TRUE(is_placed(3, 2, 1));
    for (int32_t j = 2; j <= 4; ++j) EXPECT_TRUE(is_placed(4, j, 1)) << j;
}

TEST_F(LinRegionPass, TwoDimensionalMessagesCarryFourBounds) {
    build(1, true);
    add_lin({1, 1, 1, 3, 3, 1});
    mark_attributes();
    spoil_interior({1, 1, 1, 5, 5, 1});
    nodes->code(1, 1) = -19;
    run_pass(2);
    EXPECT_EQ(messages, (std::vector<std::string>{" warning - lin unassigned boundary nodes in    1    1    5    5"}));
    EXPECT_TRUE(is_garbage(3, 3));
    // Reviving the corner is enough for the next call to fill the face; the region list and
    // attribute bits are unchanged.
    nodes->code(1, 1) = 0;
    run_pass(2);
    EXPECT_TRUE(is_placed(3, 3));
}

// One call of check_region_boundary_status: wanted is the number of directions in which the bounds
// must have extent. The expected result is 0 when the region can be used, 1 when a boundary node
// is dead, and 2 when the dimension differs or the bounds leave the part.
struct boundary_case {
    const char* name;
    region_bound_block bounds;
    int32_t wanted;
    int32_t element_order;
    std::array<int32_t, 3> dead;  // (0, 0, 0): none
    int32_t result;
};

// A line's boundary is its two ends, a face's its four edges, a block's its six faces. With
// element order 2 only every second node from the region's start counts: i = 2 is at offset 1 and
// is passed over, i = 3 at offset 2 is examined.
constexpr boundary_case boundary_cases[] = {
    {"line of the wanted dimension", {1, 1, 1, 9, 1, 1}, 1, 1, {0, 0, 0}, 0},
    {"face asked as a line", {1, 1, 1, 9, 9, 1}, 1, 1, {0, 0, 0}, 2},
    {"line end dead", {1, 3, 1, 9, 3, 1}, 1, 1, {9, 3, 1}, 1},
    {"line inside dead", {1, 3, 1, 9, 3, 1}, 1, 1, {5, 3, 1}, 0},
    {"face edge dead", {1, 1, 1, 9, 9, 1}, 2, 1, {4, 9, 1}, 1},
    {"face inside dead", {1, 1, 1, 9, 9, 1}, 2, 1, {4, 5, 1}, 0},
    {"quadratic face edge dead at an odd offset", {1, 1, 1, 9, 9, 1}, 2, 2, {2, 1, 1}, 0},
    {"quadratic face edge dead at an even offset", {1, 1, 1, 9, 9, 1}, 2, 2, {3, 1, 1}, 1},
    {"i-face edge dead", {4, 1, 1, 4, 9, 3}, 2, 1, {4, 9, 2}, 1},
    {"j-face edge dead", {1, 4, 1, 9, 4, 3}, 2, 1, {1, 4, 2}, 1},
    {"block face dead", {1, 1, 1, 9, 9, 3}, 3, 1, {5, 5, 3}, 1},
    {"block inside dead", {1, 1, 1, 9, 9, 3}, 3, 1, {5, 5, 2}, 0},
    {"point with wanted 0", {2, 2, 2, 2, 2, 2}, 0, 1, {2, 2, 2}, 0},
    {"outside the part", {1, 1, 1, 10, 9, 1}, 2, 1, {0, 0, 0}, 2},
};

TEST(RegionChecks, BoundaryStatusLooksAtTheRegionsBoundaryOnly) {
    for (const boundary_case& c : boundary_cases) {
        SCOPED_TRACE(c.name);
        test_nodes t(9, 9, 3);
        // Node indices start at 1, so a first index of 0 can mark a case without a dead node.
        if (c.dead[0] != 0) t.code(c.dead[0], c.dead[1], c.dead[2]) = node_status::dead_first;
        EXPECT_EQ(check_region_boundary_status(t.nodes.status, 9, 9, 3, c.bounds, c.wanted, c.element_order),
                  c.result);
    }
}

// The last argument selects the nodes searched: 0 takes the whole box, 1 its interior. The node 3
// 1 2 is on the edge j = 1, so it is found with 0 and missed with 1, where j runs 2..4. Narrowing
// k as well would turn 2..2 into 3..1 and leave nothing to search.
TEST(RegionChecks, StatusCodeSearchNarrowsOnlyDirectionsWithExtent) {
    test_nodes t(5, 5, 5);
    t.code(3, 1, 2) = node_status::fixed;
    const region_bound_block face{1, 1, 2, 5, 5, 2};
    EXPECT_EQ(region_has_status_code(t.nodes.status, 5, 5, 5, face, node_status::fixed, 0), 1);
    EXPECT_EQ(region_has_status_code(t.nodes.status, 5, 5, 5, face, node_status::fixed, 1), 0);
    t.code(3, 2, 2) = node_status::fixed;  // inside; k has no extent and keeps its index
    EXPECT_EQ(region_has_status_code(t.nodes.status, 5, 5, 5, face, node_status::fixed, 1), 1);
    EXPECT_EQ(region_has_status_code(t.nodes.status, 5, 5, 5, face, node_status::relaxed, 0), 0);
}

}  // namespace
}  // namespace hf::part
