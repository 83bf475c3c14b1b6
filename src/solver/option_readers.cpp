// The analysis-option commands of the solvers: the DYNA3D, LS-DYNA3D,
// thermal, ANSYS, MARC and NEKTON readers over their option tables (each
// leaves a keyword it does not know to the commands after it), and the
// selectors of the solvers that have no options of their own.
#include "solver/option_readers.h"

#include <string_view>

#include "run/input/keyword_reader.h"
#include "solver/options/option_tables.h"
#include "solver/output_format.h"

namespace hf::solver {
namespace {

bool select_solver(run::run_context& rc, const std::string& keyword, std::string_view own, output_format code) {
  if (!run::keyword_is(keyword, own)) return false;
  rc.state.set_state_word(run::state_word::solver_code, static_cast<int32_t>(code));
  return true;
}

}  // namespace

bool read_dyna3d_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  option_context ctx{rc, options};
  return read_option(ctx, brode_option_rows(), keyword) || read_option(ctx, dyna3d_option_rows(), keyword);
}

bool read_lsdyna_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  option_context ctx{rc, options};
  return read_option(ctx, brode_option_rows(), keyword) || read_option(ctx, lsdyna_option_rows(), keyword) ||
         read_option(ctx, lsdyna_output_file_rows(), keyword);
}
bool read_thermal_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  option_context ctx{rc, options};
  return read_option(ctx, thermal_option_rows(), keyword);
}
bool read_ansys_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  option_context ctx{rc, options};
  return read_option(ctx, ansys_option_rows(), keyword);
}
bool read_marc_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  option_context ctx{rc, options};
  return read_option(ctx, marc_option_rows(), keyword);
}
bool read_nekton_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  option_context ctx{rc, options};
  return read_option(ctx, nekton_option_rows(), keyword);
}

bool select_nastran_options(run::run_context& rc, const std::string& keyword) {
  return select_solver(rc, keyword, "nastopts", output_format::nastran);
}

bool select_flow_options(run::run_context& rc, const std::string& keyword) {
  return select_solver(rc, keyword, "flowopts", output_format::cfx4);
}

bool select_fluent_options(run::run_context& rc, const std::string& keyword) {
  return select_solver(rc, keyword, "flueopts", output_format::fluent_solver);
}

}  // namespace hf::solver
