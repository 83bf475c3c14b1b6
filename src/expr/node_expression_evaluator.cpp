// Evaluators of node_expression_programs: one stack machine, in 32-bit or
// 64-bit reals, fed with the variables of a node, a curve or surface
// parameter or a given point; the evaluators differ in their power rule, in
// when the arguments of rand and norm act, and in their messages.
#include "expr/node_expression_evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "expr/expression_functions.h"
#include "expr/node_expression.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::expr {

namespace {

// Errors past this number are still counted, but no longer get a message of their own.
constexpr int max_node_error_messages = 10;

// The variables one run of a formula can read. Members start at zero, so an evaluator fills in
// what it knows and a formula that names another variable reads 0: at a parameter (u, v), for
// example, x gives 0. run_node_formula fills the members by position, so their order must stay in
// step with that initializer.
template <typename Real>
struct point_values {
    Real x{}, y{}, z{}, i{}, j{}, k{}, t1{}, t2{}, t3{}, pramp{}, u{}, v{};
};

// How run_formula treats the arguments of a random function. In all three modes the arguments are
// popped and a number is drawn; the mode decides what the arguments do to the generator state
// before the draw.
enum class random_mode : int { apply_arguments, ignore_arguments, store_unseeded };

// The shared operation of codes 11 to 44; constant for any other code.
program_word operation_word(int32_t code) {
    using enum program_word;
    // The position in this table is the code minus node_code::add, so the order must follow the
    // node codes without a gap. With add at 11, code 20 gives entry 9, which is min, and code 44
    // gives the last entry, rand0.
    constexpr std::array<program_word, 34> words = {
        add,  subtract, multiply, divide, power_stars, power_caret, mod,   sign,  max,   min,   sin,   cos,
        tan,  asin,     acos,     atan,   atan2,       sinh,        cosh,  tanh,  log,   log10, exp,   sqrt,
        abs,  int_,     nint,     norm3,  norm2,       norm1,       norm0, rand2, rand1, rand0};
    const int first = static_cast<int>(node_code::add);
    // constant stands here for "no operation". run_formula handles the real constant code before
    // it asks for a word, so this answer falls through its operation branches and ends as a
    // malformed program.
    if (code < first || code >= first + static_cast<int>(words.size())) return constant;
    return words[static_cast<std::size_t>(code - first)];
}

// Looks a code up among the variables. For a code that is no variable it returns false and leaves
// value alone, which lets run_formula go on to try the code as an operation.
template <typename Real>
bool variable_value(int32_t code, const point_values<Real>& p, Real& value) {
    switch (static_cast<node_code>(code)) {
    case node_code::x: value = p.x; return true;
    case node_code::y: value = p.y; return true;
    case node_code::z: value = p.z; return true;
    case node_code::i: value = p.i; return true;
    case node_code::j: value = p.j; return true;
    case node_code::k: value = p.k; return true;
    case node_code::t1: value = p.t1; return true;
    case node_code::t2: value = p.t2; return true;
    case node_code::t3: value = p.t3; return true;
    case node_code::pramp: value = p.pramp; return true;
    case node_code::u: value = p.u; return true;
    case node_code::v: value = p.v; return true;
    default: return false;
    }
}

// The width of Real picks the generator routine at compile time: a formula run in doubles draws
// through the 64-bit routines and one run in floats through the others. The word decides between
// normal and uniform.
template <typename Real>
Real draw(random_draw_state& r, program_word word) {
    if constexpr (sizeof(Real) == sizeof(double)) {
        return is_normal_word(word) ? draw_normal_64(r) : draw_uniform_64(r);
    } else {
        return is_normal_word(word) ? draw_normal(r) : draw_uniform(r);
    }
}

// Runs a program in postfix order: constants and variables are pushed, an operation replaces its
// operands by its value. The codes for x, 2, multiply at x = 3 push 3, push 2 and leave 6. The
// first failure ends the run at once, and result is written only at the very end, so a caller's
// value survives an error. Draws made before a failure have already advanced the random state.
template <typename Real>
domain_error run_formula(random_draw_state& random, const node_program_view& p, const point_values<Real>& point,
                         power_rule rule, random_mode mode, Real& result) {
    // The run is cut to the shortest of the count, both spans and the stack capacity, so the
    // indexing below stays in range whatever the view holds. A negative count becomes 0 and ends
    // as malformed.
    const int count = std::clamp(
        p.count, 0,
        static_cast<int>(std::min({p.codes.size(), p.constants.size(), std::size_t{max_node_program_items}})));
    std::array<Real, max_node_program_items> stack{};
    int n = 0;
    // Counts down from the top: at(0) is the last value pushed, at(1) the one before. n is
    // captured by reference, so the same call names another slot once n has changed.
    const auto at = [&](int below) -> Real& { return stack[static_cast<std::size_t>(n - 1 - below)]; };
    for (int e = 0; e < count; ++e) {
        const int32_t code = p.codes[static_cast<std::size_t>(e)];
        // Read for all codes, but it has a meaning for two kinds: the number itself for a
        // constant, and the argument count for max and min.
        const float constant = p.constants[static_cast<std::size_t>(e)];
        Real value{};
        if (code == static_cast<int32_t>(node_code::constant) || variable_value(code, point, value)) {
            if (n >= max_node_program_items) return domain_error::malformed;
            stack[static_cast<std::size_t>(n++)] = code == static_cast<int32_t>(node_code::constant) ? constant : value;
            continue;
        }
        const program_word word = operation_word(code);
        if (is_binary_word(word)) {
            if (n < 2) return domain_error::malformed;
            Real r{};
            // The left operand was pushed first and so lies at at(1). That order matters for
            // subtract, divide, the powers, mod, sign and atan2.
            if (const domain_error d = apply_binary(word, at(1), at(0), rule, r); d != domain_error::none) return d;
            // With n lowered first, at(0) is the left operand's slot, and the result overwrites
            // it.
            --n;
            at(0) = r;
        } else if (is_unary_word(word)) {
            if (n < 1) return domain_error::malformed;
            Real r{};
            if (const domain_error d = apply_unary(word, at(0), r); d != domain_error::none) return d;
            at(0) = r;
        } else if (word == program_word::max || word == program_word::min) {
            // The argument count travels as a real, so it is rounded to the nearest whole number:
            // 3.0 gives floor(3.5) = 3. A count below 1 or above the stack depth is refused before
            // at() could reach under the stack.
            const int m = static_cast<int>(std::floor(constant + 0.5f));
            if (m < 1 || m > n) return domain_error::malformed;
            // Starts at the first argument, the deepest one, and works up to the top. For max over
            // 4, 9, 2 the running value goes 4, 9, 9; n then drops by 2 and the 9 takes the place
            // of the 4.
            Real r = at(m - 1);
            for (int k = m - 2; k >= 0; --k) r = word == program_word::max ? std::max(r, at(k)) : std::min(r, at(k));
            n -= m - 1;
            at(0) = r;
        } else if (is_random_word(word)) {
            const int m = random_argument_count(word);
            if (m > n) return domain_error::malformed;
            std::array<float, 3> arguments{};
            // Copies the arguments in written order, first one first. They are narrowed to float
            // even when the formula runs in doubles.
            for (int k = 0; k < m; ++k) arguments[static_cast<std::size_t>(k)] = static_cast<float>(at(m - 1 - k));
            // The arguments leave the stack in all modes. Ignoring them must not leave them
            // behind, or the operations that follow would pick up the wrong operands.
            n -= m;
            if (mode == random_mode::apply_arguments) take_random_arguments(random, word, arguments.data(), m);
            if (mode == random_mode::store_unseeded) {
                // A stored seed acts only through the next draw when nothing
                // has been seeded or drawn yet.
                const int32_t seeded = random.random_seeded;
                // The flag is raised just for the call below and then put back, so later draws
                // still see whether the generator had been seeded before.
                random.random_seeded = 1;
                take_random_arguments(random, word, arguments.data(), m);
                random.random_seeded = seeded;
            }
            // No capacity test is needed: an entry adds at most one value to the stack, so n is at
            // most e here, and e is below count, which was cut to the stack size.
            stack[static_cast<std::size_t>(n++)] = draw<Real>(random, word);
        } else {
            return domain_error::malformed;
        }
    }
    // Catches an empty program, which pushes nothing.
    if (n < 1) return domain_error::malformed;
    result = stack[0];
    return domain_error::none;
}

// Lets a node array be absent or short: a formula that reads a missing entry gets 0 instead of
// reading past the end.
float read_entry(std::span<const float> values, std::size_t index) {
    return index < values.size() ? values[index] : 0.0f;
}

// The returned span refers to the node data itself, so writing through it changes the part.
std::span<float> target_array(part_node_arrays& nodes, node_target target) {
    switch (target) {
    case node_target::x: return nodes.x;
    case node_target::y: return nodes.y;
    case node_target::z: return nodes.z;
    case node_target::t1: return nodes.t1;
    case node_target::t2: return nodes.t2;
    case node_target::t3: return nodes.t3;
    case node_target::pramp: return nodes.pramp;
    }
    // A value outside the enumeration yields an empty span, which fails the size test in
    // evaluate_node_expressions, so no node is touched.
    return {};
}

// The value of a grid index as the formulas see it.
float index_value(int32_t index, int32_t element_order) {
    if (element_order <= 1) return static_cast<float>(index);
    // For order 2, the indices 1, 2, 3 become 1, 1.5, 2: odd indices give whole numbers and the
    // ones between give halves.
    return static_cast<float>(index + 1) / static_cast<float>(element_order);
}

}  // namespace

