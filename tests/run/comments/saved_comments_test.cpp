// Saved comment lines: the store's limit and look-ups, and the "comment"
// command read from its line.
#include "run/comments/saved_comments.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../input/command_text_fixture.h"
#include "run/comments/comment_command.h"
#include "run/input/keyword_reader.h"
#include "run/text/text_utilities.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

// Takes the full fixed length, trailing blanks included, so that comparisons also see the padding.
std::string text_of(const saved_comment_text& t) { return std::string(t.data(), t.size()); }

TEST(SavedComments, WarnsAndDropsEverySaveBeyondTheLimit) {
    command_io io;
    saved_comments store;
    // Fills the store exactly to its limit of 3000 before the capture starts.
    for (int k = 1; k <= max_saved_comments; ++k) save_comment(io, store, 3, k, "line");
    captured_output out;
    save_comment(io, store, 3, 3001, "one more");
    save_comment(io, store, 3, 3002, "and another");
    // The message gives the limit and not the refused comment's number, so both refusals print the
    // same line.
    const std::string warning = " warning - number of saved comments have exceeded     3000\n";
    EXPECT_EQ(out.text(), warning + warning);
    EXPECT_EQ(store.comment_count(), max_saved_comments);
    // The refused comments must not have replaced the last one accepted.
    EXPECT_EQ(store.entries.back().comment_number, max_saved_comments);
}

TEST(SavedComments, FetchesByEntryNumberAndPadsOrCutsTheText) {
    command_io io;
    saved_comments store;
    // The comment numbers 4 and 5 differ from the entry numbers 1 and 2, so a look-up by the wrong
    // one would fail.
    save_comment(io, store, 1, 4, "short");
    save_comment(io, store, 1, 5, std::string(90, 'x'));
    EXPECT_EQ(text_of(fetch_saved_comment(store, 1)), pad_right("short", 80));
    EXPECT_EQ(text_of(fetch_saved_comment(store, 2)), std::string(80, 'x'));
    // Entry numbers count from 1, so with two entries 0, 3 and -1 are all outside and give 80
    // blanks.
    for (const int32_t k : {0, 3, -1}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(text_of(fetch_saved_comment(store, k)), std::string(80, ' '));
    }
    store.reset_for_run();
    EXPECT_EQ(store.comment_count(), 0);
}

TEST(SavedComments, CopiesTheFirstMatchFromItsThirdCharacter) {
    command_io io;
    saved_comments store;
    // Delivery skips the first two characters of a text, here two blanks. The third save repeats
    // type 1 number 2 to show that the earlier entry wins.
    save_comment(io, store, 1, 2, "  first of type 1 number 2");
    save_comment(io, store, 14, 7, "abcdefgh");
    save_comment(io, store, 1, 2, "  second of type 1 number 2");
    save_comment(io, store, 1, 9, "..type 1 number 9");

    struct copy_case {
        int32_t type, number;
        int length;
        // 0 when an entry matched, 1 when none did.
        int32_t not_found;
        std::string_view delivered;
    };
    // The destination's length decides between cutting and padding. For 14, 7 the text "abcdefgh"
    // loses "ab", and the remaining six characters are followed by two blanks to fill 8.
    const copy_case cases[] = {
        {1, 2, 26, 0, "first of type 1 number 2  "},
        {1, 9, 6, 0, "type 1"},
        {1, -1, 5, 0, "first"},  // any number: the first entry of the type
        {14, 7, 8, 0, "cdefgh  "},
        {14, 8, 4, 1, "    "},   // no such number: blanked
        {2, -1, 4, 1, "    "},
    };
    for (const copy_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.number));
        // The filler makes any position that the copy leaves unwritten visible.
        std::string destination(static_cast<std::size_t>(c.length), '#');
        EXPECT_EQ(copy_saved_comment(store, c.type, c.number, destination), c.not_found);
        EXPECT_EQ(destination, c.delivered);
    }
}

TEST(SavedComments, DeliversAtMost78CharactersAndLeavesAnEmptyFieldAlone) {
    command_io io;
    saved_comments store;
    save_comment(io, store, 50, 1, std::string(80, 'z'));
    std::string destination(100, '#');
    EXPECT_EQ(copy_saved_comment(store, 50, 1, destination), 0);
    // Of the 80 saved characters 78 remain after the two that are skipped, and the other 22 places
    // are blanked.
    EXPECT_EQ(destination, std::string(78, 'z') + std::string(22, ' '));
    std::string empty;
    // The entry exists, but a destination without room reports 1, the same as no match.
    EXPECT_EQ(copy_saved_comment(store, 50, 1, empty), 1);
}

