// Node, curve and surface expressions: the token feed over the command input
// (";" ends a formula, "&" continues it on the next line) and the compiler of
// the formulas into operation codes. Grammar, weakest binding first:
//   formula     expression, then the end of the text or ";"
//   expression  [ "-" ] term { ("+" | "-") term }
//   term        factor { ("*" | "/") factor }
//   factor      primary { ("**" | "^") primary }
//   primary     function call | "(" expression ")" | "%" name | variable | number
// A leading "-" multiplies the first term by the constant -1.
#include "expr/node_expression.h"

#include <algorithm>
#include <string>
#include <vector>

#include "expr/argument_expression.h"
#include "expr/expression_functions.h"
#include "expr/expression_scanner.h"
#include "expr/parameters.h"
#include "expr/program_compiler.h"
#include "run/input/input_line.h"
#include "run/text/text_numbers.h"

namespace hf::expr {

namespace {

// Compiles a formula from the command input into two parallel lists, operation codes and
// constants, in postfix order. The token feed delivers one token at a time, fetches continuation
// lines when they are needed and keeps io.input.next_column up to date; the compiler descends
// through the grammar and emits each operand before the operator or function that uses it. For
// example, 2*i+1 becomes the codes 1, 5, 13, 1, 11 with the constants 2, 0, 0, 1, 0. The first
// error stops the descent, and its status and column are kept until the rest of the formula has
// been dropped.
constexpr std::string_view formula_continuation_prompt = "expression continued:";

// Entry n holds the name of code n + 1, so the order must follow node_code. The names are padded
// to 8 characters because variable_code compares them whole with the result of padded_name.
constexpr std::array<std::string_view, node_code_count> code_names = {
    "        ", "x       ", "y       ", "z       ", "i       ", "j       ", "k       ", "t1      ",
    "t2      ", "t3      ", "+       ", "-       ", "*       ", "/       ", "**      ", "^       ",
    "mod     ", "sign    ", "max     ", "min     ", "sin     ", "cos     ", "tan     ", "asin    ",
    "acos    ", "atan    ", "atan2   ", "sinh    ", "cosh    ", "tanh    ", "log     ", "log10   ",
    "exp     ", "sqrt    ", "abs     ", "int     ", "nint    ", "norm3   ", "norm2   ", "norm1   ",
    "norm0   ", "rand2   ", "rand1   ", "rand0   ", "u       ", "v       ", "pramp   ",
};

// Only these codes can be reached by a variable name; a caller's list that held "sin" or "+" could
// not turn it into an operation.
constexpr std::array<node_code, 12> variable_codes = {
    node_code::x,  node_code::y,  node_code::z, node_code::i, node_code::j, node_code::k,
    node_code::t1, node_code::t2, node_code::t3, node_code::u, node_code::v, node_code::pramp};

// Cuts or pads to exactly 8 characters, so names that differ only after the eighth compare equal.
std::string padded_name(std::string_view text) {
    std::string name(text.substr(0, std::min<std::size_t>(text.size(), name_length)));
    name.resize(name_length, ' ');
    return name;
}

int32_t code_of(node_code c) {
    return static_cast<int32_t>(c);
}

// The code of a function word of the shared table.
node_code function_code(program_word w) {
    switch (w) {
    case program_word::mod: return node_code::mod;
    case program_word::sign: return node_code::sign;
    case program_word::max: return node_code::max;
    case program_word::min: return node_code::min;
    case program_word::sin: return node_code::sin;
    case program_word::cos: return node_code::cos;
    case program_word::tan: return node_code::tan;
    case program_word::asin: return node_code::asin;
    case program_word::acos: return node_code::acos;
    case program_word::atan: return node_code::atan;
    case program_word::atan2: return node_code::atan2;
    case program_word::sinh: return node_code::sinh;
    case program_word::cosh: return node_code::cosh;
    case program_word::tanh: return node_code::tanh;
    case program_word::log: return node_code::log;
    case program_word::log10: return node_code::log10;
    case program_word::exp: return node_code::exp;
    case program_word::sqrt: return node_code::sqrt;
    case program_word::abs: return node_code::abs;
    case program_word::int_: return node_code::int_;
    case program_word::nint: return node_code::nint;
    case program_word::rand0: return node_code::rand0;
    case program_word::rand1: return node_code::rand1;
    case program_word::rand2: return node_code::rand2;
    case program_word::norm0: return node_code::norm0;
    case program_word::norm1: return node_code::norm1;
    case program_word::norm2: return node_code::norm2;
    case program_word::norm3: return node_code::norm3;
    // Words with no counterpart in formulas, such as node_x or the relations, end up here.
    default: return node_code::constant;
    }
}

// The tokens of the formula: the rest of the current line, continuation
// lines after "&" (and while no token has come). While a token is current,
// next_column is the first column of the token after it, or 81.
class formula_token_feed final : public line_token_feed {
  public:
    explicit formula_token_feed(run::command_io& io) : line_token_feed(io, formula_continuation_prompt) {}

