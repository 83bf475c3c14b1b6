// Distribution of nodes along edge lines: the pass over the spacing records
// of a small part, its choice of records, checks, warnings, marks, surfaces,
// quadratic, cylindrical and two-dimensional lines.
#include "part/spacing/edge_distribution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../run/input/command_text_fixture.h"
#include "part/spacing/spacing_laws.h"
#include "spaced_part_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Fixture for the pass over a part built in the workspace by make_part. Record bounds are in
// reduced indices, while x, y, z and status take full ones: with the i list {1, 3, 4}, reduced i
// 1..3 spans full nodes 1 to 4.
class EdgeDistribution : public testing_support::spaced_part_test {
protected:
    // Runs one pass with a reader, context and ratio tables built afresh, so records, statuses and
    // node positions set since the last call are picked up. The results stay in the workspace,
    // where x(), status() and ratio() read them back. Density functions are not set here, so an
    // nds test has to build its own context.
    edge_pass_status run(bool flat = false, part_coordinate_kind kind = part_coordinate_kind::cartesian,
                         int32_t order = 1, const surface_projection_services* surfaces = nullptr) {
        attribute_reader attributes(ws, space, table);
        edge_distribution_context c{ctx(), io, attributes};
        c.coordinate_kind = kind;
        c.element_order = order;
        c.characteristic_length = 1.0F;
        c.surfaces = surfaces;
        part_node_arrays n = nodes();
        edge_spacing_ratio_tables ratios = edge_spacing_ratios_of(ws, space, flat ? 2 : 3);
        return flat ? distribute_edge_nodes_2d(c, n, ratios) : distribute_edge_nodes(c, n, ratios);
    }
    // Reopens the ratio tables after a pass and reads one reduced interval in direction d, 0 being
    // i. The start value -99 keeps a failed read from passing for 0 or -1, the two values these
    // tests look for.
    float ratio(int d, int32_t ri, int32_t rj, int32_t rk) {
        float value = -99.0F;
        EXPECT_TRUE(edge_spacing_ratios_of(ws, space, 3).read(d, ri, rj, rk, value));
        return value;
    }
    std::vector<float> line_x(int32_t J, int32_t K) {
        std::vector<float> out;
        for (int32_t I = 1; I <= ni; ++I) out.push_back(x(I, J, K));
        return out;
    }
    // Compares the line's first want.size() nodes. The list must not be longer than ni, since got
    // holds ni values; a shorter one leaves the end of the line unchecked.
    void expect_line_x(int32_t J, int32_t K, const std::vector<float>& want, float tolerance) {
        const std::vector<float> got = line_x(J, K);
        for (std::size_t n = 0; n < want.size(); ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_NEAR(got[n], want[n], tolerance);
        }
    }
};

TEST_F(EdgeDistribution, RatioLinePutsNodesByTheRatio) {
    // Three elements on x 0..7, two reduced intervals (full i 1, 3, 4):
    // ratio 2 gives elements 1, 2, 4 and ratio 0.5 elements 4, 2, 1.
    make_part({1, 3, 4}, {1, 2}, {1, 2}, {0, 2.5F, 5, 7}, {0, 1}, {0, 1});
    add_res({1, 1, 1, 3, 1, 1}, 2.0F);
    add_res({1, 2, 1, 3, 2, 1}, 0.5F);
    captured_output out;
    ASSERT_EQ(run(), edge_pass_status::done);
    EXPECT_EQ(out.text(), "");
    expect_line_x(1, 1, {0, 1, 3, 7}, 1e-5F);
    expect_line_x(2, 1, {0, 4, 6, 7}, 1e-5F);
    expect_line_x(1, 2, {0, 2.5F, 5, 7}, 0.0F);  // a line without a record is untouched
    EXPECT_EQ(y(2, 1, 1), 0.0F);
    EXPECT_EQ(status(1, 1, 1), node_status::given_corner);  // Cartesian ends keep their codes
    EXPECT_EQ(status(2, 1, 1), ratio_line_mark);
    EXPECT_EQ(status(3, 1, 1), ratio_line_mark);
    EXPECT_EQ(status(4, 1, 1), node_status::given_corner);
    EXPECT_EQ(status(2, 1, 2), 0);
    // -1 shows that a record of this pass has claimed the interval, in both reduced intervals of
    // the line; the line at k = 2 has no record and stays at 0.
    EXPECT_EQ(ratio(0, 1, 1, 1), -1.0F);
    EXPECT_EQ(ratio(0, 2, 1, 1), -1.0F);
    EXPECT_EQ(ratio(0, 1, 1, 2), 0.0F);
}

