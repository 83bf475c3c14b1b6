// Prompted readers and small text operations around the readers. The
// prompted readers take the prompt as it stands and answer true when the read
// failed (cancelled, a value that did not decode, a list error), so that a
// command reading many values in a row can stop at the first failure with
// one test. The text operations fold case, cut name fields out of a text and
// find the first character that is neither blank nor tab.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/command_io.h"
#include "run/input/number_readers.h"

namespace hf::run {

inline constexpr int name_field_length = 24;

// Issues text as a message; with report_error also reports an input error.
void write_message_checked(command_io& io, std::string_view text, bool report_error);

// read_number; the integer result goes to integer. True when the read failed
// (integer is then unchanged).
[[nodiscard]] bool read_number_status(command_io& io, std::string_view prompt, int32_t& integer);
// read_number; the real result goes to real. True when the read failed (real
// is then unchanged). A real beyond the 32-bit range is told with the
// quantity and limit of `limit`.
[[nodiscard]] bool read_real_status(command_io& io, std::string_view prompt, float& real,
                                    const real_limit& limit = {});

// The same readers answering the other way round: true when a value was read
// (on failure the reader has reported and the value is unchanged).
[[nodiscard]] inline bool read_integer_value(command_io& io, std::string_view prompt, int32_t& integer) {
    return !read_number_status(io, prompt, integer);
}
[[nodiscard]] inline bool read_real_value(command_io& io, std::string_view prompt, float& real,
                                          const real_limit& limit = {}) {
    return !read_real_status(io, prompt, real, limit);
}
// read_keyword into keyword (8 characters). True when the read failed.
[[nodiscard]] bool read_keyword_status(command_io& io, std::string_view prompt, std::string& keyword);
// read_list of reals (prompt: the item name). True on any status above 0.
[[nodiscard]] bool read_list_status(command_io& io, std::string_view prompt, std::span<float> values,
                                    int32_t& count);

// The first position (from 1) of text that holds neither a blank nor a tab;
// the text's length when there is none.
[[nodiscard]] int skip_blanks_and_tabs(std::string_view text);

// A to Z become a to z in the first n characters (at most the whole text).
void lowercase_text(std::span<char> text, int n);

// A 24-character name: min(length, 24) characters of text from start (from
// 1), blank-padded; positions beyond the text read as blanks.
[[nodiscard]] std::string copy_name_field(std::string_view text, int start, int length);

// Cuts the first n characters of text into fields separated by blanks and
// commas: a comma where a field should begin gives an empty field (blank
// name, length 0); a comma after the last field adds none; a field that ends
// at character n counts. Each name is cut or padded to 24 characters, its full
// length kept in lengths. At most min(names.size(), lengths.size()) fields are
// taken, the rest of the text is ignored. Returns the number of fields.
[[nodiscard]] int split_name_list(std::string_view text, int n, std::span<std::string> names,
                                  std::span<int32_t> lengths);

}  // namespace hf::run