    // Only marks the current token as used; fill finds the next one. A continuation line is
    // therefore not asked for until a further token is wanted. At the end of the formula the call
    // has no effect.
    void advance() override {
        if (current_.end) return;
        ++index_;
        valid_ = false;
    }

    // After an error at a token that is not the end: the rest of the line
    // is dropped, and so are the lines it continues to.
    void skip_rest() {
        for (;;) {
            // The index may already stand behind the last token, hence the min. Looking for "&"
            // among the tokens left matters because the continuation line belongs to the broken
            // formula: after an error in "x + ) * &" the next line is read and dropped too,
            // instead of being left over as new input.
            const bool continued = std::any_of(tokens_.begin() + static_cast<std::ptrdiff_t>(std::min(index_, tokens_.size())),
                                               tokens_.end(), [](const compiler_token& t) { return t.text == "&"; });
            if (!continued || !read_line_with_tokens()) break;
            index_ = 0;
        }
        io_.input.next_column = run::used_up_column;
    }

  private:
    int column_after(std::size_t t) const { return t + 1 < tokens_.size() ? tokens_[t + 1].column : run::used_up_column; }

    // The column after the last token of the line (at most 80).
    int column_after_last() const {
        if (tokens_.empty()) return 1;
        const compiler_token& last = tokens_.back();
        return std::min(last.column + static_cast<int>(last.text.size()), run::input_line_columns);
    }

    // The rest of the line from next_column, the columns before it blank.
    bool start() {
        started_ = true;
        std::array<char, run::input_line_columns> text{};
        text.fill(' ');
        const int from = std::clamp(io_.input.next_column, 1, run::used_up_column);
        for (int c = from; c <= run::input_line_columns; ++c) {
            // Each character keeps its own column, so token columns can be used directly for
            // next_column and for error positions.
            text[static_cast<std::size_t>(c - 1)] = io_.input.col(c);
        }
        tokens_ = cut_line_tokens(std::string_view(text.data(), text.size()), argument_delimiters);
        index_ = 0;
        return !tokens_.empty() || read_line_with_tokens();
    }

    // Makes the end permanent: once ended_ is set, fill returns at once, so repeated looks at the
    // end neither read another line nor move next_column.
    void set_end(int column, int next_column) {
        current_ = compiler_token{};
        current_.column = column;
        io_.input.next_column = next_column;
        ended_ = true;
    }

    void fill() override {
        valid_ = true;
        if (ended_) return;
        if (!started_ && !start()) {
            set_end(run::used_up_column, run::used_up_column);
            return;
        }
        for (;;) {
            if (index_ >= tokens_.size()) {
                // The end is reported just behind the last token, where a missing operand would
                // have stood: after a last token "+" in column 7 the error column is 8.
                set_end(column_after_last(), run::used_up_column);
                return;
            }
            const compiler_token& token = tokens_[index_];
            if (token.text.front() == ';') {
                // What follows ";" is left for the caller: in "2*i ; 5" the end is in column 5 and
                // next_column becomes 7. With nothing behind the ";" it becomes 81.
                set_end(token.column, column_after(index_));
                return;
            }
            // The "&" must be a token by itself; it is not in argument_delimiters, so "x&" does
            // not continue the line. Tokens behind the "&" are dropped, since the new line
            // replaces the list.
            if (token.text == "&") {
                if (!read_line_with_tokens()) {
                    set_end(run::used_up_column, run::used_up_column);
                    return;
                }
                index_ = 0;
                continue;
            }
            current_ = token;
            io_.input.next_column = column_after(index_);
            return;
        }
    }

