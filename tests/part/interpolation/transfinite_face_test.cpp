// Transfinite face interpolation: the spacing law of each direction (the
// ratio rules, chord lengths, the records of lists 12 and 22, the spacing
// flag) in every orientation, the interior parameters, the Coons blend of a
// curved face against an independent double-precision computation, the
// quadratic step, the two-dimensional member on a disk, and the node
// difference vector.
#include "part/interpolation/transfinite_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "interpolation_fixture.h"
#include "part/interpolation/transfinite_2d.h"

namespace hf::part {
namespace {

using testing::point;
using testing::real_bits;
using testing::test_nodes;
using testing::test_reals;
using testing::test_regions;

// Kind values stored as the last word of a spacing record's data. The tests expect a res record to
// give the ratio of the edge it lies on, and a das record on an edge to switch the other direction
// to chord lengths.
constexpr int32_t res_kind = 1;
constexpr int32_t das_kind = 3;
constexpr coordinate_frame cartesian_frame{part_coordinate_kind::cartesian, 0.017453292F};

// Parameter of node m from the start of a geometric edge of n intervals.
double geometric_parameter(double ratio, int m, int n) {
    // The closed form below is 0 / 0 at ratio 1, so uniform spacing is handled on its own. For
    // ratio 2 and n = 3 the intervals are 1, 2 and 4 of 7, and m = 1 gives (1 - 2) / (1 - 8) =
    // 1/7.
    if (std::fabs(ratio - 1.0) < 1e-12) return double(m) / n;
    return (1.0 - std::pow(ratio, m)) / (1.0 - std::pow(ratio, n));
}

// A k-face (u = i, v = j) of a part of ni x nj x 2 nodes with its lists and
// ratio arrays; reduced index maps are given per direction.
struct k_face_setup {
    k_face_setup(int32_t ni, int32_t nj, std::vector<int32_t> imap, std::vector<int32_t> jmap)
        : nodes(ni, nj, 2), u(static_cast<std::size_t>(ni) * nj * 2), v(static_cast<std::size_t>(ni) * nj * 2) {
        regions.set_map(0, std::move(imap));
        regions.set_map(1, std::move(jmap));
        regions.set_map(2, {1, 2});
        // The counts come from the index maps, so the maps have to be set first. Maps {1, 7} and
        // {1, 5} give 2 x 2 x 2 = 8 reduced nodes, with i running fastest, so the ratio at index 2
        // belongs to reduced node (1, 2, 1).
        const auto n = static_cast<std::size_t>(regions.space.reduced_index_counts[0] *
                                                regions.space.reduced_index_counts[1] * 2);
        ri.assign(n, 0.0F);
        rj.assign(n, 0.0F);
        rk.assign(n, 0.0F);
    }
    edge_ratio_arrays ratios() const {
        return {ri, rj, rk, regions.space.reduced_index_counts[0], regions.space.reduced_index_counts[1], 2};
    }
    // Runs the edge step with one node step for both directions. Bounds are given as the constant
    // index, then the u range, then the v range, first in full and then in reduced indices. The
    // results land in u and v, which up() and vp() read at k = 1.
    void edge_parameters(const tf_face_bounds& full, const tf_face_bounds& reduced, int32_t flag = 1,
                         int32_t step = 1) {
        tf_face_edge_parameters_k(regions.ctx(), cartesian_frame, nodes.nodes, full, reduced, {u.view(), v.view()},
                                  ratios(), step, step, flag);
    }
    float up(int32_t i, int32_t j) const { return u[nodes.at(i, j, 1)]; }
    float vp(int32_t i, int32_t j) const { return v[nodes.at(i, j, 1)]; }

