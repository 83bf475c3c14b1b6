// Spacing laws: positions and ratios checked against values worked out by
// hand from the progression, double-ratio and density formulas.
#include "part/spacing/spacing_laws.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace hf::part {
namespace {

// Calls the spacing formulas directly on small vectors and compares the results with fractions
// solved by hand or with positions rebuilt from element lengths. Positions lie on a line from 0 to
// 1, and scaling them to a length such as 7 turns the elements into whole numbers. Many outputs
// are filled beforehand with values like -9 or -1, which no valid position can have, so an entry
// that was skipped, or written by a call that should refuse, shows up. The density tests read
// their functions from word arrays assembled in memory.
std::vector<float> scaled(const std::vector<float>& p, float length) {
    std::vector<float> out;
    for (float v : p) out.push_back(v * length);
    return out;
}

// The size assertion leaves this helper before the loop could read past the shorter vector; the
// calling test itself carries on.
void expect_near_all(const std::vector<float>& got, const std::vector<float>& want, float tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t n = 0; n < want.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(got[n], want[n], tolerance);
    }
}

TEST(ProgressionPosition, GrowsOrMirrorsByTheRatio) {
    // Ratio 2 over 3 elements of a line 0..7: elements 1, 2, 4.
    std::vector<float> p(4, -9.0F);
    int32_t direction = 0;
    progression_position(p, 1, 4, 2.0F, direction);
    EXPECT_EQ(direction, 1);
    expect_near_all(scaled(p, 7.0F), {0.0F, 1.0F, 3.0F, 7.0F}, 1e-6F);

    // Ratio 0.5: the positions of ratio 2, taken from the last node.
    progression_position(p, 1, 4, 0.5F, direction);
    EXPECT_EQ(direction, -1);
    expect_near_all(scaled(p, 7.0F), {0.0F, 1.0F, 3.0F, 7.0F}, 1e-6F);
    // With direction -1 the caller reverses the list: node k sits at 1 - p[n - 1 - k]. Here 1 -
    // 3/7 and 1 - 1/7 give 4 and 6 on a length of 7, so the elements are 4, 2, 1.
    const std::vector<float> mirrored{0.0F, 7.0F * (1.0F - p[2]), 7.0F * (1.0F - p[1]), 7.0F};
    expect_near_all(mirrored, {0.0F, 4.0F, 6.0F, 7.0F}, 1e-6F);
}

TEST(ProgressionPosition, NearUnitRatioIsExactlyUniform) {
    std::vector<float> p(5);
    // Starts at -1 to prove that the uniform case sets the direction too.
    int32_t direction = -1;
    progression_position(p, 1, 5, 1.00002F, direction);
    EXPECT_EQ(direction, 1);
    // Exact equality is the point: a true progression of ratio 1.00002 would put the second node
    // near 0.2499925, not at 0.25.
    EXPECT_EQ(p, (std::vector<float>{0.0F, 0.25F, 0.5F, 0.75F, 1.0F}));
}

// A ratio whose powers over the line leave the reals: 1e-30 over 4 elements
// (1e120) once gave NaN positions, 10000 over 10 (1e40) put every inner node
// onto the first one. Both are spaced uniformly; 1000 over 12 (1e36) fits.
TEST(ProgressionPosition, RatiosBeyondTheRealsAreUniformNeverNaN) {
    struct fit_case {
        float ratio;
        int64_t elements;
        bool fits;
    };
    // The bound is the largest float, about 3.4e38: 10 over 38 elements reaches 1e38 and fits,
    // over 39 it does not. Ratio 0.1 over 39 fails as its reciprocal does. Zero, negative ratios
    // and a count of zero elements are refused whatever the power.
    constexpr fit_case cases[] = {
        {1e-30F, 4, false}, {1e4F, 10, false}, {1e4F, 9, true}, {1e3F, 12, true}, {10.0F, 38, true},
        {10.0F, 39, false}, {0.1F, 39, false}, {0.0F, 2, false}, {-2.0F, 2, false}, {2.0F, 0, false},
    };
    for (const fit_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ratio << " over " << c.elements);
        EXPECT_EQ(progression_fits_reals(c.ratio, c.elements), c.fits);
    }
    // Takes the first two cases by position, so they must stay at the head of the table.
    for (const fit_case& c : {cases[0], cases[1]}) {
        SCOPED_TRACE(c.ratio);
        const int32_t n = static_cast<int32_t>(c.elements) + 1;
        std::vector<float> p(static_cast<std::size_t>(n), -9.0F);
        int32_t direction = 0;
        progression_position(p, 1, n, c.ratio, direction);
        for (int32_t k = 0; k < n; ++k) {
            EXPECT_EQ(p[static_cast<std::size_t>(k)], static_cast<float>(k) / static_cast<float>(n - 1));
        }
        // Ratio 1e-30 is below 1, yet the uniform fallback reports 1: its positions are to be read
        // from the first node.
        EXPECT_EQ(direction, 1);
    }
    // Shortest element of ratio 2 over 3 (1, 2, 4 of 7) and of its mirror.
    EXPECT_DOUBLE_EQ(shortest_progression_element(2.0F, 3), 1.0 / 7.0);
    EXPECT_DOUBLE_EQ(shortest_progression_element(0.5F, 3), 1.0 / 7.0);
    EXPECT_DOUBLE_EQ(shortest_progression_element(1.0F, 4), 0.25);
    // The first of 12 elements is 999 / (1e36 - 1), about 1e-33 of the line. Fitting the reals
    // therefore does not mean that the elements have a usable length.
    EXPECT_LT(shortest_progression_element(1e3F, 12), 1e-30);
}

