// Transfinite volume kernel: the face arc-length parameters (chords, index
// fallback, cylindrical and spherical chords), the edge points, and whole
// regions: uniform, sheared and stretched grids reproduced, a moved face
// node against a hand-worked Coons sum, an irregular block relabelled, the
// kernel against its steps one by one, the quadratic step, thin regions and
// refused arguments.
#include "part/interpolation/transfinite_volume.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "interpolation_fixture.h"

namespace hf::part {
namespace {

using testing::point;
using testing::test_nodes;

constexpr float degrees = 0.0174532924F;
constexpr coordinate_frame cartesian_frame{part_coordinate_kind::cartesian, degrees};

// Work arrays of the kernel for a part of ni x nj x nk nodes, filled with a
// marker so that unwritten entries show.
struct volume_work {
    volume_work(int32_t ni, int32_t nj, int32_t nk) {
        const tf_parameter_store_sizes sizes = tf_parameter_store_sizes_for(ni, nj, nk);
        u.assign(std::size_t(sizes.u), -9.0);
        v.assign(std::size_t(sizes.v), -9.0);
        w.assign(std::size_t(sizes.w), -9.0);
        params = split_tf_parameter_stores(u, v, w, ni, nj, nk);
        const int32_t largest = std::max({ni * nj, ni * nk, nj * nk});
        for (std::size_t f = 0; f < 6; ++f) {
            points[f].assign(std::size_t(largest), -1);
            heads[f].assign(std::size_t(largest + 2), -1);
            buckets.faces[f] = {points[f], heads[f]};
        }
    }
    std::vector<double> u, v, w;
    tf_volume_parameters params;
    std::array<std::vector<int32_t>, 6> points, heads;
    tf_volume_buckets buckets;
};

using grid_function = std::function<point(int32_t, int32_t, int32_t)>;

// Nodes of the region's faces from f, every other node at a marker.
void set_region_faces(test_nodes& n, const tf_region_bounds& r, const grid_function& f) {
    n.fill([&](int32_t i, int32_t j, int32_t k) {
        const bool inside = i >= r.i1 && i <= r.i2 && j >= r.j1 && j <= r.j2 && k >= r.k1 && k <= r.k2;
        const bool on_face = i == r.i1 || i == r.i2 || j == r.j1 || j == r.j2 || k == r.k1 || k == r.k2;
        return inside && on_face ? f(i, j, k) : point{-77.0F, -77.0F, -77.0F};
    });
}

void expect_interior(const test_nodes& n, const tf_region_bounds& r, int32_t s, const grid_function& f, float tol) {
    for (int32_t k = r.k1 + s; k < r.k2; k += s) {
        for (int32_t j = r.j1 + s; j < r.j2; j += s) {
            for (int32_t i = r.i1 + s; i < r.i2; i += s) {
                SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k));
                const point got = n.get(i, j, k), want = f(i, j, k);
                EXPECT_NEAR(got[0], want[0], tol);
                EXPECT_NEAR(got[1], want[1], tol);
                EXPECT_NEAR(got[2], want[2], tol);
            }
        }
    }
}

