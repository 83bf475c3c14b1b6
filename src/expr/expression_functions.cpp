// Functions and operators of every expression evaluator, in 32-bit and
// 64-bit reals: one routine per operation, the domain checks, the power rules
// and the random generator.
#include "expr/expression_functions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace hf::expr {

namespace {

using enum program_word;

// Names are turned into operation words with their argument limits, and the words are then
// computed on operands through templates shared by the float and double entry points, so both
// widths follow the same rules. A failed operation returns its domain_error and leaves the result
// untouched. A word the templates do not handle returns none, also with the result untouched, so
// is_binary_word and is_unary_word are the way to tell beforehand. The random routines keep no
// state here: rand and norm advance the one generator in the caller's random_draw_state, and their
// arguments must be taken into it before the draw they are meant for.
constexpr int unlimited = -1;

// The names of the argument and logical programs; the node formulas know
// all but x, y and z.
constexpr std::array<function_entry, 26> function_table = {{
    {"abs", abs, 1, 1},       {"sqrt", sqrt, 1, 1},   {"exp", exp, 1, 1},     {"log", log, 1, 1},
    {"sin", sin, 1, 1},       {"cos", cos, 1, 1},     {"tan", tan, 1, 1},     {"asin", asin, 1, 1},
    {"mod", mod, 2, 2},       {"sign", sign, 2, 2},   {"max", max, 2, unlimited},
    {"min", min, 2, unlimited},                       {"sinh", sinh, 1, 1},   {"cosh", cosh, 1, 1},
    {"tanh", tanh, 1, 1},     {"log10", log10, 1, 1}, {"acos", acos, 1, 1},   {"atan", atan, 1, 1},
    {"atan2", atan2, 2, 2},   {"int", int_, 1, 1},    {"nint", nint, 1, 1},   {"rand", rand0, 0, 2},
    {"norm", norm0, 0, 3},    {"x", node_x, 3, 3},    {"y", node_y, 3, 3},    {"z", node_z, 3, 3},
}};

// These words stand in the function table for the argument and logical programs, and find_function
// uses this test to hide them from node formulas.
bool is_coordinate_function(program_word w) {
    return w == node_x || w == node_y || w == node_z;
}

// The ratio is a 32-bit constant widened to Real, so both widths draw the line at the same
// fraction.
template <typename Real>
constexpr Real zero_ratio() {
    return static_cast<Real>(zero_divisor_ratio);
}

// The test is relative to the dividend: for a = 1 a divisor of 1e-18 counts as zero, while for a =
// 1e-3 the limit is about 3.16e-21 and the same divisor is accepted. With a = 0 only an exact zero
// is refused.
template <typename Real>
bool divisor_is_zero(Real a, Real b) {
    return b == 0 || std::fabs(b) < std::fabs(a) * zero_ratio<Real>();
}

// Turns an overflow to infinity or a NaN into out_of_range. The result is assigned only after the
// test, so the caller's old value survives a failure.
template <typename Real>
domain_error checked(Real value, Real& result) {
    if (!std::isfinite(value)) return domain_error::out_of_range;
    result = value;
    return domain_error::none;
}

// a multiplied (n > 0) or divided (n < 0) |n| times into 1, each step
// rounded. The steps stop early once the value is fixed or only flips its
// sign, which gives the same result as running them all.
template <typename Real>
Real power_by_steps(Real a, int64_t n) {
    // With n = 0 no step runs and the result is 1. For a = 2 and n = -2 the steps give 0.5 and
    // then 0.25.
    Real x = 1;
    const int64_t steps = n < 0 ? -n : n;
    for (int64_t k = 0; k < steps; ++k) {
        const Real next = n > 0 ? x * a : x / a;
        // Also ends the loop soon after the value has overflowed to infinity or underflowed to
        // zero, which matters since n can be close to 2^31.
        if (next == x) return next;
        // From here on the sign alternates, so the parity of the remaining steps decides it. For a
        // = -1 and n = 4 the first step gives -1 with 3 steps left, which is odd, so the result is
        // 1.
        if (next == -x) return ((steps - k - 1) % 2 == 0) ? next : -next;
        x = next;
    }
    return x;
}

// Both rules give 0 for a zero base whatever the exponent, so 0 to the power 0 is 0 and a negative
// exponent is no division by zero. They differ for a negative base: (-2)^3 is -8 by steps and
// negative_power under negative_base_refused.
template <typename Real>
domain_error power(Real a, Real b, power_rule rule, Real& result) {
    if (rule == power_rule::negative_base_refused) {
        if (a < 0) return domain_error::negative_power;
        if (a == 0) {
            result = 0;
            return domain_error::none;
        }
        return checked(static_cast<Real>(std::pow(a, b)), result);
    }
    // Must come before the step loop, which would give 1 for a zero exponent and divide by zero
    // for a negative one.
    if (a == 0) {
        result = 0;
        return domain_error::none;
    }
    // The bound keeps the conversion to int64_t defined and the number of steps below 2^31. A
    // larger whole exponent goes on to pow, and with a negative base it is refused like a
    // fractional one.
    if (std::trunc(b) == b && std::fabs(b) < static_cast<Real>(2147483648.0)) {
        return checked(power_by_steps(a, static_cast<int64_t>(b)), result);
    }
    if (a < 0) return domain_error::negative_power;
    return checked(static_cast<Real>(std::pow(a, b)), result);
}

// Relations and logical operators yield 1 or 0 as a real, so their results can be operands of
// further arithmetic.
template <typename Real>
Real truth(bool value) {
    return value ? Real(1) : Real(0);
}

// Only the operations that can leave the range of Real for finite operands pass through checked;
// the others write the result directly. The cases here and the list in is_binary_word must be
// changed together.
template <typename Real>
domain_error binary(program_word word, Real a, Real b, power_rule rule, Real& result) {
    switch (word) {
    case add: return checked(static_cast<Real>(a + b), result);
    case subtract: return checked(static_cast<Real>(a - b), result);
    case multiply: return checked(static_cast<Real>(a * b), result);
    case divide:
        // The divisor test comes first, so that a near-zero divisor is reported as
        // division_by_zero and not as out_of_range.
        if (divisor_is_zero(a, b)) return domain_error::division_by_zero;
        return checked(static_cast<Real>(a / b), result);
    case power_stars:
    case power_caret: return power(a, b, rule, result);
    case mod: {
        if (divisor_is_zero(a, b)) return domain_error::modulo_by_zero;
        // The quotient is cut toward zero, so the remainder takes the sign of a: for -7 and 3 it
        // is -2, the product is -6 and the result is -1.
        const Real quotient = std::trunc(static_cast<Real>(a / b));
        const Real product = quotient * b;
        return checked(static_cast<Real>(a - product), result);
    }
    // The size of a with the sign of b; b = 0 counts as positive, so a = -3 and b = 0 give 3.
    case sign: result = b >= 0 ? std::fabs(a) : -std::fabs(a); return domain_error::none;
    case atan2:
        // Both operands zero give the angle 0 and not an error. This case must precede the next
        // one, whose test would also hold and give 90.
        if (a == 0 && b == 0) {
            result = 0;
        } else if (std::fabs(b) <= std::fabs(a) * zero_ratio<Real>()) {
            result = std::copysign(Real(90), a);
        } else {
            // The signs of both operands choose the quadrant: a = 1 and b = -1 give about 135
            // degrees.
            const Real radians = std::atan2(a, b);
            result = radians * static_cast<Real>(radians_to_degrees);
        }
        return domain_error::none;
    case greater: result = truth<Real>(a > b); return domain_error::none;
    case less: result = truth<Real>(a < b); return domain_error::none;
    case greater_equal: result = truth<Real>(a >= b); return domain_error::none;
    case less_equal: result = truth<Real>(a <= b); return domain_error::none;
    // Equality is exact, with no tolerance for rounding.
    case equal: result = truth<Real>(a == b); return domain_error::none;
    case not_equal: result = truth<Real>(a != b); return domain_error::none;
    case logical_or: result = truth<Real>(a != 0 || b != 0); return domain_error::none;
    case logical_and: result = truth<Real>(a != 0 && b != 0); return domain_error::none;
    // Any nonzero operand counts as true, so 2 and 5 are equivalent although they are not equal.
    case equivalent: result = truth<Real>((a != 0) == (b != 0)); return domain_error::none;
    case exclusive_or: result = truth<Real>((a != 0) != (b != 0)); return domain_error::none;
    default: return domain_error::none;
    }
}

template <typename Real>
domain_error unary(program_word word, Real v, Real& result) {
    // Angles are in degrees on the outside: the argument of sin, cos and tan is converted before
    // the call and the result of asin, acos and atan after it.
    const auto to_radians = [](Real d) { return static_cast<Real>(d * static_cast<Real>(degrees_to_radians)); };
    const auto to_degrees = [](Real r) { return static_cast<Real>(r * static_cast<Real>(radians_to_degrees)); };
    switch (word) {
    // The std:: prefix is needed in these cases, because the bare names are the program_word
    // enumerators.
    case abs: result = std::fabs(v); return domain_error::none;
    case sqrt:
        if (v < 0) return domain_error::sqrt_domain;
        result = std::sqrt(v);
        return domain_error::none;
    case exp: return checked(static_cast<Real>(std::exp(v)), result);
    case log:
        if (v <= 0) return domain_error::log_domain;
        result = std::log(v);
        return domain_error::none;
    case log10:
        if (v <= 0) return domain_error::log_domain;
        result = std::log10(v);
        return domain_error::none;
    case sin: result = std::sin(to_radians(v)); return domain_error::none;
    case cos: result = std::cos(to_radians(v)); return domain_error::none;
    // Near 90 degrees the tangent grows without bound, so unlike sin and cos it goes through
    // checked.
    case tan: return checked(static_cast<Real>(std::tan(to_radians(v))), result);
    case asin:
        if (std::fabs(v) > 1) return domain_error::arcsin_domain;
        result = to_degrees(std::asin(v));
        return domain_error::none;
    case acos:
        if (std::fabs(v) > 1) return domain_error::arccos_domain;
        result = to_degrees(std::acos(v));
        return domain_error::none;
    case atan: result = to_degrees(std::atan(v)); return domain_error::none;
    case sinh: return checked(static_cast<Real>(std::sinh(v)), result);
    case cosh: return checked(static_cast<Real>(std::cosh(v)), result);
    case tanh: result = std::tanh(v); return domain_error::none;
    case int_: result = std::trunc(v); return domain_error::none;
    case nint:
        // Halves are rounded away from zero by treating the two signs as mirror images: 2.5 gives
        // floor(3.0) = 3 and -2.5 gives -floor(3.0) = -3.
        result = v >= 0 ? std::floor(static_cast<Real>(v + Real(0.5))) : -std::floor(static_cast<Real>(Real(0.5) - v));
        return domain_error::none;
    case logical_not: result = truth<Real>(v == 0); return domain_error::none;
    default: return domain_error::none;
    }
}

}  // namespace