// Two nodes have no inner position to place, so the ends are written and direction keeps its 7.
// With stride 2, four nodes land on entries 0, 2, 4 and 6 and the gaps stay at -1. A list of 3
// entries cannot hold entry 6, so nothing at all is written.
TEST(ProgressionPosition, TwoNodesAndStrideAndShortList) {
    std::vector<float> p(2, 5.0F);
    int32_t direction = 7;
    progression_position(p, 1, 2, 3.0F, direction);
    EXPECT_EQ(p, (std::vector<float>{0.0F, 1.0F}));
    EXPECT_EQ(direction, 7);

    std::vector<float> strided(8, -1.0F);
    progression_position(strided, 2, 4, 1.0F, direction);
    const float third = 1.0F / 3.0F;
    const float two_thirds = 2.0F / 3.0F;
    EXPECT_EQ(strided, (std::vector<float>{0.0F, -1.0F, third, -1.0F, two_thirds, -1.0F, 1.0F, -1.0F}));

    std::vector<float> short_list(3, -1.0F);
    progression_position(short_list, 2, 4, 2.0F, direction);
    EXPECT_EQ(short_list, (std::vector<float>(3, -1.0F)));
}

TEST(RatioFromFirstSpacing, SolvesTheGeometricSum) {
    struct ratio_case {
        float first, total;
        int32_t intervals;
        const char* expect;  // "uniform", "above", "below"
    };
    // Equal elements decide the side: 4 * 0.25 fills the line, 4 * 0.1 falls short so the elements
    // must grow, and 4 * 0.4 overshoots so they must shrink. A first element as long as the line
    // or longer, a zero length and a single interval all come back as ratio 1.
    const ratio_case cases[] = {
        {0.25F, 1.0F, 4, "uniform"}, {0.1F, 1.0F, 4, "above"},  {0.4F, 1.0F, 4, "below"},
        {1.0F, 1.0F, 4, "uniform"},  {2.0F, 1.0F, 4, "uniform"}, {0.0F, 1.0F, 4, "uniform"},
        {0.1F, 0.0F, 4, "uniform"},  {0.1F, 1.0F, 1, "uniform"},
    };
    for (const ratio_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.intervals));
        const double r = ratio_from_first_spacing(c.first, c.total, c.intervals);
        const std::string expect = c.expect;
        // Has to leave the loop body here, since the sum below would divide zero by zero at r = 1.
        if (expect == "uniform") {
            EXPECT_EQ(r, 1.0);
            continue;
        }
        EXPECT_EQ(r > 1.0, expect == "above");
        // first (r^n - 1) / (r - 1) = total
        const double sum = c.first * (std::pow(r, c.intervals) - 1.0) / (r - 1.0);
        EXPECT_NEAR(sum, c.total, 1e-5);
    }
}

