// The compiler shared by the argument expressions and the IF conditions:
// recursive descent over a feed of tokens into a postfix expression_program.
// The two grammars differ in their ends ("[" ... "]" or the end of the
// text), in what a parenthesis holds and in the relations and logical
// operators that only conditions know.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "expr/expression_state.h"
#include "run/command_io.h"

namespace hf::expr {

// A token: its text (lower case) and its first column; end is true for the
// empty token after the last one.
struct compiler_token {
    std::string text;
    int column = 0;
    bool end = true;
};

// The tokens of an 80-column line, their texts copied: they stay valid when
// the input line is changed (an input-error report blanks it).
[[nodiscard]] std::vector<compiler_token> cut_line_tokens(std::string_view line, std::string_view delimiters);

// Hands out the tokens one at a time. peek may read further input lines.
class token_feed {
  public:
    virtual ~token_feed() = default;
    virtual const compiler_token& peek() = 0;
    virtual void advance() = 0;
};

enum class expression_grammar : int { argument, logical };

struct compile_outcome {
    int status = 0;  // a compile status of argument_expression.h
    int column = 0;  // the closing "]" (argument, status 0) or the offending token
};

[[nodiscard]] compile_outcome compile_program(run::command_io& io, expression_state& st, expression_grammar grammar,
                                              token_feed& tokens, expression_program& program);

}  // namespace hf::expr
