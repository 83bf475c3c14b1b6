// Surface-normal constraints read back from unit 18 word by word: mesh
// normals and their orientation, the packed flags, flow tangents, the
// averaging within one command group and normals from list-8 surfaces.
#include "part/records/surface_normal_constraints.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "../completion/element_output_fixture.h"
#include "../completion/part_end_fixture.h"
#include "part/region_commands/boundary_constraint_commands.h"
#include "part/region_commands/surface_constraint_commands.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

struct constraint {
    region_bound_block box{};
    normal_source source = normal_source::mesh;
    constraint_flags flags{0, 0, 1, 0, 0, 0};
    flow_direction flow = flow_direction::none;
    std::array<float, 3> flow_vector{};
    std::array<float, 4> orientation{};  // option, x, y, z
};

class SurfaceConstraints : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
    }
    // One record; `new_command` false keeps the sequence number of the one before.
    void add(const constraint& c, bool new_command = true) {
        if (new_command) lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(c.box.begin(), c.box.end(), fs.begin());
        std::copy(c.flags.begin(), c.flags.end(), fs.begin() + 6);
        fs[12] = static_cast<int32_t>(c.source);
        fs[13] = static_cast<int32_t>(c.flow);
        for (std::size_t w = 0; w < 3; ++w) fs[14 + w] = real_bits(c.flow_vector[w]);
        for (std::size_t w = 0; w < 4; ++w) fs[17 + w] = real_bits(c.orientation[w]);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::surface_constraints,
                                       surface_constraint_record_fields),
                  region_list_status::ok);
    }
    // A list-8 record of the sphere of the centre and radius over the box.
    void add_sphere(const region_bound_block& box, std::array<float, 3> centre, float radius) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        fs[6] = 5;
        for (std::size_t w = 0; w < 3; ++w) fs[7 + w] = real_bits(centre[w]);
        fs[10] = real_bits(radius);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::surface_projections, 27),
                  region_list_status::ok);
    }
    std::vector<run::boundary_record> write() {
        const geometry::projection_context projection{rc->ws, rc->io};
        const surface_constraint_pass pass{.rc = *rc, .lists = {rc->ws, lists, space}, .nodes = nodes,
                                           .stack = stack, .projection = &projection};
        a.assign(2 * a.size(), 0);
        b.assign(2 * b.size(), 0);
        c.assign(2 * c.size(), 0);
        EXPECT_TRUE(write_surface_constraint_records(pass, {a, b, c}));
        return records_of(rc->scratch.boundary_records);
    }
    static void expect_vector(const run::boundary_record& w, int first, std::array<float, 3> v) {
        for (int d = 0; d < 3; ++d) EXPECT_NEAR(as_real(w[static_cast<std::size_t>(first + d)]), v[static_cast<std::size_t>(d)], 1e-6);
    }
    replication_stack stack;
};

TEST_F(SurfaceConstraints, MeshNormalOfAFlatFaceFollowsTheOrientation) {
    struct orientation_case {
        std::array<float, 4> orientation;
        float nz;
    };
    const orientation_case cases[] = {
        {{0, 0, 0, 0}, 1.0f},       // off: forward i edge x forward j edge
        {{2, 0, 0, 0}, -1.0f},      // flip
        {{1, 2, 2, -4}, -1.0f},     // "+" toward a point below the face
        {{-1, 2, 2, -4}, 1.0f},     // "-" away from it
    };
    for (const auto& oc : cases) {
        SCOPED_TRACE(oc.orientation[0]);
        make(3, 3, 2);
        add({.box = {1, 1, 1, 3, 3, 1}, .orientation = oc.orientation});
        const auto w = write();
        ASSERT_EQ(w.size(), 9u);
        // i outermost, k innermost: (1,1,1), (1,2,1), (1,3,1), (2,1,1), ...
        EXPECT_EQ(w[0][0], number(1, 1, 1));
        EXPECT_EQ(w[1][0], number(1, 2, 1));
        EXPECT_EQ(w[3][0], number(2, 1, 1));
        for (const auto& rec : w) {
            EXPECT_EQ(rec[1], 0);
            expect_vector(rec, 2, {0.0f, 0.0f, oc.nz});
            EXPECT_EQ(rec[5], 64);  // dz
            EXPECT_EQ(rec[6], normal_constraint_record_kind);
            EXPECT_EQ(rec[7], 0);
            EXPECT_EQ(rec[8], 0);
            EXPECT_EQ(rec[9], 0);
        }
    }
}