    bool ended_ = false;
};


bool is_arithmetic_operator(std::string_view t) {
    return std::find(arithmetic_operators.begin(), arithmetic_operators.end(), t) != arithmetic_operators.end();
}

// Recursive descent over the feed. The base class supplies the chains of operators and calls back
// into primary, feed, emit_constant and emit_operator, which is why it is a friend. Nothing is
// undone after a failure: each method returns false up to compile, so an object serves for one
// formula only.
class formula_compiler : public arithmetic_chains<formula_compiler> {
    friend class arithmetic_chains<formula_compiler>;

  public:
    formula_compiler(run::command_io& io, expression_state& st, std::span<const std::string_view> variables,
                     std::span<int32_t> codes, std::span<float> constants, formula_token_feed& tokens)
        : io_(io),
          st_(st),
          variables_(variables),
          codes_(codes),
          constants_(constants),
          capacity_(static_cast<int>(std::min({codes.size(), constants.size(),
                                               static_cast<std::size_t>(max_node_program_items)}))),
          tokens_(tokens) {}

    // Success needs both a complete expression and the end right after it; "2 x" or a stray ")"
    // leaves a token over and is a missing operator. On failure count is 0, although entries may
    // already have been written to the buffers.
    int compile(int32_t& count, int& position) {
        if (expression()) {
            const compiler_token& t = tokens_.peek();
            if (t.end) {
                count = count_;
                position = io_.input.next_column;
                return compile_ok;
            }
            fail(compile_missing_operator, t);
        }
        count = 0;
        position = column_;
        // At an end error the feed has already set next_column, possibly to the token behind a
        // ";", and skipping would lose that position.
        if (!at_end_) tokens_.skip_rest();
        return status_;
    }

  private:
    // Keeps the column by value, because the token may be overwritten by later reading. An end in
    // column 81 is reported as 80. The result is false in each case, so callers can return it
    // directly.
    bool fail(int status, const compiler_token& t) {
        status_ = status;
        column_ = std::min(t.column, run::input_line_columns);
        at_end_ = t.end;
        return false;
    }

    bool emit(node_code code, float constant, const compiler_token& at) {
        // Checked before the write, so the spans are never overrun; with an empty span even the
        // first entry is refused.
        if (count_ >= capacity_) return fail(compile_too_long, at);
        codes_[static_cast<std::size_t>(count_)] = code_of(code);
        constants_[static_cast<std::size_t>(count_)] = constant;
        ++count_;
        return true;
    }

    // Emits with the column of a token already passed.
    bool emit_at(node_code code, float constant, int column) {
        compiler_token at;
        // Marks the token as a real one, so that an error here makes compile drop the rest of the
        // line.
        at.end = false;
        at.column = column;
        return emit(code, constant, at);
    }

    // Parentheses and calls with parentheses share this count, which also bounds the recursion;
    // the matching decrement stands behind the closing ")".
    bool enter(const compiler_token& t) {
        if (depth_ >= max_nesting_levels) return fail(compile_too_deep, t);
        ++depth_;
        return true;
    }

    // The variable code of a name in the caller's list; constant when none.
    node_code variable_code(std::string_view text) const {
        const std::string name = padded_name(text);
        // The caller's list decides first: "u" is known to the code table, yet in a region formula
        // it is not listed and ends as an illegal symbol.
        const bool listed = std::any_of(variables_.begin(), variables_.end(),
                                        [&](std::string_view v) { return padded_name(v) == name; });
        if (!listed) return node_code::constant;
        for (node_code c : variable_codes) {
            if (code_names[static_cast<std::size_t>(code_of(c) - 1)] == name) return c;
        }
        return node_code::constant;
    }

