// The curve-picture option keywords: the words each sets, abandoned reads,
// and keywords they do not handle.
#include "merge/surface_display/plot_option_keywords.h"

#include <gtest/gtest.h>

#include <string>

#include "../commands/merge_command_fixture.h"

namespace hf::merge::plot_option_keywords_test {
namespace {

using testing_support::merge_command_run;

// Feeds a line of curve-picture keywords to set_curve_plot_option and hands back the resulting
// option words, which the tests compare field by field. Each call builds its own
// merge_command_run, so settings carry over only between keywords of one text, as in "noframe
// frame". The count is of keywords, not of tokens: the handler reads the numbers after its keyword
// itself, so "gset 1 2 4" counts as one. An unexpected result is reported with its keyword and the
// loop goes on.
curve_plot_options run_keywords(const char* text, int count, bool expect_taken = true) {
  merge_command_run run(text);
  for (int k = 0; k < count; ++k) {
    const std::string keyword = run.next_keyword();
    EXPECT_EQ(set_curve_plot_option(run.ctx(), keyword),
              expect_taken ? merge_command_result::taken : merge_command_result::not_taken)
        << keyword;
  }
  return run.ctx().phase.curve_plots;
}

TEST(PlotOptionKeywords, SetTheToleranceWindowAndFrame) {
  const curve_plot_options start;
  EXPECT_FLOAT_EQ(start.tolerance, 0.001f);
  EXPECT_FLOAT_EQ(start.tolerance_squared, 1.0e-6f);

  // One number sets three words: 0.01 is stored twice as it is and once squared, as 0.0001.
  const curve_plot_options t = run_keywords("mazt 0.01", 1);
  EXPECT_FLOAT_EQ(t.tolerance, 0.01f);
  EXPECT_FLOAT_EQ(t.tolerance_squared, 0.0001f);
  EXPECT_FLOAT_EQ(t.tolerance_copy, 0.01f);

  struct row {
    const char* text;
    int32_t flag;
    float x_min, x_max, z_min, z_max;
  };
  // The window reaches half the size either side of the centre: for "gset 1 2 4", x runs from 1 -
  // 2 to 1 + 2 and z from 2 - 2 to 2 + 2.
  const row rows[] = {
      {"gset 1 2 4", 1, -1, 3, 0, 4},
      {"gset 1 2 0", 0, 1, 1, 2, 2},     // size 0 switches the window off
      {"gset 1 2 -4", 1, 3, -1, 4, 0},   // negative size: on, bounds reversed
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const curve_plot_options o = run_keywords(r.text, 1);
    EXPECT_EQ(o.fixed_window, r.flag);
    EXPECT_FLOAT_EQ(o.x_min, r.x_min);
    EXPECT_FLOAT_EQ(o.x_max, r.x_max);
    EXPECT_FLOAT_EQ(o.z_min, r.z_min);
    EXPECT_FLOAT_EQ(o.z_max, r.z_max);
  }

  EXPECT_EQ(run_keywords("nofr", 1).plot_frame_off, 1);
  EXPECT_EQ(run_keywords("noframe", 1).plot_frame_off, 1);
  // Both keywords go through one run, so the second has to clear the flag the first set to 1.
  EXPECT_EQ(run_keywords("noframe frame", 2).plot_frame_off, 0);
  EXPECT_EQ(run_keywords("nofr fram", 2).plot_frame_off, 0);
}

TEST(PlotOptionKeywords, AbandonedReadsAndOtherKeywordsChangeNothing) {
  // The semicolon comes before the last number; even with two numbers already read, no window word
  // may change.
  for (const char* text : {"mazt ;", "gset 1 2 ;", "gset ;"}) {
    SCOPED_TRACE(text);
    const curve_plot_options o = run_keywords(text, 1);
    EXPECT_FLOAT_EQ(o.tolerance, 0.001f);
    EXPECT_FLOAT_EQ(o.tolerance_squared, 1.0e-6f);
    EXPECT_EQ(o.fixed_window, 0);
    EXPECT_FLOAT_EQ(o.x_min, 0.0f);
  }
  const curve_plot_options o = run_keywords("measure", 1, false);
  EXPECT_EQ(o.plot_frame_off, 0);
  EXPECT_FLOAT_EQ(o.tolerance, 0.001f);
}

}  // namespace
}  // namespace hf::merge::plot_option_keywords_test