TEST_F(SurfaceConstraints, FlowAlongIGivesTheTangentAndTheGivenFlags) {
    make(3, 2, 2);
    // A raised corner row makes the face bend along i; the tangent stays perpendicular to the normal.
    for (int32_t j = 1; j <= 2; ++j) nodes.z.set(nodes.node_position(3, j, 1), 2.0f);
    add({.box = {1, 1, 1, 3, 2, 1}, .flags = {1, 0, 0, 0, 0, 3}, .flow = flow_direction::i});
    const auto w = write();
    ASSERT_EQ(w.size(), 6u);
    for (const auto& rec : w) {
        EXPECT_EQ(rec[5], 1);  // dx; a flag not given counts as free
        EXPECT_EQ(rec[6], flow_constraint_record_kind);
        const std::array<float, 3> n{as_real(rec[2]), as_real(rec[3]), as_real(rec[4])}, t{as_real(rec[7]), as_real(rec[8]), as_real(rec[9])};
        EXPECT_NEAR(n[0] * t[0] + n[1] * t[1] + n[2] * t[2], 0.0f, 1e-6);
        EXPECT_NEAR(t[0] * t[0] + t[1] * t[1] + t[2] * t[2], 1.0f, 1e-6);
        EXPECT_GT(t[0], 0.0f);  // toward increasing i
        EXPECT_NEAR(t[1], 0.0f, 1e-6);
    }
    expect_vector(w[0], 7, {1.0f, 0.0f, 0.0f});  // i = 1: the flat cell only
    const float h = std::sqrt(0.5f);
    expect_vector(w[5], 2, {-h, 0.0f, h});  // i = 3: the raised cell only
    expect_vector(w[5], 7, {h, 0.0f, h});
}

TEST_F(SurfaceConstraints, TangentPlaneAndGivenFlowVector) {
    make(2, 2, 1);
    add({.box = {1, 1, 1, 2, 2, 1}, .flags = {1, 1, 0, 0, 0, 0}});
    add({.box = {1, 1, 1, 2, 2, 1}, .flags = {0, 0, 1, 0, 0, 0}, .flow = flow_direction::vector,
         .flow_vector = {0.0f, 3.0f, 4.0f}});
    const auto w = write();
    ASSERT_EQ(w.size(), 8u);
    EXPECT_EQ(w[0][5], 9);  // "tangent": dx and dy
    EXPECT_EQ(w[0][6], normal_constraint_record_kind);
    EXPECT_EQ(w[4][5], 64);
    EXPECT_EQ(w[4][6], flow_constraint_record_kind);
    expect_vector(w[4], 7, {0.0f, 1.0f, 0.0f});  // (0, 3, 4) less its normal part
}

TEST_F(SurfaceConstraints, OneCommandAveragesAKinkAndTwoCommandsWriteTwice) {
    const constraint top{.box = {1, 1, 1, 2, 3, 1}};   // k = 1: normal +z
    const constraint side{.box = {2, 1, 1, 2, 3, 2}};  // i = 2: normal +x
    make(2, 3, 2);
    add(top);
    add(side, false);
    auto w = write();
    ASSERT_EQ(w.size(), 9u);  // 6 + 6 nodes, the 3 of the shared edge once
    const float h = std::sqrt(0.5f);
    int kinked = 0;
    for (const auto& rec : w) {
        if (std::fabs(as_real(rec[2]) - h) < 1e-6f && std::fabs(as_real(rec[4]) - h) < 1e-6f) ++kinked;
    }
    EXPECT_EQ(kinked, 3);
    make(2, 3, 2);
    add(top);
    add(side);
    w = write();
    EXPECT_EQ(w.size(), 12u);
}

