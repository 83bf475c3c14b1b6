// The condition command: the words each type sets, the checks of the
// numbered types with their messages and reporting, and size and angle.
#include "merge/conditions/condition_command.h"

#include <gtest/gtest.h>

#include <string>

#include "../commands/merge_command_fixture.h"
#include "../../run/input/command_text_fixture.h"

namespace hf::merge::condition_command_test {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::text_input;

// A line read up to its first keyword, as the loop leaves it before co runs.
struct condition_run {
  // Input is typed unless a case asks for a file, which matters because an input error from a file
  // can end the run.
  explicit condition_run(const std::string& line, text_input input = text_input::typed) : run(line + "\n", input) {
    (void)run.next_keyword();
    // No type in these tests has code 99, so finding it afterwards means the command left the code
    // alone.
    run.ctx().phase.picture.merge_picture_code = 99;
    // Curves 1 and 3 are defined. Curve 2 is within the count but undefined and curve 5 is past
    // the count, which gives both ways to reach the warning.
    run.ctx().phase.load_services.load_curve_count = [] { return 3; };
    run.ctx().phase.load_services.load_curve_is_defined = [](int32_t k) { return k != 2; };
    // Names are padded to eight characters. Plane 3 is a stone wall, 4 a symmetry plane with
    // failure and the others plain symmetry planes, so sw 3, syf 4 and sy 20 pass while sy 3, syf
    // 3 and sw 5 are refused.
    run.ctx().phase.load_services.boundary_plane_type = [](int32_t n) {
      return std::string(n == 3 ? "ston    " : (n == 4 ? "syf     " : "symm    "));
    };
    run.ctx().phase.conditions.services.joint_is_defined = [](int32_t j) { return j == 7; };
  }
  // Expects the command to be taken even when it refuses its operands; a refusal shows in the
  // returned text and in the words.
  std::string go() {
    captured_output out;
    EXPECT_EQ(run_condition_command(run.ctx()), merge_command_result::taken);
    return out.text();
  }
  int32_t code() { return run.ctx().phase.picture.merge_picture_code; }
  int32_t redraw() { return run.ctx().phase.merge_redraw_flag; }
  condition_picture_words& words() { return run.ctx().phase.conditions.words; }
  // Reads on from where the command stopped, which shows whether it consumed exactly its own
  // operands.
  std::string next() { return run.next_keyword(); }

