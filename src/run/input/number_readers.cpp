// Number and word readers: literals, "%" parameters and bracketed
// expressions as a real and an integer; words with their case kept; and the
// look at the next item that tells a number from a name.
#include "run/input/number_readers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_numbers.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

// Used by decode_number when no expression hook is set. It is neither 0 nor
// expression_status_evaluation_failed, so it takes the path that writes a message.
constexpr int status_no_expression_compiler = 8;

// The range is tested before the cast, since converting a real that does not fit an int32_t is
// undefined. A NaN fails the comparison and gives 0 too. The fraction is dropped towards zero:
// -2.7 gives -2, while 1e8 and above give 0.
int32_t truncate_real(float real) {
    return std::fabs(real) < integer_read_limit ? static_cast<int32_t>(real) : 0;
}

void report_decode_failure(command_io& io, int kind) {
    if (kind == decode_integer) {
        write_message(io, " error - expecting an integer");
    } else if (kind == decode_real) {
        write_message(io, " error - expecting a floating point number");
    } else {
        write_message(io, " error - decode");
    }
    report_input_error(io);
}

// A real item that does not read: what it is, where that is known.
void report_real_failure(command_io& io, std::string_view item, real_reading reading, const real_limit& limit) {
    // The name test comes first, so inf or nan gets its own message whatever reading came with it.
    // The two range messages can outgrow one line because they quote the literal, hence the
    // line-breaking writer.
    if (names_not_finite_number(item)) {
        report_not_finite_number(io, item);
    } else if (reading == real_reading::beyond_range) {
        write_message_in_lines(io, beyond_range_message(limit, item));
        report_input_error(io);
    } else if (reading == real_reading::underflows) {
        write_message_in_lines(io, below_range_message(limit, item));
        report_input_error(io);
    } else {
        report_decode_failure(io, decode_real);
    }
}

void report_expression_error(command_io& io, int status) {
    const std::string_view message = expression_status_message(status);
    // A status without a text of its own still gets a message, so the input error that follows is
    // never unexplained.
    write_message(io, message.empty() ? std::string_view(" error - in expression syntax") : message);
    report_input_error(io);
}

// The look-up of a parameter that nobody has wired: every name is undefined.
void undefined_parameter(command_io& io, std::string_view name, float& real, int32_t& integer) {
    real = 0.0f;
    integer = 0;
    write_message(io, " warning - parameter " + pad_right(name, keyword_length) +
                          " not assigned a value - using 0.0");
    report_input_error(io);
}

}  // namespace

void write_message_in_lines(command_io& io, std::string_view text) {
    constexpr std::string_view indent = "   ";
    std::string_view rest = text;
    bool first = true;
    for (;;) {
        // Later lines lose the indent's three columns, so the room is worked out again on each
        // pass. A text that fits at once, an empty one included, skips the loop body and is
        // written by the last call.
        const std::size_t room = static_cast<std::size_t>(message_columns) - (first ? 0 : indent.size());
        if (rest.size() <= room) break;
        // A word longer than the room (a long literal) is broken where the
        // line ends, so that none of it is cut off.
        const std::size_t blank = rest.substr(0, room + 1).find_last_of(' ');
        // The search covers one column more than the room, so a word ending exactly at the edge
        // stays whole: with room 10, a blank at index 10 leaves ten characters on the line. A
        // blank at index 0 is not used, as it would write an empty line.
        const bool at_blank = blank != std::string_view::npos && blank != 0;
        const std::size_t end = at_blank ? blank : room;
        write_message(io, first ? std::string(rest.substr(0, end)) : std::string(indent) + std::string(rest.substr(0, end)));
        // A break at a blank drops that blank; a break inside a word drops nothing. At least one
        // character goes on each pass, so the loop ends.
        rest.remove_prefix(at_blank ? end + 1 : end);
        first = false;
    }
    write_message(io, first ? std::string(rest) : std::string(indent) + std::string(rest));
}

