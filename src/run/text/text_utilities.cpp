// Character and text utilities: used lengths, case folding, blank handling
// and the packing of names into 32-bit words.

#include "run/text/text_utilities.h"

#include <algorithm>

namespace hf::run {

namespace {

// Measures, folds, compacts and packs blank-padded text, mostly in place in buffers the caller
// owns. No state is kept between calls. Counts that go with a span pass through clamp_count first,
// so the loops index only inside it. visible_text and visible_text_growth share one test for
// control characters, which keeps the shown text and its reported growth in step.
constexpr char tab_character = '\t';

// Cuts a count to the span it addresses.
int clamp_count(int n, std::size_t size) {
    // Zero and negative counts leave here; cast to an unsigned type below, -1 would become a huge
    // count.
    if (n <= 0) return 0;
    return static_cast<std::size_t>(n) > size ? static_cast<int>(size) : n;
}

// The control characters that visible_text shows as a caret pair; the tab
// is left, as the reader and a terminal take it for white space.
bool is_shown_as_caret(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass as codes below
    // 0x20 without this cast.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != tab_character) || u == 0x7F;
}

}  // namespace

int trimmed_length(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<int>(last) + 1;
}

int trimmed_length_min1(std::string_view text) {
    return std::max(trimmed_length(text), 1);
}

std::string visible_text(std::string_view text) {
    std::string shown;
    shown.reserve(text.size() + static_cast<std::size_t>(visible_text_growth(text)));
    for (const char c : text) {
        if (!is_shown_as_caret(c)) {
            shown.push_back(c);
            continue;
        }
        shown.push_back('^');
        // Flipping this bit adds 64 to a code below 32 and takes 64 from 127: 0x0D becomes 0x4D
        // 'M', 0x7F becomes 0x3F '?'.
        shown.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ 0x40U));
    }
    return shown;
}

int visible_text_growth(std::string_view text) {
    int n = 0;
    for (const char c : text) n += is_shown_as_caret(c) ? 1 : 0;
    return n;
}

std::string pad_right(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

char lowercase_char(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void lowercase_letters(std::span<char> text) {
    for (char& c : text) c = lowercase_char(c);
}

void uppercase_letters(std::span<char> text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

void advance_over_blanks(int& position, std::string_view text) {
    const int length = static_cast<int>(text.size());
    int p = std::max(position, 1);
    while (p <= length && (text[p - 1] == ' ' || text[p - 1] == tab_character)) ++p;
    // A position that came in past the end is pulled back: 9 in a text of 4 returns 5.
    position = std::min(p, length + 1);
}

int squeeze_blanks(std::span<char> text, int n) {
    const int count = clamp_count(n, text.size());
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        // Blanked before the write below, since k never exceeds i and may equal it; the other
        // order would erase the character just kept. "  a  b " with n 7 becomes "a b " and returns
        // 4.
        text[i] = ' ';
        if (c != ' ') {
            text[k++] = c;
        } else if (k > 0 && text[k - 1] != ' ') {
            text[k++] = ' ';
        }
    }
    return k;
}

int remove_blanks(std::span<char> text, int n) {
    const int count = clamp_count(n, text.size());
    int k = 0;
    for (int i = 0; i < count; ++i) {
        // Writing at or before the place being read loses no unread character: "a b" becomes "abb"
        // and returns 2.
        if (text[i] != ' ') text[k++] = text[i];
    }
    return k;
}

void pack_text_into_words(std::string_view text, int nchar, std::span<int32_t> words, int nwords) {
    const int word_count = clamp_count(nwords, words.size());
    std::fill_n(words.begin(), word_count, 0);
    const int chars = std::min(4 * word_count, std::max(nchar, 0));
    for (int j = 0; j < chars; ++j) {
        // Characters asked for past the end of text are packed as blanks, not zeros, so they count
        // as text when unpacked.
        const char c = static_cast<std::size_t>(j) < text.size() ? text[j] : ' ';
        const auto code = static_cast<uint32_t>(static_cast<unsigned char>(c));
        auto word = static_cast<uint32_t>(words[j / 4]);
        // Shifts fix the layout whatever the machine's byte order: "AB" gives 0x4241. The OR
        // relies on the words having been cleared above.
        word |= code << (8 * (j % 4));
        words[j / 4] = static_cast<int32_t>(word);
    }
}

void unpack_words_to_text(std::span<const int32_t> words, int n, std::span<char> text, int& count) {
    const int capacity = clamp_count(count, text.size());
    const int word_count = clamp_count(n, words.size());
    int written = 0;
    for (int w = 0; w < word_count; ++w) {
        const auto word = static_cast<uint32_t>(words[w]);
        for (int b = 0; b < 4; ++b) {
            // The mask comes before the zero test, so a byte of 0x80 ends the text too.
            const auto code = static_cast<char>((word >> (8 * b)) & 0x7FU);
            if (code == 0) {
                count = written;
                return;
            }
            if (written >= capacity) {
                count = capacity;
                return;
            }
            text[written++] = code;
        }
    }
    count = written;
}

std::string unpack_words(std::span<const int32_t> words) {
    std::string out;
    for (const int32_t value : words) {
        const auto word = static_cast<uint32_t>(value);
        for (int b = 0; b < 4; ++b) {
            const auto code = static_cast<char>((word >> (8 * b)) & 0x7FU);
            if (code == 0) return out;
            out.push_back(code);
        }
    }
    return out;
}

int return_zero(std::string_view /*text*/) {
    return 0;
}

}  // namespace hf::run
