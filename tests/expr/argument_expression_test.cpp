// Argument expressions: values, compile statuses, domain errors and the
// readers' handling of them.
#include "expr/argument_expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/expression_functions.h"
#include "expr/parameters.h"
#include "expression_fixture.h"
#include "run/input/number_readers.h"

namespace hf::expr {
namespace {

using testing_support::captured_output;
using testing_support::expression_run;

// A case passes when real agrees within the few last-place units that EXPECT_FLOAT_EQ allows and
// integer agrees exactly. The two are separate results of one read: the integer drops the fraction
// towards zero, so 2.9 gives 2 and -2.9 gives -2.
struct value_case {
    std::string_view text;
    float real;
    int32_t integer;
};

// Reads the text as a number of a command, through the number reader.
int read_value(expression_run& run, float& real, int32_t& integer) {
    // Returns 0 when a number was read and 1 when it was refused. The place in the line is kept in
    // the run, so a second call on the same run reads the next item.
    return run::read_number(run.io(), "", real, integer);
}

TEST(ArgumentExpression, ComputesValues) {
    // The rows fix the grouping as well as the arithmetic. 2**3**2 goes left to right, (2**3)**2 =
    // 64 and not 2**9 = 512, and a leading minus applies after the power, so -2**2 is -4. A
    // function without parentheses takes just the next operand: sin 30 + 1 is 0.5 + 1, with angles
    // in degrees. 1234567890 becomes 1234567936 because floats of that size lie 128 apart.
    const value_case cases[] = {
        {"[2*3+4]", 10, 10}, {"[2+3*4]", 14, 14}, {"[(1+2)*3]", 9, 9}, {"[2*(3+4)/7]", 2, 2},
        {"[2-3-4]", -5, -5}, {"[8/2/2]", 2, 2},                       // left to right
        {"[-2**2]", -4, -4}, {"[(-2)**2]", 4, 4}, {"[2**3**2]", 64, 64}, {"[2^3]", 8, 8},
        {"[2*3**2]", 18, 18}, {"[2**3*2]", 16, 16},   // ** binds tighter than *
        {"[-6/2+1]", -2, -2}, {"[+3]", 3, 3}, {"[2**(-1)]", 0.5f, 0},
        {"[max(1,5,3)]", 5, 5}, {"[min(4,2)]", 2, 2}, {"[max(-1,-2)]", -1, -1},
        {"[sin(30)]", 0.5f, 0}, {"[sin 30]", 0.5f, 0}, {"[sin 30 + 1]", 1.5f, 1}, {"[sqrt 4]", 2, 2},
        {"[atan2(1,1)]", 45, 45}, {"[atan2(2,0)]", 90, 90}, {"[atan2(0,0)]", 0, 0}, {"[acos(0)]", 90, 90},
        {"[mod(7,3)]", 1, 1}, {"[mod(-7,3)]", -1, -1}, {"[sign(3,-2)]", -3, -3}, {"[sign(-3,0)]", 3, 3},
        {"[int(-2.7)]", -2, -2}, {"[nint(-2.5)]", -3, -3}, {"[nint(2.5)]", 3, 3},
        {"[2.9]", 2.9f, 2}, {"[-2.9]", -2.9f, -2},
        {"[0**0]", 0, 0}, {"[0**(-1)]", 0, 0}, {"[(-2)**3]", -8, -8},
        {"[1.5e-3*1000]", 1.5f, 1},
        {"[1234567890]", 1234567890.0f, 1234567936},    // every digit kept
        {"[(-1)**1000001]", -1, -1},                    // whole exponent, steps stop early
        {"[log10(1000)]", 3, 3}, {"[exp(0)+cosh(0)+tanh(0)]", 2, 2},
        // Numbers by their value; a genuine 0 and an exact sum near 0 are no underflow.
        {"[100e-40/1e-38]", 1, 1}, {"[0.001e39/1e36]", 1, 1}, {"[1e-45-1e-45]", 0, 0},
        {"[0*1e-30]", 0, 0}, {"[mod(4,2)]", 0, 0}, {"[1e-20*1e-20]", 1e-40f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a run of its own, so no input position or error count carries over from
        // the case before. The semicolon keeps the expression from being the last item on the
        // line.
        expression_run run(std::string(c.text) + " ;");
        captured_output out;
        // No row expects -99, so a reader that reports success without storing both results fails
        // the comparisons below.
        float real = -99;
        int32_t integer = -99;
        // A failed ASSERT leaves the whole test, not just this case, because the values below
        // would mean nothing after a refused read.
        ASSERT_EQ(read_value(run, real, integer), 0) << out.text();
        EXPECT_FLOAT_EQ(real, c.real);
        EXPECT_EQ(integer, c.integer);
        // A correct value is not enough: nothing may be printed either. This matters for the rows
        // near 0, such as 1e-45-1e-45, where a false underflow report would show up here.
        EXPECT_EQ(out.text(), "");
    }
}

TEST(ArgumentExpression, TakesTheNextTokenAfterTheExpression) {
    expression_run run("[1+2] 7 ;");
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_value(run, real, integer), 0);
    // The 7 arrives only if the first read left the position just behind the closing bracket.
    // Stopping earlier would read part of the expression again.
    ASSERT_EQ(read_value(run, real, integer), 0);
    EXPECT_EQ(integer, 7);
}

// Compiles the first line of text from column 1.
int compile_status(std::string_view text, int phase = 1) {
    // Helper for tests that need the status alone; the compiled program and the printed text are
    // dropped.
    expression_run run(text);
    // The phase must be set before the compile, since it decides which names are known: x, y and z
    // are refused in phase 1 and accepted in phase 2.
    run.io().phase_word = phase;
    // The compile starts from a column of a line that is already loaded. It fetches further lines
    // itself when the bracket is still open, but not the first one.
    run.next_line();
    expression_program program;
    captured_output out;
    return compile_argument_expression(run.io(), *run.st, 1, program);
}

TEST(ArgumentExpression, CompileStatuses) {
    struct status_case {
        std::string_view text;
        int status;
    };
    // Status 7 is a missing operand, 6 a missing operator, 5 unpaired brackets, 2 a wrong number
    // of arguments, 3 an unknown name and 1 no opening bracket. A sign is accepted at the start or
    // after an opening parenthesis but not after another arithmetic operator, so 2**-1 gives 7
    // while 2**(-1) compiles. A comma outside the arguments of a function counts as a missing
    // operator, hence 6 for (1,2).
    const status_case cases[] = {
        {"[2*-3]", 7}, {"[2--3]", 7}, {"[3+]", 7}, {"[ ]", 7}, {"[rand()]", 7}, {"[sqrt]", 7},
        {"[sin cos 30]", 7}, {"[abs-3]", 7}, {"[2**-1]", 7}, {"[3 4]", 6}, {"[1,2]", 6}, {"[(1,2)]", 6}, {"[(3]", 5}, {"[3)]", 5},
        {"[max(1]", 5}, {"[mod(7)]", 2}, {"[max(1)]", 2}, {"[rand(1,2,3)]", 2}, {"[norm(1,2,3,4)]", 2},
        {"[sqrt(1,2)]", 2}, {"[foo]", 3}, {"[x(1,2,3)]", 3}, {"3]", 1},
        // A number beyond the range of a real, or one that is not 0 but reads as 0.
        {"[1e39]", compile_number_out_of_range}, {"[2+1e-50]", compile_number_out_of_range},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compile_status(c.text), c.status);
    }
    EXPECT_EQ(compile_status("[x(1,2,3)]", 2), compile_ok);  // the part phase knows x, y, z
}

// The texts start with a blank and have no line end; the newline seen in the reader tests is added
// when the message is printed. Status 0 has an empty text.
TEST(ArgumentExpression, StatusMessages) {
    EXPECT_EQ(compile_status_message(7), " error - missing an operand in expression");
    EXPECT_EQ(compile_status_message(compile_number_out_of_range),
              " error - in expression, number out of range of a real");
    EXPECT_EQ(compile_status_message(compile_too_long), " error - expression has too many items");
    EXPECT_EQ(compile_status_message(compile_too_deep), " error - expression nested too deeply");
    EXPECT_EQ(compile_status_message(0), "");
}

// A literal out of the range of a real is told as typed with the exact
// bound, as the number readers tell a number, not with the status message.
TEST(ArgumentExpression, TellsALiteralOutOfRangeAsTyped) {
    // Two rows sit just past the rounding limits. 3.4028236e38 lies above the midpoint
    // 3.40282357e38, from which a number no longer rounds to the largest float. 7.00649232e-46
    // lies just under half of the smallest float above 0, so it would round to 0. Its message
    // would take 81 characters and is broken before the last word, while the 77 characters of the
    // second row stay on one line.
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"[1e39]", " error - number 1e39 must round to 3.4028235E+38 or less in magnitude\n"},
        {"[2*3.4028236e38]", " error - number 3.4028236e38 must round to 3.4028235E+38 or less in magnitude\n"},
        {"[1+1e-46]", " error - number 1e-46 must be 0 or round to 1.4E-45 or more in magnitude\n"},
        {"[7.00649232e-46+1]",
         " error - number 7.00649232e-46 must be 0 or round to 1.4E-45 or more in\n   magnitude\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_run run(c.text);
        captured_output out;
        float real = 0;
        int32_t integer = 0;
        EXPECT_EQ(read_value(run, real, integer), 1);
        // Only the start is compared, because the reader prints its input-error report after the
        // message.
        EXPECT_TRUE(out.text().starts_with(c.message)) << out.text();
        // One error is counted for one bad literal, so the reader must not report the failed
        // compile a second time.
        EXPECT_EQ(run.io().messages.error_count, 1);
    }
}