TEST_F(SurfaceConstraints, SurfaceNormalsComeFromTheOverlappingProjectionRecords) {
    make(3, 3, 1);
    add_sphere({1, 1, 1, 3, 3, 1}, {2.0f, 2.0f, -10.0f}, 10.0f);
    add_sphere({1, 1, 2, 3, 3, 2}, {0.0f, 0.0f, 0.0f}, 1.0f);  // another face: no overlap
    add({.box = {2, 1, 1, 3, 3, 1}, .source = normal_source::surface});
    auto w = write();
    ASSERT_EQ(w.size(), 6u);  // clipped to the constraint's box
    EXPECT_EQ(w[0][0], number(2, 1, 1));
    for (const auto& rec : w) {
        const auto at = static_cast<std::size_t>(rec[0] - 1);
        const std::array<float, 3> radial{nodes.x[at] - 2.0f, nodes.y[at] - 2.0f, nodes.z[at] + 10.0f};
        const float l = std::sqrt(radial[0] * radial[0] + radial[1] * radial[1] + radial[2] * radial[2]);
        expect_vector(rec, 2, {radial[0] / l, radial[1] / l, radial[2] / l});
    }
    make(3, 3, 2);
    add_sphere({1, 1, 2, 3, 3, 2}, {0.0f, 0.0f, 0.0f}, 1.0f);
    add({.box = {1, 1, 1, 3, 3, 1}, .source = normal_source::surface});
    EXPECT_TRUE(write().empty());
}

TEST_F(SurfaceConstraints, FlipReversesSurfaceNormalsAndOverlapsDoNotCancel) {
    make(3, 3, 1);
    add_sphere({1, 1, 1, 3, 3, 1}, {2.0f, 2.0f, -10.0f}, 10.0f);
    add_sphere({1, 1, 1, 3, 3, 1}, {2.0f, 2.0f, -20.0f}, 20.0f);  // overlaps the first everywhere
    add({.box = {1, 1, 1, 3, 3, 1}, .source = normal_source::surface, .orientation = {2, 0, 0, 0}});
    const auto w = write();
    ASSERT_EQ(w.size(), 9u);
    EXPECT_EQ(w[4][0], number(2, 2, 1));
    expect_vector(w[4], 2, {0.0f, 0.0f, -1.0f});  // the middle node, on both axes
    for (const auto& rec : w) EXPECT_LT(as_real(rec[4]), -0.99f);
}

TEST_F(SurfaceConstraints, UnnumberedNodesGetNoRecordAndBreakNoQuadrant) {
    make(2, 2, 1);
    status_at(2, 2, 1) = 100'000'000;
    add({.box = {1, 1, 1, 2, 2, 1}});
    const auto w = write();
    // Only (1,1,1) keeps a whole quadrant; (2,1,1) and (1,2,1) lose theirs to (2,2,1).
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][0], number(1, 1, 1));
}

// Through the end of a real part: the flow direction doubles the scratch
// arrays that hold the tangent sums.
TEST(SurfaceConstraintPart, EndOfPartWritesTheTopFaceWithItsTangents) {
    testing::block_part_run part(" 1 3; 1 3; 1 2; 0 1; 0 1; 0 1;\nsfb 1 1 2 2 2 2 m i dz 1 ;\nendpart\n");
    ASSERT_TRUE(part.read_part());
    EXPECT_EQ(part.st().options.flow_direction_flag, 1);
    ASSERT_TRUE(part.end_copy(0)) << part.transcript();
    std::vector<run::boundary_record> w(static_cast<std::size_t>(part.rc().scratch.boundary_records.size()));
    part.rc().scratch.boundary_records.rewind();
    for (auto& rec : w) ASSERT_EQ(part.rc().scratch.boundary_records.read_next(rec), 0);
    ASSERT_EQ(w.size(), 9u);
    for (const auto& rec : w) {
        EXPECT_GT(rec[0], 0);
        EXPECT_EQ(rec[5], 64);
        EXPECT_EQ(rec[6], flow_constraint_record_kind);
        EXPECT_NEAR(as_real(rec[4]), 1.0f, 1e-6);
        EXPECT_NEAR(as_real(rec[7]), 1.0f, 1e-6);
    }
}

}  // namespace
}  // namespace hf::part
