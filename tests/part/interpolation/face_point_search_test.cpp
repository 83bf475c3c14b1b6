// Face point search: the bucket table against a brute-force sort, the face
// point of uniform, stretched and sheared parameter grids against the
// bilinear combination of the cell that holds the target, the border answers, the
// refusal of short arrays, and the degenerate cell that is not used.
#include "part/interpolation/face_point_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "interpolation_fixture.h"

namespace hf::part {
namespace {

using testing::point;
using testing::test_nodes;

// The k face k = 1 of a part of ni x nj x 2 nodes, with its parameter
// arrays Uk, Vk (ni x nj x 2) and buckets, its grid nodes every step-th
// index.
struct k_face {
    k_face(int32_t ni, int32_t nj, int32_t grid_step = 1)
        : nodes(ni, nj, 2), uk(std::size_t(ni * nj * 2), -9.0), vk(std::size_t(ni * nj * 2), -9.0),
          points(std::size_t(ni * nj)), heads(std::size_t(ni * nj + 2)), step(grid_step) {}

    std::size_t at(int32_t i, int32_t j) const { return std::size_t((i - 1) + nodes.nodes.ni * (j - 1)); }
    int32_t ni() const { return nodes.nodes.ni; }
    int32_t nj() const { return nodes.nodes.nj; }
    int32_t na() const { return (ni() - 1) / step + 1; }
    int32_t nb() const { return (nj() - 1) / step + 1; }

    bool bin() {
        return bin_tf_grid_points(uk, vk, {ni(), nj(), 2, 1, 1, 1, ni(), nj(), 1}, step, na(), nb(), {points, heads});
    }
    tf_face_query_face face() { return {1, na(), nb(), {points, heads}, 1, 1, 1, ni(), nj(), 1}; }
    face_point_status find(double p, double q, tf_face_point& fp) {
        return face_point_at_parameters_k(nodes.nodes, p, uk, q, vk, face(), step, fp);
    }

