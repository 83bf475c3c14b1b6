// The NIKE3D and LS-NIKE3D material commands: the record words every type
// and common option fills, the element-kind check at ";", the laminate's
// lamina block and angle chain, the tolerance that is also an analysis
// option, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../material_run_fixture.h"
#include "solver/material_readers.h"

namespace hf::solver::nike3d_material_test {
namespace {

using testing_support::material_run;
using hf::testing_support::text_input;

// Picks the reader under test and, in define, the solver code and command keyword that go with it.
enum class solver { nike3d, lsnike3d };

// Runs the text as one command of the solver (the text starts after the
// command word); returns the transcript.
std::string define(material_run& r, analysis_option_state& options, solver s) {
  // The code and the keyword are set as a pair before the reader runs: 4 with nikemats, 3 with
  // lsnkmats. The code matters: the last test of this file leaves it at 0, and
  // read_nike3d_material then returns false and adds no material.
  r.rc().state.set_state_word(run::state_word::solver_code, s == solver::nike3d ? 4 : 3);
  // Command words are held at a width of eight characters. Both names already have eight, so the
  // padding matters only if another name is put here.
  r.rc().settings.current_command_keyword = run::pad_right(s == solver::nike3d ? "nikemats" : "lsnkmats", 8);
  ::testing::internal::CaptureStdout();
  // Capturing starts just before this call, so the transcript holds what the command prints and
  // nothing from the set-up above.
  const bool taken = s == solver::nike3d ? read_nike3d_material(r.rc(), options, {})
                                         : read_lsnike3d_material(r.rc(), options, {});
  // True is expected for refused definitions too. A refusal still counts as a command that was
  // taken, so callers must judge the outcome by the transcript, the error count or the record.
  EXPECT_TRUE(taken);
  return ::testing::internal::GetCapturedStdout();
}

// One definition and one word to look at afterwards. A definition that fills several words is
// repeated, one row a word, as with shth and sthi.
struct word_case {
  solver s;
  std::string_view text;  // material 1's definition after the command word
  // The sign chooses the place: 13 is property word 13 of material 1, while -7 is word 7 of its
  // header.
  int word;               // property word; a negative number: header word
  // A float serves both places. Header words are integers, so the test casts the value back, which
  // is exact for small whole numbers such as 35.
  float expected;
};

// Header word 3 is the element kind: 0 brick, 2 beam, 3 shell. The last kind named wins, so "beam
// shell" gives 3, and a beam after shfor 2 clears word 120 again. Some values are changed on the
// way in: tsti 3.7 is stored as 3, and userrl 3 and userrl -3 both as -3. The type 17 matrix is
// not contiguous: its sixth value is in word 26, the seventh in word 30 and the last in word 66,
// whereas the last of type 13 is in word 41.
constexpr word_case word_cases[] = {
    // The command: type in header word 7, the four thicknesses 1.0.
    {solver::nike3d, "1 35 ;", -7, 35},
    {solver::nike3d, "1 35 ;", 13, 1.0f},
    {solver::nike3d, "1 0 12 p31 5.0 ;", -7, 12},
    {solver::nike3d, "1 0 12 p31 5.0 ;", 21, 5.0f},
    // Common options.
    {solver::nike3d, "1 1 shth 0.1 sthi 0.2 ;", 11, 0.2f},
    {solver::nike3d, "1 1 shth 0.1 sthi 0.2 ;", 12, 0.1f},
    {solver::nike3d, "1 1 tsti 3.7 ;", 18, 3.0f},
    {solver::nike3d, "1 1 sloc 4 sarea 5 ;", 14, 5.0f},
    {solver::nike3d, "1 1 rda 0.5 mrt 300 ;", 8, 300.0f},
    {solver::nike3d, "1 3 beam shell ;", -3, 3},
    {solver::lsnike3d, "1 1 userrl 3 ;", 16, -3.0f},
    {solver::lsnike3d, "1 1 userrl -3 ;", 16, -3.0f},
    {solver::lsnike3d, "1 1 shfor 2 ;", 120, 2.0f},
    {solver::lsnike3d, "1 1 shfor 2 ;", -3, 3},
    {solver::lsnike3d, "1 1 shell brfor 1 ;", -3, 0},
    {solver::lsnike3d, "1 1 shfor 2 beam ;", 120, 0.0f},
    {solver::lsnike3d, "1 1 gsf -1 besr 2 ;", 20, -1.0f},
    // Types.
    {solver::nike3d, "1 2 xp 1.0 a1 2.0 ;", 53, 2.0f},
    {solver::nike3d, "1 3 beta 0.0 ;", 46, 0.0f},
    {solver::nike3d, "1 5 vs 0.1 0.2 0.3 ; ;", 37, 0.3f},
    {solver::nike3d, "1 5 ps 0.1 0.2 0.3 ; ;", 32, 0.2f},
    {solver::nike3d, "1 12 r 4 ;", 45, 4.0f},
    {solver::nike3d, "1 13 matrix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 ;", 41, 21.0f},
    {solver::nike3d, "1 16 fsm 3 ;", 24, 3.0f},
    {solver::nike3d, "1 16 lsm 0.5 ;", 27, 1.0f},
    {solver::nike3d, "1 16 cemf 0 ;", 60, 0.0f},
    {solver::nike3d, "1 16 g1 1 lctpt 2 ;", 54, 2.0f},
    {solver::nike3d, "1 17 matrix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 ;", 26, 6.0f},
    {solver::nike3d, "1 17 matrix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 ;", 30, 7.0f},
    {solver::nike3d, "1 17 matrix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 ;", 66, 21.0f},
    {solver::nike3d, "1 18 dvec 1 2 3 ;", 63, 3.0f},
    {solver::nike3d, "1 20 comflg 2 ;", 45, 1.0f},
    {solver::lsnike3d, "1 3 fs 250 ;", 38, 250.0f},
    {solver::lsnike3d, "1 20 dx 1.0 rz -1.0 ;", 37, -1.0f},
    {solver::lsnike3d, "1 20 dx 1.0 rz -1.0 ;", 42, 1.0f},
    {solver::lsnike3d, "1 33 a 1.5 ;", 28, 1.5f},
    {solver::lsnike3d, "1 37 lcnes 4 ;", 61, 4.0f},
    // The element-kind check at ";".
    {solver::nike3d, "1 4 shell ;", -3, 3},
    {solver::nike3d, "1 4 beam ;", -3, 0},
    {solver::nike3d, "1 13 shell ;", -3, 0},
    {solver::nike3d, "1 18 beam ;", -3, 0},
    {solver::nike3d, "1 19 ;", -3, 3},
    {solver::nike3d, "1 23 beam ;", -3, 3},
    {solver::lsnike3d, "1 4 beam ;", -3, 2},
    {solver::lsnike3d, "1 19 shfor 2 ;", 120, 0.0f},
};

TEST(Nike3dMaterials, EveryKeywordFillsItsWord) {
  for (const word_case& c : word_cases) {
    // The text alone does not identify a row, since the type 17 matrix appears three times with
    // different words.
    SCOPED_TRACE(std::string(c.text) + " word " + std::to_string(c.word));
    // The run is new for each row because they all define material 1; in a shared run a word could
    // still hold what an earlier row stored.
    material_run r(c.text);
    analysis_option_state options;
    (void)define(r, options, c.s);
    // Several rows expect 0, a value that does not by itself prove the keyword was accepted, so
    // the error count is tested as well.
    EXPECT_EQ(r.errors(), 0);
    if (c.word < 0) {
      // Negating the word gives the header index, so -7 reads word 7 and compares it with 35 for
      // the text "1 35 ;".
      EXPECT_EQ(r.header(1, -c.word), static_cast<int32_t>(c.expected));
    } else {
      // The comparison is exact on purpose: the text 0.1 must become the same float as the literal
      // 0.1f.
      EXPECT_EQ(r.real(1, c.word), c.expected);
    }
  }
}

// One definition with everything the command may print for it.
struct warning_case {
  solver s;
  std::string_view text;
  std::string_view transcript;
};

// The wording belongs to the type and the solver, not only to the kind chosen. Types 4 and 15 of
// NIKE3D both turn a beam into a brick but say so differently, and the LS-NIKE3D warning for type
// 23 has no second line. A kind refused by one solver can suit the other: a type 4 beam becomes a
// brick in NIKE3D and stays a beam, kind 2, in LS-NIKE3D.
constexpr warning_case warning_cases[] = {
    {solver::nike3d, "1 2 shell ;",
     " warning - material type 2 can only be used for bricks\n   automatically set to brick type\n"},
    {solver::nike3d, "1 4 beam ;",
     " warning - material type 4 can only be used for bricks or shells\n   automatically set to brick type\n"},
    {solver::nike3d, "1 15 beam ;",
     " warning - material type 15 can only be used for bricks\n   or shells; setting type to brick\n"},
    {solver::nike3d, "1 18 shell ;", ""},
    {solver::nike3d, "1 35 ;", " warning - material type 35 can only be used for shells\n   automatically set to shell type\n"},
    {solver::nike3d, "1 23 ;", ""},
    {solver::nike3d, "1 3 beam ;", ""},
    {solver::lsnike3d, "1 23 beam ;", " warning - material type 23 can only be used for shells\n"},
    {solver::lsnike3d, "1 19 shell ;", ""},
    {solver::lsnike3d, "1 19 shfor 2 ;",
     " warning - material type 19 can only be used for Hughes/Liu Shell\n   automatically set to Hughes/Liu Shell\n"},
    {solver::lsnike3d, "1 11 beam ;",
     " warning - material type 11 can only be used for bricks\n   automatically set to brick type\n"},
};

TEST(Nike3dMaterials, TheElementKindCheckWarnsOnlyOnAWrongKind) {
  for (const warning_case& c : warning_cases) {
    SCOPED_TRACE(c.text);
    material_run r(c.text);
    analysis_option_state options;
    // The whole transcript is compared, so an extra line fails the row just as a missing warning
    // does.
    EXPECT_EQ(define(r, options, c.s), c.transcript);
  }
}

// The lists of the laminate land in its lamina block, one value a layer; its
// angles chain on in ws_slot::material_extra.
TEST(Nike3dMaterials, TheLaminateFillsItsBlockAndChainsItsAngles) {
  // The lists have different lengths on purpose: three values for ea, five for eb and two angles
  // for beta. Each list is closed by its own semicolon, and the last one ends the definition.
  material_run r("1 23 ea 1 2 3 ; eb 4 5 6 7 8 ; beta 30 60 ; ;");
  analysis_option_state options;
  (void)define(r, options, solver::nike3d);
  EXPECT_EQ(r.real(1, 21), 5.0f);   // the most layers of any list
  EXPECT_EQ(r.real(1, 100), 0.0f);  // the block starts after 0 words
  EXPECT_EQ(r.real(1, 101), 1.0f);
  const std::vector<float> block = r.lamina_blocks();
  // The assertion must stop the test here, because the indexing below would run past a shorter
  // vector. Lists lie 48 values apart: ea starts at index 0 and eb at 48, so the fifth eb value is
  // at 52. The 624 values make 13 such stretches.
  ASSERT_EQ(block.size(), 624u);
  EXPECT_EQ(block[2], 3.0f);
  EXPECT_EQ(block[48], 4.0f);
  EXPECT_EQ(block[52], 8.0f);
  // The angles are chained as given, not filled up to five layers: 2 is their count and -1 closes
  // the chain. The leading 5 agrees both with the layer count and with the number of entries here,
  // so do not take its meaning from this case alone.
  EXPECT_EQ(r.extra_chain(), (std::vector<float>{5.0f, 2.0f, 30.0f, 60.0f, -1.0f}));

  material_run second("2 33 beta 10 ; ;");
  (void)define(second, options, solver::lsnike3d);
  // This run is a new one, so words 100 and 101 come out as they did for the first laminate,
  // although the material is now number 2.
  EXPECT_EQ(second.real(2, 101), 1.0f);
  EXPECT_EQ(second.real(2, 100), 0.0f);
  EXPECT_EQ(second.header(2, 3), 0);  // type 33 keeps the kind
}

TEST(Nike3dMaterials, TheLagrangianToleranceIsAlsoTheAnalysisOption) {
  for (std::string_view text : {"1 15 altol 0.01 ;", "1 18 altol 0.01 ;"}) {
    SCOPED_TRACE(text);
    material_run r(text);
    analysis_option_state options;
    (void)define(r, options, solver::nike3d);
    // Word 85 of the analysis block is also the one the NIKE3D option altol fills, so a material
    // definition can change an analysis setting.
    EXPECT_EQ(options.real(option_block::analysis, 85), 0.01f);
    // Character 3 is the second digit of the type: '5' in "1 15 altol" selects word 62, and '8' in
    // "1 18 altol" selects word 40.
    EXPECT_EQ(r.real(1, text[3] == '5' ? 62 : 40), 0.01f);
  }
}

// A refused definition, its message and, where there is one, the property word that the refusal
// must not touch.
struct refusal_case {
  solver s;
  std::string_view text;  // typed
  std::string_view message;
  int word;               // property word that keeps its earlier value (0: none)
};

// For beta, 1.0 and -0.1 are refused, while word_cases has 0.0 accepted. Keywords are checked
// against the solver and type: fs is refused for type 3 of NIKE3D but fills word 38 for LS-NIKE3D,
// and rda is an option of NIKE3D only. The rows with an illegal type end right after the number,
// since the refusal comes before any option is read.
constexpr refusal_case refusal_cases[] = {
    {solver::nike3d, "0 1 ;", " error - material number must be positive", 0},
    {solver::nike3d, "1 22", " error - illegal material type number       22", 0},
    {solver::lsnike3d, "1 12", " error - illegal material type number       12", 0},
    {solver::nike3d, "1 3 beta 1.0 ;", " error - Hardening parameter  0.100E+01 must be between 0 and 1 exclusively", 46},
    {solver::nike3d, "1 3 beta -0.1 ;", " error - Hardening parameter -0.100E+00 must be between 0 and 1 exclusively", 46},
    {solver::nike3d, "1 16 fsm 4 ;", " error - invalid flow strength model", 24},
    {solver::nike3d, "1 16 vardb 5 ;", " error - invalid liquid-solid transition model", 28},
    {solver::nike3d, "1 18 aopt 3 ;", " error - invalid material axes option", 45},
    {solver::nike3d, "1 3 fs 250 ;", " error - keyword fs       not a recognized material option", 38},
    {solver::lsnike3d, "1 1 rda 1 ;", " error - keyword rda      not a recognized material option", 2},
    {solver::lsnike3d, "1 1 userrl 0 ;", " error - illegal integration rule or cross section number", 16},
    {solver::lsnike3d, "1 1 shfor 5 ;", " error - illegal element formulation", 120},
    {solver::lsnike3d, "1 1 besr 3 ;", " error - illegal brick element stress rate option", 3},
    {solver::lsnike3d, "1 1 gsf 2 ;", " error - illegal Geometric stiffness flag", 20},
};

TEST(Nike3dMaterials, RefusalsNameTheFaultAndKeepTheWord) {
  for (const refusal_case& c : refusal_cases) {
    SCOPED_TRACE(c.text);
    material_run r(c.text, text_input::typed);
    analysis_option_state options;
    // Material 1 has to exist before the command runs, or there would be no earlier value to keep.
    // Rows with word 0 skip this and let the command meet a run without the material.
    if (c.word != 0 && c.text[0] == '1') {
      ASSERT_TRUE(run::make_room_for_material(r.rc().ws, r.rc().counts.highest_material, 1));
      // The value 7.5 occurs in none of the refused texts, so finding it afterwards shows that the
      // word was neither overwritten nor cleared, even though the material was being defined
      // again.
      r.record(1).set_real(c.word, 7.5f);
    }
    const std::string out = define(r, options, c.s);
    // The message is searched for, since the output may hold other text too; the added newline
    // makes sure that the message ends where the row says.
    EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    if (c.word != 0) {
      EXPECT_EQ(r.real(1, c.word), 7.5f);
    }
  }
}

TEST(Nike3dMaterials, AHeadingLineIsTakenWholeFromTheFile) {
  // The semicolon and "e 5" belong to the heading line and must stay text. Had the semicolon ended
  // the definition, "e 2" on the next line would not be read and word 21 would not become 2.
  material_run r("1 1 heading\nSteel ; e 5\ne 2 ;");
  analysis_option_state options;
  (void)define(r, options, solver::nike3d);
  EXPECT_EQ(r.heading(1), testing_support::padded_heading("Steel ; e 5"));
  EXPECT_EQ(r.real(1, 21), 2.0f);
}

TEST(Nike3dMaterials, NoOutputFormatLeavesTheWordAlone) {
  material_run r("1 1 ;");
  // The keyword set next is a valid one, so solver code 0 is what makes the reader decline.
  r.rc().state.set_state_word(run::state_word::solver_code, 0);
  r.rc().settings.current_command_keyword = run::pad_right("nikemats", 8);
  analysis_option_state options;
  const int32_t highest = r.highest();
  // The reader is called directly because define would set the code to 4 and expect the command to
  // be taken.
  EXPECT_FALSE(read_nike3d_material(r.rc(), options, {}));
  EXPECT_EQ(r.highest(), highest);
}

}  // namespace
}  // namespace hf::solver::nike3d_material_test
