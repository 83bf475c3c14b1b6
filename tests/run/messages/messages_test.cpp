// Messages, input-error reports and the unit table.
#include "run/messages/messages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "../input/command_text_fixture.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

// Checks what the message functions print, count and keep, how an input error is reported, and how
// unit numbers are claimed and found. The route of a text depends on the state in command_io:
// windows_enabled chooses between standard output and the console hook, input_unit decides whether
// a message is counted, and quiet_flag suppresses both. The input error tests read keywords first,
// since the report uses the line and position the reader left behind. The unit table tests work on
// claimed numbers and on units that are really open.
struct count_case {
    std::string_view text;
    int errors, warnings;
};
// Exactly one leading blank is part of the match, so a text with none or with two is not counted.
constexpr count_case count_cases[] = {
    {" error - bad thing", 1, 0},
    {" errors follow", 1, 0},            // only the leading characters count
    {"error - no leading blank", 0, 0},
    {" warning - careful", 0, 1},
    {"  warning - two blanks", 0, 0},
    {" information", 0, 0},
};

TEST(Messages, CountsErrorsAndWarningsOnlyFromFiles) {
    for (const auto& c : count_cases) {
        SCOPED_TRACE(c.text);
        command_io io;
        // Counting needs an input unit other than the console's.
        io.input_unit = 12;  // commands from a file
        captured_output out;
        write_message(io, c.text);
        EXPECT_EQ(io.messages.error_count, c.errors);
        EXPECT_EQ(io.messages.warning_count, c.warnings);

        // The same command_io goes on, so the counts must keep the values from the first write. An
        // error counted again here would show 2 instead of 1.
        io.input_unit = io.console_input_unit;  // typed commands are never counted
        write_message(io, c.text);
        EXPECT_EQ(io.messages.error_count, c.errors);
        EXPECT_EQ(io.messages.warning_count, c.warnings);
    }
}

TEST(Messages, QuietFlagShowsAndCountsNothing) {
    command_io io;
    // With a file as input the message would be counted, so the zero below is due to the quiet
    // flag.
    io.input_unit = 12;
    io.messages.quiet_flag = 1;
    captured_output out;
    write_message(io, " error - hidden");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(io.messages.error_count, 0);
}

TEST(Messages, PrintsWithoutTrailingBlanksAndCutsAtEighty) {
    command_io io;
    captured_output out;
    write_message(io, " text with blanks     ");
    write_message(io, "");
    write_message(io, "     ");
    // These are 81 characters: the b is the 80th and stays, the c is cut. The empty and the blank
    // text above still go out as a line holding one blank.
    write_message(io, std::string(79, 'a') + "bc");
    EXPECT_EQ(out.text(), " text with blanks\n \n \n" + std::string(79, 'a') + "b\n");
}

TEST(Messages, WindowsOnAppendToTheConsoleHook) {
    command_io io;
    io.windows_enabled = 1;
    std::string ring;
    int state = 0;
    // The bar marks where each call ends, so a text split over two calls would be noticed.
    io.hooks.append_console_text = [&](command_io&, std::string_view t) { ring += std::string(t) + "|"; };
    io.hooks.set_output_state = [&](int code) { state = code; };
    captured_output out;
    write_message(io, " shown in the window");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(ring, " shown in the window|");
    // Writing to the window also sets the output state to 1.
    EXPECT_EQ(state, 1);
}

// A console line is not a message: longer than 80 characters, never
// counted; without windows 256 characters to a record of standard output.
TEST(Messages, ConsoleLinesKeepTheirLengthAndAreNotCounted) {
    command_io io;
    io.input_unit = 12;
    // The line has 9 + 300 = 309 characters, which makes one record of 256 and a second of 53 on
    // standard output.
    const std::string line = "PRODUCT: " + std::string(300, 'p');
    {
        captured_output out;
        // This text would count as an error if it went through write_message, as the input unit is
        // a file. Its trailing blank is dropped all the same.
        write_console_line(io, " error - not a message ");
        write_console_line(io, line);
        EXPECT_EQ(out.text(), " error - not a message\n" + line.substr(0, 256) + "\n" + line.substr(256) + "\n");
    }
    EXPECT_EQ(io.messages.error_count, 0);
    io.windows_enabled = 1;
    std::string ring;
    io.hooks.append_console_text = [&](command_io&, std::string_view t) { ring += std::string(t) + "|"; };
    captured_output out;
    write_console_line(io, line);
    EXPECT_EQ(out.text(), "");
    // The hook gets all 309 characters in one call, as the split into records belongs to standard
    // output.
    EXPECT_EQ(ring, line + "|");
}