std::string beyond_limit_message(const real_limit& limit, double value) {
    // Room for the longest result of this format, such as "-1.79769E+308" with its closing null.
    char text[24];
    std::snprintf(text, sizeof text, "%.5E", value);
    return beyond_range_message(limit, text);
}

namespace {

// The fewest digits that read back as value, in E form: "3.4028235E+38".
std::string shortest_real_text(float value) {
    char text[32];
    // Without a precision to_chars gives the shortest text that reads back as the same float. That
    // is at most 15 characters ("-1.17549435e-38"), so the buffer cannot run out. No null is
    // written, so the string is built from the end pointer.
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    std::string shown(text, r.ptr);
    std::replace(shown.begin(), shown.end(), 'e', 'E');
    return shown;
}

}  // namespace

std::string beyond_limit_message(const real_limit& limit, float value) {
    // The braces make the argument a double and so select the other overload; without them this
    // function would call itself without end.
    if (!std::isfinite(value)) return beyond_limit_message(limit, double{value});
    return beyond_range_message(limit, shortest_real_text(value));
}

std::string quoted_real(const command_io& io, float value) {
    const std::string_view item = current_item(io.input);
    float typed = 0.0f;
    // The bits are compared, not the values, so -0.0 and 0.0 count as different. If "1.50" was
    // typed and value is 1.5 the answer is "1.50"; if value came from elsewhere, the item does not
    // match and the shortest digits are shown.
    if (!item.empty() && read_real_by_value(item, typed) == real_reading::read &&
        std::bit_cast<uint32_t>(typed) == std::bit_cast<uint32_t>(value)) {
        return std::string(item);
    }
    return shortest_real_text(value);
}

std::string beyond_range_message(const real_limit& limit, std::string_view shown) {
    return " error - " + std::string(limit.quantity) + " " + std::string(shown) + " must " +
           std::string(limit.bound) + " in magnitude";
}

std::string below_range_message(const real_limit& limit, std::string_view shown) {
    return " error - " + std::string(limit.quantity) + " " + std::string(shown) + " must " +
           std::string(below_range_bound) + " in magnitude";
}

void report_not_finite_number(command_io& io, std::string_view item) {
    write_message(io, " error - " + std::string(item) + " is not a finite number");
    report_input_error(io);
}

