// Solver command routing: the selector keywords and their codes, and the
// order in which a keyword is offered to the 2D curves, the material and
// option readers of the chosen code, "mate" and the output format.
#include "commands/command_sets/solver_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_context_fixture.h"

namespace hf::commands {
namespace {

// ------------------------------------------------ with the program's readers

struct selector_case {
  std::string_view keyword;
  int32_t code_before;
  handled_code handled;
  int32_t solver_code;
  int32_t output_format;  // word 1, 0 before
};

TEST(SolverRouting, SelectorsChooseTheSolverCode) {
  constexpr selector_case cases[] = {
      // a material selector goes on to the reader of its code, which takes it
      // (the DYNA3D and LS-DYNA3D words below, which read their materials)
      {"marcmats", 0, handled_code::not_taken, 32, 0},  // no material reader serves 32
      {"fluemats", 5, handled_code::taken, 30, 0},      // these two end at once
      {"flowmats", 5, handled_code::taken, 29, 0},
      // an option selector only switches the solver
      {"nikeopts", 7, handled_code::taken, 4, 0},
      {"nastopts", 0, handled_code::taken, 7, 0},
      {"abaqstep", 0, handled_code::taken, 27, 0},
      {"nekopts", 0, handled_code::taken, 33, 0},
      // a format name sets both words
      {"dyna3d", 28, handled_code::taken, 5, 5},
      {"fluent", 0, handled_code::taken, 36, 36},
      {"viewpoint", 0, handled_code::taken, 44, 44},  // known by its first eight
      // selectors of the solvers without options pass other words on
      {"dyna3d", 7, handled_code::taken, 5, 5},
      {"iri", 30, handled_code::taken, 43, 43},
  };
  for (const selector_case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " after " + std::to_string(c.code_before));
    command_text_run r(std::string(c.keyword) + " 7\n");
    r.rc().state.set_state_word(run::state_word::solver_code, c.code_before);
    EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword()), c.handled);
    EXPECT_EQ(r.word(run::state_word::solver_code), c.solver_code);
    EXPECT_EQ(r.word(run::state_word::output_format), c.output_format);
    EXPECT_EQ(r.rc().io.input.next_column, static_cast<int>(c.keyword.size()) + 1);  // nothing more read
  }
}

TEST(SolverRouting, MaterialSelectorChangesOnlyTheSolverCode) {
  command_text_run r("dyna3d tz3dmats\n");
  EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(r.word(run::state_word::output_format), 5);
  EXPECT_EQ(r.word(run::state_word::solver_code), 12);
}

// The reader of the code takes its own command words, and runs them as
// material commands (none is refused as not available); other words pass on.
TEST(SolverRouting, MaterialReadersTakeTheirOwnWords) {
  struct reader_case {
    std::string_view keyword;
    int32_t code_before;  // for the words that are no selectors
    bool taken;
  };
  constexpr reader_case cases[] = {
      {"nikemats", 0, true}, {"lsnkmats", 0, true}, {"nastmats", 0, true}, {"tz3dmats", 0, true},
      {"es3dmats", 0, true}, {"abaqmats", 0, true}, {"ansymats", 0, true}, {"patmats", 0, true},
      {"mat", 12, true},     {"ansynl", 28, true},  // words of a reader under its code
      {"mat", 5, false},     {"ansynl", 27, false},  // under another code
      {"marcmats", 0, false},                        // no reader serves code 32
  };
  for (const reader_case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " after " + std::to_string(c.code_before));
    // "ansynl" asks for its group until one is given: "sec" ends at once.
    const std::string_view rest = c.keyword == "ansynl" ? " sec 1 0 1 2 3\n" : " 1 1 ;\n";
    command_text_run r(std::string(c.keyword) + std::string(rest), text_input::typed);
    r.rc().state.set_state_word(run::state_word::solver_code, c.code_before);
    run::testing_support::captured_output out;
    const handled_code code = run_common_commands_a(r.cc(), r.next_keyword());
    const std::string text = out.text();
    EXPECT_EQ(code, c.taken ? handled_code::taken : handled_code::not_taken) << text;
    EXPECT_EQ(text.find("is not available in this version"), std::string::npos) << text;
  }
}

// The LS-DYNA3D words reach their material command, which defines the
// material.
TEST(SolverRouting, LsdynaMaterialWordsReachTheirCommand) {
  command_text_run r("lsdymats 2 3 e 7 ;\n");
  EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(r.word(run::state_word::solver_code), 8);
  EXPECT_EQ(r.rc().counts.highest_material, 2);
  EXPECT_EQ(run::material_record_view(r.rc().ws, 2).real(21), 7.0f);
  EXPECT_EQ(r.rc().io.messages.error_count, 0);
}

// The DYNA3D words reach their material and option commands, whatever the
// solver before; the options go to the program's option blocks.
TEST(SolverRouting, Dyna3dWordsReachTheirCommands) {
  command_text_run r("dynamats 2 3 e 7 ;\nterm 0.5\ndynaeos 3 2 a 1 ;\n");
  r.rc().state.set_state_word(run::state_word::solver_code, 28);
  EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(r.word(run::state_word::solver_code), 5);
  EXPECT_EQ(run::material_record_view(r.rc().ws, 2).real(21), 7.0f);
  EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(r.cc().solver_options.real(solver::option_block::analysis, 77), 0.5f);
  EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(run::material_record_view(r.rc().ws, 3).header(8), 2);
  EXPECT_EQ(r.rc().counts.highest_material, 3);
  EXPECT_EQ(r.rc().io.messages.error_count, 0);
}

