/*
 * Checks how a line is cut into expression tokens: where each token starts, how long it is and
 * which characters end it. A scan fills a token table with columns and lengths, and token_texts
 * turns these back into strings, so that many cases can be compared as plain lists. The tests of
 * columns and of a full table read the table directly. The delimiters come from the caller, and a
 * scan covers 80 columns, counted from 1.
 */
#include "expr/expression_scanner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hf::expr {
namespace {

// The token texts of a line, in order.
std::vector<std::string> token_texts(std::string_view line, std::string_view delimiters = argument_delimiters) {
    expression_tokens tokens;
    scan_expression_token(line, delimiters, tokens);
    std::vector<std::string> out;
    for (int t = 0; t < tokens.count; ++t) {
        // The padding keeps the start position inside the string, since substr throws when it lies
        // beyond the end.
        const std::string padded = std::string(line) + std::string(expression_line_columns, ' ');
        // Columns count from 1 and string positions from 0, hence the 1 taken off.
        out.push_back(padded.substr(tokens.first[t] - 1, tokens.length[t]));
    }
    return out;
}

using texts = std::vector<std::string>;

TEST(ExpressionScanner, CutsTokens) {
    struct scan_case {
        std::string_view line;
        texts tokens;
    };
    // Stars are paired from the left, so 2***3 gives "**" and then "*". A sign joins the text
    // before it only when the two make a number with an exponent, as in 2E+5.
    const scan_case cases[] = {
        {"[1.5e-3]", {"[", "1.5e-3", "]"}},
        {"2E+5", {"2E+5"}},
        {"x-1", {"x", "-", "1"}},
        {"abs-3", {"abs", "-", "3"}},              // not a number once joined
        {"1.5e -3", {"1.5e", "-", "3"}},           // a blank keeps them apart
        {"1e- 3", {"1e", "-", "3"}},
        {"2*-3", {"2", "*", "-", "3"}},
        {"c comment line", {}},
        {"$ comment line", {}},
        {"2 $ note", {"2"}},
        {"$x+1", {"$x", "+", "1"}},                // a '$' before a non-blank starts a token
        {"**", {"**"}},
        {"* *", {"*", "*"}},
        {"2***3", {"2", "**", "*", "3"}},
        {"[2*%width+sqrt(2)]", {"[", "2", "*", "%width", "+", "sqrt", "(", "2", ")", "]"}},
        {"max(1,%n-1);", {"max", "(", "1", ",", "%n", "-", "1", ")", ";"}},
        {"", {}},
        {"   ", {}},
        {"cos(1)", {"cos", "(", "1", ")"}},        // "c" without a blank is no comment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(token_texts(c.line), c.tokens);
    }
}

TEST(ExpressionScanner, RecordsColumnsFromOne) {
    expression_tokens tokens;
    scan_expression_token("  ab+ 12", argument_delimiters, tokens);
    ASSERT_EQ(tokens.count, 3);
    EXPECT_EQ(tokens.first[0], 3);
    EXPECT_EQ(tokens.length[0], 2);
    EXPECT_EQ(tokens.first[1], 5);
    EXPECT_EQ(tokens.first[2], 7);
    EXPECT_EQ(tokens.length[2], 2);
}

TEST(ExpressionScanner, ReadsEightyColumnsOnly) {
    std::string line(78, ' ');
    line += "ab$ cd";  // "ab" in columns 79-80; the rest lies beyond the line
    EXPECT_EQ(token_texts(line), texts({"ab"}));
    // In column 80 the dollar has no visible neighbour, so it acts as if a blank followed and
    // starts a comment, although "$x" earlier in a line is a token.
    std::string dollar(79, ' ');
    dollar += "$x";  // a '$' in column 80 ends the line
    EXPECT_EQ(token_texts(dollar), texts{});
    // Every column a token: the token table is exactly full.
    std::string full;
    // Forty times "(1" fills 80 columns with 80 one-character tokens, the largest number a line
    // can yield.
    for (int i = 0; i < 40; ++i) full += "(1";
    expression_tokens tokens;
    scan_expression_token(full, argument_delimiters, tokens);
    EXPECT_EQ(tokens.count, 80);
}

TEST(ExpressionScanner, UsesTheCallersDelimiters) {
    // Unlike "**", the signs of "<=" stay two tokens. With the argument set "<" is no delimiter at
    // all and sticks to the name, and square brackets do the same with the logical set.
    EXPECT_EQ(token_texts("a<=b&c", logical_delimiters), texts({"a", "<", "=", "b", "&", "c"}));
    EXPECT_EQ(token_texts("a<=b", argument_delimiters), texts({"a<", "=", "b"}));
    EXPECT_EQ(token_texts("[x]", logical_delimiters), texts({"[x]"}));
}

TEST(ExpressionScanner, CharacterTests) {
    for (const char c : std::string_view("0123456789")) EXPECT_TRUE(is_digit(c));
    for (const char c : std::string_view("a.+ /")) EXPECT_FALSE(is_digit(c));
    for (const char c : std::string_view(" ;=+*-/,()[]^")) EXPECT_TRUE(is_operator_char(c)) << c;
    for (const char c : std::string_view("!<>|&%.a0\t")) EXPECT_FALSE(is_operator_char(c)) << c;
    // The zero character needs its own check because a search such as strchr would also match the
    // end of its list.
    EXPECT_FALSE(is_operator_char('\0'));
}

}  // namespace
}  // namespace hf::expr
