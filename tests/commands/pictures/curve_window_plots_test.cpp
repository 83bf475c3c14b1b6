// Curve window plots: the checks of each plot command, what it records for
// the redraw, and which plot routine it calls with which numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/pictures/curve_window_plots.h"
#include "commands/definitions/model_data_state.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;
using plot_handler = handled_code (*)(command_context&, curve_window_state&, const std::string&);

// A run with ten 2D curves (curve 4 has a single point, so is not defined)
// and three load curves (2 undefined), whose plot calls are logged.
struct plot_run {
  // The text goes in as typed input, so a refused number prints its message and the commands after
  // it still run. The service lambdas below capture this, so a plot_run must stay where it was
  // built: a copy would go on logging into the first object.
  explicit plot_run(const std::string& text) : r(text, text_input::typed) {
    run::work_space& ws = r.rc().ws;
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::curve2d_records, 10 * curve2d_record_words));
    // The second word of a five-word record holds the point count: curve 4 is at index 16 and gets
    // 1, the others get 3. The 5 is written out here while the array is sized with
    // curve2d_record_words, so a change of the record size must be made in both places.
    for (int n = 1; n <= 10; ++n) ws.array(run::ws_slot::curve2d_records)[static_cast<std::size_t>(5 * (n - 1) + 1)] = n == 4 ? 1 : 3;
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::load_curves, 3 * load_curve_words));
    // A load curve counts as defined when its first word is set. With two words to a curve,
    // indexes 0 and 4 are curves 1 and 3; index 2 is left alone, which makes "lcv 2" an undefined
    // curve.
    ws.array(run::ws_slot::load_curves)[0] = 1;
    ws.array(run::ws_slot::load_curves)[4] = 1;
    // The count is kept apart from the array and sets the upper limit: with 3 here, "lcv 4" is
    // refused.
    r.cc().model_data.counts.load_curve_count = 3;
    curve_window_services& s = cw.services;
    // window_usable is read at the time of the call, so a test can take the window away after the
    // fixture is built.
    s.select_viewport = [this](int viewport) { return viewport == curve_window_viewport && window_usable; };
    s.open_postscript_family_file = [this] { log.push_back("open"); };
    s.curve2d_count = [] { return 10; };
    s.plot_load_curve = [this](run::run_context&, run::ws_slot slot, run::ws_slot points, int32_t n) {
      // The two work array slots are logged by number, so a line such as "load 20 21 3" pins down
      // which arrays are handed over as well as the curve.
      log.push_back("load " + std::to_string(run::slot_number(slot)) + " " + std::to_string(run::slot_number(points)) + " " + std::to_string(n));
    };
    s.plot_2d_curve_range = [this](run::run_context&, int32_t first, int32_t last) {
      log.push_back("range " + std::to_string(first) + " " + std::to_string(last));
    };
    // The numbers are logged just as they arrive, zeros included, so the places of refused entries
    // stay visible in the log line.
    s.plot_2d_curve_list = [this](run::run_context&, std::span<const int32_t> curves) {
      std::string line = "list";
      for (int32_t n : curves) line += " " + std::to_string(n);
      log.push_back(line);
    };
    // The cosine is kept out of the log line because it is a rounded float and has to be compared
    // with a tolerance.
    s.check_polyline_angles = [this](run::run_context&, int32_t first, int32_t last, float cos_limit) {
      log.push_back("check " + std::to_string(first) + " " + std::to_string(last));
      check_cosine = cos_limit;
    };
  }
  // Takes one keyword from the text and hands it to the given handler, which reads its own numbers
  // from the same input. Nothing here matches keyword and handler, so the calls of a test must
  // follow the order of the commands in its text.
  handled_code run(plot_handler h) { return h(r.cc(), cw, r.next_keyword()); }

  command_text_run r;
  curve_window_state cw;
  std::vector<std::string> log;
  bool window_usable = true;
  // No cosine can be 2, so a check that did not run cannot pass for one that did.
  float check_cosine = 2.0f;
};

using log_lines = std::vector<std::string>;