TEST(ArgumentExpression, ReportsCompileErrorsThroughTheReader) {
    // The blank between 3 and 4 makes two operands with nothing to join them, status 6 of the
    // compile. Through the reader this becomes a printed message, a return of 1 and the end of the
    // run.
    expression_run run("[3 4]");
    captured_output out;
    float real = 0;
    int32_t integer = 0;
    EXPECT_EQ(read_value(run, real, integer), 1);
    EXPECT_TRUE(out.text().starts_with(" error - missing an operator in expression\n")) << out.text();
    EXPECT_TRUE(run.io().run_ended);
}

TEST(ArgumentExpression, ContinuesOnTheNextLine) {
    // The bracket is still open at the end of the first line, so the compile reads on. It passes
    // over the comment line and the empty line and takes the 2 from the fourth line.
    expression_run run("[1+\nc a comment line\n\n2] 9");
    captured_output out;
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_value(run, real, integer), 0);
    EXPECT_EQ(real, 3.0f);
    EXPECT_EQ(run.io().input.item_last, 2);  // the "]" of the last line
    // Reading goes on in the line where the expression ended, not in the one where it began, so
    // the 9 is found behind the bracket.
    ASSERT_EQ(read_value(run, real, integer), 0);
    EXPECT_EQ(integer, 9);
}