    test_regions regions;
    test_nodes nodes;
    // Parameters not yet written read -7, outside the range 0 to 1, which lets the tests tell
    // skipped nodes from computed ones.
    test_reals u, v;
    std::vector<float> ri, rj, rk;
};

// The recorded ratios run from umin to umax, while g1 and g2 run from the end where the parameter
// is 0. For a backward edge they are therefore reciprocals: 0.8 becomes 1.25 and 0.5 becomes 2.
struct law_case {
    const char* name;
    float r1, r2;   // recorded i ratios of the u-edges at vmin and vmax
    bool forward;   // parameter 0 at umin
    double g1, g2;  // ratio of successive intervals from the starting end
};

constexpr law_case law_cases[] = {
    {"nothing recorded: uniform", 0.0F, 0.0F, true, 1.0, 1.0},
    {"within 1e-5 of 1: uniform", 1.000005F, 1.000005F, true, 1.0, 1.0},
    {"1.00002: geometric", 1.00002F, 1.00002F, true, 1.00002, 1.00002},
    {"1.2 and 1.5: forward", 1.2F, 1.5F, true, 1.2, 1.5},
    {"0.8 and 0.5: backward", 0.8F, 0.5F, false, 1.25, 2.0},
    {"2.0 and 0.4: forward", 2.0F, 0.4F, true, 2.0, 0.4},
    {"3.0 and 0.4: backward", 3.0F, 0.4F, false, 1.0 / 3.0, 2.5},
};

TEST(TfFaceEdgeParameters, RecordedRatiosChooseTheGeometricLaw) {
    for (const law_case& c : law_cases) {
        SCOPED_TRACE(c.name);
        k_face_setup f(7, 5, {1, 7}, {1, 5});
        f.nodes.fill([](int32_t i, int32_t j, int32_t k) { return point{float(i - 1), float(j - 1), float(k)}; });
        f.ri[0] = c.r1;  // reduced node (1, 1, 1)
        f.ri[2] = c.r2;  // reduced node (1, 2, 1)
        f.rj[0] = 1.3F;  // the v-edge at umin; the one at umax stays 1
        f.edge_parameters({1, 1, 7, 1, 5}, {1, 1, 2, 1, 2});
        for (int m = 0; m <= 6; ++m) {
            // m counts intervals from the starting end, so a backward edge is walked from i = 7
            // down to i = 1.
            const int32_t i = c.forward ? 1 + m : 7 - m;
            EXPECT_NEAR(f.up(i, 1), geometric_parameter(c.g1, m, 6), 2e-6) << m;
            EXPECT_NEAR(f.up(i, 5), geometric_parameter(c.g2, m, 6), 2e-6) << m;
        }
        // The end parameters have to be exactly 0 and 1, not merely close, so these checks use no
        // tolerance.
        EXPECT_EQ(f.up(c.forward ? 1 : 7, 1), 0.0F);
        EXPECT_EQ(f.up(c.forward ? 7 : 1, 5), 1.0F);
        // The v direction: 1.3 and 1.0, both at least 1: forward.
        for (int m = 0; m <= 4; ++m) {
            EXPECT_NEAR(f.vp(1, 1 + m), geometric_parameter(1.3, m, 4), 2e-6) << m;
            EXPECT_NEAR(f.vp(7, 1 + m), m / 4.0, 2e-6) << m;
        }
        EXPECT_EQ(f.vp(7, 5), 1.0F);
        EXPECT_EQ(f.up(3, 3), -7.0F);  // interior nodes are not touched
    }
}

TEST(TfFaceEdgeParameters, SeveralReducedIntervalsUseChordLengthsFromTheShorterEnd) {
    for (const bool growing : {true, false}) {
        SCOPED_TRACE(growing ? "intervals grow" : "intervals shrink");
        k_face_setup f(7, 5, {1, 3, 5, 7}, {1, 5});
        const double x[7] = {0, 1, 3, 6, 10, 15, 21};
        f.nodes.fill([&](int32_t i, int32_t j, int32_t) {
            // The shrinking edge mirrors the growing one: its positions are 0, 6, 11, 15, 18, 20
            // and 21, with the shortest interval at the maximum end.
            const double xi = growing ? x[i - 1] : 21.0 - x[7 - i];
            return point{float(xi), float(j - 1), 0.0F};
        });
        std::fill(f.ri.begin(), f.ri.end(), 1.5F);  // ignored: no res record matches
        f.edge_parameters({1, 1, 7, 1, 5}, {1, 1, 4, 1, 2});
        for (int32_t i = 1; i <= 7; ++i) {
            const double xi = growing ? x[i - 1] : 21.0 - x[7 - i];
            // Parameter 0 sits at the end with the shorter interval. On the shrinking edge node 2
            // lies at 6, so its parameter is (21 - 6) / 21 = 5/7.
            const double want = growing ? xi / 21.0 : (21.0 - xi) / 21.0;
            EXPECT_NEAR(f.up(i, 1), want, 2e-6) << i;
            EXPECT_NEAR(f.up(i, 5), want, 2e-6) << i;
        }
        EXPECT_EQ(f.up(growing ? 1 : 7, 1), 0.0F);
    }
}

// A thickness record lies on an edge of the v direction but changes the spacing law of u, the
// direction across it. One record on either v-edge is enough to change both u-edges.
TEST(TfFaceEdgeParameters, ThicknessRecordsAskForChordLengths) {
    struct record_case {
        const char* name;
        region_list list;
        int32_t kind;
        region_bound_block line;
        bool chord;
    };
    const record_case cases[] = {
        {"das on the v-line at umin", region_list::node_spacing, das_kind, {1, 1, 1, 1, 2, 1}, true},
        {"nds on the v-line at umax", region_list::spacing_functions, 0, {2, 1, 1, 2, 2, 1}, true},
        {"das in another k plane", region_list::node_spacing, das_kind, {1, 1, 2, 1, 2, 2}, false},
        {"res on the v-line at umin sets only the v-edge", region_list::node_spacing, res_kind, {1, 1, 1, 1, 2, 1}, false},
    };
    for (const record_case& c : cases) {
        SCOPED_TRACE(c.name);
        k_face_setup f(7, 5, {1, 7}, {1, 5});
        f.nodes.fill([](int32_t i, int32_t j, int32_t) {
            // The squared positions keep the possible laws apart at node 4: chord lengths give
            // 9/36 = 0.25, the recorded ratio 1.5 gives about 0.229, and uniform spacing would
            // give 0.5.
            return point{float((i - 1) * (i - 1)), float(j - 1), 0.0F};
        });
        // Both u-edges get a ratio, so the geometric law applies unless the appended record
        // overrides it.
        f.ri[0] = f.ri[2] = 1.5F;
        f.regions.append(c.list, c.line, 10, {real_bits(1.0F), 2, c.kind});
        f.edge_parameters({1, 1, 7, 1, 5}, {1, 1, 2, 1, 2});
        const double want = c.chord ? 9.0 / 36.0 : geometric_parameter(1.5, 3, 6);
        EXPECT_NEAR(f.up(4, 1), want, 2e-6);
        EXPECT_NEAR(f.up(4, 5), want, 2e-6);
    }
}

TEST(TfFaceEdgeParameters, ResRecordMustSpanTheEdgeExactly) {
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact range" : "wider range");
        k_face_setup f(7, 5, {1, 3, 5, 7}, {1, 5});
        f.nodes.fill([](int32_t i, int32_t j, int32_t) { return point{float(i - 1), float(j - 1), 0.0F}; });
        // The face covers reduced i from 2 to 3. The wider record, 1 to 4, contains that range but
        // does not equal it, so it must have no effect.
        const region_bound_block line = exact ? region_bound_block{2, 1, 1, 3, 1, 1} : region_bound_block{1, 1, 1, 4, 1, 1};
        f.regions.append(region_list::node_spacing, line, 10, {real_bits(2.0F), 1, res_kind});
        f.edge_parameters({1, 3, 5, 1, 5}, {1, 2, 3, 1, 2});
        // The edge has two intervals, from full node 3 to node 5. Ratio 2 splits it 1 : 2 and puts
        // node 4 at 1/3, while uniform spacing gives 1/2. The opposite edge has no record and
        // stays at 1/2 in both runs.
        EXPECT_NEAR(f.up(4, 1), exact ? 1.0 / 3.0 : 0.5, 2e-6);
        EXPECT_NEAR(f.up(4, 5), 0.5, 2e-6);
    }
}

TEST(TfFaceEdgeParameters, SpacingFlagOtherThanOneReadsNothingAndGoesForward) {
    k_face_setup f(7, 5, {1, 7}, {1, 5});
    // Shrinking intervals: chord lengths from the minimum end only under flag 0.
    f.nodes.fill([](int32_t i, int32_t j, int32_t) { return point{float(36 - (7 - i) * (7 - i)), float(j - 1), 0.0F}; });
    f.ri[0] = f.ri[2] = 1.5F;
    f.regions.append(region_list::node_spacing, {1, 1, 1, 1, 2, 1}, 10, {real_bits(1.0F), 2, das_kind});
    // Flag 0 has to ignore both the recorded ratio 1.5 and the das record. The second call, with
    // flag 1, works on the same arrays and overwrites these results.
    f.edge_parameters({1, 1, 7, 1, 5}, {1, 1, 2, 1, 2}, 0);
    EXPECT_EQ(f.up(1, 1), 0.0F);
    EXPECT_NEAR(f.up(4, 1), 27.0 / 36.0, 2e-6);
    f.edge_parameters({1, 1, 7, 1, 5}, {1, 1, 2, 1, 2}, 1);
    EXPECT_EQ(f.up(1, 1), 1.0F);  // the das record: chord lengths from the shorter end
    EXPECT_NEAR(f.up(4, 1), 9.0 / 36.0, 2e-6);
}

// In every orientation: a list-12 record with extent in both in-plane
// directions is passed over, a matching res record after it is read, and a
// record in another plane of the constant direction is ignored.
TEST(TfFaceEdgeParameters, EveryMemberReadsTheRecordsOfItsOwnPlane) {
    // Describes one orientation by its zero-based directions: u and v vary over the face and c is
    // constant. The function pointer lets one test body drive all three members.
    struct member {
        const char* name;
        int u, v, c;
        void (*edge_parameters)(region_list_context, const coordinate_frame&, const part_node_arrays&,
                                const tf_face_bounds&, const tf_face_bounds&, tf_face_parameters,
                                const edge_ratio_arrays&, int32_t, int32_t, int32_t);
    };
    const member members[] = {
        {"i-face", 1, 2, 0, tf_face_edge_parameters_i},
        {"j-face", 0, 2, 1, tf_face_edge_parameters_j},
        {"k-face", 0, 1, 2, tf_face_edge_parameters_k},
    };
    for (const member& m : members) {
        SCOPED_TRACE(m.name);
        test_regions regions;
        for (int d = 0; d < 3; ++d) regions.set_map(d, {1, 4, 7});
        test_nodes nodes(7, 7, 7);
        nodes.fill([](int32_t i, int32_t j, int32_t k) { return point{float(i - 1), float(j - 1), float(k - 1)}; });
        // Builds a record's bounds from face terms: the lower index of direction d goes to slot d
        // and the upper to slot d + 3. The constant direction gets the same index in both.
        const auto record = [&](std::array<int32_t, 2> u, std::array<int32_t, 2> v, int32_t c) {
            region_bound_block b{};
            b[static_cast<std::size_t>(m.u)] = u[0];
            b[static_cast<std::size_t>(m.u + 3)] = u[1];
            b[static_cast<std::size_t>(m.v)] = v[0];
            b[static_cast<std::size_t>(m.v + 3)] = v[1];
            b[static_cast<std::size_t>(m.c)] = b[static_cast<std::size_t>(m.c + 3)] = c;
            return b;
        };
        // The order of the three records matters. The first covers an area and would give ratio 5
        // if it were taken, the second is the match, and the third lies in reduced plane 1 while
        // the face is in plane 2.
        regions.append(region_list::node_spacing, record({1, 2}, {1, 2}, 2), 10, {real_bits(5.0F), 1, res_kind});
        regions.append(region_list::node_spacing, record({1, 2}, {1, 1}, 2), 10, {real_bits(2.0F), 1, res_kind});
        regions.append(region_list::node_spacing, record({1, 2}, {1, 1}, 1), 10, {real_bits(3.0F), 1, res_kind});
        const std::vector<float> zero(27, 0.0F);
        test_reals u(343), v(343);
        // Reduced plane 2 is full index 4. The face covers one reduced interval in u, nodes 1 to
        // 4, and two in v, nodes 1 to 7, so u can follow a ratio while v falls back to chord
        // lengths.
        m.edge_parameters(regions.ctx(), cartesian_frame, nodes.nodes, {4, 1, 4, 1, 7}, {2, 1, 2, 1, 3},
                          {u.view(), v.view()}, {zero, zero, zero, 3, 3, 3}, 1, 1, 1);
        const auto at = [&](int32_t a, int32_t b) {
            std::array<int32_t, 3> n{};
            n[static_cast<std::size_t>(m.u)] = a;
            n[static_cast<std::size_t>(m.v)] = b;
            n[static_cast<std::size_t>(m.c)] = 4;
            return nodes.at(n[0], n[1], n[2]);
        };
        // The intervals are 1, 2 and 4 of 7. Reading the area record instead would give 1/31 here,
        // and the record of the other plane 1/13.
        EXPECT_NEAR(u[at(2, 1)], 1.0 / 7.0, 2e-6);  // ratio 2 over three intervals
        EXPECT_NEAR(u[at(3, 1)], 3.0 / 7.0, 2e-6);
        EXPECT_NEAR(u[at(2, 7)], 1.0 / 3.0, 2e-6);  // nothing recorded: 1
        // Two reduced intervals: chord lengths, from the maximum end since the
        // end segments are equal.
        EXPECT_NEAR(v[at(1, 3)], 4.0 / 6.0, 2e-6);
        EXPECT_NEAR(v[at(4, 5)], 2.0 / 6.0, 2e-6);
        EXPECT_EQ(v[at(1, 7)], 0.0F);
    }
}

// An independent double-precision transfinite face: chord parameters of the
// four edges, crossing-point interior parameters, piecewise-linear sampling
// and the Coons sum, on the nodes of a k-face (u = i 1..nu+1, v = j 1..nv+1).
struct reference_face {
    int nu, nv;
    std::vector<std::array<double, 3>> p;  // node (a, b) at a + (nu + 1) b, from 0
    std::array<double, 3>& at(int a, int b) { return p[static_cast<std::size_t>(a + (nu + 1) * b)]; }

