// The display-mode name and input line counter accessors over the words of
// the input line.
#include "run/input/input_state_accessors.h"

#include <gtest/gtest.h>

#include <string>

#include "command_text_fixture.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

TEST(InputStateAccessors, DisplayModeNameIsPoorUntilAPictureWordIsStored) {
    command_io io;
    const auto name = get_display_mode_name(io);
    EXPECT_EQ(std::string(name.begin(), name.end()), "poor    ");
    io.default_picture_word = {'d', 'i', 's', 'p', ' ', ' ', ' ', ' '};
    const auto stored = get_display_mode_name(io);
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "disp    ");
    reset_command_io_for_run(io);
    const auto reset = get_display_mode_name(io);
    EXPECT_EQ(std::string(reset.begin(), reset.end()), "poor    ");
}

// The counter set to 0 part-way through a file counts from there: the error
// found on the second line read afterwards names line 2.
TEST(InputStateAccessors, LineCounterSetToZeroNamesTheLinesReadAfterwards) {
    command_run run("first\nsecond\nthird\n");
    std::string word;
    ASSERT_EQ(read_keyword(run.io, "", word), 0);
    EXPECT_EQ(get_input_line_counter(run.io), 1);
    set_input_line_counter(run.io, 0);
    ASSERT_EQ(read_keyword(run.io, "", word), 0);
    ASSERT_EQ(read_keyword(run.io, "", word), 0);
    EXPECT_EQ(word.substr(0, 5), "third");
    EXPECT_EQ(get_input_line_counter(run.io), 2);
    captured_output out;
    report_input_error(run.io);
    EXPECT_NE(out.text().find(" This error was found on line number        2 near the carot."), std::string::npos)
        << out.text();
}

}  // namespace
}  // namespace hf::run
