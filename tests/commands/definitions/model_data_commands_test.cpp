// Model data commands: the sizing of the load curve, arrival-time and
// distribution tables before their definers run, the load curve heading,
// and the material lists and pairs stored here.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/definitions/model_data_commands.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

using call_list = std::vector<std::pair<std::string, int32_t>>;

// Every recorder holds calls by reference, so the list must stay alive while the services are
// used. The save_comment service is not set here, and the heading test supplies its own.
void install_recorders(model_data_services& s, call_list& calls) {
  // The inner function copies name, since the parameter is gone once numbered returns, and shares
  // the one call list.
  const auto numbered = [&calls](std::string name) {
    return [&calls, name](run::run_context&, int32_t n) { calls.emplace_back(name, n); };
  };
  s.define_load_curve = numbered("lcd");
  s.define_function_load_curve = numbered("flcd");
  s.define_arrival_time = numbered("arri");
  s.define_distribution = numbered("dist");
  s.define_plane = [&calls](run::run_context&) { calls.emplace_back("plane", 0); };
  // The keyword is recorded exactly as passed, which lets a test see its blank padding. The 0
  // stands in the number's place, as this service receives none.
  s.define_tracer_or_detonation = [&calls](run::run_context&, const std::string& keyword) {
    calls.emplace_back(keyword, 0);
  };
}

// Copies the words out, so the result can be compared with a vector and does not change with the
// work space.
std::vector<int32_t> words_of(command_text_run& r, run::ws_slot slot) {
  const std::span<const int32_t> a = r.rc().ws.array(slot);
  return {a.begin(), a.end()};
}

TEST(ModelData, LoadCurvesSizeTheirTableForTheHighestNumber) {
  // The last argument of load_curve_command picks the definer, 0 for lcd and 1 for flcd. Both
  // share one table of two words a curve, so curve 3 needs 6 words.
  command_text_run r("lcd 3\nflcd 2\nlcd 0\nflcd 5\n", text_input::typed);
  model_data_state md;
  call_list calls;
  install_recorders(md.services, calls);
  captured_output out;
  EXPECT_EQ(load_curve_command(r.cc(), md, r.next_keyword(), 0), handled_code::taken);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::load_curves), 6);
  // Curve n starts at index 2 * (n - 1), so curve 3 starts at 4. The mark shows later whether
  // growing the table keeps its contents.
  r.rc().ws.array(run::ws_slot::load_curves)[4] = 77;  // curve 3, as a definer would leave it
  EXPECT_EQ(load_curve_command(r.cc(), md, r.next_keyword(), 1), handled_code::taken);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::load_curves), 6);  // below the count: no resize
  EXPECT_EQ(load_curve_command(r.cc(), md, r.next_keyword(), 0), handled_code::taken);
  EXPECT_NE(out.text().find(" error - load curve number must be positive\n"), std::string::npos);
  EXPECT_EQ(load_curve_command(r.cc(), md, r.next_keyword(), 1), handled_code::taken);
  // Curve 5 grows the table to 10 words. The mark 77 is still at index 4 and the added words are
  // zero.
  EXPECT_EQ(words_of(r, run::ws_slot::load_curves), (std::vector<int32_t>{0, 0, 0, 0, 77, 0, 0, 0, 0, 0}));
  EXPECT_EQ(md.counts.load_curve_count, 5);
  // The refused lcd 0 leaves no entry, so no definer ran for it. The lower number 2 was still
  // handed on, although it needed no resize.
  EXPECT_EQ(calls, (call_list{{"lcd", 3}, {"flcd", 2}, {"flcd", 5}}));
}