TEST(Messages, ExpressionCompilerStatusesHaveTheirMessages) {
    // The position in this array is the status, so the order of the texts is part of what is
    // checked.
    constexpr std::string_view messages[] = {
        "",  // 0: compiled
        " error - illegal operation in expression",
        " error - wrong number of arguments in function",
        " error - illegal symbol in expression",
        " error - illegal result operand in expression",
        " error - unbalanced parenthesis in expression",
        " error - missing an operator in expression",
        " error - missing an operand in expression",
        "",  // no such status
    };
    // The last round asks for status 8, one past the known ones. An unknown status on either side
    // gives an empty text and not a failure.
    for (int status = 0; status < static_cast<int>(std::size(messages)); ++status) {
        SCOPED_TRACE(status);
        EXPECT_EQ(expression_status_message(status), messages[status]);
    }
    EXPECT_EQ(expression_status_message(-1), "");
}

TEST(Messages, CaretStandsUnderTheColumn) {
    struct caret_case { int column; std::string caret; };
    // A column n puts the caret after n - 1 blanks, so 5 gives four blanks. There is at least one
    // blank, which makes 0 and 1 look like 2, and a column past 80 is held at 80.
    const caret_case cases[] = {{1, " ^"}, {0, " ^"}, {2, " ^"}, {5, "    ^"}, {200, std::string(79, ' ') + "^"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        command_io io;
        const std::string_view text = "box 1 2 3";
        // The text goes straight into the line buffer, so the caret is tested without the reader.
        std::copy(text.begin(), text.end(), io.input.line.begin());
        captured_output out;
        show_input_caret(io, c.column);
        EXPECT_EQ(out.text(), "box 1 2 3\n" + c.caret + "\n");
    }
}

// A control character in a quoted word or an echoed line reaches the
// transcript in its visible form, with windows and without, while the
// buffer and the counts see the raw text.
TEST(Messages, ControlCharactersAreShownVisibly) {
    command_io io;
    io.input_unit = 12;
    {
        captured_output out;
        // The visible form is a circumflex and the character with its 0x40 bit flipped: 0x0d
        // becomes ^M and 0x1b becomes ^[.
        write_message(io, " error - keyword \rendpart is not a recognized command");
        write_console_line(io, "PRODUCT: a\x1b[2Jb");
        EXPECT_EQ(out.text(), " error - keyword ^Mendpart is not a recognized command\n"
                              "PRODUCT: a^[[2Jb\n");
    }
    EXPECT_EQ(io.messages.error_count, 1);
    // The first 17 characters are the plain start of the message, so index 17 is where the raw
    // carriage return must still stand.
    EXPECT_EQ(std::string_view(io.messages.message_buffer.data(), 17), " error - keyword ");
    EXPECT_EQ(io.messages.message_buffer[17], '\r');
    io.windows_enabled = 1;
    std::string ring;
    io.hooks.append_console_text = [&](command_io&, std::string_view t) { ring += std::string(t) + "|"; };
    captured_output out;
    // The literal is split after \x11 because a hexadecimal escape would otherwise take in the b
    // of the next word.
    write_message(io, " error - keyword \x11" "block is not a recognized command");
    write_console_line(io, "\x7f");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(ring, " error - keyword ^Qblock is not a recognized command|^?|");
}

// The echoed input line shows its control characters two columns wide, and
// the caret follows them so that it stays under the item.
TEST(Messages, CaretFollowsTheVisibleLine) {
    struct caret_case { std::string_view line; int column; std::string echoed, caret; };
    // Each control character before the column moves the caret one place right. In the second case
    // the item is at column 8 and one such character precedes it, so the caret lands in column 9,
    // after 8 blanks. In the third, column 6 and two of them give column 8.
    const caret_case cases[] = {
        {"\rendpart", 1, "^Mendpart", " ^"},
        {"\x11" "block 1 2", 8, "^Qblock 1 2", std::string(8, ' ') + "^"},
        {"a\x01\x02 zz", 6, "a^A^B zz", std::string(7, ' ') + "^"},
        {"ab \x1b", 3, "ab ^[", "  ^"},  // a control character after the column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echoed);
        command_io io;
        std::copy(c.line.begin(), c.line.end(), io.input.line.begin());
        captured_output out;
        show_input_caret(io, c.column);
        EXPECT_EQ(out.text(), c.echoed + "\n" + c.caret + "\n");
    }
    // Past column 80 of the line as shown: the whole caret line still goes out.
    command_io io;
    // The 40 characters take 80 columns when shown. Column 45 therefore moves to 45 + 40 = 85,
    // which is 84 blanks and the caret, and the limit of 80 does not apply to it.
    std::fill_n(io.input.line.begin(), 40, '\x7f');
    captured_output out;
    show_input_caret(io, 45);
    EXPECT_EQ(out.text(), [] {
        std::string echoed;
        for (int k = 0; k < 40; ++k) echoed += "^?";
        return echoed + "\n" + std::string(84, ' ') + "^\n";
    }());
}

TEST(Messages, InputErrorInAFileNamesFileAndLineAndEndsTheRun) {
    command_run run("c first line\n   xyz 1\n");
    std::string keyword;
    captured_output out;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "xyz     ");
    // The message is written before the report, because the report ends the run and its summary
    // must already include this error.
    write_message(run.io, " error - keyword xyz is not a recognized command");
    report_input_error(run.io);
    // The caret stands in column 4, under the first letter of the keyword, as the echoed line
    // keeps its leading blanks.
    EXPECT_EQ(out.text(),
              " error - keyword xyz is not a recognized command\n"
              "****************************************\n"
              "INPUT FILE NAME:\n"
              "case.hf\n"
              "****************************************\n"
              " This error was found on line number        2 near the carot.\n"
              "   xyz 1\n"
              "   ^\n"
              "       0 OUTPUT FILE(S) WRITTEN\n"
              "       1 ERROR(S)\n"
              "  ERROR TERMINATION\n");
    EXPECT_TRUE(run.io.run_ended);
    EXPECT_EQ(run.io.exit_status, 1);
    EXPECT_EQ(read_keyword(run.io, " control>", keyword), 1);  // nothing is read after the end
}