  merge_command_run run;
};

TEST(ConditionCommand, EachTypeSetsItsCodeAndWords) {
  struct type_case {
    const char* line;
    int32_t code;
    int32_t direction;  // condition_direction afterwards (0 before)
    int32_t parameter;  // condition_parameter afterwards (-5 before)
  };
  // The row with sw 5 keeps 99 and -5 because plane 5 is not a stone wall. The ft row takes no
  // number, yet sets the parameter to 0.
  const type_case cases[] = {
      {"co dx", 1, 1, -5},        {"co ry", 1, 5, -5},          {"conditio rz", 1, 6, -5},
      {"co sw 5", 99, 0, -5},     {"co sw 3", 16, 0, 3},        {"co syf 4", 21, 0, 4},
      {"co fc 5", 6, 0, 5},       {"co pr 1", 5, 0, 1},         {"co fv 1", 15, 0, 1},
      {"co acc 0", 27, 0, 0},     {"co fd 3", 7, 0, 3},         {"co jt 7", 12, 0, 7},
      {"co ft", 14, 0, 0},        {"co mom 2 y", 50, 2, 2},     {"co sp 1234", 58, 0, 1234},
      {"co vhg 0", 61, 0, 0},     {"co tepro 4", 70, 0, 4},     {"co sfb rx", 69, 4, -5},
      {"co rb", 8, 0, -5},        {"co re", 9, 0, -5},          {"co fl", 10, 0, -5},
      {"co cv", 11, 0, -5},       {"co tm", 13, 0, -5},         {"co npb", 18, 0, -5},
      {"co resn", 40, 0, -5},     {"co efl", 4, 0, -5},         {"co sbi", 20, 0, -5},
      {"co nr", 22, 0, -5},       {"co n", 39, 0, -5},          {"co iss", 46, 0, -5},
      {"co bv", 54, 0, -5},       {"co ol", 55, 0, -5},         {"co ve", 56, 0, -5},
      {"co pm", 59, 0, -5},       {"co il", 62, 0, -5},         {"co cvt", 63, 0, -5},
      {"co thic", 65, 0, -5},     {"co sc", 71, 0, -5},         {"co off", 0, 0, -5},
  };
  for (const type_case& c : cases) {
    SCOPED_TRACE(c.line);
    condition_run r(std::string(c.line) + " next");
    // The preset -5 tells a parameter that was left alone from one that was set to 0, as by acc 0.
    r.words().condition_parameter = -5;
    (void)r.go();
    EXPECT_EQ(r.code(), c.code);
    EXPECT_EQ(r.words().condition_direction, c.direction);
    EXPECT_EQ(r.words().condition_parameter, c.parameter);
    if (c.code != 99) {
      EXPECT_EQ(r.redraw(), 1);
      EXPECT_EQ(r.next(), "next    ");
    }
  }
}

TEST(ConditionCommand, SymmetryPlaneAndLocalAxisStoreTheirOwnWords) {
  // The highest plane number accepted, as 21 is refused. Plain sy has its own word for the number,
  // whereas syf stores it in condition_parameter.
  condition_run sy("co sy 20");
  (void)sy.go();
  EXPECT_EQ(sy.code(), 2);
  EXPECT_EQ(sy.words().condition_plane_number, 20);
  EXPECT_EQ(sy.words().condition_parameter, 0);

  condition_run axis("co or rs");
  (void)axis.go();
  EXPECT_EQ(axis.code(), 17);
  EXPECT_EQ(axis.words().local_axis_option, "rs      ");
}

// The refusals: message, whether the code was kept and the redraw cleared.
TEST(ConditionCommand, RefusalsReportAsTheirTypeAsks) {
  struct refusal_case {
    const char* line;
    const char* message;
    int32_t redraw;
    bool ends_file;  // from a command file: the input error ends the run
  };
  // Refusals differ in the redraw flag they leave: fc -1 and vhg -1 print the same message but end
  // with 0 and 1. The local axis row is the one that does not end the run.
  const refusal_case cases[] = {
      {"co sy 0", " error - symmetry plane number must be positive", 0, true},
      {"co sy 21", " error - symmetry plane number must not exceed  20", 0, true},
      {"co sy 3", " warning - symmetry plane   3 not defined (plane)", 0, true},
      {"co syf 0", " error - symmetry plane number must be positive", 0, true},
      {"co syf 3", " warning - symmetry plane with failure   3 not defined (plane)", 0, true},
      {"co sw 21", " error - stone wall number must not exceed  20", 0, true},
      {"co sw 0", " error - stone wall number must be positive", 0, true},
      {"co sw 5", " warning - stone wall   5 not defined (plane)", 0, true},
      {"co si 1 q", " error - q        is an illegal slide surface type", 0, true},
      {"co fc -1", " error - load curve/set id number must be non-negative", 0, true},
      {"co mom -1 x", " error - load curve/set id number must be non-negative", 0, true},
      {"co vhg -1", " error - load curve/set id number must be non-negative", 1, true},
      {"co tepro -2", " error - load curve/set id number must be non-negative", 1, true},
      {"co jt 0", " error - joint number must be between 1 and   100", 0, true},
      {"co jt 101", " error - joint number must be between 1 and   100", 0, true},
      {"co jt 8", " warning - joint number    8 is not defined", 0, true},
      {"co mom 1 w", " error - illegal direction of rotation", 1, true},
      {"co or zz", " error - zz       is an illegal local axis identifier", 1, false},
      {"co sfb dw", " error - illegal condition type", 1, true},
      {"co size 0", " error - illegal token scale factor", 0, true},
      {"co angle 90.5", " error - cone angle must be between 0 and 90 degrees", 0, true},
      {"co angle -1", " error - cone angle must be between 0 and 90 degrees", 0, true},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.line);
    condition_run r(c.line, text_input::file);
    const std::string out = r.go();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(r.code(), 99);
    EXPECT_EQ(r.redraw(), c.redraw);
    EXPECT_EQ(r.run.rc().io.run_ended, c.ends_file);
  }
}

TEST(ConditionCommand, FileOnlyWarningsLetATypedLineGoOn) {
  // The same refusal from a file ends the run; typed, it leaves the rest of the line to be read as
  // the next keyword.
  condition_run r("co sy 3 next");
  const std::string out = r.go();
  EXPECT_NE(out.find(" warning - symmetry plane   3 not defined (plane)"), std::string::npos);
  EXPECT_EQ(r.next(), "next    ");
  EXPECT_EQ(r.code(), 99);
}

