// Logical expressions: the conditions of IF and ELSEIF, with the arithmetic
// of argument expressions, the relations > < >= <= == != and the logical
// operators || && .eqv. .neqv. and .not. (the Fortran forms .gt. .and. and
// the others are rewritten first).
#pragma once

#include <string_view>

#include "expr/expression_state.h"
#include "run/command_io.h"

namespace hf::expr {

// Compiles condition (the text inside the parentheses of the IF line, at
// most 80 characters are read) into program. Returns a compile status of
// argument_expression.h (2, 3, 5, 6, 7, 10 or 11 on failure); nothing is
// written but the warning of an undefined parameter.
[[nodiscard]] int compile_logical_expression(run::command_io& io, expression_state& st, std::string_view condition,
                                             expression_program& program);

// Runs program: value is true when the bottom stack value is non-zero (at an
// evaluation error: as it stood). Returns an evaluation status, its message
// written.
[[nodiscard]] int evaluate_logical_expression(run::command_io& io, expression_state& st,
                                              const expression_program& program, bool& value);

}  // namespace hf::expr
