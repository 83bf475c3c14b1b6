// The smoothing kernels: the spacing ratio and its clamp, the marker-run
// fill, the angle continuity of cylinder parts, the region check, the
// displacement measure, the eligibility rule of the relax face sweep, and
// the cross terms of every Winslow kernel on skewed grids, and the block
// sweeps on several workers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "part/smoothing/elliptic_block_kernels.h"
#include "part/smoothing/elliptic_face_kernels.h"
#include "part/smoothing/elliptic_geometry.h"
#include "part/smoothing/elliptic_plate_kernels.h"
#include "part/smoothing/relaxation_kernels.h"
#include "part/smoothing/smoothing_passes.h"
#include "node_grid_fixture.h"
#include "skewed_grid_fixture.h"

namespace hf::part {
namespace {

using testing::node_grid;
using testing::vec3d;

// Calls the kernels directly on small hand-made grids whose results can be worked out on paper,
// without records or passes. The first tests cover the scalar and line helpers that the sweeps
// depend on. The sweep tests then give a kernel a source and a separate destination grid, run one
// sweep and look at the destination, so that each node is computed from old positions. The last
// ones compare worker counts and check which codes a mark may replace.
TEST(SpacingRatio, DoublingClampAndMarker) {
    struct ratio_case {
        const char* name;
        // a and b are squared lengths: intervals 1 and 2 enter as 1 and 4. The result is ln(a / b)
        // / 4, half the logarithm of the length ratio, so ln(1 / 4) / 4 = -0.3466. A length ratio
        // beyond 5 is held at ln(5) / 2 = 0.8047 with its sign, as the pair 1 and 100 shows. A
        // zero length has no logarithm and yields the marker.
        float a, b, expected;
    };
    const ratio_case cases[] = {
        {"equal", 4.0F, 4.0F, 0.0F},
        {"doubling intervals", 1.0F, 4.0F, -0.3466F},
        {"halving intervals", 4.0F, 1.0F, 0.3466F},
        {"growth by 5", 1.0F, 25.0F, -0.8047F},
        {"growth beyond 5", 1.0F, 100.0F, -0.8047F},
        {"shrink beyond 5", 100.0F, 1.0F, 0.8047F},
        {"zero interval", 0.0F, 1.0F, control_marker},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(spacing_ratio(c.a, c.b), c.expected, 1e-4F);
    }
}

TEST(MarkerRunFill, RunsBlendBetweenTheirNeighboursAndTowardsZeroAtTheEnds) {
    constexpr float m = control_marker;
    struct fill_case {
        const char* name;
        // The 9 at either end lies outside the filled range and must neither change nor enter a
        // blend. Between 2 and 8 two markers become 4 and 6. A run that touches an end blends
        // towards a 0 one place outside the range: before the 3 this gives 1.5, after the 4 it
        // gives 2. With no value to start from, the line becomes 0.
        std::vector<float> line, expected;
    };
    const fill_case cases[] = {
        {"inner run", {9, 2, m, m, 8, 9}, {9, 2, 4, 6, 8, 9}},
        {"run at the start", {9, m, 3, 5, 9}, {9, 1.5F, 3, 5, 9}},
        {"run at the end", {9, 4, m, 9}, {9, 4, 2, 9}},
        {"all markers", {9, m, m, m, 9}, {9, 0, 0, 0, 9}},
        {"no marker", {9, 1, 2, 3, 9}, {9, 1, 2, 3, 9}},
    };
    // Copied on purpose: the fill works in place, and the cases are const.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t last = static_cast<int32_t>(c.line.size()) - 1;
        // The kernel sees the line through an accessor and the inclusive bounds 1 and last - 1, so
        // it does not depend on how the values are stored.
        fill_marker_run_line([&](int32_t n) -> float& { return c.line[static_cast<std::size_t>(n)]; }, 1, last - 1, m);
        for (std::size_t n = 0; n < c.line.size(); ++n) EXPECT_NEAR(c.line[n], c.expected[n], 1e-5F) << n;
    }
}

TEST(EllipticGeometry, CylinderAnglesStayContinuous) {
    const coordinate_frame cylinder{part_coordinate_kind::cylindrical, 0.0174532924F};
    // 361 degrees lies at 1 degree; seen from 359 degrees it stays 361.
    const point3 c = to_cartesian(cylinder, {2.0F, 1.0F, 0.5F});
    // The last argument is the node's old position. The point itself gives 1 degree, and of 1, 361
    // and so on the turn closest to 359 is taken: 361 is 2 away, 1 would be 358 away.
    const point3 p = to_part_coordinates(cylinder, c, {2.0F, 359.0F, 0.5F});
    EXPECT_NEAR(p[0], 2.0F, 1e-5F);
    EXPECT_NEAR(p[1], 361.0F, 1e-3F);
    EXPECT_NEAR(p[2], 0.5F, 1e-6F);
    // On the axis the angle keeps its old value.
    EXPECT_EQ(to_part_coordinates(cylinder, {0, 0, 1}, {0, 42.0F, 1})[1], 42.0F);
}

TEST(EllipticGeometry, SignedAngleTurnsNegativeCounterClockwise) {
    // The angle runs from the first vector to the second. From +x to +y is a quarter turn
    // counter-clockwise and gives -pi / 2; the reverse gives +pi / 2. A zero vector has no
    // direction and gives exactly 0.
    EXPECT_NEAR(signed_angle_2d(1, 0, 0, 1), -1.5707963F, 1e-6F);
    EXPECT_NEAR(signed_angle_2d(0, 1, 1, 0), 1.5707963F, 1e-6F);
    EXPECT_EQ(signed_angle_2d(0, 0, 1, 0), 0.0F);
}

TEST(RelaxRegionCheck, DeadNodesOnTheBorderOrBesideSpecialNodes) {
    const region_bound_block face{1, 1, 1, 5, 5, 1};
    struct check_case {
        const char* name;
        int32_t i, j, code;  // a node given a code
        int32_t ni2, nj2, code2;  // a second node (0: none)
        relax_region_check expected;
    };
    // A dead node inside the face passes on its own. In the last case (4, 4) is a diagonal
    // neighbour of (3, 3), so the check has to look further than the neighbours along the index
    // lines.
    const check_case cases[] = {
        {"clean face", 3, 3, -4, 0, 0, 0, relax_region_check::ready},
        {"dead node on the border", 1, 3, -13, 0, 0, 0, relax_region_check::unassigned_boundary},
        {"dead node inside", 3, 3, -19, 0, 0, 0, relax_region_check::ready},
        {"dead node inside beside a special node", 3, 3, -15, 4, 4, -105, relax_region_check::unassigned_boundary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node_grid g(5, 5, 1);
        // The other nodes keep the interpolated code that node_grid gives by default, so the codes
        // set here decide the outcome.
        g.status[g.at(c.i, c.j, 1)] = c.code;
        if (c.ni2 != 0) g.status[g.at(c.ni2, c.nj2, 1)] = c.code2;
        EXPECT_EQ(check_relax_region_boundary(g.arrays(), face, 2, 1), c.expected);
    }
    node_grid g(5, 5, 3);
    // A region of 5 x 1 x 1 nodes is a line, while the call asks for dimension 2.
    EXPECT_EQ(check_relax_region_boundary(g.arrays(), {1, 1, 1, 5, 1, 1}, 2, 1), relax_region_check::other_dimension);
    // (3, 3, 3) is in the middle by i and j but lies on the side k = 3, so for a block it counts
    // as border.
    g.status[g.at(3, 3, 3)] = -14;
    EXPECT_EQ(check_relax_region_boundary(g.arrays(), {1, 1, 1, 5, 5, 3}, 3, 1),
              relax_region_check::unassigned_boundary);
}

// A flat 5 x 5 face of unit spacing with its middle node moved.
node_grid moved_face() {
    node_grid g(5, 5, 1);
    g.place([](int32_t i, int32_t j, int32_t) { return std::array<float, 3>{float(i), float(j), 0.0F}; });
    // Off by -0.4 in x and +0.4 in y, so a mix-up of the two components would show.
    g.set(3, 3, 1, 2.6F, 3.4F, 0.0F);
    return g;
}

TEST(RelaxFaceSweep, MovesOnlyEligibleNodesAndBlendsByTheWeight) {
    const region_bound_block face{1, 1, 1, 5, 5, 1};
    node_grid g = moved_face();
    node_grid dst = moved_face();
    const coordinate_copy src_copy{real_words(g.x), real_words(g.y), real_words(g.z)};
    const coordinate_copy dst_copy{real_words(dst.x), real_words(dst.y), real_words(dst.z)};
    // With weight 1 a node lands on the computed point itself. The eight neighbours of (3, 3)
    // stand on the unit grid, which makes that point (3, 3).
    relax_face_equipotential(g.arrays(), face, src_copy, dst_copy, 1.0F, 1);
    EXPECT_NEAR(dst.fx(3, 3, 1), 3.0F, 1e-5F);
    EXPECT_NEAR(dst.fy(3, 3, 1), 3.0F, 1e-5F);
    // A neighbour along an index line follows the displaced middle.
    EXPECT_NE(dst.fx(2, 3, 1), 2.0F);

    // A neighbour not yet placed keeps the node; a frozen one does not.
    node_grid blocked = moved_face(), out = moved_face();
    // Both nodes touch (3, 3) across a diagonal, and the unplaced one is enough to hold it, since
    // the cross term needs the diagonal neighbours too. (2, 3) touches the frozen (2, 2) but not
    // (4, 4), so it may move.
    blocked.status[blocked.at(4, 4, 1)] = 0;
    blocked.status[blocked.at(2, 2, 1)] = -1011;
    const coordinate_copy bsrc{real_words(blocked.x), real_words(blocked.y), real_words(blocked.z)};
    const coordinate_copy bdst{real_words(out.x), real_words(out.y), real_words(out.z)};
    relax_face_equipotential(blocked.arrays(), face, bsrc, bdst, 1.0F, 1);
    EXPECT_EQ(out.fx(3, 3, 1), 2.6F);
    EXPECT_EQ(out.fx(2, 2, 1), 2.0F);         // frozen: never moved
    EXPECT_NE(out.fx(2, 3, 1), 2.0F);         // beside the frozen node: moved

    // Weight 0 keeps every node.
    node_grid still = moved_face();
    // Weight 0 leaves nothing of the computed point in the blend, hence the exact 2.6 below. The
    // first source grid can serve again because the earlier sweep wrote to dst.
    relax_face_equipotential(g.arrays(), face, src_copy, {real_words(still.x), real_words(still.y), real_words(still.z)},
                             0.0F, 1);
    EXPECT_EQ(still.fx(3, 3, 1), 2.6F);
}

TEST(RelaxDisplacement, MeasuresPlacedNodesOnly) {
    node_grid a = moved_face(), b = moved_face();
    b.set(3, 3, 1, 2.6F, 3.4F, 2.0F);
    b.set(2, 2, 1, 2.0F, 2.0F, 5.0F);
    // (2, 2) differs by 5 and (3, 3) by 2. This code takes (2, 2) out of the measure, so the
    // answer is 2.
    a.status[a.at(2, 2, 1)] = -105;
    const coordinate_copy ca{real_words(a.x), real_words(a.y), real_words(a.z)};
    const coordinate_copy cb{real_words(b.x), real_words(b.y), real_words(b.z)};
    EXPECT_FLOAT_EQ(relax_max_displacement(a.arrays(), {1, 1, 1, 5, 5, 1}, ca, cb), 2.0F);
    // With code 0 everywhere no node is left to measure, and the result is 0 rather than an error.
    for (int32_t& s : a.status) s = 0;
    EXPECT_EQ(relax_max_displacement(a.arrays(), {1, 1, 1, 5, 5, 1}, ca, cb), 0.0F);
}

TEST(EllipticFace, ControlsFollowTheBorderSpacingAndASweepRestoresTheFace) {
    // Along i the intervals double: 1, 2, 4, 8 on both i-edges.
    node_grid g(5, 4, 1);
    const float xs[] = {0, 1, 3, 7, 15};
    g.place([&](int32_t i, int32_t j, int32_t) { return std::array<float, 3>{xs[i - 1], float(j), 0.0F}; });
    // q starts at 99, so the 0 expected further down shows that the controls are cleared before
    // they are filled.
    std::vector<float> p(20), q(20, 99.0F);
    const face_controls c{p, q, 5, 4};
    const coordinate_frame cartesian{};
    const elliptic_face face = elliptic_face_of({1, 1, 1, 5, 4, 1});
    elliptic_face_controls(cartesian, g.arrays(), face, c, 1.0F, 1);
    // The spacing is the same on both i-edges, so the rows between them must get that value too.
    // The end columns are left out, as they have an interval on one side only.
    for (int32_t j = 1; j <= 4; ++j) {
        for (int32_t i = 2; i <= 4; ++i) EXPECT_NEAR(c.at_p(i, j), -0.3466F, 1e-4F) << i << " " << j;
    }
    EXPECT_EQ(c.at_q(3, 2), 0.0F);  // uniform along j, and cleared first

    // Uniform spacing: a sweep with weight 1 restores the displaced node.
    node_grid f = moved_face(), out = moved_face();
    std::vector<float> p0(25), q0(25);
    const face_controls zero{p0, q0, 5, 5};
    const elliptic_face flat = elliptic_face_of({1, 1, 1, 5, 5, 1});
    // The controls are 0 here, which matches the even spacing, and the sweep is left with plain
    // smoothing.
    elliptic_face_sweep(cartesian, f.arrays(), flat, {real_words(f.x), real_words(f.y), real_words(f.z)},
                        {real_words(out.x), real_words(out.y), real_words(out.z)}, zero, 1.0F, 1.0F, 1);
    EXPECT_NEAR(out.fx(3, 3, 1), 3.0F, 1e-5F);
    EXPECT_NEAR(out.fy(3, 3, 1), 3.0F, 1e-5F);
}

// One sweep with weight 1 of each Winslow kernel over a skewed grid of 3 x 3
// (x 3) nodes puts the middle node at the grid's Winslow point, which the
// cross terms alone move off the middle of the bilinear map.
struct winslow_case {
    const char* name;
    int32_t nk;  // 1: a face normal to k; 3: a block
    // Takes node indices from 1 and returns doubles; the test narrows them to float when it fills
    // the grids.
    std::function<vec3d(int32_t, int32_t, int32_t)> place;
    vec3d expected;
    // Gives kernels with different parameter lists one shape: the grid supplies the status codes,
    // the first copy is read and the second is written.
    std::function<void(node_grid&, const coordinate_copy&, const coordinate_copy&)> sweep;
};

TEST(WinslowKernels, SkewedGridsPutTheMiddleNodeAtTheirWinslowPoint) {
    using testing::flat_skewed_face;
    using testing::rotated_skewed_block;
    using testing::tilted_skewed_face;
    const region_bound_block face{1, 1, 1, 3, 3, 1}, block{1, 1, 1, 3, 3, 3};
    const coordinate_frame cartesian{};
    // Large enough for 27 nodes; the face kernels use the first 9 values.
    std::vector<float> p(27), q(27);  // control functions: 0 on these grids
    const auto face_at = [](const testing::skewed_face& f) {
        // f is captured by value, because the returned function outlives the skewed_face passed
        // in. Subtracting 2 turns node indices 1 to 3 into offsets -1 to 1, with the middle node
        // at 0.
        return [f](int32_t i, int32_t j, int32_t) { return f.at(i - 2, j - 2); };
    };
    const auto block_at = [](int32_t i, int32_t j, int32_t k) {
        return rotated_skewed_block().at(i - 2, j - 2, k - 2);
    };
    // For the flat face beta = 0.54, alpha = 1.0125 and gamma = 1.01, so the middle node moves by
    // -0.54 / 2.0225 times m, from (2, 1) to about (1.968, 1.021). A kernel without its cross term
    // would leave it at (2, 1).
    const winslow_case cases[] = {
        {"relax face", 1, face_at(tilted_skewed_face()), tilted_skewed_face().winslow_middle(),
         [&](node_grid& g, const coordinate_copy& src, const coordinate_copy& dst) {
             relax_face_equipotential(g.arrays(), face, src, dst, 1.0F, 1);
         }},
        {"elliptic face", 1, face_at(tilted_skewed_face()), tilted_skewed_face().winslow_middle(),
         [&](node_grid& g, const coordinate_copy& src, const coordinate_copy& dst) {
             elliptic_face_sweep(cartesian, g.arrays(), elliptic_face_of(face), src, dst, {p, q, 3, 3}, 1.0F, 1.0F,
                                 1);
         }},
        {"elliptic plate", 1, face_at(flat_skewed_face()), flat_skewed_face().winslow_middle(),
         [&](node_grid& g, const coordinate_copy& src, const coordinate_copy& dst) {
             elliptic_face_sweep_2d(cartesian, g.arrays(), face, src, dst, {p, q, 3}, 1.0F, 1);
         }},
        {"relax block", 3, block_at, rotated_skewed_block().winslow_middle(),
         [&](node_grid& g, const coordinate_copy& src, const coordinate_copy& dst) {
             relax_block_equipotential(g.arrays(), block, src, dst, 1.0F, 1, 1);
         }},
        {"elliptic block", 3, block_at, rotated_skewed_block().winslow_middle(),
         [&](node_grid& g, const coordinate_copy& src, const coordinate_copy& dst) {
             block_controls controls;
             // The block kernel takes its controls from this call and not from a zero array, so
             // the call has to come before the sweep and must itself find the spacing even.
             elliptic_block_controls(cartesian, g.arrays(), block, controls, 1.0F, 1);
             elliptic_block_sweep(cartesian, g.arrays(), block, controls, src, dst, 1.0F, 1, 1);
         }},
    };
    for (const winslow_case& c : cases) {
        SCOPED_TRACE(c.name);
        node_grid g(3, 3, c.nk), out(3, 3, c.nk);
        const auto place = [&](int32_t i, int32_t j, int32_t k) {
            const vec3d v = c.place(i, j, k);
            return std::array<float, 3>{float(v[0]), float(v[1]), float(v[2])};
        };
        g.place(place);
        // The destination starts from the same positions, so a node that the kernel does not move
        // still compares sensibly.
        out.place(place);
        c.sweep(g, {real_words(g.x), real_words(g.y), real_words(g.z)},
                {real_words(out.x), real_words(out.y), real_words(out.z)});
        // A face has one k plane; in a block the middle node lies in plane 2.
        const int32_t mid = c.nk == 1 ? 1 : 2;
        // 2e-6 is a few float steps at coordinates near 2, far below the shift of about 0.03 that
        // the cross term causes on the flat face.
        EXPECT_NEAR(out.fx(2, 2, mid), c.expected[0], 2e-6);
        EXPECT_NEAR(out.fy(2, 2, mid), c.expected[1], 2e-6);
        EXPECT_NEAR(out.fz(2, 2, mid), c.expected[2], 2e-6);
    }
}

// The block sweeps split their k planes among workers: on a rotated, graded
// and bent block with a fixed node and a node whose neighbour is unplaced,
// every worker count gives the sweep of one thread, word for word, for
// linear (step 1) and quadratic (step 2) regions and a region that does not
// start at the part's first node.
TEST(BlockSweeps, WorkerCountsGiveTheSweepOfOneThread) {
    // Odd counts, so steps of 2 from node 1 end exactly on the last node in each direction.
    const int32_t ni = 9, nj = 7, nk = 15;
    const auto place = [](int32_t i, int32_t j, int32_t k) {
        // The j * j and sine terms bend the lines, the power of 1.12 grades the k planes, and i *
        // j twists them, so controls and cross terms all take part in the comparison.
        const double a = i + 0.15 * j * j, b = j + 0.3 * std::sin(0.7 * i), c = std::pow(1.12, k) + 0.05 * i * j;
        const vec3d p = testing::rotated({a, 0.8 * b + 0.2 * a, 1.3 * c});
        return std::array<float, 3>{float(p[0]), float(p[1]), float(p[2])};
    };
    struct sweep_case {
        const char* name;
        region_bound_block b;
        int32_t step;
    };
    const sweep_case cases[] = {
        {"whole part", {1, 1, 1, ni, nj, nk}, 1},
        {"inner block", {2, 1, 3, 8, 6, 14}, 1},
        {"quadratic", {1, 1, 1, ni, nj, nk}, 2},
    };
    const coordinate_frame cartesian{};
    for (const sweep_case& c : cases) {
        for (const char* kernel : {"relax", "elliptic"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + kernel);
            // Each call builds its own grids, so no run can see the result of another.
            const auto sweep = [&](int32_t threads) {
                // out is left at zero and is not placed like g; the count of written nodes below
                // relies on this.
                node_grid g(ni, nj, nk), out(ni, nj, nk);
                g.place(place);
                // Both special nodes lie inside the smaller block too, so the skipping of nodes is
                // tested in each region.
                g.status[g.at(5, 4, 7)] = node_status::fixed;
                g.status[g.at(3, 3, 9)] = 0;
                const coordinate_copy src{real_words(g.x), real_words(g.y), real_words(g.z)};
                const coordinate_copy dst{real_words(out.x), real_words(out.y), real_words(out.z)};
                if (std::string(kernel) == "relax") {
                    relax_block_equipotential(g.arrays(), c.b, src, dst, 0.8F, c.step, threads);
                } else {
                    block_controls controls;
                    // The controls are computed without a thread count; only the sweep after it is
                    // split among workers.
                    elliptic_block_controls(cartesian, g.arrays(), c.b, controls, 1.0F, c.step);
                    elliptic_block_sweep(cartesian, g.arrays(), c.b, controls, src, dst, 0.8F, c.step, threads);
                }
                return out;
            };
            const node_grid one = sweep(1);
            int32_t moved = 0;
            // A nonzero x word means that the sweep wrote the node. Without this count, a kernel
            // that did nothing would pass, as all outputs would be equally empty.
            for (std::size_t n = 0; n < one.size(); ++n) moved += one.x[n] != 0 ? 1 : 0;
            EXPECT_GT(moved, 20);
            // The whole part has 13 inner k planes, which neither 2, 3 nor 5 workers can share
            // evenly, so unequal portions are covered.
            for (const int32_t threads : {2, 3, 5}) {
                SCOPED_TRACE(threads);
                const node_grid many = sweep(threads);
                // The vectors hold integer words, so this compares bits: a difference in the last
                // digit or in the sign of a zero fails.
                EXPECT_EQ(many.x, one.x);
                EXPECT_EQ(many.y, one.y);
                EXPECT_EQ(many.z, one.z);
            }
        }
    }
}

TEST(SmoothingMarks, FixedNodesKeepTheirCode) {
    node_grid g(5, 5, 1);
    g.status[g.at(3, 3, 1)] = node_status::fixed;
    g.status[g.at(2, 3, 1)] = 0;
    part_node_arrays a = g.arrays();
    // interior_of takes one node off each side of the face, which leaves 2 to 4 both ways. The
    // movable scope passes over the fixed node and the unplaced one with code 0.
    mark_box(a, interior_of({1, 1, 1, 5, 5, 1}, 1), 1, node_status::relaxed, mark_scope::movable);
    EXPECT_EQ(g.status[g.at(3, 3, 1)], node_status::fixed);
    EXPECT_EQ(g.status[g.at(2, 3, 1)], 0);
    EXPECT_EQ(g.status[g.at(2, 2, 1)], node_status::relaxed);
    // The corner is outside the marked box and still has the code that the grid was built with.
    EXPECT_EQ(g.status[g.at(1, 1, 1)], node_status::interpolated);
}

}  // namespace
}  // namespace hf::part
