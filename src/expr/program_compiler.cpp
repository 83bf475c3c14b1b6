// The compiler of argument expressions and IF conditions. Grammar, from the
// weakest binding to the strongest:
//   condition   negation { ("||" | "&&" | "ev" | "xo") negation }   (conditions)
//   negation    "!" negation | relation                            (conditions)
//   relation    sum { (">" | "<" | ">=" | "<=" | "==" | "!=") sum } (conditions)
//   sum         [ "+" | "-" ] term { ("+" | "-") term }
//   term        factor { ("*" | "/") factor }
//   factor      primary { ("**" | "^") primary }
//   primary     number | "%" name | "(" sum-or-condition ")" | function call
// Operators of one level group from the left; a leading sign multiplies the
// first term by the constant -1 or 1.
#include "expr/program_compiler.h"

#include "run/input/input_line.h"

#include <array>
#include <string_view>

#include "expr/argument_expression.h"
#include "expr/expression_functions.h"
#include "expr/expression_scanner.h"
#include "expr/parameters.h"
#include "run/text/text_numbers.h"

namespace hf::expr {

namespace {

constexpr std::array<std::string_view, 6> relation_operators = {">", "<", ">=", "<=", "==", "!="};
constexpr std::array<std::string_view, 4> logical_operators = {"||", "&&", "ev", "xo"};

// Compares whole tokens, so ">=" is not taken for ">".
template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& set, std::string_view text) {
    for (std::string_view s : set) {
        if (s == text) return true;
    }
    return false;
}

// The last line answers for "!=" without testing it. Callers must first have found t in
// relation_operators, because any other text would come out as not_equal too.
program_word relation_word(std::string_view t) {
    if (t == ">") return program_word::greater;
    if (t == "<") return program_word::less;
    if (t == ">=") return program_word::greater_equal;
    if (t == "<=") return program_word::less_equal;
    if (t == "==") return program_word::equal;
    return program_word::not_equal;
}

// As in relation_word, the last operator is assumed, so t must already be known to be in
// logical_operators.
program_word logical_word(std::string_view t) {
    if (t == "||") return program_word::logical_or;
    if (t == "&&") return program_word::logical_and;
    if (t == "ev") return program_word::equivalent;
    return program_word::exclusive_or;
}

bool is_number_text(std::string_view text) {
    return run::classify_number_text(text, static_cast<int>(text.size())) != run::number_class_none;
}

// A recursive descent compiler that writes its program in postfix order: operands are emitted as
// they are met, an operator after its right operand, so 2 + 3 * 4 becomes 2, 3, 4, multiply, add.
// The base class supplies the arithmetic levels and calls back into primary, feed and the emit
// functions, which are private; hence the friend declaration. The parsing functions return false
// once a failure is recorded, and their callers must then return at once.
class program_compiler : public arithmetic_chains<program_compiler> {
    friend class arithmetic_chains<program_compiler>;

  public:
    program_compiler(run::command_io& io, expression_state& st, expression_grammar grammar, token_feed& tokens,
                     expression_program& program)
        : io_(io), st_(st), logical_(grammar == expression_grammar::logical), tokens_(tokens), program_(program) {}

    // Both grammars must account for what follows the expression. A condition has to use up all
    // tokens; a bracketed expression has to stop at "]", which is looked at but not consumed, so
    // the feed still stands on it and its column is returned.
    compile_outcome compile() {
        // The program object may be reused, so it is emptied first. After a failure it holds the
        // words emitted up to that point, and only the status tells that they are incomplete.
        program_.count = 0;
        if (logical_) {
            if (!condition()) return outcome();
            const compiler_token& t = tokens_.peek();
            if (t.end) return {compile_ok, t.column};
            // The expression ended but tokens remain. A ")" has no partner, as in "a > b )";
            // anything else, as in "a b", is a second operand with no operator between.
            fail(t.text == ")" ? compile_unbalanced : compile_missing_operator, t.column);
            return outcome();
        }
        const compiler_token& open = tokens_.peek();
        if (open.end || open.text != "[") {
            fail(compile_no_bracket, open.column);
            return outcome();
        }
        tokens_.advance();
        if (!sum()) return outcome();
        const compiler_token& t = tokens_.peek();
        if (!t.end && t.text == "]") return {compile_ok, t.column};
        fail(!t.end && t.text == ")" ? compile_unbalanced : compile_missing_operator, t.column);
        return outcome();
    }

