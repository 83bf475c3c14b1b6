// The 2D curve commands: the ld family and the point edits, offered every
// keyword of the control phase (through the solver routing of the first
// common command set), of the part-phase loops and of the merge phase, and
// the store's services for the common command set (delld, ldinfo).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "expr/expression_state.h"
#include "geometry/curves_2d/curve_2d_store.h"
#include "run/run_context.h"

namespace hf::geometry {

// define_2d_curve
//
// Takes its keyword from rc.settings.current_command_keyword. Returns true
// when the keyword is one of the 2D curve commands (also after an error it
// reported); false, with no input read, otherwise.
[[nodiscard]] bool define_2d_curve(run::run_context& rc, expr::expression_state& expressions,
                                   curve_2d_state& curves);

// The keywords of the 2D curve family, in the order they are tried.
[[nodiscard]] std::vector<std::string_view> curve_2d_command_keywords();

// ldinfo: the defined curves and their point counts; nothing without curves.
void list_2d_curves(run::run_context& rc, curve_2d_state& curves);

// delld: forgets curve n; a number outside 1 to curve2d_count does nothing.
void delete_2d_curve(run::run_context& rc, curve_2d_state& curves, int32_t n);

}  // namespace hf::geometry
