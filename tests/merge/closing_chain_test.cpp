// The end of the merge-phase ladder: the solver keywords choose the output
// format, the rest goes up the closing-chain hook, and what the hook takes is
// followed by the display-point array, the redraw request and the material
// summary.
#include "merge/closing_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge_run_fixture.h"

namespace hf::merge {
namespace {

using testing::merge_run;

TEST(ClosingChain, SolverKeywordsChooseTheCodeBeforeTheReaders) {
  struct row {
    const char* keyword;
    int32_t code_before;
    int32_t code_after;
    bool reaches_hook;
  };
  const row rows[] = {
      {"dynaopts", 28, 5, false},  // an option keyword only chooses
      {"abaqstep", 0, 27, false},
      {"dynamats", 28, 5, true},   // a material keyword chooses, then its reader reads
      {"flowmats", 0, 29, false},  // no reader of code 29: taken at once
      {"fluemats", 0, 30, false},
      {"es3dmats", 0, 14, true},
      {"term", 28, 28, true},      // an individual option goes to the readers as it is
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.keyword);
    merge_run m;
    std::vector<std::string> offered;
    m.hooks.closing_chain = [&](const std::string& keyword) {
      offered.push_back(keyword);
      return 1;
    };
    m.rc().state.set_state_word(run::state_word::solver_code, r.code_before);
    merge_context mc = m.context();
    run_closing_chain(mc, run::pad_right(r.keyword, 8));
    EXPECT_EQ(m.rc().state.get_state_word(run::state_word::solver_code), r.code_after);
    EXPECT_EQ(offered.size(), r.reaches_hook ? 1u : 0u);
    if (r.reaches_hook) {
      EXPECT_EQ(m.rc().settings.current_command_keyword, run::pad_right(r.keyword, 8));
    }
  }
}

TEST(ClosingChain, KeywordNothingTakesIsReportedAndTheCodeStays) {
  merge_run m;
  m.hooks.closing_chain = [](const std::string&) { return 0; };
  run::testing_support::captured_output out;
  merge_context mc = m.context();
  run_closing_chain(mc, run::pad_right("marcmats", 8));
  EXPECT_NE(out.text().find(" error - keyword marcmats is not a recognized command"), std::string::npos);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::solver_code), 32);
  EXPECT_EQ(m.rc().io.messages.error_count, 0);  // typed: reported, not counted
}

TEST(ClosingChain, TakenCommandsAskForARedrawAfterCurvesOrWhenTheySaySo) {
  struct row {
    const char* keyword;
    int answer;
    int redraw;
  };
  const row rows[] = {{"lp3", 1, 1}, {"projcur", 1, 1}, {"curd", 1, 0}, {"lsys", 2, 1}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.keyword);
    merge_run m;
    m.hooks.closing_chain = [&](const std::string&) { return r.answer; };
    merge_context mc = m.context();
    run_closing_chain(mc, run::pad_right(r.keyword, 8));
    EXPECT_EQ(m.phase().merge_redraw_flag, r.redraw);
  }
}

TEST(ClosingChain, TakenCommandGrowsDisplayPointsAndReportsRequestedMasses) {
  merge_run m;
  m.hooks.closing_chain = [](const std::string&) { return 1; };
  m.session().display().services.max_display_points = [] { return 7; };
  std::vector<int> modes;
  m.phase().services.report_material_masses = [&](int mode) { modes.push_back(mode); };
  m.phase().material_summary_request = 1;
  merge_context mc = m.context();
  run_closing_chain(mc, run::pad_right("tmm", 8));
  EXPECT_EQ(m.rc().ws.get_ws_array_length(run::ws_slot::display_points), 21);
  EXPECT_EQ(modes, std::vector<int>{2});
  EXPECT_EQ(m.phase().material_summary_request, 0);
  run_closing_chain(mc, run::pad_right("tmm", 8));
  EXPECT_EQ(modes.size(), 1u);
}

}  // namespace
}  // namespace hf::merge
