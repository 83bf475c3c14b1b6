// The end of the merge-phase keyword ladder: solver keywords choose the
// output-format code; every other keyword goes up through the closing-chain
// hook to the solver readers and the shared commands, and what none of them
// takes is reported as not recognised.
#include "merge/closing_chain.h"

#include <algorithm>

#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// Solver option keywords: each only chooses the output format.
constexpr solver_keyword option_keywords[] = {
    {"dynaopts", 5},  {"lsnkopts", 3},  {"nikeopts", 4},  {"nastopts", 7},
    {"lsdyopts", 8},  {"flueopts", 30}, {"flowopts", 29}, {"ansyopts", 28},
    {"abaqopts", 27}, {"abaqstep", 27}, {"tz3dopts", 12}, {"es3dopts", 14},
    {"marcopts", 32},
};

// Solver material keywords: each chooses the output format of its solver
// before the material reader of that format is offered the keyword.
constexpr solver_keyword material_keywords[] = {
    {"dynamats", 5},  {"dynaeos", 5},   {"lsnkmats", 3},  {"nikemats", 4},
    {"nastmats", 7},  {"lsdymats", 8},  {"lsdyeos", 8},   {"fluemats", 30},
    {"flowmats", 29}, {"ansymats", 28}, {"abaqmats", 27}, {"tz3dmats", 12},
    {"es3dmats", 14}, {"marcmats", 32}, {"nekmats", 33},
};

// Materials of these codes have no reader: their keyword ends here.
constexpr std::string_view materials_without_reader[] = {"fluemats", "flowmats"};

// 3D-curve commands of the shared set; the picture is redrawn after each.
constexpr std::string_view redraw_curve_keywords[] = {
    "se",     "sdedge", "rmseg", "igc",    "contour", "cpcd", "cpcds",   "ld2d3d", "intcur", "3dfunc",
    "lp3",    "twsurf", "arc3",  "csp3",   "bsp3",    "nrb3", "projcur", "pscur",  "lp3pt",
};

const solver_keyword* find_solver_keyword(std::span<const solver_keyword> rows, const std::string& keyword) {
  for (const solver_keyword& row : rows) {
    if (run::keyword_is(keyword, row.keyword)) return &row;
  }
  return nullptr;
}

// After a shared command was taken: the display-point array, the redraw
// request and the material summary.
void finish_shared_command(merge_context& mc, const std::string& keyword, int answer) {
  run::work_space& ws = mc.rc.ws;
  const int32_t points = mc.display.services.max_display_points ? mc.display.services.max_display_points() : 0;
  const int64_t wanted = 3 * int64_t{std::max(points, 0)};
  if (ws.get_ws_array_length(run::ws_slot::display_points) < wanted && !ws.resize_ws_array(run::ws_slot::display_points, wanted)) {
    return;  // the work space ran out and has been reported
  }
  if (is_redraw_curve_keyword(keyword) || answer == 2) mc.phase.merge_redraw_flag = 1;
  if (mc.phase.material_summary_request == 1) {
    mc.phase.material_summary_request = 0;
    if (mc.phase.services.report_material_masses) mc.phase.services.report_material_masses(2);
  }
}

}  // namespace

std::span<const solver_keyword> solver_option_keywords() { return option_keywords; }
std::span<const solver_keyword> solver_material_keywords() { return material_keywords; }

bool is_redraw_curve_keyword(const std::string& keyword) {
  return std::any_of(std::begin(redraw_curve_keywords), std::end(redraw_curve_keywords),
                     [&](std::string_view w) { return run::keyword_is(keyword, w); });
}

void run_closing_chain(merge_context& mc, const std::string& keyword) {
  run::state_table& state = mc.rc.state;
  if (const solver_keyword* row = find_solver_keyword(option_keywords, keyword)) {
    state.set_state_word(run::state_word::solver_code, row->code);
    return;
  }
  if (const solver_keyword* row = find_solver_keyword(material_keywords, keyword)) {
    state.set_state_word(run::state_word::solver_code, row->code);
    for (std::string_view w : materials_without_reader) {
      if (run::keyword_is(keyword, w)) return;
    }
  }
  // The readers that take no keyword argument read this copy.
  mc.rc.settings.current_command_keyword = run::pad_right(keyword, run::keyword_length);
  const int answer = mc.hooks.closing_chain ? mc.hooks.closing_chain(keyword) : 0;
  if (answer != 0) {
    finish_shared_command(mc, keyword, answer);
    return;
  }
  run::write_message(mc.rc.io, " error - keyword " + run::pad_right(keyword, run::keyword_length) +
                                   " is not a recognized command");
  run::report_input_error(mc.rc.io);
}

}  // namespace hf::merge