    // Returns the running chord length at each node divided by the total, so segments of length 1
    // and 3 give 0, 0.25 and 1. The nodes must not all coincide, or the total is 0.
    static std::vector<double> chord_parameters(const std::vector<std::array<double, 3>>& e) {
        std::vector<double> s{0.0};
        for (std::size_t m = 1; m < e.size(); ++m) {
            const double d = std::hypot(e[m][0] - e[m - 1][0], e[m][1] - e[m - 1][1], e[m][2] - e[m - 1][2]);
            s.push_back(s.back() + d);
        }
        // The divisor is the vector's own last entry. It is divided last, so it still holds the
        // full length for all the earlier entries.
        for (double& x : s) x /= s.back();
        return s;
    }
    static std::array<double, 3> sample(const std::vector<std::array<double, 3>>& e, const std::vector<double>& s,
                                        double t) {
        // Finds the first segment whose end parameter reaches t. The search stops at the last
        // segment, so a t that rounding has pushed slightly past 1 still has a segment.
        std::size_t m = 1;
        while (m + 1 < e.size() && s[m] < t) ++m;
        const double d = s[m] - s[m - 1];
        // w is the weight of the segment's first node. A segment of zero length would divide by
        // zero, so the first node is taken whole.
        const double w = d > 0.0 ? (s[m] - t) / d : 1.0;
        return {w * e[m - 1][0] + (1 - w) * e[m][0], w * e[m - 1][1] + (1 - w) * e[m][1],
                w * e[m - 1][2] + (1 - w) * e[m][2]};
    }
    std::array<double, 3> interior(int a, int b) {
        std::vector<std::array<double, 3>> south, north, west, east;
        for (int m = 0; m <= nu; ++m) south.push_back(at(m, 0)), north.push_back(at(m, nv));
        for (int m = 0; m <= nv; ++m) west.push_back(at(0, m)), east.push_back(at(nu, m));
        const auto ss = chord_parameters(south), sn = chord_parameters(north);
        const auto sw = chord_parameters(west), se = chord_parameters(east);
        // The parameter of the same node index on opposite edges generally differs: ua on the
        // south edge and ua + du on the north, va on the west and va + dv on the east.
        const double ua = ss[static_cast<std::size_t>(a)], du = sn[static_cast<std::size_t>(a)] - ua;
        const double va = sw[static_cast<std::size_t>(b)], dv = se[static_cast<std::size_t>(b)] - va;
        // Solves u = ua + v du together with v = va + u dv, the crossing of the two lines that
        // join matching nodes on opposite edges. With ua = 0.2, du = 0.2, va = 0.5 and dv = 0 this
        // gives u = 0.3 and v = 0.5.
        const double u = (ua + va * du) / (1 - du * dv);
        const double v = (va + ua * dv) / (1 - du * dv);
        const auto s = sample(south, ss, u), n = sample(north, sn, u);
        const auto w = sample(west, sw, v), e = sample(east, se, v);
        std::array<double, 3> r{};
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding the blends of both edge pairs counts each corner twice, so the bilinear form
            // of the four corners is subtracted once.
            r[c] = (1 - u) * w[c] + u * e[c] + (1 - v) * s[c] + v * n[c] -
                   ((1 - u) * (1 - v) * at(0, 0)[c] + u * (1 - v) * at(nu, 0)[c] + (1 - u) * v * at(0, nv)[c] +
                    u * v * at(nu, nv)[c]);
        }
        return r;
    }
};

