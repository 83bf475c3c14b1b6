// LS-DYNA3D explosive, fluid and high-rate types (8, 9, 10, 11, 15): each
// case runs the material command on material 3 and reads the words back,
// with the pressure cutoff check and the sub-keyword choices.
#include <gtest/gtest.h>

#include "type_cases.h"

namespace hf::solver::high_rate_types_test {
namespace {

using testing_support::check_type_cases;
using testing_support::check_type_headings;
using testing_support::material_run;
using testing_support::text_input;
using testing_support::type_case;
using testing_support::type_heading;

// The number 3 also opens the text of each case below, because the command reads it from there.
// This constant only tells the checks and the direct reads which material to look at, so the two
// must change together.
constexpr int32_t m = 3;  // the material of every case

// Each text holds the material, the type and then keywords, and words pairs a word number with its
// expected value. In the type 9 case with pc 100, the valid -5 comes first, so the 0 in word 21
// shows that the bad value overwrote it. For type 10, the five eps values fill words 37 to 41 and
// the four es values 53 to 56, leaving 57 at 0 and giving 169 the larger count, 5. Where type 11
// has two spellings they share a word and the later wins: sigo 2, then sig0 3, leaves 3 in word
// 22.
constexpr type_case high_rate_cases[] = {
    {.what = "type 8",
     .text = "3 8 d 6930 pcj 2.1e10 beta 1 k 2 g 3 sigy 4 ;",
     .words = {{{21, 6930.0f}, {22, 2.1e10f}, {23, 1.0f}, {24, 2.0f}, {25, 3.0f}, {26, 4.0f}}}},
    {.what = "type 9: a negative pressure cutoff stays",
     .text = "3 9 mu 1.0e-3 pc -1.0e6 rvt 1.5 rvc 0.5 e 2 pr 0.3 ;",
     .words = {{{21, -1.0e6f}, {22, 1.0e-3f}, {23, 1.5f}, {24, 0.5f}, {29, 2.0f}, {30, 0.3f}}}},
    {.what = "type 9 pc 0 without a message",
     .text = "3 9 pc -5 pc 0 ;",
     .words = {{{21, 0.0f}}}},
    {.what = "type 9 pc 100: the message, word 21 becomes 0, the reader goes on",
     .text = "3 9 pc -5 pc 100\nmu 2 ;\n",
     .input = text_input::typed,
     .words = {{{21, 0.0f}, {22, 2.0f}}},
     .messages = {" error - pressure cutoff  0.100E+03 must be negative"}},
    {.what = "type 10: es shorter than eps warns; word 169 the longer",
     .text = "3 10 g 1 sigy 2 etan 3 pc -4 eps 0 0.1 0.2 0.3 0.4 ; es 5 6 7 8 ; ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {23, 3.0f}, {24, -4.0f}, {37, 0.0f}, {41, 0.4f}, {53, 5.0f}, {56, 8.0f},
                {57, 0.0f}, {169, 5.0f}}},
     .warnings = 1,
     .messages = {" warning - curves are of different lengths"}},
    {.what = "type 10 takes 16 points a curve",
     .text = "3 10 es 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ; ;",
     .words = {{{53, 1.0f}, {68, 16.0f}, {169, 16.0f}}}},
    {.what = "type 11: both spellings, the cold compression cards",
     .text = "3 11 g0 1 sigo 2 sig0 3 gama 4 gamma 5 sigma 6 to 7 gamo 8 ec4 9 ec5 10\nec9 11 ;",
     .words = {{{21, 1.0f}, {22, 3.0f}, {25, 5.0f}, {29, 6.0f}, {38, 7.0f}, {39, 8.0f}, {57, 9.0f}, {61, 10.0f},
                {65, 11.0f}, {58, 0.0f}}}},
    {.what = "type 11 the other words",
     .text = "3 11 beta 1 n 2 b 3 bp 4 h 5 f 6 a 7 sa 8 pcut 9 r 10 ivar 11 min 12\nmax 13 ec0 14 ;",
     .words = {{{23, 1.0f}, {24, 2.0f}, {30, 3.0f}, {33, 6.0f}, {37, 7.0f}, {41, 9.0f}, {46, 10.0f}, {49, 13.0f},
                {53, 14.0f}}}},
    {.what = "type 11 ispall smax",
     .text = "3 11 ispall smax ;",
     .words = {{{45, 2.0f}}}},
    {.what = "type 11 ispall of another word: the word in 8 columns, word 45 becomes 0",
     .text = "3 11 ispall hydro ispall plastic\nr 2 ;\n",
     .input = text_input::typed,
     .words = {{{45, 0.0f}, {46, 2.0f}}},
     .messages = {" error - plastic  is an illegal spall model"}},
    {.what = "type 15",
     .text = "3 15 g 1 a 2 b 3 n 4 sc 5 m 6 tm 7 tr 8 x0 9 sh 10 pcut 11 d1 12 d5 13\ne 14 pr 0.3 dtcrit 15 ;",
     .words = {{{21, 1.0f}, {22, 2.0f}, {26, 6.0f}, {30, 10.0f}, {31, 11.0f}, {37, 12.0f}, {41, 13.0f}, {61, 14.0f},
                {62, 0.3f}, {63, 15.0f}}}},
    {.what = "type 15 ispall pl, iter accurate",
     .text = "3 15 ispall pl iter accurate ;",
     .words = {{{32, 1.0f}, {33, 1.0f}}}},
    {.what = "type 15 iter fast after accurate",
     .text = "3 15 iter accurate iter fast ;",
     .words = {{{33, 0.0f}}}},
    {.what = "type 15 iter of another word: the message, word 33 becomes 0",
     .text = "3 15 iter accurate iter slow\n;\n",
     .input = text_input::typed,
     .words = {{{33, 0.0f}}},
     .messages = {" error - slow     is an illegal iteration option"}},
    {.what = "type 15 ispall of another word: the message, word 32 becomes 0",
     .text = "3 15 ispall hydro ispall none\n;\n",
     .input = text_input::typed,
     .words = {{{32, 0.0f}}},
     .messages = {" error - none     is an illegal spall model option"}},
};

