// Node, curve and surface expressions: a formula written without brackets
// (x = 2*i+1, the coordinate formulas of function curves and surfaces) is
// compiled into a node_expression_program, a postfix list of operation codes
// with a parallel list of 32-bit real constants, that the evaluators of
// node_expression_evaluator.h run at many points. The caller names the
// variables its formulas may use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "expr/expression_state.h"
#include "run/command_io.h"

namespace hf::expr {

// The operation codes, stored as 32-bit integers: the position of the name in
// the table of 47 names (node_code_name).
enum class node_code : int32_t {
    constant = 1,  // push the entry's constant
    x, y, z, i, j, k, t1, t2, t3,
    add, subtract, multiply, divide, power_stars, power_caret,
    mod, sign, max, min,  // max, min: the constant is the number of arguments
    sin, cos, tan, asin, acos, atan, atan2,
    sinh, cosh, tanh, log, log10, exp, sqrt, abs, int_, nint,
    norm3, norm2, norm1, norm0, rand2, rand1, rand0,
    u, v, pramp,
};
inline constexpr int node_code_count = 47;

// The largest program buffer of any caller (the node-set formulas of the
// merge phase); region formulas use 80.
inline constexpr int max_node_program_items = 320;

// The name of code 1 to 47 (8 characters, blank-padded); blank otherwise.
[[nodiscard]] std::string_view node_code_name(int code);

// The variable sets of the callers.
inline constexpr std::array<std::string_view, 10> coordinate_formula_variables = {
    "x", "y", "z", "t1", "t2", "t3", "i", "j", "k", "pramp"};
inline constexpr std::array<std::string_view, 6> region_formula_variables = {"x", "y", "z", "i", "j", "k"};
inline constexpr std::array<std::string_view, 3> node_set_formula_variables = {"x", "y", "z"};
inline constexpr std::array<std::string_view, 1> curve_formula_variables = {"u"};
inline constexpr std::array<std::string_view, 2> surface_formula_variables = {"u", "v"};

// A program with its own buffers of N entries.
template <std::size_t N>
struct node_expression_program {
    std::array<int32_t, N> codes{};
    std::array<float, N> constants{};
    int32_t count = 0;
};

// Compiles the formula that starts at io.input.next_column (reading further
// lines with the prompt "expression continued:" when the rest of the line is
// empty or ends in "&"). The formula ends with the line or at ";".
// variables: the names the formula may use (first 8 characters compared).
// The program goes to codes and constants (capacity: the shorter span, at
// most 320 entries); count gets its length.
// Returns 0, or a compile status of argument_expression.h (2, 3, 5, 6, 7;
// 10 when the program does not fit, 11 when nested deeper than 80 levels);
// the compiler writes no message: the caller writes
// compile_status_message(status) and shows the caret at position, the first
// column of the token where the error was found. On return next_column is
// the column of the first token after the formula (81 when it ran to the end
// of the line, or after an error found at a token that is not the end).
[[nodiscard]] int compile_node_expression(run::command_io& io, expression_state& st,
                                          std::span<const std::string_view> variables, std::span<int32_t> codes,
                                          std::span<float> constants, int32_t& count, int& position);

template <std::size_t N>
[[nodiscard]] int compile_node_expression(run::command_io& io, expression_state& st,
                                          std::span<const std::string_view> variables,
                                          node_expression_program<N>& program, int& position) {
    return compile_node_expression(io, st, variables, program.codes, program.constants, program.count, position);
}

}  // namespace hf::expr