    test_nodes nodes;
    std::vector<double> uk, vk;
    std::vector<int32_t> points, heads;
    int32_t step = 1;
};

// Parameters along i from the x of the nodes, along j from the y: the
// fractions of a tensor grid, node (i, j) at (xs[i], ys[j], a bump in z).
void fill_tensor_face(k_face& f, const std::vector<double>& xs, const std::vector<double>& ys) {
    for (int32_t j = 1; j <= f.nj(); ++j) {
        for (int32_t i = 1; i <= f.ni(); ++i) {
            const double x = xs[std::size_t(i - 1)], y = ys[std::size_t(j - 1)];
            f.nodes.set(i, j, 1, {float(x), float(y), float(0.1 * i * j)});
            f.uk[f.at(i, j)] = (x - xs.front()) / (xs.back() - xs.front());
            f.vk[f.at(i, j)] = (y - ys.front()) / (ys.back() - ys.front());
        }
    }
}

TEST(FacePointSearch, BucketTableSortsNodesByCell) {
    k_face f(4, 3);
    // Uneven parameters: several nodes share cells, others stay empty.
    fill_tensor_face(f, {0.0, 0.1, 0.2, 1.0}, {0.0, 0.9, 1.0});
    ASSERT_TRUE(f.bin());
    const int32_t na = f.ni(), nb = f.nj();
    // Brute force: every node's cell, nodes in the scan order j, i.
    std::vector<std::vector<int32_t>> expected(std::size_t(na * nb));
    for (int32_t j = 1; j <= nb; ++j) {
        for (int32_t i = 1; i <= na; ++i) {
            const double p = f.uk[f.at(i, j)], q = f.vk[f.at(i, j)];
            const int32_t ca = std::min(int32_t(std::trunc((na - 1) * p)), na - 1);
            const int32_t cb = std::min(int32_t(std::trunc((nb - 1) * q)), nb - 1);
            expected[std::size_t(ca + na * cb)].push_back(int32_t(f.at(i, j)) + 1);
        }
    }
    for (std::size_t c = 0; c < expected.size(); ++c) {
        SCOPED_TRACE("cell " + std::to_string(c));
        std::vector<int32_t> got;
        for (int32_t e = f.heads[c]; e < f.heads[c + 1]; ++e) got.push_back(f.points[std::size_t(e - 1)]);
        EXPECT_EQ(got, expected[c]);
    }
    EXPECT_EQ(f.heads[0], 1);
    EXPECT_EQ(f.heads[std::size_t(na * nb)], na * nb + 1);
}

// For a tensor grid of parameters the cell holding (p, q) is a rectangle
// in parameter space, and the face point is the bilinear combination of its
// nodes at the target's fractions within it.
TEST(FacePointSearch, FacePointIsTheBilinearPointOfTheHoldingCell) {
    const std::vector<double> xs{0.0, 0.5, 0.75, 2.0}, ys{1.0, 1.2, 2.0, 3.5, 4.0};
    k_face f(4, 5);
    fill_tensor_face(f, xs, ys);
    ASSERT_TRUE(f.bin());
    const auto fraction = [](const std::vector<double>& g, double t, std::size_t& c) {
        const double v = g.front() + t * (g.back() - g.front());
        c = 0;
        while (c + 2 < g.size() && v >= g[c + 1]) ++c;
        return (v - g[c]) / (g[c + 1] - g[c]);
    };
    const double targets[][2] = {{0.3, 0.41}, {0.02, 0.97}, {0.8, 0.05}, {1.0, 0.5}, {0.5, 1.0}, {0.0, 0.0},
                                 {0.375, 0.3}};
    for (const auto& t : targets) {
        SCOPED_TRACE(std::to_string(t[0]) + ", " + std::to_string(t[1]));
        std::size_t ca = 0, cb = 0;
        const double a = fraction(xs, t[0], ca), b = fraction(ys, t[1], cb);
        const auto node = [&](std::size_t di, std::size_t dj) {
            return f.nodes.get(int32_t(ca + di + 1), int32_t(cb + dj + 1), 1);
        };
        tf_face_point fp;
        ASSERT_EQ(f.find(t[0], t[1], fp), face_point_status::found_in_cell);
        for (std::size_t c = 0; c < 3; ++c) {
            const double want = (1 - a) * (1 - b) * node(0, 0)[c] + a * (1 - b) * node(1, 0)[c] +
                                a * b * node(1, 1)[c] + (1 - a) * b * node(0, 1)[c];
            EXPECT_NEAR((c == 0 ? fp.x : c == 1 ? fp.y : fp.z), want, 1e-6);
        }
    }
}

// Parameter lines sheared against each other, as on a face whose opposite
// edges are spaced differently: the grid node nearest to a target in
// parameter space is often not a corner of the cell that holds it, so the
// walk has to move, also into the last column. Every target of a lattice
// gets the bilinear point of its holding cell, found here by inverting every
// cell with Newton's method.
TEST(FacePointSearch, ShearedParametersGiveThePointOfTheHoldingCell) {
    const std::vector<std::vector<double>> u_rows{{0, 0.1, 0.2, 0.3, 0.4, 0.5, 1},
                                                  {0, 0.3, 0.45, 0.6, 0.7, 0.8, 1},
                                                  {0, 0.55, 0.65, 0.75, 0.85, 0.92, 1}};
    k_face f(7, 3);
    for (int32_t j = 1; j <= 3; ++j) {
        for (int32_t i = 1; i <= 7; ++i) {
            f.nodes.set(i, j, 1, {float(i + 0.3 * j), float(1.1 * j - 0.05 * i), float(0.1 * i * j)});
            f.uk[f.at(i, j)] = u_rows[std::size_t(j - 1)][std::size_t(i - 1)];
            f.vk[f.at(i, j)] = 0.5 * (j - 1) + (j == 2 ? 0.02 * (i - 4) : 0.0);
        }
    }
    ASSERT_TRUE(f.bin());
    // Local coordinates of (p, q) in the cell with low corner (i, j); false
    // when Newton does not land inside the cell.
    const auto invert = [&](int32_t i, int32_t j, double p, double q, double& a, double& b) {
        const auto par = [&](int32_t di, int32_t dj) {
            return std::array<double, 2>{f.uk[f.at(i + di, j + dj)], f.vk[f.at(i + di, j + dj)]};
        };
        const auto p00 = par(0, 0), p10 = par(1, 0), p11 = par(1, 1), p01 = par(0, 1);
        a = 0.5;
        b = 0.5;
        for (int n = 0; n < 30; ++n) {
            double r[2], da[2], db[2];
            for (std::size_t c = 0; c < 2; ++c) {
                r[c] = (1 - a) * (1 - b) * p00[c] + a * (1 - b) * p10[c] + a * b * p11[c] + (1 - a) * b * p01[c] -
                       (c == 0 ? p : q);
                da[c] = (1 - b) * (p10[c] - p00[c]) + b * (p11[c] - p01[c]);
                db[c] = (1 - a) * (p01[c] - p00[c]) + a * (p11[c] - p10[c]);
            }
            const double det = da[0] * db[1] - da[1] * db[0];
            a -= (r[0] * db[1] - r[1] * db[0]) / det;
            b -= (da[0] * r[1] - da[1] * r[0]) / det;
        }
        return a > -1e-9 && a < 1 + 1e-9 && b > -1e-9 && b < 1 + 1e-9;
    };
    for (int tq = 1; tq < 20; ++tq) {
        for (int tp = 1; tp < 20; ++tp) {
            const double p = 0.05 * tp, q = 0.05 * tq;
            SCOPED_TRACE(std::to_string(p) + ", " + std::to_string(q));
            std::array<double, 3> want{};
            int holding = 0;
            for (int32_t j = 1; j < 3 && holding == 0; ++j) {
                for (int32_t i = 1; i < 7 && holding == 0; ++i) {
                    double a = 0, b = 0;
                    if (!invert(i, j, p, q, a, b)) continue;
                    ++holding;
                    const point n00 = f.nodes.get(i, j, 1), n10 = f.nodes.get(i + 1, j, 1);
                    const point n11 = f.nodes.get(i + 1, j + 1, 1), n01 = f.nodes.get(i, j + 1, 1);
                    for (std::size_t c = 0; c < 3; ++c) {
                        want[c] = (1 - a) * (1 - b) * n00[c] + a * (1 - b) * n10[c] + a * b * n11[c] +
                                  (1 - a) * b * n01[c];
                    }
                }
            }
            ASSERT_EQ(holding, 1);
            tf_face_point fp;
            ASSERT_EQ(f.find(p, q, fp), face_point_status::found_in_cell);
            EXPECT_NEAR(fp.x, want[0], 1e-6);
            EXPECT_NEAR(fp.y, want[1], 1e-6);
            EXPECT_NEAR(fp.z, want[2], 1e-6);
        }
    }
}

TEST(FacePointSearch, TargetsOutsideTheParameterRangeGiveBorderPoints) {
    k_face f(3, 3);
    fill_tensor_face(f, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0});
    ASSERT_TRUE(f.bin());
    tf_face_point fp;
    ASSERT_EQ(f.find(1.4, 0.25, fp), face_point_status::found_in_cell);
    EXPECT_NEAR(fp.x, 2.0, 1e-12);
    EXPECT_NEAR(fp.y, 0.5, 1e-12);
    ASSERT_EQ(f.find(-0.5, -0.5, fp), face_point_status::found_in_cell);
    EXPECT_NEAR(fp.x, 0.0, 1e-12);
    EXPECT_NEAR(fp.y, 0.0, 1e-12);
}

TEST(FacePointSearch, ShortArraysAreRefused) {
    k_face f(3, 3);
    fill_tensor_face(f, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0});
    EXPECT_FALSE(bin_tf_grid_points(f.uk, f.vk, {3, 3, 2, 1, 1, 1, 3, 3, 1}, 1, 3, 3,
                                    {std::span(f.points).first(8), f.heads}));
    EXPECT_FALSE(bin_tf_grid_points(f.uk, f.vk, {3, 3, 2, 1, 1, 1, 3, 3, 1}, 1, 3, 3,
                                    {f.points, std::span(f.heads).first(10)}));
    EXPECT_FALSE(bin_tf_grid_points(std::span(f.uk).first(10), f.vk, {3, 3, 2, 1, 1, 1, 3, 3, 1}, 1, 3, 3,
                                    {f.points, f.heads}));
    EXPECT_FALSE(bin_tf_grid_points(f.uk, f.vk, {3, 3, 2, 1, 1, 1, 3, 4, 1}, 1, 3, 3, {f.points, f.heads}));
    ASSERT_TRUE(f.bin());