TEST(ConditionCommand, UndefinedLoadCurveWarnsAndIsChosen) {
  // Curve 5 is past the count of 3, but here the warning does not refuse it: code and parameter
  // are still set.
  condition_run r("co pr 5");
  EXPECT_NE(r.go().find(" warning - load curve        5 not defined"), std::string::npos);
  EXPECT_EQ(r.code(), 5);
  EXPECT_EQ(r.words().condition_parameter, 5);

  condition_run empty("co fd 2");  // within the count but not defined
  EXPECT_NE(empty.go().find(" warning - load curve        2 not defined"), std::string::npos);

  // fc checks only under output formats 4, 6, 8 and 9; 0 never warns.
  condition_run fc("co fc 5");
  EXPECT_EQ(fc.go().find("warning"), std::string::npos);
  condition_run fc_checked("co fc 5");
  // The same line as the silent case before it; the output format alone brings the warning.
  fc_checked.run.rc().state.set_state_word(run::state_word::output_format, 6);
  EXPECT_NE(fc_checked.go().find(" warning - load curve        5 not defined"), std::string::npos);
  condition_run zero("co pr 0");
  EXPECT_EQ(zero.go().find("warning"), std::string::npos);
}

TEST(ConditionCommand, MomentKeepsTheAxisOfANegativeCurve) {
  condition_run bad_axis("co mom 2 w");
  // A preset axis that the illegal w must not overwrite. Curve number 2 is valid here, but it is
  // not stored either, so the parameter stays 0.
  bad_axis.words().condition_direction = 6;
  (void)bad_axis.go();
  EXPECT_EQ(bad_axis.words().condition_direction, 6);
  EXPECT_EQ(bad_axis.words().condition_parameter, 0);

  // The axis is stored although the curve number is refused: z gives direction 3 while the code
  // stays at 99.
  condition_run negative("co mom -1 z");
  (void)negative.go();
  EXPECT_EQ(negative.words().condition_direction, 3);
  EXPECT_EQ(negative.code(), 99);
}

TEST(ConditionCommand, SizeAndAngleKeepTheCode) {
  condition_run size("co size 2.5");
  (void)size.go();
  EXPECT_EQ(size.code(), 99);
  EXPECT_FLOAT_EQ(size.run.ctx().phase.picture.token_scale_factor, 2.5f);

  // Both ends of the range are accepted; the refusal table covers 90.5 and -1, just outside it.
  for (const float degrees : {0.0f, 90.0f}) {
    condition_run angle("co angle " + std::to_string(degrees));
    // Must be set before the command runs, because the angle is converted with this constant: 90
    // degrees are stored as about 1.5708.
    angle.run.rc().constants.degrees_to_radians = 0.017453292f;
    (void)angle.go();
    EXPECT_EQ(angle.code(), 99);
    EXPECT_FLOAT_EQ(angle.run.ctx().phase.picture.cone_angle, degrees * 0.017453292f);
  }
}

TEST(ConditionCommand, UnknownTypeClearsTheCode) {
  // An unknown type sets the code to 0, where a known type with bad operands keeps the old one.
  condition_run r("co xyz", text_input::file);
  EXPECT_NE(r.go().find(" error - illegal condition type"), std::string::npos);
  EXPECT_EQ(r.code(), 0);
  EXPECT_EQ(r.redraw(), 0);
  EXPECT_TRUE(r.run.rc().io.run_ended);
}

TEST(ConditionCommand, SideOfSlideInterfaceIsStoredEvenWhenRefused) {
  condition_run ok("co si 4 b");
  (void)ok.go();
  EXPECT_EQ(ok.code(), 3);
  EXPECT_EQ(ok.words().condition_interface_number, 4);
  EXPECT_EQ(ok.words().condition_side, "b       ");

  // The side is stored before it is checked and the interface number only after, so q remains in
  // the side word while the number stays 0.
  condition_run bad("co si 4 q");
  (void)bad.go();
  EXPECT_EQ(bad.words().condition_side, "q       ");
  EXPECT_EQ(bad.words().condition_interface_number, 0);
}

TEST(ConditionCommand, TypeCodesOfTheTable) {
  EXPECT_EQ(condition_type_code("interfac"), 0);
  EXPECT_EQ(condition_type_code("grtol"), 72);
  // Negative results are not picture codes: -2 belongs to size, which leaves the code alone, and
  // -1 marks a word outside the table. A bare s gets -1, so a first letter is not enough to pick a
  // type.
  EXPECT_EQ(condition_type_code("size"), -2);
  EXPECT_EQ(condition_type_code("syf"), 21);
  EXPECT_EQ(condition_type_code("s"), -1);
}

}  // namespace hf::merge::condition_command_test