TEST(ArgumentExpression, StartsAtTheFirstBracketFromTheColumn) {
    // The opening bracket stands in column 6 and the closing one in column 10. The search starts
    // at column 3 and passes over "5+", which has no part in the result: the value is 8 and not
    // 13.
    expression_run run("dc 5+[2*4]");
    run.next_line();
    expression_program program;
    ASSERT_EQ(compile_argument_expression(run.io(), *run.st, 3, program), compile_ok);
    EXPECT_EQ(run.io().input.item_last, 10);
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(evaluate_argument_expression(run.io(), *run.st, program, real, integer), evaluation_ok);
    EXPECT_EQ(real, 8.0f);
}

// A domain error shows up at two levels: the evaluator returns a status and prints one line, and
// the number reader turns that into a refused command. Both are checked for each row.
TEST(ArgumentExpression, DomainErrorRefusesTheNumber) {
    struct domain_case {
        std::string_view text;
        int status;
        std::string_view message;
    };
    // The range rows turn on rounding to a float. 1e-30*1e-30 is 1e-60, which rounds to 0 and is
    // refused, whereas 1e-20*1e-20 in the value test is 1e-40, still a tiny float, and is
    // accepted. sin(1e-44) fails because turning degrees into radians divides by about 57, which
    // leaves roughly 1.7e-46, below half of the smallest float.
    const domain_case cases[] = {
        {"[1/0]", 1, " error - in expression, division by zero"},
        {"[0/0]", 1, " error - in expression, division by zero"},
        {"[(-8)**(1/3)]", 2, " error - in expression, exponentiation of a negative number"},
        {"[mod(1,0)]", 3, " error - in expression,  modulo by zero"},
        {"[asin(2)]", 4, " error - in expression, number not in domain of arcsin"},
        {"[acos(-2)]", 5, " error - in expression, number not in domain of arccos"},
        {"[log(0)]", 6, " error - in expression, logarithm of non-positive number"},
        {"[sqrt(-1)]", 7, " error - in expression, square root of negative number"},
        {"[exp(100)]", 8, " error - in expression, result out of range of a real"},
        {"[1e30*1e30]", 8, " error - in expression, result out of range of a real"},
        // A result that is never 0 but rounds to 0 is too small for a real.
        {"[1e-30*1e-30]", 8, " error - in expression, result out of range of a real"},
        {"[1e-30/1e30]", 8, " error - in expression, result out of range of a real"},
        {"[2**(-200)]", 8, " error - in expression, result out of range of a real"},
        {"[exp(-200)]", 8, " error - in expression, result out of range of a real"},
        {"[atan2(1e-30,1e30)]", 8, " error - in expression, result out of range of a real"},
        {"[sin(1e-44)]", 8, " error - in expression, result out of range of a real"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        {
            // The inner block ends the first run and its output capture before the second pair is
            // set up for the reader.
            expression_run run(c.text);
            run.next_line();
            expression_program program;
            // These texts are well formed, so the compile accepts even 1/0; the fault is found
            // when the program is evaluated.
            ASSERT_EQ(compile_argument_expression(run.io(), *run.st, 1, program), compile_ok);
            captured_output out;
            float real = 0;
            int32_t integer = 0;
            EXPECT_EQ(evaluate_argument_expression(run.io(), *run.st, program, real, integer), c.status);
            // The evaluator prints the message and a line end and nothing more. The report that
            // starts with asterisks comes from the reader.
            EXPECT_EQ(out.text(), std::string(c.message) + "\n");
        }
        // The reader refuses the command with one message and the input-error report.
        expression_run run(std::string(c.text) + " 5");
        captured_output out;
        float real = -1;
        int32_t integer = -1;
        EXPECT_EQ(read_value(run, real, integer), 1);
        const std::string text = out.text();
        EXPECT_TRUE(text.starts_with(std::string(c.message) + "\n*****")) << text;
        // The reader must tell a failed evaluation from a failed compile, so the general syntax
        // message may not follow the domain message.
        EXPECT_EQ(text.find(" error - in expression syntax"), std::string::npos);
        EXPECT_EQ(real, -1.0f);  // the failed value is never handed out
        EXPECT_TRUE(run.io().run_ended);
    }
}

// After an error the evaluator still stores a result, the bottom of its value stack. For 1/0 the
// stack holds 1 and then 0, so 1 comes back beside status 1. Callers must therefore test the
// status before they use the value.
TEST(ArgumentExpression, EvaluationErrorKeepsTheFirstStackValue) {
    expression_run run("[1/0]");
    run.next_line();
    expression_program program;
    ASSERT_EQ(compile_argument_expression(run.io(), *run.st, 1, program), compile_ok);
    captured_output out;
    float real = 0;
    int32_t integer = 0;
    EXPECT_EQ(evaluate_argument_expression(run.io(), *run.st, program, real, integer), 1);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(integer, 1);
}

TEST(ArgumentExpression, RefusesProgramsBeyondTheBuffers) {
    // Each number and each operator is an item: 1 + 40*2 = 81 here and 1 + 39*2 = 79 in the sum
    // below. The first is too long and the second fits.
    std::string long_sum = "[1";
    for (int k = 0; k < 40; ++k) long_sum += "+1";  // 81 items
    long_sum += "]";
    std::string sum_of_40 = "[1";
    for (int k = 0; k < 39; ++k) sum_of_40 += "+1";  // 79 items
    sum_of_40 += "]";
    // One pair of parentheses decides this limit: 80 levels compile and 81 do not. The outer
    // square brackets are not counted as a level.
    const std::string deep = "[" + std::string(81, '(') + "1" + std::string(81, ')') + "]";
    const std::string deep_80 = "[" + std::string(80, '(') + "1" + std::string(80, ')') + "]";
    // Lines of 80 columns: the long ones are continued over several lines.
    const auto lines = [](const std::string& s) {
        std::string out;
        // A cut after 60 characters never splits a token. The sums are made of two-character
        // pieces, so 60 falls between two of them, and the parentheses are single characters.
        for (std::size_t k = 0; k < s.size(); k += 60) out += s.substr(k, 60) + "\n";
        return out;
    };
    // compile_status loads just the first of these lines, so these checks also rely on the compile
    // fetching the continuation lines.
    EXPECT_EQ(compile_status(lines(sum_of_40)), compile_ok);
    EXPECT_EQ(compile_status(lines(long_sum)), compile_too_long);
    EXPECT_EQ(compile_status(lines(deep_80)), compile_ok);
    EXPECT_EQ(compile_status(lines(deep)), compile_too_deep);

    expression_run run(lines(long_sum));
    captured_output out;
    float real = 0;
    int32_t integer = 0;
    EXPECT_EQ(read_value(run, real, integer), 1);
    EXPECT_TRUE(out.text().starts_with(" error - expression has too many items\n*****")) << out.text();
}

TEST(ArgumentExpression, ParametersAreTakenAtCompileTime) {
    // The first two expressions are the same text on one loaded line, yet they give 3+2 = 5 and
    // 10+2 = 12. A parameter is looked up when its own expression is compiled, not when the line
    // is read.
    expression_run run("[%a+2] [%a+2] [%b+2]");
    ASSERT_EQ(set_parameter(run.io(), *run.st, "a", 3.0f, 3, "b"), 0);
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_value(run, real, integer), 0);
    EXPECT_EQ(real, 5.0f);
    ASSERT_EQ(set_parameter(run.io(), *run.st, "a", 10.0f, 10, "b"), 0);
    ASSERT_EQ(read_value(run, real, integer), 0);
    EXPECT_EQ(real, 12.0f);
    captured_output out;
    EXPECT_EQ(read_value(run, real, integer), 1);  // the input-error report ends the file run
    EXPECT_TRUE(out.text().starts_with(" warning - parameter b        not assigned a value - using 0.0\n"))
        << out.text();
}

