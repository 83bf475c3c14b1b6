// The display step of the 3D curve commands: a curve typed in the part or
// merge phase is shown as newly defined; a command file shows nothing.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "curve_on_surface_session.h"
#include "geometry/curves_3d/curve_3d_records.h"

namespace hf::geometry {
namespace {

using testing_support::curve_on_surface_session;

// Types the lines at the console, one command set after another, until "end".
void type_lines(curve_on_surface_session& s, std::vector<std::string> lines) {
  auto queue = std::make_shared<std::deque<std::string>>(lines.begin(), lines.end());
  s.rc->io.input_unit = s.rc->io.console_input_unit;
  s.rc->io.hooks.next_console_line = [queue](run::command_io&, std::string_view, std::string& line) {
    line = queue->empty() ? "end" : queue->front();
    if (!queue->empty()) queue->pop_front();
    return 0;
  };
  run::testing_support::captured_output out;
  for (;;) {
    std::string keyword;
    if (run::read_keyword(s.rc->io, " merge>", keyword) != 0 || run::keyword_is(keyword, "end")) break;
    EXPECT_TRUE(define_3d_curve(*s.rc, s.defs, s.expressions, s.curves_2d, keyword, 0, 0)) << keyword;
  }
  s.shown += out.text();
}

int32_t display_word(const curve_on_surface_session& s, int32_t n) {
  curve3d_reader curve;
  return curve3d_record_of(s.rc->ws, n, curve) ? curve.display_flag() : -1;
}

struct display_case {
  const char* name;
  int32_t phase_word;
  bool typed;
  int32_t display;       // the curve's display word afterwards
  int32_t picture_word;  // the picture update word afterwards
  int32_t refreshes;     // calls of the merge phase's extent refresh
};
constexpr display_case display_cases[] = {
    {"typed in the merge phase", 3, true, 1, 2, 1},
    {"typed in the part phase", 2, true, 1, 2, 0},
    {"typed in the control phase", 1, true, 0, 0, 0},
    {"read from a file in the merge phase", 3, false, 0, 0, 0},
};

TEST(CurveDisplay, TypedCurvesOfThePartAndMergePhasesAreShown) {
  for (const display_case& c : display_cases) {
    SCOPED_TRACE(c.name);
    curve_on_surface_session s;
    int32_t refreshes = 0;
    s.defs.services.refresh_empty_view_extent = [&refreshes] { ++refreshes; };
    s.rc->io.phase_word = c.phase_word;
    if (c.typed) {
      type_lines(s, {"curd 1 lp3 0 0 0 1 2 3 ; ;"});
    } else {
      s.run("curd 1 lp3 0 0 0 1 2 3 ; ;\nend\n");
    }
    EXPECT_EQ(display_word(s, 1), c.display) << s.shown;
    EXPECT_EQ(s.rc->pictures.picture_update_word, c.picture_word);
    EXPECT_EQ(refreshes, c.refreshes);
  }
}

// The picture word takes the content change once; rmseg shows the curve
// again, a piece that adds nothing does not.
TEST(CurveDisplay, RemovingAPieceShowsTheCurveAndAStoredNothingDoesNot) {
  curve_on_surface_session s;
  int32_t refreshes = 0;
  s.defs.services.refresh_empty_view_extent = [&refreshes] { ++refreshes; };
  s.run("curd 1 lp3 0 0 0 1 0 0 1 1 0 0 0 0 ; ;\nend\n");  // a closed curve, read from a file
  ASSERT_EQ(display_word(s, 1), 0);
  s.rc->io.phase_word = 3;
  type_lines(s, {"lp3 0 0 0 ; ;"});  // equal to both ends: nothing stored
  EXPECT_EQ(display_word(s, 1), 0) << s.shown;
  EXPECT_EQ(s.rc->pictures.picture_update_word, 0);
  type_lines(s, {"rmseg"});
  EXPECT_EQ(display_word(s, 1), 1) << s.shown;
  EXPECT_EQ(s.rc->pictures.picture_update_word, 2);
  type_lines(s, {"lp3 5 5 5 6 6 6 ; ;"});
  EXPECT_EQ(s.rc->pictures.picture_update_word, 2);
  EXPECT_EQ(refreshes, 2);
}

}  // namespace
}  // namespace hf::geometry
