// LS-DYNA3D resultant beam types (28, 29): each case runs the material
// command on material 3 and reads the words back, with the three axial
// choices of type 29 and its point count in word 169.
#include <gtest/gtest.h>

#include "type_cases.h"

namespace hf::solver::resultant_beam_types_test {
namespace {

using testing_support::check_type_cases;
using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::type_case;

// Each case text begins with this same number, so a change here needs the texts changed too, or
// the checks would read the record of another material.
constexpr int32_t m = 3;  // the material of every case

// The first dept list fills words from 29 on and the second words from 37 on, and both ranges are
// cleared before new values go in. The lists are compared with a running count kept apart from
// word 169: after two lists of 4, two lists of 2 give two warnings and 169 stays 4. indept sets
// 169 to 1 yet leaves the running count at 2, so a later dept with 2 and 2 does not warn. An
// indept broken off after its moment has already cleared 30 and 37 but leaves 169 alone, as the
// count is written last.
constexpr type_case beam_cases[] = {
    {.what = "type 28",
     .text = "3 28 e 1 pr 0.3 sigy 3 etan 4 ;",
     .words = {{{21, 1.0f}, {29, 0.3f}, {37, 3.0f}, {45, 4.0f}}}},
    {.what = "type 29 the plain words",
     .text = "3 29 e 1 pr 0.3 df 2 alco 1 bten 0 lpr 3 sfr 4 ymr 5 asoft 6 lps1 7\nyms2 8 lpt1 9 ymt1 10 ymt2 11 ;",
     .words = {{{21, 1.0f}, {22, 0.3f}, {24, 2.0f}, {45, 1.0f}, {47, 3.0f}, {48, 4.0f}, {49, 5.0f}, {50, 6.0f},
                {53, 7.0f}, {58, 8.0f}, {61, 9.0f}, {66, 11.0f}}}},
    {.what = "type 29 scale factors and load curves of s and t",
     .text = "3 29 sfs1 1 lps2 2 sfs2 3 yms1 4 sft1 5 lpt2 6 sft2 7 ymt1 8 ;",
     .words = {{{54, 1.0f}, {55, 2.0f}, {56, 3.0f}, {57, 4.0f}, {62, 5.0f}, {63, 6.0f}, {64, 7.0f}, {65, 8.0f}}}},
    {.what = "type 29 dept 3 and 3",
     .text = "3 29 dept 1.0e4 2.0e4 3.0e4 ; 4 5 6 ; ;",
     .words = {{{29, 1.0e4f}, {31, 3.0e4f}, {32, 0.0f}, {36, 0.0f}, {37, 4.0f}, {39, 6.0f}, {40, 0.0f}, {44, 0.0f},
                {169, 3.0f}}}},
    {.what = "type 29 dept 3 and 2: the curves warn",
     .text = "3 29 dept 1 2 3 ; 4 5 ; ;",
     .words = {{{31, 3.0f}, {38, 5.0f}, {39, 0.0f}, {169, 3.0f}}},
     .warnings = 1},
    {.what = "type 29 a shorter dept clears the longer one and is compared with it",
     .text = "3 29 dept 1 2 3 4 ; 5 6 7 8 ; dept 9 8 ; 7 6 ; ;",
     .words = {{{29, 9.0f}, {30, 8.0f}, {31, 0.0f}, {32, 0.0f}, {37, 7.0f}, {38, 6.0f}, {39, 0.0f}, {40, 0.0f},
                {169, 4.0f}}},
     .warnings = 2},
    {.what = "type 29 indept after dept",
     .text = "3 29 dept 1 2 3 ; 4 5 6 ; indept 5.0e4 7 ;",
     .words = {{{29, 5.0e4f}, {30, 0.0f}, {31, 0.0f}, {36, 0.0f}, {37, 7.0f}, {38, 0.0f}, {39, 0.0f}, {44, 0.0f},
                {169, 1.0f}}}},
    {.what = "type 29 noax after dept",
     .text = "3 29 dept 1 2 3 ; 4 5 6 ; noax ;",
     .words = {{{29, 0.0f}, {31, 0.0f}, {36, 0.0f}, {37, 0.0f}, {39, 0.0f}, {44, 0.0f}, {169, 0.0f}}}},
    {.what = "type 29 indept leaves the running count: a later dept is compared with the earlier",
     .text = "3 29 dept 1 2 ; 3 4 ; indept 5 6 dept 7 8 ; 9 10 ; ;",
     .words = {{{29, 7.0f}, {30, 8.0f}, {37, 9.0f}, {38, 10.0f}, {169, 2.0f}}}},
    {.what = "type 29 indept abandoned: the moment read stays, the count is not set",
     .text = "3 29 dept 1 2 ; 3 4 ; indept 5 escape",
     .words = {{{29, 5.0f}, {30, 0.0f}, {37, 0.0f}, {169, 2.0f}}}},
};

TEST(LsdynaResultantBeamTypes, StoreEachKeywordInItsWords) {
  check_type_cases(beam_cases, m);
}

TEST(LsdynaResultantBeamTypes, WriteTheHeadingOfTheType) {
  // Both definitions stand in one input and each offer reads one of them, so two calls are needed
  // before material 4 can be looked at.
  material_run r("3 28 ;\n4 29 ;");
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.heading(3), padded_heading("material type # 28 (Resultant Plasticity)"));
  EXPECT_EQ(r.heading(4), padded_heading("material type # 29 (Limited Force)"));
  // The type number is kept in header word 7, apart from the property words.
  EXPECT_EQ(r.header(4, 7), 29);
}

}  // namespace
}  // namespace hf::solver::resultant_beam_types_test
