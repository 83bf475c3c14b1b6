// The NASTRAN, PATRAN and TOPAZ3D material commands: where a NASTRAN number
// finds its record, the tests that undefine a value, the ply block; the
// cleared PATRAN record with its copies; the TOPAZ3D words and heading.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../material_run_fixture.h"
#include "run/text/number_text.h"
#include "solver/material_readers.h"
#include "solver/nastran/nastran_material_state.h"

namespace hf::solver::nastran_material_test {
namespace {

using testing_support::material_run;
using testing_support::text_input;

enum class command { nastran, patran, topaz3d };

// Runs the material commands of one text, one per define call. The option state belongs to the
// run, so what one command leaves there is seen by the next, and a service replaced through
// options() applies to the commands after it.
class other_solver_run : public material_run {
 public:
  explicit other_solver_run(std::string_view text, text_input input = text_input::file)
      : material_run(text, input), options_(std::make_unique<analysis_option_state>()) {}
  bool define(command c, std::string_view word) {
    // The readers get the command word padded to the keyword length, the form in which keywords
    // are held.
    const std::string w = run::pad_right(word, run::keyword_length);
    ::testing::internal::CaptureStdout();
    bool taken = false;
    if (c == command::nastran) taken = read_nastran_material(rc(), *options_, w);
    if (c == command::patran) taken = read_patran_material(rc(), w);
    if (c == command::topaz3d) taken = read_topaz3d_material(rc(), *options_, w);
    // Output is added up over the calls, so a check after several commands searches the messages
    // of all of them.
    output += ::testing::internal::GetCapturedStdout();
    return taken;
  }
  analysis_option_state& options() { return *options_; }
  std::string output;

