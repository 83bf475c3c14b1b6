// Picture and presentation settings: the values the commands store, the
// colour scale they build, and the errors that leave the settings unchanged,
// including the refused 21st colour and demonstration line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/settings/presentation_settings.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// Runs the next command of the text on state.
handled_code run_command(command_text_run& r, presentation_state& state) {
  const std::string keyword = r.next_keyword();
  struct row {
    std::string_view keyword;
    handled_code (*handler)(command_context&, presentation_state&, const std::string&);
  };
  constexpr row rows[] = {
      {"backplan", back_plane_command}, {"slice", slice_command},        {"autodraw", autodraw_command},
      {"epsf", eps_options_command},    {"jplcol", vaz_colour_command},  {"dgrps", show_iges_groups_command},
      {"echo", demo_echo_command},      {"dopts", demo_options_command}, {"dtime", demo_time_command},
  };
  for (const row& w : rows) {
    if (run::keyword_is(keyword, w.keyword)) return w.handler(r.cc(), state, keyword);
  }
  ADD_FAILURE() << "unexpected keyword " << keyword;
  return handled_code::not_taken;
}

void expect_colour(const rgb_colour& c, float red, float green, float blue) {
  EXPECT_FLOAT_EQ(c[0], red);
  EXPECT_FLOAT_EQ(c[1], green);
  EXPECT_FLOAT_EQ(c[2], blue);
}

TEST(PresentationSettings, StartValues) {
  const presentation_state s;
  EXPECT_EQ(s.back_plane_switch, 0);
  EXPECT_FLOAT_EQ(s.eye_offset, 1.5f);
  EXPECT_EQ(s.autodraw, 1);
  EXPECT_EQ(s.eps_preview_resolution, 256);
  ASSERT_EQ(s.colour_scale.count, 7);
  expect_colour(s.colour_scale.colours[0], 0.5f, 0.0f, 0.0f);
  expect_colour(s.colour_scale.colours[3], 0.45f, 0.45f, 0.45f);
  expect_colour(s.colour_scale.colours[6], 0.5f, 0.0f, 0.0f);
}

TEST(PresentationSettings, SwitchesSliceAndPauseAreStored) {
  command_text_run r("backplan off\nslice 2.0 -1\nautodraw off\ndtime 7\nslice 1 0.25\n", text_input::typed);
  presentation_state s;
  int paused = -1;
  r.rc().io.hooks.set_pause_time = [&paused](int seconds) { paused = seconds; };
  std::vector<float> view;  // what slice writes into the view, two values a command
  s.set_view_distances = [&view](float eye, float slice) { view.insert(view.end(), {eye, slice}); };
  EXPECT_EQ(run_command(r, s), handled_code::picture_changed);
  EXPECT_EQ(s.back_plane_switch, 1);
  EXPECT_EQ(run_command(r, s), handled_code::picture_changed);
  EXPECT_FLOAT_EQ(s.eye_offset, 2.5f);
  EXPECT_FLOAT_EQ(s.slice_distance, 0.0f);  // a negative distance is 0
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(s.autodraw, 0);
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(s.demo.pause_seconds, 7);
  EXPECT_EQ(paused, 7);
  EXPECT_EQ(run_command(r, s), handled_code::picture_changed);
  EXPECT_FLOAT_EQ(s.eye_offset, 1.5f);
  EXPECT_FLOAT_EQ(s.slice_distance, 0.25f);
  EXPECT_EQ(view, (std::vector<float>{2.5f, 0.0f, 1.5f, 0.25f}));
}

TEST(PresentationSettings, EpsOptionsUntilSemicolonKeepThoseBeforeAnError) {
  command_text_run r("epsf lsb xyres 100 on ;\nepsf msb xyres -5 bogus natord ;\nepsf xyres 9000 ;\n",
                     text_input::typed);
  presentation_state s;
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(s.eps_order, eps_preview_order::lsb_first);
  EXPECT_EQ(s.eps_preview_resolution, 100);
  EXPECT_EQ(s.eps_binary_header, 1);
  {
    captured_output out;
    EXPECT_EQ(run_command(r, s), handled_code::taken);
    EXPECT_NE(out.text().find(" error - illegal option"), std::string::npos);
  }
  EXPECT_EQ(s.eps_order, eps_preview_order::msb_first);  // natord after the error is not read
  EXPECT_EQ(s.eps_preview_resolution, 16);               // raised to 0, kept within 16 to 512
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(s.eps_preview_resolution, 512);
}