TEST(SolverRouting, KeywordIsCopiedForTheReadersThatReadItThemselves) {
  command_text_run r("lsdymats\n");
  static_cast<void>(run_common_commands_a(r.cc(), r.next_keyword()));
  EXPECT_EQ(r.settings().current_command_keyword, "lsdymats");
}

TEST(SolverRouting, EveryCodeHasAtMostOneReaderOfEachKind) {
  const solver_reader_set& readers = standard_solver_readers();
  for (const auto& rows : {readers.material_readers, readers.option_readers}) {
    for (int32_t code = 1; code <= 50; ++code) {
      int serving = 0;
      for (const coded_reader& row : rows) {
        for (int32_t c : row.codes) serving += c == code ? 1 : 0;
      }
      EXPECT_LE(serving, 1) << "code " << code;
    }
  }
  EXPECT_EQ(find_coded_reader(readers.material_readers, 0), nullptr);
  EXPECT_EQ(find_coded_reader(readers.material_readers, 32), nullptr);
  EXPECT_NE(find_coded_reader(readers.material_readers, 10), nullptr);
  EXPECT_NE(find_coded_reader(readers.option_readers, 34), nullptr);
}

// ------------------------------------------------ with recording readers

// The calls of the recording readers, in order ("2d dynamats", ...).
std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

std::string used(const std::string& keyword) { return keyword.substr(0, run::trimmed_length(keyword)); }

bool recording_2d_curve(command_context& cc) {
  run::run_context& rc = cc.run;
  calls().push_back("2d " + used(rc.settings.current_command_keyword));
  return run::keyword_is(rc.settings.current_command_keyword, "curve2d");
}

bool recording_dyna_material(run::run_context&, const std::string& keyword) {
  calls().push_back("material5 " + used(keyword));
  return run::keyword_is(keyword, "dynamats");
}

// Takes "hourglas" and also "t", which hides the tolerance command.
bool recording_dyna_options(run::run_context&, const std::string& keyword) {
  calls().push_back("options5 " + used(keyword));
  return run::keyword_is(keyword, "hourglas") || run::keyword_is(keyword, "t");
}

bool recording_output_format(run::run_context&, const std::string& keyword) {
  calls().push_back("format " + used(keyword));
  return run::keyword_is(keyword, "dyna3d");
}

constexpr coded_reader recording_materials[] = {{{5, 0, 0}, recording_dyna_material}};
constexpr coded_reader recording_options[] = {{{5, 0, 0}, recording_dyna_options}};
constexpr solver_reader_set recording_readers{
    .define_2d_curve = recording_2d_curve,
    .material_readers = recording_materials,
    .option_readers = recording_options,
    .read_output_format = recording_output_format,
};

struct order_case {
  std::string_view text;
  int32_t code_before;
  handled_code handled;
  std::vector<std::string> calls;
};

TEST(SolverRouting, OffersAKeywordInTheFixedOrder) {
  const order_case cases[] = {
      {"bogus", 5, handled_code::not_taken, {"2d bogus", "material5 bogus", "options5 bogus", "format bogus"}},
      {"bogus", 28, handled_code::not_taken, {"2d bogus", "format bogus"}},  // code 28 has no recording reader
      {"dynamats", 28, handled_code::taken, {"2d dynamats", "material5 dynamats"}},
      {"curve2d", 5, handled_code::taken, {"2d curve2d"}},  // the 2D curves, whatever the code
      {"curve2d", 0, handled_code::taken, {"2d curve2d"}},
      {"fluemats", 5, handled_code::taken, {}},
      {"dynaopts", 0, handled_code::taken, {"2d dynaopts"}},
      {"hourglas", 5, handled_code::taken, {"2d hourglas", "material5 hourglas", "options5 hourglas"}},
      {"dyna3d", 0, handled_code::taken, {"2d dyna3d", "format dyna3d"}},
      {"mate 3", 5, handled_code::taken, {"2d mate", "material5 mate"}},  // between the two stretches
      {"postscri p", 5, handled_code::taken, {}},  // before the routing
      {"exch 1 3", 5, handled_code::taken, {"2d exch", "material5 exch", "options5 exch", "format exch"}},
  };
  for (const order_case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " with code " + std::to_string(c.code_before));
    command_text_run r(std::string(c.text) + "\n");
    r.rc().state.set_state_word(run::state_word::solver_code, c.code_before);
    calls().clear();
    EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword(), recording_readers), c.handled);
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST(SolverRouting, OptionWordsFollowTheChosenSolver) {
  command_text_run r("dynaopts hourglas ansyopts hourglas\n");
  run::testing_support::captured_output out;
  for (handled_code expected : {handled_code::taken, handled_code::taken, handled_code::taken,
                                handled_code::not_taken}) {
    EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword(), recording_readers), expected);
  }
  EXPECT_EQ(r.word(run::state_word::solver_code), 28);
}

TEST(SolverRouting, ReaderThatClaimsAKeywordHidesTheLaterCommand) {
  for (int32_t code : {5, 28}) {
    SCOPED_TRACE(code);
    command_text_run r("t 0.5\n");
    r.rc().state.set_state_word(run::state_word::solver_code, code);
    EXPECT_EQ(run_common_commands_a(r.cc(), r.next_keyword(), recording_readers), handled_code::taken);
    EXPECT_EQ(r.settings().merge_tolerance, code == 5 ? 0.0f : 0.5f);
  }
}

}  // namespace
}  // namespace hf::commands
