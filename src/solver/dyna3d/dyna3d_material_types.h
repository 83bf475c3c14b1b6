// The DYNA3D material types and equations of state: parameter tables for the
// one material parameter reader, with the DYNA3D common options as the
// fall-back of every type and form.
#pragma once

#include <cstdint>
#include <span>

#include "solver/parameters/parameter_reader.h"

namespace hf::solver {

// The table of DYNA3D material type 1 to 28 or 30 to 35 (dyna3d_classic_types.cpp
// for 2 to 17, dyna3d_extended_types.cpp for 18 to 35, the shared elastic
// table for 1); nullptr for any other type.
[[nodiscard]] const parameter_table* find_dyna3d_type(int32_t type);
[[nodiscard]] const parameter_table* find_dyna3d_classic_type(int32_t type);   // 2 to 17
[[nodiscard]] const parameter_table* find_dyna3d_extended_type(int32_t type);  // 18 to 35

// The table of equation-of-state form 1 to 9, or the pore-collapse table for
// forms 10 and 11; form 1's for any other form (dyna3d_eos_forms.cpp, the
// forms shared with LS-DYNA3D in dyna_family/eos_form_tables.h).
[[nodiscard]] const parameter_table* find_dyna3d_eos_form(int32_t form);

// The DYNA3D common material options (dyna3d_common_options.cpp): handles the
// word in the command keyword; true when the reader's loop must end.
[[nodiscard]] bool read_dyna3d_common_option(material_reader_context& ctx, run::material_heading* heading);
// Their rows in the order they are tried.
std::span<const parameter_row> dyna3d_common_option_rows();

}  // namespace hf::solver