TEST(TransfiniteVolume, LineParametersAreNormalisedChordLengths) {
    struct line_case {
        const char* name;
        coordinate_frame frame;
        std::vector<point> nodes;  // along j on the face i = 1, k = 1
        std::vector<double> want;
    };
    const line_case cases[] = {
        {"cartesian chords", cartesian_frame, {{0, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 6, 0}}, {0, 1 / 6.0, 0.5, 1}},
        {"one point", cartesian_frame, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, {0, 1 / 3.0, 2 / 3.0, 1}},
        {"repeated node", cartesian_frame, {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {0, 4, 0}}, {0, 0.5, 0.5, 1}},
        // r = 1 at theta 0, 90, 180, 270 degrees: equal chords.
        {"cylindrical", {part_coordinate_kind::cylindrical, degrees},
         {{1, 0, 0}, {1, 90, 0}, {1, 180, 0}, {1, 270, 0}}, {0, 1 / 3.0, 2 / 3.0, 1}},
        // rho 2 at phi 0, 30, 90 (z = rho sin phi): chords 4 sin 15 and
        // 4 sin 30 degrees, then a repeated node.
        {"spherical", {part_coordinate_kind::spherical, degrees},
         {{2, 0, 0}, {2, 0, 30}, {2, 0, 90}, {2, 0, 90}},
         {0, 4 * std::sin(std::numbers::pi / 12) / (4 * std::sin(std::numbers::pi / 12) + 2), 1, 1}},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        test_nodes n(2, 4, 2);
        for (int32_t j = 1; j <= 4; ++j) n.set(1, j, 1, c.nodes[std::size_t(j - 1)]);
        std::vector<double> vi(2 * 4 * 2, -9.0), wi(vi.size(), -9.0);
        ASSERT_TRUE(face_arc_parameters_i(c.frame, n.nodes, {1, 1, 1, 4, 1, 1}, vi, wi, 1));
        for (int32_t j = 1; j <= 4; ++j) EXPECT_NEAR(vi[std::size_t(2 * (j - 1))], c.want[std::size_t(j - 1)], 1e-6);
        EXPECT_EQ(vi[0], 0.0);
        EXPECT_EQ(vi[6], 1.0);
        EXPECT_EQ(vi[1], -9.0);  // the face i2 is not touched
    }
}

TEST(TransfiniteVolume, EdgePointBlendsTheBracketingNodes) {
    test_nodes n(4, 2, 2);
    for (int32_t i = 1; i <= 4; ++i) n.set(i, 2, 1, {float(i * i), 1.0F, -float(i)});
    std::vector<double> uj(4 * 2 * 2, -9.0);
    const double s[] = {0.0, 0.2, 0.6, 1.0};
    for (int32_t i = 1; i <= 4; ++i) uj[std::size_t((i - 1) + 4 * 1)] = s[i - 1];  // uj(i, 2, 1)
    struct edge_case {
        double t;
        double x;  // expected
    };
    const edge_case cases[] = {{-0.1, 1.0}, {0.0, 1.0}, {0.1, 2.5}, {0.2, 4.0}, {0.5, 4 + 0.75 * 5}, {1.0, 16.0},
                               {1.5, 16.0}};
    for (const edge_case& c : cases) {
        SCOPED_TRACE(c.t);
        tf_face_point p;
        ASSERT_TRUE(edge_point_at_parameter_i(n.nodes, c.t, uj, {2, 1, 4, 2, 1}, 1, p));
        EXPECT_NEAR(p.x, c.x, 1e-12);
        EXPECT_EQ(p.y, 1.0);
    }
    tf_face_point p{5, 5, 5};
    EXPECT_FALSE(edge_point_at_parameter_i(n.nodes, 0.5, uj, {2, 1, 5, 2, 1}, 1, p));
    EXPECT_FALSE(edge_point_at_parameter_i(n.nodes, 0.5, std::span(uj).first(10), {2, 1, 4, 2, 1}, 1, p));
    EXPECT_EQ(p.x, 5.0);
}

