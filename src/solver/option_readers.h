// The analysis-option commands of the solvers, offered a keyword by the
// common commands when the solver code in state word 17 selects them. Once
// a solver is chosen each of its option words is a command of its own.
//
// Contract of every reader: as for the material readers (material_readers.h):
// false and no input read when the keyword is not its own; true when it took
// the keyword, also after an error it reported or an escape.
//
// The readers given an analysis_option_state work on the program's option
// blocks (options/analysis_option_blocks.h). The three selectors of the
// solvers without options are complete.
#pragma once

#include <string>

#include "run/run_context.h"
#include "solver/options/analysis_option_blocks.h"

namespace hf::solver {

// The NIKE3D and LS-NIKE3D options ("nikeopts", "lsnkopts" select them;
// nike3d/nike3d_options.cpp).
[[nodiscard]] bool read_lsnike3d_options(run::run_context& rc, analysis_option_state& options,
                                         const std::string& keyword);
[[nodiscard]] bool read_nike3d_options(run::run_context& rc, analysis_option_state& options,
                                       const std::string& keyword);
// The Brode options, then the DYNA3D options ("dynaopts" selects them).
[[nodiscard]] bool read_dyna3d_options(run::run_context& rc, analysis_option_state& options,
                                       const std::string& keyword);
// The Brode options, the LS-DYNA3D options, then its output files ("lsdyopts").
[[nodiscard]] bool read_lsdyna_options(run::run_context& rc, analysis_option_state& options,
                                       const std::string& keyword);
[[nodiscard]] bool read_thermal_options(run::run_context& rc, analysis_option_state& options,
                                        const std::string& keyword);  // "tz3dopts" ...
// "abstep" (abaqus/abaqus_step_command.cpp): one step, stored at its ";".
[[nodiscard]] bool read_abaqus_step(run::run_context& rc, analysis_option_state& options, const std::string& keyword);
[[nodiscard]] bool read_ansys_options(run::run_context& rc, analysis_option_state& options,
                                        const std::string& keyword);  // "ansyopts" ...
[[nodiscard]] bool read_marc_options(run::run_context& rc, analysis_option_state& options,
                                        const std::string& keyword);  // "marcopts" ...
[[nodiscard]] bool read_nekton_options(run::run_context& rc, analysis_option_state& options,
                                        const std::string& keyword);  // "nekopts" ...

// "nastopts", "flowopts", "flueopts": state word 17 becomes 7, 29 or 30 and
// the keyword is taken; nothing is read. Any other keyword: false.
[[nodiscard]] bool select_nastran_options(run::run_context& rc, const std::string& keyword);
[[nodiscard]] bool select_flow_options(run::run_context& rc, const std::string& keyword);
[[nodiscard]] bool select_fluent_options(run::run_context& rc, const std::string& keyword);

}  // namespace hf::solver