// Parts cut into super blocks hold a record a block: a record is named by
// the part the user made and its place in it.
TEST(SavedComments, NamesTheUserPartOfAPartRecord) {
    saved_comments store;
    // Part 1 made before the cut (record 1), part 2 cut into records 2-4,
    // part 3 into records 5-6, part 4 not cut (record 7).
    store.part_first_sub_grids = {2, 5};
    // The two lists run in parallel, one pair of first and last record for each part that was cut.
    // Record 4 lies in 2 to 4, so its place is 4 - 2 + 1 = 3. Record 7 lies behind both ranges,
    // which hold 2 and 1 records more than the parts they came from, so its part is 7 - 3 = 4.
    store.part_last_sub_grids = {4, 6};
    const struct {
        int32_t record, part, place;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {4, 2, 3}, {5, 3, 1}, {6, 3, 2}, {7, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const saved_comments::user_part_place at = store.user_part_of_record(c.record);
        EXPECT_EQ(at.part, c.part);
        EXPECT_EQ(at.place, c.place);
    }
    store.reset_for_run();
    // With the ranges gone a record is its own part again; before the reset record 3 was the
    // second place of part 2.
    EXPECT_EQ(store.user_part_of_record(3).part, 3);
}

// A word's code is its position in the list, counted from 1, and 0 means unknown. Trailing blanks
// do not matter, but the whole word has to match: neither "m" nor "mtt" passes for "mt".
TEST(CommentCommand, KnowsTheTypeWordsByPosition) {
    EXPECT_EQ(comment_type_code("mt"), 1);
    EXPECT_EQ(comment_type_code("lc      "), 14);
    EXPECT_EQ(comment_type_code("1d"), 36);
    EXPECT_EQ(comment_type_code("m"), 0);
    EXPECT_EQ(comment_type_code("mtt"), 0);
    int numbered = 0;
    // Counts over the whole list, so a type that gains or loses its number is noticed even if it
    // is not tested by name.
    for (int32_t code = 1; code <= comment_type_count; ++code) numbered += comment_type_takes_number(code) ? 1 : 0;
    EXPECT_EQ(numbered, 7);
    EXPECT_TRUE(comment_type_takes_number(31));  // dt
    EXPECT_FALSE(comment_type_takes_number(32));
}

struct command_case {
    std::string_view line;
    int32_t type;  // 0: nothing saved
    // 0 when the type takes no number or the word behind it was not accepted as one.
    int32_t number;
    std::string_view text;  // the saved text without its trailing blanks
};

TEST(CommentCommand, SavesTypeNumberAndTheRestOfTheLine) {
    // The text begins directly behind the last word used, so its leading blanks are kept: " 2.7
    // x" after dt gives number 2, cut and not rounded, and the text "  x". Letters are saved in
    // lower case. The 25-digit word and "12;x" are not accepted as numbers and stay in the text
    // whole.
    const command_case cases[] = {
        {"comment", 0, 0, ""},
        {"comment      ", 0, 0, ""},
        {"comment mt 12 hello", 1, 12, " hello"},
        {"comment mt abc def", 1, 0, " abc def"},   // not a number: stays in the text
        {"comment lc 3 Pressure history", 14, 3, " pressure history"},
        {"comment nh 5 text", 8, 0, " 5 text"},     // a type without a number
        {"comment mt", 1, 0, ""},
        {"comment mt 12", 1, 12, ""},
        {"comment  dt   2.7  x", 31, 2, "  x"},
        {"comment sp 1234567890123456789012345 x", 7, 0, " 1234567890123456789012345 x"},
        {"comment mt 12;x", 1, 0, " 12;x"},
    };
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.line);
        // The command file is empty, so both lines come from the console script.
        command_run run("", {std::string(c.line), "next"});
        saved_comments store;
        std::string keyword;
        // Reads the word "comment" and leaves the reading position behind it, where
        // read_comment_command goes on.
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        captured_output out;
        EXPECT_EQ(read_comment_command(run.io, store), 0);
        EXPECT_EQ(out.text(), "");
        ASSERT_EQ(store.comment_count(), c.type == 0 ? 0 : 1);
        if (c.type != 0) {
            const saved_comment_entry& e = store.entries.front();
            EXPECT_EQ(e.comment_type, c.type);
            EXPECT_EQ(e.comment_number, c.number);
            EXPECT_EQ(text_of(e.comment_text), pad_right(c.text, 80));
        }
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        EXPECT_EQ(keyword, "next    ");  // the comment line is used up
    }
}

TEST(CommentCommand, ThirdCharacterOnIsDelivered) {
    command_run run("", {"comment mt 12 hello"});
    saved_comments store;
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    ASSERT_EQ(read_comment_command(run.io, store), 0);
    std::string delivered(6, '#');
    EXPECT_EQ(copy_saved_comment(store, 1, 12, delivered), 0);
    // The saved text is " hello" with the blank behind the number, so the two skipped characters
    // are that blank and the "h".
    EXPECT_EQ(delivered, "ello  ");
}

TEST(CommentCommand, RefusesAnUnknownTypeWordByItsFirstEight) {
    // The word is shown in a field of eight: "zz" is padded and "1dabcdefghij" is cut to
    // "1dabcdef". Though it begins with the valid word "1d", it is refused.
    const std::string_view cases[][2] = {
        {"comment zz some text", " error - zz       - illegal saved comment type\n"},
        {"comment 1dabcdefghij text", " error - 1dabcdef - illegal saved comment type\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        command_run run("", {std::string(c[0])});
        saved_comments store;
        std::string keyword;
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        captured_output out;
        EXPECT_EQ(read_comment_command(run.io, store), 1);
        // Compares the beginning alone, so more output may follow the message.
        EXPECT_EQ(out.text().substr(0, c[1].size()), c[1]);
        EXPECT_EQ(store.comment_count(), 0);
    }
}

TEST(CommentCommand, ErrorInACommandFileEndsTheRun) {
    // Here the line stands in the command file and not in the console script. An error there also
    // reports the line number and ends the run.
    command_run run("comment qq x\n");
    saved_comments store;
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    captured_output out;
    EXPECT_EQ(read_comment_command(run.io, store), 1);
    EXPECT_NE(out.text().find(" This error was found on line number"), std::string::npos);
    EXPECT_TRUE(run.io.run_ended);
}

}  // namespace
}  // namespace hf::run
