// The DYNA3D material command and its common options: the words it takes,
// the material number and type checks, the definitions it chains, and every
// common option with the heading line of a command file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../material_run_fixture.h"
#include "run/text/number_text.h"

namespace hf::solver::dyna3d_material_command_test {
namespace {

using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;

// The material fixture with DYNA3D active.
class dyna3d_run : public material_run {
 public:
  explicit dyna3d_run(std::string_view text, text_input input = text_input::file) : material_run(text, input) {
    // Set on construction, so a test that wants no active solver has to reset the word itself.
    rc().state.set_state_word(run::state_word::solver_code, 5);
  }
  // The reader gets its command word from the settings, not as an argument, so the word must be
  // stored there, padded to the keyword length, before the call. The result tells whether the word
  // was taken, not whether the definition was free of errors.
  bool define(std::string_view word) {
    rc().settings.current_command_keyword = run::pad_right(word, run::keyword_length);
    return read_dyna3d_material(rc());
  }
  // Captures what one define() prints. The capture is closed before returning, since gtest allows
  // only one capture of stdout at a time.
  bool define_captured(std::string_view word, std::string& output) {
    ::testing::internal::CaptureStdout();
    const bool taken = define(word);
    output = ::testing::internal::GetCapturedStdout();
    return taken;
  }
};

// A refused word must leave the input alone. The two refusals come first and the same text is then
// read by the third call, which finds "3 3" only if nothing was consumed before.
TEST(Dyna3dMaterialCommand, TakesOnlyItsWordsWhileASolverIsActive) {
  dyna3d_run r("3 3 ;\n");
  EXPECT_FALSE(r.define("lsdymats"));
  r.rc().state.set_state_word(run::state_word::solver_code, 0);
  EXPECT_FALSE(r.define("dynamats"));
  EXPECT_EQ(r.console_lines(), 0);
  r.rc().state.set_state_word(run::state_word::solver_code, 5);
  EXPECT_TRUE(r.define("dynamats"));
  EXPECT_EQ(r.header(3, 7), 3);
  EXPECT_EQ(r.highest(), 3);
}

// Both command words share the check. The input is a command file, where the error also ends the
// run, and the properties array keeps its length of 1, so no record was made for the number.
TEST(Dyna3dMaterialCommand, RefusesAMaterialNumberBelowOneBeforeAnythingIsSized) {
  for (std::string_view word : {"dynamats", "dynaeos"}) {
    SCOPED_TRACE(word);
    dyna3d_run r("0 1 e 1 ;\n");
    std::string out;
    ASSERT_TRUE(r.define_captured(word, out));
    EXPECT_NE(out.find(" error - material number must be positive\n"), std::string::npos) << out;
    EXPECT_TRUE(r.run_ended());
    EXPECT_EQ(r.highest(), 1);
    EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_properties), 1);
  }
}

// The type reaches header word 7 and the highest number rises to 4 before the type is tested, so a
// refused definition still leaves these two traces.
TEST(Dyna3dMaterialCommand, AnIllegalTypeIsRefusedAfterItIsRecorded) {
  // The type follows a blank in 8 columns: 46 characters.
  struct illegal_type {
    int32_t type;
    const char* message;
  };
  for (const illegal_type& c : {illegal_type{29, " error - illegal material type number       29\n"},
                                {36, " error - illegal material type number       36\n"},
                                {-1, " error - illegal material type number       -1\n"}}) {
    const int32_t type = c.type;
    SCOPED_TRACE(type);
    dyna3d_run r("4 " + std::to_string(type) + " e 1 ;\n");
    std::string out;
    ASSERT_TRUE(r.define_captured("dynamats", out));
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(r.header(4, 7), type);
    EXPECT_EQ(r.highest(), 4);
  }
}

// After type 0 the reader takes one more number, 12, and records that as the type. The p words
// name a row and a column of eight: p31 is word 21, and p45 is one row and four columns further,
// 21 + 8 + 4 = 33.
TEST(Dyna3dMaterialCommand, TypeZeroRecordsTheExperimentalType) {
  dyna3d_run r("7 0 12 p45 3.5 p31 1 ;\n");
  ASSERT_TRUE(r.define("dynamats"));
  EXPECT_EQ(r.header(7, 7), 12);
  EXPECT_EQ(r.real(7, 33), 3.5f);
  EXPECT_EQ(r.real(7, 21), 1.0f);
  EXPECT_EQ(r.heading(7), padded_heading("experimental material type"));
}

