// The ABAQUS material command: the record words of its options, the rows it
// appends to ws_slot::abaqus_table_store (pre-filled, packed to their width,
// one table after another), and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../material_run_fixture.h"
#include "run/run_context.h"
#include "solver/material_readers.h"

namespace hf::solver::abaqus_material_test {
namespace {

using testing_support::material_run;
using hf::testing_support::text_input;

// Feeds short option texts to the material reader and compares the words and table values it
// leaves in the work space. Every case builds its own material_run, so a table's start offset
// counts from an empty store, and define() runs one command and hands back what it printed.
// Accepted texts must print nothing, and refused ones must print their message and keep only the
// tables already finished. The constant u marks entries that the input did not set; it is compared
// with ==, so it has to be a value that equals itself.
constexpr float u = run::undefined_real;

// Runs one command and returns its printed text. The reader must return true even for the refused
// texts, because true means that the word was taken, not that the definition was good. Calling
// define() again on the same object goes on with the text after the previous command.
std::string define(material_run& r) {
  // Set before the call, since the reader works on the run state it is given.
  r.rc().state.set_state_word(run::state_word::solver_code, 27);
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(read_abaqus_material(r.rc(), run::pad_right("abaqmats", 8)));
  return ::testing::internal::GetCapturedStdout();
}

struct store_case {
  std::string_view name;
  std::string_view text;  // after "abaqmats"
  // Only the words listed here are compared; a case says nothing about the other words of the
  // record.
  std::vector<std::pair<int, float>> words;  // record words of material 1
  // Compared as a whole, so a surplus or absent trailing value fails as well. An empty vector
  // states that the options append nothing.
  std::vector<float> store;
};

std::vector<store_case> store_cases() {
  // The specific heat case with field variables shows the packing: its widest row needs a value, a
  // temperature and two field variables, so word 40 is 4. The row "5" becomes 5, u, u, u, and "6
  // aqofv 1 2" becomes 6, u, 1, 2, with the temperature left undefined. In the case before it,
  // latent heat fills offsets 0 to 2, so specific heat starts at offset 3, which is word 39.
  return {
      {"two isotropic elastic rows, the second with three field variables",
       "1 aqelas aqelis 200 0.3 aqotmp 20 ; 210 0.3 aqotmp 40 aqofv 1 2 3 ; ; ; ;",
       {{57, 6.0f}, {58, 2.0f}, {59, 0.0f}, {60, 1.0f}},
       {200, 0.3f, 20, u, u, u, 210, 0.3f, 40, 1, 2, 3}},
      {"Prony terms, each ratio with its time",
       "1 aqvisco aqvisc3 aqprny1 0.5 1.0 aqprny2 0.3 2.0 ; ;",
       {{135, 0.0f}, {136, 3.0f}, {137, 2.0f}},
       {0.5f, u, 1.0f, u, 0.3f, 2.0f}},
      {"an expansion table of two rows with up to two field variables",
       "1 aqtherm aqnpm aqexis 1e-5 aqotmp 20 aqofv 7 8 ; ; 2e-5 aqotmp 40 ; ; ;",
       {{15, 1.0f}, {16, 0.0f}, {17, 2.0f}, {18, 2.0f}, {19, 1.0f}},
       {1e-5f, 20, 7, 8, 2e-5f, 40, u, u}},
      {"latent heat, then specific heat of width 1 start where the first ends",
       "1 aqlath 10 1 2 ; aqspec 5 ; 6 ; ; ;",
       {{36, 1.0f}, {37, 0.0f}, {38, 2.0f}, {39, 3.0f}, {40, 1.0f}},
       {10, 1, 2, 5, 6}},
      {"a specific heat row with two field variables widens every row",
       "1 aqspec 5 ; 6 aqofv 1 2 ; ; ; ;",
       {{38, 2.0f}, {40, 4.0f}},
       {5, u, u, u, 6, u, 1, 2}},
      {"a kinematic plastic table",
       "1 aqplas aqkihard 100 0.0 ; 200 0.1 aqotmp 20 ; ; ;",
       {{78, 0.0f}, {79, 1.0f}, {80, 2.0f}, {81, 0.0f}},
       {100, 0, u, 200, 0.1f, 20}},
      {"a plastic table whose first token is a yield stress",
       "1 aqplas 100 0.0 ; ; ;",
       {{79, u}, {80, 1.0f}},
       {100, 0, u}},
      {"a Drucker-Prager row of a ratio and a temperature",
       "1 aqdppm aqdpm2 0.8 aqotmp 30 ; ; ;",
       {{76, 1.0f}, {77, 0.0f}},
       {u, 0.8f, u, 30}},
      {"a first-order hyperelastic row keeps its 20 words",
       "1 aqhyper aqsepp 1 1 2 3 4 5 ; ;",
       {{109, 1.0f}, {110, 0.0f}, {111, 1.0f}},
       {1, 2, u, u, u, u, u, u, u, u, u, u, u, u, 3, u, u, u, 4, 5}},
      {"the viscoelastic frequency form without the k1 group",
       "1 aqvisco aqvisc1 1 2 3 ; ;",
       {{136, 1.0f}},
       {1, 2, 3, u, u, u}},
      {"user constants",
       "1 aqusmt aqumsy 1 2 3 ; ;",
       {{54, 0.0f}, {55, 2.0f}, {56, 3.0f}},
       {1, 2, 3}},
      {"porous bulk moduli: a row of its temperature only",
       "1 aqporo 20 ; ; ;",
       {{50, 0.0f}, {51, 1.0f}},
       {u, u, 20}},
      {"single values and flags, nothing appended",
       "1 aqdens 2.5 aqheat aqmpmf 0.1 aqwater aqinelst 4\naqperm aqpror 1 2 3 aqvoid 0.4 ; ;",
       {{1, 2.5f}, {118, 1.0f}, {10, 0.1f}, {138, 1.0f}, {134, 4.0f}, {42, 2.0f}, {45, 3.0f}, {49, 0.4f}},
       {}},
      {"hyperbolic-sine creep keeps its parameters in the table words",
       "1 aqcree aqhscre 1 2 3 4 5 ;",
       {{91, 1.0f}, {95, 5.0f}, {96, 4.0f}},
       {}},
  };
}

TEST(AbaqusMaterials, TablesAreStoredRowByRow) {
  for (const store_case& c : store_cases()) {
    SCOPED_TRACE(c.name);
    material_run r(c.text);
    EXPECT_EQ(define(r), "");
    EXPECT_EQ(r.header(1, 1), 1);
    for (const auto& [w, v] : c.words) {
      EXPECT_EQ(r.real(1, w), v) << "word " << w;
    }
    EXPECT_EQ(r.reals_of(run::ws_slot::abaqus_table_store), c.store);
  }
}

// The second command restarts the record but not the store. Its table begins behind the three
// values of the first, so word 37 holds offset 3, and the first table's values stay although the
// record no longer points at them.
TEST(AbaqusMaterials, ASecondDefinitionClearsTheRecordAndAppendsAfterTheFirst) {
  material_run r("3 aqdens 2 aqlath 1 2 3 ; ; 3 aqlath 4 5 6 ; ;");
  (void)define(r);
  (void)define(r);
  EXPECT_EQ(r.header(3, 1), 3);
  EXPECT_EQ(r.real(3, 1), u);  // cleared by the second definition
  EXPECT_EQ(r.real(3, 37), 3.0f);
  EXPECT_EQ(r.reals_of(run::ws_slot::abaqus_table_store), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

struct refusal_case {
  std::string_view text;  // typed
  std::string_view message;
  std::vector<float> store;  // what the tables finished before leave
};

// A table counts as finished once its ";" is read. "aqlath 1 2 3 ; aqbogus" therefore leaves 1, 2,
// 3 in the store, while "aqlath 1 2 3 :" breaks off inside the table and leaves nothing.
TEST(AbaqusMaterials, RefusalsEndTheCommandAndKeepFinishedTables) {
  const refusal_case cases[] = {
      {"0 ;", " error - material number must be positive", {}},
      {"1 aqlath 1 2 3 ; aqbogus", " error - illegal ABAQUS material/element option", {1, 2, 3}},
      {"1 aqtherm aqnpm aqexxx", " error - illegal level of anisotrophy", {}},
      {"1 aqtherm ;", " error - illegal thermal expansion option", {}},
      {"1 aqcond aqcdis 1 aqwhat", " error - illegal conductivity option", {}},
      {"1 aqelas aqelxx", " error - illegal option - aqelxx", {}},
      {"1 aqhyper aqsepp 5", " error - illegal option - aqsepp", {}},
      {"1 aqvisco aqvisc3 aqprny1 0.5 ;", " error - illegal option - ;", {}},
      {"1 aqlath 1 2 3 :", " error - illegal option - :", {}},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    material_run r(c.text, text_input::typed);
    const std::string out = define(r);
    // The newline is part of the search, so a message that goes on after the expected text does
    // not match.
    EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    EXPECT_EQ(r.reals_of(run::ws_slot::abaqus_table_store), c.store);
  }
}

}  // namespace
}  // namespace hf::solver::abaqus_material_test