// Only the first name_length characters of name are compared, and the case of the letters counts.
// The returned pointer refers to the constant table and stays valid for the whole run.
const function_entry* find_function(std::string_view name, bool node_functions) {
    const std::string_view key = name.substr(0, std::min<std::size_t>(name.size(), name_length));
    for (const function_entry& e : function_table) {
        if (e.name != key) continue;
        if (node_functions && is_coordinate_function(e.word)) return nullptr;
        return &e;
    }
    return nullptr;
}

// A base other than rand0 is taken as norm. The clamp keeps the index inside the array but is no
// check of the count: 5 arguments of norm would give norm3, so the limits of the table entry have
// to be applied separately.
program_word random_word_for(program_word base, int arguments) {
    if (base == rand0) {
        constexpr std::array<program_word, 3> words = {rand0, rand1, rand2};
        return words[static_cast<std::size_t>(std::clamp(arguments, 0, 2))];
    }
    constexpr std::array<program_word, 4> words = {norm0, norm1, norm2, norm3};
    return words[static_cast<std::size_t>(std::clamp(arguments, 0, 3))];
}

domain_error apply_binary(program_word word, float a, float b, power_rule rule, float& result) {
    return binary(word, a, b, rule, result);
}

domain_error apply_binary(program_word word, double a, double b, power_rule rule, double& result) {
    return binary(word, a, b, rule, result);
}