// Works in place. A formula reads the arrays at its own node alone, and a node is visited once, so
// x = x * 2 doubles the old x everywhere and no result feeds into another node.
int evaluate_node_expressions(run::command_io& io, expression_state& st, node_target target, part_node_arrays& nodes,
                              const index_region& region, const node_program_view& program, int32_t element_order) {
    if (nodes.ni < 1 || nodes.nj < 1 || nodes.nk < 1) return 0;
    // The first factor is widened so that the products are formed in 64 bits; a grid of 2000 x
    // 2000 x 2000 nodes already exceeds 32.
    const auto total = static_cast<std::size_t>(static_cast<int64_t>(nodes.ni) * nodes.nj * nodes.nk);
    std::span<float> out = target_array(nodes, target);
    // The target and the status array must cover the grid, as they are indexed directly below. The
    // other arrays may be shorter, since read_entry supplies 0 for them.
    if (out.size() < total || nodes.status.size() < total) return 0;
    // The cut region can come out with a low bound above its high bound; the loops then do nothing
    // and the return value is 0.
    const int32_t i_low = std::max(region.i1, 1);
    const int32_t j_low = std::max(region.j1, 1);
    const int32_t k_low = std::max(region.k1, 1);
    const int32_t i_high = std::min(region.i2, nodes.ni);
    const int32_t j_high = std::min(region.j2, nodes.nj);
    const int32_t k_high = std::min(region.k2, nodes.nk);
    int errors = 0;
    for (int32_t i = i_low; i <= i_high; ++i) {
        for (int32_t j = j_low; j <= j_high; ++j) {
            for (int32_t k = k_low; k <= k_high; ++k) {
                // Zero-based entry of node (i, j, k). With ni = 4 and nj = 3, node (2, 3, 2) is at
                // 1 + 2 * 4 + 1 * 12 = 21.
                const auto index = static_cast<std::size_t>((i - 1) + static_cast<int64_t>(j - 1) * nodes.ni +
                                                            static_cast<int64_t>(k - 1) * nodes.ni * nodes.nj);
                const int32_t code = nodes.status[index];
                // A skipped node keeps its value and does not count as an error.
                if (code < -99 || code > -1) continue;
                point_values<float> p;
                p.x = read_entry(nodes.x, index);
                p.y = read_entry(nodes.y, index);
                p.z = read_entry(nodes.z, index);
                p.t1 = read_entry(nodes.t1, index);
                p.t2 = read_entry(nodes.t2, index);
                p.t3 = read_entry(nodes.t3, index);
                p.pramp = read_entry(nodes.pramp, index);
                p.i = index_value(i, element_order);
                p.j = index_value(j, element_order);
                p.k = index_value(k, element_order);
                // The test is on the position in the cut region, not on the first node evaluated:
                // when that corner is skipped for its status, the arguments act at no node.
                // Applying them at more nodes would set the generator again in the middle of the
                // sequence.
                const random_mode mode = (i == i_low && j == j_low && k == k_low) ? random_mode::apply_arguments
                                                                                  : random_mode::ignore_arguments;
                float result = 0.0f;
                const domain_error e =
                    run_formula(st.random, program, p, power_rule::whole_exponent_by_steps, mode, result);
                if (e == domain_error::none) {
                    out[index] = result;
                    continue;
                }
                // The count goes up before the comparison, so errors 1 to 10 are written and later
                // ones are just counted.
                if (++errors <= max_node_error_messages) {
                    run::write_message(io, std::string(node_error_message(e)) + run::format_integer(i, 4) + ",j=" +
                                               run::format_integer(j, 4) + ",k=" + run::format_integer(k, 4));
                }
            }
        }
    }
    // Exactly 10 errors give 10 messages and no summary; 11 errors give 10 messages and a summary
    // that says 11.
    if (errors > max_node_error_messages) {
        run::write_message(io, " warning - there were " + run::format_integer(errors, 8) + " edit expression errors");
    }
    return errors;
}

