// The DYNA3D material types 2 to 35 and equations of state 1 to 11 through
// the material command: the words of every type and form, the lists and
// paired lists, the value checks, the angle chain, the lamina blocks and the
// pore-collapse curves.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../material_run_fixture.h"

namespace hf::solver::dyna3d_type_tables_test {
namespace {

using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;

// Feeds short DYNA3D material and equation-of-state definitions to the material command and checks
// the stored words, headings, curve data and printed errors. The run is marked as DYNA3D on
// construction, and define sets the command keyword, calls the reader and hands back what it
// printed. Table rows go through expect_word_cases, which starts a new run for each row and checks
// one word. Tests that call define twice on one run rely on the second call going on in the same
// text and adding to the storage the first one filled.
class dyna3d_run : public material_run {
 public:
  explicit dyna3d_run(std::string_view text, text_input input = text_input::file) : material_run(text, input) {
    rc().state.set_state_word(run::state_word::solver_code, 5);
  }
  bool define(std::string_view word, std::string* output = nullptr) {
    // The keyword is padded to its full fixed length before it is stored.
    rc().settings.current_command_keyword = run::pad_right(word, run::keyword_length);
    ::testing::internal::CaptureStdout();
    // The result is held back so that the capture is ended before define returns; Google Test
    // allows only one stdout capture at a time, so the next define would abort if this one were
    // left open.
    const bool taken = read_dyna3d_material(rc());
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (output != nullptr) *output = out;
    return taken;
  }
};

struct word_case {
  std::string_view text;  // after the command word: material, type or form, parameters (typed)
  // Index passed to r.real for material 2, so every text has to begin with 2. Two rows may repeat
  // a text to check two of its words.
  int word;
  float expected;
  // Written without the line end, which expect_word_cases adds before it compares.
  std::string_view message;  // the error written, "" for none
};

// An untaken command fails the ASSERT and leaves this helper, so the rows after it are not run.
// Rows that expect an error must still be taken: a refused parameter does not make the command
// unknown.
void expect_word_cases(std::string_view command, std::span<const word_case> cases) {
  for (const word_case& c : cases) {
    SCOPED_TRACE(c.text);
    dyna3d_run r(c.text, text_input::typed);
    std::string out;
    ASSERT_TRUE(r.define(command, &out));
    // Compared exactly, so 0.3 in the text has to decode to the same float as the literal 0.3f.
    EXPECT_EQ(r.real(2, c.word), c.expected);
    if (c.message.empty()) {
      // Warnings pass here; only text containing "error" fails the row.
      EXPECT_EQ(out.find("error"), std::string::npos) << out;
    } else {
      // Position 0 means the message is the first thing printed, and the added line end makes it
      // match to the end of its line.
      EXPECT_EQ(out.find(std::string(c.message) + "\n"), 0u) << out;
    }
  }
}

// Types 2 to 17: a keyword or two a type, the lists, checks and choices.
constexpr word_case classic_cases[] = {
    {"2 2 gca 4 ;", 39, 4.0f, ""},
    {"2 2 v2 5 ;", 54, 5.0f, ""},
    {"2 2 dx 1.0 beta 30.0 ;", 61, 30.0f, ""},
    {"2 3 beta 1.0 ;", 53, 1.0f, ""},
    {"2 3 beta 0.0 ;", 53, 0.0f, ""},
    {"2 3 beta 0.5 beta 1.5 ;", 53, 0.5f, " error - Hardening parameter  0.150E+01 must be between 0 and 1, inclusive"},
    {"2 3 beta 0.5 beta -0.1 ;", 53, 0.5f, " error - Hardening parameter -0.100E+00 must be between 0 and 1, inclusive"},
    {"2 4 alpha 1 2 3 ; ;", 47, 3.0f, ""},
    {"2 4 etan 1 2 3 4 5 6 7 8 9 ;", 68, 8.0f, " error - too many items in the list"},
    {"2 5 vs 1 2 3 ; ;", 31, 2.0f, ""},
    {"2 5 vs 1 2 3 ; ;", 37, 3.0f, ""},
    {"2 5 ps 4 ; ;", 30, 4.0f, ""},
    {"2 5 vs 1 2 3 4 5 6 7 8 9 10 11 ;", 63, 10.0f, " error - too many items in the list"},
    {"2 6 go 3 ;", 29, 3.0f, ""},
    {"2 7 g 2 ;", 21, 2.0f, ""},
    {"2 8 pcj 3 ;", 22, 3.0f, ""},
    {"2 9 pc 0.0 ;", 21, 0.0f, ""},
    {"2 9 pc -100.0 ;", 21, -100.0f, ""},
    {"2 9 pc 5.0 ;", 21, 0.0f, " error - pressure cutoff  0.500E+01 must be negative"},
    {"2 10 ispall smax ;", 27, 2.0f, ""},
    {"2 10 ispall other ;", 27, 0.0f, " error - other    is an illegal spall model"},
    {"2 10 es 1 2 ; ;", 54, 2.0f, ""},
    {"2 11 ec9 9 ;", 65, 9.0f, ""},
    {"2 11 gam0 2 ;", 39, 2.0f, ""},
    {"2 11 pc -9 ;", 41, -9.0f, ""},
    {"2 11 pc -9 pcut 5 ;", 41, -9.0f, " error - keyword pcut     not a recognized material option"},
    {"2 12 k 5 ;", 29, 5.0f, ""},
    {"2 13 fp 6 ;", 25, 6.0f, ""},
    {"2 14 sigmaf 7 ps 1 2 ; ;", 32, 2.0f, ""},
    {"2 15 iter accurate ;", 33, 1.0f, ""},
    {"2 15 ispall hydro ;", 32, 3.0f, ""},
    {"2 15 ispall x ;", 32, 0.0f, " error - x        is an illegal spall model option"},
    {"2 15 iter slow ;", 33, 0.0f, " error - slow     is an illegal iteration option"},
    {"2 15 d5 0.5 ;", 41, 0.5f, ""},
    {"2 15 pcut 1 sigmam 2 ;", 31, 2.0f, ""},
    {"2 16 g 30.0 ;", 21, -30.0f, ""},
    {"2 16 g 30.0 pr 0.2 ;", 21, 0.2f, ""},
    {"2 16 r 150.0 ;", 29, 150.0f, " error - pertage out of range"},
    {"2 16 lc 0 ;", 34, 0.0f, " error - load curve number out of range"},
    {"2 16 ps 1 2 ; ;", 38, 2.0f, ""},
    {"2 17 pc 6 ;", 61, 6.0f, ""},
};

// In list rows the first ";" closes the list and the second the definition. A refused value leaves
// the earlier one: beta 0.5 then 1.5 keeps 0.5 in word 53. An overlong list keeps what fits: nine
// etan values leave the eighth in word 68. Values need not be adjacent: the second and third vs
// values of type 5 go to words 31 and 37, with the first ps value in word 30. Type 16 shares word
// 21 between g, stored negated (30 gives -30), and pr, so the later keyword wins.
TEST(Dyna3dClassicTypes, EveryTypeStoresItsWords) { expect_word_cases("dynamats", classic_cases); }

TEST(Dyna3dClassicTypes, SevenKnowsOnlyTheShearModulus) {
  dyna3d_run r("2 7 e 1 ;", text_input::typed);
  std::string out;
  ASSERT_TRUE(r.define("dynamats", &out));
  EXPECT_EQ(out.find(" error - keyword e        not a recognized material option\n"), 0u) << out;
  // The heading is in place although the only keyword given was refused.
  EXPECT_EQ(r.heading(2), padded_heading("material type # 7 (Blatz - Ko Hyperelastic Rubber)"));
}

// Types 18 to 35.
constexpr word_case extended_cases[] = {
    {"2 18 n 0.3 ;", 24, 0.3f, ""},
    {"2 19 tss 1e-6 ;", 28, 1e-6f, ""},
    {"2 20 rbv 3 1.0 0.0 0.0 -2.5 ;", 121, 3.0f, ""},
    {"2 20 rbv 3 1.0 0.0 0.0 -2.5 ;", 125, -2.5f, ""},
    {"2 21 alpc 2 ;", 34, 2.0f, ""},
    {"2 22 alpha 0.1 ;", 68, 0.1f, ""},
    {"2 22 ea 1 ;", 101, -1.0f, ""},  // no angles
    {"2 24 es 1 2 ; ;", 62, 2.0f, ""},
    {"2 25 t 4 ;", 61, 4.0f, ""},
    {"2 26 gca 5 ;", 34, 5.0f, ""},
    {"2 27 pr 0.49 ;", 23, 0.49f, ""},
    {"2 28 etan 2 ;", 45, 2.0f, ""},
    {"2 30 etan 3 ;", 45, 3.0f, ""},
    {"2 31 stmn 0.1 ;", 46, 0.1f, ""},
    {"2 32 k 9 ;", 53, 9.0f, ""},
    {"2 33 npss 4.6 ;", 51, 4.0f, ""},
    {"2 33 ax 1 xp 2 ;", 39, 2.0f, ""},
    {"2 33 vx 1 dx 3 ;", 42, 3.0f, ""},
    {"2 33 sigmaya 1 2 ; ;", 62, 2.0f, ""},
    {"2 34 r 1.5 ;", 53, 1.5f, ""},
    {"2 35 lcedm 4 ep 1 2 ; ;", 54, 2.0f, ""},
};

TEST(Dyna3dExtendedTypes, EveryTypeStoresItsWords) { expect_word_cases("dynamats", extended_cases); }

TEST(Dyna3dExtendedTypes, AnyListErrorEndsTheReaderOfTypes24To35) {
  // The ":" is a wrong list end, yet the values read before it stay, so word 54 holds the second
  // one.
  dyna3d_run r("2 24 eps 1 2 : e 5 ;", text_input::typed);
  std::string out;
  ASSERT_TRUE(r.define("dynamats", &out));
  EXPECT_EQ(r.real(2, 54), 2.0f);
  EXPECT_EQ(r.console_lines(), 1);  // the rest of the line is dropped and nothing more asked
}

TEST(Dyna3dExtendedTypes, AnglesFormAChainOfBlocksInTheExtraSlot) {
  dyna3d_run r("3 22 beta 10 20 30 ; ;\n4 23 beta 40 50 ; ;\n");
  ASSERT_TRUE(r.define("dynamats"));
  ASSERT_TRUE(r.define("dynamats"));
  // Each block is the position of the next block, the angle count and the angles, counted from 1.
  // The first starts at 1 with 3 angles and points to 6; the second starts at 6 with 2 angles and
  // points to 10, where -1 ends the chain. Word 101 of each material holds the start of its own
  // block.
  EXPECT_EQ(r.extra_chain(), (std::vector<float>{6, 3, 10, 20, 30, 10, 2, 40, 50, -1}));
  EXPECT_EQ(r.real(3, 101), 1.0f);
  EXPECT_EQ(r.real(4, 101), 6.0f);
}

TEST(Dyna3dExtendedTypes, TheLaminateFillsItsBlock) {
  dyna3d_run r("5 23 ea 1 2 3 4 5 ; t 20 40 60 80 100 120 140 ; ;\n6 23 ;\n");
  ASSERT_TRUE(r.define("dynamats"));
  const std::vector<float> block = r.lamina_blocks();
  // 624 is 13 lists of 48 places, and t begins at 576, after twelve of them. Unused places still
  // count towards the size.
  ASSERT_EQ(block.size(), 624u);
  EXPECT_EQ(std::vector<float>(block.begin(), block.begin() + 5), (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(std::vector<float>(block.begin() + 576, block.begin() + 583),
            (std::vector<float>{20, 40, 60, 80, 100, 120, 140}));
  // Seven is the number of t values, not the five given for ea.
  EXPECT_EQ(r.real(5, 20), 7.0f);
  EXPECT_EQ(r.real(5, 100), 0.0f);
  ASSERT_TRUE(r.define("dynamats"));
  // Material 6 gives no values but still gets a whole block. Word 100 is an offset counted from 0,
  // hence 0 for the first block and 624 for the second, unlike the angle chain's positions.
  EXPECT_EQ(r.lamina_blocks().size(), 1248u);
  EXPECT_EQ(r.real(6, 100), 624.0f);
}

TEST(Dyna3dExtendedTypes, TooManyLaminaValuesEndTheReader) {
  std::string text = "5 23 eb";
  // Breaks before values 0, 20 and 40 make four typed lines with the command line. The 49 values
  // are one more than the 48 places of a list.
  for (int i = 0; i < 49; ++i) text += i % 20 == 0 ? "\n1" : " 1";
  text += " ; e 1 ;";
  dyna3d_run r(text, text_input::typed);
  std::string out;
  ASSERT_TRUE(r.define("dynamats", &out));
  EXPECT_EQ(out.find(" error - too many items in the list\n"), 0u) << out;
  EXPECT_EQ(r.console_lines(), 4);  // the rest of the last line is dropped and nothing more asked
}

// The forms; form 12 and 0 read as form 1.
constexpr word_case eos_cases[] = {
    {"2 1 c6 1 ;", 77, 1.0f, ""},
    {"2 12 c1 2 ;", 72, 2.0f, ""},
    {"2 0 v0 3 ;", 79, 3.0f, ""},
    {"2 2 omeg 0.3 ;", 75, 0.3f, ""},
    {"2 2 v0 1.1 ;", 77, 1.1f, ""},
    {"2 3 b2 4 ;", 75, 4.0f, ""},
    {"2 4 gamm 1.7 ;", 75, 1.7f, ""},
    {"2 5 a73 5 ;", 98, 5.0f, ""},
    {"2 5 v0 6 ;", 104, 6.0f, ""},
    {"2 6 lc 7 ;", 80, 7.0f, ""},
    {"2 7 t0 300 ;", 105, 300.0f, ""},
    {"2 8 ku 1 2 ; ;", 102, 2.0f, ""},
    {"2 8 eps 1 2 3 4 5 6 7 8 9 10 11 ; v0 1 ;", 80, 10.0f, " error - too many items in the list"},
    {"2 9 v0 2 ;", 103, 2.0f, ""},
    {"2 10 mu0 0.2 ;", 76, 0.2f, ""},
    {"2 11 mu2 0.3 ;", 74, 0.3f, ""},
};

// The same define serves both commands; only the keyword differs. v0 has its own word in each
// form, such as 79 in form 1, 77 in form 2 and 104 in form 5, so a row's word holds only for its
// form.
TEST(Dyna3dEosForms, EveryFormStoresItsWords) { expect_word_cases("dynaeos", eos_cases); }

TEST(Dyna3dEosForms, FormsOutsideOneToElevenKeepTheirNumber) {
  dyna3d_run r("3 12 c0 1 ;\n4 6 ;\n");
  ASSERT_TRUE(r.define("dynaeos"));
  // The number typed is stored unchanged, while the heading shows the form that was actually read.
  EXPECT_EQ(r.header(3, 8), 12);
  EXPECT_EQ(r.eos_heading(3), padded_heading("equation of state form 1  (Linear Polynomial)"));
  ASSERT_TRUE(r.define("dynaeos"));
  EXPECT_EQ(r.eos_heading(4), padded_heading("equation of state form 1  (Linear Polynomial With Energy Deposition)"));
}

// The curve lists that DYNA3D shares with LS-DYNA3D keep no point count
// here: lists of different lengths warn of nothing and the count words stay.
TEST(Dyna3dCurveLists, ListsOfDifferentLengthsKeepNoCount) {
  struct list_case {
    std::string_view command;
    std::string_view text;
    // 171 in the dynaeos rows and 169 in the dynamats rows; it has to read zero after the lists.
    int count_word;
  };
  constexpr list_case cases[] = {
      {"dynaeos", "2 8 eps 1 2 3 ; pc 4 ; t 5 6 ; ;", 171},
      {"dynaeos", "2 9 eps 1 2 3 ; pc 4 ; ;", 171},
      {"dynamats", "2 5 vs 1 2 3 ; ps 4 ; ;", 169},
      {"dynamats", "2 16 eps 1 2 3 ; es 4 ; ps 5 6 ; ;", 169},
  };
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.text);
    dyna3d_run r(c.text, text_input::typed);
    std::string out;
    ASSERT_TRUE(r.define(c.command, &out));
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    EXPECT_EQ(r.real(2, c.count_word), 0.0f);
  }
}

TEST(Dyna3dEosForms, PoreCollapseCurvesGoToTheCurveSlot) {
  dyna3d_run r("3 11 virgin 0.0 0.0 0.1 50.0 ; crushed 0.2 7.0 ; ;\n4 10 crushed ; ;\n");
  ASSERT_TRUE(r.define("dynaeos"));
  const std::vector<float> curves = r.eos_curves();
  // The slot has one leading value before any curve, then two virgin pairs and one crushed pair: 1
  // + 4 + 2 = 7.
  ASSERT_EQ(curves.size(), 7u);
  EXPECT_EQ(std::vector<float>(curves.begin() + 1, curves.end()), (std::vector<float>{0.0f, 0.0f, 0.1f, 50.0f, 0.2f, 7.0f}));
  EXPECT_EQ(r.real(3, 71), 2.0f);
  EXPECT_EQ(r.real(3, 77), 1.0f);
  EXPECT_EQ(r.real(3, 72), 1.0f);
  // The start is the slot's length before the append: virgin starts at 1, and its four numbers put
  // crushed at 5.
  EXPECT_EQ(r.real(3, 78), 5.0f);
  EXPECT_EQ(r.eos_heading(3), padded_heading("equation of state form 11 (Pore Collapse)"));
  ASSERT_TRUE(r.define("dynaeos"));  // an empty curve: count 0 at the slot's length
  EXPECT_EQ(r.real(4, 72), 0.0f);
  EXPECT_EQ(r.real(4, 78), 7.0f);
  EXPECT_EQ(r.eos_curves().size(), 7u);
}

TEST(Dyna3dEosForms, ACurveWithAWrongEndIsDropped) {
  dyna3d_run r("3 11 crushed 0.1 1.0 : mu1 5 ;", text_input::typed);
  std::string out;
  ASSERT_TRUE(r.define("dynaeos", &out));
  EXPECT_EQ(out.find(" error - :        illegal list terminator\n"), 0u) << out;
  // Only the leading value is left, so the pair read before ":" was not appended.
  EXPECT_EQ(r.eos_curves().size(), 1u);
  // The reader stops at the broken curve, so the mu1 value after it is not stored.
  EXPECT_NE(r.real(3, 73), 5.0f);
}

TEST(Dyna3dEosForms, ALongCurveIsKeptWhole) {
  std::string text = "3 11 virgin";
  for (int k = 0; k < 5000; ++k) text += "\n" + std::to_string(k) + " 1";
  text += " ; ;";
  dyna3d_run r(text);
  ASSERT_TRUE(r.define("dynaeos"));
  EXPECT_EQ(r.real(3, 71), 5000.0f);
  const std::vector<float> curves = r.eos_curves();
  ASSERT_EQ(curves.size(), 10001u);
  // Pair k has its first number at index 1 + 2k, so the last pair, k = 4999, starts at 9999.
  EXPECT_EQ(curves[9999], 4999.0f);
}

}  // namespace
}  // namespace hf::solver::dyna3d_type_tables_test
