// Number and word readers: a number is a literal, "%" and a parameter name,
// or a bracketed expression, answered as a 32-bit real and a 32-bit integer at
// once. read_word takes a word of up to 80 characters with its case kept.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "run/command_io.h"

namespace hf::run {

// Kinds of decode_number.
inline constexpr int decode_look_ahead = 0;  // comes back as 4 when ";" or ":" is next
inline constexpr int decode_word = 1;
inline constexpr int decode_integer = 2;
inline constexpr int decode_real = 3;
inline constexpr int decode_list_end = 4;

inline constexpr int number_item_length = 24;

// Status of the expression hooks (io_hooks compile_and_evaluate_argument and
// evaluate_condition) when the expression was refused after its message was
// written (its evaluation failed, or its program did not fit): the reader
// refuses without a second message and never uses the value.
inline constexpr int expression_status_evaluation_failed = 9;
// Status of evaluate_condition when the compile refused the condition after
// its message was written: refused as any compile status is, without a
// second message.
inline constexpr int expression_status_refused_told = 13;

// A real of this magnitude or more has no integer: read as a number its
// integer is 0.
inline constexpr float integer_read_limit = 100'000'000.0f;

// The quantity a real read stands for and the bound told for a literal
// beyond the 32-bit range, as it ends " must " + bound + " in magnitude": a
// quantity whose own range is narrower (a coordinate) names it, so that 1e39
// is told the bound that 1e30 is told.
//
// A literal is read as the nearest 32-bit real, so the 32-bit bound is told
// of that real: every finite one is at most the largest, 3.40282347E+38, and
// 3.4028235E+38 (which reads as it) is above that, while a literal beyond
// the range reads as no finite real at all. The bound is thus true of every
// literal, 3.4028235e38 (kept) and 3.4028236e38 (refused) alike, as a
// rounded limit ("below 3.40282E+38") is not.
//
// A quantity of a narrower range also has the magnitude it must stay below:
// a literal that reads as a real at or beyond it is refused as typed, so
// that 3.4028235e38 is told as 3.4028235e38, not as the real it reads as.
struct real_limit {
    std::string_view quantity = "number";
    std::string_view bound = "round to 3.4028235E+38 or less";
    float ceiling = std::numeric_limits<float>::infinity();
};

// From 3.16e18 up a coordinate marks a point as undefined: no coordinate,
// typed or transformed, may reach it.
inline constexpr real_limit coordinate_limit{
    .quantity = "coordinate", .bound = "be below 3.16E+18", .ceiling = 3.16e18f};

// The bound told for a value that is not 0 but reads as 0, of the 32-bit
// real it reads as: the smallest above 0 is the subnormal 1.40129846E-45
// (which the records hold as any other), and 1.4E-45 reads as it and is
// below it. A literal is kept when it rounds to that real (1e-45, 8e-46),
// refused when it rounds to 0 (7e-46, 1e-50): the bound holds for both, as
// a rounded limit ("at least 1.40130E-45", where 1e-45 is kept) does not.
inline constexpr std::string_view below_range_bound = "be 0 or round to 1.4E-45 or more";

// " error - coordinate 1.00000E+39 must be below 3.16E+18 in magnitude": a
// value beyond the limit, as the value of a real it may not be. A value
// that is a 32-bit real (one read, not one transformed) is shown in the
// fewest digits that read back as it ("3.4028235E+38"), never rounded to
// another number.
[[nodiscard]] std::string beyond_limit_message(const real_limit& limit, double value);
[[nodiscard]] std::string beyond_limit_message(const real_limit& limit, float value);

// A real just read, as a message quotes it: the current item as typed when
// it is a literal that reads as value, else the fewest digits that read back
// as value (a parameter's, an expression's: "-1.5E-03"), never rounded to
// another number.
[[nodiscard]] std::string quoted_real(const command_io& io, float value);

// The refusals of a literal out of the range of its real, shown as typed:
// " error - coordinate 1e39 must be below 3.16E+18 in magnitude" beyond the
// limit, " error - coordinate 1e-50 must be 0 or round to 1.4E-45 or more in
// magnitude" where a value that is not 0 would read as 0.
[[nodiscard]] std::string beyond_range_message(const real_limit& limit, std::string_view shown);
// Writes a message longer than a message line on as many lines as it needs,
// broken between words, the later lines indented by 3 blanks, so that no
// word of it is cut (a long literal with the bound after it); a word longer
// than a line is broken where the line ends.
void write_message_in_lines(command_io& io, std::string_view text);
[[nodiscard]] std::string below_range_message(const real_limit& limit, std::string_view shown);

// All return 0 on success, 1 when cancelled or an error was reported.
[[nodiscard]] int read_number(command_io& io, std::string_view prompt, float& real,
                              int32_t& integer, const real_limit& limit = {});
// read_number for a value wanted as an integer: a number of magnitude
// integer_read_limit or more (as a 32-bit real) whose integer is 0 is
// refused with " error - number too large to read as an integer" (an input
// error) rather than taken as 0.
[[nodiscard]] int read_integer_number(command_io& io, std::string_view prompt, float& real,
                                      int32_t& integer);
// Reports item (inf, nan) as " error - ITEM is not a finite number", then
// an input error at the current item.
void report_not_finite_number(command_io& io, std::string_view item);
// word: 8 characters (kind 1). A real item is read by its value (100e-40
// is 1e-38, a subnormal, kept). One that does not read is told as not
// finite (inf, nan), as beyond the 32-bit range with the quantity and limit
// of `limit` (" error - number 1e39 must round to 3.4028235E+38 or less in
// magnitude"), as reading as 0 though it is not 0 (below_range_message), or
// else as " error - expecting a floating point number". One that reads at
// or beyond the limit's ceiling is told as one beyond the range.
[[nodiscard]] int decode_number(command_io& io, std::string_view prompt, std::string& word,
                                int32_t& integer, float& real, int& kind, const real_limit& limit = {});
// word: 80 characters, always written in full.
[[nodiscard]] int read_word(command_io& io, std::string_view prompt, std::string& word);
// Looks at the next item without taking it. text: the item right-aligned in
// 24 characters; kind 2 a number, 3 not a number. A longer item with a letter
// is a name (text: its first 24 characters); a longer one without is refused.
[[nodiscard]] int read_number_or_name(command_io& io, std::string_view prompt, int32_t& integer,
                                      float& real, std::string& text, int& kind);

// Looks at the next item of a list for its end. more: the list goes on
// (nothing taken); ended: ";" is next and was taken; failed: a read failed or
// was cancelled; bad_terminator: ":" ended it, `terminator` holding the word.
enum class list_end { more, ended, failed, bad_terminator };
[[nodiscard]] list_end read_list_end(command_io& io, std::string_view prompt, std::string& terminator);

}  // namespace hf::run