TEST(DoubleRatioFromSpacings, RefusesWhatCannotFitAndMatchesEnds) {
    const struct {
        float first, last, total;
        int32_t intervals;
    } refused[] = {{0.5F, 0.5F, 1.0F, 6}, {0.0F, 0.1F, 1.0F, 6}, {0.1F, -0.1F, 1.0F, 6}, {0.1F, 0.1F, 1.0F, 2}};
    // In turn: the ends fill the whole line, the first is zero, the last is negative, and two
    // intervals leave no middle element. A refusal must leave both ratios as they were, hence the
    // 7 and 8.
    for (const auto& c : refused) {
        double r1 = 7.0, r2 = 8.0;
        EXPECT_FALSE(double_ratio_from_spacings(c.first, c.last, c.total, c.intervals, r1, r2));
        EXPECT_EQ(r1, 7.0);
        EXPECT_EQ(r2, 8.0);
    }
    double r1 = 0.0, r2 = 0.0;
    // Equal ends must give exactly equal ratios, and above 1 because 8 * 0.05 = 0.4 is shorter
    // than the line.
    ASSERT_TRUE(double_ratio_from_spacings(0.05F, 0.05F, 1.0F, 8, r1, r2));
    EXPECT_EQ(r1, r2);
    EXPECT_GT(r1, 1.0);

    // First 0.05 and last 0.2 over 6 elements: 0.05 (1 + x + x^2) + 0.2 (1 + sx + (sx)^2) = 1
    // with s = (0.05 / 0.2)^(1/2), which makes the two middle elements equal.
    ASSERT_TRUE(double_ratio_from_spacings(0.05F, 0.2F, 1.0F, 6, r1, r2));
    const double x = r1;
    const double sx = r2;
    // With sx = x / 2 the sum becomes 0.1 x^2 + 0.15 x + 0.25 = 1, so x is about 2.09 and sx about
    // 1.045.
    EXPECT_NEAR(sx / x, 0.5, 1e-6);
    EXPECT_NEAR(0.05 * x * x, 0.2 * sx * sx, 1e-7);
    EXPECT_NEAR(0.05 * (1 + x + x * x) + 0.2 * (1 + sx + sx * sx), 1.0, 1e-6);
}

TEST(DoubleRatioSpacing, PositionsFromBothEnds) {
    std::vector<float> p(6);
    // n = 6, ratios 2 and 3: elements c/4, c/2, c, c/3, c/9 with c = 36/79.
    ASSERT_EQ(double_ratio_spacing(p, 6, 2.0F, 3.0F), double_ratio_status::done);
    expect_near_all(p, {0.0F, 9.0F / 79, 27.0F / 79, 63.0F / 79, 75.0F / 79, 1.0F}, 1e-6F);
    // n = 5: elements c/2, c, c, c/3 with c = 6/17.
    std::vector<float> q(5);
    ASSERT_EQ(double_ratio_spacing(q, 5, 2.0F, 3.0F), double_ratio_status::done);
    expect_near_all(q, {0.0F, 3.0F / 17, 9.0F / 17, 15.0F / 17, 1.0F}, 1e-6F);

    // Odd and even node counts differ in having two middle elements or one, so ratio 1 is tried on
    // both.
    for (int32_t n : {5, 6}) {
        SCOPED_TRACE(n);
        std::vector<float> u(static_cast<std::size_t>(n));
        ASSERT_EQ(double_ratio_spacing(u, n, 1.0F, 1.0F), double_ratio_status::done);
        for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(u[static_cast<std::size_t>(k)], float(k) / float(n - 1), 1e-6F);
    }
    // Three nodes have just the two equal middle elements, so neither ratio has an effect and the
    // node lands at 0.5.
    std::vector<float> three(3);
    ASSERT_EQ(double_ratio_spacing(three, 3, 9.0F, 0.1F), double_ratio_status::done);
    EXPECT_EQ(three, (std::vector<float>{0.0F, 0.5F, 1.0F}));
}

// Positions of element lengths, scaled onto the unit line.
std::vector<float> positions_of(const std::vector<double>& lengths) {
    // Sums in double and narrows at the end, which keeps the reference values more exact than the
    // tolerance. The running sum adds in the same order as the total, so the last position is
    // exactly 1, and n - 1 lengths give n positions.
    double total = 0.0;
    for (double e : lengths) total += e;
    std::vector<float> p{0.0F};
    double at = 0.0;
    for (double e : lengths) {
        at += e;
        p.push_back(static_cast<float>(at / total));
    }
    return p;
}

