// The curve builder's command text: exact lines for a spline with both end
// derivatives, the split of A, B, B, C into two csp3 segments, passes of a
// long polyline, the refusals, and the text run through the real reader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "curve_builder_fixture.h"

namespace hf::ui {
namespace {

// Each test fills the point list through its requests, has the curve written into the command
// queue and compares the queued lines with the expected text. Three of the tests then pass those
// lines to a control phase of their own and look for the curve in its "cdinfo" listing, so the
// text must also be readable and not merely look right. write_all sets the curve number before it
// raises the writing request, then serves refresh passes until the request bit is cleared.
class CurveCommandText : public test_support::CurveBuilderTest {
 protected:
  // Writes the command as "Save As" does and serves the passes.
  std::vector<std::string> write_all(int32_t curve_number) {
    pc_.picks.curve.window.curve_number = curve_number;
    request_curve_writing(pc_);
    std::vector<std::string> all;
    // The bound of 100 passes ends the loop if the request bit is never cleared; the test then
    // fails on its comparison instead of hanging.
    for (int guard = 0; guard < 100 && writing(); ++guard) {
      refresh_pass();
      // queued_lines only reads the queue, so joining the passes gives each line once only because
      // a pass replaces the text of the pass before.
      const std::vector<std::string> pass = queued_lines();
      all.insert(all.end(), pass.begin(), pass.end());
    }
    return all;
  }
};

// Expected points go through curve_point_line itself, so these comparisons check order and values;
// the number format is pinned by the literal line and the two lengths in the first spline test.
std::string curve_text_point(float x, float y, float z) { return curve_point_line(x, y, z); }

TEST_F(CurveCommandText, SplineWithBothDerivativesAndCurveNumberSeven) {
  open_window(1);
  set_rows({{0, 0, 0}, {1, 2, 0.5f}, {3, 1, 1}});
  set_derivatives({1, 0, 0}, {0, -1, 0.25f});
  const std::vector<std::string> lines = write_all(7);
  // The two digits after csp3 flag a left and a right end derivative; the flagged derivatives come
  // before the points, left one first.
  const std::vector<std::string> want{"curd 7",
                                      " csp3 11",
                                      curve_text_point(1, 0, 0) + " c derivative at left end ",
                                      curve_text_point(0, -1, 0.25f) + " c derivative at right end ",
                                      curve_text_point(0, 0, 0),
                                      curve_text_point(1, 2, 0.5f),
                                      curve_text_point(3, 1, 1),
                                      ";;;"};
  EXPECT_EQ(lines, want);
  // Three coordinates take 19 + 15 + 15 = 49 characters and the remark with its trailing blank 26,
  // which makes 75; "right" is one letter longer than "left", hence 76 below.
  EXPECT_EQ(lines[2].size(), 75u);
  EXPECT_EQ(lines[3].size(), 76u);
  EXPECT_EQ(lines[4], "      0.0000000E+00  0.0000000E+00  0.0000000E+00");
  const std::string listing = run_through_reader(lines);
  EXPECT_NE(listing.find("curve      7 has"), std::string::npos) << listing;
  EXPECT_NE(listing.find("and      1 segments"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("error"), std::string::npos) << listing;
  EXPECT_EQ(beeps_, 0);
}

TEST_F(CurveCommandText, RepeatedPointSplitsTheSplineIntoTwoSegments) {
  open_window(1);
  const std::array<float, 3> a{0, 0, 0}, b{1, 1, 0}, c{2, 0, 1};
  set_rows({a, b, b, c});
  set_derivatives({1, 0, 0}, {0, 0, 1});
  // Append (number 0): no header line.
  const std::vector<std::string> lines = write_all(0);
  // The rows a, b, b, c are cut between the equal points: a, b keeps only the left derivative (10)
  // and b, c only the right one (01), so b is written in both pieces.
  const std::vector<std::string> want{" csp3 10", curve_text_point(1, 0, 0) + " c derivative at left end ",
                                      curve_text_point(0, 0, 0), curve_text_point(1, 1, 0), ";;;", " csp3 01",
                                      curve_text_point(0, 0, 1) + " c derivative at right end ", curve_text_point(1, 1, 0),
                                      curve_text_point(2, 0, 1), ";;;"};
  EXPECT_EQ(lines, want);
  // The appended text names no curve, so "curd 3" is put in front to give the reader a curve for
  // the segments.
  const std::string listing = run_through_reader(lines, "curd 3\n");
  EXPECT_NE(listing.find("curve      3 has"), std::string::npos) << listing;
  EXPECT_NE(listing.find("and      2 segments"), std::string::npos) << listing;
}

TEST_F(CurveCommandText, LongPolylineIsWrittenInPassesOfThirtyPoints) {
  open_window(2);
  std::vector<std::array<float, 3>> rows;
  for (int i = 0; i < 75; ++i) rows.push_back({0.1f * i, std::sin(0.2f * i), 0.5f});
  set_rows(rows);
  pc_.picks.curve.window.curve_number = 4;
  request_curve_writing(pc_);
  std::vector<std::size_t> sizes;
  std::vector<std::string> all;
  // The passes are served here and not by write_all because the size of each one is checked.
  while (writing() && sizes.size() < 10) {
    refresh_pass();
    const std::vector<std::string> pass = queued_lines();
    sizes.push_back(pass.size());
    all.insert(all.end(), pass.begin(), pass.end());
  }
  // "curd 4", "lp3" and 30 points; 30 points; 15 points and ";;;".
  EXPECT_EQ(sizes, (std::vector<std::size_t>{32, 30, 16}));
  EXPECT_EQ(all[1], "lp3");
  EXPECT_EQ(all.back(), ";;;");
  // The resume index must be back at 0 after the last pass, or a later writing would start in the
  // middle of its list.
  EXPECT_EQ(pc_.picks.curve.writer.writer_resume_index, 0);
  const std::string listing = run_through_reader(all);
  EXPECT_NE(listing.find("curve      4 has     75 points and      1 segments"), std::string::npos) << listing;
}

TEST_F(CurveCommandText, UndefinedFirstRowStartsThePieceWithoutTerminator) {
  open_window(1);
  set_rows({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}});
  int32_t extra = 0;
  ASSERT_TRUE(request(point_list_code::clear_cell, 1, &extra));  // row 1 loses its x
  const std::vector<std::string> lines = write_all(5);
  EXPECT_EQ(lines, (std::vector<std::string>{"curd 5", " csp3 00", curve_text_point(1, 0, 0), curve_text_point(2, 1, 0),
                                             curve_text_point(3, 1, 1), ";;;"}));
}

TEST_F(CurveCommandText, TooFewPointsBeepAndWriteNothing) {
  struct row {
    int32_t kind;
    std::vector<std::array<float, 3>> rows;
  };
  const row cases[] = {
      {1, {{1, 1, 1}}},                        // one row
      {1, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},  // one distinct point
      {3, {{1, 1, 1}, {2, 2, 2}}},             // the second row below is incomplete
  };
  int expected_beeps = 0;
  for (const row& c : cases) {
    SCOPED_TRACE(c.kind);
    // Without a fresh store the rows of the case before would still be in the list; a window left
    // open is closed as well, so that open_window builds a new one.
    pc_.picks.curve.points.initialised = false;  // a fresh store
    if (build_pick_menu(pc_, 0) > 0) run_point_list_panel(pc_, platform::window::event::close_requested, 1, 0, 0);
    open_window(c.kind);
    set_rows(c.rows);
    if (c.kind == 3) {
      // Cells count three to a row from 1, so cell 5 is the y of row 2 and only row 1 stays
      // complete.
      ASSERT_TRUE(request(point_list_code::clear_cell, 5));
    }
    wi_.queue.text_end = 0;
    EXPECT_TRUE(write_all(7).empty());
    // beeps_ adds up over the cases, so the expected count grows by exactly one with each refusal.
    EXPECT_EQ(beeps_, ++expected_beeps);
  }
}

}  // namespace
}  // namespace hf::ui
