// Character and text utilities: the used length of a blank-padded text, case
// folding, skipping blanks, squeezing and removing blanks, and names packed
// four characters to a 32-bit word. None of them reports an error.
//
// Texts are fixed-length and blank-padded. A std::string_view argument is the
// whole declared text; positions beyond its end read as blanks. Writes never
// go beyond the end of a span: a count larger than the span is cut to it.
//
// Packed text: the first character in bits 0-7 of a word, the second in bits
// 8-15, the third in 16-23, the fourth in 24-31; a zero byte ends the text
// before the last word is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hf::run {

// The position (from 1) of the last non-blank character; 0 when the text is
// all blank or empty.
[[nodiscard]] int trimmed_length(std::string_view text);
// text without its trailing blanks.
[[nodiscard]] inline std::string_view without_trailing_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}
// The same, but 1 for an all-blank or empty text, so that it can always serve
// as the end of a substring.
[[nodiscard]] int trimmed_length_min1(std::string_view text);

// The first `most` bytes of text or fewer: never cut inside a UTF-8
// character (a cut before a continuation byte moves back to the start of
// its character).
[[nodiscard]] inline std::string_view utf8_prefix(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    std::size_t keep = most;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return text.substr(0, keep);
}

// The text as the transcript and the command window show it: each control
// character (codes 0 to 31 but the tab, and 127) becomes a caret and the
// character 64 places on, so a carriage return reads "^M", escape "^[" and
// delete "^?"; every other byte, the tab and UTF-8 included, is kept. What
// is stored and matched keeps its raw characters; only what is shown changes.
[[nodiscard]] std::string visible_text(std::string_view text);
// The number of characters that visible_text adds to text (one a control
// character), so that a column under an echoed line can follow it.
[[nodiscard]] int visible_text_growth(std::string_view text);

// text blank-padded (or cut) to width characters.
[[nodiscard]] std::string pad_right(std::string_view text, std::size_t width);

// c with 'A' to 'Z' folded to 'a' to 'z'; other characters unchanged.
[[nodiscard]] char lowercase_char(char c);
// True for the characters 0 to 9.
[[nodiscard]] constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Folds 'A' to 'Z' to lower case over the whole text, in place.
void lowercase_letters(std::span<char> text);
// Folds 'a' to 'z' to upper case over the whole text, in place.
void uppercase_letters(std::span<char> text);

// Moves position (from 1, in and out) forward from its value over blanks and
// tabs to the first other character; text.size() + 1 when none is left.
void advance_over_blanks(int& position, std::string_view text);

// Compacts the first n characters: leading blanks go, every run of blanks
// becomes one blank, and a text that ended in blanks keeps one of them,
// counted in the result. Positions after the result up to n are blanked.
// Returns the new used length.
[[nodiscard]] int squeeze_blanks(std::span<char> text, int n);

// Moves the non-blank characters among the first n to the front, in order,
// and returns their number. The positions after it keep what they held.
[[nodiscard]] int remove_blanks(std::span<char> text, int n);

// Clears the first nwords words, then packs the first min(4 nwords, nchar)
// characters of text into them.
void pack_text_into_words(std::string_view text, int nchar, std::span<int32_t> words, int nwords);

// Unpacks the first n words into text, each byte masked to 7 bits, stopping
// at a zero byte. count is the capacity of text on entry (cut to text.size())
// and the number of characters written on return.
void unpack_words_to_text(std::span<const int32_t> words, int n, std::span<char> text, int& count);

// The characters of the packed words up to the first zero byte.
[[nodiscard]] std::string unpack_words(std::span<const int32_t> words);

// Always 0; a stub called by the window start-up and the event flush.
[[nodiscard]] int return_zero(std::string_view text);

}  // namespace hf::run
