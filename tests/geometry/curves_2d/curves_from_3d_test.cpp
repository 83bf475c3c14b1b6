// ld3d2d: 2D curves made from the points of 3D curves, one coordinate dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../curves_3d/curve_on_surface_session.h"
#include "geometry/curves_2d/curve_2d_commands.h"

namespace hf::geometry {
namespace {

using testing_support::curve_on_surface_session;

// Runs the text as a command file, offering each keyword to the 3D and then
// to the 2D curve commands; an input error ends the run.
void run_curve_commands(curve_on_surface_session& s, std::string_view text) {
  run::testing_support::temp_text_file file(text);
  // The temporary file takes unit 12, which also becomes the input unit, so the keyword loop below
  // reads from it; a file that can't be opened ends the helper here.
  ASSERT_EQ(s.rc->io.units.open_named(12, file.path(), run::open_status::old_file, "case.hf"), run::io_ok);
  s.rc->io.input_unit = 12;
  run::testing_support::captured_output out;
  for (;;) {
    std::string keyword;
    if (run::read_keyword(s.rc->io, " control>", keyword) != 0 || run::keyword_is(keyword, "end")) break;
    // The 3D commands get the keyword first, and only one they don't take reaches the 2D commands,
    // where a refusal fails the test.
    if (define_3d_curve(*s.rc, s.defs, s.expressions, s.curves_2d, keyword, 0, 0)) continue;
    s.rc->settings.current_command_keyword = run::pad_right(keyword, 8);
    EXPECT_TRUE(define_2d_curve(*s.rc, s.expressions, s.curves_2d)) << keyword;
  }
  (void)s.rc->io.units.close(12);
  s.shown += out.text();
}

// The number n is the curve's own number, counted from 1, as in the commands.
std::vector<point_2d> points_of(curve_on_surface_session& s, int32_t n) {
  return curve_2d_store(s.rc->ws, s.curves_2d).points(n);
}

// Two skewed 3D curves and an empty one (3); 2D curves 1 and 2 exist before.
constexpr std::string_view curves =
    "curd 1 lp3 1 2 3 4 5 6 ; ;\n"
    "curd 2 lp3 -1 0.5 7 2 -3 8 9 1 -2 ; ;\n"
    "curd 3\n"
    "ld 1 lp 0 0 1 1 ;\n"
    "ld 2 lp 5 5 6 6 ;\n";

// A case lists in `made` only the curves whose points are compared. Where that list is empty, the
// unchanged count and current curve show that nothing was made.
struct copy_case {
  const char* name;
  const char* command;
  int32_t count;    // curve2d_count afterwards
  int32_t current;  // current_2d_curve afterwards
  std::vector<std::pair<int32_t, std::vector<point_2d>>> made;
  const char* message;  // "" none
};

TEST(CurvesFrom3d, DropTheNamedCoordinateIntoNumberedCurves) {
  // The number after the coordinate is the first 2D curve to write, with 0 meaning one past the
  // last; the 3D curves follow. For "y 0 1", the points (1,2,3) and (4,5,6) become (1,3) and (4,6)
  // in curve 3. For "x 5 2 1", 3D curve 2 goes to 5 and 1 to 6, raising the count to 6. In "y 0 2
  // 4", the curve made before the bad number stays.
  const copy_case cases[] = {
      {"y dropped after the last curve", "ld3d2d y 0 1 ;\n", 3, 3, {{3, {{1, 3}, {4, 6}}}}, ""},
      {"x dropped, two curves from 5", "ld3d2d x 5 2 1 ;\n", 6, 6,
       {{5, {{0.5f, 7}, {-3, 8}, {1, -2}}}, {6, {{2, 3}, {5, 6}}}}, ""},
      {"z dropped over curve 1", "ld3d2d z 1 2 ;\n", 2, 1,
       {{1, {{-1, 0.5f}, {2, -3}, {9, 1}}}, {2, {{5, 5}, {6, 6}}}}, ""},
      {"out of range after one made", "ld3d2d y 0 2 4 ;\n", 3, 3, {{3, {{-1, 7}, {2, 8}, {9, -2}}}},
       " error - 3D definition number out of range"},
      {"an empty 3D curve", "ld3d2d y 0 3 ;\n", 2, 2, {}, " error - 3D curve not defined"},
      {"a number below 1", "ld3d2d y 0 0 ;\n", 2, 2, {}, " error - 3D definition number out of range"},
      {"an illegal selection", "ld3d2d w 0 1 ;\n", 2, 2, {}, " error - illegal coordinate selection"},
  };
  // Each case needs a fresh session, since an input error ends the run and made curves would shift
  // the next numbers.
  for (const copy_case& c : cases) {
    SCOPED_TRACE(c.name);
    curve_on_surface_session s;
    run_curve_commands(s, std::string(curves) + c.command + "end\n");
    EXPECT_EQ(s.curves_2d.curve2d_count, c.count) << s.shown;
    EXPECT_EQ(s.curves_2d.current_2d_curve, c.current);
    for (const auto& [n, points] : c.made) {
      SCOPED_TRACE(n);
      EXPECT_EQ(points_of(s, n), points);
    }
    if (*c.message != '\0') {
      EXPECT_TRUE(s.said(c.message)) << s.shown;
      EXPECT_TRUE(s.rc->io.run_ended);
    } else {
      EXPECT_FALSE(s.said(" error - ")) << s.shown;
    }
  }
}

}  // namespace
}  // namespace hf::geometry
