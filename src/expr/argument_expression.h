// Argument expressions: a bracketed expression written where a command reads
// a number ("[2*%width+sqrt(2)]"), compiled into a postfix expression_program
// and run once to a 32-bit real and a 32-bit integer. Angles are in degrees.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/expression_state.h"
#include "run/command_io.h"
#include "run/text/text_numbers.h"

namespace hf::expr {

// Compile statuses; messages from run::expression_status_message.
inline constexpr int compile_ok = 0;
inline constexpr int compile_no_bracket = 1;        // does not begin with "["
inline constexpr int compile_argument_count = 2;    // wrong number of arguments
inline constexpr int compile_illegal_symbol = 3;    // unknown name; x, y, z outside a part
inline constexpr int compile_unbalanced = 5;        // parenthesis or "]"
inline constexpr int compile_missing_operator = 6;
inline constexpr int compile_missing_operand = 7;
inline constexpr int compile_too_long = 10;    // more items than the program buffer holds
inline constexpr int compile_too_deep = 11;    // nested deeper than 80 levels
// A number beyond the range of a real, or one that is not 0 but reads as 0.
inline constexpr int compile_number_out_of_range = 12;

// Evaluation statuses (each writes its message once and stops the run of the
// program).
inline constexpr int evaluation_ok = 0;
inline constexpr int evaluation_division_by_zero = 1;
inline constexpr int evaluation_negative_power = 2;
inline constexpr int evaluation_no_node = 3;  // the x, y, z functions
inline constexpr int evaluation_modulo_by_zero = 3;
inline constexpr int evaluation_arcsin_domain = 4;
inline constexpr int evaluation_arccos_domain = 5;
inline constexpr int evaluation_log_domain = 6;
inline constexpr int evaluation_sqrt_domain = 7;
inline constexpr int evaluation_out_of_range = 8;  // a result beyond the range of a real or too small for it
inline constexpr int evaluation_malformed = 9;     // a program no compiler makes

// Compiles the expression whose "[" is the first "[" at or after first_column
// of io.input.line (when the line holds none, the expression must start at
// the first token of the line, or of the next line with tokens). Reads
// further lines with the prompt " expression continued:" while the
// expression is incomplete. "%" names are looked up at compile time (an
// undefined one gives 0.0 with its warning and input-error report).
// Returns a compile status; sets io.input.item_last to the column of the
// closing "]" on success, else to the first column of the offending token.
// A program of more than 80 items or nesting deeper than 80 levels is refused
// with status 10 or 11. Nothing is written for a compile status: the caller
// writes compile_status_message(status). io.input.next_column is not moved.
[[nodiscard]] int compile_argument_expression(run::command_io& io, expression_state& st, int first_column,
                                              expression_program& program);

// The message of a compile status (1 to 7, 10, 11); empty for others.
[[nodiscard]] std::string_view compile_status_message(int status);

// Keeps the literal a compile refuses as out of range of a real (reading
// beyond_range or underflows) for write_compile_status.
void note_refused_number(expression_state& st, std::string_view literal, run::real_reading reading);

// Writes the message of a compile status. A number out of range of a real
// is told as the number readers tell it, with the literal as typed and the
// exact bound (" error - number 1e39 must round to 3.4028235E+38 or less in
// magnitude", " error - number 1e-46 must be 0 or round to 1.4E-45 or more in
// magnitude"); any other status by compile_status_message, or by otherwise
// where that is empty and otherwise is not.
void write_compile_status(run::command_io& io, const expression_state& st, int status,
                          std::string_view otherwise = {});

// Runs program once. real: the value at the bottom of the evaluation stack;
// integer: real truncated toward zero. Returns evaluation_ok, or an
// evaluation status after its message was written; real and integer then
// hold the bottom stack value as it stood (the caller must not use them as a
// valid result).
[[nodiscard]] int evaluate_argument_expression(run::command_io& io, expression_state& st,
                                               const expression_program& program, float& real,
                                               int32_t& integer);

// The evaluator of the argument and logical programs: runs every word and
// gives the value at the bottom of the stack (at an error: as it stood).
[[nodiscard]] int run_expression_program(run::command_io& io, expression_state& st,
                                         const expression_program& program, float& bottom);

// real truncated toward zero; 0 when that does not fit 32 bits.
[[nodiscard]] int32_t truncate_to_integer(float real);

}  // namespace hf::expr
