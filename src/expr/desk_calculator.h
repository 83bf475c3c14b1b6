// The desk calculator and the parameter loop, shared by every phase that
// carries them out: the control phase's common commands and the part loops.
#pragma once

#include "expr/expression_state.h"
#include <string>

#include "run/command_io.h"

namespace hf::expr {

// How the calculator writes its value, 13 columns with 6 decimals.
enum class calculator_layout {
  leading_digit,  // the common commands: " 6.000000E+00"
  leading_zero,   // the part loops:      " 0.600000E+01"
};

// dc  expression
//
// The rest of the input line is the expression, evaluated and shown as " = "
// and its value. Its errors are messages only (no input-error report): the
// caret under the error column when typed, then the compiler's message. The
// rest of the line is used up in every case.
void run_desk_calculator(run::command_io& io, expression_state& state, calculator_layout layout);

// para  name value  name value ... ;
//
// Defines or redefines parameters (kind "b") until ";" (or, when
// `zero_name_ends`, the name "0"). A failed read or a full parameter table
// ends the loop; the parameters before it stay.
void read_parameter_pairs(run::command_io& io, expression_state& state, bool zero_name_ends);

// The value in the layout: 13 columns, right-aligned.
std::string format_calculator_value(float value, calculator_layout layout);

}  // namespace hf::expr