    tf_face_point fp{7.0, 8.0, 9.0};
    tf_face_query_face face = f.face();
    EXPECT_EQ(face_point_at_parameters_k(f.nodes.nodes, 0.5, std::span(f.uk).first(17), 0.5, f.vk, face, 1, fp),
              face_point_status::refused);
    face.buckets.heads = std::span(f.heads).first(10);
    EXPECT_EQ(face_point_at_parameters_k(f.nodes.nodes, 0.5, f.uk, 0.5, f.vk, face, 1, fp),
              face_point_status::refused);
    face = f.face();
    face.hi_j = 4;  // beyond the part
    EXPECT_EQ(face_point_at_parameters_k(f.nodes.nodes, 0.5, f.uk, 0.5, f.vk, face, 1, fp),
              face_point_status::refused);
    EXPECT_EQ(fp.x, 7.0);
    EXPECT_EQ(fp.y, 8.0);
    EXPECT_EQ(fp.z, 9.0);
}

// A single cell whose parameter corners lie on one line cannot be inverted.
// Its degenerate answer (s = t = 0.2 for a target a fifth of the box beyond
// it) is no local coordinate: the search reports the nearest grid node
// instead of blending the nodes at (0.2, 0.2).
TEST(FacePointSearch, DegenerateCellIsReportedNotBlended) {
    k_face f(2, 2);
    f.nodes.set(1, 1, 1, {0, 0, 0});
    f.nodes.set(2, 1, 1, {1, 0, 0});
    f.nodes.set(1, 2, 1, {0, 1, 0});
    f.nodes.set(2, 2, 1, {1, 1, 0.5F});
    const double p[] = {0.0, 0.5, 0.5, 1.0}, q[] = {0.0, 0.5, 0.5, 1.0};  // (1,1) (2,1) (1,2) (2,2)
    for (std::size_t n = 0; n < 4; ++n) {
        f.uk[n] = p[n];
        f.vk[n] = q[n];
    }
    ASSERT_TRUE(f.bin());
    tf_face_point fp;
    EXPECT_EQ(f.find(1.2, 1.0, fp), face_point_status::nearest_node);
    EXPECT_EQ(fp.x, 1.0);
    EXPECT_EQ(fp.y, 1.0);
    EXPECT_EQ(fp.z, 0.5);
}