// Equations of state have their own type word, header 8, and their own heading, so material 3
// keeps type 0 and a blank heading. Defining number 3 after 7 must not lower the highest number.
TEST(Dyna3dMaterialCommand, AnEquationOfStateKeepsTheHighestNumber) {
  dyna3d_run r("7 1 e 1 ;\n3 2 a 5 ;\n");
  ASSERT_TRUE(r.define("dynamats"));
  ASSERT_TRUE(r.define("dynaeos"));
  EXPECT_EQ(r.real(7, 21), 1.0f);
  EXPECT_EQ(r.header(3, 8), 2);
  EXPECT_EQ(r.header(3, 7), 0);
  EXPECT_EQ(r.real(3, 71), 5.0f);
  EXPECT_EQ(r.eos_heading(3), padded_heading("equation of state form 2 (JWL High Explosive)"));
  EXPECT_EQ(r.heading(3), std::string(80, ' '));
  EXPECT_EQ(r.highest(), 7);
}

// Unlike a new material, a second definition starts from the stored values: e is replaced by 5,
// while pr from the first definition remains in word 29.
TEST(Dyna3dMaterialCommand, ARedefinitionKeepsTheWordsItDoesNotSet) {
  dyna3d_run r("2 1 e 1 pr 0.3 ;\n2 3 e 5 ;\n");
  ASSERT_TRUE(r.define("dynamats"));
  ASSERT_TRUE(r.define("dynamats"));
  EXPECT_EQ(r.header(2, 7), 3);
  EXPECT_EQ(r.real(2, 21), 5.0f);
  EXPECT_EQ(r.real(2, 29), 0.3f);
}

// One option text and the single word it is checked by; header selects between the integer header
// words and the real property words.
struct common_case {
  std::string_view text;  // after "dynamats 1 1"
  bool header;
  int word;
  float expected;         // header words: the integer as a float
};

// Typed, so that the reported errors leave the run going.
constexpr common_case common_cases[] = {
    {"rho 7.8 ;", false, 4, 7.8f},
    {"hgq 0.1 ;", false, 3, 0.1f},
    {"bqq 1.5 ;", false, 1, 1.5f},
    {"bql 0.06 ;", false, 2, 0.06f},
    {"hgqt 2.9 ;", true, 2, 2.0f},
    {"bqt 1 ;", true, 1, 1.0f},
    {"tshell ;", true, 3, 1.0f},
    {"ltmn ;", true, 4, 1.0f},
    {"ltmx ;", true, 4, 2.0f},
    {"shell beam ;", true, 3, 2.0f},
    {"beams shel ;", true, 3, 3.0f},
    {"quadrature 2 ;", false, 16, 2.0f},
    {"shear 0.83 ;", false, 17, 0.83f},
    {"shth 0.1 sthi 0.2 ;", false, 11, 0.2f},
    {"shth 0.1 sthi 0.2 ;", false, 12, 0.1f},
    {"thick 0.4 tthi1 0.5 ;", false, 12, 0.5f},
    {"thic 0.4 tthi 0.6 ;", false, 13, 0.6f},
    {"shth2 0.7 ;", false, 11, 0.7f},
    {"shth4 0.8 ;", false, 13, 0.8f},
    {"carea 2 shth1 3 ;", false, 10, 3.0f},
    {"sarea 4 sloc 5 ;", false, 14, 5.0f},
    {"tloc 6 ;", false, 15, 6.0f},
    {"tsti 3.7 ;", false, 18, 3.0f},
    {"propt 1 bmcross 2 ;", false, 19, 2.0f},
    {"gravity ;", false, 119, 1.0f},
    {"grav ;", false, 119, 1.0f},
    {"elfom truss ;", false, 120, 3.0f},
    {"elfor yase ;", false, 120, 6.0f},
    {"elfor bs ;", false, 120, 0.0f},   // a beam word: refused
    {"elfom c0 ;", false, 120, 0.0f},
    {"iss 1 itt 2 irr 3 ;", false, 13, 3.0f},
};