namespace {

// One evaluation of a curve or surface formula at (u, v), in float or double.
template <class Real>
bool evaluate_uv(run::command_io& io, expression_state& st, Real u, Real v, const node_program_view& program,
                 Real& result) {
    // Only u and v are filled in; the coordinates, indices and the other variables read as 0 in a
    // curve or surface formula.
    point_values<Real> p;
    p.u = u;
    p.v = v;
    Real r = 0;
    // The power rule here differs from the one for nodes and single points, so the same power can
    // succeed there and fail here. Random functions still draw and advance the shared state in st,
    // although their arguments are ignored.
    const domain_error e =
        run_formula(st.random, program, p, power_rule::negative_base_refused, random_mode::ignore_arguments, r);
    if (e != domain_error::none) {
        run::write_message(io, uv_error_message(e));
        return false;
    }
    result = r;
    return true;
}

}  // namespace

bool evaluate_uv_expression(run::command_io& io, expression_state& st, float u, float v,
                            const node_program_view& program, float& result) {
    return evaluate_uv<float>(io, st, u, v, program, result);
}

// The variables and the arithmetic are in doubles, but the constants of the program are stored as
// floats and are widened when pushed, so they carry float precision.
bool evaluate_uv_expression_64(run::command_io& io, expression_state& st, double u, double v,
                               const node_program_view& program, double& result) {
    return evaluate_uv<double>(io, st, u, v, program, result);
}

