// Tests of the merge-phase measure and the selection by measure range over a
// small merged model of bricks and shells.
#include "merge/quality/merged_measure_commands.h"

#include <gtest/gtest.h>

#include "../../run/input/command_text_fixture.h"
#include "../face_tables/merged_model_fixture.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"

namespace hf::merge {
namespace {

using testing_support::merged_model;
using testing_support::model_point;

// Three bricks in a row along x of volumes 1, 2 and 4, in one part.
class three_bricks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<model_point> p;
    const std::array<float, 4> x{0, 1, 3, 7};
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 2; ++j)
        for (const float xi : x) p.push_back({xi, float(j), float(k)});
    model.set_nodes(p);
    model.set_parts(1);
    model.set_materials(1);
    for (int32_t i = 0; i < 3; ++i) model.add_brick(cell(i), 1, 0);
    model.set_part_range(1, 7, 1, 3);
  }
  static int32_t node(int32_t i, int32_t j, int32_t k) { return 1 + i + 4 * (j + 2 * k); }
  static std::array<int32_t, 8> cell(int32_t i) {
    return {node(i, 0, 0), node(i + 1, 0, 0), node(i + 1, 1, 0), node(i, 1, 0),
            node(i, 0, 1), node(i + 1, 0, 1), node(i + 1, 1, 1), node(i, 1, 1)};
  }
  merge_context context() { return {model.rc(), session.phase(), session.faces(), session.display(), hooks}; }
  std::vector<int32_t> select(float min, float max) {
    merge_context mc = context();
    const part::measure_graph_state& g = session.phase().quality.graph();
    const int64_t n = select_merged_elements_by_measure(mc, g, min, max, 1, {}, 0);
    std::vector<int32_t> entries(static_cast<std::size_t>(4 * n));
    EXPECT_EQ(select_merged_elements_by_measure(mc, g, min, max, 2, entries, n), n);
    return entries;
  }

  merged_model model;
  merge_session session;
  merge_hooks hooks;
};

TEST_F(three_bricks, MeasureReportsTheRangeAndKeepsTheGraph) {
  merge_context mc = context();
  run::testing_support::captured_output out;
  report_merged_element_measure(mc, session.phase().quality.graph(), part::measure_code::volume);
  EXPECT_EQ(out.text(), " measure ranges from  1.000000E+00 to  4.000000E+00\n");
  const part::measure_graph_state& g = session.phase().quality.graph();
  EXPECT_EQ(g.current, part::measure_code::volume);
  float total = 0;
  for (int c = 1; c <= 14; ++c) {
    for (int b = 0; b < part::histogram_bins; ++b) total += g.bins[static_cast<std::size_t>((c - 1) * 301 + b)];
  }
  EXPECT_EQ(total, 3.0f);
}

// Every value of an element enters the histogram: eight Jacobians a brick.
TEST_F(three_bricks, HistogramCountsEveryValueOfAnElement) {
  merge_context mc = context();
  run::testing_support::captured_output out;
  report_merged_element_measure(mc, session.phase().quality.graph(), part::measure_code::jacobian);
  const part::measure_graph_state& g = session.phase().quality.graph();
  float total = 0;
  for (int b = 0; b < part::histogram_bins; ++b) total += g.bins[static_cast<std::size_t>(2 * 301 + b)];
  EXPECT_EQ(total, 24.0f);
}

TEST_F(three_bricks, SelectionKeepsTheNearestOrTheInsideValues) {
  EXPECT_TRUE(select(0.5f, 1.5f).empty());  // no measure yet: nothing
  merge_context mc = context();
  run::testing_support::captured_output out;
  report_merged_element_measure(mc, session.phase().quality.graph(), part::measure_code::volume);
  (void)out.text();

  // The first brick (distance 1.5) is dropped when the second comes nearer.
  const std::vector<int32_t> nearest = select(2.5f, 3.0f);
  ASSERT_EQ(nearest.size(), 24u);
  const auto c = cell(1);
  EXPECT_EQ((std::vector<int32_t>(nearest.begin(), nearest.begin() + 4)), (std::vector<int32_t>{c[0], c[3], c[2], c[1]}));
  EXPECT_EQ(select(0.5f, 2.5f).size(), 48u);  // two inside
  EXPECT_EQ(select(6.0f, 3.5f).size(), 24u);  // min above max: the nearest, the third
  EXPECT_EQ(select(5.0f, 3.0f).size(), 48u);  // 2 and 4 tie at distance 1
}

TEST_F(three_bricks, HiddenPartsAreNotMeasured) {
  merge_context mc = context();
  {
    run::testing_support::captured_output out;
    report_merged_element_measure(mc, session.phase().quality.graph(), part::measure_code::aspect);
    (void)out.text();
  }
  model.set_part_word(1, run::part_display_word, 0);
  run::testing_support::captured_output out;
  report_merged_element_measure(mc, session.phase().quality.graph(), part::measure_code::volume);
  EXPECT_EQ(out.text(), " warning - no elements to measure\n");
  EXPECT_EQ(session.phase().quality.graph().current, part::measure_code::aspect);
}

// Shell nodes that a merge joined are measured at one node: the shell whose
// corners 3 and 4 share a merged number is a triangle with warpage 0.
TEST(MergedShellMeasure, NodeMapJoinsMergedCorners) {
  merged_model model;
  model.set_nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 1, 0}});
  model.set_parts(1);
  model.set_materials(1);
  std::span<int32_t> t = model.rc().ws.array(run::ws_slot::global_nodes);
  const std::array<int32_t, 5> merged{1, 2, 3, 4, 3};
  for (std::size_t n = 0; n < 5; ++n) t[15 + n] = merged[n];
  model.add_shell({1, 2, 5, 3}, 1, 0);
  model.set_part_range(1, 5, 1, 1);
  merge_session session;
  merge_hooks hooks;
  merge_context mc{model.rc(), session.phase(), session.faces(), session.display(), hooks};
  run::testing_support::captured_output out;
  report_merged_element_measure(mc, session.phase().quality.graph(), part::measure_code::warp);
  EXPECT_EQ(out.text(), " measure ranges from  0.000000E+00 to  0.000000E+00\n");
}

}  // namespace
}  // namespace hf::merge