TEST(ProgressionPosition, RatiosBelowAndAboveOneOverShortAndLongLines) {
    // Element k+1 is r times element k; a ratio below 1 comes back as the
    // positions of 1/r, to be taken from the last node.
    for (int32_t n : {3, 6, 9}) {
        for (float r : {0.6F, 1.5F, 0.93F}) {
            SCOPED_TRACE(testing::Message() << n << " nodes, ratio " << r);
            std::vector<double> lengths;
            for (int32_t k = 0; k < n - 1; ++k) lengths.push_back(std::pow(double{r}, k));
            const std::vector<float> want = positions_of(lengths);
            std::vector<float> p(static_cast<std::size_t>(n), -9.0F);
            int32_t direction = 0;
            progression_position(p, 1, n, r, direction);
            EXPECT_EQ(direction, r > 1.0F ? 1 : -1);
            std::vector<float> along(p.size());
            // Turns the list round when direction is -1. For ratio 0.6 over 3 nodes, p[1] is 0.375
            // and 1 - 0.375 = 0.625 matches lengths 1 and 0.6.
            for (std::size_t k = 0; k < p.size(); ++k) along[k] = direction == 1 ? p[k] : 1.0F - p[p.size() - 1 - k];
            expect_near_all(along, want, 2e-6F);
        }
    }
}

TEST(DoubleRatioSpacing, RatiosBelowAndAboveOneAtEachEnd) {
    // Elements grow by r1 from the first node and by r2 from the last one
    // towards the middle: two equal middle elements for odd n, one for even n.
    struct drs_case {
        int32_t n;
        float r1, r2;
    };
    const drs_case cases[] = {{7, 0.5F, 0.8F}, {8, 0.7F, 1.3F}, {9, 1.25F, 0.6F}, {4, 0.5F, 3.0F}, {5, 2.0F, 0.5F},
                              {10, 1.1F, 1.6F}};
    for (const drs_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " nodes, ratios " << c.r1 << " " << c.r2);
        // h counts the elements beyond the single middle one on each side for even n, and the
        // elements of each half for odd n. Seven nodes give h = 3 and halves of 3 and 3; eight
        // nodes give h = 3 and halves of 4 and 3.
        const int32_t h = c.n % 2 == 1 ? (c.n - 1) / 2 : (c.n - 2) / 2;
        const int32_t first_half = c.n % 2 == 1 ? h : h + 1;  // elements up to and with the middle one
        std::vector<double> lengths;
        // Lengths are relative to a middle element of 1, so a ratio below 1 makes the end elements
        // the long ones: 0.5 gives 2 next to the middle, then 4.
        for (int32_t k = first_half - 1; k >= 0; --k) lengths.push_back(std::pow(double{c.r1}, -k));
        // Starts at 0 for odd n to add the second middle element, and at 1 for even n, where the
        // first half already holds the one there is.
        for (int32_t k = c.n % 2 == 1 ? 0 : 1; k <= h - (c.n % 2 == 1 ? 1 : 0); ++k) {
            lengths.push_back(std::pow(double{c.r2}, -k));
        }
        ASSERT_EQ(lengths.size(), static_cast<std::size_t>(c.n - 1));
        std::vector<float> p(static_cast<std::size_t>(c.n), -9.0F);
        ASSERT_EQ(double_ratio_spacing(p, c.n, c.r1, c.r2), double_ratio_status::done);
        expect_near_all(p, positions_of(lengths), 2e-6F);
    }
}

TEST(DoubleRatioSpacing, RefusesWithoutWriting) {
    std::vector<float> p(40, -1.0F);
    EXPECT_EQ(double_ratio_spacing(p, 40, 1e3F, 2.0F), double_ratio_status::refused);  // 19 log10(1000) > 38
    EXPECT_EQ(double_ratio_spacing(p, 5, 0.0F, 2.0F), double_ratio_status::refused);
    EXPECT_EQ(double_ratio_spacing(p, 1, 2.0F, 2.0F), double_ratio_status::refused);
    EXPECT_EQ(double_ratio_spacing(std::span<float>(p).first(4), 5, 2.0F, 2.0F), double_ratio_status::refused);
    // Checked before the degenerate call below, which does write to p.
    EXPECT_EQ(p, std::vector<float>(40, -1.0F));
    // Tiny first elements: written, but reported degenerate.
    EXPECT_EQ(double_ratio_spacing(p, 21, 9.0F, 1.0F), double_ratio_status::degenerate);
}

// Entry k is the length of element k + 1 over that of element k. Five nodes have elements c/2, c,
// c, c/3, hence 2, 1, 1/3; the last entry has no following element and repeats 1/3. A negative
// ratio leaves the list as it was.
TEST(DoubleRatioList, RatiosOfEachHalf) {
    std::vector<float> r5(4, 0.0F);
    double_ratio_list(r5, 5, 2.0F, 3.0F);
    EXPECT_EQ(r5, (std::vector<float>{2.0F, 1.0F, 1.0F / 3.0F, 1.0F / 3.0F}));
    std::vector<float> r6(5, 0.0F);
    double_ratio_list(r6, 6, 2.0F, 3.0F);
    EXPECT_EQ(r6, (std::vector<float>{2.0F, 2.0F, 1.0F / 3.0F, 1.0F / 3.0F, 1.0F / 3.0F}));
    std::vector<float> kept(4, 9.0F);
    double_ratio_list(kept, 5, -1.0F, 3.0F);
    EXPECT_EQ(kept, std::vector<float>(4, 9.0F));
}