TEST(CurveWindowPlots, CurveRangeIsPlottedRising) {
  // The first range is given falling, 7 to 3, and must be turned round; the second starts below 1
  // and the third ends above the ten curves.
  plot_run p("lvs 7 3\nlvs 0 3\nlvs 2 11\n");
  captured_output out;
  EXPECT_EQ(p.run(curve_range_plot_command), handled_code::taken);
  EXPECT_EQ(p.log, (log_lines{"open", "range 3 7"}));
  // The command is recorded padded with blanks to eight characters, so comparisons need the full
  // width.
  EXPECT_EQ(p.cw.picture.picture_command, "lvs     ");
  EXPECT_EQ(p.cw.picture.plot_first, 3);
  EXPECT_EQ(p.cw.picture.plot_last, 7);
  EXPECT_EQ(p.run(curve_range_plot_command), handled_code::taken);
  EXPECT_EQ(p.run(curve_range_plot_command), handled_code::taken);
  EXPECT_EQ(p.log.size(), 2u) << "refused ranges plot nothing";
  // A refused range also leaves the recorded picture alone, so a redraw would still show curves 3
  // to 7.
  EXPECT_EQ(p.cw.picture.plot_first, 3);
  const std::string text = out.text();
  EXPECT_NE(text.find(" error - 2D curve definition number must be positive\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" error - 2D curve definition number must not exceed       10\n"), std::string::npos) << text;
}

TEST(CurveWindowPlots, AngleCheckRecordsAsCurveRange) {
  struct angle_case {
    const char* angle;
    bool refused;
  };
  // Both limits are refused themselves, so an accepted angle lies strictly between 0 and 180
  // degrees.
  const angle_case cases[] = {{"0", true}, {"180", true}, {"-5", true}, {"60", false}};
  for (const angle_case& c : cases) {
    SCOPED_TRACE(c.angle);
    plot_run p(std::string("ckl 5 2 ") + c.angle + "\n");
    captured_output out;
    EXPECT_EQ(p.run(curve_angle_check_command), handled_code::taken);
    EXPECT_EQ(out.text().find(" error - angle out of range\n") != std::string::npos, c.refused) << out.text();
    if (c.refused) {
      EXPECT_TRUE(p.log.empty());
      continue;
    }
    // The order matters: the angles are checked first, and only then is the file opened and the
    // range, turned from "5 2" to 2 to 5, plotted.
    EXPECT_EQ(p.log, (log_lines{"check 2 5", "open", "range 2 5"}));
    // The routine gets the cosine of the limit and not the angle: 60 degrees arrives as 0.5.
    EXPECT_NEAR(p.check_cosine, 0.5f, 1e-6f);
    // Recording the plain range command is what keeps the redraw below from repeating the check.
    EXPECT_EQ(p.cw.picture.picture_command, "lvs     ");
    p.log.clear();
    redraw_curve_window(p.r.cc(), p.cw);
    EXPECT_EQ(p.log, (log_lines{"open", "range 2 5"})) << "a redraw does not check again";
  }
}

TEST(CurveWindowPlots, CurveListReportsEachBadEntry) {
  // In the first list 12 is above the ten curves and 4 has a single point. Each is replaced by 0
  // in its place, so five entries give "1 0 0 3 9" and the count stays 5.
  plot_run p("lvi 1 12 4 3 9 ;\nlvi 0 4 ;\n");
  captured_output out;
  EXPECT_EQ(p.run(curve_list_plot_command), handled_code::taken);
  EXPECT_EQ(p.log, (log_lines{"open", "list 1 0 0 3 9"}));
  EXPECT_EQ(p.cw.picture.picture_command, "lvi     ");
  EXPECT_EQ(p.cw.picture.plot_list_count, 5);
  std::string text = out.text();
  EXPECT_NE(text.find(" error - 2D curve definition number must not exceed       10\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" error - curve number        4 is not defined\n"), std::string::npos) << text;

  // Every entry refused: a warning, nothing plotted, the list emptied.
  captured_output second;
  EXPECT_EQ(p.run(curve_list_plot_command), handled_code::taken);
  // Still the two lines of the first list: with 0 and 4 both refused, not even the file is opened.
  EXPECT_EQ(p.log.size(), 2u);
  EXPECT_EQ(p.cw.picture.plot_list_count, 0);
  EXPECT_NE(second.text().find(" warning - no valid 2D curves in the list\n"), std::string::npos) << second.text();
}

TEST(CurveWindowPlots, NoPlotStillChecksAndRecords) {
  plot_run p("noplot\nlcv 3\nlcv 2\nlcv -1\nlcv 4\nplot\n");
  captured_output out;
  EXPECT_EQ(p.run(no_plot_command), handled_code::taken);
  EXPECT_EQ(p.r.word(run::state_word::no_plot), 1);
  EXPECT_EQ(p.run(load_curve_plot_command), handled_code::taken);
  // The switch holds back the file as well as the curves, though the number was checked and the
  // picture recorded.
  EXPECT_TRUE(p.log.empty());
  EXPECT_EQ(p.cw.picture.picture_command, "lcv     ");
  EXPECT_EQ(p.cw.picture.plot_first, 3);
  // The three refusals have different causes: 2 is undefined, -1 is negative and 4 is past the
  // count of 3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.run(load_curve_plot_command), handled_code::taken);
  EXPECT_EQ(p.cw.picture.plot_first, 3) << "refused numbers are not recorded";
  const std::string text = out.text();
  EXPECT_NE(text.find(" error - load curve number        2 not defined\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" error - load curve number must be non-negative\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" error - load curve number        4 not defined\n"), std::string::npos) << text;

  // The command clears the switch and reports a changed picture but plots nothing itself. Had it
  // plotted, the log after the redraw would hold the two lines twice.
  EXPECT_EQ(p.run(plot_command), handled_code::picture_changed);
  EXPECT_EQ(p.r.word(run::state_word::no_plot), 0);
  redraw_curve_window(p.r.cc(), p.cw);
  EXPECT_EQ(p.log, (log_lines{"open", "load 20 21 3"}));
}

TEST(CurveWindowPlots, LoadCurveZeroAndAllCurvesPass) {
  // Load curve 0 passes the checks and reaches the routine as 0. The range of "lv" runs from 1 to
  // the curve count and takes in single-point curve 4, which a list would refuse.
  plot_run p("lcv 0\nlv\n");
  EXPECT_EQ(p.run(load_curve_plot_command), handled_code::taken);
  EXPECT_EQ(p.run(all_curves_plot_command), handled_code::taken);
  EXPECT_EQ(p.log, (log_lines{"open", "load 20 21 0", "open", "range 1 10"}));
  EXPECT_EQ(p.cw.picture.picture_command, "lv      ");
}

TEST(CurveWindowPlots, MissingWindowOrCurvesIsAMessage) {
  plot_run p("lvs 1 2\nlv\n");
  p.window_usable = false;
  captured_output out;
  EXPECT_EQ(p.run(curve_range_plot_command), handled_code::taken);
  // The picture is recorded even though the window could not be opened, whereas "lv" without
  // curves, below, leaves the earlier record in place.
  EXPECT_EQ(p.cw.picture.picture_command, "lvs     ");
  p.cw.services.curve2d_count = [] { return 0; };
  EXPECT_EQ(p.run(all_curves_plot_command), handled_code::taken);
  EXPECT_EQ(p.cw.picture.picture_command, "lvs     ");
  EXPECT_TRUE(p.log.empty());
  const std::string text = out.text();
  EXPECT_NE(text.find(" error - cannot open curve window for graphics\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" warning - no 2D curves have been defined\n"), std::string::npos) << text;
}

TEST(CurveWindowPlots, PictureWithoutItsPlotRoutineEndsEmpty) {
  plot_run p("lcv 1\nlvs 1 2\n");
  // Only this test sets end_picture, to show who closes a picture: the command does so when the
  // load curve routine is absent, and adds no "end" after a range that was plotted.
  p.cw.services.end_picture = [&p] { p.log.push_back("end"); };
  p.cw.services.plot_load_curve = nullptr;
  EXPECT_EQ(p.run(load_curve_plot_command), handled_code::taken);
  EXPECT_EQ(p.run(curve_range_plot_command), handled_code::taken);  // its plot ends the picture itself
  EXPECT_EQ(p.log, (log_lines{"open", "end", "open", "range 1 2"}));
}

}  // namespace
}  // namespace hf::commands
