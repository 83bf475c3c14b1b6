// Argument expressions: the token feed over the command input (continued on
// further lines until the closing "]"), and the evaluator of the argument and
// logical programs on a stack of 100 32-bit reals.
#include "expr/argument_expression.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expression_functions.h"
#include "expr/expression_scanner.h"
#include "expr/program_compiler.h"
#include "run/input/input_line.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::expr {

namespace {

// Turns a bracketed expression from the command input into a postfix program and runs such
// programs. The token feed hands the compiler one token at a time and fetches another input line
// when the current one is used up. A run walks the program over a stack, where operators replace
// their operands by one result, and stops at the first failing step after its message was written.
// Each run has its own stack, while the expression state carries the random generator, the node
// lookup and the last refused literal from call to call.
constexpr int evaluation_stack_size = 100;
constexpr float index_rounding = 1e-5f;
constexpr std::string_view argument_continuation_prompt = " expression continued:";

// The tokens of the current input line from the start column on, reading
// continuation lines while the compiler asks for more.
class argument_token_feed final : public line_token_feed {
  public:
    argument_token_feed(run::command_io& io, int first_column)
        : line_token_feed(io, argument_continuation_prompt), first_column_(first_column) {}

    // Only marks the current token as stale. Reading is left to fill, so stepping past the last
    // token of a line, such as the closing "]", does not itself prompt for another line.
    void advance() override {
        ++index_;
        valid_ = false;
    }

  private:
    // The first "[" at or after the start column; the first token of the
    // line, or of the next line with tokens, when there is none.
    bool start() {
        started_ = true;
        scan_line();
        for (std::size_t t = 0; t < tokens_.size(); ++t) {
            // Brackets before the start column belong to earlier items: with a start column of 10
            // and "[" at columns 4 and 12, the feed starts at 12.
            if (tokens_[t].column >= first_column_ && tokens_[t].text == "[") {
                index_ = t;
                return true;
            }
        }
        index_ = 0;
        return !tokens_.empty() || read_line_with_tokens();
    }

    void fill() override {
        valid_ = true;
        current_ = compiler_token{};
        // If no further line can be read, this empty token stays current, and its column gives the
        // compiler a defined position to report.
        current_.column = run::input_line_columns;
        if (!started_ && !start()) return;
        if (index_ >= tokens_.size()) {
            if (!read_line_with_tokens()) return;
            index_ = 0;
        }
        current_ = tokens_[index_];
    }

    int first_column_;
};

int evaluation_status(domain_error e) {
    switch (e) {
    case domain_error::none: return evaluation_ok;
    case domain_error::division_by_zero: return evaluation_division_by_zero;
    case domain_error::negative_power: return evaluation_negative_power;
    // This status has the same value, 3, as evaluation_no_node; the two differ only in the message
    // written.
    case domain_error::modulo_by_zero: return evaluation_modulo_by_zero;
    case domain_error::arcsin_domain: return evaluation_arcsin_domain;
    case domain_error::arccos_domain: return evaluation_arccos_domain;
    case domain_error::log_domain: return evaluation_log_domain;
    case domain_error::sqrt_domain: return evaluation_sqrt_domain;
    case domain_error::out_of_range: return evaluation_out_of_range;
    case domain_error::malformed: return evaluation_malformed;
    }
    return evaluation_malformed;
}

// A node index from its value: trunc(value + 1e-5), false when out of range.
bool node_index(float value, int32_t& index) {
    // The small addend lifts a computed index that fell just short of a whole number: 2.999995
    // becomes about 3.000005 and truncates to 3, not 2.
    const float v = value + index_rounding;
    // The bound is the largest 32-bit real below 2^31, so the cast stays defined. The negated
    // comparison also refuses NaN, for which a plain "too large" test would be false.
    if (!(std::fabs(v) < 2147483520.0f)) return false;
    index = static_cast<int32_t>(v);
    return true;
}

// True when an operation on these operands is never 0 in exact arithmetic,
// so that a 0 from it is a result too small for a real (an underflow), told
// as out of range of a real as one too large is. A sum is exact near 0 and
// never underflows; mod, int and nint give genuine zeros.
bool is_never_zero(program_word word, float a, float b) {
    switch (word) {
    // 1e-30 times 1e-30 is 1e-60, which a 32-bit real stores as 0, so that 0 is refused, while 0
    // times 5 is a genuine 0 and passes.
    case program_word::multiply: return a != 0.0f && b != 0.0f;
    case program_word::divide:
    case program_word::power_stars:
    case program_word::power_caret:
    case program_word::atan2: return a != 0.0f;
    default: return false;
    }
}

bool is_never_zero(program_word word, float v) {
    switch (word) {
    // exp(-200) is about 1e-87, far below the smallest real, so a 0 from exp can only be an
    // underflow.
    case program_word::exp: return true;
    case program_word::sin:
    case program_word::tan:
    case program_word::asin:
    case program_word::atan:
    case program_word::sinh:
    case program_word::tanh: return v != 0.0f;
    default: return false;
    }
}

class program_run {
  public:
    program_run(run::command_io& io, expression_state& st) : io_(io), st_(st) {}