TEST_F(EdgeDistribution, SingleIntervalRatioLineIsLeftToTheRatioTable) {
    // Full i 1 and 5 make one reduced interval of four elements. The pass neither moves the nodes
    // nor claims the interval, so its ratio entry stays 0.
    make_part({1, 5}, {1, 2}, {1, 2}, {0, 1, 2, 3, 8}, {0, 1}, {0, 1});
    add_res({1, 1, 1, 2, 1, 1}, 2.0F);
    ASSERT_EQ(run(), edge_pass_status::done);
    expect_line_x(1, 1, {0, 1, 2, 3, 8}, 0.0F);
    EXPECT_EQ(ratio(0, 1, 1, 1), 0.0F);

    lists.command_sequence_counter = 5;
    lists.region_skip_threshold = 4;  // a preview: the newer records only, single intervals too
    // The first record is still in the list. Its ratio 2 would put the second node at 8/15, about
    // 0.53, so the node at 2 shows that the newer ratio 1 was used.
    add_res({1, 1, 1, 2, 1, 1}, 1.0F);
    ASSERT_EQ(run(), edge_pass_status::done);
    expect_line_x(1, 1, {0, 2, 4, 6, 8}, 1e-5F);
}

TEST_F(EdgeDistribution, LaterRecordOfALineWins) {
    make_part({1, 3, 5}, {1, 2}, {1, 2}, {0, 2.5F, 5, 7.5F, 10}, {0, 1}, {0, 1});
    add_as({1, 1, 1, 3, 1, 1}, 1.0F);
    add_as({1, 1, 1, 3, 1, 1}, 2.0F);
    ASSERT_EQ(run(), edge_pass_status::done);
    // The first element is as thick as the second record asks, 2 and not 1.
    EXPECT_NEAR(x(2, 1, 1), 2.0F, 1e-5F);

    // Ratios 1 and 1 make four equal elements of 2.5, which tells this record apart from the as
    // records with their first element of 2. The nodes start from where the previous pass left
    // them, marks included, so a spaced line can be spaced again.
    add_drs({1, 1, 1, 3, 1, 1}, 1.0F, 1.0F);  // a drs record wins over every as record
    ASSERT_EQ(run(), edge_pass_status::done);
    expect_line_x(1, 1, {0, 2.5F, 5, 7.5F, 10}, 1e-5F);
    EXPECT_EQ(status(3, 1, 1), function_line_mark);
}

TEST_F(EdgeDistribution, DeadEndNodeIsReportedOnce) {
    make_part({1, 3, 5}, {1, 2}, {1, 2}, {0, 1, 5, 6, 10}, {0, 1}, {0, 1});
    // A negative status makes the end node count as not initialized. With no place to measure
    // from, the record is dropped, the nodes stay and the ratio entry remains 0.
    status(1, 1, 1) = -15;
    add_res({1, 1, 1, 3, 1, 1}, 2.0F);
    captured_output out;
    ASSERT_EQ(run(), edge_pass_status::done);
    EXPECT_EQ(out.text(),
              " warning - node i=    1, j=    1, k=    1 not initialized\n"
              "  relative spacing (RES,DRS) ending here will be ignored\n");
    expect_line_x(1, 1, {0, 1, 5, 6, 10}, 0.0F);
    EXPECT_EQ(ratio(0, 1, 1, 1), 0.0F);
    // The warning must not leave the quiet flag set once the pass returns.
    EXPECT_EQ(io.messages.quiet_flag, 0);
}