// The outputs are written only where the item calls for them: a refused literal leaves integer and
// real as the caller had them. The limit is applied to real literals alone, since parameters and
// expressions return before it is tested.
int decode_number(command_io& io, std::string_view prompt, std::string& word, int32_t& integer,
                  float& real, int& kind, const real_limit& limit) {
    input_line& in = io.input;
    if (scan_next_item(io, prompt, in.item_first, in.item_last) != 0) return 1;
    const std::string_view item = current_item(in);
    // This returns before next_column is moved past the item, so the next read meets the same
    // item. kind is overwritten when the list ends, so a caller that loops must set it again
    // before each call.
    if (kind == decode_look_ahead) {
        if (item == ";" || item == ":") kind = decode_list_end;
        return 0;
    }
    // From here on the item counts as taken, even when its decoding fails below.
    in.next_column = in.item_last + 1;

    if (item.front() == '%') {
        // Moves the current item past the "%", while the local item still starts at it, hence the
        // substr from 1. "%ab" looks up "ab" padded with blanks to keyword_length.
        ++in.item_first;
        const std::string name = pad_right(item.substr(1, keyword_length), keyword_length);
        if (io.hooks.get_parameter) {
            io.hooks.get_parameter(io, name, real, integer);
        } else {
            undefined_parameter(io, name, real, integer);
        }
        // The parameter look-up returns no status, so the end of the run is the one failure seen
        // here.
        return io.run_ended ? 1 : 0;
    }
    if (item == "[") {
        const int status = io.hooks.compile_and_evaluate_argument
                               ? io.hooks.compile_and_evaluate_argument(io, real, integer)
                               : status_no_expression_compiler;
        if (status == expression_status_evaluation_failed) {
            report_input_error(io);  // the message is written: the value is not used
            return 1;
        }
        if (status != 0) {
            report_expression_error(io, status);
            return 1;
        }
        // Set again from item_last as it stands after the hook, because the earlier setting
        // counted only the "[" itself.
        in.next_column = in.item_last + 1;
        return io.run_ended ? 1 : 0;
    }
    if (kind == decode_word) {
        // A longer word is cut without a message, unlike a number, which is refused.
        word = pad_right(item.substr(0, keyword_length), keyword_length);
        return 0;
    }
    // Only 24 characters are decoded: a longer item is refused, not cut.
    if (item.size() > static_cast<std::size_t>(number_item_length)) {
        report_decode_failure(io, kind);
        return 1;
    }
    const std::string text = pad_right(item, number_item_length);
    if (kind == decode_integer) {
        int32_t value = 0;
        if (decode_text_number(text, value) != 0) {
            report_decode_failure(io, kind);
            return 1;
        }
        integer = value;
        // A 32-bit real holds whole numbers exactly only up to 16777216, so 16777217 gives that
        // real while integer stays exact.
        real = static_cast<float>(value);
        return 0;
    }
    float value = 0.0f;
    real_reading reading = read_real_by_value(item, value);
    // Written as a negated "less than" so that a NaN would be refused as well. The ceiling itself
    // is out: with coordinate_limit a literal reading as 3.16e18 is refused. The default ceiling,
    // infinity, lets every finite real through.
    if (reading == real_reading::read && !(std::fabs(value) < limit.ceiling)) reading = real_reading::beyond_range;
    if (reading != real_reading::read) {
        if (kind == decode_real) {
            report_real_failure(io, item, reading, limit);
        } else {
            report_decode_failure(io, kind);
        }
        return 1;
    }
    real = value;
    integer = truncate_real(value);
    return 0;
}

int read_number(command_io& io, std::string_view prompt, float& real, int32_t& integer, const real_limit& limit) {
    std::string scratch;
    int kind = decode_real;
    return decode_number(io, prompt, scratch, integer, real, kind, limit);
}

int read_integer_number(command_io& io, std::string_view prompt, float& real, int32_t& integer) {
    // Read into locals, so that a refusal leaves the caller's real and integer untouched.
    float value = 0.0f;
    int32_t whole = 0;
    if (read_number(io, prompt, value, whole) != 0) return 1;
    // The integer of such a real is 0 (an expression or parameter may carry
    // an integer of its own, which is kept).
    if (whole == 0 && std::fabs(value) >= integer_read_limit) {
        write_message(io, " error - number too large to read as an integer");
        report_input_error(io);
        return 1;
    }
    real = value;
    integer = whole;
    return 0;
}

int read_word(command_io& io, std::string_view prompt, std::string& word) {
    // Filled with blanks before anything can fail, so word has its full length on every return,
    // and a shorter word needs no padding later.
    word.assign(word_length, ' ');
    if (io.run_ended) return 1;
    input_line& in = io.input;
    for (;;) {
        int c = 0;
        if (find_next_nonblank(io, prompt, c) != 0) return 1;
        in.item_first = c;
        in.item_last = c;
        if (check_escape_item(io, in.item_first, in.item_last) != 0) return 1;
        // Of the separators only ";" ends a word: "C:\dir,x=1" is one.
        const platform::command_item item = item_at(io, c, platform::word_ends::at_semicolon);
        if (item.kind == platform::command_item_kind::comment) {
            // Marks the rest of the line as used, then searches again with the same prompt.
            in.next_column = used_up_column;
            continue;
        }
        if (item.kind == platform::command_item_kind::brace_comment) {
            if (skip_brace_comment(io, prompt, c) != 0) return 1;
            continue;
        }
        in.item_last = static_cast<int32_t>(item.last);
        int from = c;
        int to = in.item_last;
        if (item.kind == platform::command_item_kind::quoted) {
            from = c + 1;
            // Quotes are left out of the word: a closed item in columns 5 to 9 gives columns 6 to
            // 8. An unclosed one runs to the end of the line. For an empty pair, to is below from
            // and the word stays blank.
            to = item.closed ? in.item_last - 1 : input_line_columns;
        }
        in.next_column = std::min(in.item_last + 1, used_up_column);
        for (int k = from, p = 0; k <= to; ++k, ++p) word[static_cast<std::size_t>(p)] = in.shadow(k);
        // The word's columns show it as typed.
        for (int k = in.item_first; k <= in.item_last; ++k) in.col(k) = in.shadow(k);
        return 0;
    }
}

