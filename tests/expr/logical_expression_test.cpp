// Logical expressions: the conditions of IF blocks, alone and through the
// keyword reader.
#include "expr/logical_expression.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/argument_expression.h"
#include "expr/parameters.h"
#include "expression_fixture.h"
#include "run/input/keyword_reader.h"

namespace hf::expr {
namespace {

using testing_support::captured_output;
using testing_support::expression_run;

TEST(LogicalExpression, DecidesConditions) {
    struct truth_case {
        std::string_view text;
        bool value;
    };
    // Comparisons run left to right on 1 and 0: 3 > 2 > 1 becomes 1 > 1, which is false. "And" and
    // "or" share one level, so 1 < 2 || 3 > 4 && 0 is (1 || 0) && 0, false, where C++ would give
    // true. "Not" binds more loosely than a comparison, so .not. 1 > 2 negates the whole of 1 > 2.
    // A sign may follow a comparison, as in %a > -4.
    const truth_case cases[] = {
        {"1 < 2", true}, {"1.lt.2", true}, {"1 .lt. 2", true}, {"2 .ne. 2", false}, {"1 = 1", true},
        {"1 .lt. 2 .and. 3 .gt. 4", false}, {"1 < 2 || 3 > 4 && 0", false}, {"(1 < 2) && (2 < 3)", true},
        {"(1+2)*3 > 8", true}, {"1+2 == 3", true}, {"1 .eqv. 1", true}, {"0 .neqv. 1", true}, {"1 | 0", true},
        {"1 & 0", false}, {"1 < 2 < 3", true}, {"3 > 2 > 1", false}, {"2 >= 2", true}, {"2 <= 1", false},
        {"2 != 3", true}, {"1.5.le.1.5", true}, {".not. 1 > 2", true}, {"!(1 < 2)", false}, {"! 0", true},
        {"-1 < 0", true}, {"%a > -4", true}, {"max(%a,1) == 3", true}, {"0", false}, {"2*rand < 5", true},
        {"1.5e-3 > 0", true}, {"sqrt(4) .eq. 2 .or. 0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_run run("");
        // The parameter must be set before the compile, which is when its value is taken.
        ASSERT_EQ(set_parameter(run.io(), *run.st, "a", 3.0f, 3, "b"), 0);
        expression_program program;
        captured_output out;
        ASSERT_EQ(compile_logical_expression(run.io(), *run.st, c.text, program), compile_ok);
        // Starts as the opposite of the expected answer, so an evaluator that stores nothing
        // fails.
        bool value = !c.value;
        EXPECT_EQ(evaluate_logical_expression(run.io(), *run.st, program, value), evaluation_ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(out.text(), "");
    }
}

TEST(LogicalExpression, CompileStatuses) {
    struct status_case {
        std::string_view text;
        int status;
        int phase;
    };
    // Square brackets have no special role here, so a lone "]" is an unknown name, status 3. In "1
    // > = 1" the blank parts the two signs, which adjacent would be one operator, and an operand
    // is missing. The condition with x appears twice, refused in phase 1 and accepted in phase 2.
    const status_case cases[] = {
        {"1 > = 1", 7, 1}, {"1 2", 6, 1},      {"(1 < 2", 5, 1}, {"1 < 2)", 5, 1},    {"foo > 1", 3, 1},
        {"x(1,1,1) > 0", 3, 1}, {"", 7, 1},   {"1 <", 7, 1},    {"1 ] 2", 6, 1},     {"]", 3, 1},
        {"mod(1) > 0", 2, 1},   {"1 .and. .or. 2", 7, 1},       {"x(1,1,1) > 0", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_run run("");
        run.io().phase_word = c.phase;
        expression_program program;
        EXPECT_EQ(compile_logical_expression(run.io(), *run.st, c.text, program), c.status);
    }
}

TEST(LogicalExpression, EvaluationErrorKeepsTheFirstStackValue) {
    expression_run run("");
    expression_program program;
    // The text is well formed, so the compile succeeds and the error arises in the evaluation. The
    // failed root leaves its operand -1 on the stack, and any value other than 0 reads as true.
    ASSERT_EQ(compile_logical_expression(run.io(), *run.st, "sqrt(-1) < 2", program), compile_ok);
    captured_output out;
    bool value = false;
    EXPECT_EQ(evaluate_logical_expression(run.io(), *run.st, program, value), evaluation_sqrt_domain);
    EXPECT_TRUE(value);  // the first stack value, -1
    EXPECT_EQ(out.text(), " error - in expression, square root of negative number\n");
}

TEST(LogicalExpression, UndefinedParameterComparesZero) {
    expression_run run("");
    run.io().input_unit = run.io().console_input_unit;  // typed: the warning does not end the run
    expression_program program;
    // Capturing starts before the compile because the lookup of the parameter, and with it the
    // warning, can happen there.
    captured_output out;
    ASSERT_EQ(compile_logical_expression(run.io(), *run.st, "%n == 0", program), compile_ok);
    bool value = false;
    EXPECT_EQ(evaluate_logical_expression(run.io(), *run.st, program, value), evaluation_ok);
    EXPECT_TRUE(value);
    EXPECT_TRUE(out.text().starts_with(" warning - parameter n        not assigned a value - using 0.0\n"));
}

// The keywords that read_keyword hands out for the text, up to "end".
std::string keywords_of(expression_run& run) {
    // The reader deals with if, elseif, else and endif itself, so the result lists just the
    // keywords of branches that were taken, each followed by a blank. A nonzero return, such as
    // after an error that ends the run, stops the loop as "end" does.
    std::string seen;
    std::string keyword;
    while (run::read_keyword(run.io(), "", keyword) == 0) {
        const std::string word = keyword.substr(0, keyword.find(' '));
        if (word == "end") break;
        seen += word + " ";
    }
    return seen;
}

TEST(LogicalExpression, RunsIfBlocks) {
    // The outer condition holds, giving a. Inside, if (0) skips b, the elseif gives h, and d is
    // skipped. The outer else is skipped as a whole. The last block passes over f, which stands on
    // the line of its if, and takes g.
    expression_run run(
        "if (2 > 1 .and. 3 < 4)\n a\n if (0) then\n b\n elseif (1 == 1)\n h\n else\n d\n endif\n"
        "else\n e\nendif\n"
        "if (%nextprt > 1) f\nelseif (%nextprt == 1)\n g\nendif\nend\n");
    EXPECT_EQ(keywords_of(run), "a h g ");
}

TEST(LogicalExpression, FailedConditionTakesNoBranch) {
    // The failed root leaves a value that reads as true, yet a is not run, so the status must be
    // tested before the value. The else is not taken either. In the second block the error sits in
    // the elseif, which likewise shuts out d and e.
    expression_run run(
        "if (sqrt(-1) < 2)\n a\nelse\n b\nendif\n"
        "if (0)\n h\nelseif (1/0 > 0)\n d\nelse\n e\nendif\nf\nend\n");
    captured_output out;
    EXPECT_EQ(keywords_of(run), "f ");
    EXPECT_EQ(out.text(),
              " error - in expression, square root of negative number\n"
              " error - in expression, division by zero\n");
    // Each failed condition is reported once and the run goes on to f, unlike a failed number,
    // which ends a file run. The depth of 0 shows that both blocks were closed properly.
    EXPECT_EQ(run.io().messages.error_count, 2);
    EXPECT_EQ(run.io().if_blocks.if_depth, 0);
}

TEST(LogicalExpression, CompileErrorEndsTheFileRun) {
    expression_run run("if (1 2)\n a\nendif\nend\n");
    captured_output out;
    // The broken condition ends the run at once, so a, which stands on the next line, is never
    // handed out.
    EXPECT_EQ(keywords_of(run), "");
    EXPECT_TRUE(out.text().starts_with(" error - missing an operator in expression\n*****")) << out.text();
    EXPECT_TRUE(run.io().run_ended);
}

}  // namespace
}  // namespace hf::expr
