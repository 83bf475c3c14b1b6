// The shared state of the expressions: the parameter table, the state of the
// random draws, the program buffers of the argument expressions and of the IF
// conditions, and the accessors through which the built-in parameter names
// and the x, y, z functions read the subsystems that own those values.
//
// Lifecycle: one expression_state lives for the whole program. Nothing here
// is cleared between runs: the parameters and the random sequence of an
// earlier run are seen by the later ones.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "run/state/state_table.h"

namespace hf::expr {

inline constexpr int max_program_items = 80;   // entries of an expression_program
inline constexpr int max_nesting_levels = 80;  // nesting of parentheses and calls
inline constexpr int max_parameters = 1000;
inline constexpr int name_length = 8;  // parameter, function and variable names

using name_text = std::array<char, name_length>;  // blank-padded

// The operations of the argument and logical programs. The meaning of each
// one is computed by expression_functions.
enum class program_word : int32_t {
    constant,  // push the entry's value
    add, subtract, multiply, divide,
    power_stars, power_caret,  // "**" and "^", the same operation
    mod, sign, atan2,
    max, min,  // the entry's value is the number of arguments
    node_x, node_y, node_z,
    abs, sqrt, exp, log, log10, sin, cos, tan, asin, acos, atan,
    sinh, cosh, tanh, int_, nint,
    rand0, rand1, rand2,
    norm0, norm1, norm2, norm3,
    // logical programs only
    greater, less, greater_equal, less_equal, equal, not_equal,
    logical_or, logical_and, equivalent, exclusive_or, logical_not,
};

// A compiled argument or logical expression in postfix order: the values of
// parameters are taken at compile time, so the program holds no names.
struct expression_program {
    int32_t count = 0;
    std::array<program_word, max_program_items> words{};
    std::array<float, max_program_items> values{};
};

// The state of rand and norm, shared by every evaluator.
struct random_draw_state {
    float random_offset = 0.0f;      // offset of rand, mean of norm
    float random_seed_value = 0.0f;  // the last seed argument given
    float random_scale = 1.0f;       // scale of norm
    int32_t random_seeded = 0;       // 1 once the generator was seeded
    int32_t random_word = 0;         // state of the uniform generator
};

struct parameter_entry {
    name_text name{};
    float real = 0.0f;
    int32_t integer = 0;
    name_text kind{};  // "b" parameter command, "i" or "r" typed parameters
};

// Parameters in the order of their first definition.
struct parameter_table {
    int32_t count = 0;
    std::array<parameter_entry, max_parameters> entries{};
};

// Counters of other subsystems read by the built-in parameter names. Each
// owning subsystem sets its accessor at start-up; an unset accessor reads 0.
struct parameter_counters {
    std::function<int32_t()> surface_count;            // "nextsrf" = count + 1
    std::function<int32_t()> curve3d_count;            // "nextcrv"
    std::function<int32_t()> load_curve_count;         // "nextlc"
    std::function<int32_t()> curve2d_count;            // "nextln"
    std::function<int32_t()> highest_material_number;  // "nextmat"
    std::function<int32_t()> highest_bb_number;        // "nextbb"
    std::function<float()> demonstration_answer;       // "_demo_"
};

// Coordinates of node (i, j, k) of the current part for the x, y and z
// functions of argument expressions. Returns false when the node does not
// exist or has no coordinates; unset: no node exists.
using node_coordinate_fetch = std::function<bool(int32_t i, int32_t j, int32_t k, std::array<float, 3>& xyz)>;

struct expression_state {
    parameter_table parameters;
    random_draw_state random;
    expression_program argument_program;   // number reader and desk calculator
    expression_program condition_program;  // IF and ELSEIF conditions
    parameter_counters counters;
    node_coordinate_fetch fetch_node_coordinates;
    // The state table of the run, for "nextprt", "node" and "xprj".."zprj";
    // set by install_expression_hooks. Null: those names read 0.
    const run::state_table* state_words = nullptr;
    // The literal of the last compile refused for a number out of range of
    // a real, as typed, and whether it was too large (else it rounds to 0).
    std::string refused_number;
    bool refused_number_too_large = false;
};

}  // namespace hf::expr