 private:
  std::unique_ptr<analysis_option_state> options_;
};

TEST(NastranMaterial, NumbersFindTheirRecordsAndNewOnesTakeTheNext) {
  // Material 7 comes first and takes record 2, material 3 takes record 3, and the last two
  // commands find record 2 again through its number.
  other_solver_run r("7 1 e 2.0e11 ;\n3 1 ;\n7 1 rho 2.5 ;\n7 8 rho 1.6 ;\n", text_input::typed);
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(r.define(command::nastran, "nastmats"));
  EXPECT_EQ(r.highest(), 3);  // records 2 and 3 after the set-up's record 1
  // Header word 6 keeps the NASTRAN number and word 7 the type. The record index is independent of
  // the number.
  EXPECT_EQ(r.header(2, 6), 7);
  EXPECT_EQ(r.header(3, 6), 3);
  EXPECT_EQ(r.header(2, 7), 8);  // the last command gave material 7 type 8
  // The word of an option depends on the type: rho is word 27 for type 8 but word 24 for type 1.
  EXPECT_EQ(r.real(2, 27), 1.6f);
  EXPECT_TRUE(run::is_undefined_real(r.real(2, 21)));  // started afresh for the new type
  EXPECT_TRUE(run::is_undefined_real(r.real(2, 24)));
}

TEST(NastranMaterial, SameTypeContinuesTheDefinition) {
  other_solver_run r("7 1 e 2.0e11 ;\n7 1 rho 2.5 ;\n");
  for (int k = 0; k < 2; ++k) ASSERT_TRUE(r.define(command::nastran, "nastmats"));
  // The second command names the same type 1, so the e of the first command survives beside the
  // new rho.
  EXPECT_EQ(r.real(2, 21), 2.0e11f);
  EXPECT_EQ(r.real(2, 24), 2.5f);
}

TEST(NastranMaterial, RefusedValuesBecomeUndefined) {
  struct refusal_case {
    std::string_view text;
    int word;
    std::string_view message;
  };
  // Each row sits on or just past a limit: 0.5 is itself excluded for nu, and 0 is refused for ex,
  // yc and e1, though e1 has its own wording. The word is the one in which the option would be
  // stored.
  const refusal_case cases[] = {
      {"1 nu 0.5 ;", 23, " error - Poisson's ratio  5.000E-01 must be from\n         -1.0 to 0.5 excluding 0.5\n"},
      {"3 ex 0 ;", 21, " error - Young's modulus  0.000E+00 must be positive\n"},
      {"5 cp -1 ;", 27, " error - Thermal capacity -1.000E+00 must be non-negative\n"},
      {"8 yc 0 ;", 34, " error - Lateral stress  0.000E+00 must be positive\n"},
      {"8 e1 0 ;", 21, " error - Modulus of elasticity  0.000E+00 cannot be zero\n"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    // The prefix supplies material number 7, so the first row reads "7 1 nu 0.5 ;" and the
    // material lands in record 2.
    other_solver_run r("7 " + std::string(c.text) + "\n", text_input::typed);
    ASSERT_TRUE(r.define(command::nastran, "nastmats"));
    EXPECT_TRUE(run::is_undefined_real(r.real(2, c.word)));
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // The opposite case: a zero gzx is legal, so it must be stored as 0 and neither become undefined
  // nor count as an error.
  other_solver_run accepted("7 3 gzx 0 ;\n");
  ASSERT_TRUE(accepted.define(command::nastran, "nastmats"));
  EXPECT_EQ(accepted.real(2, 30), 0.0f);
  EXPECT_EQ(accepted.errors(), 0);
}

TEST(NastranMaterial, NumberBelowOneAndMissingTypesAreRefused) {
  other_solver_run zero("0 1 ;\n");
  ASSERT_TRUE(zero.define(command::nastran, "nastmats"));
  EXPECT_NE(zero.output.find(" error - material number        0 must be positive\n"), std::string::npos);
  // A bad number is refused before a record is taken, so the highest record is still the one from
  // the set-up.
  EXPECT_EQ(zero.highest(), 1);
  other_solver_run six("7 6 ;\n");
  ASSERT_TRUE(six.define(command::nastran, "nastmats"));
  EXPECT_NE(six.output.find(" error - material type        6 not supported\n"), std::string::npos);
  EXPECT_EQ(six.highest(), 2);  // the record of the new number is taken
}

TEST(NastranMaterial, FirstPlyBlockOfTwoPlies) {
  // Each ply list ends with its own ";" and the last ";" ends the material.
  other_solver_run r("7 8 pcomp pcmat 1 2 ; pcbeta 0 45 ; pcthck 0.1 0.2 ; ;\n");
  ASSERT_TRUE(r.define(command::nastran, "nastmats"));
  const std::vector<float> chain = r.extra_chain();
  // Between the two leading words and the closing -1 each ply takes four words: material, angle,
  // thickness and a zero. The second ply is 2, 45, 0.2, 0.
  const std::vector<float> expected = {11, 8, 1, 0, 0.1f, 0, 2, 45, 0.2f, 0, -1};
  EXPECT_EQ(chain, expected);
  EXPECT_EQ(r.real(2, 117), 1.0f);
  EXPECT_EQ(r.real(2, 100), 5.0f);
  EXPECT_EQ(r.real(2, 116), 7.0f);
  EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
}

TEST(NastranMaterial, ShortPlyListsRepeatTheirLastEntry) {
  nastran_ply_lists p;
  p.materials[0] = 4;
  p.materials[1] = 5;
  p.materials[2] = 6;
  // The counts, not the array contents, say how many entries were given. Three materials make
  // three plies; the single thickness 0.5 serves them all, and the angles, with none given, are 0.
  p.material_count = 3;
  p.thicknesses[0] = 0.5f;
  p.thickness_count = 1;
  const std::vector<float> expected = {4, 0, 0.5f, 0, 5, 0, 0.5f, 0, 6, 0, 0.5f, 0};
  EXPECT_EQ(nastran_ply_block(p), expected);
  EXPECT_TRUE(nastran_ply_block(nastran_ply_lists{}).empty());
}

TEST(NastranMaterial, IllegalOptionStillFinishesTheMaterial) {
  other_solver_run r("7 1 pshell mapp 5 ;\n", text_input::typed);
  ASSERT_TRUE(r.define(command::nastran, "nastmats"));
  EXPECT_NE(r.output.find(" error - illegal shell material application\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" error - mapp     is an illegal NASTRAN material option\n"), std::string::npos) << r.output;
  // The errors do not cut the command short: word 116 gets the same 7 as in the ply test, where
  // the options were good.
  EXPECT_EQ(r.real(2, 116), 7.0f);
}

TEST(NastranMaterial, MaterialAxesFromATranslation) {
  other_solver_run r("7 1 mcsid ;\n");
  // The replaced service supplies the transformation, so the text needs none after mcsid. With an
  // identity rotation, rows and columns are alike, so this test cannot tell which of them the
  // reader takes as axes.
  r.options().services.read_transformation = [](run::command_io&, std::span<float, 9> rot, std::span<float, 3> t) {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(std::begin(identity), std::end(identity), rot.begin());
    t[0] = 3;
    t[1] = 0;
    t[2] = 4;
    return true;
  };
  ASSERT_TRUE(r.define(command::nastran, "nastmats"));
  // Words 1 to 3 are the translation (3, 0, 4). Words 4 to 6 are that point moved by 5 along the
  // third axis, (3, 0, 9), and words 7 to 9 the same point moved by 5 along the first, (8, 0, 4).
  // The length of (3, 0, 4) is 5.
  const float expected[9] = {3, 0, 4, 3, 0, 9, 8, 0, 4};
  for (int w = 1; w <= 9; ++w) EXPECT_EQ(r.real(2, w), expected[w - 1]) << w;
}

TEST(PatranMaterial, ClearedRecordWithCopiesAndChecks) {
  other_solver_run r("4 1 e 2.0e5 nu 0.3 a 1e-5 ;\n2 7 ssc 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 ;\n"
                     "3 3 e 1 2 0 ;\n",
                     text_input::typed);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(r.define(command::patran, "patmats"));
  // Here the material number is the record itself: material 4 is record 4, with no search by
  // number as for NASTRAN.
  EXPECT_EQ(r.header(4, 7), 1);
  EXPECT_EQ(r.real(4, 8), 1.0f);
  // One e value fills all three modulus words, and one nu the three ratio words after them.
  for (int w = 27; w <= 29; ++w) EXPECT_EQ(r.real(4, w), 2.0e5f);
  for (int w = 30; w <= 32; ++w) EXPECT_EQ(r.real(4, w), 0.3f);
  EXPECT_EQ(r.real(4, 14), 1e-5f);
  // Values not given read as 0 in a PATRAN record, where a NASTRAN record has them undefined.
  EXPECT_EQ(r.real(4, 13), 0.0f);
  EXPECT_EQ(r.real(4, 100), 0.0f);
  // The target word of each ssc value in the order typed. The order is not consecutive: value 4
  // goes to word 49 and value 7 back to word 40. As the 21 values differ, any two swapped words
  // would fail.
  const int matrix_words[21] = {37, 38, 39, 49, 50, 51, 40, 41, 52, 53, 54, 42, 55, 56, 57, 43, 44, 45, 46, 47, 48};
  for (int k = 0; k < 21; ++k) EXPECT_EQ(r.real(2, matrix_words[k]), static_cast<float>(k + 1)) << k;
  EXPECT_NE(r.output.find(" error - E must be > 0.\n"), std::string::npos) << r.output;
  // The third of the values 1 2 0 fails the check, and the first, though positive, is not stored
  // either.
  EXPECT_EQ(r.real(3, 27), 0.0f);
}

TEST(PatranMaterial, TypesAndKeywordsOutsideTheTablesAreReported) {
  other_solver_run r("3 9 ;\n2 4 rho 2 e 1 ;\n", text_input::typed);
  ASSERT_TRUE(r.define(command::patran, "patmats"));
  EXPECT_NE(r.output.find(" error - illegal PATRAN material type\n"), std::string::npos);
  // An unknown type is reported and the type word stays 0.
  EXPECT_EQ(r.header(3, 7), 0);
  EXPECT_EQ(r.real(3, 2), 0.0f);
  ASSERT_TRUE(r.define(command::patran, "patmats"));
  EXPECT_NE(r.output.find(" error - illegal PATRAN material option\n"), std::string::npos) << r.output;
  // The rho read before the illegal e is kept; the bad option does not undo it.
  EXPECT_EQ(r.real(2, 2), 2.0f);
}

TEST(Topaz3dMaterial, WordsHeadingAndCurveWarning) {
  other_solver_run r("3 1 ro 7.8 cp 460 k 45 tgc -7 ;\n2 3 temp 0 100 200 ; cp 1 2 3 ; ;\n");
  r.rc().state.set_state_word(run::state_word::solver_code, 12);
  for (int k = 0; k < 2; ++k) ASSERT_TRUE(r.define(command::topaz3d, "tz3dmats"));
  EXPECT_EQ(r.header(3, 7), 1);
  EXPECT_EQ(r.real(3, 4), 7.8f);
  EXPECT_EQ(r.real(3, 121), 460.0f);
  EXPECT_EQ(r.real(3, 122), 45.0f);
  // The sign of tgc is kept in the record, while the curve check and its warning use the number
  // without it, 7.
  EXPECT_EQ(r.header(3, 6), -7);
  EXPECT_NE(r.output.find(" warning - load curve        7 not defined\n"), std::string::npos) << r.output;
  // Only the first 27 characters, the length of the expected text, are compared; what follows in
  // the heading is left open.
  EXPECT_EQ(r.heading(3).substr(0, 27), "Material Type 1 - Isotropic");
  // Word 123 holds the third temperature and word 131 the third cp, eight words further on, so a
  // list of three does not move the next one up. For type 1 the same area holds single values,
  // with cp in word 121.
  EXPECT_EQ(r.real(2, 123), 200.0f);
  EXPECT_EQ(r.real(2, 131), 3.0f);
}

}  // namespace
}  // namespace hf::solver::nastran_material_test