    int run(const expression_program& program, float& bottom) {
        // The clamp keeps the loop inside the program's fixed arrays even if the count is negative
        // or too large.
        const int count = std::clamp(program.count, 0, max_program_items);
        int status = evaluation_ok;
        for (int k = 0; k < count && status == evaluation_ok; ++k) {
            const auto e = static_cast<std::size_t>(k);
            status = step(program.words[e], program.values[e]);
        }
        // The bottom value is handed out after a failure too; an empty stack gives 0.
        bottom = n_ > 0 ? stack_[0] : 0.0f;
        return status;
    }

  private:
    // Counts down from the last value pushed: with n_ at 3, top() is stack_[2] and top(2) is
    // stack_[0]. Callers must first check that n_ is greater than below.
    float& top(int below = 0) { return stack_[static_cast<std::size_t>(n_ - 1 - below)]; }

    int fail(int status, std::string_view message) {
        run::write_message(io_, message);
        return status;
    }

    int malformed() { return fail(evaluation_malformed, " error - illegal result operand in expression"); }

    int domain(domain_error e) {
        return e == domain_error::none ? evaluation_ok : fail(evaluation_status(e), argument_error_message(e));
    }

    int push(float v) {
        // A full stack is reported as a malformed program instead of writing past the array.
        if (n_ >= evaluation_stack_size) return malformed();
        stack_[static_cast<std::size_t>(n_++)] = v;
        return evaluation_ok;
    }

    int step(program_word word, float value) {
        if (word == program_word::constant) return push(value);
        if (is_binary_word(word)) {
            if (n_ < 2) return malformed();
            float r = 0.0f;
            const domain_error e = apply_binary(word, top(1), top(), power_rule::whole_exponent_by_steps, r);
            if (e != domain_error::none) return domain(e);
            // The operands must still be on the stack for this test, so the pop and the overwrite
            // come after it. An error therefore leaves the stack as it was before the word.
            if (r == 0.0f && is_never_zero(word, top(1), top())) return domain(domain_error::out_of_range);
            --n_;
            top() = r;
            return evaluation_ok;
        }
        if (is_unary_word(word)) {
            if (n_ < 1) return malformed();
            float r = 0.0f;
            const domain_error e = apply_unary(word, top(), r);
            if (e != domain_error::none) return domain(e);
            if (r == 0.0f && is_never_zero(word, top())) return domain(domain_error::out_of_range);
            top() = r;
            return evaluation_ok;
        }
        if (word == program_word::max || word == program_word::min) {
            // The word's value holds the argument count as a real, rounded here to the nearest
            // whole number. For max(3, 8, 5) m is 3: r starts at 3, becomes 8 and stays 8, then n_
            // drops by 2 and 8 takes the place of the 3.
            const int m = static_cast<int>(std::floor(value + 0.5f));
            if (m < 1 || m > n_) return malformed();
            float r = top(m - 1);
            for (int k = m - 2; k >= 0; --k) r = word == program_word::max ? std::max(r, top(k)) : std::min(r, top(k));
            n_ -= m - 1;
            top() = r;
            return evaluation_ok;
        }
        if (word == program_word::node_x || word == program_word::node_y || word == program_word::node_z) {
            if (n_ < 3) return malformed();
            return coordinate(word);
        }
        if (is_random_word(word)) {
            const int m = random_argument_count(word);
            if (m > n_) return malformed();
            std::array<float, 3> arguments{};
            // The first argument lies deepest, so reading from top(m - 1) upward restores the
            // order in which the arguments were pushed.
            for (int k = 0; k < m; ++k) arguments[static_cast<std::size_t>(k)] = top(m - 1 - k);
            n_ -= m;
            // The generator state takes the arguments before the draw, so that the draw can depend
            // on them. A word without arguments makes the stack one deeper, which is why the
            // result goes through push and its limit check.
            take_random_arguments(st_.random, word, arguments.data(), m);
            return push(is_normal_word(word) ? draw_normal(st_.random) : draw_uniform(st_.random));
        }
        return malformed();
    }

