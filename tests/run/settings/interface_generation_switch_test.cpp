// Interface-generation switch: its accessor and the tascint command read
// from a command file, with the values it takes and the one it refuses.
#include "run/settings/interface_generation_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../input/command_text_fixture.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::temp_text_file;

TEST(InterfaceGenerationSwitch, ReturnsThePreviousValueAndMinusOneOnlyReads) {
    common_settings settings;
    EXPECT_EQ(tascint_switch(settings, tascint_read_only), tascint_on);  // on when loaded
    EXPECT_EQ(tascint_switch(settings, tascint_off), tascint_on);
    EXPECT_EQ(tascint_switch(settings, tascint_read_only), tascint_off);
    EXPECT_EQ(tascint_switch(settings, tascint_read_only), tascint_off);
    EXPECT_EQ(tascint_switch(settings, tascint_on), tascint_off);
    EXPECT_EQ(tascint_switch(settings, tascint_read_only), tascint_on);
    // A new run keeps it.
    (void)tascint_switch(settings, tascint_off);
    settings.reset_for_run();
    EXPECT_EQ(tascint_switch(settings, tascint_read_only), tascint_off);
}

// The values of successive tascint commands read from one command file.
TEST(InterfaceGenerationSwitch, TascintCommandSetsOnOffAndWarnsOfAnyOtherWord) {
    struct tascint_case {
        std::string_view value;  // the rest of the command line
        int32_t after;
        std::string_view output;
    };
    constexpr tascint_case cases[] = {
        {"off", tascint_off, ""},
        {"of", tascint_off, " warning - tascint takes on or off: of\n"},  // misspelt: kept
        {"on", tascint_on, ""},
        {"offf", tascint_on, " warning - tascint takes on or off: offf\n"},
        {"off", tascint_off, ""},
    };
    std::string text;
    for (const auto& c : cases) text.append(c.value).append("\n");
    temp_text_file file(text);
    run_context rc;
    ASSERT_EQ(rc.io.units.open_named(12, file.path(), open_status::old_file, "case.hf"), io_ok);
    rc.io.input_unit = 12;

    int warnings = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        captured_output out;
        EXPECT_TRUE(read_tascint_command(rc, "tascint "));
        EXPECT_EQ(out.text(), c.output);
        EXPECT_EQ(tascint_switch(rc.settings, tascint_read_only), c.after);
        if (!c.output.empty()) ++warnings;
        EXPECT_EQ(rc.io.messages.warning_count, warnings);
    }
}

// The keyword is compared whole: an abbreviation is not the command and
// reads nothing.
TEST(InterfaceGenerationSwitch, OnlyTheWholeKeywordIsTheCommand) {
    temp_text_file file("off\n");
    run_context rc;
    ASSERT_EQ(rc.io.units.open_named(12, file.path(), open_status::old_file, "case.hf"), io_ok);
    rc.io.input_unit = 12;
    for (const std::string keyword : {"tasc    ", "tascin  ", "tascintx", "on      "}) {
        SCOPED_TRACE(keyword);
        EXPECT_FALSE(read_tascint_command(rc, keyword));
    }
    EXPECT_EQ(rc.io.input.line_number, 0);
    EXPECT_TRUE(read_tascint_command(rc, "tascint "));
    EXPECT_EQ(tascint_switch(rc.settings, tascint_read_only), tascint_off);
}

}  // namespace
}  // namespace hf::run