TEST(ArgumentExpression, TypedUndefinedParameterGoesOnWithZero) {
    expression_run run("");
    run::command_io& io = run.io();
    // Replaces the file unit chosen by the fixture, so the lines come from the hook below and
    // count as typed.
    io.input_unit = io.console_input_unit;
    int asked = 0;
    // The first request gets the line with the undefined parameter and later ones get "8", which
    // lets the test see whether a new line was asked for.
    io.hooks.next_console_line = [&asked](run::command_io&, std::string_view, std::string& line) {
        line = ++asked == 1 ? "[%b+2*3] 7" : "8";
        return 0;
    };
    captured_output out;
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_value(run, real, integer), 0);
    EXPECT_EQ(real, 6.0f);  // the report dropped the rest of the typed line, not the expression
    EXPECT_TRUE(out.text().starts_with(" warning - parameter b        not assigned a value - using 0.0\n"));
    ASSERT_EQ(read_value(run, real, integer), 0);
    // An 8 and not the 7 typed behind the expression: the rest of the first line is gone and the
    // second read had to ask for another.
    EXPECT_EQ(integer, 8);
}

TEST(ArgumentExpression, CoordinatesOfPartNodes) {
    expression_run run("[x(1,2,3)+z(1,2,3)] [y(9,9,9)]");
    // Without phase 2 the names x, y and z would be unknown and the compile would refuse them.
    run.io().phase_word = 2;
    // One node exists, (1,2,3), so x + z is 1.5 + 3.5 = 5. For (9,9,9) the false return becomes
    // the error about a non-existent coordinate, and the array is left unset.
    run.st->fetch_node_coordinates = [](int32_t i, int32_t j, int32_t k, std::array<float, 3>& xyz) {
        if (i != 1 || j != 2 || k != 3) return false;
        xyz = {1.5f, 2.5f, 3.5f};
        return true;
    };
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_value(run, real, integer), 0);
    EXPECT_EQ(real, 5.0f);
    captured_output out;
    EXPECT_EQ(read_value(run, real, integer), 1);
    EXPECT_TRUE(out.text().starts_with(" error - in expression, coordinate uninitialized or non-existent\n"));
}