TEST(TfFaceBlend, CurvedFaceMatchesAnIndependentCoonsPatch) {
    for (const bool coincident : {false, true}) {
        SCOPED_TRACE(coincident ? "two coincident nodes on the south edge" : "distinct nodes");
        constexpr int nu = 6, nv = 5;
        // A curved surface; each edge carries its own grading.
        const auto surface = [](double s, double r) {
            return std::array<double, 3>{6 * s + 0.4 * std::sin(std::numbers::pi * r),
                                         5 * r + 0.5 * std::sin(std::numbers::pi * s), 0.3 * s * r + s * s};
        };
        reference_face ref{nu, nv, std::vector<std::array<double, 3>>((nu + 1) * (nv + 1))};
        for (int a = 0; a <= nu; ++a) {
            double south = std::pow(a / double(nu), 1.5);
            // Node 3 takes the position of node 2, which leaves an interval of zero length and two
            // equal parameters on the south edge.
            if (coincident && a == 3) south = std::pow(2 / double(nu), 1.5);
            ref.at(a, 0) = surface(south, 0.0);
            ref.at(a, nv) = surface(a / double(nu), 1.0);
        }
        // The corners were already set with the south and north edges, so only the nodes between
        // them are filled here.
        for (int b = 1; b < nv; ++b) {
            ref.at(0, b) = surface(0.0, std::pow(b / double(nv), 1.3));
            ref.at(nu, b) = surface(1.0, b / double(nv));
        }
        // Each direction has three reduced intervals and no record, so the edge step uses chord
        // lengths, the law the reference uses too.
        k_face_setup f(nu + 1, nv + 1, {1, 3, 5, 7}, {1, 3, 4, 6});
        for (int a = 0; a <= nu; ++a) {
            for (int b = 0; b <= nv; ++b) {
                const auto& q = ref.at(a, b);
                f.nodes.set(a + 1, b + 1, 1, {float(q[0]), float(q[1]), float(q[2])});
            }
        }
        // The reference reads the nodes as stored, in single precision.
        for (auto& q : ref.p) {
            // Without this rounding the reference would start from slightly different edge points
            // than the blend, and part of the tolerance would go to input differences.
            for (double& c : q) c = static_cast<float>(c);
        }
        const tf_face_bounds full{1, 1, nu + 1, 1, nv + 1};
        f.edge_parameters(full, {1, 1, 4, 1, 4});
        // The three steps have to run in this order with the same bounds and step: interior
        // parameters are derived from the edge parameters, and the blend reads both.
        tf_face_interior_parameters_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 1, 1);
        tf_face_blend_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 1, 1);
        for (int a = 1; a < nu; ++a) {
            for (int b = 1; b < nv; ++b) {
                SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
                const auto want = ref.interior(a, b);
                const point got = f.nodes.get(a + 1, b + 1, 1);
                // The reference always counts from the minimum end, while the edge step may start
                // from the shorter end. The positions still have to agree, because reversing a
                // parameter swaps the weights together with the edges they belong to.
                for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2e-5);
                EXPECT_EQ(f.nodes.code(a + 1, b + 1, 1), node_status::on_surface);
            }
        }
    }
}