// Function tables built in memory: header words and point pairs as reals.
struct function_tables {
    std::vector<int32_t> headers, points;
    void add(int32_t kind, const std::vector<std::pair<float, float>>& pairs) {
        // Counts words, not pairs, and must be read before the points are appended: after one
        // function of two pairs the next starts at 4.
        const auto offset = static_cast<int32_t>(points.size());
        // Five words per function: kind, offset, number of pairs and two zeros. The table's
        // function count is derived from this width.
        headers.insert(headers.end(), {kind, offset, static_cast<int32_t>(pairs.size()), 0, 0});
        for (auto [x, y] : pairs) {
            points.push_back(std::bit_cast<int32_t>(x));
            points.push_back(std::bit_cast<int32_t>(y));
        }
    }
    distribution_function_table table() const {
        return {headers, points, static_cast<int32_t>(headers.size() / 5)};
    }
};

// Nodes are placed so that each element covers the same share of the area under the density. A
// constant 3 gives even spacing whatever its height; density x puts node k of 5 at sqrt(k / 4).
TEST(DensityFunctionPositions, EquidistributesTheArea) {
    function_tables f;
    f.add(2, {{0.0F, 3.0F}, {2.0F, 3.0F}});  // constant
    f.add(2, {{0.0F, 0.0F}, {1.0F, 1.0F}});  // density x: cumulative area x^2
    f.add(5, {{0.0F, 1.0F}, {1.0F, 1.0F}});  // another kind
    const distribution_function_table t = f.table();

    std::vector<float> p(5, -1.0F);
    ASSERT_EQ(density_function_positions(t, 1, p, 5, density_mode::positions), density_status::done);
    expect_near_all(p, {0.0F, 0.25F, 0.5F, 0.75F, 1.0F}, 1e-6F);

    ASSERT_EQ(density_function_positions(t, 2, p, 5, density_mode::positions), density_status::done);
    expect_near_all(p, {0.0F, 0.5F, std::sqrt(0.5F), std::sqrt(0.75F), 1.0F}, 1e-6F);

    std::vector<float> ratios(5, -1.0F);
    ASSERT_EQ(density_function_positions(t, 2, ratios, 5, density_mode::ratios), density_status::done);
    // In ratio mode entry k holds the element after node k + 1 over the one before it: (0.7071 -
    // 0.5) / 0.5 is about 0.414.
    EXPECT_NEAR(ratios[0], (std::sqrt(0.5F) - 0.5F) / 0.5F, 1e-5F);
    EXPECT_NEAR(ratios[2], (1.0F - std::sqrt(0.75F)) / (std::sqrt(0.75F) - std::sqrt(0.5F)), 1e-5F);
    EXPECT_NEAR(ratios[3], std::sqrt(0.75F), 1e-6F);  // entry n-1 keeps its position

    std::vector<float> ends(4, 0.3F);
    ASSERT_EQ(density_function_positions(t, 3, ends, 4, density_mode::positions), density_status::done);
    // A function of another kind still reports done, but gets the two end positions alone; the
    // inner entries keep their 0.3.
    EXPECT_EQ(ends, (std::vector<float>{0.0F, 0.3F, 0.3F, 1.0F}));
}

TEST(DensityFunctionPositions, RefusesBadFunctions) {
    function_tables f;
    f.add(2, {{1.0F, 1.0F}});                    // one point
    f.add(2, {{0.0F, 1.0F}, {1.0F, 1.0F}});
    f.headers[7] = 50;                           // its points beyond the array
    const distribution_function_table t = f.table();
    std::vector<float> p(4, -1.0F);
    // Function numbers count from 1, so 0 and 3 lie outside this table of two, while 1 and 2 are
    // found but have unusable points.
    for (int32_t number : {0, 1, 2, 3}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(density_function_positions(t, number, p, 4, density_mode::positions), density_status::refused);
    }
    EXPECT_EQ(density_function_positions({}, 1, p, 4, density_mode::positions), density_status::refused);
    EXPECT_EQ(p, std::vector<float>(4, -1.0F));
}

}  // namespace
}  // namespace hf::part
