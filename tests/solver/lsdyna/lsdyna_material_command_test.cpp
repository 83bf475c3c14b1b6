// The LS-DYNA3D material command: when it takes its words, the material
// number and type checks, the table sizes, the records appended after a
// reader and the restart on the keyword a reader leaves.
#include <gtest/gtest.h>

#include <string>

#include "../material_run_fixture.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver::lsdyna_material_command_test {
namespace {

using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;

// All four offers share one input, so a refused word must leave it unread: the last offer still
// finds "3 3 ;" and records type 3 in header word 7. Solver code 0 turns the command off even for
// its own word.
TEST(LsdynaMaterialCommand, TakesOnlyItsWordsWhileASolverIsActive) {
  material_run r("3 3 ;\n");
  EXPECT_FALSE(r.offer("dynamats"));
  EXPECT_FALSE(r.offer("lsdymat"));
  r.rc().state.set_state_word(run::state_word::solver_code, 0);
  EXPECT_FALSE(r.offer("lsdymats"));
  // The refusals write nothing to the console.
  EXPECT_EQ(r.console_lines(), 0);
  r.rc().state.set_state_word(run::state_word::solver_code, 9);
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.header(3, 7), 3);
}

// The tables grow to fit the highest material number, here 3: 30 header words are 3 times 10, and
// 525 property words are 3 times 175.
TEST(LsdynaMaterialCommand, DefinesAMaterialOfAType) {
  material_run r("3 3 e 2.0e11 pr 0.3 ;\n");
  ASSERT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.header(3, 7), 3);
  EXPECT_EQ(r.real(3, 21), 2.0e11f);
  EXPECT_EQ(r.real(3, 29), 0.3f);
  EXPECT_EQ(r.heading(3), padded_heading("material type # 3 (Kinematic/Isotropic Elastic-Plastic)"));
  EXPECT_EQ(r.highest(), 3);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_headers), 30);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_properties), 525);
}

// Both command words share this check. The highest number and the property table length both stay
// at 1, which shows that the refusal comes before the tables grow.
TEST(LsdynaMaterialCommand, RefusesAMaterialNumberBelowOneBeforeAnythingIsSized) {
  for (std::string_view word : {"lsdymats", "lsdyeos"}) {
    SCOPED_TRACE(word);
    material_run r("0 3 e 1 ;\n");
    std::string out;
    ASSERT_TRUE(r.offer_captured(word, out));
    EXPECT_NE(out.find(" error - material number must be positive"), std::string::npos) << out;
    EXPECT_EQ(r.errors(), 1);
    EXPECT_TRUE(r.run_ended());
    EXPECT_EQ(r.highest(), 1);
    EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_properties), 1);
  }
}

// The type goes into header word 7 and the highest number rises to 4 before the type is looked up,
// so a refused type can still be read back afterwards.
TEST(LsdynaMaterialCommand, AnUnassignedTypeIsRefusedAfterItIsRecorded) {
  for (int32_t type : {56, 72, 76, 90, 91, 0, -4}) {
    SCOPED_TRACE(type);
    material_run r("4 " + std::to_string(type) + " e 1 ;\n");
    std::string out;
    ASSERT_TRUE(r.offer_captured("lsdymats", out));
    // The message prints the type right-aligned in 8 columns, so both 56 and -4 get six blanks in
    // front.
    const std::string field = std::string(8 - std::to_string(type).size(), ' ') + std::to_string(type);
    EXPECT_NE(out.find(" error - illegal material type number" + field), std::string::npos) << out;
    EXPECT_EQ(r.header(4, 7), type);
    EXPECT_EQ(r.highest(), 4);
    EXPECT_TRUE(r.run_ended());
  }
}

// Header word 8 keeps the 14 as given, while the keywords are those of form 1: c0 goes to word 71
// and v0 to word 79. Header word 7 stays 0 because no material type was given.
TEST(LsdynaMaterialCommand, AnEquationOfStateFormOutsideOneToElevenReadsAsFormOne) {
  material_run r("2 14 c0 1.5 v0 1 ;\n");
  ASSERT_TRUE(r.offer("lsdyeos"));
  EXPECT_EQ(r.header(2, 8), 14);
  EXPECT_EQ(r.header(2, 7), 0);
  EXPECT_EQ(r.real(2, 71), 1.5f);
  EXPECT_EQ(r.real(2, 79), 1.0f);
  EXPECT_EQ(r.errors(), 0);
}