TEST_F(EdgeDistribution, BlockedInteriorNodeSkipsTheLineSilently) {
    make_part({1, 3, 5}, {1, 2}, {1, 2}, {0, 1, 5, 6, 10}, {0, 1}, {0, 1});
    // Full node 2 lies inside the first reduced interval. Its status blocks the whole line
    // although both ends are good, and unlike a dead end it gives no warning.
    status(2, 1, 1) = node_status::mid_side;
    add_res({1, 1, 1, 3, 1, 1}, 2.0F);
    captured_output out;
    ASSERT_EQ(run(), edge_pass_status::done);
    EXPECT_EQ(out.text(), "");
    expect_line_x(1, 1, {0, 1, 5, 6, 10}, 0.0F);
    EXPECT_EQ(ratio(0, 1, 1, 1), 0.0F);
}

TEST_F(EdgeDistribution, DeadMiddleReducedNodeIsFilledThenSpaced) {
    // The 100 is a false position on a node that is dead by its status. If it were used, the line
    // would run out to 100 and back; instead the node is filled between its neighbours at 0 and
    // 10, and equal elements of 2.5 follow.
    make_part({1, 3, 5}, {1, 2}, {1, 2}, {0, 1, 100, 6, 10}, {0, 1}, {0, 1});
    status(3, 1, 1) = -13;
    add_res({1, 1, 1, 3, 1, 1}, 1.0F);
    ASSERT_EQ(run(), edge_pass_status::done);
    expect_line_x(1, 1, {0, 2.5F, 5, 7.5F, 10}, 1e-5F);
    EXPECT_EQ(status(3, 1, 1), ratio_line_mark);
}

TEST_F(EdgeDistribution, TooThickLineWarnsInBothSweeps) {
    make_part({1, 3, 5}, {1, 2}, {1, 2}, {0, 2.5F, 5, 7.5F, 10}, {0, 1}, {0, 1});
    // A first element of 10 uses up the whole line of length 10 and leaves nothing for the other
    // three.
    add_as({1, 1, 1, 3, 1, 1}, 10.0F);
    captured_output out;
    ASSERT_EQ(run(), edge_pass_status::done);
    const std::string once =
        " warning - i-edge starting at j=    1, k=    1\n"
        "           and ranging from i=    1 to     5\n"
        "           cannot be zoned using specified thickness\n";
    EXPECT_EQ(out.text(), once + once);
    // The intervals count as claimed even though the nodes could not be spaced, unlike those of a
    // line dropped for a dead or blocked node.
    EXPECT_EQ(ratio(0, 1, 1, 1), -1.0F);
    EXPECT_EQ(ratio(0, 2, 1, 1), -1.0F);
    expect_line_x(1, 1, {0, 2.5F, 5, 7.5F, 10}, 0.0F);
}