domain_error apply_unary(program_word word, float v, float& result) {
    return unary(word, v, result);
}

domain_error apply_unary(program_word word, double v, double& result) {
    return unary(word, v, result);
}

// Lists exactly the words that binary computes. max and min are absent, since they take a variable
// number of operands.
bool is_binary_word(program_word word) {
    switch (word) {
    case add: case subtract: case multiply: case divide: case power_stars: case power_caret:
    case mod: case sign: case atan2: case greater: case less: case greater_equal: case less_equal:
    case equal: case not_equal: case logical_or: case logical_and: case equivalent: case exclusive_or:
        return true;
    default: return false;
    }
}

bool is_unary_word(program_word word) {
    switch (word) {
    case abs: case sqrt: case exp: case log: case log10: case sin: case cos: case tan: case asin:
    case acos: case atan: case sinh: case cosh: case tanh: case int_: case nint: case logical_not:
        return true;
    default: return false;
    }
}

// Once the flag is set, later calls do nothing, so a changed seed value does not restart the
// sequence.
void seed_random_once(random_draw_state& r) {
    if (r.random_seeded != 0) return;
    r.random_seeded = 1;
    // The bit pattern of the float is the starting word, not its numeric value, so seeds that
    // differ by a fraction start differently too.
    r.random_word = std::bit_cast<int32_t>(r.random_seed_value);
    (void)next_random(r);
}

