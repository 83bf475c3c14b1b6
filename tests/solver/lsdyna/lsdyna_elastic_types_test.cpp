// LS-DYNA3D elastic, viscoelastic and rubber types (1, 2, 6, 7, 21, 27):
// each case runs the material command on material 3 and reads the words
// back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "type_cases.h"

namespace hf::solver::elastic_types_test {
namespace {

using testing_support::check_type_cases;
using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;
using testing_support::type_case;

// Defines LS-DYNA3D materials of the elastic and rubber types from short texts and compares the
// stored words, type code and heading with fixed expectations. The elastic_cases rows go to the
// shared check_type_cases, while headings and wrong form answers have their own tests, each on a
// new material_run. The number here must equal the 3 that opens every text, because it is the
// index used to read the results back.
constexpr int32_t m = 3;  // the material of every case

// A row with two commands in its text sets definitions to 2, and the second works on the words the
// first left: fluid after struct puts its flag 1 over da in word 22 and zeroes word 29, but db
// stays in word 23. The type code is the type plus 1000 for fluid, aniso and cmat, so 1001 or
// 1002. Constants are written as they are read: an abandoned cmat has already replaced ea 9 in
// word 21 by 1. The type 27 modes act only at a normal end, so m2 followed by an escape clears
// nothing.
constexpr type_case elastic_cases[] = {
    {.what = "type 1 fluid: k shares word 21, the fluid flag stays",
     .text = "3 1 fluid k 2.2e9 pr 0.3 vc 0.1 cp 5 ;",
     .words = {{{21, 2.2e9f}, {22, 1.0f}, {23, 0.1f}, {24, 5.0f}, {29, 0.3f}}},
     .type_word = 1001},
    {.what = "type 1 fluid clears Poisson's ratio and sets the flag over da",
     .text = "3 1 struct pr 0.3 da 0.5 db 0.25 ;\n3 1 fluid ;",
     .definitions = 2,
     .words = {{{22, 1.0f}, {23, 0.25f}, {29, 0.0f}}},
     .type_word = 1001},
    {.what = "type 1 struct clears the fluid flag; code back to 1",
     .text = "3 1 fluid ;\n3 1 struct e 2.0e11 db 0.2 ;",
     .definitions = 2,
     .words = {{{21, 2.0e11f}, {22, 0.0f}, {23, 0.2f}}},
     .type_word = 1},
    {.what = "type 1 struct: cp is not a keyword of the form",
     .text = "3 1 struct cp 5\n;\n",
     .input = text_input::typed,
     .words = {{{24, 0.0f}}},
     .type_word = 1},
    {.what = "type 1 fluid: da is not a keyword of the form",
     .text = "3 1 fluid da 5\n;\n",
     .input = text_input::typed,
     .words = {{{22, 1.0f}}},
     .type_word = 1001},
    {.what = "type 2 ortho then cmat: code 1002, 21 constants in words 21 to 41",
     .text = "3 2 ortho cmat 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {29, 9.0f}, {39, 19.0f}, {41, 21.0f}, {42, 0.0f}}},
     .type_word = 1002},
    {.what = "type 2 cmat abandoned: the constants read stay",
     .text = "3 2 ortho ea 9 cmat 1 2 escape",
     .words = {{{21, 1.0f}, {22, 2.0f}, {23, 0.0f}}},
     .type_word = 1002},
    {.what = "type 2 aniso",
     .text = "3 2 aniso ea 5 eb 6 ec 7 prcb 0.2 gca 3 ;",
     .words = {{{21, 5.0f}, {22, 6.0f}, {23, 7.0f}, {31, 0.2f}, {39, 3.0f}}},
     .type_word = 1002},
    {.what = "type 2 axes: the triples share words, beta over d1",
     .text = "3 2 ortho aopt 2 xp 1 vx 2 a2 3 az 4 d1 1 p2 5 beta 30 ;",
     .words = {{{45, 2.0f}, {53, 2.0f}, {54, 3.0f}, {55, 4.0f}, {61, 30.0f}, {62, 5.0f}}},
     .type_word = 2},
    {.what = "type 6: go and g0 write word 29",
     .text = "3 6 k 1 go 2 g0 3 gi 4 beta 5 mflag 6 ;",
     .words = {{{21, 1.0f}, {29, 3.0f}, {37, 4.0f}, {45, 5.0f}, {53, 6.0f}}},
     .type_word = 6},
    {.what = "type 7",
     .text = "3 7 g 4.5 ;",
     .words = {{{21, 4.5f}}},
     .type_word = 7},
    {.what = "type 21: ax after xp, beta over dx",
     .text = "3 21 xp 1.0 ax 2.0 vz 3 alpb 4 prca 0.1 dx 1 dz 5 beta 45 ;",
     .words = {{{53, 2.0f}, {55, 3.0f}, {33, 4.0f}, {30, 0.1f}, {61, 45.0f}, {63, 5.0f}}},
     .type_word = 21},
    {.what = "type 27 m2: A and B cleared at the end",
     .text = "3 27 a 1 b 2 pr 0.49 sgl 3 m2 ;",
     .words = {{{21, 0.0f}, {22, 0.0f}, {23, 0.49f}, {29, 3.0f}}},
     .type_word = 27},
    {.what = "type 27 m2 then m1: the last wins, the specimen data cleared",
     .text = "3 27 a 1 b 2 sgl 3 sw 4 st 5 lcid 6 m2 m1 ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {29, 0.0f}, {30, 0.0f}, {31, 0.0f}, {32, 6.0f}}},
     .type_word = 27},
    {.what = "type 27 without a mode changes nothing",
     .text = "3 27 a 1 sgl 3 ;",
     .words = {{{21, 1.0f}, {29, 3.0f}}},
     .type_word = 27},
    {.what = "type 27 ended by an abandoned read applies no mode",
     .text = "3 27 a 1 b 2 m2 pr escape",
     .words = {{{21, 1.0f}, {22, 2.0f}}},
     .type_word = 27},
};

TEST(LsdynaElasticTypes, StoreEachKeywordInItsWords) {
  check_type_cases(elastic_cases, m);
}

struct heading_case {
  std::string_view text;
  // Given without padding; the test pads it before comparing.
  std::string_view heading;
};

// The spacing is part of the expected text: types 1, 2 and 6 have two blanks before the bracket,
// types 7, 21 and 27 have one. Both forms of type 1 share a heading.
constexpr heading_case heading_cases[] = {
    {"3 1 struct ;", "material type # 1  (Elastic)"},
    {"3 1 fluid ;", "material type # 1  (Elastic)"},
    {"3 2 aniso ;", "material type # 2  (Orthotropic Elastic)"},
    {"3 6 ;", "material type # 6  (Viscoelastic)"},
    {"3 7 ;", "material type # 7 (Blatz - Ko Hyperelastic Rubber)"},
    {"3 21 ;", "material type # 21 (Thermal Orthotropic Elastic)"},
    {"3 27 ;", "material type # 27 (Compressible Mooney-Rivlin Hyperelastic Rubber)"},
};

TEST(LsdynaElasticTypes, WriteTheHeadingOfTheType) {
  for (const heading_case& c : heading_cases) {
    SCOPED_TRACE(c.text);
    // A new run for each row, so a heading left by the row before cannot satisfy the check.
    material_run r(c.text);
    EXPECT_TRUE(r.offer("lsdymats"));
    EXPECT_EQ(r.heading(m), padded_heading(c.heading));
    EXPECT_EQ(r.errors(), 0);
  }
}

// A wrong answer to the form question ends the reader. Type 1 asks before
// its heading, so the entry stays blank; type 2 has written its heading.
TEST(LsdynaElasticTypes, WrongFormAnswerEndsTheReader) {
  {
    // "solid" is neither struct nor fluid. Because this is file input, the error also ends the
    // run, and e 5 on the same line must not reach word 21.
    material_run r("3 1 solid e 5 ;");
    std::string output;
    EXPECT_TRUE(r.offer_captured("lsdymats", output));
    EXPECT_NE(output.find(" error - illegal elastic type\n"), std::string::npos) << output;
    EXPECT_EQ(r.errors(), 1);
    EXPECT_TRUE(r.run_ended());
    EXPECT_EQ(r.heading(m), padded_heading(""));
    EXPECT_FLOAT_EQ(r.real(m, 21), 0.0f);
    // The type number is stored before the form is asked, so it stays although the heading is
    // blank.
    EXPECT_EQ(r.header(m, 7), 1);
  }
  {
    // With typed input the e 5 stands on a line of its own, so a reader that carried on after the
    // wrong answer would pick it up and store it.
    material_run r("3 2 iso\ne 5 ;\n", text_input::typed);
    std::string output;
    EXPECT_TRUE(r.offer_captured("lsdymats", output));
    EXPECT_NE(output.find(" error - illegal tropic type\n"), std::string::npos) << output;
    EXPECT_EQ(r.heading(m), padded_heading("material type # 2  (Orthotropic Elastic)"));
    EXPECT_FLOAT_EQ(r.real(m, 21), 0.0f);  // the reader did not go on to the next line
    // Plain 2, without the 1000 that aniso adds, since no form was accepted.
    EXPECT_EQ(r.header(m, 7), 2);
  }
}

}  // namespace
}  // namespace hf::solver::elastic_types_test