// Properties are stored for material 201, but headings stop at 200. The heading of 200 exists and
// is 80 blanks, since that material was not defined.
TEST(LsdynaMaterialCommand, MaterialsAbove200HaveNoHeading) {
  material_run r("201 3 e 5 ;\n");
  ASSERT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.real(201, 21), 5.0f);
  EXPECT_EQ(r.heading(201), "");
  EXPECT_EQ(r.heading(200), std::string(80, ' '));
}

// Each offer reads one definition. The second gives only e, so pr in word 29 keeps 0.3, and the
// display word set between the two offers also survives.
TEST(LsdynaMaterialCommand, ARedefinitionOverwritesOnlyTheWordsGiven) {
  material_run r("3 3 e 1 pr 0.3 ;\n3 3 e 2 ;\n");
  ASSERT_TRUE(r.offer("lsdymats"));
  r.record(3).set_header(run::material_display_word, 1);  // the merge phase's display word
  ASSERT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.real(3, 21), 2.0f);
  EXPECT_EQ(r.real(3, 29), 0.3f);
  EXPECT_EQ(r.header(3, run::material_display_word), 1);
}

TEST(LsdynaMaterialCommand, AppendsTheAngleRecordsAndTheUserCardsAfterTheReader) {
  material_run r("5 34 beta 10 20 30 ; ;\n6 34 beta 45 ; ;\n7 41 card2 1 2 3 ; ;\n");
  ASSERT_TRUE(r.offer("lsdymats"));
  ASSERT_TRUE(r.offer("lsdymats"));
  // A record is a link to the position after it, a count and the values, with -1 ending the chain.
  // Three angles at position 1 take 5 words and link to 6; one angle there takes 3 and links to 9.
  // Word 101 holds the start of the material's own record.
  EXPECT_EQ(r.extra_chain(), (std::vector<float>{6.0f, 3.0f, 10.0f, 20.0f, 30.0f, 9.0f, 1.0f, 45.0f, -1.0f}));
  EXPECT_EQ(r.real(5, 101), 1.0f);
  EXPECT_EQ(r.real(6, 101), 6.0f);
  ASSERT_TRUE(r.offer("lsdymats"));
  const std::vector<float> chain = r.extra_chain();
  // The user cards add 92 words: a link, the count 90 and 90 buffer words. The end mark at
  // position 9 therefore becomes the link 9 + 92 = 101.
  ASSERT_EQ(chain.size(), 9u + 92u);
  EXPECT_EQ(chain[8], 101.0f);   // the old end mark links to the new one
  EXPECT_EQ(chain[9], 90.0f);
  EXPECT_EQ(chain[9 + 10], 1.0f);  // card 2 starts at buffer word 10
  EXPECT_EQ(chain[9 + 18], 3.0f);  // its count in buffer word 18
  EXPECT_EQ(chain[100], -1.0f);
  EXPECT_EQ(r.real(7, 101), 9.0f);
}

TEST(LsdynaMaterialCommand, AKeywordLeftByTheReaderStartsTheCommandAgain) {
  // Typed: "lsdyeos" inside a definition is first refused as an option; the
  // reader then ends on ";" and the command goes on as "lsdyeos".
  material_run r("3 31 pr 0.5 lsdyeos\n;\n3 1 c0 2 ;\n", text_input::typed);
  std::string out;
  // One offer covers both definitions. The input is typed so that the refused option does not end
  // the run before the restart.
  ASSERT_TRUE(r.offer_captured("lsdymats", out));
  EXPECT_NE(out.find(" error - keyword lsdyeos  not a recognized material option"), std::string::npos) << out;
  EXPECT_EQ(r.real(3, 21), 0.5f);
  EXPECT_EQ(r.header(3, 8), 1);
  EXPECT_EQ(r.real(3, 71), 2.0f);
}

}  // namespace
}  // namespace hf::solver::lsdyna_material_command_test