    int coordinate(program_word word) {
        int32_t i = 0;
        int32_t j = 0;
        int32_t k = 0;
        std::array<float, 3> xyz{};
        // The chain stops at the first failure, so the lookup runs only with three indices that
        // fit 32 bits and a hook that is set. An unset hook is reported like a node that does not
        // exist.
        const bool found = node_index(top(2), i) && node_index(top(1), j) && node_index(top(), k) &&
                           st_.fetch_node_coordinates && st_.fetch_node_coordinates(i, j, k, xyz);
        if (!found) return fail(evaluation_no_node, " error - in expression, coordinate uninitialized or non-existent");
        // Three indices give way to one coordinate: n_ drops by 2 and the value overwrites the
        // slot of the first index.
        n_ -= 2;
        const int axis = word == program_word::node_x ? 0 : (word == program_word::node_y ? 1 : 2);
        top() = xyz[static_cast<std::size_t>(axis)];
        return evaluation_ok;
    }

    run::command_io& io_;
    expression_state& st_;
    std::array<float, evaluation_stack_size> stack_{};
    int n_ = 0;
};

}  // namespace

int compile_argument_expression(run::command_io& io, expression_state& st, int first_column,
                                expression_program& program) {
    argument_token_feed feed(io, first_column);
    const compile_outcome outcome = compile_program(io, st, expression_grammar::argument, feed, program);
    io.input.item_last = outcome.column;
    return outcome.status;
}

std::string_view compile_status_message(int status) {
    // The two size limits are worded here; other statuses get their text from the run library.
    if (status == compile_too_long) return " error - expression has too many items";
    if (status == compile_too_deep) return " error - expression nested too deeply";
    return run::expression_status_message(status);
}

void note_refused_number(expression_state& st, std::string_view literal, run::real_reading reading) {
    // Keeps a copy of the text, so the message can still be written after the buffer behind the
    // view has changed.
    st.refused_number = std::string(literal);
    st.refused_number_too_large = reading == run::real_reading::beyond_range;
}

void write_compile_status(run::command_io& io, const expression_state& st, int status, std::string_view otherwise) {
    // The stored literal is used for this status alone, so one left from an earlier compile cannot
    // appear under another error. With no literal stored, the general message below is written.
    if (status == compile_number_out_of_range && !st.refused_number.empty()) {
        run::write_message_in_lines(io, st.refused_number_too_large
                                            ? run::beyond_range_message({}, st.refused_number)
                                            : run::below_range_message({}, st.refused_number));
        return;
    }
    const std::string_view message = compile_status_message(status);
    run::write_message(io, message.empty() && !otherwise.empty() ? otherwise : message);
}

int run_expression_program(run::command_io& io, expression_state& st, const expression_program& program,
                           float& bottom) {
    program_run runner(io, st);
    return runner.run(program, bottom);
}

int32_t truncate_to_integer(float real) {
    // NaN fails the comparison and gives 0, as does 3e9; -2.7 gives -2.
    if (!(std::fabs(real) < 2147483520.0f)) return 0;
    return static_cast<int32_t>(real);
}

int evaluate_argument_expression(run::command_io& io, expression_state& st, const expression_program& program,
                                 float& real, int32_t& integer) {
    const int status = run_expression_program(io, st, program, real);
    // The integer is derived after a failed run as well, so only the returned status tells whether
    // the two outputs are a result.
    integer = truncate_to_integer(real);
    return status;
}

}  // namespace hf::expr