  private:
    compile_outcome outcome() const { return {status_, column_}; }

    // Returns false so that a caller can record the failure and leave in one statement. Since
    // parsing stops there, the first error found is the one reported.
    bool fail(int status, int column) {
        status_ = status;
        column_ = column;
        return false;
    }

    // Appends one word and its value. The room is tested before the write, and the column passed
    // in decides where a program that is too long is reported.
    bool emit(program_word word, float value, int column) {
        if (program_.count >= max_program_items) return fail(compile_too_long, column);
        const auto k = static_cast<std::size_t>(program_.count);
        program_.words[k] = word;
        program_.values[k] = value;
        ++program_.count;
        return true;
    }

    // Bounds the recursion for parentheses, calls and "!". The matching decrement stands on the
    // success paths alone; after a failure the depth no longer matters because the compilation is
    // over.
    bool enter(int column) {
        if (depth_ >= max_nesting_levels) return fail(compile_too_deep, column);
        ++depth_;
        return true;
    }

    // The status of a token that stands where an operand was expected.
    bool operand_error(const compiler_token& t) {
        if (t.end) return fail(compile_missing_operand, t.column);
        // An operator in the place of an operand means that the operand is missing, as at the "*"
        // of 2 + * 3; any other text is an illegal symbol. What counts as an operator depends on
        // the grammar: conditions add their relations and logical operators, bracketed expressions
        // add tokens that begin with a delimiter.
        bool is_operator = is_one_of(arithmetic_operators, t.text);
        if (logical_) {
            is_operator = is_operator || is_one_of(relation_operators, t.text) || is_one_of(logical_operators, t.text);
        } else {
            is_operator = is_operator || argument_delimiters.find(t.text.front()) != std::string_view::npos;
        }
        return fail(is_operator ? compile_missing_operand : compile_illegal_symbol, t.column);
    }

    // After the list of a parenthesis or a call: the token that is neither
    // "," nor ")".
    bool list_end_error(const compiler_token& t) {
        // The sign of an unclosed parenthesis differs: a condition runs out of tokens, while a
        // bracketed expression meets its "]" first, as in [ (2 + 3 ].
        const bool unbalanced = logical_ ? t.end : (!t.end && t.text == "]");
        return fail(unbalanced ? compile_unbalanced : compile_missing_operator, t.column);
    }

    // All four logical operators share one level and group from the left, so a || b && c means (a
    // || b) && c and is emitted as a, b, or, c, and.
    bool condition() {
        if (!negation()) return false;
        for (;;) {
            const compiler_token& t = tokens_.peek();
            if (t.end || !is_one_of(logical_operators, t.text)) return true;
            // The word and the column are taken before advance(), because t refers to the feed's
            // current token and may not describe the operator afterwards. The other parsing
            // functions copy for the same reason.
            const program_word word = logical_word(t.text);
            const int column = t.column;
            tokens_.advance();
            if (!negation() || !emit(word, 0.0f, column)) return false;
        }
    }

    // "!" covers the whole relation after it: ! a > b is emitted as a, b, greater, not. Several in
    // a row nest through the recursion.
    bool negation() {
        const compiler_token& t = tokens_.peek();
        if (t.end || t.text != "!") return relation();
        const int column = t.column;
        tokens_.advance();
        // Without this count a long run of "!" would recurse without a limit.
        if (!enter(column)) return false;
        if (!negation()) return false;
        --depth_;
        return emit(program_word::logical_not, 0.0f, column);
    }

    // Relations also chain from the left: a < b < c compares the outcome of a < b with c, not b
    // with c.
    bool relation() {
        if (!sum()) return false;
        for (;;) {
            const compiler_token& t = tokens_.peek();
            if (t.end || !is_one_of(relation_operators, t.text)) return true;
            const program_word word = relation_word(t.text);
            const int column = t.column;
            tokens_.advance();
            if (!sum() || !emit(word, 0.0f, column)) return false;
        }
    }

