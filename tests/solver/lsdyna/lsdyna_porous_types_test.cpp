// LS-DYNA3D soil, foam, concrete, cap and honeycomb types (5, 14, 16, 25,
// 26): each case runs the material command on material 3 and reads the
// words back: the pair words of the soil curves, the crushing option, the
// concrete checks and the option applied at ";".
#include <gtest/gtest.h>

#include <string>

#include "type_cases.h"

namespace hf::solver::porous_types_test {
namespace {

using testing_support::check_type_cases;
using testing_support::check_type_headings;
using testing_support::material_run;
using testing_support::text_input;
using testing_support::type_case;
using testing_support::type_heading;

// Each text below names material 3 itself, and this constant is the number under which the words
// are read back. The loop over types 5 and 14 further down builds its text with the same literal
// 3.
constexpr int32_t m = 3;  // the material of every case

// Soil curves are stored as pairs, two to a card of 8 words from word 29, with the strain first
// and the pressure in the next word. Pair n has its strain at 29 + 8 * ((n - 1) / 2) + 2 * ((n -
// 1) % 2) in whole numbers: pair 3 is at 37 and pair 10 at 63. The words left over on a card, such
// as 33 and 39, stay 0. Two pressures for three strains leave word 38 at 0, give one warning and
// keep the count in word 169 at 3.
constexpr type_case porous_cases[] = {
    {.what = "type 5",
     .text = "3 5 g 1 ku 2 a0 3 a1 4 a2 5 pc -6 vcr 1 ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {23, 3.0f}, {24, 4.0f}, {25, 5.0f}, {26, -6.0f}, {27, 1.0f}}}},
    {.what = "type 5 three pairs: the first words of three pairs, then the second",
     .text = "3 5 vs 0.1 0.2 0.3 ; ps 10 20 30 ; ;",
     .words = {{{29, 0.1f}, {30, 10.0f}, {31, 0.2f}, {32, 20.0f}, {37, 0.3f}, {38, 30.0f}, {33, 0.0f}, {39, 0.0f},
                {40, 0.0f}, {169, 3.0f}}}},
    {.what = "type 5 ten pairs fill two pairs of each card from 29",
     .text = "3 5 vs 1 2 3 4 5 6 7 8 9 10 ; ;",
     .words = {{{29, 1.0f}, {31, 2.0f}, {37, 3.0f}, {39, 4.0f}, {45, 5.0f}, {47, 6.0f}, {53, 7.0f}, {55, 8.0f},
                {61, 9.0f}, {63, 10.0f}, {64, 0.0f}, {169, 10.0f}}}},
    {.what = "type 5 pressures shorter than strains",
     .text = "3 5 vs 0.1 0.2 0.3 ; ps 10 20 ; ;",
     .words = {{{30, 10.0f}, {32, 20.0f}, {38, 0.0f}, {169, 3.0f}}},
     .warnings = 1,
     .messages = {" warning - curves are of different lengths"}},
    {.what = "type 5 vcr 2: the message with the integer, stored, the reader goes on",
     .text = "3 5 vcr 2\ng 4 ;\n",
     .input = text_input::typed,
     .words = {{{27, 2.0f}, {21, 4.0f}}},
     .messages = {" error - invalid crushing option vcr =        2"}},
    {.what = "type 14 like type 5",
     .text = "3 14 g 1 ku 2 pc -6 vcr 0 vs 0.1 0.2 ; ps 10 20 ; ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {26, -6.0f}, {27, 0.0f}, {29, 0.1f}, {30, 10.0f}, {31, 0.2f}, {32, 20.0f},
                {169, 2.0f}}}},
    {.what = "type 14 vcr 2: its own message, stored",
     .text = "3 14 vcr 2\n;\n",
     .input = text_input::typed,
     .words = {{{27, 2.0f}}},
     .messages = {" error - illegal vcr option"}},
    {.what = "type 16 g stores the shear modulus negated",
     .text = "3 16 g 1.0e9 ;",
     .words = {{{21, -1.0e9f}}}},
    {.what = "type 16 pr after g: the ratio as read",
     .text = "3 16 g 1.0e9 pr 0.2 ;",
     .words = {{{21, 0.2f}}}},
    {.what = "type 16 the other words",
     .text = "3 16 sigy 1 a0 2 a1 3 a2 4 b1 5 a0f 6 a1f 7 r 50 emr 8 prr 0.2 sigma0 9\ntm 10 lc 11 lcr 12 ;",
     .words = {{{22, 1.0f}, {23, 2.0f}, {26, 5.0f}, {28, 7.0f}, {29, 50.0f}, {31, 0.2f}, {32, 9.0f}, {33, 10.0f},
                {34, 11.0f}, {35, 12.0f}}}},
    {.what = "type 16 eps and es, then ps over eps",
     .text = "3 16 eps 0 0.1 0.2 ; es 1 2 3 ; ps 5 6 7 ; ;",
     .words = {{{37, 5.0f}, {39, 7.0f}, {40, 0.0f}, {53, 1.0f}, {55, 3.0f}, {169, 3.0f}}}},
    {.what = "type 16 opt 2 with a0 0: -1.0",
     .text = "3 16 a0 0 opt 2 ;",
     .words = {{{23, -1.0f}}}},
    {.what = "type 16 opt 2 with a0 5: -5.0",
     .text = "3 16 a0 5 a1 4 opt 2 ;",
     .words = {{{23, -5.0f}, {24, 4.0f}}}},
    {.what = "type 16 opt 2 with a0 -5: -5.0 stays",
     .text = "3 16 a0 -5 opt 2 ;",
     .words = {{{23, -5.0f}}}},
    {.what = "type 16 opt 3 clears a0 and a1",
     .text = "3 16 opt 3 a0 5 a1 4 a2 3 ;",
     .words = {{{23, 0.0f}, {24, 0.0f}, {25, 3.0f}}}},
    {.what = "type 16 the last opt wins; an option out of range changes nothing",
     .text = "3 16 a0 5 a1 4 opt 3 opt 7 ;",
     .words = {{{23, 5.0f}, {24, 4.0f}}}},
    {.what = "type 16 opt is applied only at ';'",
     .text = "3 16 a0 5 opt 3 tm escape",
     .words = {{{23, 5.0f}}}},
    {.what = "type 16 r 150: the message, the value stays",
     .text = "3 16 r 150\n;\n",
     .input = text_input::typed,
     .words = {{{29, 150.0f}}},
     .messages = {" error - pertage out of range"}},
    {.what = "type 16 lc 0: the message, the value stays",
     .text = "3 16 lc 5 lc 0\n;\n",
     .input = text_input::typed,
     .words = {{{34, 0.0f}}},
     .messages = {" error - load curve number out of range"}},
    {.what = "type 16 lcr -2: the message, the value stays",
     .text = "3 16 lcr -2\n;\n",
     .input = text_input::typed,
     .words = {{{35, -2.0f}}},
     .messages = {" error - load curve number out of range"}},
    {.what = "type 25",
     .text = "3 25 k 1 g 2 alpha 3 theta 4 gamma 5 beta 6 r 7 d 8 w 9 x0 10 cbar 11\nn 12 ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {29, 3.0f}, {31, 5.0f}, {33, 7.0f}, {37, 8.0f}, {38, 9.0f}, {39, 10.0f},
                {40, 11.0f}, {41, 12.0f}}}},
    {.what = "type 25 flags and tension cutoff",
     .text = "3 25 nplot 1 ltype 2 ivec 3 t -4 ;",
     .words = {{{45, 1.0f}, {53, 2.0f}, {54, 3.0f}, {61, -4.0f}}}},
    {.what = "type 26 aopt reads an integer; the axes words",
     .text = "3 26 aopt 2.7 xp 1 ax 2 a2 3 az 4 dx 5 d2 6 dz 7 ;",
     .words = {{{45, 2.0f}, {53, 2.0f}, {54, 3.0f}, {55, 4.0f}, {61, 5.0f}, {62, 6.0f}, {63, 7.0f}}}},
    {.what = "type 26 the curves and moduli",
     .text = "3 26 e 1 pr 0.2 sigy 3 sigaa 4 ssrv 5 crv 6 ea 7 gca 8 mu 9 bulk 1\nsigca 10 sre 11 tsf 12 ssf 13 ;",
     .words = {{{21, 1.0f}, {22, 0.2f}, {23, 3.0f}, {24, 4.0f}, {27, 5.0f}, {28, 6.0f}, {29, 7.0f}, {34, 8.0f},
                {35, 9.0f}, {39, 10.0f}, {40, 11.0f}, {42, 13.0f}}}},
};

