// The LS-DYNA3D material types and equation-of-state forms: each group of
// types lists its parameter tables by type number, and the material command
// looks a type up among all groups.
#pragma once

#include <cstdint>
#include <span>

#include "solver/parameters/parameter_reader.h"

namespace hf::solver {

struct material_type_entry {
  int32_t type = 0;
  const parameter_table* table = nullptr;
};

// lsdyna_elastic_types.cpp
std::span<const material_type_entry> lsdyna_elastic_types();          // 1, 2, 6, 7, 21, 27
// lsdyna_plastic_types.cpp
std::span<const material_type_entry> lsdyna_plastic_types();          // 3, 4, 12, 13, 17, 18, 19, 24, 30
// lsdyna_high_rate_types.cpp
std::span<const material_type_entry> lsdyna_high_rate_types();        // 8, 9, 10, 11, 15
// lsdyna_porous_types.cpp
std::span<const material_type_entry> lsdyna_porous_types();           // 5, 14, 16, 25, 26
// lsdyna_rigid_type.cpp
std::span<const material_type_entry> lsdyna_rigid_types();            // 20
// lsdyna_laminate_types.cpp
std::span<const material_type_entry> lsdyna_laminate_types();         // 22, 23
// lsdyna_resultant_beam_types.cpp
std::span<const material_type_entry> lsdyna_resultant_beam_types();   // 28, 29
// lsdyna_anisotropic_types.cpp
std::span<const material_type_entry> lsdyna_anisotropic_types();      // 33, 36, 37, 39, 42
// lsdyna_rate_plastic_types.cpp
std::span<const material_type_entry> lsdyna_rate_plastic_types();     // 35, 48, 51, 52, 64, 65
// lsdyna_foam_rubber_types.cpp
std::span<const material_type_entry> lsdyna_foam_rubber_types();      // 31, 38, 53, 57, 62, 63, 75
// lsdyna_fabric_composite_types.cpp
std::span<const material_type_entry> lsdyna_fabric_composite_types(); // 34, 40, 54, 55, 58, 59
// lsdyna_glass_viscous_types.cpp
std::span<const material_type_entry> lsdyna_glass_viscous_types();    // 32, 60, 61
// lsdyna_user_defined_types.cpp
std::span<const material_type_entry> lsdyna_user_defined_types();     // 41, 43 to 47, 49, 50
// lsdyna_discrete_types.cpp
std::span<const material_type_entry> lsdyna_discrete_types();         // 66 to 71
// lsdyna_eos_forms.cpp: forms 1 to 11 (entry `type` is the form)
std::span<const material_type_entry> lsdyna_eos_forms();

// The type's table; nullptr for an unassigned type.
[[nodiscard]] const parameter_table* find_lsdyna_type(int32_t type);
// The form's table; a form outside 1 to 11 reads as form 1.
[[nodiscard]] const parameter_table* find_lsdyna_eos_form(int32_t form);

// The common material options (lsdyna_common_options.cpp): the fall-back of
// every LS-DYNA3D type and form.
[[nodiscard]] bool read_lsdyna_common_option(material_reader_context& ctx, run::material_heading* heading);
std::span<const parameter_row> lsdyna_common_option_rows();

}  // namespace hf::solver
