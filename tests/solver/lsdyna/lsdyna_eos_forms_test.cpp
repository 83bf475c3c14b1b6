// The equation-of-state forms read through the material command: the words
// of every form, the tabulated lists and their point count, and the inline
// curves of the pore-collapse form.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../material_run_fixture.h"

namespace hf::solver::lsdyna_eos_forms_test {
namespace {

using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;

struct eos_word_case {
  std::string_view text;  // after "lsdyeos": material, form, parameters
  int word;
  float expected;
  std::string_view heading;
};

// One keyword a case, several from each form: the first and last words of a
// form, shared keywords and the words between cards.
constexpr eos_word_case eos_word_cases[] = {
    {"2 1 c0 1.5 ;", 71, 1.5f, "equation of state form 1  (Linear Polynomial)"},
    {"2 1 v0 0.9 ;", 79, 0.9f, "equation of state form 1  (Linear Polynomial)"},
    {"2 14 c2 4.0 ;", 73, 4.0f, "equation of state form 1  (Linear Polynomial)"},
    {"2 2 omega 0.3 ;", 75, 0.3f, "equation of state form 2 (JWL High Explosive)"},
    {"2 2 v0 1.1 ;", 77, 1.1f, "equation of state form 2 (JWL High Explosive)"},
    {"2 3 b2 2.5 ;", 75, 2.5f, "equation of state form 3 (Sack)"},
    {"2 3 rho 7800 ;", 4, 7800.0f, "equation of state form 3 (Sack)"},
    {"2 4 gamm 1.7 ;", 75, 1.7f, "equation of state form 4 (Gruneisen)"},
    {"2 4 sa 0.5 ;", 76, 0.5f, "equation of state form 4 (Gruneisen)"},
    {"2 5 a10 1 ;", 71, 1.0f, "equation of state form 5  (Ratio Of Polynomials)"},
    {"2 5 a32 2 ;", 81, 2.0f, "equation of state form 5  (Ratio Of Polynomials)"},
    {"2 5 a73 3 ;", 98, 3.0f, "equation of state form 5  (Ratio Of Polynomials)"},
    {"2 5 a14 4 ;", 101, 4.0f, "equation of state form 5  (Ratio Of Polynomials)"},
    {"2 5 v0 5 ;", 104, 5.0f, "equation of state form 5  (Ratio Of Polynomials)"},
    {"2 6 c6 6 ;", 77, 6.0f, "equation of state form 6  (Linear Polynomial With Energy Deposition)"},
    {"2 6 lc 12 ;", 80, 12.0f, "equation of state form 6  (Linear Polynomial With Energy Deposition)"},
    {"2 7 wpcp 1 ;", 79, 1.0f, "equation of state form 7 (Ignition And Growth Of Reaction In High Explosive)"},
    {"2 7 r2e 2 ;", 87, 2.0f, "equation of state form 7 (Ignition And Growth Of Reaction In High Explosive)"},
    {"2 7 to 300 ;", 105, 300.0f, "equation of state form 7 (Ignition And Growth Of Reaction In High Explosive)"},
    {"2 8 gamma 1.4 ;", 111, 1.4f, "equation of state form 8 (Tabulated With Compaction)"},
    {"2 8 v0 1 ;", 113, 1.0f, "equation of state form 8 (Tabulated With Compaction)"},
    {"2 9 gamm 1.3 ;", 101, 1.3f, "equation of state form 9 (Tabulated)"},
    {"2 9 e0 2 ;", 102, 2.0f, "equation of state form 9 (Tabulated)"},
    {"2 10 frer 1 ;", 75, 1.0f, "equation of state form 10 (Propellant Deflagration)"},
    {"2 10 eetal 2 ;", 99, 2.0f, "equation of state form 10 (Propellant Deflagration)"},
    {"2 10 fmngr 3 ;", 116, 3.0f, "equation of state form 10 (Propellant Deflagration)"},
    {"2 11 lcvir 7 ;", 71, -7.0f, "equation of state form 11 (Pore Collapse)"},
    {"2 11 lccru 4.9 ;", 72, -4.0f, "equation of state form 11 (Pore Collapse)"},
    {"2 11 mu0 0.2 ;", 76, 0.2f, "equation of state form 11 (Pore Collapse)"},
};

TEST(LsdynaEosForms, StoresEachKeywordInItsWordUnderTheFormHeading) {
  for (const eos_word_case& c : eos_word_cases) {
    SCOPED_TRACE(c.text);
    material_run r(std::string(c.text) + "\n");
    EXPECT_TRUE(r.offer("lsdyeos"));
    EXPECT_EQ(r.real(2, c.word), c.expected);
    EXPECT_EQ(r.eos_heading(2), padded_heading(c.heading));
    EXPECT_EQ(r.heading(2), padded_heading(""));
    EXPECT_EQ(r.errors(), 0);
  }
}

TEST(LsdynaEosForms, OutOfRangeFormKeepsItsNumberAndReadsAsFormOne) {
  material_run r("2 14 c1 3.0 ;\n");
  EXPECT_TRUE(r.offer("lsdyeos"));
  EXPECT_EQ(r.header(2, 8), 14);
  EXPECT_EQ(r.real(2, 72), 3.0f);
}

// A keyword of another form is not the form's own: form 1 has no `lc`.
TEST(LsdynaEosForms, KeywordOfAnotherFormIsRefused) {
  material_run r("2 1 lc 12 ;\n");
  EXPECT_TRUE(r.offer("lsdyeos"));
  EXPECT_EQ(r.real(2, 80), 0.0f);
  EXPECT_EQ(r.errors(), 1);
  EXPECT_TRUE(r.run_ended());
}

struct eos_list_case {
  std::string_view text;
  std::vector<std::pair<int, float>> words;
  int warnings;
  std::vector<std::string_view> messages;
};

TEST(LsdynaEosForms, TabulatedListsCountTheirPointsInWord171) {
  const std::string material_line = "   in LS-DYNA3D material number        2";
  const eos_list_case cases[] = {
      // A shorter second list warns of the lengths; 171 keeps the longest.
      {"2 8 eps 0.1 0.2 0.3 0.4 ; pc 5 6 7 ; ;",
       {{71, 0.1f}, {74, 0.4f}, {81, 5.0f}, {83, 7.0f}, {171, 4.0f}},
       1,
       {" warning - curves are of different lengths"}},
      // One point: the two-point warning with the material line.
      {"2 9 t 300 ; ;", {{91, 300.0f}, {171, 1.0f}}, 1, {" warning - curve requires at least 2 points"}},
      // Equal lists give no warning; form 8 has its unloading modulus list.
      {"2 8 eps 1 2 ; ku 3 4 ; ;", {{101, 3.0f}, {102, 4.0f}, {171, 2.0f}}, 0, {}},
  };
  for (const eos_list_case& c : cases) {
    SCOPED_TRACE(c.text);
    material_run r(std::string(c.text) + "\n");
    std::string output;
    EXPECT_TRUE(r.offer_captured("lsdyeos", output));
    for (const auto& [word, expected] : c.words) EXPECT_EQ(r.real(2, word), expected) << "word " << word;
    EXPECT_EQ(r.warnings(), c.warnings);
    for (std::string_view m : c.messages) {
      EXPECT_NE(output.find(std::string(m) + "\n" + material_line), std::string::npos) << output;
    }
    EXPECT_EQ(r.errors(), 0);
  }
}

// A list ended by ":" or holding too many items keeps its values and counts
// them, and the form reads on (typed: the rest of the line is dropped); a
// value that does not decode ends the reader.
TEST(LsdynaEosForms, TabulatedListErrorsKeepTheValues) {
  material_run r(
      "2 9 eps 1 2 3 : 4\n"
      "pc 1 2 3 4 5 6 7 8 9 10 11\n"
      "t 5 6 xyz\n"
      "v0 0.5 ;\n",
      text_input::typed);
  std::string output;
  EXPECT_TRUE(r.offer_captured("lsdyeos", output));
  EXPECT_EQ(r.real(2, 73), 3.0f);
  EXPECT_EQ(r.real(2, 74), 0.0f);
  EXPECT_EQ(r.real(2, 90), 10.0f);
  EXPECT_EQ(r.real(2, 171), 10.0f);
  EXPECT_EQ(r.real(2, 103), 0.0f);
  EXPECT_NE(output.find(" warning - curves are of different lengths"), std::string::npos) << output;
}

TEST(LsdynaEosForms, TabulatedPointCountStartsAgainWithEachDefinition) {
  material_run r("2 9 eps 1 2 3 ; ;\n2 9 ;\n");
  EXPECT_TRUE(r.offer("lsdyeos"));
  EXPECT_EQ(r.real(2, 171), 3.0f);
  EXPECT_TRUE(r.offer("lsdyeos"));
  EXPECT_EQ(r.real(2, 171), 0.0f);
  EXPECT_EQ(r.real(2, 73), 3.0f);
}

TEST(LsdynaEosForms, InlineCurvesAppendTheirPairsAndRecordCountAndPlace) {
  material_run r(
      "2 11 lcvir 7 virgin 0.1 1.0 0.2 2.0 0.3 3.0 ; crushed 0.5 9.0 ; ;\n"
      "2 11 virgin ; ;\n");
  EXPECT_TRUE(r.offer("lsdyeos"));
  const std::vector<float> curves = r.eos_curves();
  ASSERT_EQ(curves.size(), 9u);
  EXPECT_EQ(std::vector<float>(curves.begin() + 1, curves.end()),
            (std::vector<float>{0.1f, 1.0f, 0.2f, 2.0f, 0.3f, 3.0f, 0.5f, 9.0f}));
  EXPECT_EQ(r.real(2, 71), 3.0f);
  EXPECT_EQ(r.real(2, 77), 1.0f);
  EXPECT_EQ(r.real(2, 72), 1.0f);
  EXPECT_EQ(r.real(2, 78), 7.0f);

  // ";" at once: nothing appended, no points, the unchanged length.
  EXPECT_TRUE(r.offer("lsdyeos"));
  EXPECT_EQ(r.eos_curves().size(), 9u);
  EXPECT_EQ(r.real(2, 71), 0.0f);
  EXPECT_EQ(r.real(2, 77), 9.0f);
  EXPECT_EQ(r.real(2, 78), 7.0f);
  EXPECT_EQ(r.errors(), 0);
}

TEST(LsdynaEosForms, InlineCurveHoldsAnyNumberOfPairs) {
  std::string text = "2 11 crushed\n";
  for (int i = 1; i <= 300; ++i) text += std::to_string(i) + " " + std::to_string(-i) + "\n";
  material_run r(text + "; ;\n");
  EXPECT_TRUE(r.offer("lsdyeos"));
  const std::vector<float> curves = r.eos_curves();
  ASSERT_EQ(curves.size(), 601u);
  EXPECT_EQ(curves[599], 300.0f);
  EXPECT_EQ(curves[600], -300.0f);
  EXPECT_EQ(r.real(2, 72), 300.0f);
  EXPECT_EQ(r.real(2, 78), 1.0f);
}

// A curve that ends badly appends nothing, leaves its words and ends the
// reader: the next typed line is not read as parameters.
TEST(LsdynaEosForms, BrokenInlineCurveAppendsNothingAndEndsTheReader) {
  struct broken_case {
    std::string_view line;
    std::string_view message;
  };
  const broken_case cases[] = {
      {"2 11 lcvir 7 virgin 0.1 1.0 : 0.2 2.0 ;", " error - :        illegal list terminator\n"},
      {"2 11 lcvir 7 virgin 0.1 abc", ""},  // the number reader reports it
  };
  for (const broken_case& c : cases) {
    SCOPED_TRACE(c.line);
    material_run r(std::string(c.line) + "\ne0 5.0 ;\n", text_input::typed);
    std::string output;
    EXPECT_TRUE(r.offer_captured("lsdyeos", output));
    EXPECT_EQ(r.eos_curves().size(), 1u);
    EXPECT_EQ(r.real(2, 71), -7.0f);
    EXPECT_EQ(r.real(2, 77), 0.0f);
    EXPECT_EQ(r.real(2, 75), 0.0f);
    if (!c.message.empty()) {
      EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
  }
}

TEST(LsdynaEosForms, IllegalCurveTerminatorEndsACommandFile) {
  material_run r("2 11 virgin 0.1 1.0 :\n");
  EXPECT_TRUE(r.offer("lsdyeos"));
  EXPECT_TRUE(r.run_ended());
  EXPECT_EQ(r.eos_curves().size(), 1u);
}

}  // namespace
}  // namespace hf::solver::lsdyna_eos_forms_test