// Grids that the kernel must reproduce: an affine image of a uniform grid
// and a tensor grid with uneven spacing in every direction (the arc-length
// parameters then differ from the index fractions).
TEST(TransfiniteVolume, ReproducesAffineAndStretchedGrids) {
    const std::vector<float> xs{0, 0.1F, 0.35F, 0.5F, 1.2F, 2.0F}, ys{-1, -0.8F, 0, 2.5F, 3}, zs{5, 5.5F, 7, 7.25F};
    struct grid_case {
        const char* name;
        grid_function f;
    };
    const grid_case cases[] = {
        {"uniform", [](int32_t i, int32_t j, int32_t k) { return point{float(i), 0.5F * j, 2.0F * k}; }},
        {"sheared",
         [](int32_t i, int32_t j, int32_t k) {
             return point{1.0F * i + 0.25F * j, 0.5F * j - 0.125F * k, 0.75F * k + 0.5F * i};
         }},
        {"stretched",
         [&](int32_t i, int32_t j, int32_t k) {
             return point{xs[std::size_t(i - 1)], ys[std::size_t(j - 1)], zs[std::size_t(k - 1)]};
         }},
    };
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.name);
        test_nodes n(6, 5, 4);
        const tf_region_bounds r{1, 1, 1, 6, 5, 4};
        set_region_faces(n, r, c.f);
        volume_work work(6, 5, 4);
        ASSERT_EQ(tf_interpolate_volume(cartesian_frame, n.nodes, work.params, r, work.buckets, 1),
                  tf_volume_status::placed);
        expect_interior(n, r, 1, c.f, 2e-6F);
    }
}

// A unit cube of 3 x 3 x 3 nodes (spacing 0.5) whose k1 face centre node
// moved to x = 0.3 within its face. By hand: Uk(2,2,1) = 0.3, every other
// parameter the index fraction, so the node (2,2,2) has u = 0.5 + 0.5
// (0.3 + 0.5) - 0.5 = 0.4, v = w = 0.5; the k1 face point at (0.4, 0.5) is
// (0.4, 0.5, 0) on the moved node's grid line, the other faces and edges
// are uniform, and the Coons sum gives (0.4, 0.5, 0.5).
TEST(TransfiniteVolume, MovedFaceNodeGivesTheHandWorkedCoonsPoint) {
    test_nodes n(3, 3, 3);
    const tf_region_bounds r{1, 1, 1, 3, 3, 3};
    const grid_function cube = [](int32_t i, int32_t j, int32_t k) {
        return point{0.5F * (i - 1), 0.5F * (j - 1), 0.5F * (k - 1)};
    };
    set_region_faces(n, r, cube);
    n.set(2, 2, 1, {0.3F, 0.5F, 0.0F});
    volume_work work(3, 3, 3);
    ASSERT_EQ(tf_interpolate_volume(cartesian_frame, n.nodes, work.params, r, work.buckets, 1),
              tf_volume_status::placed);
    EXPECT_NEAR(work.params.uk[std::size_t(1 + 3 * 1)], 0.3, 1e-7);  // uk(2, 2, 1)
    EXPECT_NEAR(work.params.vk[std::size_t(1 + 3 * 1)], 0.5, 1e-7);  // vk(2, 2, 1)
    const point p = n.get(2, 2, 2);
    EXPECT_NEAR(p[0], 0.4F, 1e-6F);
    EXPECT_NEAR(p[1], 0.5F, 1e-6F);
    EXPECT_NEAR(p[2], 0.5F, 1e-6F);
}

