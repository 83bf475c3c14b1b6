// Output format selection: every format name and its code, the lsdyna3d
// question, and the selectors of the solvers without options.
#include "solver/output_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "command_text_source.h"
#include "run/text/text_utilities.h"
#include "solver/option_readers.h"

namespace hf::solver {
namespace {

using testing_support::command_text_source;
using testing_support::text_input;

struct format_case {
  std::string_view keyword;
  int32_t code;  // 0: not a format name
};

constexpr format_case format_cases[] = {
    {"autodyn", 2},   {"autodyne", 2},  {"lsnike3d", 3}, {"nike3d", 4},   {"fnike3d", 4},
    {"dyna3d", 5},    {"onike3d", 6},   {"nnike3d", 6},  {"nastran", 7},  {"enike3d", 10},
    {"topaz3d", 12},  {"es3d", 14},     {"ale3d", 17},   {"poly3d", 23},  {"tascflow", 24},
    {"universa", 25}, {"abaqus", 27},   {"ansys", 28},   {"cfx4", 29},    {"flow3d", 29},
    {"neutral", 31},  {"marc", 32},     {"nekton3d", 33}, {"nekton2d", 34}, {"gridgen3", 35},
    {"fluent", 36},   {"gemini", 37},   {"plot3d", 38},  {"refleqs", 39}, {"cfd_ace", 40},
    {"cfd-ace", 40},  {"starcd", 41},   {"fidap", 42},   {"iri", 43},     {"viewpoin", 44},
    // not format names
    {"fluemats", 0},  {"flueopts", 0},  {"univ", 0},     {"dyna", 0},     {"", 0},
};

// A run reading the given text, with the state words as a new program has them.
struct output_format_run {
  explicit output_format_run(std::string_view text, text_input input = text_input::file)
      : rc(std::make_unique<run::run_context>()), source(rc->io, text, input) {}
  int32_t word(run::state_word w) const { return rc->state.get_state_word(w); }

  std::unique_ptr<run::run_context> rc;
  command_text_source source;
};

TEST(OutputFormat, GivesTheCodeOfEveryName) {
  for (const format_case& c : format_cases) {
    SCOPED_TRACE(c.keyword);
    output_format_run r("");
    const bool taken = read_output_format(*r.rc, run::pad_right(c.keyword, 8));
    EXPECT_EQ(taken, c.code != 0);
    EXPECT_EQ(r.word(run::state_word::output_format), c.code);
    EXPECT_EQ(r.word(run::state_word::solver_code), c.code);
  }
}

TEST(OutputFormat, NamesAreDistinct) {
  const auto names = output_format_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      EXPECT_NE(names[i].name, names[j].name);
    }
    EXPECT_LE(names[i].name.size(), 8u);
  }
}

struct lsdyna_case {
  std::string_view text;  // what follows "lsdyna3d"
  int32_t code;           // -1: both words unchanged
  bool error;
};

TEST(OutputFormat, AsksLsdyna3dForFixedOrKeyword) {
  constexpr lsdyna_case cases[] = {
      {"fixed", 8, false},
      {"keyword", 9, false},
      {"free", -1, true},
  };
  for (const lsdyna_case& c : cases) {
    SCOPED_TRACE(c.text);
    output_format_run r(std::string(c.text) + "\n");
    r.rc->state.set_state_word(run::state_word::output_format, 5);
    r.rc->state.set_state_word(run::state_word::solver_code, 12);
    run::testing_support::captured_output out;
    EXPECT_TRUE(read_output_format(*r.rc, run::pad_right("lsdyna3d", 8)));
    EXPECT_EQ(r.word(run::state_word::output_format), c.code < 0 ? 5 : c.code);
    EXPECT_EQ(r.word(run::state_word::solver_code), c.code < 0 ? 12 : c.code);
    const bool reported = out.text().find(" error - illegal LS-DYNA3D output option") != std::string::npos;
    EXPECT_EQ(reported, c.error);
    EXPECT_EQ(r.rc->io.run_ended, c.error);  // an error in a command file ends the run
  }
}

TEST(OutputFormat, PromptsForTheLsdyna3dFormWhenTheLineIsUsedUp) {
  output_format_run r("keyword\n", text_input::typed);
  run::testing_support::captured_output out;
  EXPECT_TRUE(read_output_format(*r.rc, run::pad_right("lsdyna3d", 8)));
  EXPECT_EQ(r.source.console_lines, 1);
  EXPECT_EQ(r.word(run::state_word::output_format), 9);
}

TEST(OutputFormat, TypedIllegalLsdyna3dFormOnlyReports) {
  output_format_run r("free\n", text_input::typed);
  run::testing_support::captured_output out;
  EXPECT_TRUE(read_output_format(*r.rc, run::pad_right("lsdyna3d", 8)));
  EXPECT_FALSE(r.rc->io.run_ended);
  EXPECT_EQ(r.word(run::state_word::output_format), 0);
  EXPECT_NE(out.text().find(" error - illegal LS-DYNA3D output option"), std::string::npos);
}

TEST(OutputFormat, SelectorsOfSolversWithoutOptionsSetTheSolverOnly) {
  struct selector_case {
    bool (*select)(run::run_context&, const std::string&);
    std::string_view own;
    int32_t code;
  };
  const selector_case cases[] = {
      {select_nastran_options, "nastopts", 7},
      {select_flow_options, "flowopts", 29},
      {select_fluent_options, "flueopts", 30},
  };
  for (const selector_case& c : cases) {
    SCOPED_TRACE(c.own);
    output_format_run r("");
    r.rc->state.set_state_word(run::state_word::output_format, 5);
    EXPECT_FALSE(c.select(*r.rc, run::pad_right("dyna3d", 8)));
    EXPECT_EQ(r.word(run::state_word::solver_code), 0);
    EXPECT_TRUE(c.select(*r.rc, run::pad_right(c.own, 8)));
    EXPECT_EQ(r.word(run::state_word::solver_code), c.code);
    EXPECT_EQ(r.word(run::state_word::output_format), 5);
  }
}

}  // namespace
}  // namespace hf::solver