TEST(ArgumentExpression, RandomWordsAndTheirSeed) {
    expression_run run("[2*rand+1]");
    run.next_line();
    expression_program program;
    ASSERT_EQ(compile_argument_expression(run.io(), *run.st, 1, program), compile_ok);
    // The program is in postfix order: 2, rand0, multiply, 1, add. Operands come before their
    // operator, and rand without arguments is a word of its own that takes nothing from the stack.
    ASSERT_EQ(program.count, 5);
    EXPECT_EQ(program.words[1], program_word::rand0);
    EXPECT_EQ(program.words[2], program_word::multiply);

    // rand(5) seeds once in the life of the state: the second run of the same
    // program draws on instead of starting again.
    expression_state st;
    expression_program seeded;
    // Built by hand in the same postfix order, with the argument 5 first and then rand1, which
    // takes one value. The slot in values has the same index as its word.
    seeded.count = 2;
    seeded.words[0] = program_word::constant;
    seeded.values[0] = 5;
    seeded.words[1] = program_word::rand1;
    float first = 0;
    float second = 0;
    int32_t integer = 0;
    ASSERT_EQ(evaluate_argument_expression(run.io(), st, seeded, first, integer), 0);
    ASSERT_EQ(evaluate_argument_expression(run.io(), st, seeded, second, integer), 0);
    EXPECT_NE(first, second);
    // A draw of the generator is shifted down by 0.5, so values lie from -0.5 up to but not
    // including 0.5.
    EXPECT_GE(first, -0.5f);
    EXPECT_LT(first, 0.5f);
    EXPECT_EQ(st.random.random_seed_value, 5.0f);

    // A fresh state with the same seed must repeat the first draw exactly, which shows that the
    // argument 5 is the seed and that 0.5 is all that is taken off.
    random_draw_state again;
    again.random_seed_value = 5.0f;
    seed_random_once(again);
    EXPECT_EQ(first, next_random(again) - 0.5f);
}

}  // namespace
}  // namespace hf::expr
