// What one "nastmats" command keeps while it reads: the material, its record,
// the illegal-option flag and the four ply lists of the laminate options.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/parameters/property_rows.h"

namespace hf::solver {

inline constexpr int nastran_max_plies = 400;

// The ply lists of one command, each with its count.
struct nastran_ply_lists {
  std::array<int32_t, nastran_max_plies> materials{};
  std::array<float, nastran_max_plies> angles{};
  std::array<float, nastran_max_plies> thicknesses{};
  std::array<int32_t, nastran_max_plies> output_flags{};
  int32_t material_count = 0;
  int32_t angle_count = 0;
  int32_t thickness_count = 0;
  int32_t output_flag_count = 0;
};

// The rows of the command run with this context (a property_context with
// the command's own state).
struct nastran_material_context : property_context {
  int32_t material_number = 0;    // the NASTRAN number n (the record is `record`)
  int32_t illegal_option_flag = 0;  // 1: the reader ends; 2, 3: a ply list's error status
  nastran_ply_lists plies;
};

// Handles one element-property or ply keyword (in `keyword`). An unknown
// keyword and a refused value set the flag to 1.
void read_nastran_property_option(nastran_material_context& ctx, const std::string& keyword);

// The 4 ply words a ply (material, angle, thickness, output flag) of the
// ply block, or nothing when no ply list was given. Lists shorter than the
// longest repeat their last entry; an empty list gives 0.
[[nodiscard]] std::vector<float> nastran_ply_block(const nastran_ply_lists& plies);

// Reads a transformation and gives its rotation R (column by column) and
// translation T; false when none was read.
[[nodiscard]] bool read_nastran_transformation(nastran_material_context& ctx, std::array<float, 9>& r,
                                               std::array<float, 3>& t);

}  // namespace hf::solver
