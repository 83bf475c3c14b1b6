// The shared functions and operators: the power rules, the zero-divisor test,
// the random generator and the messages of the domain errors.
#include "expr/expression_functions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace hf::expr {
namespace {

// The power of a whole exponent, one rounded step at a time.
float power_by_every_step(float a, int n) {
    // The reference result, rounded to float after each step. A negative exponent divides once per
    // step instead of inverting the finished product, because the two can differ in the last
    // digits. An exponent of 0 runs no step and gives 1.
    float x = 1.0f;
    for (int k = 0; k < (n < 0 ? -n : n); ++k) x = n > 0 ? x * a : x / a;
    return x;
}

// The power may take short cuts, but it must give the same float as the plain loop, so results are
// compared for equality and not within a tolerance.
TEST(ExpressionFunctions, WholePowersMatchTheStepByStepProduct) {
    // The two bases next to 1 change slowly, so rounding can build up over many steps. -1 checks
    // the sign for odd and even exponents, and 1e-20 leaves the float range in either direction
    // after a few steps.
    const float bases[] = {1.0000001f, 0.9999999f, -1.0f, 1.5f, -0.5f, 3.0f, 1e-20f};
    const int exponents[] = {1, 2, 7, 64, -3, -129, 5000, 200001};
    for (float a : bases) {
        for (int n : exponents) {
            SCOPED_TRACE(::testing::Message() << a << " ** " << n);
            float r = 0;
            // The exponent goes in as a float. 200001 is well below 2**24, so it is still exact
            // and counts as a whole number.
            const domain_error e =
                apply_binary(program_word::power_stars, a, static_cast<float>(n), power_rule::whole_exponent_by_steps, r);
            const float expected = power_by_every_step(a, n);
            // A product that overflows, such as 3**5000, must be reported as out of range, and r
            // is then not looked at. One that sinks to 0, such as 1e-20**7, is finite and is
            // expected here as a plain 0 without an error.
            if (!std::isfinite(expected)) {
                EXPECT_EQ(e, domain_error::out_of_range);
            } else {
                ASSERT_EQ(e, domain_error::none);
                EXPECT_EQ(r, expected);
            }
        }
    }
}

TEST(ExpressionFunctions, PowerRules) {
    struct power_case {
        float a, b;
        power_rule rule;
        domain_error error;
        float result;
    };
    // The rules differ for a negative base. By steps, -2 to the power 2 is 4 and only a fractional
    // exponent such as 0.5 is an error; the other rule refuses the negative base even when the
    // exponent is whole.
    constexpr auto steps = power_rule::whole_exponent_by_steps;
    constexpr auto refused = power_rule::negative_base_refused;
    // A base of 0 gives 0 for the exponents 0 and -1 too, so it is neither 1 nor a division by
    // zero. A base of 2 with exponent 0 gives the usual 1.
    const power_case cases[] = {
        {0, 0, steps, domain_error::none, 0},          {0, -1, refused, domain_error::none, 0},
        {-2, 2, steps, domain_error::none, 4},         {-2, 2, refused, domain_error::negative_power, 0},
        {-8, 0.5f, steps, domain_error::negative_power, 0}, {4, 0.5f, refused, domain_error::none, 2},
        {2, 0, steps, domain_error::none, 1},          {10, 39, steps, domain_error::out_of_range, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " ** " << c.b);
        float r = 0;
        // Uses the caret word where the test above uses the stars, so both spellings of the power
        // are run through the same function.
        EXPECT_EQ(apply_binary(program_word::power_caret, c.a, c.b, c.rule, r), c.error);
        // After an error the content of r is not part of what is promised, so the 0 in those rows
        // is just a filler.
        if (c.error == domain_error::none) {
            EXPECT_EQ(r, c.result);
        }
    }
}

// The test for a zero divisor is relative to the dividend. 1e20/1e-3 would be 1e23, which fits a
// float, yet it is refused; 1/1e-17 has a far smaller divisor but a ratio of 1e17 and passes.
// Modulo follows the same rule with its own error.
TEST(ExpressionFunctions, DivisorsNegligibleAgainstTheDividendCountAsZero) {
    float r = 0;
    EXPECT_EQ(apply_binary(program_word::divide, 1e20f, 1e-3f, power_rule::whole_exponent_by_steps, r),
              domain_error::division_by_zero);
    EXPECT_EQ(apply_binary(program_word::mod, 1e20f, 1e-3f, power_rule::whole_exponent_by_steps, r),
              domain_error::modulo_by_zero);
    EXPECT_EQ(apply_binary(program_word::divide, 1.0f, 1e-17f, power_rule::whole_exponent_by_steps, r),
              domain_error::none);
}

TEST(ExpressionFunctions, RandomGeneratorFollowsItsRecurrence) {
    random_draw_state r;
    r.random_seed_value = 5.0f;
    seed_random_once(r);
    // The generator starts from the bit pattern of the float seed, not from its value: 5.0f is
    // 0x40a00000.
    uint32_t w = std::bit_cast<uint32_t>(5.0f);
    w = (w * 2147437301u + 453816693u) & 0x7fffffffu;  // the discarded draw
    // Unsigned arithmetic wraps at 2**32 and the mask keeps the low 31 bits, so each step is exact
    // modulo 2**31 and the test can repeat the sequence without the generator.
    w = (w * 2147437301u + 453816693u) & 0x7fffffffu;
    // The division is done in double and rounded to float once. Dividing in float would round w
    // first and might miss the expected value.
    EXPECT_EQ(next_random(r), static_cast<float>(static_cast<double>(w) / 2147483648.0));

    r.random_seed_value = 9.0f;
    // The new seed 9 has no effect, because the state is already seeded. The next draw continues
    // the sequence from 5, which is why w is simply advanced once more below.
    seed_random_once(r);  // seeded once in the life of the state
    w = (w * 2147437301u + 453816693u) & 0x7fffffffu;
    EXPECT_EQ(next_random(r), static_cast<float>(static_cast<double>(w) / 2147483648.0));

    // rand2 sets the offset that norm then uses as its mean.
    const float arguments[] = {1.0f, 100.0f};
    // The offset comes from the second argument, 100, and not from the first, 1.
    take_random_arguments(r, program_word::rand2, arguments, 2);
    EXPECT_EQ(r.random_offset, 100.0f);
    const float n = draw_normal(r);
    // The limits lie 10 either side of the mean. The state began from a fixed seed, so the draw is
    // the same in each run and the test does not fail by chance.
    EXPECT_GT(n, 90.0f);
    EXPECT_LT(n, 110.0f);
}

}  // namespace
}  // namespace hf::expr