    bool sum() {
        return signed_sum(/*leading_plus=*/true);
    }

    token_feed& feed() { return tokens_; }
    bool emit_constant(float value, int column) { return emit(program_word::constant, value, column); }

    bool emit_operator(arithmetic_operator op, int column) {
        // Indexed by the enumerator's number, so the order must match arithmetic_operator.
        static constexpr program_word words[] = {program_word::add,      program_word::subtract,
                                                 program_word::multiply, program_word::divide,
                                                 program_word::power_stars, program_word::power_caret};
        return emit(words[static_cast<int>(op)], 0.0f, column);
    }

    // A number or a "%" parameter, emitted as a constant; false with no
    // status when the token is neither.
    bool simple_operand(const compiler_token& t, bool& taken) {
        taken = false;
        if (t.end) return true;
        if (t.text.front() == '%') {
            const std::string name = t.text.substr(1);
            float real = 0.0f;
            int32_t integer = 0;
            // The parameter is read now and its value goes into the program as a constant.
            // Changing the parameter later does not alter a program that is already compiled.
            static_cast<void>(get_parameter(io_, st_, name, real, integer));  // undefined: 0.0 and its warning
            taken = true;
            const int column = t.column;
            tokens_.advance();
            return emit(program_word::constant, real, column);
        }
        // By its value; "." and "e5", numbers without a digit, are 0.
        float value = 0.0f;
        const run::real_reading reading = run::read_real_by_value(t.text, value);
        // Neither reader takes the token for a number. It is left unconsumed, with taken false, so
        // the caller decides what error it is.
        if (reading == run::real_reading::not_a_number && !is_number_text(t.text)) return true;
        if (reading == run::real_reading::beyond_range || reading == run::real_reading::underflows) {
            // The text and the reason are kept in the expression state, since the status and
            // column returned do not carry them.
            note_refused_number(st_, t.text, reading);
            return fail(compile_number_out_of_range, t.column);
        }
        taken = true;
        const int column = t.column;
        tokens_.advance();
        return emit(program_word::constant, value, column);
    }

    // One operand: a function call, a parenthesis, a parameter or a number. Function names are
    // tried first, before the token is read as a number.
    bool primary() {
        const compiler_token& t = tokens_.peek();
        if (t.end) return operand_error(t);
        if (const function_entry* f = find_function(t.text, false)) return call(*f, t.column);
        if (t.text == "(") {
            const int column = t.column;
            tokens_.advance();
            if (!enter(column)) return false;
            // In a condition a parenthesis may hold a full condition, so (a > b) * 2 is accepted
            // and works with the outcome of the comparison. In a bracketed expression it holds a
            // sum.
            if (!(logical_ ? condition() : sum())) return false;
            const compiler_token& close = tokens_.peek();
            if (close.end || close.text != ")") return list_end_error(close);
            tokens_.advance();
            --depth_;
            return true;
        }
        bool taken = false;
        if (!simple_operand(t, taken)) return false;
        // Nothing was consumed in this case, so peek() still gives the offending token.
        return taken ? true : operand_error(tokens_.peek());
    }

