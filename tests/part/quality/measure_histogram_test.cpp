// Tests of the graph range rules, the bins and the recorded graph state.
#include "part/quality/measure_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace hf::part {
namespace {

// Both values go through take, so their order does not matter, and passing one value twice gives a
// range of zero width, the case that widening has to handle.
measure_range range_of(float a, float b) {
  measure_range r;
  r.take(a);
  r.take(b);
  return r;
}

TEST(MeasureHistogram, NarrowRangesWidenByCode) {
  struct row {
    measure_code code;
    float value, low, high;
  };
  // The expected half-widths are 0.105, 0.02625, 2.625 and 0.0525, which is 1.05 times 0.1, 0.025,
  // 2.5 and 0.05. For volume, 1 ± 0.1 has width 0.2, and 2.5 per cent of that, 0.005, at each end
  // gives 0.895 to 1.105.
  for (const row& t : {row{measure_code::volume, 1.0f, 0.895f, 1.105f},
                       row{measure_code::jacobian, 1.0f, 0.97375f, 1.02625f},
                       row{measure_code::orthogon, 0.0f, -2.625f, 2.625f},
                       row{measure_code::smallest, 1.0f, 0.9475f, 1.0525f}}) {
    SCOPED_TRACE(static_cast<int>(t.code));
    const measure_range w = widened_graph_range(t.code, range_of(t.value, t.value));
    EXPECT_NEAR(w.low, t.low, 1e-5);
    EXPECT_NEAR(w.high, t.high, 1e-5);
  }
}

// The range starts at the first value: values beyond the running start
// 3.16e18, the volumes of huge elements, give their own range.
TEST(MeasureHistogram, RangeOfValuesBeyondTheStart) {
  struct row {
    float a, b;
  };
  // The negative pair comes in descending order, so its second value must become the low end; in
  // the last row only the high end lies beyond the start.
  for (const row& t : {row{1e30f, 2e30f}, row{-1e30f, -2e30f}, row{3.16e18f, 3.16e18f}, row{-1.0f, 4e20f}}) {
    SCOPED_TRACE(::testing::Message() << t.a << ", " << t.b);
    const measure_range r = range_of(t.a, t.b);
    EXPECT_EQ(r.low, std::min(t.a, t.b));
    EXPECT_EQ(r.high, std::max(t.a, t.b));
    EXPECT_FALSE(r.is_empty());
  }
  EXPECT_TRUE(measure_range{}.is_empty());
}

TEST(MeasureHistogram, BinsStayInsideTheTable) {
  const measure_range w = widened_graph_range(measure_code::volume, range_of(1.0f, 1.0f));
  const int middle = histogram_bin(1.0f, w);
  // The value 1 sits at the centre of the widened range, on the edge between two bins, so rounding
  // may put it in either.
  EXPECT_TRUE(middle == 150 || middle == 151);
  EXPECT_EQ(histogram_bin(w.low, w), 1);
  EXPECT_EQ(histogram_bin(w.high, w), 301);
  // Values outside the range are counted in the end bins, 1 and 301, while NaN gets 0, which is no
  // bin number.
  EXPECT_EQ(histogram_bin(-1e30f, w), 1);
  EXPECT_EQ(histogram_bin(1e30f, w), 301);
  EXPECT_EQ(histogram_bin(std::numeric_limits<float>::quiet_NaN(), w), 0);
}

TEST(MeasureHistogram, NanEntersNoRange) {
  measure_range r;
  r.take(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(r.is_empty());
  // A NaN taken first must not count as the first value: 2 still has to set both ends.
  r.take(2.0f);
  EXPECT_EQ(r.low, 2.0f);
  EXPECT_EQ(r.high, 2.0f);
}

TEST(MeasureHistogram, GraphsOfTwoCodesAreKept) {
  measure_graph_state s;
  s.column(measure_code::orthogon)[150] = 24.0f;
  record_measure_graph(s, measure_code::orthogon, range_of(-2.625f, 2.625f));
  // The flag and range recorded for the first code must outlast this call; the checks on index 4
  // below depend on it.
  s.clear_bins();
  s.column(measure_code::aspect)[10] = 3.0f;
  record_measure_graph(s, measure_code::aspect, range_of(1.0f, 2.0f));
  EXPECT_EQ(s.current, measure_code::aspect);
  EXPECT_EQ(s.present[4], 1);
  EXPECT_EQ(s.present[7], 1);
  EXPECT_FLOAT_EQ(s.ranges[4][0], -2.625f);
  // The greatest count is 3, and 2.5 per cent of it is 0.075. Entry 3 of a code's ranges is the
  // top of the count axis, entry 1 its bottom and entry 0 the low end of the measure.
  EXPECT_FLOAT_EQ(s.ranges[7][3], 3.0f + 0.075f);
  EXPECT_EQ(s.ranges[7][1], 0.0f);
}

// The count axis runs from 0, whatever the least count, to the greatest
// count and 2.5 per cent of it; an empty histogram still has a height.
TEST(MeasureHistogram, CountAxisStartsAtZero) {
  struct row {
    float least, greatest, top;
  };
  constexpr row rows[] = {{0.0f, 136.0f, 139.4f}, {5.0f, 40.0f, 41.0f}, {2.0f, 2.0f, 2.05f}, {0.0f, 0.0f, 0.025f}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.greatest);
    measure_graph_state s;
    // Every bin gets the least count before one is raised to the greatest, so with 5 and 40 no bin
    // is empty and an axis starting at the least count would show 5 instead of 0.
    for (float& c : s.column(measure_code::volume)) c = r.least;
    s.column(measure_code::volume)[120] = r.greatest;
    record_measure_graph(s, measure_code::volume, range_of(1.0f, 2.0f));
    EXPECT_EQ(s.ranges[1][1], 0.0f);
    EXPECT_FLOAT_EQ(s.ranges[1][3], r.top);
  }
}

TEST(MeasureHistogram, ReportLines) {
  // Whole strings are compared, so the padding before each number is part of the expected format.
  EXPECT_EQ(measure_range_line(range_of(1.0f, 1.0f)), " measure ranges from  1.000000E+00 to  1.000000E+00");
  EXPECT_EQ(bad_element_warning(measure_code::volume, 1), " warning -       1 elements have some negative volume");
  // The warning depends on the code as well as the count: three bad elements under aspect still
  // give an empty line.
  EXPECT_EQ(bad_element_warning(measure_code::aspect, 3), "");
  EXPECT_EQ(bad_element_warning(measure_code::volume, 0), "");
}

}  // namespace
}  // namespace hf::part