TEST_F(EdgeDistribution, SpacingFunctionLines) {
    // Six corner points: drs ratios whose powers leave the reals are refused,
    // reported once, and the line is spaced uniformly instead.
    make_part({1, 3, 6}, {1, 2, 3}, {1, 2}, {0, 1, 2, 3, 4, 10}, {0, 1, 2}, {0, 1});
    // Five elements grow from both ends towards the middle, and 1e20 squared is already 1e40,
    // beyond the float limit of about 3.4e38. The uniform fallback gives elements of 10/5 = 2.
    add_drs({1, 1, 1, 3, 1, 1}, 1e20F, 1.0F);
    captured_output out;
    ASSERT_EQ(run(), edge_pass_status::done);
    EXPECT_EQ(out.text(),
              " warning - trying to distribute     6 nodes with DRS,\n"
              "   Double Relative Spacing ratios   1.00000E+20 and   1.00000E+00\n");
    expect_line_x(1, 1, {0, 2, 4, 6, 8, 10}, 1e-5F);

    // nds: a function of the table, or none at all (the line is left).
    add_nds({1, 2, 1, 3, 2, 1}, 1);
    // The table opened below has one function, so number 2 finds none and the line at j = 3 has
    // nothing to follow.
    add_nds({1, 3, 1, 3, 3, 1}, 2);
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::distribution_functions, 5));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::distribution_function_points, 4));
    auto headers = ws.array(run::ws_slot::distribution_functions);
    headers[0] = 2;
    headers[1] = 0;
    // The number of points in the list; each takes two words, hence the four words of the points
    // array.
    headers[2] = 2;
    auto points = ws.array(run::ws_slot::distribution_function_points);
    // Position and density alternate, so this loop sets the positions 0 and 5 and the next line
    // has to follow it to overwrite the odd words with the densities.
    for (int w = 0; w < 4; ++w) points[static_cast<std::size_t>(w)] = testing_support::real_bits(w < 2 ? 0.0F : 5.0F);
    points[1] = points[3] = testing_support::real_bits(1.0F);  // density 1 on 0..5
    attribute_reader attributes(ws, space, table);
    edge_distribution_context c{ctx(), io, attributes};
    c.density_functions = distribution_functions_of(ws, 1);
    part_node_arrays n = nodes();
    edge_spacing_ratio_tables ratios = edge_spacing_ratios_of(ws, space, 3);
    ASSERT_EQ(distribute_edge_nodes(c, n, ratios), edge_pass_status::done);
    expect_line_x(2, 1, {0, 2, 4, 6, 8, 10}, 1e-5F);
    EXPECT_EQ(status(2, 2, 1), function_line_mark);
    expect_line_x(3, 1, {0, 1, 2, 3, 4, 10}, 0.0F);
    EXPECT_EQ(status(2, 3, 1), node_status::plain);
    // A missing function still claims the interval, though nodes and statuses are left alone.
    EXPECT_EQ(ratio(0, 1, 3, 1), -1.0F);
}

TEST_F(EdgeDistribution, SurfacesMoveTheLineButNotAFixedEnd) {
    make_part({1, 3, 5}, {1, 2}, {1, 2}, {0, 2.5F, 5, 7.5F, 10}, {0, 1}, {0, 1});
    // Lifts the whole line off the plane, so that z alone tells which nodes were projected.
    for (int32_t I = 1; I <= 5; ++I) set_z(I, 1, 1, 0.5F);
    status(1, 1, 1) = node_status::fixed;
    add_res({1, 1, 1, 3, 1, 1}, 1.0F);
    // Two regions naming the same plane z = 0: one surface.
    std::vector<int32_t> plane(21, 0);
    plane[0] = 1;
    // This region is the face k = 1 and the next one the face j = 1. The edge lies in both, so it
    // meets the same surface description twice, and the projector must still be given a count of
    // 1.
    add_record(8, {1, 1, 1, 3, 2, 1}, plane, 27);
    add_record(8, {1, 1, 1, 3, 1, 2}, plane, 27);

    int calls = 0;
    surface_projection_services onto_plane;
    onto_plane.to_surfaces_averaged = [&](float&, float&, float& z, int32_t, const surface_candidate_table&,
                                          int32_t count) {
        EXPECT_EQ(count, 1);
        ++calls;
        z = 0.0F;
    };
    // These two do nothing. If the repeated plane were taken for two surfaces, the line would come
    // here and its z would stay at 0.5.
    onto_plane.to_two_surfaces = [](float&, float&, float&, const surface_description&, const surface_description&,
                                    int32_t, float, int32_t, int32_t, int32_t, int32_t&, int32_t&) {};
    onto_plane.to_three_surfaces = [](float&, float&, float&, const surface_description&,
                                      const surface_description&, const surface_description&, int32_t, float,
                                      int32_t, int32_t, int32_t, int32_t&) {};
    ASSERT_EQ(run(false, part_coordinate_kind::cartesian, 1, &onto_plane), edge_pass_status::done);
    EXPECT_GT(calls, 0);
    // The inner nodes reach the plane during the iteration, the free end in
    // the final projection; the fixed end is put back where it was.
    for (int32_t I = 2; I <= 5; ++I) EXPECT_EQ(z(I, 1, 1), 0.0F) << I;
    EXPECT_EQ(z(1, 1, 1), 0.5F);
    EXPECT_EQ(x(1, 1, 1), 0.0F);
    EXPECT_EQ(status(1, 1, 1), node_status::fixed);
    for (int32_t I = 2; I <= 5; ++I) EXPECT_GT(x(I, 1, 1), x(I - 1, 1, 1)) << I;
    EXPECT_EQ(x(5, 1, 1), 10.0F);

    // Without the projectors the same records move nothing.
    for (int32_t I = 1; I <= 5; ++I) set_z(I, 1, 1, 0.5F);
    // The line is lifted again because the first pass left nodes 2 to 5 at z = 0, which would hide
    // whether this pass moves them.
    status(1, 1, 1) = node_status::fixed;
    ASSERT_EQ(run(), edge_pass_status::done);
    for (int32_t I = 1; I <= 5; ++I) EXPECT_EQ(z(I, 1, 1), 0.5F) << I;
}

