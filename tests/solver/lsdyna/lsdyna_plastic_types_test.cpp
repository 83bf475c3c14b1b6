// LS-DYNA3D elastic-plastic types (3, 4, 12, 13, 17, 18, 19, 24, 30): each
// case runs the material command on material 3 and reads the words back,
// with the checks, the list warnings and the point count of word 169.
#include <gtest/gtest.h>

#include <string_view>

#include "type_cases.h"

namespace hf::solver::plastic_types_test {
namespace {

using testing_support::check_type_cases;
using testing_support::check_type_headings;
using testing_support::material_run;
using testing_support::text_input;
using testing_support::type_case;
using testing_support::type_heading;

// Checks read the material back by this number, but the command takes it from the text of each
// case, which starts with the same 3. The material line below spells it out as well, so a change
// has to reach all three places.
constexpr int32_t m = 3;  // the material of every case

// A list is compared with the longest one before it in the same definition, and a first list has
// nothing to differ from. That is why a lone alpha with one value gives only the two-point
// warning.
constexpr std::string_view differ_warning = " warning - curves are of different lengths";
constexpr std::string_view short_warning = " warning - curve requires at least 2 points";
// Second line of either list warning, naming the material. Cases that expect it check that both
// lines are written.
constexpr std::string_view material_line = "   in LS-DYNA3D material number        3";

// Checks differ in what they leave behind: type 3 refuses beta 1.5 and keeps 0.5 in word 53, while
// type 13 reports rem 2 and stores it. In type 4, e with 2 values and then temp with 3 gives one
// warning; the later lists of 3 match the new longest, and word 169 ends at 3. A ninth value in a
// type 4 list leaves the first eight and the next keyword is read, but in type 24 it ends the
// reader, so word 169 and e stay 0.
constexpr type_case plastic_cases[] = {
    {.what = "type 3",
     .text = "3 3 e 2.0e11 src 40 srp 5 pr 0.3 sigy 2.5e8 etan 1.0e9 beta 1.0 fs 0.4 ;",
     .words = {{{21, 2.0e11f}, {22, 40.0f}, {23, 5.0f}, {29, 0.3f}, {37, 2.5e8f}, {45, 1.0e9f}, {53, 1.0f},
                {61, 0.4f}}}},
    {.what = "type 3 beta 0 is accepted",
     .text = "3 3 beta 0.5 beta 0 ;",
     .words = {{{53, 0.0f}}}},
    {.what = "type 3 beta 1.5: the message, word 53 kept, the reader goes on",
     .text = "3 3 beta 0.5 beta 1.5\ne 7 ;\n",
     .input = text_input::typed,
     .words = {{{53, 0.5f}, {21, 7.0f}}},
     .messages = {" error - Hardening parameter  0.150E+01 must be between 0 and 1, inclusive"}},
    {.what = "type 3 beta -0.1",
     .text = "3 3 beta 0.5 beta -0.1\n;\n",
     .input = text_input::typed,
     .words = {{{53, 0.5f}}},
     .messages = {" error - Hardening parameter -0.100E+00 must be between 0 and 1, inclusive"}},
    {.what = "type 4: only the list of another length warns; word 169 the longest",
     .text = "3 4 temp 100 200 300 400 ; e 1 2 3 4 ; pr 0.1 0.2 0.3 ; ;",
     .words = {{{21, 100.0f}, {24, 400.0f}, {25, 0.0f}, {29, 1.0f}, {32, 4.0f}, {37, 0.1f}, {39, 0.3f},
                {40, 0.0f}, {169, 4.0f}}},
     .warnings = 1,
     .messages = {differ_warning, material_line}},
    {.what = "type 4 e before temp: compared with the lists before it",
     .text = "3 4 e 1 2 ; temp 1 2 3 ; alpha 1 2 3 ; sigy 1 2 3 ; etan 1 2 3 ; ;",
     .words = {{{29, 1.0f}, {30, 2.0f}, {23, 3.0f}, {47, 3.0f}, {55, 3.0f}, {63, 3.0f}, {169, 3.0f}}},
     .warnings = 1,
     .messages = {differ_warning}},
    {.what = "type 4 one value: both lines of the two-point warning, the value stays",
     .text = "3 4 alpha 5.0e-6 ; ;",
     .words = {{{45, 5.0e-6f}, {169, 1.0f}}},
     .warnings = 1,
     .messages = {short_warning, material_line}},
    {.what = "type 4 a second definition counts from 0 again",
     .text = "3 4 temp 1 2 3 ; ;\n3 4 e 1 2 ; ;",
     .definitions = 2,
     .words = {{{23, 3.0f}, {30, 2.0f}, {169, 2.0f}}}},
    {.what = "type 4 too many values: the eight stay, the count runs, the reader goes on",
     .text = "3 4 temp 1 2 3 4 5 6 7 8 9 ;\nsigy 1 2 3 4 5 6 7 8 ;\n;\n",
     .input = text_input::typed,
     .words = {{{21, 1.0f}, {28, 8.0f}, {53, 1.0f}, {60, 8.0f}, {169, 8.0f}}}},
    {.what = "type 12",
     .text = "3 12 g 1 sigy 2 eh 3 k 4 ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {23, 3.0f}, {29, 4.0f}}}},
    {.what = "type 13: dt shares the prompt of rem, unchecked",
     .text = "3 13 g 1 sigy 2 eh 3 fs 0.3 fp -5 k 4 rem 1 dt 2.5 ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {23, 3.0f}, {24, 0.3f}, {25, -5.0f}, {29, 4.0f}, {37, 1.0f}, {45, 2.5f}}}},
    {.what = "type 13 rem 2: the message, the value stored, the reader goes on",
     .text = "3 13 rem 2\nk 4 ;\n",
     .input = text_input::typed,
     .words = {{{37, 2.0f}, {29, 4.0f}}},
     .messages = {" error - illegal element erosion option"}},
    {.what = "type 13 rem 1.9 stores the integer read",
     .text = "3 13 rem 1.9 ;",
     .words = {{{37, 1.0f}}}},
    {.what = "type 17",
     .text = "3 17 e 1 pr 0.2 sigy 3 eh 4 fs 5 pc -6 ;",
     .words = {{{21, 1.0f}, {29, 0.2f}, {37, 3.0f}, {45, 4.0f}, {53, 5.0f}, {61, -6.0f}}}},
    {.what = "type 18",
     .text = "3 18 e 1 pr 0.2 k 3 n 4 src 5 srp 6 ;",
     .words = {{{21, 1.0f}, {22, 0.2f}, {23, 3.0f}, {24, 4.0f}, {25, 5.0f}, {26, 6.0f}}}},
    {.what = "type 19",
     .text = "3 19 e 1 pr 0.2 lcs0 3 etan 4 lce 5 lcet 6 lcfs 7 tss 8 ;",
     .words = {{{21, 1.0f}, {22, 0.2f}, {23, 3.0f}, {24, 4.0f}, {25, 5.0f}, {26, 6.0f}, {27, 7.0f}, {28, 8.0f}}}},
    {.what = "type 24",
     .text = "3 24 e 2 pr 0.3 src 4 srp 5 sigy 6 lcss 7 et 8 efp 9 dtcrit 10 lc 11\neps 0 0.1 ; es 1 2 ; ;",
     .words = {{{21, 2.0f}, {22, 4.0f}, {23, 5.0f}, {29, 0.3f}, {37, 6.0f}, {38, 7.0f}, {45, 8.0f}, {48, 11.0f},
                {54, 0.1f}, {169, 2.0f}}}},
    {.what = "type 24 eps and es of different lengths",
     .text = "3 24 eps 0 0.1 0.2 ; es 1 2 ; ;",
     .words = {{{55, 0.2f}, {62, 2.0f}, {169, 3.0f}}},
     .warnings = 1,
     .messages = {differ_warning, material_line}},
    {.what = "type 24 too many values: the eight stay and the reader ends uncounted",
     .text = "3 24 eps 1 2 3 4 5 6 7 8 9 ;\ne 5 ;\n",
     .input = text_input::typed,
     .words = {{{53, 1.0f}, {60, 8.0f}, {169, 0.0f}, {21, 0.0f}}}},
    {.what = "type 30",
     .text = "3 30 e 1 pr 0.2 sigy 3 etan 4 ;",
     .words = {{{21, 1.0f}, {29, 0.2f}, {37, 3.0f}, {45, 4.0f}}}},
};

TEST(LsdynaPlasticTypes, StoreEachKeywordInItsWords) {
  // The case with two definitions shows what is reset between them. Word 23 still holds the 3 from
  // the first temp list, but word 169 drops to 2 and no warning appears, because the lengths are
  // counted afresh for each definition.
  check_type_cases(plastic_cases, m);
}

// From a command file the failed check counts as an error and ends the run.
TEST(LsdynaPlasticTypes, FailedCheckEndsACommandFileRun) {
  // The same bad beta as in the typed case above, with e 7 after it on the line. Typed input goes
  // on and stores 7 in word 21; here the run ends first, so word 21 stays 0.
  material_run r("3 3 beta 0.5 beta 1.5 e 7 ;");
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.errors(), 1);
  EXPECT_TRUE(r.run_ended());
  // The range check comes before the store, so the accepted 0.5 is still there.
  EXPECT_FLOAT_EQ(r.real(m, 53), 0.5f);
  EXPECT_FLOAT_EQ(r.real(m, 21), 0.0f);
}

// Type 30 presets the shell class; a later common option changes it.
TEST(LsdynaPlasticTypes, ClosedFormShellPresetsTheShellClass) {
  // No class is named in this text, so the 3 in header word 3 can only come from the type itself.
  material_run shell("3 30 ;");
  EXPECT_TRUE(shell.offer("lsdymats"));
  EXPECT_EQ(shell.header(m, 3), 3);
  // The preset has to be made before the options are read. If it were written at the end of the
  // reader, it would replace the 0 that brick asks for.
  material_run brick("3 30 brick ;");
  EXPECT_TRUE(brick.offer("lsdymats"));
  EXPECT_EQ(brick.header(m, 3), 0);
}

// These are expected output, so wording, spelling and blanks must match what the command writes:
// types 3 and 4 already differ in the blanks before the bracket. Each type with a case above has a
// row here.
constexpr type_heading heading_cases[] = {
    {3, "material type # 3 (Kinematic/Isotropic Elastic-Plastic)"},
    {4, "material type # 4  (Thermo-Elastic-Plastic)"},
    {12, "material type # 12 (Isotropic-Elastic-Plastic)"},
    {13, "material type # 13 (Elasstic-Plastic with Failure Model)"},
    {17, "material type # 17 (Isotropic Elastic-Plastic Oriented Crack Model)"},
    {18, "material type # 18 (Power  Law Isotropic Elastic-Plastic)"},
    {19, "material type # 19 (Strain Rate Dependent Isotropic Plasticity)"},
    {24, "material type # 24 (Piecewise Linear Isotropic Plasticity)"},
    {30, "material type # 30 (Closed-Form Update Elastic-Plastic for Shells)"},
};

// Headings depend only on the type, so they are kept apart from the keyword cases.
TEST(LsdynaPlasticTypes, WriteTheHeadingOfTheType) {
  check_type_headings(heading_cases, m);
}

}  // namespace
}  // namespace hf::solver::plastic_types_test
