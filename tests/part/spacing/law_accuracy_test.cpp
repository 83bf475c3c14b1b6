// Node distributions held true at every count: each law over 10 to 1e6
// elements against a reference worked out here in long double, node by node
// within half a float32 spacing, in order, inside the edge and with the end
// nodes untouched.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../interpolation/interpolation_fixture.h"
#include "part/curve_placement/curve_node_distribution.h"
#include "part/interpolation/block_interpolation.h"
#include "part/interpolation/line_nodes.h"
#include "part/spacing/distribution_functions.h"
#include "part/spacing/edge_distribution.h"
#include "run/command_io.h"
#include "spaced_part_fixture.h"

namespace hf::part {
namespace {

using real = long double;

// Fractions of the line at every node from element lengths: their sums over the whole.
std::vector<real> fractions_of(const std::vector<real>& lengths) {
    std::vector<real> f{0.0L};
    real sum = 0.0L;
    for (real l : lengths) f.push_back(sum += l);
    for (real& v : f) v /= sum;
    f.back() = 1.0L;
    return f;
}

// Elements growing by r from the first node.
std::vector<real> growing(int64_t elements, real r) {
    std::vector<real> l;
    for (int64_t e = 0; e < elements; ++e) l.push_back(std::pow(r, static_cast<real>(e)));
    return l;
}

// Elements growing by r1 from the first node and by r2 from the last
// towards the middle: two equal middle elements for an even count, one for
// an odd count, which continues the growth from both ends.
std::vector<real> growing_from_both_ends(int64_t elements, real r1, real r2) {
    const int64_t p = (elements + 1) / 2;  // from the first node, the middle included
    const int64_t q = elements / 2;        // from the last node
    const real middle = std::pow(r1, static_cast<real>(p - 1));
    const real last = elements % 2 == 0 ? middle / std::pow(r2, static_cast<real>(q - 1))
                                         : middle / std::pow(r2, static_cast<real>(q));
    std::vector<real> l = growing(p, r1);
    for (int64_t e = q - 1; e >= 0; --e) l.push_back(last * std::pow(r2, static_cast<real>(e)));
    return l;
}

// The root of an increasing f between lo and hi, halved until they meet.
real root_of(const std::function<real(real)>& f, real lo, real hi) {
    for (int step = 0; step < 400; ++step) {
        const real mid = (lo + hi) / 2;
        if (mid == lo || mid == hi) break;
        (f(mid) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// 1 + r + ... + r^(count - 1), in closed form.
real geometric_sum(real r, int64_t count) {
    if (r == 1.0L) return static_cast<real>(count);
    return (std::pow(r, static_cast<real>(count)) - 1.0L) / (r - 1.0L);
}

// A first element of `first` over a line of `length`.
std::vector<real> first_thickness(int64_t elements, real first, real length) {
    auto f = [&](real r) { return first * geometric_sum(r, elements) - length; };
    return growing(elements, root_of(f, 1.0L, 64.0L));
}

// A first element of t1 and a last of t2: the first half (the middle
// included) grows by x, the last by s x, s making the halves meet.
std::vector<real> both_thicknesses(int64_t elements, real t1, real t2, real length) {
    const int64_t p = (elements + 1) / 2, q = elements / 2;
    const real s = std::pow(t1 / t2, 1.0L / static_cast<real>(p - 1));
    auto f = [&](real x) { return t1 * geometric_sum(x, p) + t2 * geometric_sum(s * x, q) - length; };
    const real x = root_of(f, 0.5L, 64.0L);
    std::vector<real> l = growing_from_both_ends(elements, x, s * x);
    const real scale = t1 / l.front();
    for (real& v : l) v *= scale;
    return l;
}

// The density of the nds case: linear between the points (0, 1), (0.35, 4), (1, 2).
constexpr float density_x[] = {0.0F, 0.35F, 1.0F};
constexpr float density_y[] = {1.0F, 4.0F, 2.0F};

// Fractions giving each element the same area under the density.
std::vector<real> density_fractions(int64_t elements) {
    auto area_to = [](real x) {
        real a = 0.0L;
        for (int p = 1; p < 3; ++p) {
            const real x0 = density_x[p - 1], x1 = density_x[p], y0 = density_y[p - 1], y1 = density_y[p];
            const real e = std::min(x, x1);
            if (e <= x0) break;
            const real y = y0 + (y1 - y0) * (e - x0) / (x1 - x0);
            a += (e - x0) * (y0 + y) / 2;
        }
        return a;
    };
    const real total = area_to(1.0L);
    std::vector<real> f;
    for (int64_t k = 0; k <= elements; ++k) {
        const real target = total * static_cast<real>(k) / static_cast<real>(elements);
        f.push_back(root_of([&](real x) { return area_to(x) - target; }, 0.0L, 1.0L));
    }
    f.front() = 0.0L;
    f.back() = 1.0L;
    return f;
}

// Half the gap between the two floats around v.
real half_spacing(real v) {
    const auto f = static_cast<float>(v);
    const float below = static_cast<real>(f) <= v ? f : std::nextafter(f, -INFINITY);
    return (static_cast<real>(std::nextafter(below, INFINITY)) - static_cast<real>(below)) / 2;
}

// Each coordinate of node k of a line from a to b against a + f_k (b - a),
// within `bound` half spacings.
void expect_true_line(const std::function<std::array<float, 3>(int64_t)>& node, const std::array<float, 3>& a,
                      const std::array<float, 3>& b, const std::vector<real>& f, real bound = 1.0L) {
    const auto n = static_cast<int64_t>(f.size()) - 1;
    EXPECT_EQ(node(0), a);
    EXPECT_EQ(node(n), b);
    int64_t off = 0, reversed = 0, worst_at = 0;
    real worst = 0.0L;
    for (int64_t k = 1; k < n; ++k) {
        const std::array<float, 3> p = node(k), before = node(k - 1);
        for (std::size_t c = 0; c < 3; ++c) {
            const real want = a[c] + f[static_cast<std::size_t>(k)] * (static_cast<real>(b[c]) - a[c]);
            // The law evaluated in double carries double's own rounding,
            // which near a coordinate of 0 is more than half its spacing.
            const real slack = 1e-15L * (std::fabs(static_cast<real>(a[c])) + std::fabs(static_cast<real>(b[c])));
            const real miss = std::max(std::fabs(p[c] - want) - slack, 0.0L) / half_spacing(want);
            if (miss > worst) worst_at = k;
            worst = std::max(worst, miss);
            if (miss > bound + 1e-6L) ++off;
            const float step = p[c] - before[c], whole = b[c] - a[c];
            if (step * whole < 0.0F || (p[c] - a[c]) * (b[c] - p[c]) < 0.0F) ++reversed;
        }
    }
    EXPECT_EQ(off, 0) << "worst " << static_cast<double>(worst) << " half spacings, at node " << worst_at << " of "
                      << n;
    EXPECT_EQ(reversed, 0) << "coordinates out of order or outside the edge";
}

// The plain block's edges: uniform and geometric lines through the line
// operation, on a skewed edge whose z stays.
TEST(LineNodes, EveryNodeTrueAtEveryCount) {
    const struct {
        float ratio;
        int32_t elements;
    } cases[] = {{1.0F, 10},      {1.0F, 1000},     {1.0F, 100000},    {1.0F, 1000000}, {1.2F, 10},
                 {1.002F, 1000},  {1.00004F, 100000}, {0.99996F, 100000}, {0.8F, 10},
                 {1.000004F, 1000000}};
    const std::array<float, 3> a{0.3F, -1.2F, 2.5F}, b{1.9F, 0.7F, 2.5F};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + " over " + std::to_string(c.elements));
        testing::test_nodes line(c.elements + 1, 1, 1);
        line.set(1, 1, 1, a);
        line.set(c.elements + 1, 1, 1, b);
        bool reverse = false;
        line_spacing spacing = edge_line_spacing(c.ratio, c.elements, reverse);
        spacing.same = {0, 0, 1};
        if (reverse) {
            interpolate_line_nodes_i(line.nodes, c.elements + 1, 1, -1, 1, 1, spacing);
        } else {
            interpolate_line_nodes_i(line.nodes, 1, c.elements + 1, 1, 1, 1, spacing);
        }
        const std::vector<real> f = fractions_of(growing(c.elements, c.ratio));
        expect_true_line([&](int64_t k) { return line.get(static_cast<int32_t>(k + 1), 1); }, a, b, f);
    }
}

class LawAccuracy : public testing_support::spaced_part_test {
protected:
    // A part whose i-edges have `elements`, the one at j, k = 1 from x 0.3 to 1.9.
    void make_edge(int32_t elements) {
        // Room for the longest edge, four node arrays of its four lines; make_part reuses it.
        if (!ws.is_allocated()) {
            ASSERT_TRUE(ws.allocate(20 * 100'001 + 400'000));
        }
        // Two reduced intervals: a res line of one is left to the block's ratio table.
        std::vector<float> xs(static_cast<std::size_t>(elements) + 1, 0.0F);
        const int32_t middle = elements / 2 + 1;
        xs.front() = x0;
        xs[static_cast<std::size_t>(middle - 1)] = (x0 + x1) / 2;
        xs.back() = x1;
        make_part({1, middle, elements + 1}, {1, 2}, {1, 2}, xs, {0.0F, 1.0F}, {0.0F, 1.0F});
    }
    void add_density_function() {
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::distribution_functions, 5));
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::distribution_function_points, 6));
        auto headers = ws.array(run::ws_slot::distribution_functions);
        headers[0] = 2;  // a list of point pairs
        headers[1] = 0;
        headers[2] = 3;
        auto points = ws.array(run::ws_slot::distribution_function_points);
        for (std::size_t p = 0; p < 3; ++p) {
            points[2 * p] = testing_support::real_bits(density_x[p]);
            points[2 * p + 1] = testing_support::real_bits(density_y[p]);
        }
    }
    void distribute() {
        attribute_reader attributes(ws, space, table);
        edge_distribution_context c{ctx(), io, attributes};
        c.characteristic_length = 1.0F;
        c.density_functions = distribution_functions_of(ws, 1);
        part_node_arrays n = nodes();
        edge_spacing_ratio_tables ratios = edge_spacing_ratios_of(ws, space, 3);
        ASSERT_EQ(distribute_edge_nodes(c, n, ratios), edge_pass_status::done);
    }
    static constexpr float x0 = 0.3F, x1 = 1.9F;
};