TEST(LsdynaHighRateTypes, StoreEachKeywordInItsWords) {
  // Rows with a refused value use typed input, where the reader can go on after the message: mu 2
  // on the line after pc 100 still reaches word 22. In the messages a refused word is padded to 8
  // columns before the next blank, so "slow" is followed by five blanks.
  check_type_cases(high_rate_cases, m);
}

// An abandoned sub-keyword read ends the reader; what was stored stays.
TEST(LsdynaHighRateTypes, AbandonedSubKeywordEndsTheReader) {
  // The second ispall gets escape in place of a choice. The r 5 after it would put 5 in word 46,
  // so the 0 there shows that the rest of the line was not taken.
  material_run r("3 11 ispall smax ispall escape r 5 ;");
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_FLOAT_EQ(r.real(m, 45), 2.0f);
  EXPECT_FLOAT_EQ(r.real(m, 46), 0.0f);
  // Giving up a choice is not an error, unlike naming an unknown one.
  EXPECT_EQ(r.errors(), 0);
}

// Spacing is part of the expected text and differs by type: type 10 has no blank after the # sign,
// while type 8 has two before the bracket. A type added to the cases above needs its own row here.
constexpr type_heading heading_cases[] = {
    {8, "material type # 8  (High Explosive Burn)"},
    {9, "material type # 9  (Fluid)"},
    {10, "material type #10 (Isotropic-Elastic-Plastic-Hydrodynamic)"},
    {11, "material type #11  (Steinberg-Guinan High Rate Elastic-Plastic)"},
    {15, "material type # 15 (Johnson/Cook Elastic-Plastic)"},
};

TEST(LsdynaHighRateTypes, WriteTheHeadingOfTheType) {
  check_type_headings(heading_cases, m);
}

}  // namespace
}  // namespace hf::solver::high_rate_types_test