TEST_F(EdgeDistribution, QuadraticMidSideNodesFollowTheirCorners) {
    // Corner nodes at odd full indices; ratio 2 over 4 elements of 0..15.
    make_part({1, 5, 9}, {1, 3}, {1, 3}, {0, 2, 4, 6, 8, 10, 12, 13.5F, 15}, {0, 0.5F, 1}, {0, 0.5F, 1});
    add_res({1, 1, 1, 3, 1, 1}, 2.0F);
    // With element order 2 the eight full intervals are four elements of two, so ratio 2 gives
    // lengths 1, 2, 4, 8 and a sum of 15. Corner c sits at full index 2c + 1.
    ASSERT_EQ(run(false, part_coordinate_kind::cartesian, 2), edge_pass_status::done);
    const std::vector<float> corners{0, 1, 3, 7, 15};
    for (std::size_t c = 0; c < corners.size(); ++c) {
        EXPECT_NEAR(x(static_cast<int32_t>(2 * c + 1), 1, 1), corners[c], 1e-4F);
    }
    for (int32_t I = 2; I <= 8; I += 2) {
        SCOPED_TRACE(I);
        EXPECT_NEAR(x(I, 1, 1), (x(I - 1, 1, 1) + x(I + 1, 1, 1)) / 2.0F, 1e-4F);
        EXPECT_EQ(status(I, 1, 1), ratio_line_mark);
    }
}

// In a cylindrical part x holds the radius and y the angle in degrees. The line runs along j, so
// the record spans reduced j 1..3.
TEST_F(EdgeDistribution, CylindricalLineIsSpacedInCartesianForm) {
    // r = 1 along theta 0..90 (j), two reduced intervals.
    make_part({1, 2}, {1, 3, 5}, {1, 2}, {1, 2}, {0, 30, 45, 60, 90}, {0, 1});
    add_res({1, 1, 1, 1, 3, 1}, 1.0F);
    ASSERT_EQ(run(false, part_coordinate_kind::cylindrical), edge_pass_status::done);
    // The ends keep their place and take the line mark.
    EXPECT_NEAR(x(1, 1, 1), 1.0F, 1e-6F);
    EXPECT_NEAR(y(1, 1, 1), 0.0F, 1e-4F);
    EXPECT_NEAR(y(1, 5, 1), 90.0F, 1e-4F);
    EXPECT_EQ(status(1, 1, 1), ratio_line_mark);
    EXPECT_EQ(status(1, 5, 1), ratio_line_mark);
    // The inner nodes are filled in theta (22.5 and 67.5) and so lie on the
    // circle; equal chords there leave them in place.
    EXPECT_NEAR(y(1, 2, 1), 22.5F, 1e-3F);
    EXPECT_NEAR(y(1, 4, 1), 67.5F, 1e-3F);
    EXPECT_NEAR(y(1, 3, 1), 45.0F, 1e-3F);
    // The radius shows that the fill was done in angle: halfway along a straight chord from 0 to
    // 45 degrees it would be cos 22.5, about 0.924.
    EXPECT_NEAR(x(1, 2, 1), 1.0F, 1e-5F);
    EXPECT_EQ(status(1, 2, 1), ratio_line_mark);
}

