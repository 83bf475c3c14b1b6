// The picture parameter table: the lines dpic prints, rpic reading the same
// numbers back (and stopping at a failed read), and the saved views.
#include "merge/picture_table/picture_parameter_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "merge/merge_state.h"
#include "run/settings/picture_setting_words.h"
#include "picture_table_fixture.h"

namespace hf::merge::picture_parameter_table_test {

using picture_table_testing::lighting_call;
using picture_table_testing::picture_table_run;
using run::testing_support::captured_output;
using testing_support::output_lines;

// A skewed view, fixed, with a lighting of its own.
void set_skewed_picture(picture_table_run& r) {
  // The rows are orthonormal (0.8 * 0.8 + 0.6 * 0.6 = 1), a turn about the y axis. Like the other
  // values here, these survive printing with seven significant digits and reading back, which lets
  // the tests compare floats exactly.
  r.view.rotation = {0.8f, 0.0f, -0.6f, 0.0f, 1.0f, 0.0f, 0.6f, 0.0f, 0.8f};
  r.view.fix_flag = 1;
  r.view.perspective = 0.25f;
  r.view.zoom = 1.1875f;
  r.view.axis_scales = {1.0f, 2.0f, 0.5f};
  // The three axes differ in each of these triples, so a swapped pair would show. The 1e-7 would
  // vanish in a fixed-point format of six decimals.
  r.view.centre = {1.5f, -2.0f, 1e-7f};
  r.view.fixed_centre = {-1234.5f, 0.0f, 3.0f};
  r.lighting.light_direction = {{{0.6f, 0.8f, 0.0f}, {0.0f, 0.0f, -1.0f}}};
  r.lighting.light_colour = {{{1.0f, 0.0f, 0.5f}, {0.25f, 0.75f, 1.0f}}};
  r.lighting.specular_colour = {1.0f, 0.5f, 0.0f};
  r.lighting.specular_constant = 0.0f;
  r.lighting.ambient_constant = 0.25f;
  r.lighting.diffusion_constant = 1.5f;
  r.lighting.specular_power = 12;
}

// Title first, then fourteen lines of numbers: three rotation rows; fix flag, perspective and
// zoom; axis scales; centre; fixed centre; two light directions; two light colours; specular
// colour; the specular, ambient and diffusion constants; specular power. Reals take 14 columns,
// the flag 2 and the power 9. The rpic test builds its input from these same lines.
const std::vector<std::string> skewed_table = {
    " Table Of Picture Parameters",
    "  8.000000E-01  0.000000E+00 -6.000000E-01",
    "  0.000000E+00  1.000000E+00  0.000000E+00",
    "  6.000000E-01  0.000000E+00  8.000000E-01",
    " 1  2.500000E-01  1.187500E+00",
    "  1.000000E+00  2.000000E+00  5.000000E-01",
    "  1.500000E+00 -2.000000E+00  1.000000E-07",
    " -1.234500E+03  0.000000E+00  3.000000E+00",
    "  6.000000E-01  8.000000E-01  0.000000E+00",
    "  0.000000E+00  0.000000E+00 -1.000000E+00",
    "  1.000000E+00  0.000000E+00  5.000000E-01",
    "  2.500000E-01  7.500000E-01  1.000000E+00",
    "  1.000000E+00  5.000000E-01  0.000000E+00",
    "  0.000000E+00  2.500000E-01  1.500000E+00",
    "       12",
};

TEST(PictureParameterTable, DpicPrintsTheWordsInTableOrder) {
  picture_table_run r("");
  set_skewed_picture(r);
  merge_context mc = r.ctx();
  captured_output out;
  EXPECT_EQ(print_picture_parameters(mc), merge_command_result::taken);
  EXPECT_EQ(output_lines(out.text()), skewed_table);
}

TEST(PictureParameterTable, RpicStoresTheNumbersAndCallsTheSettersWithTheirRules) {
  std::string numbers;
  // Counting from 1 leaves out the title, as rpic expects numbers from the start.
  for (std::size_t i = 1; i < skewed_table.size(); ++i) numbers += skewed_table[i] + "\n";
  // The lighting colours and the power pass the rules of the lighting commands.
  numbers.replace(numbers.find("  1.000000E+00  0.000000E+00  5.000000E-01"), 42, "1.5 -0.2 0.5");
  // Both replacements put illegal values in the input: the colour 1.5 -0.2 0.5 must reach its
  // setter as 1 0 0.5, and the power -5 as 6. The lengths 42 and 9 are the full widths of the
  // printed fields, three columns of 14 and one of 9.
  numbers.replace(numbers.find("       12"), 9, "-5");
  picture_table_run r(numbers + "next\n");
  // The helper fills the view that rpic is about to write. Its result is kept as the expectation
  // and the initial view put back, so that the checks below can't pass on values that were already
  // there.
  const picture_view_words untouched = r.view;
  set_skewed_picture(r);
  const picture_view_words expected = r.view;
  r.view = untouched;
  merge_context mc = r.ctx();
  EXPECT_EQ(read_picture_parameters(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(r.view.rotation, expected.rotation);
  EXPECT_EQ(r.view.fix_flag, 1);
  EXPECT_EQ(r.view.perspective, 0.25f);
  EXPECT_EQ(r.view.zoom, 1.1875f);
  EXPECT_EQ(r.view.axis_scales, expected.axis_scales);
  EXPECT_EQ(r.view.centre, expected.centre);
  EXPECT_EQ(r.view.fixed_centre, expected.fixed_centre);
  // The order of the calls counts as well as their content. The last argument is the light's
  // number, 1 or 2, for directions and colours, and 0 for settings without one; the specular power
  // travels there too, with its three values left at zero. A single constant goes in the first
  // value, and the diffusion constant is passed on through the light intensity setter.
  const std::vector<lighting_call> calls = {
      {lighting_setter::light_direction, {0.6f, 0.8f, 0.0f}, 1},
      {lighting_setter::light_direction, {0.0f, 0.0f, -1.0f}, 2},
      {lighting_setter::light_colour, {1.0f, 0.0f, 0.5f}, 1},
      {lighting_setter::light_colour, {0.25f, 0.75f, 1.0f}, 2},
      {lighting_setter::specular_colour, {1.0f, 0.5f, 0.0f}, 0},
      {lighting_setter::specular_constant, {0.0f, 0.0f, 0.0f}, 0},
      {lighting_setter::ambient_constant, {0.25f, 0.0f, 0.0f}, 0},
      {lighting_setter::light_intensity, {1.5f, 0.0f, 0.0f}, 0},
      {lighting_setter::specular_power, {0.0f, 0.0f, 0.0f}, 6},
  };
  EXPECT_EQ(r.calls, calls);
  // Finding the next keyword here shows that exactly the table's 40 numbers were taken, none left
  // over and none too many.
  EXPECT_EQ(r.next(), "next    ");
}

TEST(PictureParameterTable, FailedRpicKeepsWhatWasReadAndAsksNoRedraw) {
  // The fourteenth number (the y scale) does not decode.
  picture_table_run r("0 1 0  -1 0 0  0 0 1  1  0.5 2  3 y\n");
  // Sevens in all three scales show how far the reading got: the x scale becomes 3, while y and z
  // keep 7. Each number is thus stored as it is read, not the triple as a whole.
  r.view.axis_scales = {7.0f, 7.0f, 7.0f};
  merge_context mc = r.ctx();
  captured_output out;
  EXPECT_EQ(read_picture_parameters(mc), merge_command_result::taken);
  EXPECT_EQ(r.view.rotation, (std::array<float, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(r.view.fix_flag, 1);
  EXPECT_EQ(r.view.zoom, 2.0f);
  EXPECT_EQ(r.view.axis_scales, (std::array<float, 3>{3.0f, 7.0f, 7.0f}));
  // The lighting numbers come after the view words in the table, so a failure among the scales is
  // reached before any setter is called.
  EXPECT_TRUE(r.calls.empty());
}

// A table's zoom outside the limits of zf and zb is refused where it is
// read, with its value, the zoom held kept: stored, it would have every later
// zoom factor refused in its place.
TEST(PictureParameterTable, RpicRefusesAZoomOutsideTheLimits) {
  // The limits themselves are accepted, as the last two cases show. 1e-38 is positive and 1e38 is
  // finite in a float, so a test for sign or infinity alone would let both through.
  struct zoom_case {
    const char* typed;
    float stored;  // 0: refused
    const char* message;
  };
  const zoom_case cases[] = {
      {"0", 0.0f, " error - zoom 0.000E+00 is outside 1.0E-30 to 1.0E+30"},
      {"-1", 0.0f, " error - zoom -1.000E+00 is outside 1.0E-30 to 1.0E+30"},
      {"1e-38", 0.0f, " error - zoom 1.000E-38 is outside 1.0E-30 to 1.0E+30"},
      {"1e38", 0.0f, " error - zoom 1.000E+38 is outside 1.0E-30 to 1.0E+30"},
      {"1e-30", 1.0e-30f, nullptr},
      {"1e30", 1.0e30f, nullptr},
  };
  for (const zoom_case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The text ends after the axis scales, well short of a full table. Even an accepted zoom is
    // therefore followed by a failed read, which is why every case expects a result without a
    // redraw.
    picture_table_run r(std::string("0 1 0  -1 0 0  0 0 1  1  0.5 ") + c.typed + "  3 3 3\n");
    r.view.zoom = 2.0f;
    merge_context mc = r.ctx();
    captured_output out;
    EXPECT_EQ(read_picture_parameters(mc), merge_command_result::taken);
    EXPECT_EQ(r.view.perspective, 0.5f);  // the words before the zoom are stored
    if (c.message != nullptr) {
      EXPECT_EQ(r.view.zoom, 2.0f);
      EXPECT_EQ(r.view.axis_scales, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));  // nothing after it
      EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
      // With the held zoom still 2, a further factor 2 gives 4, well inside the limits.
      float product = 0.0f;
      EXPECT_TRUE(run::zoom_within_limits(r.view.zoom, 2.0f, product));  // a later zf 2 is taken
    } else {
      EXPECT_EQ(r.view.zoom, c.stored);
      // Only the zoom message is ruled out, because the table that breaks off may bring messages
      // of its own.
      EXPECT_EQ(out.text().find(" error - zoom"), std::string::npos) << out.text();
    }
  }
}

TEST(PictureParameterTable, ShownViewBringsBackRotationCentreZoomAndAngleOnly) {
  // One number for each command: the view is saved in slot 1 and then shown from slot 1.
  picture_table_run r("1\n1\n");
  set_skewed_picture(r);
  merge_context mc = r.ctx();
  EXPECT_EQ(save_view(mc), merge_command_result::taken);
  const picture_view_words saved = r.view;
  // Every word is changed after saving, so each one tells whether it was brought back. Scales, fix
  // flag and fixed centre must keep these new values.
  r.view.rotation = {1, 0, 0, 0, 0, -1, 0, 1, 0};
  r.view.centre = {0, 0, 0};
  r.view.zoom = 4.0f;
  r.view.perspective = 0.0f;
  r.view.axis_scales = {3.0f, 3.0f, 3.0f};
  r.view.fix_flag = 0;
  r.view.fixed_centre = {9.0f, 9.0f, 9.0f};
  r.view.recentre_flag = 1;
  EXPECT_EQ(show_saved_view(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(r.view.rotation, saved.rotation);
  EXPECT_EQ(r.view.centre, saved.centre);
  EXPECT_EQ(r.view.zoom, saved.zoom);
  EXPECT_EQ(r.view.perspective, saved.perspective);
  EXPECT_EQ(r.view.axis_scales, (std::array<float, 3>{3.0f, 3.0f, 3.0f}));
  EXPECT_EQ(r.view.fix_flag, 0);
  EXPECT_EQ(r.view.fixed_centre, (std::array<float, 3>{9.0f, 9.0f, 9.0f}));
  // Showing a view also clears a pending recentre request, although the flag was set after the
  // view had been saved.
  EXPECT_EQ(r.view.recentre_flag, 0);
}

TEST(PictureParameterTable, NeverStoredSlotShowsTheInitialView) {
  // 30 is the highest slot number, so this covers the upper end of the accepted range as well.
  picture_table_run r("30\n");
  // The skewed view differs from the initial one in rotation, centre, zoom and angle, so the
  // values checked below can only come from the slot.
  set_skewed_picture(r);
  merge_context mc = r.ctx();
  EXPECT_EQ(show_saved_view(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(r.view.rotation, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(r.view.centre, (std::array<float, 3>{}));
  EXPECT_EQ(r.view.zoom, 1.0f);
  EXPECT_EQ(r.view.perspective, 0.3f);
}

TEST(PictureParameterTable, ViewNumbersOutsideTheSlotsAreRefused) {
  struct number_case {
    const char* text;
    const char* message;
  };
  const number_case cases[] = {
      {"31\n", " error - view number       31 not between 1 and       30"},
      {"0\n", " error - view number        0 not between 1 and       30"},
      {"-2\n", " error - view number       -2 not between 1 and       30"},
  };
  for (const number_case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const bool show : {false, true}) {
      picture_table_run r(c.text);
      // Zoom 5 exposes a wrong action either way: showing an untouched slot would set the view's
      // zoom to 1, and saving into the first slot would put 5 there.
      r.view.zoom = 5.0f;
      merge_context mc = r.ctx();
      captured_output out;
      EXPECT_EQ(show ? show_saved_view(mc) : save_view(mc), merge_command_result::taken);
      EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
      // A bad view number ends the run as an input error, on top of the message.
      EXPECT_TRUE(r.run.rc().io.run_ended);
      EXPECT_EQ(r.view.zoom, 5.0f);
      EXPECT_EQ(mc.phase.picture.saved_view_slots[0].zoom, 1.0f);
    }
  }
}

TEST(PictureParameterTable, WithoutThePictureLayerTheCommandsAreRefused) {
  picture_table_run r("");
  // The context gets the bare hooks, in which the fixture never sets the picture hooks. The
  // command still counts as taken, and its name is padded to eight characters in the message.
  merge_context mc = r.ctx(true);
  captured_output out;
  EXPECT_EQ(print_picture_parameters(mc), merge_command_result::taken);
  EXPECT_NE(out.text().find(" error - command dpic     is not available in this version"), std::string::npos);
}

}  // namespace hf::merge::picture_parameter_table_test
