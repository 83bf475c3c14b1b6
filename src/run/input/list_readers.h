// List readers: lists of numbers taken from the command input up to ";",
// each missing item asked for with a continuation prompt built from the
// caller's prompt ("first", "next"). read_number_list reads up to a maximum or
// a given number of values, read_integer_list whole numbers with ranges
// ("3 : 6" gives 3 4 5 6), read_list reals.
//
// The list's capacity is the size of the caller's span: the item that does
// not fit is refused with its message and an input error, never stored. The
// values read before an error stay, and count tells how many there are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "run/command_io.h"
#include "run/input/number_readers.h"

namespace hf::run {

// Statuses of the list readers.
inline constexpr int list_ok = 0;            // the list ended with ";" (or was complete)
inline constexpr int list_cancelled = 1;     // "escape", a value that did not decode, input ended
inline constexpr int list_illegal_end = 2;   // a word other than ";" ended the list
inline constexpr int list_too_many = 3;      // more items than the list holds

// read_number_list: count on entry 0 reads values up to ";" or ":" (prompts
// " first" + prompt, then " ; or next" + prompt); count n > 0 reads exactly n
// values (" first" + prompt, then " next" + prompt) and looks for no ";".
// On return count is the number of values read. The integer form decodes
// integers, the real form reals. Returns list_ok or list_cancelled; a list
// longer than values gives " error - list of numbers exceeds the maximum of "
// with the maximum and an input error, and list_cancelled. A real beyond
// the 32-bit range is told with the quantity and limit of `limit`.
[[nodiscard]] int read_number_list(command_io& io, std::string_view prompt, std::span<int32_t> values,
                                   int32_t& count);
[[nodiscard]] int read_number_list(command_io& io, std::string_view prompt, std::span<float> values,
                                   int32_t& count, const real_limit& limit = {});

// read_integer_list: whole numbers and ranges up to ";". prompt is the item
// name: " next " + name + " or ; :" asks for a value or the end, " next " +
// name + ":" for a value. A range "a : b" in either order adds every number
// from the smaller to the larger. Returns a list status; count is set.
[[nodiscard]] int read_integer_list(command_io& io, std::string_view prompt, std::span<int32_t> values,
                                    int32_t& count);
// The name under which the display and deletion commands know it.
[[nodiscard]] inline int read_keyword_list(command_io& io, std::string_view prompt, std::span<int32_t> values,
                                           int32_t& count) {
    return read_integer_list(io, prompt, values, count);
}

// read_list: reals up to ";", prompts as read_integer_list; ":" is an
// illegal end here. Returns a list status; count is set.
[[nodiscard]] int read_list(command_io& io, std::string_view prompt, std::span<float> values, int32_t& count);

// read_point_pairs: pairs of reals up to ";", at least one. The first pair is
// asked for with " first " + first_prompt and " first " + second_prompt, each
// further one with " ; or next " + first_prompt and " next " + second_prompt.
// Pair k goes to pairs[2k-2] and pairs[2k-1]; the buffer grows with the pairs
// (it is cleared first). After each pair a number starts the next pair and
// ";" ends the list (list_ok); any other word writes " illegal termination of
// the 2D list" with an input error, and list_cancelled, as does a read that
// fails. The pairs read before a failure stay.
[[nodiscard]] int read_point_pairs(command_io& io, std::string_view first_prompt, std::string_view second_prompt,
                                   std::vector<float>& pairs);

}  // namespace hf::run