// Type 16 depends on order in several places. g and pr share word 21, g negated and pr as read, so
// the later one decides. ps writes over eps from word 37. opt is only remembered until ";", so it
// acts on the final a0 and a1 wherever it stands: opt 3 before a0 5 still clears words 23 and 24,
// and opt 2 makes a0 negative, turning 5 into -5 and 0 into -1. If the reader is left by escape,
// the option is not applied.
TEST(LsdynaPorousTypes, StoreEachKeywordInItsWords) {
  // The range checks of type 16 report after storing, so r 150 and lcr -2 are found in their words
  // together with the message. Those cases are typed so that the error does not end the run.
  check_type_cases(porous_cases, m);
}

// The crushing option of type 5 is reported as an error like that of type
// 14: from a command file it is counted and ends the run, with the value
// stored.
TEST(LsdynaPorousTypes, InvalidCrushingOptionCountsAsAnError) {
  // Both types share word 27 for the option and word 21 for g but write different messages, so the
  // text is checked in the case table and only the effect on the run here.
  for (int32_t type : {5, 14}) {
    SCOPED_TRACE(type);
    material_run r("3 " + std::to_string(type) + " vcr 2 g 4 ;");
    EXPECT_TRUE(r.offer("lsdymats"));
    EXPECT_EQ(r.errors(), 1);
    EXPECT_TRUE(r.run_ended());
    EXPECT_FLOAT_EQ(r.real(m, 27), 2.0f);
    // g 4 stands after the bad option on the same line. The 0 shows that the reader stopped there,
    // whereas the typed type 5 case goes on and stores 4.
    EXPECT_FLOAT_EQ(r.real(m, 21), 0.0f);
  }
}

// The expected text is kept exactly as the command writes it, including spelling and uneven
// blanks: type 16 has none after the # sign, the others have one. Correcting a heading here alone
// would make the test fail.
constexpr type_heading heading_cases[] = {
    {5, "material type # 5  (Soil and Crushable Foam)"},
    {14, "material type # 14 (Soil and Crushable Foam with Failure Model)"},
    {16, "material type #16  (Concrete/Geological Model)"},
    {25, "material type # 25 (Invicid Two Invariant Geologic Cap Model)"},
    {26, "material type # 26 (Metaic HoneyComb)"},
};

TEST(LsdynaPorousTypes, WriteTheHeadingOfTheType) {
  // Uses the same material as the word cases, whose number is well within the 200 that have a
  // heading.
  check_type_headings(heading_cases, m);
}

}  // namespace
}  // namespace hf::solver::porous_types_test
