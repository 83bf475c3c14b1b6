// The option commands of ANSYS, MARC, NEKTON and the thermal solvers: one
// row per keyword storing its value in its word, the initial values, and
// what a refused value or answer leaves.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>

#include "../command_text_source.h"
#include "run/run_context.h"
#include "solver/option_readers.h"
#include "solver/options/option_table_reader.h"

namespace hf::solver::solver_option_rows_test {
namespace {

using hf::testing_support::command_text_source;
using hf::testing_support::text_input;

enum class option_set { ansys, marc, nekton, thermal };

// A fresh program's option blocks and a run reading the text (typed, so a
// refusal does not end the run).
class solver_option_run {
 public:
  explicit solver_option_run(std::string_view text)
      : rc_(std::make_unique<run::run_context>()), options_(std::make_unique<analysis_option_state>()) {
    EXPECT_TRUE(rc_->ws.allocate(100'000, 1'000'000));
    source_ = std::make_unique<command_text_source>(rc_->io, text, text_input::typed, ";");
  }
  // Offers the first word of the text's command to the set's reader.
  bool offer(option_set s, std::string_view keyword) {
    const std::string word = std::string(keyword) + std::string(8 - keyword.size(), ' ');
    ::testing::internal::CaptureStdout();
    bool taken = false;
    switch (s) {
      case option_set::ansys: taken = read_ansys_options(*rc_, *options_, word); break;
      case option_set::marc: taken = read_marc_options(*rc_, *options_, word); break;
      case option_set::nekton: taken = read_nekton_options(*rc_, *options_, word); break;
      case option_set::thermal: taken = read_thermal_options(*rc_, *options_, word); break;
    }
    output = ::testing::internal::GetCapturedStdout();
    return taken;
  }
  run::run_context& rc() { return *rc_; }
  int32_t word(option_block b, int w) const { return options_->integer(b, w); }
  float real(option_block b, int w) const { return options_->real(b, w); }
  std::string output;

 private:
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<analysis_option_state> options_;
  std::unique_ptr<command_text_source> source_;
};

struct option_case {
  option_set set;
  std::string_view keyword;
  std::string_view values;  // the rest of the input
  option_block block;
  int word;
  int32_t bits;             // the word afterwards
  std::string_view message; // "" none
};

constexpr int32_t r(float v) { return std::bit_cast<int32_t>(v); }
constexpr option_block ansys = option_block::ansys;
constexpr option_block marc = option_block::marc;
constexpr option_block nk_switch = option_block::nekton_switches;
constexpr option_block nk_param = option_block::nekton_parameters;
constexpr option_block thermal = option_block::thermal;

const option_case option_cases[] = {
    // ANSYS
    {option_set::ansys, "kan", "-1", ansys, 1, -1, ""},
    {option_set::ansys, "kan", "6", ansys, 1, 6, ""},
    {option_set::ansys, "kan", "7", ansys, 1, 0, " error - ANSYS option        7 invalid"},
    {option_set::ansys, "kay", "3 2", ansys, 4, 2, ""},
    {option_set::ansys, "kay", "11 5", ansys, 11, -2000000000, " error - ANSYS option       11 invalid"},
    {option_set::ansys, "cgloc", "1 2 3", ansys, 14, r(3.0f), ""},
    {option_set::ansys, "domega", "1 2 3", ansys, 15, r(1.0f), ""},
    {option_set::ansys, "omega", "0 0 10.5", ansys, 20, r(10.5f), ""},
    {option_set::ansys, "acel", "0 -9.8 0", ansys, 22, r(-9.8f), ""},
    {option_set::ansys, "ktemp", "2", ansys, 24, 2, ""},
    // MARC: flags, counts, choices and groups
    {option_set::marc, "bmpar", "", marc, 3, 1, ""},
    {option_set::marc, "couple", "", marc, 41, 1, ""},
    {option_set::marc, "maxall", "19999", option_block::marc_work_space, 1, 20000,
     " error - work space must be at least 20000"},
    {option_set::marc, "maxall", "40000", option_block::marc_work_space, 1, 40000, ""},
    {option_set::marc, "cpu", "4", marc, 1, 4, ""},
    {option_set::marc, "frsy", "-2", marc, 11, -2, ""},
    {option_set::marc, "frsy", "3", marc, 11, 0, " error - illegal Fourier expansion symmetry option"},
    {option_set::marc, "mxst", "0", marc, 12, 24, " error - number of Fourier expansion stations must be positive"},
    {option_set::marc, "xcit", "0", marc, 21, 0, ""},
    {option_set::marc, "mxmo", "0", marc, 16, 0, " error - number of modes must be positive"},
    {option_set::marc, "sdpf", "-1", marc, 25, 0, " error - number of data points must be non-negative"},
    {option_set::marc, "linear", "wo", marc, 6, 0, ""},
    {option_set::marc, "linear", "x", marc, 6, -1, " error - illegal linear option"},
    {option_set::marc, "dyop", "foo", marc, 14, 1, " error - illegal dynamic analysis option"},
    {option_set::marc, "dyop", "houbolt", marc, 15, 3, ""},
    {option_set::marc, "buck", "4 -1", marc, 32, 0, " error - number of modes must be positive"},
    {option_set::marc, "buck", "4 2 y", marc, 35, 1, ""},
    {option_set::marc, "creep", "3", marc, 36, 1, " error - illegal creep type"},
    {option_set::marc, "creep", "1 y q", marc, 38, 1, " error - illegal Implicit Maxwell Creep option"},
    {option_set::marc, "pore", "1 n", marc, 42, 1, ""},
    {option_set::marc, "pore", "1 maybe", marc, 43, 1, " error - illegal soil stress analysis option"},
    // NEKTON
    {option_set::nekton, "ifheat", "t", nk_switch, 2, 1, ""},
    {option_set::nekton, "ifheat", "yes", nk_switch, 2, 0, " error - illegal logical value"},
    {option_set::nekton, "ifstrs", "false", nk_switch, 28, 0, ""},
    {option_set::nekton, "iftmsh12", "f", nk_switch, 26, 0, ""},
    {option_set::nekton, "anefin", "10.0", nk_param, 10, r(10.0f), ""},
    {option_set::nekton, "anefin", "10.0", nk_param, 9, r(0.0f), ""},
    {option_set::nekton, "anehim", "3.5", nk_param, 49, r(3.5f), ""},
    // thermal
    {option_set::thermal, "timin", "1.5", thermal, 18, r(1.5f), ""},
    {option_set::thermal, "iunit", "kelvin", thermal, 1, 4, ""},
    {option_set::thermal, "iunit", "fahrenheit", thermal, 1, 3, ""},
    {option_set::thermal, "iunit", "celsius", thermal, 1, 0, " error - illegal temperature units option"},
    {option_set::thermal, "solver", "2", thermal, 38, 0, " error - illegal solver option"},
    {option_set::thermal, "bwmo", "3", thermal, 2, 3, " error - illegal bandwidth minimization option"},
    {option_set::thermal, "delt", "-1", thermal, 20, r(-1.0f), " error - time step cannot be negative"},
    {option_set::thermal, "delt", "0", thermal, 20, r(0.0f), ""},
    {option_set::thermal, "dtmax", "-0.5", thermal, 22, r(-0.5f), " error - time step cannot be negative"},
    {option_set::thermal, "step", "variable", thermal, 13, 1, ""},
    {option_set::thermal, "nibsr", "-1", thermal, 26, -1, " error - number of iterations must not be negative"},
    {option_set::thermal, "msrf", "-1", thermal, 28, -1, " error - number of reformations must not be negative"},
    {option_set::thermal, "sbrf", "10", thermal, 16, 10, ""},
    {option_set::thermal, "radiatio", "exchange", thermal, 11, 2, ""},
    {option_set::thermal, "transien", "", thermal, 12, 1, ""},
    {option_set::thermal, "nonlinea", "", thermal, 25, 1, ""},
    {option_set::thermal, "flux", "", thermal, 3, 1, ""},
    {option_set::thermal, "mfts", "-2", thermal, 24, r(-2.0f), " error - factor must not be negative"},
    {option_set::thermal, "sbc", "5.67e-8", thermal, 34, r(5.67e-8f), ""},
    {option_set::thermal, "mrdi", "50", thermal, 36, 50, ""},
    {option_set::thermal, "rband", "1 2 3 ;", thermal, 9, 3, ""},
    {option_set::thermal, "emissivi", "11", thermal, 10, 0,
     " error - emissivity curve number must be between 1 and 10"},
    {option_set::thermal, "emissivi", "3 0.1 0.2 ;", thermal, 10, 3, ""},
};

TEST(SolverOptionRows, EveryKeywordStoresOrRefusesItsValue) {
  for (const option_case& c : option_cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.values));
    solver_option_run run(std::string(c.values) + "\n");
    ASSERT_TRUE(run.offer(c.set, c.keyword));
    EXPECT_EQ(run.word(c.block, c.word), c.bits);
    if (c.message.empty()) {
      EXPECT_EQ(run.rc().io.messages.error_count, 0) << run.output;
    } else {
      EXPECT_NE(run.output.find(std::string(c.message) + "\n"), std::string::npos) << run.output;
    }
  }
}

TEST(SolverOptionRows, BlocksStartWithTheSolversDefaultsAndOtherWordsAreNotTaken) {
  solver_option_run run("");
  EXPECT_EQ(run.word(ansys, 2), -2000000000);
  EXPECT_EQ(run.word(ansys, 11), -2000000000);
  EXPECT_EQ(run.word(marc, 2), 32);
  EXPECT_EQ(run.word(marc, 6), -1);
  EXPECT_EQ(run.word(marc, 19), 0);
  EXPECT_EQ(run.word(option_block::marc_work_space, 1), 20000);
  EXPECT_EQ(run.word(nk_switch, 1), 1);
  EXPECT_EQ(run.word(nk_switch, 28), 1);
  EXPECT_EQ(run.word(nk_switch, 16), 0);
  EXPECT_EQ(run.word(nk_switch, 17), 1);
  EXPECT_EQ(run.real(nk_param, 19), -1.0f);
  EXPECT_EQ(run.real(nk_param, 47), 0.14f);
  for (option_set s : {option_set::ansys, option_set::marc, option_set::nekton, option_set::thermal}) {
    EXPECT_FALSE(run.offer(s, "dtmn"));
  }
}

TEST(SolverOptionRows, SelectorsSwitchTheSolverAndEmissivityCurvesFillTheirOwnWords) {
  solver_option_run run("3 0.1 0.2 0.3 0.4 ;\n");
  run.rc().state.set_state_word(run::state_word::solver_code, 34);
  ASSERT_TRUE(run.offer(option_set::nekton, "nekopts"));
  EXPECT_EQ(run.rc().state.get_state_word(run::state_word::solver_code), 33);
  ASSERT_TRUE(run.offer(option_set::thermal, "es3dopts"));
  EXPECT_EQ(run.rc().state.get_state_word(run::state_word::solver_code), 14);
  ASSERT_TRUE(run.offer(option_set::thermal, "emissivi"));
  EXPECT_EQ(run.real(option_block::emissivity_table, 17), 0.1f);
  EXPECT_EQ(run.real(option_block::emissivity_table, 20), 0.4f);
  EXPECT_EQ(run.real(option_block::emissivity_table, 21), 0.0f);
}

}  // namespace
}  // namespace hf::solver::solver_option_rows_test
