// The NIKE3D and LS-NIKE3D material types: parameter tables for the one
// material parameter reader, with each solver's common options as the
// fall-back. LS-NIKE3D types that equal NIKE3D ones run the NIKE3D tables.
#pragma once

#include <cstdint>
#include <span>

#include "solver/parameters/parameter_reader.h"

namespace hf::solver {

// The table of NIKE3D type 1 to 20, 23 or 35; nullptr for any other type.
[[nodiscard]] const parameter_table* find_nike3d_type(int32_t type);
[[nodiscard]] const parameter_table* find_nike3d_classic_type(int32_t type);   // 2 to 13 (nike3d_classic_types.cpp)
[[nodiscard]] const parameter_table* find_nike3d_extended_type(int32_t type);  // 14 to 35 (nike3d_extended_types.cpp)
// The table of LS-NIKE3D type 2 to 10: NIKE3D's, with types 3 and 4 of their
// own (nike3d_classic_types.cpp).
[[nodiscard]] const parameter_table* find_lsnike3d_classic_type(int32_t type);
// LS-NIKE3D type 23 (nike3d_extended_types.cpp).
[[nodiscard]] const parameter_table* find_lsnike3d_laminate();
// The table of LS-NIKE3D type 1 to 11, 19, 20, 23, 33 or 37 (lsnike3d_types.cpp).
[[nodiscard]] const parameter_table* find_lsnike3d_type(int32_t type);

// The common options (nike3d_common_options.cpp): handle the word in the
// command keyword; true when the reader's loop must end.
[[nodiscard]] bool read_nike3d_common_option(material_reader_context& ctx, run::material_heading* heading);
[[nodiscard]] bool read_lsnike3d_common_option(material_reader_context& ctx, run::material_heading* heading);
// Their rows in the order they are tried.
std::span<const parameter_row> nike3d_common_option_rows();
std::span<const parameter_row> lsnike3d_common_option_rows();

}  // namespace hf::solver
