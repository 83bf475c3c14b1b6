// The ANSYS material command and nonlinear tables: the record an
// "ansymats" writes, its element type and element option words, and the
// nonlinear tables merged by identifier.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../material_run_fixture.h"
#include "run/text/number_text.h"
#include "solver/ansys/ansys_nonlinear_table.h"
#include "solver/material_readers.h"

namespace hf::solver::ansys_material_test {
namespace {

using testing_support::material_run;
using testing_support::text_input;

// Drives the ANSYS reader with both of its command words and looks at the material record and the
// nonlinear tables it fills. ansys_run makes the solver active on construction, and define()
// passes one command word, returns whether it was taken and hands back the printed text.
// Successive define() calls read successive commands of the same text, which the merge test relies
// on. Word numbers and table locations count from 1, while the vector from tables() counts from 0.
class ansys_run : public material_run {
 public:
  explicit ansys_run(std::string_view text, text_input input = text_input::file) : material_run(text, input) {
    rc().state.set_state_word(run::state_word::solver_code, 28);
  }
  bool define(std::string_view word, std::string& output) {
    ::testing::internal::CaptureStdout();
    const bool taken = read_ansys_material(rc(), run::pad_right(word, run::keyword_length));
    output = ::testing::internal::GetCapturedStdout();
    return taken;
  }
  std::vector<float> tables() { return reals_of(run::ws_slot::ansys_nonlinear_tables); }
};

// Each property owns a run of words starting at a fixed place: ex at 3, nuxy at 33, dens at 78.
// One value fills only the first word of its run.
TEST(AnsysMaterial, RecordHoldsNumberTypeAndPropertyRuns) {
  ansys_run r("3 stif45 ex 2.1e11 ; nuxy 0.3 ; dens 7800 ; dth 0.25 ;\n");
  std::string out;
  ASSERT_TRUE(r.define("ansymats", out));
  EXPECT_EQ(r.real(3, 1), 3.0f);
  EXPECT_EQ(r.real(3, 2), 45.0f);
  EXPECT_EQ(r.real(3, 3), 2.1e11f);
  EXPECT_EQ(r.real(3, 33), 0.3f);
  EXPECT_EQ(r.real(3, 78), 7800.0f);
  EXPECT_EQ(r.real(3, 154), 0.25f);
  // The second and fifth words of the three runs, which must stay undefined rather than become
  // zero.
  for (int w : {4, 7, 34, 37, 79, 82}) EXPECT_TRUE(run::is_undefined_real(r.real(3, w))) << w;
  EXPECT_EQ(r.highest(), 3);
}

// One text after the material number, with the element type and option it should leave. An empty
// message means that no error may be counted.
struct element_case {
  std::string_view text;
  float type;        // word 2
  float option_145;  // word 145; 0: undefined
  std::string_view message;
};
// The type is taken from at most two digits, so stif123 gives 12. In a kop word the digit is the
// option and the rest its value: kop35 gives 5 and kop312 gives 12. With the n form the value is
// the next item, where 7 is accepted and 12 is refused.
const element_case element_cases[] = {
    {"stif4 ;", 4.0f, 0, ""},
    {"stif123 ;", 12.0f, 0, ""},
    {"stif0 stif stifx stif4x stif7 ;", 7.0f, 0, ""},  // asked again without a message
    {"beam ;", run::undefined_real, 0, ""},
    {"stif4 kop35 ;", 4.0f, 5.0f, ""},
    {"stif4 kop312 ;", 4.0f, 12.0f, ""},
    {"stif4 kop3n 7 ;", 4.0f, 7.0f, ""},
    {"stif4 kop3n 12 ;", 4.0f, 0, " error - bad ANSYS element option"},
    {"stif4 kop0 ;", 4.0f, 0, " error - bad ANSYS element option"},
    {"stif4 kop3 ;", 4.0f, 0, " error - bad ANSYS element option"},
    {"stif4 kop3x ;", 4.0f, 0, " error - bad ANSYS element option"},
    {"stif4 foo ;", 4.0f, 0, " error - illegal ANSYS material/element option"},
};

TEST(AnsysMaterial, ElementTypesAndElementOptions) {
  for (const element_case& c : element_cases) {
    SCOPED_TRACE(c.text);
    ansys_run r("2 " + std::string(c.text) + "\n");
    std::string out;
    ASSERT_TRUE(r.define("ansymats", out));
    // Compared as bits, so that the undefined marker has to match exactly and not merely as an
    // equal number.
    EXPECT_EQ(std::bit_cast<uint32_t>(r.real(2, 2)), std::bit_cast<uint32_t>(c.type));
    if (c.option_145 != 0) {
      EXPECT_EQ(r.real(2, 145), c.option_145);
    } else {
      EXPECT_TRUE(run::is_undefined_real(r.real(2, 145)));
    }
    if (c.message.empty()) {
      EXPECT_EQ(r.errors(), 0) << out;
    } else {
      EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    }
  }
}

// The run of ex has five words, 3 to 7, so the sixth number is one too many. The first five are
// kept (word 3 holds 1, word 7 holds 5), and dens on the next line is still read.
TEST(AnsysMaterial, ListErrorsKeepTheValuesAndTheLoopGoesOn) {
  ansys_run r("1 stif45 ex 1 2 3 4 5 6\ndens 7.5 ;\n", text_input::typed);
  std::string out;
  ASSERT_TRUE(r.define("ansymats", out));
  EXPECT_NE(out.find(" error - too many items in the list"), std::string::npos) << out;
  for (int w = 3; w <= 7; ++w) EXPECT_EQ(r.real(1, w), static_cast<float>(w - 2));
  EXPECT_EQ(r.real(1, 78), 7.5f);
}

// The number is tested before the tables are extended, so the highest material number keeps the
// value 1.
TEST(AnsysMaterial, NumberBelowOneTouchesNoTable) {
  ansys_run r("0 stif45 ;\n");
  std::string out;
  ASSERT_TRUE(r.define("ansymats", out));
  EXPECT_NE(out.find(" error - material number must be positive\n"), std::string::npos) << out;
  EXPECT_EQ(r.highest(), 1);
}

// Each identifier has one table of 400 words, and its last word holds the identifier as a real.
// The two commands for 7 share the first table and 2 opens a second, giving 800 words in order of
// first use, not sorted. Location 97 is index 96, and in the second table 400 + 96.
TEST(AnsysNonlinearTable, TablesOfOneMaterialMerge) {
  ansys_run r("mp 7 nl97 1 2 3 4 5 6 ;\nmp 7 nl151 7 8 9 10 11 12 ;\nmp 2 nl0097 5 5 5 5 5 5 ;\n");
  std::string out;
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(r.define("ansynl", out));
  const std::vector<float> t = r.tables();
  ASSERT_EQ(t.size(), 800u);
  EXPECT_EQ(t[399], 7.0f);
  EXPECT_EQ(t[799], 2.0f);
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(t[static_cast<std::size_t>(96 + j)], static_cast<float>(1 + j));
    EXPECT_EQ(t[static_cast<std::size_t>(150 + j)], static_cast<float>(7 + j));
    EXPECT_EQ(t[static_cast<std::size_t>(400 + 96 + j)], 5.0f);
  }
  // The words directly before and after each written group, and one far from both, show that
  // merging touches only the six words given.
  for (int j : {95, 102, 149, 156, 300}) EXPECT_TRUE(run::is_undefined_real(t[static_cast<std::size_t>(j)])) << j;
}

// Twelve values from location 1: the six Reynolds numbers take indices 0 to 5 and the friction
// values follow at 6 to 11.
TEST(AnsysNonlinearTable, EmpiricalFrictionValuesFollowTheReynoldsNumbers) {
  ansys_run r("emp 4 nl1 1 2 3 4 5 6 .1 .2 .3 .4 .5 .6 ;\n");
  std::string out;
  ASSERT_TRUE(r.define("ansynl", out));
  const std::vector<float> t = r.tables();
  ASSERT_EQ(t.size(), 400u);
  EXPECT_EQ(t[0], 1.0f);
  EXPECT_EQ(t[5], 6.0f);
  EXPECT_EQ(t[6], 0.1f);
  EXPECT_EQ(t[11], 0.6f);
}

// The refused -1 does not use up its place: the 2 on the next typed line lands at location 79,
// index 78.
TEST(AnsysNonlinearTable, BiaxialStressesAreTestedThemselves) {
  ansys_run r("cmd 3 b nl79 -1\n 2 ;\n", text_input::typed);
  std::string out;
  ASSERT_TRUE(r.define("ansynl", out));
  EXPECT_NE(out.find(" error - Ult. Biaxial Comp. Stresses must be positive\n"), std::string::npos) << out;
  const std::vector<float> t = r.tables();
  ASSERT_EQ(t.size(), 400u);
  EXPECT_EQ(t[78], 2.0f);
}

TEST(AnsysNonlinearTable, AnAbandonedCommandStoresNothing) {
  ansys_run r("mp 7 nl56 21 1 2 3\n");  // the text ends inside the curve: the console answers ";"
  std::string out;
  ASSERT_TRUE(r.define("ansynl", out));
  // A single stored table would make this 400 words, so a length of at most one shows that the
  // command was dropped whole.
  EXPECT_TRUE(r.tables().size() <= 1u);
}

TEST(AnsysNonlinearTable, LocationWords) {
  struct location_case {
    std::string_view word;
    int32_t location;  // -1: refused
  };
  constexpr location_case cases[] = {{"nl0097", 97}, {"nl97", 97},    {"nl1", 1},   {"nl", -1},
                                     {"nl97x", -1},  {"nl123456", -1}, {"mp97", -1}};
  for (const location_case& c : cases) {
    SCOPED_TRACE(c.word);
    int32_t location = -1;
    // The location is looked at only when the word was accepted; a refusal counts as -1 whatever
    // the function left in the variable. Leading zeros do not matter, but an absent number, a
    // trailing letter or another prefix refuses the word.
    const bool ok = parse_nl_location(run::pad_right(c.word, run::keyword_length), location);
    EXPECT_EQ(ok ? location : -1, c.location);
  }
}

}  // namespace
}  // namespace hf::solver::ansys_material_test