    bool operand_error(const compiler_token& t) {
        if (t.end) return fail(compile_missing_operand, t);
        // A delimiter in operand position, as the ")" in "(2+)", means that the operand is
        // missing; other text, such as an unknown name, is an illegal symbol.
        const bool is_operator =
            is_arithmetic_operator(t.text) || argument_delimiters.find(t.text.front()) != std::string_view::npos;
        return fail(is_operator ? compile_missing_operand : compile_illegal_symbol, t);
    }

    // After the list of a parenthesis or a call, a token that is neither
    // "," nor ")": the end leaves the parenthesis open.
    bool list_end_error(const compiler_token& t) {
        return fail(t.end ? compile_unbalanced : compile_missing_operator, t);
    }

    bool expression() {
        return signed_sum(/*leading_plus=*/false);
    }

    token_feed& feed() { return tokens_; }
    bool emit_constant(float value, int column) { return emit_at(node_code::constant, value, column); }

    bool emit_operator(arithmetic_operator op, int column) {
        // Indexed by the value of arithmetic_operator, so the order here must match that
        // enumeration.
        static constexpr node_code codes[] = {node_code::add,         node_code::subtract,
                                              node_code::multiply,    node_code::divide,
                                              node_code::power_stars, node_code::power_caret};
        return emit_at(codes[static_cast<int>(op)], 0.0f, column);
    }

    // A parameter, a variable or a number; taken false when the token is
    // none of them (no status set).
    bool simple_operand(const compiler_token& t, bool& taken) {
        taken = false;
        if (t.end) return true;
        // Copied first because the column is still needed after the feed has moved on.
        const int column = t.column;
        if (t.text.front() == '%') {
            float real = 0.0f;
            int32_t integer = 0;
            // The value is fixed now and stored as a constant; redefining the parameter later does
            // not change a compiled program.
            static_cast<void>(get_parameter(io_, st_, t.text.substr(1), real, integer));  // undefined: 0.0
            taken = true;
            tokens_.advance();
            return emit_at(node_code::constant, real, column);
        }
        // By its value; "." and "e5", numbers without a digit, are 0.
        float value = 0.0f;
        const run::real_reading reading = run::read_real_by_value(t.text, value);
        const int n = static_cast<int>(t.text.size());
        // Both tests must deny a number before the text is tried as a variable, so number forms
        // take precedence over names.
        if (reading == run::real_reading::not_a_number && run::classify_number_text(t.text, n) == run::number_class_none) {
            const node_code code = variable_code(t.text);
            // The token is not consumed, so the caller can look at it again and report the error
            // in its column.
            if (code == node_code::constant) return true;
            taken = true;
            tokens_.advance();
            return emit_at(code, 0.0f, column);
        }
        // A number too small for a real is refused like one too large, instead of quietly becoming
        // 0. The literal is noted in the shared state before the failure is returned.
        if (reading == run::real_reading::beyond_range || reading == run::real_reading::underflows) {
            note_refused_number(st_, t.text, reading);
            return fail(compile_number_out_of_range, t);
        }
        taken = true;
        tokens_.advance();
        return emit_at(node_code::constant, value, column);
    }

    bool primary() {
        const compiler_token& t = tokens_.peek();
        if (t.end) return operand_error(t);
        // Functions are looked up before variables and numbers, so a function name cannot serve as
        // a variable.
        if (const function_entry* f = find_function(t.text, true)) return call(*f);
        if (t.text == "(") {
            if (!enter(t)) return false;
            tokens_.advance();
            if (!expression()) return false;
            const compiler_token& close = tokens_.peek();
            // The inner expression stops at the first token it cannot use: "(1 2)" fails at the 2
            // for want of an operator, "(1" as unbalanced.
            if (close.end || close.text != ")") return list_end_error(close);
            tokens_.advance();
            --depth_;
            return true;
        }
        bool taken = false;
        if (!simple_operand(t, taken)) return false;
        return taken ? true : operand_error(tokens_.peek());
    }