TEST(TfFaceBlend, OppositeEdgesGradedAlikeKeepTheirParameters) {
    k_face_setup f(7, 5, {1, 7}, {1, 5});
    f.nodes.fill([](int32_t i, int32_t j, int32_t) { return point{float(i - 1), float(j - 1), 0.0F}; });
    f.ri[0] = f.ri[2] = 1.3F;
    f.rj[0] = 0.7F;
    f.rj[1] = 0.9F;
    const tf_face_bounds full{1, 1, 7, 1, 5};
    f.edge_parameters(full, {1, 1, 2, 1, 2});
    tf_face_interior_parameters_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 1, 1);
    for (int32_t j = 2; j <= 4; ++j) {
        // With the same ratio on both u-edges the difference du is 0, and the crossing point
        // returns the edge value unchanged. That is why exact equality is expected.
        for (int32_t i = 2; i <= 6; ++i) EXPECT_EQ(f.up(i, j), f.up(i, 1)) << i << "," << j;
    }
    // v differs across the face: the crossing point varies linearly in u.
    EXPECT_NE(f.vp(4, 3), f.vp(1, 3));
    // With du = 0 the crossing point reduces to v = va + u dv, where va and dv come from the two
    // v-edges at the same j.
    EXPECT_NEAR(f.vp(4, 3), f.vp(1, 3) + f.up(4, 1) * (f.vp(7, 3) - f.vp(1, 3)), 2e-6);
}