TEST(Messages, InputErrorNamesUnknownWhenTheUnitHasNoName) {
    command_io io;
    io.input_unit = 40;  // a file input unit with nothing open on it
    captured_output out;
    report_input_error(io);
    // The word takes the place of the file name, with a blank before it.
    EXPECT_NE(out.text().find("INPUT FILE NAME:\n Unknown\n"), std::string::npos);
}

TEST(Messages, InputErrorAtTheConsoleDropsTheRestOfTheLine) {
    command_run run("", {"abc def ghi", "next"});
    std::string keyword;
    captured_output out;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);  // the file is empty: the console
    // The second read goes on in the same typed line, which leaves the position at the second word
    // and ghi still unread.
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "def     ");
    report_input_error(run.io);
    // The keyword def starts in column 5, so four blanks precede the caret. No file block or
    // summary follows, as a typed error does not end the run.
    EXPECT_EQ(out.text(), "abc def ghi\n    ^\n");
    EXPECT_FALSE(run.io.run_ended);
    // Without the drop this read would return ghi from the old line.
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "next    ");
}

TEST(UnitTable, ClaimsReleasesAndRefusesWhenFull) {
    command_io io;
    EXPECT_EQ(claim_unit_number(io, 20), 0);
    EXPECT_EQ(claim_unit_number(io, -20), 1);  // the absolute value is used
    // Operation 0 succeeds and leaves the claim on 20 in place, as the count two lines on shows.
    // Operation 7 below changes nothing either.
    EXPECT_EQ(unit_table_operation(io, 20, 0), 0);
    EXPECT_EQ(release_unit_number(io, 21), 1);  // never claimed: table unchanged
    EXPECT_EQ(io.units_in_use.count, 1);
    EXPECT_EQ(claim_unit_number(io, 30), 0);
    EXPECT_EQ(release_unit_number(io, 20), 0);
    EXPECT_EQ(io.units_in_use.count, 1);
    EXPECT_EQ(io.units_in_use.units[0], 30);  // later entries move down
    EXPECT_EQ(unit_table_operation(io, 30, 7), 0);
    // Unit 30 is still claimed, so 49 more claims fill the 50 places. The numbers run from 101 to
    // 149: the table does not hold them to the range the unit files accept.
    for (int u = 1; u < max_claimed_units; ++u) EXPECT_EQ(claim_unit_number(io, 100 + u), 0);
    EXPECT_EQ(claim_unit_number(io, 99), 1);  // 50 claimed
    EXPECT_EQ(io.units_in_use.count, max_claimed_units);
}

TEST(UnitTable, FindFreeUnitCyclesFromTheStart) {
    command_io io;
    EXPECT_EQ(find_free_unit(io, 95), 95);
    // Finding a unit does not claim it, so 95 has to be claimed here before the search passes over
    // it.
    for (int u = 95; u <= 100; ++u) ASSERT_EQ(claim_unit_number(io, u), 0);
    EXPECT_EQ(find_free_unit(io, 95), 1);  // 95 to 100 taken, then 1 to 94
    // Starting from 0 gives 10, although 1 is free as well.
    EXPECT_EQ(find_free_unit(io, 0), 10);
    EXPECT_EQ(find_free_unit(io, 4), 4);
    // An open unit counts as taken even though nobody claimed its number.
    ASSERT_EQ(io.units.open_scratch(4, unit_form::unformatted, unit_access::sequential), io_ok);
    EXPECT_EQ(find_free_unit(io, 4), 7);  // 4 is open, 5 and 6 are the console
    EXPECT_FALSE(io.units.is_open(7));    // the trial file was closed again
}

}  // namespace
}  // namespace hf::run