// A target that compares with nothing (NaN) finds no node in any ring: the
// ring search stops once it covers the grid, and the answer is the face's
// first node.
TEST(FacePointSearch, UnorderedTargetEndsAtTheFirstNode) {
    k_face f(3, 4);
    fill_tensor_face(f, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0, 4.0});
    ASSERT_TRUE(f.bin());
    tf_face_point fp;
    EXPECT_EQ(f.find(std::nan(""), 0.5, fp), face_point_status::nearest_node);
    EXPECT_EQ(fp.x, 0.0);
    EXPECT_EQ(fp.y, 0.0);
}

// The i and j members address their own arrays: an i face of 2 x nj x nk
// parameters and a j face of ni x 2 x nk, both at their high bound (m = 2).
TEST(FacePointSearch, IAndJFacesReadTheirOwnArrays) {
    const int32_t n = 3;
    test_nodes nodes(n, n, n);
    nodes.fill([](int32_t i, int32_t j, int32_t k) { return point{float(i), float(j * j), float(k)}; });
    std::vector<double> p(std::size_t(2 * n * n), -5.0), q(p.size(), -5.0);
    std::vector<int32_t> points(std::size_t(n * n)), heads(std::size_t(n * n + 2));
    // Face i = 3 (m = 2): parameters along j from y = j^2, along k uniform.
    for (int32_t k = 1; k <= n; ++k) {
        for (int32_t j = 1; j <= n; ++j) {
            const std::size_t w = std::size_t(1 + 2 * ((j - 1) + n * (k - 1)));
            p[w] = (j * j - 1) / 8.0;
            q[w] = (k - 1) / 2.0;
        }
    }
    ASSERT_TRUE(bin_tf_grid_points(p, q, {2, n, n, 2, 1, 1, 2, n, n}, 1, n, n, {points, heads}));
    tf_face_point fp;
    const tf_face_query_face i_face{2, n, n, {points, heads}, 3, 1, 1, 3, n, n};
    ASSERT_EQ(face_point_at_parameters_i(nodes.nodes, 0.5, p, 0.25, q, i_face, 1, fp),
              face_point_status::found_in_cell);
    EXPECT_NEAR(fp.x, 3.0, 1e-12);
    EXPECT_NEAR(fp.y, 5.0, 1e-12);  // arc length 4 of 8 from y = 1
    EXPECT_NEAR(fp.z, 1.5, 1e-12);

    // Face j = 3 (m = 2): parameters along i and k uniform.
    std::fill(p.begin(), p.end(), -5.0);
    for (int32_t k = 1; k <= n; ++k) {
        for (int32_t i = 1; i <= n; ++i) {
            const std::size_t w = std::size_t((i - 1) + n * (1 + 2 * (k - 1)));
            p[w] = (i - 1) / 2.0;
            q[w] = (k - 1) / 2.0;
        }
    }
    ASSERT_TRUE(bin_tf_grid_points(p, q, {n, 2, n, 1, 2, 1, n, 2, n}, 1, n, n, {points, heads}));
    const tf_face_query_face j_face{2, n, n, {points, heads}, 1, 3, 1, n, 3, n};
    ASSERT_EQ(face_point_at_parameters_j(nodes.nodes, 0.75, p, 0.1, q, j_face, 1, fp),
              face_point_status::found_in_cell);
    EXPECT_NEAR(fp.x, 2.5, 1e-12);
    EXPECT_NEAR(fp.y, 9.0, 1e-12);
    EXPECT_NEAR(fp.z, 1.2, 1e-12);
}

}  // namespace
// The point index gives every query the answer of the ring scan, bit for
// bit: on a face graded hard along one direction and skewed, so that many
// nodes crowd into one bucket and the nearest node is not the one of the
// target's row, on the same face with its grid on every second index, on
// a face whose nodes are shaken in parameter space (twisted cells, where
// the walk ends in a cell of the node it starts from), and on an even face, where targets half way between nodes meet equal
// distances and the order of the scan decides. So does a query from the
// index alone, whether it starts from the answer of the target before it
// in the lattice, as the volume kernel's queries along a grid line do, or
// from an entry far away.
TEST(FacePointSearch, PointIndexAnswersAsTheRingScan) {
    struct grid_case {
        const char* name;
        int32_t na, nb;
        bool graded;
        int32_t step;
        double shake;  // of the parameters, in cells
    };
    const grid_case cases[] = {{"graded and skewed", 9, 40, true, 1, 0.0},
                               {"graded and skewed, every second index", 9, 40, true, 2, 0.0},
                               {"shaken", 12, 12, false, 1, 0.45},
                               {"even", 6, 5, false, 1, 0.0}};
    const auto same = [](face_point_status s1, const tf_face_point& a, face_point_status s2, const tf_face_point& b) {
        return s1 == s2 && std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
               std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y) &&
               std::bit_cast<uint64_t>(a.z) == std::bit_cast<uint64_t>(b.z);
    };
    for (const grid_case& g : cases) {
        SCOPED_TRACE(g.name);
        k_face f(g.step * (g.na - 1) + 1, g.step * (g.nb - 1) + 1, g.step);
        uint32_t seed = 12345;
        const auto shake = [&seed, &g](int32_t cells) {
            seed = seed * 1664525U + 1013904223U;
            return g.shake / (cells - 1) * (double(seed >> 8) / double(1U << 24) * 2.0 - 1.0);
        };
        for (int32_t gb = 0; gb < g.nb; ++gb) {
            for (int32_t ga = 0; ga < g.na; ++ga) {
                const double a = double(ga) / (g.na - 1);
                const double b = g.graded ? (std::pow(1.15, gb) - 1.0) / (std::pow(1.15, g.nb - 1) - 1.0)
                                          : double(gb) / (g.nb - 1);
                const bool inner = ga > 0 && gb > 0 && ga + 1 < g.na && gb + 1 < g.nb;
                const double p = (g.graded ? a * (1.0 - 0.3 * b * (1.0 - a)) : a) + (inner ? shake(g.na) : 0.0);
                const double q = b + (inner ? shake(g.nb) : 0.0);
                const int32_t i = 1 + g.step * ga, j = 1 + g.step * gb;
                f.uk[f.at(i, j)] = p;
                f.vk[f.at(i, j)] = q;
                f.nodes.set(i, j, 1, {float(a + 0.2 * b), float(b * b), float(0.05 * (ga + 1) * (gb + 1))});
            }
        }
        ASSERT_TRUE(f.bin());
        tf_face_point_index index;
        tf_face_query_face indexed = f.face();
        ASSERT_TRUE(build_tf_face_point_index_k(f.nodes.nodes, f.uk, f.vk, indexed, g.step, index));
        indexed.index = &index;
        tf_face_search_hint along;
        int32_t queries = 0;
        for (int32_t m = -3; m <= 63; ++m) {
            for (int32_t n = -3; n <= 123; ++n) {
                const double p = m / 60.0, q = g.graded ? std::pow(n / 120.0, 3.0) : n / 120.0;
                tf_face_point scanned{-1, -1, -1}, found{-1, -1, -1}, seeded{-1, -1, -1}, far_seeded{-1, -1, -1};
                const face_point_status s1 = f.find(p, q, scanned);
                const face_point_status s2 =
                    face_point_at_parameters_k(f.nodes.nodes, p, f.uk, q, f.vk, indexed, g.step, found);
                const face_point_status s3 = face_point_from_index(index, p, q, along, seeded);
                tf_face_search_hint far{int32_t(index.entries.size()) - 1 - (m + n) % 7};
                const face_point_status s4 = face_point_from_index(index, p, q, far, far_seeded);
                ++queries;
                // The nearest node itself, which the walk often hides: the
                // ring scan's rule by brute force.
                const auto cell = [](double v, int32_t n) {
                    const double c = (n - 1) * v;
                    return !(c > 0.0) ? 0 : c >= n - 1 ? n - 1 : int32_t(c);
                };
                std::array<double, 5> want{1e300, 0, 0, 0, 0};  // d, ring, cell row, cell column, node
                int32_t first_ring = 1 << 30;
                for (int32_t pass = 0; pass < 2; ++pass) {
                    for (int32_t gb = 0; gb < g.nb; ++gb) {
                        for (int32_t ga = 0; ga < g.na; ++ga) {
                            const std::size_t w = f.at(1 + g.step * ga, 1 + g.step * gb);
                            const int32_t ea = cell(f.uk[w], g.na), eb = cell(f.vk[w], g.nb);
                            const int32_t ring = std::max(std::abs(ea - cell(p, g.na)), std::abs(eb - cell(q, g.nb)));
                            if (pass == 0) {
                                first_ring = std::min(first_ring, ring);
                                continue;
                            }
                            const double dp = p - f.uk[w], dq = q - f.vk[w];
                            const std::array<double, 5> rank{dp * dp + dq * dq, double(ring), double(eb), double(ea),
                                                             double(ga + g.na * gb)};
                            if (ring <= first_ring + 1 && rank < want) want = rank;
                        }
                    }
                }
                const auto node_of = [&index](const tf_face_search_hint& h) {
                    return h.entry < 0 ? -1.0 : double(index.entries[std::size_t(h.entry)].node);
                };
                EXPECT_EQ(node_of(along), want[4]);
                EXPECT_EQ(node_of(far), want[4]);
                if (!same(s1, scanned, s2, found) || !same(s1, scanned, s3, seeded) ||
                    !same(s1, scanned, s4, far_seeded) || node_of(along) != want[4] || node_of(far) != want[4]) {
                    ADD_FAILURE() << "target " << p << ", " << q;
                    return;
                }
            }
        }
        EXPECT_GT(queries, 8000);
    }
}

