// Input lines and items: separators, comments, quotes, tabs, the 80-column
// cut, the special words and the small line operations.
#include "run/input/input_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <optional>
#include <utility>
#include <vector>

#include "../../support/typed_line_cases.h"
#include "command_text_fixture.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

std::string item_text(const command_io& io, int first, int last) {
    return std::string(&io.input.line[static_cast<std::size_t>(first - 1)],
                       static_cast<std::size_t>(last - first + 1));
}

// The items of a command text, up to the first line asked of the console.
std::vector<std::string> items_of(std::string_view text) {
    command_run run(text);
    std::vector<std::string> items;
    for (int guard = 0; guard < 100; ++guard) {
        int32_t first = 0;
        int32_t last = 0;
        if (scan_next_item(run.io, " control>", first, last) != 0 || run.console_lines > 0) break;
        items.push_back(item_text(run.io, first, last));
        run.io.input.next_column = last + 1;
    }
    return items;
}

struct items_case {
    std::string_view text;
    std::vector<std::string> items;
};

TEST(InputItems, SeparatorsAndCommentsSplitTheLine) {
    const items_case cases[] = {
        {"a,b", {"a", ",", "b"}},
        {"x=1;y", {"x", "=", "1", ";", "y"}},
        {"box[1+2]:k", {"box", "[", "1+2]", ":", "k"}},
        {"f(x)*%p ]", {"f(x)*%p", "]"}},
        {"BoX 1", {"box", "1"}},
        {"abc c this is a comment\nnext", {"abc", "next"}},
        {"cyli 1 $ gone\n$x c", {"cyli", "1", "$x"}},
        {"c\nafter", {"after"}},
        {"a { comment } b", {"a", "b"}},
        {"a { comment\n over lines\n } b\nd", {"a", "b", "d"}},
        {"{a}{b} x", {"x"}},
        {"\"two words, and = more\" x", {"\"two words, and = more\"", "x"}},
        {"   lead\ttab", {"lead", "tab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(items_of(c.text), c.items);
    }
}

// The typed lines the console cuts, their first 80 columns read as a line
// of a command file by the item scanner and by the word reader: where the
// console drops the rest of the line as comment, the reader drops it too
// (the word reader by its own verdict, as it reads ";c" as a word), and
// where it does not, its cut falls between two of the scanner's items.
TEST(InputItems, SplitTheTypedLinesAsTheConsoleCutsThem) {
    for (const hf::testing_support::typed_line_case& r : hf::testing_support::typed_line_cases()) {
        SCOPED_TRACE(r.what);
        const std::string line = r.text.substr(0, input_line_columns);
        for (const bool words : {false, true}) {
            SCOPED_TRACE(words ? "word reader" : "item scanner");
            command_run run(line + "\nnext\n");
            std::vector<std::pair<int, int>> items;
            bool cancelled = false;
            std::optional<captured_output> out(std::in_place);  // the warnings of the escape character
            for (int guard = 0; guard < 100; ++guard) {
                int32_t first = 0;
                int32_t last = 0;
                std::string word;
                if (words ? read_word(run.io, "", word) != 0 : scan_next_item(run.io, "", first, last, true) != 0) {
                    cancelled = true;
                    break;
                }
                if (get_input_line_number(run.io) > 1) break;
                if (words) {
                    first = run.io.input.item_first;
                    last = run.io.input.item_last;
                } else {
                    run.io.input.next_column = last + 1;
                }
                items.emplace_back(first, last);
            }
            out.reset();
            // The rest dropped: the reader cancelled, or left text after its last item unread.
            const int read_to = items.empty() ? 0 : items.back().second;
            const bool dropped =
                cancelled || line.find_first_not_of(' ', static_cast<std::size_t>(read_to)) != std::string::npos;
            EXPECT_EQ(dropped, words ? r.rest_is_comment_for_words : r.rest_is_comment);
            // The cut is by the scanner's items (the word reader's "include=" runs on
            // into a quoted item); an item that runs to column 80 is cut by the
            // line anyway.
            if (r.rest_is_comment || words) continue;
            const int cut = static_cast<int>(r.piece);
            for (const auto& [first, last] : items) {
                EXPECT_FALSE(first <= cut && last > cut && last < input_line_columns) << first << "-" << last;
            }
        }
    }
}

TEST(InputItems, UnclosedQuoteRunsToColumnEighty) {
    const auto items = items_of("\"open quote\nnext");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], "\"open quote" + std::string(69, ' '));
    EXPECT_EQ(items[1], "next");
}