    // Compiles the arguments first and emits the function after them, as postfix order demands.
    // The column of the name is saved at the start, so a program that grows too long here is still
    // reported at the function.
    bool call(const function_entry& f) {
        const int name_column = tokens_.peek().column;
        const bool random = f.word == program_word::rand0 || f.word == program_word::norm0;
        tokens_.advance();
        const compiler_token& next = tokens_.peek();
        const bool open = !next.end && next.text == "(";
        // These two may stand alone, as in "rand + 1", and then take nothing from the stack; the
        // token after the name is left for the caller.
        if (random && !open) return emit_at(function_code(f.word), 0.0f, name_column);
        int count = 0;
        if (open) {
            if (!enter(next)) return false;
            tokens_.advance();
            for (;;) {
                // An argument is required right after "(" and after each ",", so "rand()" is a
                // missing operand, not a call without arguments.
                if (!expression()) return false;
                ++count;
                const compiler_token& t = tokens_.peek();
                if (!t.end && t.text == ",") {
                    tokens_.advance();
                    continue;
                }
                if (t.end || t.text != ")") return list_end_error(t);
                // A negative max_arguments means no upper limit. The count is tested before the
                // ")" is consumed, which puts the error column on that ")".
                if (count < f.min_arguments || (f.max_arguments >= 0 && count > f.max_arguments)) {
                    return fail(compile_argument_count, t);
                }
                tokens_.advance();
                break;
            }
            --depth_;
        } else {
            // One number, variable or parameter without parentheses: sin x.
            if (next.end || find_function(next.text, true) != nullptr) return fail(compile_missing_operand, next);
            // A copy, because next refers to the feed's current token, which changes as the feed
            // moves on, while the error below still needs this column.
            const compiler_token operand = next;
            bool taken = false;
            if (!simple_operand(next, taken)) return false;
            if (!taken) return operand_error(tokens_.peek());
            count = 1;
            // A function that needs two or more arguments cannot be written without parentheses.
            if (count < f.min_arguments) return fail(compile_argument_count, operand);
        }
        // The number of arguments selects the variant of rand and norm: "rand(1,2)" has count 2.
        const program_word word = random ? random_word_for(f.word, count) : f.word;
        // The stack does not show where the arguments of max and min begin, so the entry carries
        // their number: max(x,y,z) is emitted with the constant 3.
        const float constant = (f.word == program_word::max || f.word == program_word::min)
                                   ? static_cast<float>(count)
                                   : 0.0f;
        return emit_at(function_code(word), constant, name_column);
    }

    run::command_io& io_;
    expression_state& st_;
    std::span<const std::string_view> variables_;
    std::span<int32_t> codes_;
    std::span<float> constants_;
    // The smallest of both span lengths and max_node_program_items, so one test in emit covers
    // both lists.
    int capacity_;
    formula_token_feed& tokens_;
    int count_ = 0;
    int depth_ = 0;
    int status_ = compile_ok;
    int column_ = 0;
    bool at_end_ = false;
};

}  // namespace

std::string_view node_code_name(int code) {
    // Codes outside 1 to 47 share the blank name of the constant, so a blank result does not prove
    // that the code was valid.
    if (code < 1 || code > node_code_count) return code_names[0];
    return code_names[static_cast<std::size_t>(code - 1)];
}

int compile_node_expression(run::command_io& io, expression_state& st, std::span<const std::string_view> variables,
                            std::span<int32_t> codes, std::span<float> constants, int32_t& count, int& position) {
    // The feed and the compiler live for this one formula; what carries over to the next call is
    // the input position in io and any refused number noted in st. Both count and position are set
    // on success and on failure alike.
    formula_token_feed feed(io);
    formula_compiler compiler(io, st, variables, codes, constants, feed);
    return compiler.compile(count, position);
}

}  // namespace hf::expr
