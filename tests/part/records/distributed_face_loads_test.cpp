// Distributed face loads: the consistent forces of one quadrilateral, and the
// per-curve sums of ndl records read back from unit 18.
#include "part/records/distributed_face_loads.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../completion/element_output_fixture.h"
#include "part/region_commands/face_load_commands.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

// The corners run counterclockwise seen from +z, so the positive pressure acts along +z, and each
// corner takes 1 * 1 / 4 of it.
TEST(ConsistentQuadForces, UnitSquareGivesAQuarterAtEachCorner) {
    quad_points fx{}, fy{}, fz{};
    consistent_quad_pressure_forces(1.0f, {0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}, fx, fy, fz);
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(fx[c], 0.0f);
        EXPECT_EQ(fy[c], 0.0f);
        EXPECT_FLOAT_EQ(fz[c], 0.25f);
    }
}

// The bilinear corner weights sum to 1 at every point, so the four forces add up to amplitude
// times area whatever the shape. By the shoelace sum the area is (8 + 3) / 2 = 5.5, hence a total
// of 16.5.
TEST(ConsistentQuadForces, ForcesSumToAmplitudeTimesAreaOnAnyQuad) {
    quad_points fx{}, fy{}, fz{};
    consistent_quad_pressure_forces(3.0f, {0, 4, 3, 0}, {0, 0, 2, 1}, {0, 0, 0, 0}, fx, fy, fz);
    EXPECT_FLOAT_EQ(fz[0] + fz[1] + fz[2] + fz[3], 3.0f * 5.5f);  // area 5.5
    EXPECT_GT(fz[1], fz[3]);  // the longer sides load corner 2 more than corner 4
}

// Each test calls make() for the node grid, add() once per load and then write(), which returns
// the finished records.
class DistributedLoads : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
    }
    // The box fills words 0 to 5, the curve word 6, the amplitude word 7, the point words 9 to 11
    // and the flag word 12. Reals go in as their bit patterns because the record is an array of
    // integers.
    void add(const region_bound_block& box, int32_t curve, float amplitude, float flag = 0.0f,
             std::array<float, 3> point = {}) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        // Clearing comes first, so that no word of the previous load, such as its flag or point,
        // stays in this one.
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        fs[6] = curve;
        fs[7] = real_bits(amplitude);
        for (std::size_t w = 0; w < 3; ++w) fs[9 + w] = real_bits(point[w]);
        fs[12] = real_bits(flag);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::distributed_loads,
                                       distributed_load_record_fields),
                  region_list_status::ok);
    }
    std::vector<run::boundary_record> write() {
        const distributed_load_pass pass{.rc = *rc, .lists = {rc->ws, lists, space}, .nodes = nodes, .stack = stack};
        // This is EXPECT and not ASSERT, since a fatal assertion needs a function returning void.
        EXPECT_TRUE(write_distributed_load_records(pass));
        return records_of(rc->scratch.boundary_records);
    }
    replication_stack stack;
};

TEST_F(DistributedLoads, SameCurveSumsSharedNodesAndCurvesComeAscending) {
    make(3, 2, 1);
    add({2, 1, 1, 3, 2, 1}, 7, 1.0f);  // a curve above any defined one
    add({1, 1, 1, 2, 2, 1}, 2, 1.0f);
    add({2, 1, 1, 3, 2, 1}, 2, 1.0f);
    const auto w = write();
    ASSERT_EQ(w.size(), 6u + 4u);
    // Curve 2 first: six nodes, those of i = 2 carry both cells.
    for (std::size_t q = 0; q < 6; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(w[q][1], 2);
        EXPECT_EQ(w[q][0], static_cast<int32_t>(q) + 1);  // position order
        // Positions 1 and 4 are the nodes with i = 2: each cell gives them 0.25, together 0.5.
        // Flag 0 leaves the sign negative.
        EXPECT_FLOAT_EQ(as_real(w[q][4]), (q % 3 == 1) ? -0.5f : -0.25f);
        EXPECT_EQ(w[q][5], real_bits(1.0f));
        EXPECT_EQ(w[q][6], 0);
    }
    for (std::size_t q = 6; q < 10; ++q) EXPECT_EQ(w[q][1], 7);
}

TEST_F(DistributedLoads, FlipReversesAndUnnumberedCornersGiveNoRecord) {
    make(2, 2, 1);
    add({1, 1, 1, 2, 2, 1}, 0, 1.0f, 2.0f);
    // The status changes after add(), so it is write() that must notice it. The other three
    // corners keep their 0.25; the missing share is not spread over them.
    status_at(2, 2, 1) = 100'000'000;  // passes the corner test, gets no record
    auto w = write();
    ASSERT_EQ(w.size(), 3u);
    for (const auto& rec : w) EXPECT_FLOAT_EQ(as_real(rec[4]), 0.25f);
    make(2, 2, 1);
    add({1, 1, 1, 2, 2, 1}, 0, 1.0f);
    status_at(2, 2, 1) = -3;  // a corner that is no node: the cell is skipped
    EXPECT_TRUE(write().empty());
}

TEST_F(DistributedLoads, OrientationPointPicksTheSide) {
    for (const float side : {-1.0f, 5.0f}) {
        SCOPED_TRACE(side);
        make(2, 2, 1);
        // With flag 1 the point decides the sign: z = 5 must give a positive force, z = -1 must
        // not.
        add({1, 1, 1, 2, 2, 1}, 0, 1.0f, 1.0f, {1.5f, 1.5f, side});
        const auto w = write();
        ASSERT_EQ(w.size(), 4u);
        EXPECT_EQ(as_real(w[0][4]) > 0.0f, side > 1.0f);
    }
}

}  // namespace
}  // namespace hf::part
