// List readers: number lists to ";" with their continuation prompts, whole
// number lists with ranges, and real lists. Every item is checked against
// the caller's span before it is stored.
#include "run/input/list_readers.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

// Sizes above the int32_t range are clamped to its largest value, so the cast cannot turn a very
// large span into a negative capacity.
int32_t capacity_of(std::size_t size) {
    return static_cast<int32_t>(std::min<std::size_t>(size, std::numeric_limits<int32_t>::max()));
}

// There is no bounds test here: the caller must have compared the index with the span's capacity
// first.
template <typename T>
T& item(std::span<T> values, int32_t index) {  // index from 0
    return values[static_cast<std::size_t>(index)];
}

void report_list_exceeds(command_io& io, int32_t maximum) {
    write_message(io, " error - list of numbers exceeds the maximum of " + format_integer(maximum, 8));
    report_input_error(io);
}

void report_too_many_items(command_io& io) {
    write_message(io, " error - too many items in the list");
    report_input_error(io);
}

void report_illegal_end(command_io& io, const std::string& word) {
    write_message(io, " error - " + pad_right(word, keyword_length) + " illegal termination of a list");
    report_input_error(io);
}

// One value decoded as the element type asks: integers for int32_t, reals
// for float. Returns 1 when cancelled or reported.
template <class T>
int decode_value(command_io& io, std::string_view prompt, T& value, const real_limit& limit) {
    std::string word;
    float real = 0.0f;
    int32_t integer = 0;
    // The kind is a variable because decode_number takes it as a request and can hand back what it
    // found, as look_for_list_end relies on.
    int kind = std::is_same_v<T, int32_t> ? decode_integer : decode_real;
    if (decode_number(io, prompt, word, integer, real, kind, limit) != 0) return 1;
    if constexpr (std::is_same_v<T, int32_t>) {
        value = integer;
    } else {
        value = real;
    }
    return 0;
}

// Looks whether ";" or ":" comes next without taking it. Returns 1 when
// cancelled; list_end tells what was found.
int look_for_list_end(command_io& io, std::string_view prompt, bool& list_end) {
    std::string word;
    float real = 0.0f;
    int32_t integer = 0;
    int kind = decode_look_ahead;
    if (decode_number(io, prompt, word, integer, real, kind) != 0) return 1;
    list_end = kind == decode_list_end;
    return 0;
}

template <typename T>
int read_numbers(command_io& io, std::string_view prompt, std::span<T> values, int32_t& count,
                 const real_limit& limit = {}) {
    // The count on entry picks the mode. Above zero it asks for exactly that many numbers;
    // otherwise the list runs until its end mark. On return it holds the number of values stored,
    // also after a cancelled read.
    const int32_t maximum = capacity_of(values.size());
    // The prompt is joined without a blank, so it has to bring its own leading one;
    // read_terminated_list adds the blank itself.
    const std::string first_prompt = " first" + std::string(prompt);

    if (count > 0) {
        // The request is saved before count is zeroed, because count then tallies the stored
        // values.
        const int32_t wanted = count;
        count = 0;
        if (wanted > maximum) {
            report_list_exceeds(io, maximum);
            return list_cancelled;
        }
        const std::string next_prompt = " next" + std::string(prompt);
        for (int32_t i = 0; i < wanted; ++i) {
            T value{};
            if (decode_value(io, i == 0 ? first_prompt : next_prompt, value, limit) != 0) return list_cancelled;
            item(values, count++) = value;
        }
        return list_ok;
    }

    count = 0;
    const std::string next_prompt = " ; or next" + std::string(prompt);
    for (;;) {
        bool list_end = false;
        if (look_for_list_end(io, count == 0 ? first_prompt : next_prompt, list_end) != 0) return list_cancelled;
        // An end mark as the very first item is accepted and gives an empty list with count 0.
        if (list_end) {
            // The look-ahead left the end mark in the line; stepping past it keeps the next reader
            // from meeting it again.
            io.input.next_column = io.input.item_last + 1;
            return list_ok;
        }
        // Tested after the end mark, so a list that exactly fills the span can still be closed.
        // With room for 3, three numbers and ";" succeed, while a fourth number is reported.
        if (count >= maximum) {
            report_list_exceeds(io, maximum);
            return list_cancelled;
        }
        T value{};
        if (decode_value(io, next_prompt, value, limit) != 0) return list_cancelled;
        item(values, count++) = value;
    }
}

