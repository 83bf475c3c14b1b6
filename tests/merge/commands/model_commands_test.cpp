// Merge-phase model commands: the title and the commands handed to the mass
// and parameter services.
#include "merge/commands/model_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge_command_fixture.h"

namespace hf::merge {
namespace {

using testing_support::merge_command_run;

// Returns the full width with its trailing blanks, so the comparisons below also check the
// padding.
std::string title_of(const run::picture_title_text& t) { return std::string(t.data(), t.size()); }

// The model title is replaced by every title command here, while the display title is made by the
// first and then kept. Both spellings of the keyword, title and titl, lead to the same command.
TEST(ModelCommands, FirstTitleMakesTheTitleLineLaterOnesOnlyTheTitle) {
    merge_command_run run("title  Pressure Vessel, Rev A\ntitl second\nmass\n");
    EXPECT_EQ(run.next_keyword(), "title   ");
    EXPECT_EQ(set_model_title(run.ctx()), merge_command_result::taken);
    // The blanks before the text are dropped, while capitals and the comma are kept.
    EXPECT_EQ(title_of(run.rc().pictures.model_title), run::pad_right("Pressure Vessel, Rev A", 80));
    EXPECT_EQ(title_of(run.rc().pictures.display_title), run::pad_right("Pressure Vessel, Rev A", 80));
    // The length counts the text without its padding: 22 characters of the 80.
    EXPECT_EQ(run.rc().pictures.display_title_length, 22);
    EXPECT_EQ(run.next_keyword(), "titl    ");  // the whole first line was used
    EXPECT_EQ(set_model_title(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(title_of(run.rc().pictures.model_title), run::pad_right("second", 80));
    // The second title has changed only the model title. The display title and its length must
    // still agree with each other.
    EXPECT_EQ(title_of(run.rc().pictures.display_title), run::pad_right("Pressure Vessel, Rev A", 80));
    EXPECT_EQ(run.rc().pictures.display_title_length, 22);
}

// A title without text is accepted and overwrites the model title with 80 blanks. The display
// title length stays 0, so no display title counts as made.
TEST(ModelCommands, EmptyTitleIsBlankAndMakesNoTitleLine) {
    merge_command_run run("title\n");
    (void)run.next_keyword();
    EXPECT_EQ(set_model_title(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(title_of(run.rc().pictures.model_title), std::string(80, ' '));
    EXPECT_EQ(run.rc().pictures.display_title_length, 0);
}

TEST(ModelCommands, ReportsAndParametersGoToTheirServices) {
    merge_command_run run("");
    std::vector<std::string> calls;
    merge_information_services& s = run.display().services;
    // The keyword is handed over with its padding, because one service answers several keywords,
    // such as tmass and cent, and has to tell them apart.
    s.report_mass_properties = [&calls](const std::string& k) { calls.push_back("properties " + k); };
    s.report_mass_table = [&calls] { calls.push_back("table"); };
    s.define_parameters = [&calls] { calls.push_back("parameters"); };
    EXPECT_EQ(report_model_mass_properties(run.ctx(), "tmass   "), merge_command_result::taken);
    EXPECT_EQ(report_model_mass_table(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(define_merge_parameters(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(calls, (std::vector<std::string>{"properties tmass   ", "table", "parameters"}));

    // Without the services the commands are still taken.
    run.display().services = merge_information_services{};
    // The services are now empty, so a command has to check that its service is there before
    // calling it. The result stays taken, which keeps the keyword from being treated as unknown.
    EXPECT_EQ(report_model_mass_properties(run.ctx(), "cent    "), merge_command_result::taken);
    EXPECT_EQ(report_model_mass_table(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(define_merge_parameters(run.ctx()), merge_command_result::taken);
}

}  // namespace
}  // namespace hf::merge
