// Prompted readers and text operations: one-test wrappers of the number,
// keyword and list readers, the checked message writer, and the name-field
// and blank-skipping helpers of the commands that read lists of names.
#include "run/input/prompted_readers.h"

#include <algorithm>
#include <cstddef>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

// The character at position (from 1); a blank beyond the text.
char char_at(std::string_view text, int position) {
    // The range is tested while position is still signed, so zero or a negative position gives a
    // blank instead of wrapping to a huge index.
    return position >= 1 && position <= static_cast<int>(text.size())
               ? text[static_cast<std::size_t>(position - 1)]
               : ' ';
}

}  // namespace

void write_message_checked(command_io& io, std::string_view text, bool report_error) {
    write_message(io, text);
    if (report_error) report_input_error(io);
}

bool read_number_status(command_io& io, std::string_view prompt, int32_t& integer) {
    float real = 0.0f;
    int32_t value = 0;
    // Both results land in locals and integer is assigned only after a zero status, which keeps
    // the caller's value through a failed read.
    if (read_integer_number(io, prompt, real, value) != 0) return true;
    integer = value;
    return false;
}

bool read_real_status(command_io& io, std::string_view prompt, float& real, const real_limit& limit) {
    float value = 0.0f;
    int32_t integer = 0;
    if (read_number(io, prompt, value, integer, limit) != 0) return true;
    real = value;
    return false;
}

bool read_keyword_status(command_io& io, std::string_view prompt, std::string& keyword) {
    return read_keyword(io, prompt, keyword) != 0;
}

// Unlike the number wrappers, this passes values and count straight to read_list, with no local
// copy to shield them when the read fails.
bool read_list_status(command_io& io, std::string_view prompt, std::span<float> values, int32_t& count) {
    return read_list(io, prompt, values, count) != list_ok;
}

int skip_blanks_and_tabs(std::string_view text) {
    const std::size_t p = text.find_first_not_of(" \t");
    // The result alone does not tell a hit from a miss: three blanks give 3, and so does "  x".
    // Empty text gives 0, which is no valid position.
    return p == std::string_view::npos ? static_cast<int>(text.size()) : static_cast<int>(p) + 1;
}

void lowercase_text(std::span<char> text, int n) {
    // A negative n must become 0 before the cast; as an unsigned count it would take in the whole
    // text.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), text.size());
    lowercase_letters(text.first(count));
}

std::string copy_name_field(std::string_view text, int start, int length) {
    std::string name(name_field_length, ' ');
    const int n = std::min(length, name_field_length);
    for (int k = 0; k < n; ++k) name[static_cast<std::size_t>(k)] = char_at(text, start + k);
    return name;
}

// Only blanks and commas separate here; a tab becomes part of a name.
int split_name_list(std::string_view text, int n, std::span<std::string> names, std::span<int32_t> lengths) {
    const int maximum = static_cast<int>(std::min(names.size(), lengths.size()));
    const int end = std::min(n, static_cast<int>(text.size()));
    int count = 0;
    int p = 1;
    while (count < maximum && p <= end) {
        const char c = char_at(text, p);
        if (c == ' ') {
            ++p;
            continue;
        }
        auto& name = names[static_cast<std::size_t>(count)];
        auto& length = lengths[static_cast<std::size_t>(count)];
        ++count;
        // The comma is left in place for the step below the branches to consume. In "A,,B" the
        // first comma closes A, the second gives an empty field, and B is the third.
        if (c == ',') {
            name.assign(name_field_length, ' ');
            length = 0;
        } else {
            int last = p;
            while (last < end && char_at(text, last + 1) != ' ' && char_at(text, last + 1) != ',') ++last;
            length = last - p + 1;
            name = copy_name_field(text, p, length);
            // A 30-character word stores 24 characters with length 30, and p passes all 30, so its
            // tail does not start another field.
            p = last + 1;
        }
        // After a field: blanks, then at most one comma that closes it.
        while (p <= end && char_at(text, p) == ' ') ++p;
        if (p <= end && char_at(text, p) == ',') ++p;
    }
    return count;
}

}  // namespace hf::run