TEST(ModelData, HeadingTakesTheRestOfTheLine) {
  // The heading runs to the end of the line, so the semicolon and the "lcd 9" after it are text
  // and not a new command.
  command_text_run r("lchead 4   Pressure Pulse ; lcd 9\nlchead 2\nlchead 0 text\n", text_input::typed);
  model_data_state md;
  std::vector<std::tuple<int32_t, int32_t, std::string>> saved;
  // The text arrives as a view, which owns no characters, so it is copied into a string to be
  // checked after the command.
  md.services.save_comment = [&saved](run::run_context&, int32_t type, int32_t number, std::string_view text) {
    saved.emplace_back(type, number, std::string(text));
  };
  captured_output out;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(load_curve_heading_command(r.cc(), md, r.next_keyword()), handled_code::taken);
  // Two are saved from three commands, because number 0 is refused. This must be an ASSERT, as the
  // checks below index into saved.
  ASSERT_EQ(saved.size(), 2u);
  // The columns after the number as they stand in the line, from column 1.
  std::string heading = "   pressure pulse ; lcd 9";
  // The saved text is in lower case, keeps its three leading blanks and is padded to 80 columns. A
  // heading without text is therefore 80 blanks.
  heading.resize(80, ' ');
  EXPECT_EQ(saved[0], std::make_tuple(14, 4, heading));
  EXPECT_EQ(saved[1], std::make_tuple(14, 2, std::string(80, ' ')));
  EXPECT_NE(out.text().find(" error - load curve number must be positive\n"), std::string::npos);
}

TEST(ModelData, ArrivalTimesAndDistributionsShareTheirCount) {
  // The arri command names no number and takes the one after the count, so after dist 4 it defines
  // number 5. The later dist 3 lies below the count and leaves it at 5.
  command_text_run r("dist 4\narri\ndistribu 3\ndist 0\n", text_input::typed);
  model_data_state md;
  call_list calls;
  install_recorders(md.services, calls);
  captured_output out;
  EXPECT_EQ(distribution_command(r.cc(), md, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(arrival_time_command(r.cc(), md, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(distribution_command(r.cc(), md, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(distribution_command(r.cc(), md, r.next_keyword()), handled_code::taken);
  EXPECT_NE(out.text().find(" error - distribution definition number must be positive\n"), std::string::npos);
  EXPECT_EQ(md.counts.distribution_count, 5);
  EXPECT_EQ(calls, (call_list{{"dist", 4}, {"arri", 5}, {"dist", 3}}));
  const run::work_space& ws = r.rc().ws;
  // With a count of 5 the tables come to 10, 20 and 5 words a number, while the entries table
  // stays at one word.
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::arrival_times), 50);
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::arrival_time_data), 100);
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::distributions), 25);
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::distribution_entries), 1);
}

