// The "comment" command, read straight from the columns of the input line:
// the type word, the number of the numbered types, and the text to the end
// of the line.
#include "run/comments/comment_command.h"

#include <algorithm>
#include <string>

#include "run/messages/messages.h"
#include "run/text/text_numbers.h"
#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

constexpr int last_column = input_line_columns;

// Codes of the types that take a number: mt, sp, lc, sw, si, jt, dt.
constexpr std::array<int32_t, 7> numbered_type_codes = {1, 7, 14, 18, 21, 24, 31};

// The last column of the word that starts at first: the column before the
// next blank, or the last column of the line.
int word_end(const input_line& in, int first) {
    int last = first;
    while (last < last_column && in.col(last + 1) != ' ') ++last;
    return last;
}

std::string columns_text(const input_line& in, int first, int last) {
    std::string text;
    for (int c = first; c <= last; ++c) text += in.col(c);
    return text;
}

// The number word that follows the type word ending at type_last: true, with
// the number and the word's last column, when it decodes as an integer. The
// word is decoded right-aligned in a 24-column field; a longer word is not a
// number.
bool read_comment_number(const input_line& in, int type_last, int32_t& number, int& number_last) {
    int first = type_last + 1;
    while (first <= last_column && in.col(first) == ' ') ++first;
    if (first > last_column) return false;
    const int last = word_end(in, first);
    const int length = last - first + 1;
    if (length > number_text_columns) return false;
    const std::string field =
        std::string(static_cast<std::size_t>(number_text_columns - length), ' ') + columns_text(in, first, last);
    int32_t value = 0;
    if (decode_text_number(field, value) != 0) return false;
    number = value;
    number_last = last;
    return true;
}

}  // namespace

int32_t comment_type_code(std::string_view word) {
    const std::string key = pad_right(word.substr(0, std::min<std::size_t>(word.size(), keyword_length)),
                                      keyword_length);
    for (std::size_t k = 0; k < comment_type_table.size(); ++k) {
        if (pad_right(comment_type_table[k], keyword_length) == key) return static_cast<int32_t>(k + 1);
    }
    return 0;
}

bool comment_type_takes_number(int32_t code) {
    return std::find(numbered_type_codes.begin(), numbered_type_codes.end(), code) != numbered_type_codes.end();
}

int read_comment_command(command_io& io, saved_comments& store) {
    input_line& in = io.input;
    // Over the keyword and the blanks after it.
    int c = std::clamp(in.item_first, 1, last_column);
    while (c < last_column && in.col(c) != ' ') ++c;
    while (c < last_column && in.col(c) == ' ') ++c;
    if (c >= last_column) {
        in.next_column = last_column + 1;
        return 0;
    }

    const int type_last = word_end(in, c);
    const std::string type_word = columns_text(in, c, type_last);
    const int32_t code = comment_type_code(type_word);
    if (code == 0) {
        write_message(io, " error - " + pad_right(type_word, keyword_length) + " - illegal saved comment type");
        report_input_error(io);
        return 1;
    }

    // The text starts at the blank column after the type word, or after the
    // number when the type takes one and the next word is a number.
    int32_t number = 0;
    int text_first = type_last + 1;
    int number_last = 0;
    if (comment_type_takes_number(code) && read_comment_number(in, type_last, number, number_last)) {
        text_first = number_last + 1;
    }

    saved_comment_text text = blank_text<saved_comment_columns>();
    for (int col = text_first; col <= last_column; ++col) text[static_cast<std::size_t>(col - text_first)] = in.col(col);
    save_comment(io, store, code, number, std::string_view(text.data(), text.size()));
    in.next_column = last_column + 1;
    return 0;
}

}  // namespace hf::run
