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

// A token feed over the command input: the tokens of the current line, and
// of further lines read with the continuation prompt when the line runs out.
// The derived feed decides where the tokens start and how a line ends.
class line_token_feed : public token_feed {
  public:
    const compiler_token& peek() override {
        if (!valid_) fill();
        return current_;
    }

  protected:
    line_token_feed(run::command_io& io, std::string_view continuation_prompt)
        : io_(io), continuation_prompt_(continuation_prompt) {}

    // Makes current_ the token at index_ (or the end token).
    virtual void fill() = 0;

    // Cuts the current input line into tokens_.
    void scan_line();
    // Reads input lines until one has tokens; false when no line can be read.
    [[nodiscard]] bool read_line_with_tokens();

    run::command_io& io_;
    std::string_view continuation_prompt_;
    std::vector<compiler_token> tokens_;
    std::size_t index_ = 0;
    bool started_ = false;
    bool valid_ = false;
    compiler_token current_;
};

// The arithmetic operators every compiler knows, by precedence: sums of
// terms, terms of factors, factors of primaries; each chain groups from the
// left ("**" and "^" included).
enum class arithmetic_operator : int { add, subtract, multiply, divide, power_stars, power_caret };

// The operator chains of the arithmetic grammar, shared by the compilers.
// Compiler provides token_feed& feed(), bool primary() and
// bool emit_operator(arithmetic_operator, int column).
template <class Compiler>
class arithmetic_chains {
  protected:
    // A sum: an optional leading sign (compiled as a multiplication by -1 or
    // +1; "+" only where the grammar has it), then terms joined by "+" and "-".
    // Compiler also provides bool emit_constant(float value, int column).
    bool signed_sum(bool leading_plus) {
        const compiler_token& first = self().feed().peek();
        if (!first.end && (first.text == "-" || (leading_plus && first.text == "+"))) {
            const int column = first.column;
            const float sign = first.text == "-" ? -1.0f : 1.0f;
            self().feed().advance();
            if (!self().emit_constant(sign, column) || !term() ||
                !self().emit_operator(arithmetic_operator::multiply, column)) {
                return false;
            }
        } else if (!term()) {
            return false;
        }
        return sum_terms();
    }

    // The "+" and "-" terms that follow the first term of a sum.
    bool sum_terms() { return chain(&arithmetic_chains::term, "+", "-", arithmetic_operator::add, arithmetic_operator::subtract); }

    bool term() { return factor() && chain(&arithmetic_chains::factor, "*", "/", arithmetic_operator::multiply, arithmetic_operator::divide); }

    bool factor() {
        return self().primary() && chain(&arithmetic_chains::primary_operand, "**", "^",
                                         arithmetic_operator::power_stars, arithmetic_operator::power_caret);
    }

  private:
    Compiler& self() { return static_cast<Compiler&>(*this); }
    bool primary_operand() { return self().primary(); }

    bool chain(bool (arithmetic_chains::*operand)(), std::string_view first_text, std::string_view second_text,
               arithmetic_operator first_op, arithmetic_operator second_op) {
        for (;;) {
            const compiler_token& t = self().feed().peek();
            if (t.end || (t.text != first_text && t.text != second_text)) return true;
            const arithmetic_operator op = t.text == first_text ? first_op : second_op;
            const int column = t.column;
            self().feed().advance();
            if (!(this->*operand)() || !self().emit_operator(op, column)) return false;
        }
    }
};

enum class expression_grammar : int { argument, logical };

struct compile_outcome {
    int status = 0;  // a compile status of argument_expression.h
    int column = 0;  // the closing "]" (argument, status 0) or the offending token
};

[[nodiscard]] compile_outcome compile_program(run::command_io& io, expression_state& st, expression_grammar grammar,
                                              token_feed& tokens, expression_program& program);

}  // namespace hf::expr