// The fixture's work space reserves 8,000,000 words: these tables could
// never fit, and nothing is defined.
TEST(ModelData, NumbersBeyondTheWorkSpaceAreRefused) {
  using handler = handled_code (*)(command_context&, model_data_state&, const std::string&);
  // The handler type is a plain function pointer with three parameters. The lambda for lcd
  // captures nothing, so it converts to that type, and it supplies the fourth argument. At two
  // words a curve, 90,000,000 curves would need 180,000,000 words.
  const struct {
    const char* text;
    handler command;
    const char* message;
  } cases[] = {
      {"lcd 90000000",
       [](command_context& cc, model_data_state& md, const std::string& k) { return load_curve_command(cc, md, k, 0); },
       " error - load curve number too large for the work space"},
      {"dist 90000000", distribution_command,
       " error - distribution definition number too large for the work space"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    model_data_state md;
    call_list calls;
    install_recorders(md.services, calls);
    captured_output out;
    EXPECT_EQ(c.command(r.cc(), md, r.next_keyword()), handled_code::taken);
    EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
    // The refusal has to come before the definer is called, since a definer would write into a
    // table that was not sized.
    EXPECT_TRUE(calls.empty());
  }
}

TEST(ModelData, DirectHandoversAndAMissingDefiner) {
  command_text_run r("detp\ntrp\nplan\nplane\n", text_input::typed);
  model_data_state md;
  call_list calls;
  install_recorders(md.services, calls);
  // The flag 1 selects the plane service, and 0 passes the keyword on to the tracer and detonation
  // service. The keywords come through padded with blanks to eight characters.
  for (const int32_t plane : {0, 0, 1, 1}) {
    EXPECT_EQ(model_data_definition_command(r.cc(), md, r.next_keyword(), plane), handled_code::taken);
  }
  EXPECT_EQ(calls, (call_list{{"detp    ", 0}, {"trp     ", 0}, {"plane", 0}, {"plane", 0}}));

  // This text is not given as typed input, and here the missing definer ends the run as well as
  // printing the error.
  command_text_run f("lcd 2 0 0 1 1 ;\n");
  model_data_state bare;
  captured_output out;
  EXPECT_EQ(load_curve_command(f.cc(), bare, f.next_keyword(), 0), handled_code::taken);
  EXPECT_NE(out.text().find(" error - command lcd      is not available in this version\n"), std::string::npos);
  EXPECT_TRUE(f.rc().io.run_ended);
  // The count stands at 2 even though no definer ran.
  EXPECT_EQ(bare.counts.load_curve_count, 2);
}

struct material_list_case {
  std::string_view text;
  std::vector<int32_t> record;  // empty: nothing appended
  std::string_view message;     // "" none
};

TEST(ModelData, MasterSlaveListsKeepEachNumberOnce) {
  // A record is the length of the first list, the length of the second, then both lists. In the
  // first case 3 3 5 shrinks to 3 5, which gives 2, 1, 3, 5, 7. In the second, 2 : 4 expands to 2,
  // 3, 4.
  const material_list_case cases[] = {
      {"shso 3 3 5 ; 7 ;", {2, 1, 3, 5, 7}, ""},
      {"shso 2 : 4 ; 1 1 ;", {3, 1, 2, 3, 4, 1}, ""},
      {"shso 9 ; 1 ;", {1, 1, 9, 1}, " warning - material number        9 not yet defined"},
      {"shso 3 0 ; 7 ;", {}, " error - illegal material number"},
      {"shso 3 ; 7 -1 ;", {}, " error - illegal material number"},
      {"shso 3 ; 7 x", {}, " error - "},
  };
  for (const material_list_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    // Material 9 lies above this highest number, so it draws the warning but is stored all the
    // same. A number of zero or less refuses the whole command, even when the other list was good.
    r.rc().counts.highest_material = 8;
    captured_output out;
    EXPECT_EQ(master_slave_materials_command(r.cc(), r.next_keyword()), handled_code::taken);
    EXPECT_EQ(words_of(r, run::ws_slot::master_slave_material_lists), c.record);
    // An empty message means that the command must be silent, so both kinds of message are ruled
    // out.
    if (c.message.empty()) {
      EXPECT_EQ(out.text().find(" error"), std::string::npos) << out.text();
      EXPECT_EQ(out.text().find(" warning"), std::string::npos) << out.text();
    } else {
      EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    }
  }
}

TEST(ModelData, MasterSlaveRecordsFollowOneAnother) {
  command_text_run r("shso 1 ; 2 ;\nshso 4 ; 5 6 ;\n", text_input::typed);
  captured_output out;  // the numbers above material 1 are warned about
  for (int i = 0; i < 2; ++i) EXPECT_EQ(master_slave_materials_command(r.cc(), r.next_keyword()), handled_code::taken);
  // Records have no link or terminator, and the two counts give the length. The first takes 2 + 1
  // + 1 = 4 words, so the second starts at index 4 with its counts 1 and 2.
  EXPECT_EQ(words_of(r, run::ws_slot::master_slave_material_lists), (std::vector<int32_t>{1, 1, 1, 2, 1, 2, 4, 5, 6}));
}

TEST(ModelData, RigidBodyPairsAppendUnchecked) {
  // Neither the negative number nor 99 is questioned. The last command lacks its second number,
  // and its lone 5 must not reach the table.
  command_text_run r("rigbm 3 4\nrigbm -1 99\nrigbm 5\n", text_input::typed);
  model_data_state md;
  captured_output out;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rigid_body_pair_command(r.cc(), md, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(md.counts.rigid_body_pair_count, 2);  // the third read ran out of input
  EXPECT_EQ(words_of(r, run::ws_slot::rigid_body_pairs), (std::vector<int32_t>{3, 4, -1, 99}));
}

}  // namespace
}  // namespace hf::commands