// Seeds itself when no seeding has happened, but without the extra draw that seed_random_once
// discards. With the same seed value, a first draw made this way therefore starts one value
// earlier in the sequence.
float next_random(random_draw_state& r) {
    if (r.random_seeded == 0) {
        r.random_seeded = 1;
        r.random_word = std::bit_cast<int32_t>(r.random_seed_value);
    }
    // Unsigned arithmetic makes the overflow wrap modulo 2^32, where signed arithmetic would be
    // undefined. From word 0 the next word is 453816693, which gives about 0.2113 after the
    // division by 2^31.
    const uint32_t w = static_cast<uint32_t>(r.random_word) * 2147437301u + 453816693u;
    r.random_word = static_cast<int32_t>(w & 0x7fffffffu);  // a negative word gets 2^31 added
    return static_cast<float>(static_cast<double>(r.random_word) / 2147483648.0);
}

// Centres the draw on the offset: u = 0.25 with an offset of 10 gives 9.75.
float draw_uniform(random_draw_state& r) {
    const float u = next_random(r);
    const float shifted = u + r.random_offset;
    return shifted - 0.5f;
}

// The sum of 20 uniform draws is roughly normal, and starting at -10 takes away its expected value
// of 20 * 0.5. Its standard deviation is about 1.29, the root of 20/12, so the scale is a factor
// and not the deviation itself. Each call moves the generator on by 20 values.
float draw_normal(random_draw_state& r) {
    float sum = -10.0f;
    for (int k = 0; k < 20; ++k) sum += next_random(r);
    const float scaled = r.random_scale * sum;
    return scaled + r.random_offset;
}

// The draw itself is the same 32-bit value that draw_uniform would get; only the shift is computed
// in 64 bits.
double draw_uniform_64(random_draw_state& r) {
    const double u = next_random(r);
    return u + static_cast<double>(r.random_offset) - 0.5;
}

// Consumes 20 draws as draw_normal does, so both widths leave the generator in the same state.
double draw_normal_64(random_draw_state& r) {
    double sum = -10.0;
    for (int k = 0; k < 20; ++k) sum += next_random(r);
    return static_cast<double>(r.random_scale) * sum + static_cast<double>(r.random_offset);
}

int random_argument_count(program_word word) {
    switch (word) {
    case rand1: case norm1: return 1;
    case rand2: case norm2: return 2;
    case norm3: return 3;
    default: return 0;
    }
}

bool is_random_word(program_word word) {
    return word == rand0 || word == rand1 || word == rand2 || is_normal_word(word);
}

bool is_normal_word(program_word word) {
    return word == norm0 || word == norm1 || word == norm2 || word == norm3;
}