// Later options overwrite earlier ones word by word: "shth 0.1 sthi 0.2" is checked twice, once
// for word 11, which becomes 0.2, and once for word 12, which keeps the 0.1 of shth. Values for
// integer words lose their fraction, so "hgqt 2.9" gives 2 and "tsti 3.7" gives 3. A refused
// formulation leaves word 120 at 0.
TEST(Dyna3dCommonOptions, EveryOptionSetsItsWord) {
  for (const common_case& c : common_cases) {
    SCOPED_TRACE(c.text);
    dyna3d_run r("1 1 " + std::string(c.text), text_input::typed);
    std::string out;
    ASSERT_TRUE(r.define_captured("dynamats", out));
    const float got = c.header ? static_cast<float>(r.header(1, c.word)) : r.real(1, c.word);
    EXPECT_EQ(got, c.expected);
  }
}

// Both messages come from one command, so the reader goes on after the first. The formulation is
// printed without padding, the unknown keyword padded to 8 columns.
TEST(Dyna3dCommonOptions, ReportsUnknownKeywordsAndIllegalFormulations) {
  dyna3d_run r("1 1 elfor bs\n xyz\n ;", text_input::typed);
  std::string out;
  ASSERT_TRUE(r.define_captured("dynamats", out));
  EXPECT_NE(out.find(" error - illegal shell element formulation bs\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" error - keyword xyz      not a recognized material option\n"), std::string::npos) << out;
}

TEST(Dyna3dCommonOptions, TheHeadingIsTheNextLineOfTheCommandFile) {
  dyna3d_run r("4 1 heading\nSteel plate, grade 2 ; e 1\ne 2.0 ;\n5 2 heading\n;\n");
  ASSERT_TRUE(r.define("dynamats"));
  // The heading line is taken as raw text. Its ";" does not end the definition and its "e 1" is
  // not an option, which is why word 21 below comes from the third line.
  EXPECT_EQ(r.heading(4), padded_heading("Steel plate, grade 2 ; e 1"));
  EXPECT_EQ(r.real(4, 21), 2.0f);
  EXPECT_EQ(r.rc().io.input.line_number, 3);
  // A heading of an earlier material never carries over.
  ASSERT_TRUE(r.define("dynamats"));
  // Here the heading line is a lone ";", which becomes the heading itself; the definition ends at
  // the ";" after it.
  EXPECT_EQ(r.heading(5), padded_heading(";"));
}

// The heading line is fetched at once, but "e 3.0" behind the keyword is not lost and is read
// afterwards. The "rho 1" inside the heading must not reach word 4, the word that rho sets.
TEST(Dyna3dCommonOptions, TheRestOfTheLineIsReadAfterTheHeadingLine) {
  dyna3d_run r("4 1 heading e 3.0\nSteel ; rho 1\n;\n");
  ASSERT_TRUE(r.define("dynamats"));
  EXPECT_EQ(r.heading(4), padded_heading("Steel ; rho 1"));
  EXPECT_EQ(r.real(4, 21), 3.0f);
  EXPECT_NE(r.real(4, 4), 1.0f);
}

// Typed input has no following file line to take, so the keyword is passed over, the heading stays
// the standard one of type 1, and the rest of the line is read as usual.
TEST(Dyna3dCommonOptions, ATypedHeadingChangesNothing) {
  dyna3d_run r("4 1 heading e 3.0 ;\n", text_input::typed);
  ASSERT_TRUE(r.define("dynamats"));
  EXPECT_EQ(r.heading(4), padded_heading("material type # 1  (Elastic)"));
  EXPECT_EQ(r.real(4, 21), 3.0f);
}

// The same keyword under dynaeos fills the equation-of-state heading, and the material heading
// stays 80 blanks.
TEST(Dyna3dCommonOptions, AnEquationOfStateHeadingGoesToItsTable) {
  dyna3d_run r("4 1 heading\nJWL of TNT\n;\n");
  ASSERT_TRUE(r.define("dynaeos"));
  EXPECT_EQ(r.eos_heading(4), padded_heading("JWL of TNT"));
  EXPECT_EQ(r.heading(4), std::string(80, ' '));
}

}  // namespace
}  // namespace hf::solver::dyna3d_material_command_test
