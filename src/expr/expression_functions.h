// Functions and operators of every expression evaluator: the argument and
// logical programs and the node, curve and surface formulas all compute each
// operation here, so that they agree on every value, domain check and random
// draw. Nothing here writes a message: failures come back as domain_error and
// each evaluator words its own message from the tables below.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/expression_state.h"

namespace hf::expr {

inline constexpr float degrees_to_radians = 0.017453292f;
inline constexpr float radians_to_degrees = 57.29578f;
// A divisor counts as zero when it is below this fraction of the dividend.
inline constexpr float zero_divisor_ratio = 3.16e-18f;

enum class domain_error : int {
    none,
    division_by_zero,
    negative_power,
    modulo_by_zero,
    arcsin_domain,
    arccos_domain,
    log_domain,
    sqrt_domain,
    out_of_range,  // a result beyond the range of the real type
    malformed,     // a program that no compiler makes (operands missing)
};

// The power of the argument programs and the node formulas takes a whole
// exponent by repeated multiplication and refuses only a negative base with
// a fractional exponent; the curve and surface formulas refuse every
// negative base.
enum class power_rule : int { whole_exponent_by_steps, negative_base_refused };

// A function name of the formulas (first 8 characters compared).
struct function_entry {
    std::string_view name;
    program_word word;     // rand and norm: rand0 and norm0, the count picks the rest
    int min_arguments;
    int max_arguments;     // -1: no upper limit (max, min)
};

// The entry of the function named name, or nullptr. node_functions: true
// for the names of node formulas (no x, y, z functions).
[[nodiscard]] const function_entry* find_function(std::string_view name, bool node_functions);

// The word of rand or norm with the given number of arguments.
[[nodiscard]] program_word random_word_for(program_word base, int arguments);

// Operations of two operands (+ - * / ** ^ mod sign atan2, relations and
// logical operators) on the earlier operand a and the later b.
[[nodiscard]] domain_error apply_binary(program_word word, float a, float b, power_rule rule, float& result);
[[nodiscard]] domain_error apply_binary(program_word word, double a, double b, power_rule rule, double& result);

// Functions of one operand and the negation.
[[nodiscard]] domain_error apply_unary(program_word word, float v, float& result);
[[nodiscard]] domain_error apply_unary(program_word word, double v, double& result);

// True when word takes two operands / one operand in apply_binary / apply_unary.
[[nodiscard]] bool is_binary_word(program_word word);
[[nodiscard]] bool is_unary_word(program_word word);

// Random values. seed_random_once seeds the generator from the bits of
// random_seed_value the first time in the life of the program; next_random
// draws u in [0, 1).
void seed_random_once(random_draw_state& r);
[[nodiscard]] float next_random(random_draw_state& r);
// rand: u + offset - 0.5; norm: scale * (20 draws - 10) + offset.
[[nodiscard]] float draw_uniform(random_draw_state& r);
[[nodiscard]] float draw_normal(random_draw_state& r);
[[nodiscard]] double draw_uniform_64(random_draw_state& r);
[[nodiscard]] double draw_normal_64(random_draw_state& r);
// Takes the arguments of rand1, rand2, norm1..norm3 (in the order written)
// into the state and seeds once.
void take_random_arguments(random_draw_state& r, program_word word, const float* arguments, int count);
[[nodiscard]] int random_argument_count(program_word word);  // 0 for other words
[[nodiscard]] bool is_random_word(program_word word);
[[nodiscard]] bool is_normal_word(program_word word);

// Messages of a domain error: argument programs (" error - in expression,
// ..."), node formulas (followed by the node's indices), curve and surface
// formulas, and the short form.
[[nodiscard]] std::string_view argument_error_message(domain_error e);
[[nodiscard]] std::string_view node_error_message(domain_error e);
[[nodiscard]] std::string_view uv_error_message(domain_error e);
[[nodiscard]] std::string_view short_error_message(domain_error e);

}  // namespace hf::expr