TEST(TfFaceBlend, BackwardParametersGiveTheForwardResult) {
    std::array<point, 2> result{};
    for (int run = 0; run < 2; ++run) {
        k_face_setup f(5, 4, {1, 5}, {1, 4});
        f.nodes.fill([](int32_t i, int32_t j, int32_t) {
            return point{float(i - 1) + 0.1F * float(j * j), float(j - 1) + 0.2F * float(i), 0.5F * float(i)};
        });
        const std::array<float, 5> s{0.0F, 0.1F, 0.35F, 0.7F, 1.0F};
        for (int32_t i = 1; i <= 5; ++i) {
            for (const int32_t j : {1, 4}) {
                // The second run stores 1 - s, which puts parameter 0 at i = 5; node 3 has 0.35 in
                // the first run and 0.65 in the second. The blend has to pair each weight with the
                // right edge in both runs.
                f.u.set(f.nodes.at(i, j, 1), run == 0 ? s[static_cast<std::size_t>(i - 1)] : 1.0F - s[static_cast<std::size_t>(i - 1)]);
            }
        }
        for (int32_t j = 1; j <= 4; ++j) {
            for (const int32_t i : {1, 5}) f.v.set(f.nodes.at(i, j, 1), float(j - 1) / 3.0F);
        }
        const tf_face_bounds full{1, 1, 5, 1, 4};
        tf_face_interior_parameters_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 1, 1);
        tf_face_blend_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 1, 1);
        result[static_cast<std::size_t>(run)] = f.nodes.get(3, 2, 1);
    }
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(result[0][c], result[1][c], 2e-6);
}

