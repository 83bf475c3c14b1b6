// Keyword reader and IF blocks: the next keyword of the input in lower case,
// with IF, ELSEIF, ELSE and ENDIF run on the way. While a block is skipped
// whole lines are dropped as soon as their first keyword has been read.
#include "run/input/keyword_reader.h"

#include <algorithm>
#include <string>

#include "run/input/input_line.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_numbers.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

constexpr int status_unbalanced_parenthesis = 5;
constexpr int status_illegal_symbol = 3;

// The condition compiler's status; a status without a message of its own is
// reported by the input-error report alone.
void report_condition_error(command_io& io, int status) {
    if (const std::string_view message = expression_status_message(status); !message.empty()) {
        write_message(io, message);
    }
    report_input_error(io);
}

// Until the expression compiler is wired: a plain number literal.
int evaluate_literal_condition(std::string_view text, bool& value) {
    const int first = static_cast<int>(text.find_first_not_of(' '));
    if (first < 0) return status_illegal_symbol;
    const std::string_view body = text.substr(static_cast<std::size_t>(first),
                                              static_cast<std::size_t>(trimmed_length(text) - first));
    if (body.size() > 24 || body.find(' ') != std::string_view::npos) return status_illegal_symbol;
    float real = 0.0f;
    if (decode_text_real(pad_right(body, 24), real) != 0) return status_illegal_symbol;
    value = real != 0.0f;
    return 0;
}

// The condition is the text of the line after its first "(" and before its
// last ")"; it must stand on one line. Returns the compiler status.
int evaluate_condition(command_io& io, bool& value) {
    const std::string_view line(io.input.line.data(), input_line_columns);
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return status_unbalanced_parenthesis;
    }
    const std::string_view condition = line.substr(open + 1, close - open - 1);
    if (io.hooks.evaluate_condition) return io.hooks.evaluate_condition(io, condition, value);
    return evaluate_literal_condition(condition, value);
}

int32_t& level_state(if_block_state& s, int level) {
    return s.if_level_state[static_cast<std::size_t>(level - 1)];
}

void restore_if_active(if_block_state& s) {
    const int d = s.if_depth;
    s.if_active = (d <= 1 || level_state(s, d - 1) == 0) ? 1 : 0;
}

bool starts_with_either(const std::string& keyword, std::string_view a, std::string_view b) {
    return keyword.starts_with(a) || keyword.starts_with(b);
}

enum class if_step : int { done, error };

if_step open_if_level(command_io& io) {
    if_block_state& s = io.if_blocks;
    if (s.if_depth >= max_if_levels) {
        write_message(io, " error - too many nested IF statements");
        report_input_error(io);
        return if_step::error;
    }
    ++s.if_depth;
    if (s.if_active == 0) {
        level_state(s, s.if_depth) = 1;
        return if_step::done;
    }
    bool value = false;
    const int status = evaluate_condition(io, value);
    if (status == expression_status_evaluation_failed) {
        // The message is written; no branch of the block is taken.
        level_state(s, s.if_depth) = 1;
        s.if_active = 0;
        return if_step::done;
    }
    if (status != 0) {
        --s.if_depth;  // the level is closed again: the IF state is unchanged
        report_condition_error(io, status);
        return if_step::error;
    }
    level_state(s, s.if_depth) = value ? 0 : -1;
    if (!value) s.if_active = 0;
    return if_step::done;
}

if_step take_elseif(command_io& io) {
    if_block_state& s = io.if_blocks;
    if (s.if_depth == 0) {
        write_message(io, " error - ELSEIF has no matching IF statement");
        report_input_error(io);
        return if_step::error;
    }
    int32_t& state = level_state(s, s.if_depth);
    if (state == -1) {
        bool value = false;
        const int status = evaluate_condition(io, value);
        if (status == expression_status_evaluation_failed) {
            state = 1;  // the message is written; no later branch is taken
            return if_step::done;
        }
        if (status != 0) {
            report_condition_error(io, status);
            return if_step::error;
        }
        if (value) {
            state = 0;
            restore_if_active(s);
        }
    } else if (state == 0) {
        state = 1;
        s.if_active = 0;
    }
    return if_step::done;
}

if_step take_else(command_io& io) {
    if_block_state& s = io.if_blocks;
    if (s.if_depth == 0) {
        write_message(io, " error - ELSE has no matching IF statement");
        report_input_error(io);
        return if_step::error;
    }
    int32_t& state = level_state(s, s.if_depth);
    if (state == -1) {
        state = 0;
        restore_if_active(s);
    } else if (state == 0) {
        state = 1;
        s.if_active = 0;
    }
    return if_step::done;
}

if_step take_endif(command_io& io) {
    if_block_state& s = io.if_blocks;
    if (s.if_depth == 0) {
        write_message(io, " error - END has no matching IF statement");
        report_input_error(io);
        return if_step::error;
    }
    --s.if_depth;
    s.if_active = (s.if_depth == 0 || level_state(s, s.if_depth) == 0) ? 1 : 0;
    return if_step::done;
}

}  // namespace

bool keyword_is(const std::string& keyword, std::string_view word) {
    const std::string_view k(keyword);
    return k.substr(0, static_cast<std::size_t>(trimmed_length(k))) == word;
}

int read_keyword(command_io& io, std::string_view prompt, std::string& keyword) {
    input_line& in = io.input;
    for (;;) {
        if (scan_next_item(io, prompt, in.item_first, in.item_last) != 0) return 1;
        in.next_column = in.item_last + 1;
        const int length = in.item_last - in.item_first + 1;

        if (in.col(in.item_first) == '"') {
            // A quoted line in a skipped block is dropped like any other.
            if (io.if_blocks.if_active == 0) {
                in.next_column = input_line_columns + 1;
                continue;
            }
            const bool closed = in.item_last > in.item_first && in.col(in.item_last) == '"';
            const int end = closed ? in.item_last - 1 : in.item_last;
            io.quoted_text = blank_text<quoted_text_length>();
            io.quoted_length = std::max(0, end - in.item_first);
            for (int c = in.item_first + 1, k = 0; c <= end; ++c, ++k) {
                io.quoted_text[static_cast<std::size_t>(k)] = in.shadow(c);
            }
            keyword = "\"       ";
            return 0;
        }

        keyword.assign(&in.col(in.item_first), static_cast<std::size_t>(std::min(length, keyword_length)));
        keyword.resize(keyword_length, ' ');
        if (length > keyword_length) in.item_last = in.item_first + keyword_length - 1;

        if_step step = if_step::done;
        if (starts_with_either(keyword, "if ", "if(")) {
            step = open_if_level(io);
        } else if (starts_with_either(keyword, "elseif ", "elseif(")) {
            step = take_elseif(io);
        } else if (keyword_is(keyword, "else")) {
            step = take_else(io);
        } else if (keyword_is(keyword, "endif")) {
            step = take_endif(io);
        } else if (io.if_blocks.if_active == 1) {
            return 0;
        }
        if (step == if_step::error) return 1;
        in.next_column = input_line_columns + 1;  // the rest of the line is dropped
    }
}

}  // namespace hf::run