TEST(PresentationSettings, ColourScaleOrdersTripletsBelowAboveAndBetween) {
  command_text_run r("jplcol 0 1  1 0 0  0 1 0  0 0 1 ;\n"
                     "jplcol 0.5 0.5  1 0 0  0 1 0 ;\n"
                     "jplcol 0 1  1 0 0  0 1 0 ;\n",
                     text_input::typed);
  presentation_state s;
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  ASSERT_EQ(s.colour_scale.count, 3);
  expect_colour(s.colour_scale.colours[0], 1, 0, 0);  // below
  expect_colour(s.colour_scale.colours[1], 0, 0, 1);  // the scale
  expect_colour(s.colour_scale.colours[2], 0, 1, 0);  // above
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  ASSERT_EQ(s.colour_scale.count, 2);  // equal bounds: no grey between
  expect_colour(s.colour_scale.colours[1], 0, 1, 0);
  EXPECT_FLOAT_EQ(s.colour_scale.low_bound, 0.5f);
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  ASSERT_EQ(s.colour_scale.count, 3);
  expect_colour(s.colour_scale.colours[1], 0.5f, 0.5f, 0.5f);
  expect_colour(s.colour_scale.colours[2], 0, 1, 0);
}

std::string triplets(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += " 0.5 0.5 0.5\n";
  return text;
}

TEST(PresentationSettings, ColourScaleErrorsLeaveTheScaleUnchanged) {
  struct error_case {
    std::string line;
    std::string_view message;
  };
  const error_case cases[] = {
      {"jplcol 1 0 0 0 0 1 1 1 ;", " error - low bound exceeds high bound"},
      {"jplcol 0 1 0 0 0 ;", " error - requires at least 2 (r,g,b) triplets"},
      {"jplcol 0 1 0 0 0 1.5 0 0 ;", " error - color components must between 0.0 and 1.0"},
      {"jplcol 0 1 0 0 0 1 1 1 :", " error - :        ia an illegal list terminator"},
      {"jplcol 0 1" + triplets(21) + ";", " error - more than 20 (r,g,b) triplets"},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(c.line + "\n", text_input::typed);
    presentation_state s;
    captured_output out;
    EXPECT_EQ(run_command(r, s), handled_code::taken);
    EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    EXPECT_EQ(s.colour_scale.count, 7);
    EXPECT_FLOAT_EQ(s.colour_scale.low_bound, 0.25f);
    expect_colour(s.colour_scale.colours[0], 0.5f, 0.0f, 0.0f);
  }
  command_text_run r("jplcol 0 1" + triplets(20) + ";\n", text_input::typed);
  presentation_state s;
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(s.colour_scale.count, 20);  // 20 fit exactly
}

TEST(PresentationSettings, DemoTextKeepsCaseAndRefusesATwentyFirstLine) {
  std::string text = "echo\ndopts  Fast Mode  \n";
  for (int i = 1; i <= 21; ++i) text += "echo   Line " + std::to_string(i) + "\n";
  command_text_run r(text, text_input::typed);
  presentation_state s;
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(s.demo.line_count, 0);  // a blank text adds nothing
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(std::string(s.demo.options_text.data(), s.demo.options_length), "Fast Mode");
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(std::string(s.demo.lines[0].data(), s.demo.line_lengths[0]), "Line 1");
  captured_output out;
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_NE(out.text().find(" error - more than 20 demonstration lines"), std::string::npos);
  EXPECT_EQ(s.demo.line_count, 20);
  EXPECT_EQ(std::string(s.demo.lines[19].data(), s.demo.line_lengths[19]), "Line 20");
}

TEST(PresentationSettings, IllegalSwitchWordsAreInputErrors) {
  struct error_case {
    std::string_view line, message;
    handled_code code;
  };
  constexpr error_case cases[] = {
      {"backplan maybe", " error - illegal pack plane removal option", handled_code::picture_changed},
      {"autodraw maybe", " error - illegal option", handled_code::taken},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(std::string(c.line) + "\n", text_input::typed);
    presentation_state s;
    captured_output out;
    EXPECT_EQ(run_command(r, s), c.code);
    EXPECT_NE(out.text().find(c.message), std::string::npos);
    EXPECT_EQ(s.back_plane_switch, 0);
    EXPECT_EQ(s.autodraw, 1);
  }
}

TEST(PresentationSettings, GroupDisplayCallsItsServiceAndPassesItsStatus) {
  command_text_run r("dgrps 3 ;\ndgrps 4 ;\n", text_input::typed);
  presentation_state s;
  int calls = 0;
  s.show_iges_groups = [&calls, &r] {
    ++calls;
    (void)run::take_rest_of_line(r.rc().io);
    return calls == 1 ? 0 : 1;
  };
  EXPECT_EQ(run_command(r, s), handled_code::picture_changed);
  EXPECT_EQ(run_command(r, s), handled_code::taken);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace hf::commands
