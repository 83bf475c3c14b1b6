// The measure histogram's polyline: 300 segments through the 301 bins of the
// current code, scaled into the plot box; nothing before any measure.
#include "graphics/quality/quality_histogram.h"

#include <gtest/gtest.h>

#include <memory>

namespace hf::graphics {
namespace {

using part::measure_code;

// A graph state whose current code is c with x range [0, 3] and counts [0, 4].
std::unique_ptr<part::measure_graph_state> graph_of(measure_code c) {
  auto s = std::make_unique<part::measure_graph_state>();
  s->current = c;
  s->present[static_cast<std::size_t>(c)] = 1;
  // The order is low x, low count, high x, high count.
  s->ranges[static_cast<std::size_t>(c)] = {0.0f, 0.0f, 3.0f, 4.0f};
  return s;
}

TEST(MeasureHistogram, NothingBeforeAnyMeasure) {
  const part::measure_graph_state none;
  EXPECT_TRUE(measure_histogram_segments(none).empty());
  EXPECT_TRUE(measure_histogram_titles(measure_code::none).title.empty());
}

TEST(MeasureHistogram, PolylineRunsThroughEveryBin) {
  auto s = graph_of(measure_code::aspect);
  const auto column = s->column(measure_code::aspect);
  // Only the two end bins are filled, so the line starts halfway up, drops to the bottom and ends
  // at the top.
  column[0] = 2.0f;
  column[part::histogram_bins - 1] = 4.0f;
  const std::vector<histogram_segment> seg = measure_histogram_segments(*s);
  // A wrong size must end the test here, as front and back need a vector that is not empty.
  ASSERT_EQ(seg.size(), 300u);
  const float width = plot_box_right - plot_box_left;
  EXPECT_FLOAT_EQ(seg.front().x1, plot_box_left);
  // Counts are scaled by the box width too: 2 out of 4 lies half a width above the bottom.
  EXPECT_FLOAT_EQ(seg.front().y1, plot_box_bottom + 2.0f * width / 4.0f);
  EXPECT_FLOAT_EQ(seg.front().y2, plot_box_bottom);
  EXPECT_NEAR(seg.back().x2, plot_box_right, 1e-5);
  EXPECT_FLOAT_EQ(seg.back().y2, plot_box_bottom + width);
  for (std::size_t b = 1; b < seg.size(); ++b) {
    // Compared exactly, not within a tolerance: each segment has to start at the very value where
    // the one before it ended.
    ASSERT_EQ(seg[b].x1, seg[b - 1].x2);  // one connected line
  }
  EXPECT_EQ(measure_histogram_titles(measure_code::aspect).x_label, "maximum diagonal ratio");
}

TEST(MeasureHistogram, EqualCountsDrawAFlatLineAndEmptyRangesNothing) {
  auto s = graph_of(measure_code::warp);
  // A count of 2 in the range [0, 4] puts both ends of each segment at half height.
  for (float& c : s->column(measure_code::warp)) c = 2.0f;
  for (const histogram_segment& g : measure_histogram_segments(*s)) {
    ASSERT_FLOAT_EQ(g.y1, plot_box_bottom + 0.5f * (plot_box_right - plot_box_left));
    ASSERT_FLOAT_EQ(g.y2, g.y1);
  }
  // Low and high x are both 1, so there is no extent to scale the bins by, although the counts are
  // still there.
  s->ranges[static_cast<std::size_t>(measure_code::warp)] = {1.0f, 0.0f, 1.0f, 4.0f};
  EXPECT_TRUE(measure_histogram_segments(*s).empty());
}

}  // namespace
}  // namespace hf::graphics
