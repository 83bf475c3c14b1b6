// List readers: lists ended by ";" on one line and on later lines, ranges,
// the continuation prompts, empty lists, lists longer than their capacity
// and bad items with their exact messages.
#include "run/input/list_readers.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command_text_fixture.h"
#include "run/input/keyword_reader.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

// Commands typed at the console: the lines are answered in turn, then "end";
// every prompt the readers pass on is kept.
class typed_run {
public:
    // The hook holds a pointer to this object and appends to its prompts. Once the lines run out
    // it answers "end", so a reader that asks for too many lines meets a word it must refuse
    // instead of waiting for input.
    explicit typed_run(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {
        io.hooks.next_console_line = [this](command_io&, std::string_view prompt, std::string& line) {
            prompts.emplace_back(prompt);
            if (lines_.empty()) {
                line = "end";
            } else {
                line = lines_.front();
                lines_.pop_front();
            }
            return 0;
        };
    }
    // A copied hook would still point to the first object and take its lines, so copying is ruled
    // out; with the copy operations declared, no move is generated either.
    typed_run(const typed_run&) = delete;
    typed_run& operator=(const typed_run&) = delete;

    command_io io;
    // One entry for each line asked of the console, in order, so comparing the whole vector also
    // checks how many lines a reader asked for.
    std::vector<std::string> prompts;

private:
    std::deque<std::string> lines_;
};

std::string next_keyword(command_io& io) {
    std::string keyword;
    return read_keyword(io, " control>", keyword) == 0 ? keyword : std::string("<none>");
}

// The capacity is the size of the array handed to the reader, and it bounds the expanded values,
// not the items typed: "1 : 10" is three items but needs ten places.
struct integer_list_case {
    std::string_view text;
    int capacity;
    std::vector<int32_t> values;
};

// A range is stored in rising order whichever end comes first, so "1:3 7:5" gives 1 2 3 5 6 7.
// Equal ends give one value, and "4 : 4" therefore fits a capacity of one. Reals lose their
// fraction toward zero: -2.9 becomes -2, not -3.
TEST(IntegerList, ReadsValuesAndRangesToTheSemicolon) {
    const integer_list_case cases[] = {
        {"1 2 3; after", 10, {1, 2, 3}},
        {"3 : 6 ; after", 10, {3, 4, 5, 6}},
        {"6 : 3 ; after", 10, {3, 4, 5, 6}},  // either order
        {"1:3 7:5; after", 10, {1, 2, 3, 5, 6, 7}},
        {"-2 : 1 ; after", 10, {-2, -1, 0, 1}},
        {"4 : 4 ; after", 1, {4}},
        {"1 : 10 ; after", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // fills the list exactly
        {"; after", 10, {}},                                        // an empty list
        {"4 7\n\n 9\n ; after", 10, {4, 7, 9}},                     // over several lines
        {"2.9 -2.9 ; after", 10, {2, -2}},                          // the integer part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        captured_output out;
        // The filler -99 and the count of -1 appear in no expected result, so a value or count the
        // reader failed to set shows up as a difference.
        std::vector<int32_t> values(static_cast<std::size_t>(c.capacity), -99);
        int32_t count = -1;
        ASSERT_EQ(read_integer_list(run.io, "node", values, count), list_ok);
        values.resize(static_cast<std::size_t>(count));
        EXPECT_EQ(values, c.values);
        // Finding "after" next proves that the semicolon was used up and that nothing beyond it
        // was read.
        EXPECT_EQ(next_keyword(run.io), "after   ");
        EXPECT_EQ(out.text(), "");
    }
}

// The three values have exact float forms, so plain equality is enough here; "-3e2" also checks a
// sign and an exponent on a continued line.
TEST(RealList, ReadsRealsToTheSemicolonOverLines) {
    command_run run("1.5 2.5\n -3e2 ; after");
    std::vector<float> values(4, 0.0f);
    int32_t count = 0;
    ASSERT_EQ(read_list(run.io, "value", values, count), list_ok);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(values[0], 1.5f);
    EXPECT_EQ(values[1], 2.5f);
    EXPECT_EQ(values[2], -300.0f);
    EXPECT_EQ(next_keyword(run.io), "after   ");
}

TEST(ListReaders, AskForTheMissingItemsWithNextPrompts) {
    {
        // The empty line brings the same prompt again and adds no value: three lines asked, two
        // values stored. This reader does not word its first prompt differently.
        typed_run run({"1.5", "", "2.5 ;"});
        std::vector<float> values(4);
        int32_t count = 0;
        ASSERT_EQ(read_list(run.io, "value", values, count), list_ok);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(run.prompts, (std::vector<std::string>(3, " next value or ; :")));
    }
    {
        // A range may be split over lines at any point. The four lines give four equal prompts,
        // and 3 to 5 expands to three values.
        typed_run run({"3", ":", "5", ";"});
        std::vector<int32_t> values(8);
        int32_t count = 0;
        ASSERT_EQ(read_integer_list(run.io, "surface", values, count), list_ok);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(run.prompts, (std::vector<std::string>(4, " next surface or ; :")));
    }
    {
        // This reader takes a prompt tail with its own leading blank and colon, and puts "first"
        // or "; or next" before it. The semicolon is offered from the second prompt on.
        typed_run run({"4", "5 ;"});
        std::vector<float> values(4);
        int32_t count = 0;
        ASSERT_EQ(read_number_list(run.io, " coordinate:", values, count), list_ok);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(run.prompts, (std::vector<std::string>{" first coordinate:", " ; or next coordinate:"}));
    }
}

// The count is read on entry as well as set on return: a number above 0 asks for just that many
// values, and 0 asks for a list up to its end mark. With a given count the prompts do not offer a
// semicolon, and "after" is still unread for the next command.
TEST(NumberList, GivenCountReadsExactlyThatManyWithoutASemicolon) {
    typed_run run({"1", "2", "3", "after"});
    std::vector<int32_t> values(3, 0);
    int32_t count = 3;
    ASSERT_EQ(read_number_list(run.io, " index:", values, count), list_ok);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(run.prompts, (std::vector<std::string>{" first index:", " next index:", " next index:"}));
    EXPECT_EQ(next_keyword(run.io), "after   ");
}

// Here a colon ends the list just as a semicolon does, while read_list refuses it and
// read_integer_list takes it for a range. The array type decides the decoding: 7.5 is stored as 7
// in integers and stays 7.5 in reals. The end mark needs no place, so two values fit an array of
// two.
TEST(NumberList, EndsAtSemicolonOrColonAndDecodesByElementType) {
    const std::string_view texts[] = {"7.5 8 ; after", "7.5 8 : after"};
    for (const auto text : texts) {
        SCOPED_TRACE(text);
        command_run run(text);
        std::vector<int32_t> values(2, 0);
        int32_t count = 0;
        ASSERT_EQ(read_number_list(run.io, " n:", values, count), list_ok);
        EXPECT_EQ(values, (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(next_keyword(run.io), "after   ");
    }
    command_run run("7.5 ; after");
    std::vector<float> reals(1, 0.0f);
    int32_t count = 0;
    ASSERT_EQ(read_number_list(run.io, " x:", reals, count), list_ok);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(reals[0], 7.5f);
}

// The status and the kept values are checked together, because a caller gets a valid count even
// when the reader fails.
struct list_error_case {
    std::string_view name;
    std::string_view typed;
    int status;
    std::string_view message;
    std::vector<int32_t> kept;  // the values read before the error
};

// One reader of each kind over a capacity of three.
int read_by_name(std::string_view name, command_io& io, std::vector<int32_t>& kept) {
    int32_t count = 0;
    int status = 0;
    // The name selects the reader, and a name other than "real" or "integer" means
    // read_number_list. The count of 0 passed to it asks for a list up to its end mark.
    if (name == "real") {
        std::vector<float> values(3, 0.0f);
        status = read_list(io, "value", values, count);
        // Reals are cut to integers so that all readers share one kept column; the 1.5 of the real
        // cases is therefore expected as 1.
        for (int32_t i = 0; i < count; ++i) kept.push_back(static_cast<int32_t>(values[static_cast<std::size_t>(i)]));
        return status;
    }
    std::vector<int32_t> values(3, 0);
    if (name == "integer") {
        status = read_integer_list(io, "node", values, count);
    } else {
        status = read_number_list(io, " n:", values, count);
    }
    kept.assign(values.begin(), values.begin() + count);
    return status;
}

// A range is stored whole or not at all: "1 : 4" needs four places of three, so only the 1 read
// before the colon stays. "7 : -2000000000" would expand to 2000000008 values and is refused in
// the same way. The status depends on the reader: an overlong list is list_too_many for the first
// two kinds, but list_cancelled for read_number_list.
TEST(ListReaders, RefuseBadItemsAndOverlongListsWithTheirMessages) {
    const list_error_case cases[] = {
        {"integer", "1 2 3 4 ;", list_too_many, " error - too many items in the list", {1, 2, 3}},
        {"integer", "1 : 4 ;", list_too_many, " error - too many items in the list", {1}},
        {"integer", "7 : -2000000000 ;", list_too_many, " error - too many items in the list", {7}},
        {"integer", ": 4 ;", list_illegal_end, " error - :        illegal termination of a list", {}},
        {"integer", "1 x ;", list_cancelled, " error - expecting a floating point number", {1}},
        {"real", "1 2 3 4 ;", list_too_many, " error - too many items in the list", {1, 2, 3}},
        {"real", "1.5 : 2", list_illegal_end, " error - :        illegal termination of a list", {1}},
        {"real", "1.5 draw", list_cancelled, " error - expecting a floating point number", {1}},
        {"number", "1 2 3 4 ;", list_cancelled,
         " error - list of numbers exceeds the maximum of        3", {1, 2, 3}},
        {"number", "1 abc ;", list_cancelled, " error - expecting an integer", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + std::string(c.typed));
        typed_run run({std::string(c.typed), "after"});
        captured_output out;
        std::vector<int32_t> kept;
        EXPECT_EQ(read_by_name(c.name, run.io, kept), c.status);
        EXPECT_EQ(kept, c.kept);
        const std::string text = out.text();
        // Only the first line of the output is compared; whatever else is reported with the error
        // is left out.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.message);
        // At the console the rest of the line is dropped.
        EXPECT_EQ(next_keyword(run.io), "after   ");
    }
}

// A given count of 4 does not fit three places, so the call is refused as a whole: the count goes
// back to 0, although three of the typed values would have fitted.
TEST(ListReaders, GivenCountBeyondCapacityIsRefused) {
    typed_run run({"1 2 3 4"});
    captured_output out;
    std::vector<float> values(3, 0.0f);
    int32_t count = 4;
    EXPECT_EQ(read_number_list(run.io, " x:", values, count), list_cancelled);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(out.text().starts_with(" error - list of numbers exceeds the maximum of        3\n"));
}

// The array is full after 1 and 2, and the room is checked before the next item is decoded. The
// "x" therefore gives the message for too many items, not the one for a bad number. In a command
// file the error also ends the run, unlike at the console.
TEST(ListReaders, ErrorInACommandFileEndsTheRun) {
    command_run run("lp 1 2 x ;\n");
    captured_output out;
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    std::vector<int32_t> values(2, 0);
    int32_t count = 0;
    EXPECT_EQ(read_integer_list(run.io, "node", values, count), list_too_many);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(run.io.run_ended);
    const std::string text = out.text();
    EXPECT_TRUE(text.starts_with(" error - too many items in the list\n")) << text;
    EXPECT_NE(text.find(" This error was found on line number        1 near the carot."), std::string::npos);
    EXPECT_NE(text.find("  ERROR TERMINATION"), std::string::npos);
}

// The values read before the escape stay counted, but the status tells the caller that the command
// is cancelled. The next read starts on the following line.
TEST(ListReaders, EscapeCancelsTheList) {
    typed_run run({"1 2", "escape", "after"});
    std::vector<int32_t> values(4, 0);
    int32_t count = 0;
    EXPECT_EQ(read_integer_list(run.io, "node", values, count), list_cancelled);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(next_keyword(run.io), "after   ");
}

}  // namespace
}  // namespace hf::run

namespace hf::run {
namespace {

// The pairs lie flat in one vector, first and second value in turn, so its size is twice the
// number of pairs.
struct point_pair_case {
    std::string_view text;
    int status;
    std::vector<float> pairs;
    std::string_view message;  // "" when none is written
};

// Pairs to ";" on one or several lines, a pair split across lines, more
// pairs than any fixed buffer would hold, and the wrong ends of a list.
TEST(PointPairs, ReadsPairsUpToTheSemicolon) {
    // Makes 3000 pairs, one to a line, for 6000 values in all. The largest is 5998, which a float
    // holds exactly, so the vectors can be compared with plain equality.
    std::string many;
    std::vector<float> many_pairs;
    for (int k = 0; k < 3000; ++k) {
        many += std::to_string(k) + " " + std::to_string(2 * k) + "\n";
        many_pairs.push_back(static_cast<float>(k));
        many_pairs.push_back(static_cast<float>(2 * k));
    }
    many += "; after";
    const point_pair_case cases[] = {
        {"1.0 0.0 2.0 10.0 ; after", list_ok, {1.0f, 0.0f, 2.0f, 10.0f}, ""},
        {"1 2\n3\n4 ; after", list_ok, {1, 2, 3, 4}, ""},
        {"5 6;after", list_ok, {5, 6}, ""},
        {many, list_ok, many_pairs, ""},
        {"1 2 : after", list_cancelled, {1, 2}, " illegal termination of the 2D list"},
        {"1 2 3 x", list_cancelled, {1, 2}, " error - expecting a floating point number"},
        {"x", list_cancelled, {}, " error - expecting a floating point number"},
    };
    for (const auto& c : cases) {
        // The text is cut to 40 characters for the trace, since the long case would otherwise
        // print thousands of lines on a failure.
        SCOPED_TRACE(c.text.substr(0, 40));
        command_run run(c.text);
        captured_output out;
        // The vector starts with a stray 99 to show that the reader empties it first: the case "x"
        // fails on its first item and must still leave no values.
        std::vector<float> pairs{99.0f};
        EXPECT_EQ(read_point_pairs(run.io, "Mass density:", "Depth:", pairs), c.status);
        // Only whole pairs are kept. In "1 2 3 x" the 3 has no partner when the error comes, so it
        // is dropped and 1 2 remains.
        EXPECT_EQ(pairs, c.pairs);
        if (c.message.empty()) {
            EXPECT_EQ(next_keyword(run.io), "after   ");
            EXPECT_EQ(out.text(), "");
        } else {
            EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
        }
    }
}

// The semicolon is offered only in the prompt for the first half of a later pair, as a list can
// end between pairs but not inside one. The five typed lines match the five prompts, the last of
// which is answered by the semicolon.
TEST(PointPairs, PromptsFirstThenNext) {
    typed_run run({"1", "2", "3", "4", ";"});
    std::vector<float> pairs;
    EXPECT_EQ(read_point_pairs(run.io, "Mass density:", "Depth:", pairs), list_ok);
    EXPECT_EQ(pairs, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(run.prompts, (std::vector<std::string>{" first Mass density:", " first Depth:",
                                                     " ; or next Mass density:", " next Depth:",
                                                     " ; or next Mass density:"}));
}

}  // namespace
}  // namespace hf::run