// A block whose every face grid line has its own spacing and whose faces
// are curved, so that no term of the blended parameters or of the Coons
// sum vanishes. Relabelling the nodes (an index reversed, two indices
// swapped) relabels the interior the same way: each reversal or swap moves
// the work onto the other end or the other direction's formula, so a term
// taken at the wrong end or from the wrong direction shows as a difference.
TEST(TransfiniteVolume, IrregularBlockCommutesWithReversalsAndSwaps) {
    constexpr int32_t ni = 6, nj = 5, nk = 7;
    const auto block = [](int32_t i, int32_t j, int32_t k) {
        const double a = (i - 1) / double(ni - 1), b = (j - 1) / double(nj - 1), c = (k - 1) / double(nk - 1);
        const double pi = std::numbers::pi;
        return point{float(2.0 * std::pow(a, 1.0 + 0.6 * b + 0.5 * c) + 0.2 * b * c),
                     float(1.5 * std::pow(b, 1.0 + 0.5 * c + 0.4 * a) + 0.15 * std::sin(pi * a)),
                     float(std::pow(c, 1.0 + 0.4 * a + 0.3 * b) + 0.1 * a * b + 0.2 * std::sin(pi * b) * (1 - a))};
    };
    using index3 = std::array<int32_t, 3>;
    struct relabel {
        const char* name;
        index3 dims;  // of the relabelled block
        // The relabelled block's node (i, j, k) is the block's node source(i, j, k).
        std::function<index3(int32_t, int32_t, int32_t)> source;
    };
    const relabel cases[] = {
        {"i reversed", {ni, nj, nk}, [](int32_t i, int32_t j, int32_t k) { return index3{ni + 1 - i, j, k}; }},
        {"j reversed", {ni, nj, nk}, [](int32_t i, int32_t j, int32_t k) { return index3{i, nj + 1 - j, k}; }},
        {"k reversed", {ni, nj, nk}, [](int32_t i, int32_t j, int32_t k) { return index3{i, j, nk + 1 - k}; }},
        {"i and j swapped", {nj, ni, nk}, [](int32_t i, int32_t j, int32_t k) { return index3{j, i, k}; }},
        {"j and k swapped", {ni, nk, nj}, [](int32_t i, int32_t j, int32_t k) { return index3{i, k, j}; }},
        {"i and k swapped", {nk, nj, ni}, [](int32_t i, int32_t j, int32_t k) { return index3{k, j, i}; }},
    };
    test_nodes base(ni, nj, nk);
    const tf_region_bounds whole{1, 1, 1, ni, nj, nk};
    set_region_faces(base, whole, block);
    volume_work work(ni, nj, nk);
    ASSERT_EQ(tf_interpolate_volume(cartesian_frame, base.nodes, work.params, whole, work.buckets, 1),
              tf_volume_status::placed);
    for (const relabel& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [di, dj, dk] = c.dims;
        test_nodes n(di, dj, dk);
        const tf_region_bounds r{1, 1, 1, di, dj, dk};
        set_region_faces(n, r, [&](int32_t i, int32_t j, int32_t k) {
            const index3 s = c.source(i, j, k);
            return block(s[0], s[1], s[2]);
        });
        volume_work relabelled(di, dj, dk);
        ASSERT_EQ(tf_interpolate_volume(cartesian_frame, n.nodes, relabelled.params, r, relabelled.buckets, 1),
                  tf_volume_status::placed);
        expect_interior(n, r, 1, [&](int32_t i, int32_t j, int32_t k) {
            const index3 s = c.source(i, j, k);
            return base.get(s[0], s[1], s[2]);
        }, 1e-5F);
    }
}