TEST(InputItems, TabsAreBlankedInTheFirstTwentyColumnsOnly) {
    EXPECT_EQ(items_of("abcd\tefg"), (std::vector<std::string>{"abcd", "efg"}));
    const std::string late = std::string(26, ' ') + "abc\tdef";  // tab in column 30
    EXPECT_EQ(items_of(late), (std::vector<std::string>{"abc\tdef"}));
}

TEST(InputItems, LinesAreCutAtEightyColumnsAndLoseTheirCarriageReturn) {
    const std::string line = std::string(78, 'a') + " bcdef\r\nnext\r\n";
    EXPECT_EQ(items_of(line), (std::vector<std::string>{std::string(78, 'a'), "b", "next"}));
    EXPECT_EQ(items_of("abc\r\n"), (std::vector<std::string>{"abc"}));
}

// Text past column 80 is warned about as its line is read, before any item
// of the line can fail; not when the cut falls in a comment.
TEST(InputLine, TextPastColumnEightyIsWarnedAsTheLineIsRead) {
    const auto padded = [](std::string_view head, std::string_view tail) {
        std::string line(head);
        line.resize(76, ' ');
        return line.append(tail);
    };
    struct cut_case {
        std::string line;
        bool warned;
    };
    const cut_case cases[] = {
        {padded("para a", "2.5e+01"), true},          // the number cut to "2.5e"
        {padded("\"a quote", "open quote"), true},      // a quote runs to column 80
        {padded("para a 1 c", "a comment"), false},   // the comment is cut
        {padded("para a 1 { a", "comment }"), false}, // the { comment is not closed
        {padded("para a 1 {x} $", "comment"), false},
        {padded("para a 1", "    \t  "), false},      // blanks are no text
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.line);
        command_run run(c.line + "\n");
        captured_output out;
        std::string keyword;
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        const std::string text = out.text();
        EXPECT_EQ(text.find(" warning - text past column 80 ignored, line 1 of input file:\ncase.hf\n") !=
                      std::string::npos,
                  c.warned)
            << text;
    }
}

TEST(InputLine, CountsLinesAndKeepsTheCaseInTheShadow) {
    command_run run("first\n\n  Third LINE\n");
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(get_input_line_number(run.io), 1);
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "third   ");
    EXPECT_EQ(get_input_line_number(run.io), 3);
    EXPECT_EQ(std::string(run.io.input.shadow_line.data(), 12), "  Third LINE");
    set_input_line_number(run.io, 40);
    EXPECT_EQ(get_input_line_number(run.io), 40);
}

TEST(InputLine, EndOfTheCommandFileHandsInputToTheConsole) {
    command_run run("a\n", {"typed"});
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "typed   ");
    EXPECT_EQ(run.io.input_unit, run.io.console_input_unit);
    EXPECT_EQ(get_input_line_number(run.io), 2);  // console lines count too
}

TEST(InputLine, AnUnreadableInputUnitIsReportedOnceAndEnds) {
    command_run run("", {"typed"});
    run.io.input_unit = 40;  // nothing open on it
    errno = 0;
    captured_output out;
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "typed   ");
    EXPECT_EQ(out.text(), " Error : Read error on unit number  40 (iostat=   10002)\n   Unopened file\n");
}

TEST(InputLine, EndOfStandardInputEndsTheRunNormally) {
    command_io io;  // commands from the console of the process, no hook
    // Standard input becomes an empty pipe, whatever the test runner gave it.
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    ASSERT_EQ(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
    ::close(ends[0]);
    std::clearerr(stdin);
    captured_output out;
    std::string keyword;
    EXPECT_EQ(read_keyword(io, " control>", keyword), 1);
    EXPECT_TRUE(io.run_ended);
    EXPECT_EQ(io.exit_status, 0);
    const std::string text = out.text();
    EXPECT_TRUE(text.ends_with("       0 OUTPUT FILE(S) WRITTEN\n  NORMAL TERMINATION\n")) << text;
}

TEST(SpecialWords, EscapeCancelsTheCommandAndDropsTheLine) {
    const std::string_view texts[] = {"box escape 1 2\nnext", "box escapes 1\nnext", "box \x1b 1\nnext"};
    for (const auto text : texts) {
        SCOPED_TRACE(text);
        command_run run(text);
        std::string keyword;
        float real = 0;
        int32_t integer = 0;
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        EXPECT_EQ(read_number(run.io, " value:", real, integer), 1);
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        EXPECT_EQ(keyword, "next    ");
    }
}

TEST(SpecialWords, EscapeCharacterInColumnOneBeforeEndReadsEnd) {
    command_run run("\x1b end\n");
    run.io.strip.owed = 3;
    std::string keyword;
    EXPECT_EQ(read_keyword(run.io, " control>", keyword), 1);
    EXPECT_EQ(run.io.strip.owed, 0);
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "end     ");
    EXPECT_EQ(run.console_lines, 0);
}