// The spacing commands along an edge: the law, then the iteration that
// holds a straight edge to it.
TEST_F(LawAccuracy, EveryNodeTrueAtEveryCount) {
    enum class law { res, as, drs, das, nds };
    const struct {
        law kind;
        float v1, v2;
    } laws[] = {{law::res, 1.00004F, 0}, {law::res, 0.99996F, 0}, {law::as, 1e-6F, 0},
                {law::drs, 1.0001F, 1.0002F}, {law::das, 1e-5F, 3e-5F}, {law::nds, 0, 0}};
    const real length = static_cast<real>(x1) - x0;
    for (const auto& l : laws) {
        for (int32_t elements : {10, 1000, 100000}) {
            SCOPED_TRACE("law " + std::to_string(static_cast<int>(l.kind)) + " over " + std::to_string(elements));
            make_edge(elements);
            const region_bound_block edge{1, 1, 1, 3, 1, 1};
            std::vector<real> f;
            switch (l.kind) {
            case law::res:
                add_res(edge, l.v1);
                f = fractions_of(growing(elements, l.v1));
                break;
            case law::as:
                add_as(edge, l.v1);
                f = fractions_of(first_thickness(elements, l.v1, length));
                break;
            case law::drs:
                add_drs(edge, l.v1, l.v2);
                f = fractions_of(growing_from_both_ends(elements, l.v1, l.v2));
                break;
            case law::das:
                add_record(12, edge, {testing_support::real_bits(l.v1), 1, 3, testing_support::real_bits(l.v2)}, 10);
                f = fractions_of(both_thicknesses(elements, l.v1, l.v2, length));
                break;
            case law::nds:
                add_density_function();
                add_nds(edge, 1);
                f = density_fractions(elements);
                break;
            }
            distribute();
            expect_true_line([&](int64_t k) {
                const auto I = static_cast<int32_t>(k + 1);
                return std::array<float, 3>{x(I, 1, 1), y(I, 1, 1), z(I, 1, 1)};
            }, {x0, 0, 0}, {x1, 0, 0}, f);
        }
    }
}

