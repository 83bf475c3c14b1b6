#include "run/text/text_utilities.h"

#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace hf::run {
namespace {

TEST(TextUtilities, TrimmedLengths) {
    struct length_case {
        std::string_view text;
        int length, length_min1;
    };
    constexpr length_case cases[] = {
        {"", 0, 1},     {"      ", 0, 1}, {"ab  ", 2, 2},
        {"a b", 3, 3},  {" x", 2, 2},     {"word", 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(trimmed_length(c.text), c.length);
        EXPECT_EQ(trimmed_length_min1(c.text), c.length_min1);
    }
}

TEST(TextUtilities, PadRightPadsOrCuts) {
    EXPECT_EQ(pad_right("ab", 5), "ab   ");
    EXPECT_EQ(pad_right("toleranc-e", 8), "toleranc");
    EXPECT_EQ(pad_right("", 0), "");
}

// A cut moves back to the start of the character it would split.
TEST(TextUtilities, Utf8PrefixNeverCutsACharacter) {
    struct prefix_case {
        std::string_view text;
        std::size_t most;
        std::string_view kept;
    };
    constexpr prefix_case cases[] = {
        {"abc", 5, "abc"},                       // shorter: whole
        {"abcdef", 3, "abc"},                    // ASCII: as asked
        {"a\xc3\xa9z", 2, "a"},                 // inside a two-byte character
        {"a\xc3\xa9z", 3, "a\xc3\xa9"},         // just after it
        {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac"},  // inside a three-byte one
        {"\xc3\xa9", 0, ""},
    };
    for (const prefix_case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8_prefix(c.text, c.most), c.kept);
    }
}

// Control characters read as a caret and a letter; the tab, the blank, the
// printable characters and UTF-8 stay as they are.
TEST(TextUtilities, VisibleTextShowsControlCharactersInCaretForm) {
    struct visible_case {
        std::string_view text, shown;
        int growth;
    };
    constexpr visible_case cases[] = {
        {"plain words ~}", "plain words ~}", 0},
        {"\rendpart", "^Mendpart", 1},              // carriage return at the start
        {"\x11" "block", "^Qblock", 1},               // Control+Q
        {"\x1b end", "^[ end", 1},                   // escape
        {"a\x7f" "b", "a^?b", 1},                     // delete
        {std::string_view("\0\x01\x1f", 3), "^@^A^_", 3},  // the first and the last code
        {"x\ny", "x^Jy", 1},                         // a line feed cannot split the line
        {"a\tb", "a\tb", 0},                         // the tab is white space
        {"\xc3\xa9t\xc3\xa9 \x80", "\xc3\xa9t\xc3\xa9 \x80", 0},  // bytes from 128 on
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown));
        EXPECT_EQ(visible_text(c.text), c.shown);
        EXPECT_EQ(visible_text_growth(c.text), c.growth);
    }
}

TEST(TextUtilities, CaseFolding) {
    EXPECT_EQ(lowercase_char('Q'), 'q');
    for (const char c : std::string_view("az09_ ;")) EXPECT_EQ(lowercase_char(c), c);
    std::string text = "Grid-File 1a";
    uppercase_letters(text);
    EXPECT_EQ(text, "GRID-FILE 1A");
    lowercase_letters(text);
    EXPECT_EQ(text, "grid-file 1a");
}

TEST(TextUtilities, AdvanceOverBlanksAndTabs) {
    int position = 1;
    advance_over_blanks(position, " \t \t");
    EXPECT_EQ(position, 5);
    position = 2;
    advance_over_blanks(position, "a \tb c");
    EXPECT_EQ(position, 4);
    position = 3;
    advance_over_blanks(position, "abc");
    EXPECT_EQ(position, 3);
}

TEST(TextUtilities, SqueezeBlanksKeepsOneTrailingBlank) {
    std::string text = "  ab   cd  ";
    EXPECT_EQ(squeeze_blanks(text, 11), 6);
    EXPECT_EQ(text, "ab cd      ");
    std::string no_trailing = " x  y";
    EXPECT_EQ(squeeze_blanks(no_trailing, 5), 3);
    EXPECT_EQ(no_trailing, "x y  ");
    std::string short_text = "a  b";
    EXPECT_EQ(squeeze_blanks(short_text, 99), 3);  // n cut to the text
}

TEST(TextUtilities, RemoveBlanks) {
    std::string text = "a b c";
    EXPECT_EQ(remove_blanks(text, 5), 3);
    EXPECT_EQ(text.substr(0, 3), "abc");
    std::string all_blank = "   ";
    EXPECT_EQ(remove_blanks(all_blank, 3), 0);
}

TEST(TextUtilities, PackedNamesRoundTrip) {
    std::array<int32_t, 3> words{};
    pack_text_into_words("abcdefghijkl", 12, words, 3);
    EXPECT_EQ(words[0], 'a' | 'b' << 8 | 'c' << 16 | 'd' << 24);  // first character lowest
    std::array<char, 20> text{};
    int count = 20;
    unpack_words_to_text(words, 3, text, count);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(std::string(text.data(), 12), "abcdefghijkl");
    EXPECT_EQ(unpack_words(words), "abcdefghijkl");
}

TEST(TextUtilities, PackingClearsAndCutsToTheWords) {
    std::array<int32_t, 3> words{-1, -1, -1};
    pack_text_into_words("abcdefghij", 10, std::span(words).first(2), 2);  // room for 8
    EXPECT_EQ(unpack_words(std::span(words).first(2)), "abcdefgh");
    EXPECT_EQ(words[2], -1);
    pack_text_into_words("ab", 6, words, 2);  // past the text: blanks
    EXPECT_EQ(unpack_words(words), "ab    ");  // the cleared bytes end the text
    pack_text_into_words("ab", 2, words, 99);  // nwords cut to the span
    EXPECT_EQ(unpack_words(words), "ab");
}

TEST(TextUtilities, UnpackStopsAtZeroByteOrCapacity) {
    const std::array<int32_t, 2> words{'x', 'a' | 'b' << 8};
    std::array<char, 8> text{};
    int count = 8;
    unpack_words_to_text(words, 2, text, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text[0], 'x');

    const std::array<int32_t, 2> full{'a' | 'b' << 8 | 'c' << 16 | 'd' << 24, 'e' | 'f' << 8};
    std::array<char, 8> small{};
    count = 3;
    unpack_words_to_text(full, 2, small, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(small.data(), 3), "abc");
    EXPECT_EQ(small[3], '\0');

    count = 50;  // a capacity beyond the text is cut to it
    std::array<char, 4> tiny{};
    unpack_words_to_text(full, 2, tiny, count);
    EXPECT_EQ(count, 4);
}

TEST(TextUtilities, UnpackMasksToSevenBits) {
    const std::array<int32_t, 1> words{static_cast<int32_t>(0xC1U)};  // 'A' with the top bit set
    EXPECT_EQ(unpack_words(words), "A");
}

}  // namespace
}  // namespace hf::run
