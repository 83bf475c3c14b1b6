// Expression scanner: cuts an 80-column command line into the tokens of an
// expression, with the delimiter set of the caller's grammar, and the
// character tests the expression compilers share.
#pragma once

#include <array>
#include <string_view>

namespace hf::expr {

inline constexpr int expression_line_columns = 80;

// Delimiter sets of the argument and the logical expressions.
inline constexpr std::string_view argument_delimiters = " ;=+*-/,()[]^";
inline constexpr std::string_view logical_delimiters = " ;=+*-/,()^!<>|&";

// The arithmetic operator tokens of both expression compilers.
inline constexpr std::array<std::string_view, 6> arithmetic_operators = {"+", "-", "*", "/", "**", "^"};

// The tokens of one line: token t (from 0) starts in column first[t]
// (from 1) and is length[t] characters long.
struct expression_tokens {
    int count = 0;
    std::array<int, expression_line_columns> first{};
    std::array<int, expression_line_columns> length{};
};

// Cuts the first 80 columns of line into tokens (columns past the end of the
// view are blank). A line whose columns 1-2 are "c " or "$ " has none; a '$'
// that starts a token and is followed by a blank or stands in column 80 ends
// the line. Every delimiter but the blank is a token of one character,
// except "**"; other runs of characters are tokens; blanks separate tokens.
// A '+' or '-' standing between a token that ends in e or E and a following
// token, with no blanks, joins them into one token when the joined text is a
// number (1.5e-3), so abs-3 stays three tokens.
void scan_expression_token(std::string_view line, std::string_view delimiters, expression_tokens& tokens);

// True for '0' to '9'.
[[nodiscard]] bool is_digit(char c);

// True for the 13 characters of " ;=+*-/,()[]^", the blank included.
[[nodiscard]] bool is_operator_char(char c);

}  // namespace hf::expr