// The arc length of a polyline (x y z a point) at each of its points.
std::vector<real> arc_lengths(const std::vector<float>& w) {
    std::vector<real> length{0.0L};
    for (std::size_t i = 1; i < w.size() / 3; ++i) {
        real l2 = 0.0L;
        for (std::size_t c = 0; c < 3; ++c) l2 += std::pow(static_cast<real>(w[3 * i + c]) - w[3 * i - 3 + c], 2);
        length.push_back(length.back() + std::sqrt(l2));
    }
    return length;
}

// The point at fraction f of the arc length of a polyline.
std::array<real, 3> along_polyline(const std::vector<float>& w, real f) {
    const std::size_t n = w.size() / 3;
    const std::vector<real> length = arc_lengths(w);
    const real s = f * length.back();
    std::size_t i = 1;
    while (i + 1 < n && length[i] < s) ++i;
    const real t = (s - length[i - 1]) / (length[i] - length[i - 1]);
    std::array<real, 3> p{};
    for (std::size_t c = 0; c < 3; ++c) p[c] = w[3 * i - 3 + c] + t * (static_cast<real>(w[3 * i + c]) - w[3 * i - 3 + c]);
    return p;
}

// Nodes along straight curves, a two-point one and a skewed one of several
// points (inner vertices rounded to 32 bits, so a shade off the line): the
// given positions, and a first element asked for, by arc length and the
// chord iteration. Each node is within half a float spacing of its law point
// along the polyline, and every element has a length along the curve (no
// node is put onto an inner vertex it is not at).
TEST(CurveDistribution, EveryNodeTrueAtEveryCount) {
    const std::array<float, 3> a{0.3F, -0.2F, 0.15F}, b{1.9F, 0.7F, 1.3F};
    std::vector<float> multi(a.begin(), a.end());
    for (real t : {0.15L, 0.4L, 0.7L, 0.85L}) {
        for (std::size_t c = 0; c < 3; ++c) multi.push_back(static_cast<float>(a[c] + t * (static_cast<real>(b[c]) - a[c])));
    }
    multi.insert(multi.end(), b.begin(), b.end());
    const struct {
        const char* name;
        std::vector<float> points;
    } curves[] = {{"two points", {a[0], a[1], a[2], b[0], b[1], b[2]}}, {"six points", multi}};
    for (const auto& curve : curves) {
        const auto npts = static_cast<int32_t>(curve.points.size() / 3);
        const real length = arc_lengths(curve.points).back();
        for (int32_t elements : {10, 1000, 100000}) {
            for (int32_t kind : {0, 1}) {
                SCOPED_TRACE(std::string(curve.name) + ", kind " + std::to_string(kind) + " over " +
                             std::to_string(elements));
                const auto n = static_cast<std::size_t>(elements) + 1;
                std::vector<float> x(n), y(n), z(n), positions(n);
                for (std::size_t k = 0; k < n; ++k) positions[k] = static_cast<float>(k) / static_cast<float>(elements);
                curve_distribution_request rq;
                rq.points = curve.points;
                rq.first = 1;
                rq.last = npts;
                rq.kind = kind;
                rq.spacing_1 = 1e-6F;
                run::command_io io;
                ASSERT_EQ(distribute_nodes_along_curve(io, x, y, z, positions, rq), 0);
                std::vector<real> f;
                if (kind == 0) {
                    for (float p : positions) f.push_back(p);
                } else {
                    f = fractions_of(first_thickness(elements, rq.spacing_1, length));
                }
                EXPECT_EQ((std::array<float, 3>{x[0], y[0], z[0]}), a);
                EXPECT_EQ((std::array<float, 3>{x[n - 1], y[n - 1], z[n - 1]}), b);
                int64_t off = 0, unordered = 0, worst_at = 0;
                real worst = 0.0L;
                for (std::size_t k = 1; k < n; ++k) {
                    const std::array<real, 3> want = along_polyline(curve.points, f[k]);
                    const std::array<float, 3> p{x[k], y[k], z[k]};
                    real step = 0.0L;
                    for (std::size_t c = 0; c < 3; ++c) {
                        // The law in double carries double's rounding, and a
                        // progression's ratio found in double its rounding raised
                        // to the element count: near y = 0 either is more than
                        // half a float spacing.
                        const real law_error = kind == 1 ? 0x1p-52L * elements : 1e-15L;
                        const real slack = law_error * (std::fabs(static_cast<real>(a[c])) + std::fabs(static_cast<real>(b[c])));
                        const real miss = std::max(std::fabs(p[c] - want[c]) - slack, 0.0L) / half_spacing(want[c]);
                        if (miss > worst) worst = miss, worst_at = static_cast<int64_t>(k);
                        if (miss > 1.0L + 1e-6L) ++off;
                        const std::array<float, 3> before{x[k - 1], y[k - 1], z[k - 1]};
                        step += (static_cast<real>(p[c]) - before[c]) * (static_cast<real>(b[c]) - a[c]);
                    }
                    if (!(step > 0.0L)) ++unordered;
                }
                EXPECT_EQ(off, 0) << "worst " << static_cast<double>(worst) << " half spacings, at node " << worst_at;
                EXPECT_EQ(unordered, 0) << "elements of no length or running backwards";
            }
        }
    }
}

}  // namespace
}  // namespace hf::part
