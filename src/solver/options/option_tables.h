// The option tables of the explicit solvers, offered in this order: the
// Brode blast options first (both solvers), then the DYNA3D options, or the
// LS-DYNA3D options and after them its output files.
#pragma once

#include <span>

#include "solver/options/option_table_reader.h"

namespace hf::solver {

std::span<const analysis_option_row> brode_option_rows();        // brode_options.cpp
std::span<const analysis_option_row> dyna3d_option_rows();       // dyna3d_options.cpp
std::span<const analysis_option_row> lsdyna_option_rows();       // lsdyna_options.cpp
std::span<const analysis_option_row> lsdyna_output_file_rows();  // lsdyna_output_files.cpp
std::span<const analysis_option_row> nike3d_option_rows();       // nike3d/nike3d_options.cpp
std::span<const analysis_option_row> lsnike3d_option_rows();     // nike3d/nike3d_options.cpp
std::span<const analysis_option_row> ansys_option_rows();        // ansys/ansys_options.cpp
std::span<const analysis_option_row> marc_option_rows();         // marc/marc_options.cpp
std::span<const analysis_option_row> nekton_option_rows();       // nekton/nekton_options.cpp
std::span<const analysis_option_row> thermal_option_rows();      // topaz3d/thermal_options.cpp

// The initial values of the blocks whose rows live with their solver.
void set_ansys_option_defaults(analysis_option_state& s);
void set_marc_option_defaults(analysis_option_state& s);
void set_nekton_option_defaults(analysis_option_state& s);

// gvst  g  direction  m1 m2 ... ;  rho1 d1  rho2 d2 ... ;
//
// The gravity stress initialisation (gravity_stress_options.cpp): the
// acceleration, the loading direction (x, y, z or 1, 2, 3), up to 13
// materials (each raises the highest material number) and the (mass density,
// depth) pairs, appended to ws_slot::load_curve_points at the store's spare
// word. A refused direction or material ends the command; what was stored
// before stays.
void read_gravity_stress_options(option_context& ctx, const analysis_option_row& row);

}  // namespace hf::solver