// The lists ended by ";": integers with ranges (int32_t) or reals (float).
template <typename T>
int read_terminated_list(command_io& io, std::string_view prompt, std::span<T> values, int32_t& count) {
    constexpr bool with_ranges = std::is_same_v<T, int32_t>;
    // Unlike in read_numbers, the count on entry has no meaning here.
    count = 0;
    const int32_t maximum = capacity_of(values.size());
    const std::string look_prompt = " next " + std::string(prompt) + " or ; :";
    const std::string value_prompt = " next " + std::string(prompt) + ":";
    // Set between a ":" and the number after it, which is then the right end of a range and not an
    // item of its own.
    bool range = false;

    for (;;) {
        bool list_end = false;
        if (look_for_list_end(io, look_prompt, list_end) != 0) return list_cancelled;
        if (list_end) {
            std::string word;
            // The mark is now taken as a word, since the look-ahead does not tell ";" from ":".
            if (read_keyword(io, with_ranges ? " :" : " ; :", word) != 0) return list_cancelled;
            if (keyword_is(word, ";")) return list_ok;
            // A range needs a left end: ":" as the first item is refused.
            if (with_ranges && keyword_is(word, ":") && count > 0) {
                range = true;
                continue;
            }
            report_illegal_end(io, word);
            return list_illegal_end;
        }
        // A right end passes even when the span is full, because a range such as "5 : 5" adds
        // nothing; the range branch makes its own capacity test.
        if (!range && count >= maximum) {
            report_too_many_items(io);
            return list_too_many;
        }
        float real = 0.0f;
        int32_t integer = 0;
        if (read_number(io, value_prompt, real, integer) != 0) return list_cancelled;
        if constexpr (with_ranges) {
            if (range) {
                range = false;
                // The left end is the last value stored, so "1 : 3 : 5" continues from 3 and gives
                // 1 to 5. The 64-bit type keeps b - a from overflowing when the ends lie far
                // apart.
                int64_t a = item(values, count - 1);
                int64_t b = integer;
                // Ranges are stored in ascending order: "5 : 3" gives 3, 4, 5, with the 5 already
                // stored overwritten by 3.
                if (b < a) std::swap(a, b);
                // The left end is already counted, so only b - a values are new. With count 3 and
                // the range "7 : 10", the total is 6. The test comes before any store, so a
                // refused range leaves the list as it was.
                if (count + (b - a) > maximum) {
                    report_too_many_items(io);
                    return list_too_many;
                }
                item(values, count - 1) = static_cast<int32_t>(a);
                // The 64-bit counter lets the loop end even when b is the largest int32_t.
                for (int64_t v = a + 1; v <= b; ++v) item(values, count++) = static_cast<int32_t>(v);
                continue;
            }
            item(values, count++) = integer;
        } else {
            item(values, count++) = real;
        }
    }
}

}  // namespace

int read_number_list(command_io& io, std::string_view prompt, std::span<int32_t> values, int32_t& count) {
    return read_numbers(io, prompt, values, count);
}

int read_number_list(command_io& io, std::string_view prompt, std::span<float> values, int32_t& count,
                     const real_limit& limit) {
    return read_numbers(io, prompt, values, count, limit);
}

int read_integer_list(command_io& io, std::string_view prompt, std::span<int32_t> values, int32_t& count) {
    return read_terminated_list(io, prompt, values, count);
}

int read_list(command_io& io, std::string_view prompt, std::span<float> values, int32_t& count) {
    return read_terminated_list(io, prompt, values, count);
}

int read_point_pairs(command_io& io, std::string_view first_prompt, std::string_view second_prompt,
                     std::vector<float>& pairs) {
    pairs.clear();
    const std::string next_first = " ; or next " + std::string(first_prompt);
    const std::string next_second = " next " + std::string(second_prompt);
    float a = 0;
    float b = 0;
    int32_t integer = 0;
    // The first pair is read without looking for an end mark, so a successful list holds at least
    // one pair.
    if (read_number(io, " first " + std::string(first_prompt), a, integer) != 0) return list_cancelled;
    if (read_number(io, " first " + std::string(second_prompt), b, integer) != 0) return list_cancelled;
    for (;;) {
        // Values are added only once both halves are read, so a cancelled read never leaves half a
        // pair behind.
        pairs.push_back(a);
        pairs.push_back(b);
        std::string word(keyword_length, ' ');
        float real = 0;
        int kind = decode_look_ahead;
        // The end is looked for only ahead of a pair's first number, not between its two numbers.
        if (decode_number(io, next_first, word, integer, real, kind) != 0) return list_cancelled;
        if (kind == decode_list_end) {
            if (read_keyword(io, next_first, word) != 0) return list_cancelled;
            // Only ";" closes this list; another end mark such as ":" is reported and returned as
            // list_cancelled, not as list_illegal_end.
            if (keyword_is(word, ";")) return list_ok;
            report_input_error(io, " illegal termination of the 2D list");
            return list_cancelled;
        }
        if (read_number(io, next_first, a, integer) != 0) return list_cancelled;
        if (read_number(io, next_second, b, integer) != 0) return list_cancelled;
    }
}

}  // namespace hf::run
