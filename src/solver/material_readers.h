// The material commands of the solvers, offered a keyword by the common
// commands when the solver code in state word 17 selects them.
//
// Contract of every reader: it decides from the keyword alone whether the
// command is its own. If not, it returns false and reads no input. If so, it
// reads and stores the material and returns true, also after an error it
// reported or an escape.
//
// The material commands themselves come with the solver subsystems; until
// then each reader takes its own command words and refuses them with
// " error - command <keyword> is not available in this version".
#pragma once

#include <string>

#include "run/run_context.h"

namespace hf::solver {

// These four take the keyword from rc.settings.current_command_keyword.
[[nodiscard]] bool read_dyna3d_material(run::run_context& rc);    // "dynamats", "dynaeos"
[[nodiscard]] bool read_lsdyna_material(run::run_context& rc);    // "lsdymats", "lsdyeos"
[[nodiscard]] bool read_nike3d_material(run::run_context& rc);    // "nikemats"
[[nodiscard]] bool read_lsnike3d_material(run::run_context& rc);  // "lsnkmats"

[[nodiscard]] bool read_nastran_material(run::run_context& rc, const std::string& keyword);  // "nastmats"
[[nodiscard]] bool read_topaz3d_material(run::run_context& rc, const std::string& keyword);  // "tz3dmats"
[[nodiscard]] bool read_abaqus_material(run::run_context& rc, const std::string& keyword);   // "abaqmats"
[[nodiscard]] bool read_ansys_material(run::run_context& rc, const std::string& keyword);    // "ansymats"
[[nodiscard]] bool read_patran_material(run::run_context& rc, const std::string& keyword);   // "patmats"

}  // namespace hf::solver
