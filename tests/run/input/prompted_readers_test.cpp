// Prompted readers and text operations: the one-test readers after good
// values, bad values and "escape"; the checked message writer; name fields,
// name lists and the blank-and-tab skip.
#include "run/input/prompted_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_text_fixture.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

// The readers return true for failure, the reverse of a success flag, so a caller can leave at
// once on true.
TEST(PromptedReaders, AnswerTrueAfterEscapeOrABadValue) {
    const struct {
        std::string_view typed;
        bool failed;
        float real;
    } cases[] = {
        {"2.5", false, 2.5f},
        {"-7.9", false, -7.9f},
        {"escape", true, 0.0f},
        {"draw", true, 0.0f},  // " error - expecting a floating point number"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The answer is queued twice because each case reads twice, first as a real and then as an
        // integer, and each read uses up one typed line.
        command_run run("", {std::string(c.typed), std::string(c.typed)});
        run.io.input_unit = run.io.console_input_unit;  // typed answers, no command file
        captured_output out;
        float real = 0.0f;
        EXPECT_EQ(read_real_status(run.io, " x-coordinate:", real), c.failed);
        EXPECT_EQ(real, c.real);
        int32_t integer = 0;
        EXPECT_EQ(read_number_status(run.io, " count:", integer), c.failed);
        // The integer is the real cut toward zero: -7.9 gives -7, not -8. The refused rows expect
        // 0.
        EXPECT_EQ(integer, static_cast<int32_t>(c.real));
        // Both reads write into one capture, so this sees how the first message begins; for the
        // other rows that text must not come first.
        EXPECT_EQ(out.text().starts_with(" error - expecting a floating point number\n"), c.typed == "draw");
    }
}

TEST(PromptedReaders, KeywordAndListReadersReportFailureOnly) {
    // The first line serves two calls: the keyword reader takes "Block" and the list reader goes
    // on in the same line with 1.5 and 2.5 up to ";".
    command_run run("", {"Block 1.5 2.5 ;", "escape", "3 :", "1 2 3 4 ;"});
    captured_output out;
    std::string keyword;
    EXPECT_FALSE(read_keyword_status(run.io, " control>", keyword));
    EXPECT_EQ(keyword, "block   ");
    // The vector's size is the limit of the list. With room for 3, the fourth value of "1 2 3 4 ;"
    // makes the read fail, and the count stays at 3.
    std::vector<float> values(3, 0.0f);
    int32_t count = 0;
    EXPECT_FALSE(read_list_status(run.io, "value", values, count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(read_keyword_status(run.io, " control>", keyword));  // escape
    EXPECT_TRUE(read_list_status(run.io, "value", values, count));   // ":" ends it
    EXPECT_TRUE(read_list_status(run.io, "value", values, count));   // too many
    EXPECT_EQ(count, 3);
}

TEST(WriteMessageChecked, ReportsTheInputErrorOnRequest) {
    command_run run("", {"abc def"});
    std::string keyword;
    ASSERT_FALSE(read_keyword_status(run.io, " control>", keyword));
    // The capture starts after the keyword is read, so the text compared below holds only what the
    // two writes produce.
    captured_output out;
    write_message_checked(run.io, " warning - nothing to do", false);
    write_message_checked(run.io, " error - bad word", true);
    // With false only the message is written; with true the typed line and a marker line follow
    // it.
    EXPECT_EQ(out.text(), " warning - nothing to do\n error - bad word\nabc def\n ^\n");
    // One past the last column means nothing is left to read, so the unread "def" cannot be taken
    // as the next item.
    EXPECT_EQ(run.io.input.next_column, input_line_columns + 1);  // the typed line is dropped
}

TEST(TextOperations, SkipBlanksAndTabsAndLowercase) {
    // The result is a column counted from 1. A text of blanks only gives its length, 10 and not
    // 11, so the caller must still look at that column.
    EXPECT_EQ(skip_blanks_and_tabs("   x"), 4);
    EXPECT_EQ(skip_blanks_and_tabs(" \t y"), 4);
    EXPECT_EQ(skip_blanks_and_tabs("x"), 1);
    EXPECT_EQ(skip_blanks_and_tabs(std::string(10, ' ')), 10);
    EXPECT_EQ(skip_blanks_and_tabs(""), 0);

    std::string text = "ABC DEF";
    lowercase_text(text, 3);
    EXPECT_EQ(text, "abc DEF");
    lowercase_text(text, 100);  // no further than the text
    EXPECT_EQ(text, "abc def");
}

TEST(TextOperations, CopyNameFieldCutsAndPads) {
    // The arguments after the text are a first column counted from 1 and a length: column 7 of
    // "alpha beta" is the "b".
    EXPECT_EQ(copy_name_field("alpha beta", 7, 4), "beta" + std::string(20, ' '));
    EXPECT_EQ(copy_name_field(std::string(30, 'n'), 1, 30), std::string(24, 'n'));
    EXPECT_EQ(copy_name_field("ab", 2, 5), "b" + std::string(23, ' '));  // beyond the text: blanks
    EXPECT_EQ(copy_name_field("ab", 1, 0), std::string(24, ' '));
}

struct split_case {
    std::string_view text;
    int n;
    int maximum;
    std::vector<std::string> names;  // without their padding
    std::vector<int32_t> lengths;
};

// Blanks around a comma belong to that one separator, so "ab , cd" has two fields, while two
// adjoining commas enclose an empty one.
TEST(SplitNameList, CutsFieldsAtBlanksAndCommas) {
    // The name is cut to 24 characters but its length is still told as 30, so a length can exceed
    // the stored name.
    const std::string long_name(30, 'q');
    const split_case cases[] = {
        {"ab,,cd", 6, 8, {"ab", "", "cd"}, {2, 0, 2}},
        {"ab , cd", 7, 8, {"ab", "cd"}, {2, 2}},
        {"ab  cd", 6, 8, {"ab", "cd"}, {2, 2}},
        {"ab,", 3, 8, {"ab"}, {2}},              // a trailing comma adds no field
        {",ab", 3, 8, {"", "ab"}, {0, 2}},       // a leading comma gives an empty field
        {"  name", 6, 8, {"name"}, {4}},         // a name ending at n counts
        {"ab cd ef gh", 11, 2, {"ab", "cd"}, {2, 2}},
        {"abcd efgh", 2, 8, {"ab"}, {2}},        // only the first n characters
        {"   ", 3, 8, {}, {}},
        {long_name, 30, 8, {long_name.substr(0, 24)}, {30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> names(static_cast<std::size_t>(c.maximum));
        // Starting at -1 shows that the 0 of an empty field was really stored by the call.
        std::vector<int32_t> lengths(static_cast<std::size_t>(c.maximum), -1);
        const int count = split_name_list(c.text, c.n, names, lengths);
        ASSERT_EQ(count, static_cast<int>(c.names.size()));
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(names[k], c.names[k] + std::string(24 - c.names[k].size(), ' '));
            EXPECT_EQ(lengths[k], c.lengths[k]);
        }
    }
}

}  // namespace
}  // namespace hf::run