// Targets the index does not take (far away or not finite) are refused by
// the query from the index alone, which leaves point and hint alone; the
// face query takes the ring scan for them.
TEST(FacePointSearch, PointIndexRefusesFarTargets) {
    k_face f(3, 3);
    fill_tensor_face(f, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0});
    ASSERT_TRUE(f.bin());
    tf_face_point_index index;
    ASSERT_TRUE(build_tf_face_point_index_k(f.nodes.nodes, f.uk, f.vk, f.face(), 1, index));
    for (const double p : {2.0e6, -1.0e6, std::nan("")}) {
        SCOPED_TRACE(p);
        tf_face_search_hint hint{2};
        tf_face_point fp{7.0, 8.0, 9.0};
        EXPECT_EQ(face_point_from_index(index, p, 0.5, hint, fp), face_point_status::refused);
        EXPECT_EQ(hint.entry, 2);
        EXPECT_EQ(fp.x, 7.0);
    }
}

// A parameter that is not finite leaves the face without an index (its
// queries keep the ring scan).
TEST(FacePointSearch, PointIndexRefusesParametersThatAreNotFinite) {
    k_face f(3, 3);
    fill_tensor_face(f, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0});
    f.uk[f.at(2, 2)] = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(f.bin());
    tf_face_point_index index;
    EXPECT_FALSE(build_tf_face_point_index_k(f.nodes.nodes, f.uk, f.vk, f.face(), 1, index));
    EXPECT_TRUE(index.entries.empty());
    tf_face_search_hint hint;
    tf_face_point fp;
    EXPECT_EQ(face_point_from_index(index, 0.5, 0.5, hint, fp), face_point_status::refused);
}

}  // namespace hf::part