TEST(TfFaceBlend, QuadraticFaceMovesOnlyCornerNodes) {
    k_face_setup f(9, 9, {1, 9}, {1, 9});
    f.nodes.fill([](int32_t i, int32_t j, int32_t) {
        const bool edge = i == 1 || i == 9 || j == 1 || j == 9;
        return edge ? point{float(i - 1), float(j - 1), 0.0F} : point{-1.0F, -1.0F, -1.0F};
    });
    const tf_face_bounds full{1, 1, 9, 1, 9};
    f.edge_parameters(full, {1, 1, 2, 1, 2}, 1, 2);
    EXPECT_EQ(f.up(2, 1), -7.0F);  // mid-side nodes get no parameter
    // A step of 2 leaves four corner intervals between nodes 1 and 9, so node 3 is one of four
    // equal steps along the edge.
    EXPECT_EQ(f.up(3, 1), 0.25F);
    tf_face_interior_parameters_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 2, 2);
    tf_face_blend_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 2, 2);
    for (int32_t j = 2; j <= 8; ++j) {
        for (int32_t i = 2; i <= 8; ++i) {
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            // Starting from node 1 with step 2, only nodes with both indices odd are element
            // corners. The others keep their filler position and status 0.
            if (i % 2 == 1 && j % 2 == 1) {
                EXPECT_EQ(f.nodes.get(i, j, 1), (point{float(i - 1), float(j - 1), 0.0F}));
                EXPECT_EQ(f.nodes.code(i, j, 1), node_status::on_surface);
            } else {
                EXPECT_EQ(f.nodes.get(i, j, 1), (point{-1.0F, -1.0F, -1.0F}));
                EXPECT_EQ(f.nodes.code(i, j, 1), 0);
            }
        }
    }
}

TEST(TfFaceBlend, SingleIntervalFaceChangesNothing) {
    // Two nodes in i leave no node strictly between the edges, so the whole sequence must leave
    // positions and statuses as they were.
    k_face_setup f(2, 5, {1, 2}, {1, 5});
    f.nodes.fill([](int32_t i, int32_t j, int32_t) { return point{float(i), float(j), 0.0F}; });
    const std::vector<int32_t> before = f.nodes.snapshot();
    const tf_face_bounds full{1, 1, 2, 1, 5};
    f.edge_parameters(full, {1, 1, 2, 1, 2});
    tf_face_interior_parameters_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 1, 1);
    tf_face_blend_k(f.nodes.nodes, full, {f.u.view(), f.v.view()}, 1, 1);
    EXPECT_EQ(f.nodes.snapshot(), before);
}