// For a single point. t1, t2, t3, pramp, u and v are not passed in and read as 0. The arguments of
// random functions are applied on each call, unlike in a region, where they act at one node at
// most.
bool evaluate_expression(run::command_io& io, expression_state& st, float& result, float x, float y, float z,
                         float i, float j, float k, const node_program_view& program) {
    point_values<float> p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.i = i;
    p.j = j;
    p.k = k;
    float r = 0.0f;
    const domain_error e = run_formula(st.random, program, p, power_rule::whole_exponent_by_steps,
                                       random_mode::apply_arguments, r);
    if (e != domain_error::none) {
        run::write_message(io, short_error_message(e));
        return false;
    }
    result = r;
    return true;
}

// The plain entry to run_formula: it writes no message and hands the domain error back, so
// reporting is up to the caller, who also chooses the power rule and the treatment of random
// arguments.
domain_error run_node_formula(random_draw_state& random, const node_program_view& program,
                              const node_formula_point& point, power_rule rule, random_arguments arguments,
                              float& result) {
    // Filled by position, so this list must keep the member order of point_values. All members are
    // floats, and a swapped pair would compile without complaint.
    const point_values<float> p{point.x,  point.y,  point.z,  point.i,     point.j, point.k,
                                point.t1, point.t2, point.t3, point.pramp, point.u, point.v};
    const random_mode mode = arguments == random_arguments::apply    ? random_mode::apply_arguments
                             : arguments == random_arguments::ignore ? random_mode::ignore_arguments
                                                                     : random_mode::store_unseeded;
    return run_formula(random, program, p, rule, mode, result);
}

}  // namespace hf::expr
