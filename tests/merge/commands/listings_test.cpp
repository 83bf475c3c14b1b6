// Listings of 3D curves and surface definitions, and the rest of the line as
// free text.
#include "merge/commands/listings.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

#include "merge_command_fixture.h"

namespace hf::merge {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::output_lines;

TEST(Listings, CurveListingSkipsUndefinedCurves) {
    merge_command_run run("");
    run.set_curve_slots(3);
    // Word 3 of a curve record holds the point count and word 6 the segment count. Curve 2 keeps
    // its zeros, which is what makes the listing pass over it.
    run.curve_word(1, 3) = 12;
    run.curve_word(1, 6) = 11;
    run.curve_word(3, 3) = 5;
    run.curve_word(3, 6) = 1;
    captured_output out;
    list_3d_curve_info(run.rc(), 3);
    // Runs into the same capture as the listing above. A count of 0 gives the single closing line
    // and no second heading.
    list_3d_curve_info(run.rc(), 0);
    const std::vector<std::string> expected{
        " 3D CURVE INFORMATION",
        "  curve      1 has     12 points and     11 segments",
        "  curve      3 has      5 points and      1 segments",
        " There are no 3D curves",
    };
    EXPECT_EQ(output_lines(out.text()), expected);
}

// Surface 2 is never given a type, so no line appears for it. The others cover the different
// parameter layouts: axis with coefficients, a type without a name, a member list and an axis with
// an angle.
TEST(Listings, SurfaceListingGivesTypeNamesAndParameterLines) {
    merge_command_run run("");
    run.set_surface_slots(5);
    run.surface_word(1, 1) = 1;  // parabolic, w1..w9 = 1..9
    for (int w = 1; w <= 9; ++w) run.set_surface_parameter(1, w, static_cast<float>(w));
    run.surface_word(3, 1) = 8;   // no name: "unknown", header only
    run.surface_word(4, 1) = 10;  // 7 members after position 2 of slot 78
    // For a member list, parameter 4 is the position before the first member and parameter 5 the
    // number of members, both stored as floats.
    run.set_surface_parameter(4, 4, 2.0f);
    run.set_surface_parameter(4, 5, 7.0f);
    // Two positions before the list and 7 members make 9 words.
    ASSERT_TRUE(run.rc().ws.resize_ws_array(run::ws_slot::composite_surface_members, 9));
    // Records of one word make the record number a plain word index: words 3 to 9 receive 11 to
    // 17. Six members fit on a line, so 17 is printed on a second one.
    for (int k = 1; k <= 7; ++k) run.slot_word(run::ws_slot::composite_surface_members, 1, 2 + k, 1) = 10 + k;
    run.surface_word(5, 1) = 12;  // conic: the angle in degrees
    // Parameter 8 is stored in radians and printed in degrees, so pi/2 comes out as 90. The axis
    // and direction words were not set and print as zeros.
    run.set_surface_parameter(5, 8, std::numbers::pi_v<float> / 2.0f);
    captured_output out;
    list_surface_info(run.rc(), 5);
    const std::vector<std::string> expected{
        " surface number      1 is a parabolic        surface",
        "    with axis through ( 1.00000E+00, 2.00000E+00, 3.00000E+00)",
        "    direction vector ( 4.00000E+00, 5.00000E+00, 6.00000E+00)",
        "    coefficients  7.00000E+00, 8.00000E+00, 9.00000E+00,",
        " surface number      3 is a unknown          surface",
        " surface number      4 is a multiple         surface",
        "    surfaces      11     12     13     14     15     16",
        "    surfaces      17",
        " surface number      5 is a conic            surface",
        "    with axis through ( 0.00000E+00, 0.00000E+00, 0.00000E+00)",
        "    direction vector ( 0.00000E+00, 0.00000E+00, 0.00000E+00)",
        "    angle  9.00000E+01",
    };
    EXPECT_EQ(output_lines(out.text()), expected);
}

// The whole output is compared, so a heading before the message would fail the test.
TEST(Listings, SurfaceListingOfNoSurfaces) {
    merge_command_run run("");
    captured_output out;
    list_surface_info(run.rc(), 0);
    EXPECT_EQ(out.text(), " There are no surfaces\n");
}

// Only one blank after the keyword is passed over. With two blanks in the line the second stays in
// the text, so the length is 1 + 11 = 12. A keyword alone gives length 0 and a blank text.
TEST(Listings, RestOfLineKeepsCaseAndUsesTheLineUp) {
    struct row {
        const char* line;
        const char* text;
        int length;
    };
    const row rows[] = {
        {"caption  Hello World\n", " Hello World", 12},
        {"caption\n", "", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        merge_command_run run(r.line);
        EXPECT_EQ(run.next_keyword(), "caption ");
        std::array<char, 80> text{};
        // Filled with a visible character so that the comparison over all 80 positions proves the
        // unused ones are overwritten with blanks.
        text.fill('x');
        EXPECT_EQ(take_rest_of_line(run.rc().io, text), r.length);
        EXPECT_EQ(std::string(text.data(), text.size()), run::pad_right(r.text, 80));
        EXPECT_EQ(run.rc().io.input.next_column, 81);
    }
}

}  // namespace
}  // namespace hf::merge