    // Emits the arguments first and the function word last, as the stack order requires. The
    // number of arguments is known only after they are parsed, so a wrong count is found when
    // their words are already in the program.
    bool call(const function_entry& f, int name_column) {
        const bool coordinate =
            f.word == program_word::node_x || f.word == program_word::node_y || f.word == program_word::node_z;
        // The coordinate functions are known names at all times but are accepted only while
        // phase_word is 2; otherwise the name is reported like an unknown symbol.
        if (coordinate && io_.phase_word != 2) return fail(compile_illegal_symbol, name_column);
        const bool random = f.word == program_word::rand0 || f.word == program_word::norm0;
        tokens_.advance();
        const compiler_token& next = tokens_.peek();
        const bool open = !next.end && next.text == "(";
        // A random function may stand alone, without parentheses. The token after it is not
        // consumed and belongs to the surrounding expression.
        if (random && !open) return emit(f.word, 0.0f, name_column);
        int count = 0;
        // Where a wrong argument count is reported: at the closing parenthesis if there is one,
        // otherwise at the single argument.
        int count_column = next.column;
        if (open) {
            if (!enter(next.column)) return false;
            tokens_.advance();
            // An argument is parsed before the first test for ")", so an empty pair of parentheses
            // fails for want of an operand.
            for (;;) {
                if (!sum()) return false;
                ++count;
                const compiler_token& t = tokens_.peek();
                if (!t.end && t.text == ",") {
                    tokens_.advance();
                    continue;
                }
                if (t.end || t.text != ")") return list_end_error(t);
                count_column = t.column;
                tokens_.advance();
                break;
            }
            --depth_;
        } else {
            // A single number or parameter without parentheses: sqrt 4.
            if (!next.end && find_function(next.text, false) != nullptr) {
                return fail(compile_missing_operand, next.column);
            }
            bool taken = false;
            if (!simple_operand(next, taken)) return false;
            if (!taken) return operand_error(tokens_.peek());
            // The short form supplies one argument, so a function that needs two fails the count
            // test below.
            count = 1;
        }
        // A negative max_arguments means that there is no upper limit.
        if (count < f.min_arguments || (f.max_arguments >= 0 && count > f.max_arguments)) {
            return fail(compile_argument_count, count_column);
        }
        // The count selects the word itself, so nothing has to be stored in the value.
        if (random) return emit(random_word_for(f.word, count), 0.0f, name_column);
        // max and min take a varying number of operands from the stack, so the count goes along as
        // the value: max(4, 9, 2) is emitted as 4, 9, 2 and max with 3.
        const float value = (f.word == program_word::max || f.word == program_word::min) ? static_cast<float>(count)
                                                                                          : 0.0f;
        return emit(f.word, value, name_column);
    }

    run::command_io& io_;
    expression_state& st_;
    bool logical_;
    token_feed& tokens_;
    // Like the other references here, this belongs to the caller of compile_program and must
    // outlive the compiler object.
    expression_program& program_;
    int status_ = compile_ok;
    int column_ = 0;
    // Not reset by compile(), and neither is status_, so one object serves for one program;
    // compile_program makes a new one for each call.
    int depth_ = 0;
};

}  // namespace

// Cuts the full fixed width of the input line and replaces the tokens held before.
void line_token_feed::scan_line() {
    tokens_ = cut_line_tokens(std::string_view(io_.input.line.data(), run::input_line_columns), argument_delimiters);
}

// Lines without a token are passed over, and each further line is asked for with the continuation
// prompt. Returns false as soon as a line cannot be read.
bool line_token_feed::read_line_with_tokens() {
    for (;;) {
        if (run::read_input_line(io_, continuation_prompt_) != 0) return false;
        scan_line();
        if (!tokens_.empty()) return true;
    }
}

std::vector<compiler_token> cut_line_tokens(std::string_view line, std::string_view delimiters) {
    expression_tokens tokens;
    scan_expression_token(line, delimiters, tokens);
    std::vector<compiler_token> out;
    out.reserve(static_cast<std::size_t>(tokens.count));
    for (int t = 0; t < tokens.count; ++t) {
        const auto k = static_cast<std::size_t>(t);
        // The scanner counts columns from 1 and substr from 0. The token's column below keeps the
        // count from 1.
        const auto first = static_cast<std::size_t>(tokens.first[k] - 1);
        const auto length = static_cast<std::size_t>(tokens.length[k]);
        compiler_token token;
        // A token that starts beyond the text becomes blanks of its length; substr would throw for
        // a start past the end.
        token.text = first < line.size() ? std::string(line.substr(first, length)) : std::string(length, ' ');
        token.column = tokens.first[k];
        token.end = false;
        out.push_back(std::move(token));
    }
    return out;
}

compile_outcome compile_program(run::command_io& io, expression_state& st, expression_grammar grammar,
                                token_feed& tokens, expression_program& program) {
    program_compiler compiler(io, st, grammar, tokens, program);
    return compiler.compile();
}

}  // namespace hf::expr