int read_number_or_name(command_io& io, std::string_view prompt, int32_t& integer, float& real,
                        std::string& text, int& kind) {
    kind = decode_real;
    input_line& in = io.input;
    if (scan_next_item(io, prompt, in.item_first, in.item_last, true) != 0) return 1;
    // Puts the reading position back on the item, so the caller can read it again as a number or
    // as a name.
    in.next_column = in.item_first;
    const std::string_view item = current_item(in);

    // Letters a to z, leaving out one exponent "e" that follows no letter.
    int letters = 0;
    bool exponent_seen = false;
    for (std::size_t i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (c < 'a' || c > 'z') continue;
        // "1e5" counts no letters and goes on as a number. "e5" counts one, as its "e" comes
        // first, and in "1e5e" the second "e" counts, so both are names.
        if (c == 'e' && i > 0 && letters == 0 && !exponent_seen) {
            exponent_seen = true;
            continue;
        }
        ++letters;
    }
    const std::size_t width = number_item_length;
    if (item.size() > width) {
        // No room in the 24-character text: a name is still answered as one
        // (its first 24 characters given), a longer number is refused.
        text = std::string(item.substr(0, width));
        // kind is still decode_real here, which tells the caller "not a number"; integer and real
        // are not set.
        if (letters > 0) return 0;
        report_decode_failure(io, decode_real);
        return 1;
    }
    text = std::string(width - item.size(), ' ') + std::string(item);
    if (letters > 0) return 0;

    // A number that is not 0 but reads as 0 is refused, as every real read.
    float value = 0.0f;
    // The real is read before the integer is tried, so that a literal such as 1e-50 is refused
    // before the truncating integer decoder could answer 0 for it.
    const real_reading reading = read_real_by_value(item, value);
    if (reading == real_reading::underflows) {
        write_message(io, below_range_message({}, item));
        report_input_error(io);
        return 1;
    }
    // Set in advance for both successful returns below and turned back to decode_real when neither
    // decoder takes the item. "2.5" gives integer 2 and real 2.5.
    kind = decode_integer;
    int32_t whole = 0;
    if (decode_text_number(text, whole) == 0) {
        // The integer decoder truncates a real: the real keeps its fraction.
        integer = whole;
        real = reading == real_reading::read ? value : static_cast<float>(whole);
        return 0;
    }
    if (reading == real_reading::read) {
        real = value;
        integer = truncate_real(value);
        return 0;
    }
    kind = decode_real;
    return 0;
}

list_end read_list_end(command_io& io, std::string_view prompt, std::string& terminator) {
  std::string word;
  int32_t integer = 0;
  float real = 0;
  int kind = decode_look_ahead;
  if (decode_number(io, prompt, word, integer, real, kind) != 0) return list_end::failed;
  // kind changes only when ";" or ":" is next. Otherwise nothing was taken, terminator is
  // untouched, and the caller reads the item itself.
  if (kind != decode_list_end) return list_end::more;
  // The look-ahead left the terminator in place, so it is taken here; otherwise the next read
  // would meet it again.
  if (read_keyword(io, " ; :", terminator) != 0) return list_end::failed;
  return keyword_is(terminator, ";") ? list_end::ended : list_end::bad_terminator;
}

}  // namespace hf::run