// A count that does not fit the word is ignored without an error, and so is a word without
// arguments; nothing is stored or seeded then. The array must hold count values.
void take_random_arguments(random_draw_state& r, program_word word, const float* arguments, int count) {
    if (count != random_argument_count(word) || count == 0) return;
    // The arguments in the order written: seed, then offset (rand) or mean
    // (norm), then the scale of norm.
    r.random_seed_value = arguments[0];
    // rand and norm share this offset, and values not given keep their earlier setting. After rand
    // with seed 5 and offset 1, a later rand without arguments is still centred on 1.
    if (count >= 2) r.random_offset = arguments[1];
    if (count >= 3) r.random_scale = arguments[2];
    // Must follow the storing of the seed value, which it reads. If the generator is already
    // seeded, the new offset and scale take effect but the new seed does not.
    seed_random_once(r);
}

// Returns a view of a string literal, so it stays valid for the whole run; none gives an empty
// view.
std::string_view argument_error_message(domain_error e) {
    switch (e) {
    case domain_error::division_by_zero: return " error - in expression, division by zero";
    case domain_error::negative_power: return " error - in expression, exponentiation of a negative number";
    case domain_error::modulo_by_zero: return " error - in expression,  modulo by zero";
    case domain_error::arcsin_domain: return " error - in expression, number not in domain of arcsin";
    case domain_error::arccos_domain: return " error - in expression, number not in domain of arccos";
    case domain_error::log_domain: return " error - in expression, logarithm of non-positive number";
    case domain_error::sqrt_domain: return " error - in expression, square root of negative number";
    case domain_error::out_of_range: return " error - in expression, result out of range of a real";
    case domain_error::malformed: return " error - illegal result operand in expression";
    case domain_error::none: break;
    }
    return {};
}

// The texts end in "i=" so that the caller can append the node's indices directly.
std::string_view node_error_message(domain_error e) {
    switch (e) {
    case domain_error::division_by_zero: return " error -  division by zero at node i=";
    case domain_error::negative_power: return " error - exponentiation of negative number at node i=";
    case domain_error::modulo_by_zero: return " error - modulo by zero at node i=";
    case domain_error::arcsin_domain: return " error - number not in domain of arcsin at node i=";
    case domain_error::arccos_domain: return " error - number not in domain of arccos at node i=";
    case domain_error::log_domain: return " error - logarithm of non-positive number at node i=";
    case domain_error::sqrt_domain: return " error - square root of negative number at node i=";
    case domain_error::out_of_range: return " error - result out of range at node i=";
    case domain_error::malformed: return " error - illegal result operand at node i=";
    case domain_error::none: break;
    }
    return {};
}

std::string_view uv_error_message(domain_error e) {
    switch (e) {
    case domain_error::division_by_zero: return " error -  division by zero in surface evaluation";
    case domain_error::negative_power: return " error - exponentiation of negative number in surface evaluation";
    case domain_error::modulo_by_zero: return " error - modulo by zero at node in surface evaluation";
    case domain_error::arcsin_domain: return " error - number not in domain of arcsin in surafce evaluation";
    case domain_error::arccos_domain: return " error - number not in domain of arccos in surface evaluation";
    case domain_error::log_domain: return " error - logarithm of non-positive number in surface evaluation";
    case domain_error::sqrt_domain: return " error - square root of negative number in surface evaluation";
    case domain_error::out_of_range: return " error - result out of range in surface evaluation";
    case domain_error::malformed: return " error - illegal result operand in surface evaluation";
    case domain_error::none: break;
    }
    return {};
}

std::string_view short_error_message(domain_error e) {
    switch (e) {
    case domain_error::division_by_zero: return " error -  division by zero";
    case domain_error::negative_power: return " error - exponentiation of negative number";
    case domain_error::modulo_by_zero: return " error - modulo by zero";
    case domain_error::arcsin_domain: return " error - number not in domain of arcsin";
    case domain_error::arccos_domain: return " error - number not in domain of arccos";
    case domain_error::log_domain: return " error - logarithm of non-positive number";
    case domain_error::sqrt_domain: return " error - square root of negative number";
    case domain_error::out_of_range: return " error - result out of range";
    case domain_error::malformed: return " error - illegal result operand in expression";
    case domain_error::none: break;
    }
    return {};
}

}  // namespace hf::expr
