// Node, curve and surface expressions: the code lists of the compiler, its
// statuses and reading, and the four evaluators.
#include "expr/node_expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/argument_expression.h"
#include "expr/expression_functions.h"
#include "expr/node_expression_evaluator.h"
#include "expr/parameters.h"
#include "expression_fixture.h"

namespace hf::expr {
namespace {

using testing_support::captured_output;
using testing_support::expression_run;

using program_320 = node_expression_program<max_node_program_items>;

// Status, error position and program are kept together so that a test can check all three after
// one compile, including that a failed compile leaves no program.
struct compiled {
    int status = 0;
    int position = 0;
    program_320 program;
};

// Compiles the formula that starts at column `from` of the first line.
compiled compile(expression_run& run, int from = 1,
                 std::span<const std::string_view> variables = coordinate_formula_variables) {
    // The line must be read before the column is set, because `from` counts columns in the line
    // just read. The column starts at 1, so 4 in "x = 2*i" is the blank after the equals sign.
    run.next_line();
    run.io().input.next_column = from;
    compiled c;
    c.status = compile_node_expression(run.io(), *run.st, variables, c.program, c.position);
    return c;
}

// The program as text: code names, constants in parentheses.
std::string listing(const program_320& p) {
    std::string out;
    for (int e = 0; e < p.count; ++e) {
        const auto k = static_cast<std::size_t>(e);
        // Code 1 is a constant whose value sits at the same index in constants. It is printed as a
        // whole number, so a formula with a constant such as 2.5 would be listed as 2.
        if (p.codes[k] == 1) {
            out += std::to_string(static_cast<int>(p.constants[k])) + " ";
            continue;
        }
        const std::string_view name = node_code_name(p.codes[k]);
        // Only the part of the name before its first blank is used. Without a blank, find gives
        // npos and substr takes the whole name.
        out += std::string(name.substr(0, name.find(' ')));
        // An entry other than a constant may carry a number too: max(x,y,z) stores its argument
        // count and lists as max(3). Zero is left out, so a plain operator shows its name alone.
        if (p.constants[k] != 0) out += "(" + std::to_string(static_cast<int>(p.constants[k])) + ")";
        out += " ";
    }
    return out;
}

node_program_view view(const program_320& p) {
    return {p.codes, p.constants, p.count};
}

TEST(NodeExpression, CompilesToCodeLists) {
    struct code_case {
        std::string_view text;
        std::string_view codes;
    };
    // The lists are in postfix order. A leading minus becomes a product with -1 that is applied
    // last, so -x**2 is -1 x 2 ** * and squares x before changing its sign. A function without
    // parentheses takes just the next operand: "sin x+1" adds 1 to the sine, and "sqrt 2*x"
    // multiplies the root of 2 by x.
    const code_case cases[] = {
        {"-x**2", "-1 x 2 ** * "},          {"x+2*y", "x 2 y * + "},
        {"max(x,y,z)", "x y z max(3) "},    {"x+rand", "x rand0 + "},
        {"2*rand+1", "2 rand0 * 1 + "},     {"sin x+1", "x sin 1 + "},
        {"sqrt 2*x", "2 sqrt x * "},        {"2*(-x)", "2 -1 x * * "},
        {"norm(1,5,2)", "1 5 2 norm3 "},    {"rand(7)", "7 rand1 "},
        {"pramp+t1-t3/k", "pramp t1 + t3 k / - "}, {"a**b*c", ""},
        {"%w*i", "4 i * "},                 {"x^2", "x 2 ^ "},
        {"2*3**2", "2 3 2 ** * "},          {"2**3*2", "2 3 ** 2 * "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_run run(c.text);
        // Each case has its own run and state, so w has to be defined again each time. "%w*i" then
        // compiles to the constant 4 and not to a reference to w.
        ASSERT_EQ(set_parameter(run.io(), *run.st, "w", 4.0f, 4, "b"), 0);
        const compiled r = compile(run);
        // An empty code list marks a text that must be refused.
        if (c.codes.empty()) {
            EXPECT_EQ(r.status, compile_illegal_symbol);  // a, b, c are no variables
            continue;
        }
        ASSERT_EQ(r.status, compile_ok);
        EXPECT_EQ(listing(r.program), c.codes);
        // A formula that uses up its line leaves the column at 81, however short the text is.
        EXPECT_EQ(run.io().input.next_column, 81);
    }
}

TEST(NodeExpression, CompileStatuses) {
    struct status_case {
        std::string_view text;
        int status;
        int position;
        int next_column;  // after the compile
    };
    // Positions count from 1 and point at the offending symbol: the * of "x+*y" is at 3 and the
    // closing parenthesis of "max(x)" at 6. If something is missing at the end, the position is
    // one past the text, as with 3 for "(x" and 4 for "sin". In "x+ ; y = 3" the semicolon at 4 is
    // reported, yet the column moves on to the y at 6, so the next command can still be read after
    // the error.
    const status_case cases[] = {
        {"(x", 5, 3, 81},    {"x)", 6, 2, 81},         {"x y", 6, 3, 81},     {"x+*y", 7, 3, 81},
        {"+x", 7, 1, 81},     {"max(x)", 2, 6, 81},     {"mod(x,y,z)", 2, 10, 81},
        {"q+1", 3, 1, 81},    {"2*-x", 7, 3, 81},       {"x**-1", 7, 4, 81},   {"x--1", 7, 3, 81},
        {"rand()", 7, 6, 81}, {"x+ ; y = 3", 7, 4, 6},  {"u", 3, 1, 81},       {"sin", 7, 4, 81},
        {"sin cos x", 7, 5, 81},                        {"(x, y)", 6, 3, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_run run(c.text);
        const compiled r = compile(run);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(run.io().input.next_column, c.next_column);
        // A failed compile must leave an empty program, not the entries gathered before the error.
        EXPECT_EQ(r.program.count, 0);
    }
}

TEST(NodeExpression, SemicolonLeavesTheRestOfTheLine) {
    expression_run run("x = 2*i ; y = 3");
    const compiled r = compile(run, 4);
    ASSERT_EQ(r.status, compile_ok);
    EXPECT_EQ(listing(r.program), "2 i * ");
    EXPECT_EQ(run.io().input.next_column, 11);  // the "y" of the next command
}

TEST(NodeExpression, ContinuesOnLaterLines) {
    // Nothing follows the equals sign, so the formula is looked for further down, past the empty
    // line and the comment line. The & joins the line after it and drops the rest of its own. The
    // line with pramp has no &, so "next" stays unread.
    expression_run run("x =\n\nc comment\n 2*x &  ignored\n + pramp\nnext");
    const compiled r = compile(run, 4);
    ASSERT_EQ(r.status, compile_ok);
    EXPECT_EQ(listing(r.program), "2 x * pramp + ");
    EXPECT_EQ(run.io().input.next_column, 81);
}

TEST(NodeExpression, ErrorDropsTheContinuedLines) {
    expression_run run("x y & more\n still skipped\nnext");
    const compiled r = compile(run);
    EXPECT_EQ(r.status, compile_missing_operator);
    EXPECT_EQ(run.io().input.line_number, 2);
    EXPECT_EQ(run.io().input.next_column, 81);
}

TEST(NodeExpression, VariablesComeFromTheCallersList) {
    expression_run run("u*v+longnamexx");
    const std::array<std::string_view, 3> names = {"u", "v", "longnameyy"};
    const compiled r = compile(run, 1, names);
    EXPECT_EQ(r.status, compile_illegal_symbol);  // a listed name without a code of its own
    expression_run run2("u*v");
    // The list given replaces the coordinate names and does not add to them: u and v are accepted
    // here, while x is refused below.
    EXPECT_EQ(compile(run2, 1, surface_formula_variables).status, compile_ok);
    expression_run run3("x");
    EXPECT_EQ(compile(run3, 1, surface_formula_variables).status, compile_illegal_symbol);
}

TEST(NodeExpression, RefusesProgramsBeyondTheBuffer) {
    // Six operands and five additions make 11 entries, one more than the program of 10 can hold.
    // The helper is not used because it compiles into the larger program type.
    expression_run run("x+x+x+x+x+x");  // 11 entries
    run.next_line();
    run.io().input.next_column = 1;
    node_expression_program<10> small;
    int position = 0;
    EXPECT_EQ(compile_node_expression(run.io(), *run.st, coordinate_formula_variables, small, position),
              compile_too_long);
    EXPECT_EQ(small.count, 0);
    // The & splits 81 opening parentheses over two lines, 50 and 31. None is closed, but the depth
    // is reported and not the status 5 that "(x" gets.
    expression_run run2(std::string(50, '(') + " &\n" + std::string(31, '(') + "x");
    EXPECT_EQ(compile(run2).status, compile_too_deep);
}

TEST(NodeExpression, ParameterValueIsFixedAtCompileTime) {
    expression_run run("%w+x");
    ASSERT_EQ(set_parameter(run.io(), *run.st, "w", 1.0f, 1, "b"), 0);
    const compiled r = compile(run);
    // This change comes after the compile and must have no effect. With x = 2 the result is 1 + 2
    // = 3; a lookup during evaluation would give 11.
    ASSERT_EQ(set_parameter(run.io(), *run.st, "w", 9.0f, 9, "b"), 0);
    float result = 0;
    ASSERT_TRUE(evaluate_expression(run.io(), *run.st, result, 2, 0, 0, 0, 0, 0, view(r.program)));
    EXPECT_EQ(result, 3.0f);
}

TEST(NodeExpression, PowerBindsTighterThanProduct) {
    struct value_case {
        std::string_view text;
        float value;
    };
    // The product first would give 36 for 2*3**2 and 64 for 2**3*2. The last case is evaluated
    // with x = 3, where a sign taken before the power would give 9.
    const value_case cases[] = {{"2*3**2", 18}, {"2**3*2", 16}, {"-x**2", -9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_run run(c.text);
        const compiled r = compile(run);
        ASSERT_EQ(r.status, compile_ok);
        float result = 0;
        ASSERT_TRUE(evaluate_expression(run.io(), *run.st, result, 3, 0, 0, 0, 0, 0, view(r.program)));
        EXPECT_EQ(result, c.value);
    }
}

// A part of 4 x 3 x 1 nodes with coordinates x = i, all nodes evaluable.
struct small_part {
    static constexpr int ni = 4, nj = 3, nk = 1, n = ni * nj * nk;
    std::vector<float> x = std::vector<float>(n), y = std::vector<float>(n), z = std::vector<float>(n),
                       t1 = std::vector<float>(n), t2 = std::vector<float>(n), t3 = std::vector<float>(n),
                       pramp = std::vector<float>(n);
    std::vector<int32_t> status = std::vector<int32_t>(n, -1);
    small_part() {
        // i runs fastest in the arrays: entry 5 is the second node of the second row and gets 5 %
        // 4 + 1 = 2.
        for (int k = 0; k < n; ++k) x[static_cast<std::size_t>(k)] = static_cast<float>(k % ni + 1);
    }
    // Evaluators write through these arrays into the vectors of the part, so the part must outlive
    // the result and its vectors must not be resized meanwhile.
    part_node_arrays arrays() { return {x, y, z, t1, t2, t3, pramp, status, ni, nj, nk}; }
    template <typename T>
    T& at(std::vector<T>& a, int i, int j) {
        // i and j count from 1. Node (2,3) is entry 1 + 2 * 4 = 9.
        return a[static_cast<std::size_t>(i - 1 + (j - 1) * ni)];
    }
};

TEST(NodeExpressionEvaluator, MovesEachNodeByItsOwnValue) {
    expression_run run("x+1");
    const compiled r = compile(run);
    small_part part;
    part.at(part.status, 2, 1) = 0;     // not evaluable: kept
    part.at(part.status, 3, 1) = -100;  // below -99: kept
    part_node_arrays a = part.arrays();
    captured_output out;
    // The region gives the low i, j, k and then the high ones. The return value counts errors, and
    // the two nodes skipped for their status do not add to it.
    EXPECT_EQ(evaluate_node_expressions(run.io(), *run.st, node_target::x, a, {1, 1, 1, 4, 1, 1}, view(r.program), 1),
              0);
    EXPECT_EQ(part.at(part.x, 1, 1), 2.0f);
    EXPECT_EQ(part.at(part.x, 2, 1), 2.0f);
    EXPECT_EQ(part.at(part.x, 3, 1), 3.0f);
    EXPECT_EQ(part.at(part.x, 4, 1), 5.0f);
    EXPECT_EQ(part.at(part.x, 1, 2), 1.0f);  // outside the region
    EXPECT_EQ(out.text(), "");
}

TEST(NodeExpressionEvaluator, QuadraticIndicesAndTargets) {
    expression_run run("i+10*j");
    const compiled r = compile(run);
    small_part part;
    part_node_arrays a = part.arrays();
    // A region beyond the grid is cut to it.
    EXPECT_EQ(evaluate_node_expressions(run.io(), *run.st, node_target::t2, a, {0, 1, 1, 9, 3, 1}, view(r.program), 2),
              0);
    // With element order 2, an index enters the formula as (index + 1) / 2. Node (2,1) therefore
    // reads i = 1.5 and j = 1, which gives 11.5.
    EXPECT_EQ(part.at(part.t2, 2, 1), 1.5f + 10.0f);
    EXPECT_EQ(part.at(part.t2, 3, 3), 2.0f + 20.0f);
    EXPECT_EQ(part.at(part.t2, 4, 2), 2.5f + 15.0f);
}

TEST(NodeExpressionEvaluator, RationsErrorMessagesOfARegion) {
    expression_run run("sqrt(x-5)");
    const compiled r = compile(run);
    small_part part;
    part_node_arrays a = part.arrays();
    captured_output out;
    // x is at most 4, so the root fails at all 12 nodes. The second message is for j = 2 with i
    // still 1, so the walk advances j before i, unlike the storage order.
    EXPECT_EQ(evaluate_node_expressions(run.io(), *run.st, node_target::y, a, {1, 1, 1, 4, 3, 1}, view(r.program), 1),
              12);
    const std::string text = out.text();
    EXPECT_TRUE(text.starts_with(" error - square root of negative number at node i=   1,j=   1,k=   1\n"
                                 " error - square root of negative number at node i=   1,j=   2,k=   1\n"))
        << text;
    int lines = 0;
    for (char c : text) lines += c == '\n';
    // Ten node messages and the closing total make 11 lines; the return value still counts all 12
    // errors.
    EXPECT_EQ(lines, 11);
    EXPECT_TRUE(text.ends_with(" warning - there were       12 edit expression errors\n"));
    EXPECT_EQ(part.at(part.y, 4, 3), 0.0f);  // values at failed nodes are kept
}

TEST(NodeExpressionEvaluator, RandomArgumentsActAtTheFirstNodeOnly) {
    expression_run run("rand(7)");
    const compiled r = compile(run);
    small_part part;
    part_node_arrays a = part.arrays();
    EXPECT_EQ(evaluate_node_expressions(run.io(), *run.st, node_target::z, a, {1, 1, 1, 4, 1, 1}, view(r.program), 1),
              0);
    EXPECT_EQ(run.st->random.random_seed_value, 7.0f);
    // This separate state replays the expected sequence. It must be seeded once and then drawn
    // from in the same order as the nodes, and it is used again for the second region below.
    random_draw_state expected;
    expected.random_seed_value = 7.0f;
    seed_random_once(expected);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(part.at(part.z, i, 1), next_random(expected) - 0.5f);

    // A second region with rand(8) stores the seed but draws on.
    expression_run run2("rand(8)");
    const compiled r2 = compile(run2);
    EXPECT_EQ(evaluate_node_expressions(run.io(), *run.st, node_target::z, a, {1, 2, 1, 1, 2, 1}, view(r2.program), 1),
              0);
    EXPECT_EQ(run.st->random.random_seed_value, 8.0f);
    // This is the fifth draw of the sequence seeded with 7. Seeding again from 8 would start
    // another sequence.
    EXPECT_EQ(part.at(part.z, 1, 2), next_random(expected) - 0.5f);
}

TEST(NodeExpressionEvaluator, PowerRuleAndMessagesDifferByEvaluator) {
    expression_run run("(-2)**2");
    const compiled power = compile(run, 1, curve_formula_variables);
    float result = -1;
    ASSERT_TRUE(evaluate_expression(run.io(), *run.st, result, 0, 0, 0, 0, 0, 0, view(power.program)));
    EXPECT_EQ(result, 4.0f);
    {
        captured_output out;
        // The preset -1 shows that a failed evaluation leaves the result alone.
        result = -1;
        EXPECT_FALSE(evaluate_uv_expression(run.io(), *run.st, 0, 0, view(power.program), result));
        EXPECT_EQ(result, -1.0f);
        double wide = -1;
        EXPECT_FALSE(evaluate_uv_expression_64(run.io(), *run.st, 0, 0, view(power.program), wide));
        // The float and the double evaluator refuse the negative base with the same text, hence
        // two equal lines.
        EXPECT_EQ(out.text(),
                  " error - exponentiation of negative number in surface evaluation\n"
                  " error - exponentiation of negative number in surface evaluation\n");
    }
    struct message_case {
        std::string_view text;
        std::string_view uv;
        std::string_view brief;
    };
    const message_case cases[] = {
        {"u/0", " error -  division by zero in surface evaluation", " error -  division by zero"},
        {"mod(0,0)", " error - modulo by zero at node in surface evaluation", " error - modulo by zero"},
        {"asin(2)", " error - number not in domain of arcsin in surafce evaluation",
         " error - number not in domain of arcsin"},
        {"log10(0)", " error - logarithm of non-positive number in surface evaluation",
         " error - logarithm of non-positive number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_run r(c.text);
        const compiled p = compile(r, 1, surface_formula_variables);
        ASSERT_EQ(p.status, compile_ok);
        captured_output out;
        float value = 0;
        // Both evaluators run the same program, and the order of these two calls fixes the order
        // of the lines compared below.
        EXPECT_FALSE(evaluate_uv_expression(r.io(), *r.st, 1, 1, view(p.program), value));
        EXPECT_FALSE(evaluate_expression(r.io(), *r.st, value, 1, 1, 1, 1, 1, 1, view(p.program)));
        EXPECT_EQ(out.text(), std::string(c.uv) + "\n" + std::string(c.brief) + "\n");
    }
}

TEST(NodeExpressionEvaluator, WideEvaluatorUsesDoubles) {
    expression_run run("u*v+0**(-1)");
    const compiled r = compile(run, 1, surface_formula_variables);
    double result = 0;
    ASSERT_TRUE(evaluate_uv_expression_64(run.io(), *run.st, 1.0 + 1e-12, 3.0, view(r.program), result));
    // 0**(-1) counts as 0 here and raises no error. The 3e-12 would be lost in floats, where 1 +
    // 1e-12 rounds to 1.
    EXPECT_DOUBLE_EQ(result, 3.0 + 3e-12);
}

}  // namespace
}  // namespace hf::expr