TEST_F(EdgeDistribution, CylindricalAnglesKeepTheirTurnAcrossTheSeam) {
    // theta 350..370 with ratio 2: elements 1/7, 2/7 and 4/7 of the arc's
    // polyline; every angle stays on the turn it had.
    make_part({1, 2}, {1, 3, 4}, {1, 2}, {1, 2}, {350, 355, 360, 370}, {0, 1});
    add_res({1, 1, 1, 1, 3, 1}, 2.0F);
    ASSERT_EQ(run(false, part_coordinate_kind::cylindrical), edge_pass_status::done);
    EXPECT_NEAR(y(1, 1, 1), 350.0F, 1e-3F);
    // An angle worked back from Cartesian form is known only up to whole turns, so 370 could
    // return as 10. The pass has to put it back on its own turn, or the line would run backwards
    // across the seam.
    EXPECT_NEAR(y(1, 4, 1), 370.0F, 1e-3F);
    EXPECT_GT(y(1, 2, 1), 350.0F);
    EXPECT_GT(y(1, 3, 1), y(1, 2, 1));
    EXPECT_LT(y(1, 3, 1), 370.0F);
    // At 1/7 of the length the node falls near 352.9 degrees, between polyline vertices and so
    // slightly inside the circle.
    EXPECT_LT(x(1, 2, 1), 1.0F);  // on a chord of the polyline
}

TEST_F(EdgeDistribution, TwoDimensionalPlate) {
    make_part({1, 3, 4}, {1, 3}, {-1}, {0, 2.5F, 5, 7}, {0, 1, 2}, {0});
    add_res({1, 1, 1, 3, 1, 1}, 2.0F);
    ASSERT_EQ(run(true), edge_pass_status::done);
    expect_line_x(1, 1, {0, 1, 3, 7}, 1e-5F);
    EXPECT_EQ(status(2, 1, 1), ratio_line_mark);

    // Full j 3 is reduced j 2, the row of the record added next. The warning names the full index
    // and, in two dimensions, no k.
    status(1, 3, 1) = -14;
    add_res({1, 2, 1, 3, 2, 1}, 2.0F);
    captured_output out;
    ASSERT_EQ(run(true), edge_pass_status::done);
    EXPECT_EQ(out.text(),
              " warning - node i=    1, j=    3 not initialized\n"
              "  relative spacing (RES,DRS) ending here will be ignored\n");
}

TEST_F(EdgeDistribution, RefusesArraysShorterThanThePart) {
    make_part({1, 3, 4}, {1, 2}, {1, 2}, {0, 2.5F, 5, 7}, {0, 1}, {0, 1});
    attribute_reader attributes(ws, space, table);
    edge_distribution_context c{ctx(), io, attributes};
    part_node_arrays n = nodes();
    // The part has 4 x 2 x 2 = 16 nodes. One short array is enough for the refusal, with x and y
    // at full length and no spacing record present.
    n.z = real_words(n.z.words().first(3));
    edge_spacing_ratio_tables ratios = edge_spacing_ratios_of(ws, space, 3);
    EXPECT_EQ(distribute_edge_nodes(c, n, ratios), edge_pass_status::arrays_too_short);
}

}  // namespace
}  // namespace hf::part