namespace hf::expr {
namespace {

// Every domain error in the four forms of its message: the evaluator of
// argument expressions, of node formulas (the indices follow), of surface
// and curve formulas, and of the single expressions.
struct domain_message_case {
    domain_error error;
    // The texts carry no line end, and the node form stops at "i=" so that the indices can be
    // added.
    std::string_view argument, node, uv, single;
};
// Messages are compared whole, down to single and double blanks, so a change to a text in the
// program needs the same change in its row. The row for none requires an empty text from all four
// functions.
constexpr domain_message_case domain_message_cases[] = {
    {domain_error::division_by_zero, " error - in expression, division by zero",
     " error -  division by zero at node i=", " error -  division by zero in surface evaluation",
     " error -  division by zero"},
    {domain_error::negative_power, " error - in expression, exponentiation of a negative number",
     " error - exponentiation of negative number at node i=",
     " error - exponentiation of negative number in surface evaluation",
     " error - exponentiation of negative number"},
    {domain_error::modulo_by_zero, " error - in expression,  modulo by zero", " error - modulo by zero at node i=",
     " error - modulo by zero at node in surface evaluation", " error - modulo by zero"},
    {domain_error::arcsin_domain, " error - in expression, number not in domain of arcsin",
     " error - number not in domain of arcsin at node i=",
     " error - number not in domain of arcsin in surafce evaluation", " error - number not in domain of arcsin"},
    {domain_error::arccos_domain, " error - in expression, number not in domain of arccos",
     " error - number not in domain of arccos at node i=",
     " error - number not in domain of arccos in surface evaluation", " error - number not in domain of arccos"},
    {domain_error::log_domain, " error - in expression, logarithm of non-positive number",
     " error - logarithm of non-positive number at node i=",
     " error - logarithm of non-positive number in surface evaluation",
     " error - logarithm of non-positive number"},
    {domain_error::sqrt_domain, " error - in expression, square root of negative number",
     " error - square root of negative number at node i=",
     " error - square root of negative number in surface evaluation", " error - square root of negative number"},
    {domain_error::out_of_range, " error - in expression, result out of range of a real",
     " error - result out of range at node i=", " error - result out of range in surface evaluation",
     " error - result out of range"},
    {domain_error::malformed, " error - illegal result operand in expression",
     " error - illegal result operand at node i=", " error - illegal result operand in surface evaluation",
     " error - illegal result operand in expression"},
    {domain_error::none, "", "", "", ""},
};

TEST(ExpressionFunctions, DomainErrorsHaveTheirMessageInEveryEvaluator) {
    for (const domain_message_case& c : domain_message_cases) {
        // The cast lets the trace show the number of the failing error.
        SCOPED_TRACE(static_cast<int>(c.error));
        EXPECT_EQ(argument_error_message(c.error), c.argument);
        EXPECT_EQ(node_error_message(c.error), c.node);
        EXPECT_EQ(uv_error_message(c.error), c.uv);
        EXPECT_EQ(short_error_message(c.error), c.single);
    }
}

}  // namespace
}  // namespace hf::expr
