// The material commands of the solvers, offered a keyword by the common
// commands when the solver code in state word 17 selects them.
//
// Contract of every reader: it decides from the keyword alone whether the
// command is its own. If not, it returns false and reads no input. If so, it
// reads and stores the material and returns true, also after an error it
// reported or an escape.
//
// Each solver's command lives in its folder (dyna3d/, lsdyna/, nike3d/,
// abaqus/, ...).
#pragma once

#include <string>

#include "run/run_context.h"
#include "solver/options/analysis_option_blocks.h"

namespace hf::solver {

// These two take the keyword from rc.settings.current_command_keyword.
[[nodiscard]] bool read_dyna3d_material(run::run_context& rc);    // "dynamats", "dynaeos"
[[nodiscard]] bool read_lsdyna_material(run::run_context& rc);    // "lsdymats", "lsdyeos"

// These two take the keyword from rc.settings.current_command_keyword too,
// and set the global augmented Lagrangian tolerance of the option blocks.
[[nodiscard]] bool read_nike3d_material(run::run_context& rc, analysis_option_state& options,
                                        const std::string& keyword);  // "nikemats" (nike3d/)
[[nodiscard]] bool read_lsnike3d_material(run::run_context& rc, analysis_option_state& options,
                                          const std::string& keyword);  // "lsnkmats" (nike3d/)

// These two reach the load curves and the transformation reader through the
// services of the option state.
[[nodiscard]] bool read_nastran_material(run::run_context& rc, analysis_option_state& options,
                                         const std::string& keyword);  // "nastmats": nastran/
[[nodiscard]] bool read_topaz3d_material(run::run_context& rc, analysis_option_state& options,
                                         const std::string& keyword);  // "tz3dmats", "es3dmats", "mat": topaz3d/
[[nodiscard]] bool read_abaqus_material(run::run_context& rc, const std::string& keyword);   // "abaqmats" (abaqus/)
[[nodiscard]] bool read_ansys_material(run::run_context& rc, const std::string& keyword);    // "ansymats", "ansynl": ansys/
[[nodiscard]] bool read_patran_material(run::run_context& rc, const std::string& keyword);   // "patmats": patran/

}  // namespace hf::solver
