// The material commands of the solvers. None is built yet: every reader
// leaves every keyword to the commands after it, so a material keyword ends
// as a command that is not recognised once it has selected its solver.
#include "solver/material_readers.h"

namespace hf::solver {

bool read_dyna3d_material(run::run_context&) { return false; }
bool read_lsdyna_material(run::run_context&) { return false; }
bool read_nike3d_material(run::run_context&) { return false; }
bool read_lsnike3d_material(run::run_context&) { return false; }

bool read_nastran_material(run::run_context&, const std::string&) { return false; }
bool read_topaz3d_material(run::run_context&, const std::string&) { return false; }
bool read_abaqus_material(run::run_context&, const std::string&) { return false; }
bool read_ansys_material(run::run_context&, const std::string&) { return false; }
bool read_patran_material(run::run_context&, const std::string&) { return false; }

}  // namespace hf::solver