// The kernel's answer, bit for bit, against its steps taken one by one
// through the public searches: the blended parameters, the twelve edge
// points by bisection, the six face points by the ring scan over the
// buckets, and the Coons sum in the formula's order. The block is curved,
// graded hard along k and sheared, so that the face queries along a grid
// line start from answers that move, and it runs on one worker and on
// three.
TEST(TransfiniteVolume, KernelAnswersAsItsStepsOneByOne) {
    constexpr int32_t ni = 7, nj = 6, nk = 12;
    const auto block = [](int32_t i, int32_t j, int32_t k) {
        const double a = (i - 1) / double(ni - 1), b = (j - 1) / double(nj - 1);
        const double c = (std::pow(1.3, k - 1) - 1.0) / (std::pow(1.3, nk - 1) - 1.0);
        const double pi = std::numbers::pi;
        return point{float(2.0 * std::pow(a, 1.0 + 0.6 * b + 0.5 * c) + 0.3 * b * c + 0.1 * c),
                     float(1.5 * std::pow(b, 1.0 + 0.5 * c + 0.4 * a) + 0.15 * std::sin(pi * a)),
                     float(c + 0.1 * a * b + 0.2 * std::sin(pi * b) * (1 - a))};
    };
    const tf_region_bounds r{1, 1, 1, ni, nj, nk};
    for (const int32_t threads : {1, 3}) {
        SCOPED_TRACE(threads);
        test_nodes n(ni, nj, nk);
        set_region_faces(n, r, block);
        volume_work work(ni, nj, nk);
        ASSERT_EQ(tf_interpolate_volume(cartesian_frame, n.nodes, work.params, r, work.buckets, 1, threads),
                  tf_volume_status::placed);
        const tf_volume_parameters& pr = work.params;
        const auto at = [](int32_t d1, int32_t d2, int32_t a, int32_t b, int32_t c) {
            return std::size_t((a - 1) + d1 * ((b - 1) + d2 * (c - 1)));
        };
        const auto Vi = [&](int32_t m, int32_t j, int32_t k) { return pr.vi[at(2, nj, m, j, k)]; };
        const auto Wi = [&](int32_t m, int32_t j, int32_t k) { return pr.wi[at(2, nj, m, j, k)]; };
        const auto Uj = [&](int32_t i, int32_t m, int32_t k) { return pr.uj[at(ni, 2, i, m, k)]; };
        const auto Wj = [&](int32_t i, int32_t m, int32_t k) { return pr.wj[at(ni, 2, i, m, k)]; };
        const auto Uk = [&](int32_t i, int32_t j, int32_t m) { return pr.uk[at(ni, nj, i, j, m)]; };
        const auto Vk = [&](int32_t i, int32_t j, int32_t m) { return pr.vk[at(ni, nj, i, j, m)]; };
        const tf_face_buckets* fb = work.buckets.faces.data();
        const std::array<tf_face_query_face, 6> faces{{
            {1, nj, nk, fb[0], 1, 1, 1, 1, nj, nk},
            {1, ni, nk, fb[1], 1, 1, 1, ni, 1, nk},
            {1, ni, nj, fb[2], 1, 1, 1, ni, nj, 1},
            {2, nj, nk, fb[3], ni, 1, 1, ni, nj, nk},
            {2, ni, nk, fb[4], 1, nj, 1, ni, nj, nk},
            {2, ni, nj, fb[5], 1, 1, nk, ni, nj, nk},
        }};
        std::array<tf_face_point, 8> corner{};
        for (int c = 0; c < 8; ++c) {
            const point p = n.get(c % 2 == 0 ? 1 : ni, c / 2 % 2 == 0 ? 1 : nj, c / 4 == 0 ? 1 : nk);
            corner[std::size_t(c)] = {double{p[0]}, double{p[1]}, double{p[2]}};
        }
        int32_t differing = 0;
        for (int32_t k = 2; k < nk; ++k) {
            for (int32_t j = 2; j < nj; ++j) {
                for (int32_t i = 2; i < ni; ++i) {
                    const double xi = (i - 1) / double(ni - 1), eta = (j - 1) / double(nj - 1);
                    const double zeta = (k - 1) / double(nk - 1);
                    const double u = (1.0 - eta) * Uj(i, 1, k) + eta * Uj(i, 2, k) + (1.0 - zeta) * Uk(i, j, 1) +
                                     zeta * Uk(i, j, 2) - (1.0 - zeta) * ((1.0 - eta) * Uj(i, 1, 1) + eta * Uj(i, 2, 1)) -
                                     zeta * ((1.0 - eta) * Uj(i, 1, nk) + eta * Uj(i, 2, nk));
                    const double v = (1.0 - xi) * Vi(1, j, k) + xi * Vi(2, j, k) + (1.0 - zeta) * Vk(i, j, 1) +
                                     zeta * Vk(i, j, 2) - (1.0 - zeta) * ((1.0 - xi) * Vi(1, j, 1) + xi * Vi(2, j, 1)) -
                                     zeta * ((1.0 - xi) * Vi(1, j, nk) + xi * Vi(2, j, nk));
                    const double w = (1.0 - xi) * Wi(1, j, k) + xi * Wi(2, j, k) + (1.0 - eta) * Wj(i, 1, k) +
                                     eta * Wj(i, 2, k) - (1.0 - eta) * ((1.0 - xi) * Wi(1, 1, k) + xi * Wi(2, 1, k)) -
                                     eta * ((1.0 - xi) * Wi(1, nj, k) + xi * Wi(2, nj, k));
                    std::array<tf_face_point, 4> ei{}, ej{}, ek{};
                    for (int c = 0; c < 2; ++c) {
                        for (int b = 0; b < 2; ++b) {
                            const auto e = std::size_t(b + 2 * c);
                            const int32_t jb = b == 0 ? 1 : nj, ib = b == 0 ? 1 : ni;
                            const int32_t kc = c == 0 ? 1 : nk, jc = c == 0 ? 1 : nj;
                            ASSERT_TRUE(edge_point_at_parameter_i(n.nodes, u, pr.uj, {b + 1, 1, ni, jb, kc}, 1, ei[e]));
                            ASSERT_TRUE(edge_point_at_parameter_j(n.nodes, v, pr.vi, {b + 1, 1, nj, ib, kc}, 1, ej[e]));
                            ASSERT_TRUE(edge_point_at_parameter_k(n.nodes, w, pr.wi, {b + 1, 1, nk, ib, jc}, 1, ek[e]));
                        }
                    }
                    std::array<tf_face_point, 6> fp{};
                    for (std::size_t f = 0; f < 6; ++f) {
                        face_point_status st = face_point_status::refused;
                        if (f % 3 == 0) st = face_point_at_parameters_i(n.nodes, v, pr.vi, w, pr.wi, faces[f], 1, fp[f]);
                        if (f % 3 == 1) st = face_point_at_parameters_j(n.nodes, u, pr.uj, w, pr.wj, faces[f], 1, fp[f]);
                        if (f % 3 == 2) st = face_point_at_parameters_k(n.nodes, u, pr.uk, v, pr.vk, faces[f], 1, fp[f]);
                        ASSERT_NE(st, face_point_status::refused);
                    }
                    const std::array<double, 3> t{u, v, w};
                    const auto component = [&](double tf_face_point::*axis) {
                        double p = (1.0 - u) * (fp[0].*axis) + u * (fp[3].*axis) + (1.0 - v) * (fp[1].*axis) +
                                   v * (fp[4].*axis) + (1.0 - w) * (fp[2].*axis) + w * (fp[5].*axis);
                        p -= (1.0 - v) * (1.0 - w) * (ei[0].*axis) + v * (1.0 - w) * (ei[1].*axis) +
                             (1.0 - v) * w * (ei[2].*axis) + v * w * (ei[3].*axis);
                        p -= (1.0 - u) * (1.0 - w) * (ej[0].*axis) + u * (1.0 - w) * (ej[1].*axis) +
                             (1.0 - u) * w * (ej[2].*axis) + u * w * (ej[3].*axis);
                        p -= (1.0 - u) * (1.0 - v) * (ek[0].*axis) + u * (1.0 - v) * (ek[1].*axis) +
                             (1.0 - u) * v * (ek[2].*axis) + u * v * (ek[3].*axis);
                        for (int c = 0; c < 8; ++c) {
                            const double l0 = c % 2 == 0 ? 1.0 - t[0] : t[0];
                            const double l1 = c / 2 % 2 == 0 ? 1.0 - t[1] : t[1];
                            const double l2 = c / 4 == 0 ? 1.0 - t[2] : t[2];
                            p += l0 * l1 * l2 * (corner[std::size_t(c)].*axis);
                        }
                        return static_cast<float>(p);
                    };
                    const point got = n.get(i, j, k);
                    const point want{component(&tf_face_point::x), component(&tf_face_point::y),
                                     component(&tf_face_point::z)};
                    for (std::size_t c = 0; c < 3; ++c) {
                        if (std::bit_cast<uint32_t>(got[c]) != std::bit_cast<uint32_t>(want[c])) ++differing;
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Quadratic elements: a region on odd indices, step 2. Only the corner
// interior nodes are written; the nodes in between keep their marker.
TEST(TransfiniteVolume, QuadraticStepSkipsTheNodesInBetween) {
    test_nodes n(7, 5, 5);
    const tf_region_bounds r{1, 1, 1, 7, 5, 5};
    const grid_function f = [](int32_t i, int32_t j, int32_t k) {
        return point{0.25F * i * i, float(j) + 0.1F * k, float(k)};
    };
    set_region_faces(n, r, f);
    volume_work work(7, 5, 5);
    ASSERT_EQ(tf_interpolate_volume(cartesian_frame, n.nodes, work.params, r, work.buckets, 2),
              tf_volume_status::placed);
    expect_interior(n, r, 2, f, 3e-6F);
    for (const auto& even : {std::array<int32_t, 3>{2, 3, 3}, {3, 2, 3}, {3, 3, 2}, {4, 4, 4}}) {
        EXPECT_EQ(n.get(even[0], even[1], even[2])[0], -77.0F);
    }
}

// One step thick in k: nothing inside is written, but the parameters and
// buckets of the faces are, with the last parameter of each line exactly 1.
TEST(TransfiniteVolume, ThinRegionFillsArraysOnly) {
    test_nodes n(4, 4, 3);
    const tf_region_bounds r{1, 1, 2, 4, 4, 3};
    set_region_faces(n, r, [](int32_t i, int32_t j, int32_t k) { return point{0.3F * i, 0.7F * j * j, float(k)}; });
    const std::vector<int32_t> before = n.snapshot();
    volume_work work(4, 4, 3);
    ASSERT_EQ(tf_interpolate_volume(cartesian_frame, n.nodes, work.params, r, work.buckets, 1),
              tf_volume_status::placed);
    EXPECT_EQ(n.snapshot(), before);
    for (int32_t k = 2; k <= 3; ++k) {
        for (int32_t m = 1; m <= 2; ++m) {
            EXPECT_EQ(work.params.vi[std::size_t((m - 1) + 2 * (3 + 4 * (k - 1)))], 1.0);  // vi(m, 4, k)
            EXPECT_EQ(work.params.vi[std::size_t((m - 1) + 2 * (0 + 4 * (k - 1)))], 0.0);  // vi(m, 1, k)
        }
    }
    EXPECT_EQ(work.heads[2][0], 1);
    EXPECT_EQ(work.heads[2][16], 17);  // k1 face: 16 nodes sorted
}

TEST(TransfiniteVolume, UnusableArgumentsAreRefused) {
    struct refusal {
        const char* name;
        tf_region_bounds r;
        int32_t step;
        bool short_parameters;
        bool short_buckets;
    };
    const refusal cases[] = {
        {"flat region", {1, 1, 1, 4, 4, 1}, 1, false, false},
        {"reversed bounds", {4, 1, 1, 1, 4, 4}, 1, false, false},
        {"beyond the part", {1, 1, 1, 5, 4, 4}, 1, false, false},
        {"extent not a whole number of steps", {1, 1, 1, 4, 4, 4}, 2, false, false},
        {"step zero", {1, 1, 1, 4, 4, 4}, 0, false, false},
        {"short parameter store", {1, 1, 1, 4, 4, 4}, 1, true, false},
        {"short buckets", {1, 1, 1, 4, 4, 4}, 1, false, true},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        test_nodes n(4, 4, 4);
        n.fill([](int32_t i, int32_t j, int32_t k) { return point{float(i), float(j), float(k)}; });
        const std::vector<int32_t> before = n.snapshot();
        volume_work work(4, 4, 4);
        const std::vector<double> u_before = work.u;
        if (c.short_parameters) work.params.wj = work.params.wj.first(10);
        if (c.short_buckets) work.buckets.faces[4].heads = work.buckets.faces[4].heads.first(16);
        EXPECT_EQ(tf_interpolate_volume(cartesian_frame, n.nodes, work.params, c.r, work.buckets, c.step),
                  tf_volume_status::refused);
        EXPECT_EQ(n.snapshot(), before);
        EXPECT_EQ(work.u, u_before);
    }
}

}  // namespace
}  // namespace hf::part