// A disk region: i along the radius, j along the angle. The angles of the
// v-edges are uneven, so Cartesian chords (2 r sin(dtheta / 2)) and stored
// differences give different parameters; the blend works on (r, theta).
TEST(TfFace2d, DiskChordsAreCartesianAndTheBlendIsInStoredCoordinates) {
    test_regions regions;
    regions.set_map(0, {1, 3, 5});
    regions.set_map(1, {1, 2, 3, 4});
    regions.set_map(2, {-1});
    test_nodes nodes(5, 4, 1, true);
    const float theta[4] = {0.0F, 10.0F, 50.0F, 90.0F};
    nodes.fill([&](int32_t i, int32_t j, int32_t) { return point{float(i), theta[j - 1], 0.0F}; });
    test_reals u(20), v(20);
    const std::vector<float> zero(12, 0.0F);
    const coordinate_frame disk{part_coordinate_kind::cylindrical, 0.017453292F};
    const tf_region_2d full{1, 5, 1, 4};
    // Both directions have several reduced intervals and the stored ratios are all 0, so both use
    // chord lengths. The two-dimensional bounds have no constant index.
    tf_face_edge_parameters_2d(regions.ctx(), disk, nodes.nodes, full, {1, 3, 1, 4}, u.view(), v.view(),
                               {zero, zero, {}, 3, 4, 1}, 1, 1, 1);
    // Chord of an arc on the unit circle with the angles in degrees. The radius cancels once
    // divided by the total, so the edges at i = 1 and i = 5 have the same parameters.
    const auto chord = [](double a, double b) { return 2.0 * std::sin((b - a) * std::numbers::pi / 360.0); };
    const double total = chord(0, 10) + chord(10, 50) + chord(50, 90);
    // The chords give about 0.1130 here, while the stored angles would give 10/90 = 0.1111. The
    // gap is far above the tolerance, so the two measures cannot be confused.
    EXPECT_NEAR(v[nodes.at(1, 2)], chord(0, 10) / total, 2e-6);
    EXPECT_NEAR(v[nodes.at(5, 3)], (chord(0, 10) + chord(10, 50)) / total, 2e-6);
    EXPECT_NEAR(u[nodes.at(3, 1)], 0.5, 2e-6);

    tf_face_interior_parameters_2d(nodes.nodes, full, u.view(), v.view(), 1, 1);
    tf_face_blend_2d(nodes.nodes, full, u.view(), v.view(), 1, 1);
    // Straight edges in (r, theta) with equal spacing on opposite edges: the
    // node lies on the sampled grid, (r, theta) = (i, theta(j)).
    for (int32_t j = 2; j <= 3; ++j) {
        for (int32_t i = 2; i <= 4; ++i) {
            const point p = nodes.get(i, j);
            EXPECT_NEAR(p[0], float(i), 2e-5) << i << "," << j;
            // The angle is checked in degrees, as stored. A blend carried out in Cartesian
            // coordinates would move the nodes off their radius and angle.
            EXPECT_NEAR(p[1], theta[j - 1], 1e-4) << i << "," << j;
            EXPECT_EQ(nodes.code(i, j), node_status::on_surface);
        }
    }
}

// want is the vector from a to b in Cartesian components, whatever the kind of the stored
// coordinates; tol is the absolute size below which a component is expected to become 0.
struct difference_case {
    const char* name;
    part_coordinate_kind kind;
    point a, b;
    double tol;
    std::array<double, 3> want;
};

TEST(NodeDifferenceVector, ConvertsEachKindAndZeroesRoundingDifferences) {
    const double deg = std::numbers::pi / 180.0;
    // The quarter turn goes from (2, 0, 1) to (0, 2, 3), hence (-2, 2, 2). In the fourth case
    // 0.0625 is one float step at 1e6 and lies below 5e-7 x 1e6 = 0.5, so it must vanish even with
    // tolerance 0. In the last case 1e-3 is below 1.5e-3 and is dropped, while 2e-3 is kept.
    const difference_case cases[] = {
        {"cartesian", part_coordinate_kind::cartesian, {1, 2, 3}, {4, 6, 3}, 0.0, {3, 4, 0}},
        {"cylinder quarter turn", part_coordinate_kind::cylindrical, {2, 0, 1}, {2, 90, 3}, 0.0, {-2, 2, 2}},
        {"sphere elevation", part_coordinate_kind::spherical, {1, 0, 0}, {1, 0, 90}, 0.0, {-1, 0, 1}},
        {"difference below 5e-7 of its terms", part_coordinate_kind::cartesian, {1e6F, 0, 0}, {1e6F + 0.0625F, 1, 0},
         0.0, {0, 1, 0}},
        {"difference below the tolerance", part_coordinate_kind::cartesian, {0, 0, 0}, {1e-3F, 2e-3F, 0}, 1.5e-3,
         {0, 2e-3, 0}},
    };
    for (const difference_case& c : cases) {
        SCOPED_TRACE(c.name);
        test_nodes t(2, 1, 1);
        t.set(1, 1, 1, c.a);
        t.set(2, 1, 1, c.b);
        double dx = 0, dy = 0, dz = 0;
        // The first three indices name the starting node (1, 1, 1) and the next three the offset
        // to the other node, here one step in i.
        node_difference_vector({c.kind, static_cast<float>(deg)}, t.nodes, 1, 1, 1, 1, 0, 0, dx, dy, dz, c.tol);
        EXPECT_NEAR(dx, c.want[0], 1e-6);
        EXPECT_NEAR(dy, c.want[1], 1e-6);
        EXPECT_NEAR(dz, c.want[2], 1e-6);
        // A dropped component has to be exactly zero, which the tolerance of the checks above
        // would not prove.
        if (c.want[0] == 0.0) {
            EXPECT_EQ(dx, 0.0);
        }
    }
}

}  // namespace
}  // namespace hf::part
