// Evaluators of node_expression_programs: at every node of a part region, at
// a curve or surface parameter (u, v) in 32-bit or 64-bit reals, and at one
// point with given coordinates and indices. They share every operation with
// the argument expressions (expression_functions.h). A domain error never
// stops the caller: it is reported and the value at that point is left as it
// was.
#pragma once

#include <cstdint>
#include <span>

#include "expr/expression_functions.h"
#include "expr/expression_state.h"
#include "run/command_io.h"

namespace hf::expr {

// A compiled formula: count entries of codes and constants.
struct node_program_view {
    std::span<const int32_t> codes;
    std::span<const float> constants;
    int32_t count = 0;
};

// The node arrays of the current part: ni x nj x nk nodes, i fastest, node
// (i, j, k) at entry i + (j-1) ni + (k-1) ni nj (from 1). status: the node
// status codes; only nodes whose code lies in -99..-1 are evaluated.
struct part_node_arrays {
    std::span<float> x, y, z, t1, t2, t3, pramp;
    std::span<const int32_t> status;
    int32_t ni = 0;
    int32_t nj = 0;
    int32_t nk = 0;
};

enum class node_target : int { x, y, z, t1, t2, t3, pramp };

// The values a node formula reads at one point.
struct node_formula_point {
    float x = 0, y = 0, z = 0, i = 0, j = 0, k = 0, t1 = 0, t2 = 0, t3 = 0, pramp = 0, u = 0, v = 0;
};

// What a formula does with the arguments of rand1, rand2 and norm1..norm3:
// apply them (seeding the generator when nothing was seeded or drawn yet),
// ignore them, or store them without that seeding.
enum class random_arguments : int { apply, ignore, store_unseeded };

// Runs the program once on a stack of 32-bit reals; the domain error of the
// first operation that failed, or none with the value in result.
[[nodiscard]] domain_error run_node_formula(random_draw_state& random, const node_program_view& program,
                                            const node_formula_point& point, power_rule rule,
                                            random_arguments arguments, float& result);

struct index_region {
    int32_t i1 = 1, j1 = 1, k1 = 1;
    int32_t i2 = 1, j2 = 1, k2 = 1;
};

// Runs program at every evaluable node of region (i outermost, k innermost)
// and stores the result in the target array. element_order 2 (quadratic)
// gives i, j, k the values (index + 1) / 2. The arguments of rand and norm
// act only at the region's first node. Domain errors: the first 10 are
// written with the node's indices, then one summary warning with the total.
// A region beyond the grid is cut to the grid; arrays shorter than the grid
// evaluate nothing. Returns the number of domain errors.
int evaluate_node_expressions(run::command_io& io, expression_state& st, node_target target,
                              part_node_arrays& nodes, const index_region& region, const node_program_view& program,
                              int32_t element_order);

// Runs program once at (u, v); a negative base of a power is an error; the
// arguments of rand and norm have no effect. result is set only without a
// domain error. Returns true when result was set.
bool evaluate_uv_expression(run::command_io& io, expression_state& st, float u, float v,
                            const node_program_view& program, float& result);
bool evaluate_uv_expression_64(run::command_io& io, expression_state& st, double u, double v,
                               const node_program_view& program, double& result);

// Runs program once with the given point; result is set only without a
// domain error (short messages). Returns true when result was set.
bool evaluate_expression(run::command_io& io, expression_state& st, float& result, float x, float y, float z,
                         float i, float j, float k, const node_program_view& program);

}  // namespace hf::expr
