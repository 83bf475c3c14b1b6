// Expression scanner: the tokens of an expression line and the character
// tests of the expression compilers.

#include "expr/expression_scanner.h"

#include "run/text/text_numbers.h"

namespace hf::expr {

namespace {

// Cuts a line into tokens held as a first column and a length, counted from 1, while the
// characters are read by index from 0. cut_tokens makes a raw list by splitting at blanks and
// delimiters, and scan_expression_token copies it to the caller's tokens, putting back together
// numbers whose exponent sign was cut off as an operator. Positions past the end of the line read
// as blanks, so a short line needs no padding.
char column_char(std::string_view line, int index) {
    return static_cast<std::size_t>(index) < line.size() ? line[index] : ' ';
}

// A blank is refused even if the set contains it, since blanks separate tokens and are never
// tokens themselves.
bool is_delimiter(char c, std::string_view delimiters) {
    return c != ' ' && delimiters.find(c) != std::string_view::npos;
}

// The raw tokens of the line, before signed exponents are joined.
void cut_tokens(std::string_view line, std::string_view delimiters, expression_tokens& raw) {
    // Columns beyond this limit are not looked at, however long the line is.
    constexpr int columns = expression_line_columns;
    const char c1 = column_char(line, 0);
    // The blank in column 2 is required, so an expression starting with a name such as cos is not
    // taken for a comment.
    if ((c1 == 'c' || c1 == '$') && column_char(line, 1) == ' ') return;  // a comment line
    auto add = [&](int index, int length) {
        if (raw.count == static_cast<int>(raw.first.size())) return;  // cannot happen: a token takes a column
        raw.first[raw.count] = index + 1;
        raw.length[raw.count] = length;
        ++raw.count;
    };
    int i = 0;
    while (i < columns) {
        const char c = column_char(line, i);
        if (c == ' ') {
            ++i;
        } else if (c == '$' && (i == columns - 1 || column_char(line, i + 1) == ' ')) {
            return;  // the rest of the line is a comment
        } else if (is_delimiter(c, delimiters)) {
            // "**" is kept as one token, so "***" gives "**" and then "*".
            const int length = (c == '*' && i + 1 < columns && column_char(line, i + 1) == '*') ? 2 : 1;
            add(i, length);
            i += length;
        } else {
            // A word ends only at a blank or a delimiter.
            int j = i + 1;
            while (j < columns && column_char(line, j) != ' ' && !is_delimiter(column_char(line, j), delimiters)) ++j;
            add(i, j - i);
            i = j;
        }
    }
}

}  // namespace

// With + and * as delimiters, "1.5e+3*x" is first cut into 1.5e, +, 3, * and x, and leaves here as
// 1.5e+3, * and x.
void scan_expression_token(std::string_view line, std::string_view delimiters, expression_tokens& tokens) {
    expression_tokens raw;
    cut_tokens(line, delimiters, raw);
    tokens.count = 0;
    for (int k = 0; k < raw.count; ++k) {
        const int first = raw.first[k];
        const char c = column_char(line, first - 1);
        // The sign needs a token on both sides; the test on k also guards the access to the next
        // raw token below.
        if (tokens.count > 0 && k + 1 < raw.count && raw.length[k] == 1 && (c == '+' || c == '-')) {
            const int before = tokens.count - 1;
            const int before_first = tokens.first[before];
            const int before_last = before_first + tokens.length[before] - 1;
            const char before_end = column_char(line, before_last - 1);
            const int after_first = raw.first[k + 1];
            const int after_last = after_first + raw.length[k + 1] - 1;
            // Blanks around the sign prevent joining, so "1e +3" stays a sum.
            const bool adjacent = before_last + 1 == first && after_first == first + 1;
            if (adjacent && (before_end == 'e' || before_end == 'E') &&
                !is_delimiter(column_char(line, after_first - 1), delimiters)) {
                const int joined_length = after_last - before_first + 1;
                const std::string_view joined = line.substr(before_first - 1, joined_length);
                // Ending in e is not enough, since a name can do so too; the joined text must also
                // classify as a number.
                if (run::classify_number_text(joined, joined_length) >= run::number_class_decimal) {
                    // Only the length of the token already stored grows; its first column stays.
                    tokens.length[before] = joined_length;
                    ++k;  // the token after the sign is part of the number
                    continue;
                }
            }
        }
        tokens.first[tokens.count] = first;
        tokens.length[tokens.count] = raw.length[k];
        ++tokens.count;
    }
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Tests against the argument delimiters, whatever set a scan was given.
bool is_operator_char(char c) {
    return argument_delimiters.find(c) != std::string_view::npos;
}

}  // namespace hf::expr
