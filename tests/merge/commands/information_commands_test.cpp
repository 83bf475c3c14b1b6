// Merge-phase information and pass-through commands: sd and its checks, the
// output-format names, ztol, info and the commands handed on.
#include "merge/commands/information_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge_command_fixture.h"

namespace hf::merge {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::output_lines;
using testing_support::text_input;

// Surface services over a count kept by the test.
struct surface_services {
    int32_t count = 0;
    std::vector<int32_t> defined;  // numbers handed to define_surface, with the count seen then
    // The lambdas keep the address of this object, so it must stay in place for as long as
    // commands can call the services.
    void install(merge_information_services& s) {
        s.surface_count = [this] { return count; };
        s.set_surface_count = [this](int32_t n) { count = n; };
        // Stores two entries per call, the surface number and the count at that moment, so the
        // order of raising the count and reading the surface can be checked afterwards.
        s.define_surface = [this](int32_t n) {
            defined.push_back(n);
            defined.push_back(count);
        };
        s.max_display_points = [] { return 40; };
    }
};

// Starts from a count of 4. sd 7 raises it to 7 before the definition is read, giving the pair 7,
// 7. sd 3 lies below the count and must not lower it, giving 3, 7.
TEST(InformationCommands, SurfaceAboveTheCountRaisesItBeforeTheSurfaceIsRead) {
    merge_command_run run("sd 7\nsd 3\n");
    surface_services surfaces;
    surfaces.count = 4;
    surfaces.install(run.display().services);
    for (int k = 0; k < 2; ++k) {
        (void)run.next_keyword();
        EXPECT_EQ(define_merge_surface(run.ctx()), merge_command_result::taken);
    }
    EXPECT_EQ(surfaces.defined, (std::vector<int32_t>{7, 7, 3, 7}));
    // The tables are sized by the raised count of 7: 35 is 5 words per surface and 140 is 20 words
    // per surface. The display points follow the service instead, 3 words for each of its 40
    // points.
    EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::surface_table), 35);
    EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::surface_parameters), 140);
    EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::display_points), 120);
}

// A refusal has to come before any change. At 5 words per surface, number 50000000 would ask for
// 250000000 words in the surface table alone, while zero is refused for not being positive.
TEST(InformationCommands, SurfaceNumberRefusals) {
    struct row {
        const char* number;
        const char* message;
    };
    const row rows[] = {
        {"0", " error - surface definition number must be positive"},
        // Tables the work space could never hold are refused, not allocated.
        {"50000000", " error - surface definition number is too large for the work space"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.number);
        merge_command_run run(std::string("sd ") + r.number + "\n", text_input::typed);
        surface_services surfaces;
        surfaces.install(run.display().services);
        (void)run.next_keyword();
        // Declared outside the capture block so that the checks below, and the message of a
        // failing one, can still use the text.
        std::string text;
        {
            captured_output out;
            EXPECT_EQ(define_merge_surface(run.ctx()), merge_command_result::taken);
            text = out.text();
        }
        EXPECT_EQ(output_lines(text).front(), r.message) << text;
        // Nothing may be left half done: no definition was started, the count is still 0, the
        // table has no words and the run goes on.
        EXPECT_TRUE(surfaces.defined.empty());
        EXPECT_EQ(surfaces.count, 0);
        EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::surface_table), 0);
        EXPECT_FALSE(run.rc().io.run_ended);
    }
}

// With no service installed the name is declined, not treated as an error. Once the service is
// there its answer decides, and a word it does not know, such as ztol, is again left for other
// commands. Names are passed padded to 8 characters, as the keyword reader returns them.
TEST(InformationCommands, OutputFormatNamesAreTakenOnlyWhenTheServiceKnowsThem) {
    merge_command_run run("");
    EXPECT_EQ(choose_merge_output_format(run.ctx(), "abaqus  "), merge_command_result::not_taken);
    run.display().services.read_output_format = [](const std::string& k) { return run::keyword_is(k, "abaqus"); };
    EXPECT_EQ(choose_merge_output_format(run.ctx(), "abaqus  "), merge_command_result::taken);
    EXPECT_EQ(choose_merge_output_format(run.ctx(), "ztol    "), merge_command_result::not_taken);
}

// The comparison is exact on purpose: the value must reach the settings as the nearest float to
// 1.5e-6, with no scaling or lower limit applied on the way.
TEST(InformationCommands, ZeroCoordinateToleranceIsStoredAsRead) {
    merge_command_run run("ztol 1.5e-6\n");
    (void)run.next_keyword();
    EXPECT_EQ(set_zero_coordinate_tolerance(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(run.rc().settings.zero_tolerance, 1.5e-6f);
}

// The report draws on three places: the title from the pictures, the parts from a state word and
// the nodes from the counts. Numbers are right-aligned in 10 columns, so 2 has nine blanks before
// it and 16 has eight.
TEST(InformationCommands, InfoPrintsTheModelTitleAndCounts) {
    merge_command_run run("");
    run.rc().pictures.model_title[0] = 'T';
    run.rc().state.set_state_word(run::state_word::parts_started, 2);
    run.rc().counts.node_count = 16;
    captured_output out;
    EXPECT_EQ(report_merge_model_counts(run.ctx()), merge_command_result::taken);
    const std::vector<std::string> lines = output_lines(out.text());
    // An assertion, not an expectation, because the lines below are indexed and a shorter report
    // must stop the test here.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "T");
    EXPECT_EQ(lines[1], "         2 parts");
    EXPECT_EQ(lines[2], "        16 nodes");
}

// One shared list records the calls, so its order and length show that each command reaches its
// own service, and does so once.
TEST(InformationCommands, PassThroughCommandsReachTheirServices) {
    merge_command_run run("");
    std::vector<std::string> calls;
    // A reference into the state the context already refers to. A copy would take the lambdas
    // without the commands seeing them.
    merge_information_services& s = run.display().services;
    s.list_point_masses = [&calls] { calls.push_back("point masses"); };
    s.list_joint_definitions = [&calls] { calls.push_back("joints"); };
    s.define_spring = [&calls] { calls.push_back("spring"); };
    s.run_desk_calculator = [&calls] { calls.push_back("dc"); };
    EXPECT_EQ(list_merge_point_masses(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(list_merge_joint_definitions(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(define_merge_spring(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(run_merge_desk_calculator(run.ctx()), merge_command_result::taken);
    EXPECT_EQ(calls, (std::vector<std::string>{"point masses", "joints", "spring", "dc"}));
}

}  // namespace
}  // namespace hf::merge