TEST(SpecialWords, InterruptHandsTheFileToTheConsoleUntilResume) {
    command_run run("a interrupt B\nd\n", {"typed", "resume"});
    int auto_resume = -1;
    run.io.hooks.set_auto_resume = [&](int flag) { auto_resume = flag; };
    std::string keyword;
    std::vector<std::string> keywords;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        keywords.push_back(keyword);
        if (i == 1) {
            EXPECT_EQ(auto_resume, 1);
        }
    }
    EXPECT_EQ(keywords, (std::vector<std::string>{"a       ", "typed   ", "b       ", "d       "}));
    EXPECT_EQ(auto_resume, 0);
    EXPECT_EQ(run.io.input_unit, 12);
    EXPECT_EQ(run.io.input.saved_column, -1);
}

TEST(SpecialWords, ResumedLineKeepsItsCase) {
    command_run run("title interrupt MyName\n", {"resume"});
    std::string keyword;
    std::string word;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);  // the special word acts here
    EXPECT_EQ(keyword, "myname  ");
    run.io.input.next_column = run.io.input.item_first;
    ASSERT_EQ(read_word(run.io, " name:", word), 0);
    EXPECT_EQ(word.substr(0, 7), "MyName ");
}

TEST(SpecialWords, InterruptAfterAPictureAsksForThePictureAgain) {
    command_run run("interrupt\nnext\n");
    run.io.phase_word = 2;
    run.io.last_picture_mode = 4;
    run.io.default_picture_word = {'d', 'r', 'a', 'w', ' ', ' ', ' ', ' '};
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " block>", keyword), 0);
    EXPECT_EQ(keyword, "draw    ");
}

TEST(SpecialWords, InterruptAndResumeAreOrdinaryAtTheConsole) {
    command_run run("", {"interrupt resume x"});
    std::string keyword;
    std::vector<std::string> keywords;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
        keywords.push_back(keyword);
    }
    EXPECT_EQ(keywords, (std::vector<std::string>{"interrup", "resume  ", "x       "}));
}

TEST(LineOperations, TakeRestOfLineKeepsTheCase) {
    command_run run("title   My Model, Case 2\nnext\n");
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    const std::string rest = take_rest_of_line(run.io, 20);
    EXPECT_EQ(rest, "My Model, Case 2    ");
    EXPECT_EQ(run.io.input.next_column, 81);
    std::array<char, 6> small{'x', 'x', 'x', 'x', 'x', 'x'};
    take_rest_of_line(run.io, small, 2, 10);  // cut to the text, the line is used up
    EXPECT_EQ(std::string(small.data(), 6), "x     ");
}

TEST(LineOperations, ReplaceCurrentItemClosesUpTheLine) {
    command_run run("sd  [%r*2]   sphere   1\n");
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    int32_t first = 0;
    int32_t last = 0;
    ASSERT_EQ(scan_next_item(run.io, "", first, last), 0);
    run.io.input.item_first = first;
    run.io.input.item_last = first + 6;  // "[%r*2]" and its "]"... the whole expression
    replace_current_item(run.io, "5");
    EXPECT_EQ(std::string(run.io.input.line.data(), 17), "sd 5 sphere 1    ");
    EXPECT_EQ(std::string(run.io.input.shadow_line.data(), 13), "sd 5 sphere 1");
    EXPECT_EQ(run.io.input.item_first, 4);
    EXPECT_EQ(run.io.input.item_last, 4);
    ASSERT_EQ(read_keyword(run.io, "", keyword), 0);
    EXPECT_EQ(keyword, "sphere  ");
}

TEST(LineOperations, MarkPictureWordUpperCasesTheWordJustRead) {
    command_run run("draw rx 30\n");
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " block>", keyword), 0);
    mark_picture_word(run.io);
    EXPECT_EQ(std::string(run.io.input.line.data(), 10), "DRAW rx 30");
}

TEST(LineOperations, DiscardRestOfLineLeavesEscape) {
    command_run run("abc def\n");
    run.io.input.item_first = 5;
    discard_rest_of_line(run.io);
    EXPECT_EQ(std::string(run.io.input.line.data(), 10), "escape    ");
    EXPECT_EQ(run.io.input.item_first, 7);
    EXPECT_EQ(run.io.input.next_column, 81);
}

}  // namespace
}  // namespace hf::run
