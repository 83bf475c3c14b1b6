// Delegated definitions: the number checks, the sizing of the definition
// tables before the definer runs, the plot of a nodal distribution function
// and the refusal of a definition whose definer is not there.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/definitions/delegated_definitions.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// Definers that record the numbers they were handed.
struct recorded_calls {
  std::vector<std::pair<std::string, int32_t>> calls;

  void install(delegated_definition_services& s) {
    const auto numbered = [this](std::string name) {
      return [this, name](run::run_context&, int32_t n) { calls.emplace_back(name, n); };
    };
    const auto plain = [this](std::string name) {
      return [this, name](run::run_context&) { calls.emplace_back(name, 0); };
    };
    s.define_beam_section = numbered("bsd");
    s.define_volume = numbered("vd");
    s.define_spring_damper = numbered("spd");
    s.define_nodal_distribution = numbered("ndd");
    s.define_joint = plain("jd");
    s.define_local_system = plain("lsys");
    s.define_node_set_constraint = plain("mpc");
    s.define_rigid_body_constraint = plain("rigid");
    s.list_all_beam_sections = plain("lsbsd");
  }
};

using definition_handler = handled_code (*)(command_context&, delegated_definition_state&, const std::string&);

float word_of(const run::work_space& ws, run::ws_slot slot, int64_t word) { return run::real_word(ws.array(slot), word); }

TEST(DelegatedDefinitions, BeamSectionsStartUndefinedWithTheirReleaseCodes) {
  command_text_run r("bsd 3\nbsd 2\nbsd 0\n", text_input::typed);
  delegated_definition_state dd;
  recorded_calls rec;
  rec.install(dd.services);
  captured_output out;
  EXPECT_EQ(beam_section_command(r.cc(), dd, r.next_keyword()), handled_code::taken);
  run::work_space& ws = r.rc().ws;
  ASSERT_EQ(ws.get_ws_array_length(run::ws_slot::beam_section_records), 300);
  for (int32_t k = 1; k <= 3; ++k) {
    for (int w = 1; w <= beam_section_words; ++w) {
      const float expected = (w == 11 || w == 12) ? 0.0f : w == 57 ? -1.51f : run::undefined_real;
      ASSERT_EQ(word_of(ws, run::ws_slot::beam_section_records, 100 * (k - 1) + w), expected) << "section " << k << " word " << w;
    }
  }
  // A later command for an existing section hands over the record as it is.
  ws.array(run::ws_slot::beam_section_records)[100] = std::bit_cast<int32_t>(4.5f);  // word 1 of section 2
  EXPECT_EQ(beam_section_command(r.cc(), dd, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(word_of(ws, run::ws_slot::beam_section_records, 101), 4.5f);
  EXPECT_EQ(beam_section_command(r.cc(), dd, r.next_keyword()), handled_code::taken);
  EXPECT_NE(out.text().find(" error - beam definition number must be positive\n"), std::string::npos);
  EXPECT_EQ(dd.counts.beam_section_count, 3);
  const std::vector<std::pair<std::string, int32_t>> expected = {{"bsd", 3}, {"bsd", 2}};
  EXPECT_EQ(rec.calls, expected);
}

struct sizing_case {
  std::string_view text;  // the commands, one a line
  definition_handler handler;
  run::ws_slot slot;
  int32_t length;  // of the slot afterwards
  std::vector<std::pair<std::string, int32_t>> calls;
  std::string_view message;  // "" none
};

TEST(DelegatedDefinitions, NumberedDefinitionsSizeTheirTablesFirst) {
  const sizing_case cases[] = {
      {"vd 5\nvd 2", volume_command, run::ws_slot::volume_parameters, 50, {{"vd", 5}, {"vd", 2}}, ""},
      {"vd 0", volume_command, run::ws_slot::volume_parameters, 0, {}, " error - volume number must be positive"},
      {"spd 4\nspd 1", spring_damper_command, run::ws_slot::spring_definitions, 100, {{"spd", 4}, {"spd", 1}}, ""},
      {"spd 0", spring_damper_command, run::ws_slot::spring_definitions, 0, {},
       " error - spring/damper definition number must be positive"},
      {"ndd 2", nodal_distribution_command, run::ws_slot::distribution_functions, 10, {{"ndd", 2}}, ""},
      {"ndd -7", nodal_distribution_command, run::ws_slot::distribution_functions, 0, {},
       " error - distribution number       -7 not greater than 0"},
      {"bsd 50000000", beam_section_command, run::ws_slot::beam_section_records, 0, {},
       " error - beam definition number too large for the work space"},
      {"spd 90000000", spring_damper_command, run::ws_slot::spring_definitions, 0, {},
       " error - spring/damper definition number too large for the work space"},
      {"vd 90000000", volume_command, run::ws_slot::volume_parameters, 0, {},
       " error - volume number too large for the work space"},
      {"ndd 90000000", nodal_distribution_command, run::ws_slot::distribution_functions, 0, {},
       " error - distribution number too large for the work space"},
  };
  for (const sizing_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    delegated_definition_state dd;
    recorded_calls rec;
    rec.install(dd.services);
    captured_output out;
    const int commands = std::string_view(c.text).find('\n') == std::string_view::npos ? 1 : 2;
    for (int i = 0; i < commands; ++i) EXPECT_EQ(c.handler(r.cc(), dd, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(r.rc().ws.get_ws_array_length(c.slot), c.length);
    EXPECT_EQ(rec.calls, c.calls);
    if (c.message.empty()) {
      EXPECT_EQ(out.text().find(" error"), std::string::npos) << out.text();
    } else {
      EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
    }
  }
}

TEST(DelegatedDefinitions, VolumeCountNeverShrinks) {
  command_text_run r("vd 5\nvd 2\n", text_input::typed);
  delegated_definition_state dd;
  recorded_calls rec;
  rec.install(dd.services);
  EXPECT_EQ(volume_command(r.cc(), dd, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(volume_command(r.cc(), dd, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(dd.counts.volume_count, 5);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::volume_types), 5);
}

TEST(DelegatedDefinitions, DirectHandoversAndMissingDefiners) {
  command_text_run r("jd\nlsys\nmpc\nrigid\nlsbsd\n", text_input::typed);
  delegated_definition_state dd;
  recorded_calls rec;
  rec.install(dd.services);
  for (const delegated_definition which :
       {delegated_definition::joint, delegated_definition::local_system, delegated_definition::node_set_constraint,
        delegated_definition::rigid_body_constraint, delegated_definition::beam_section_listing}) {
    EXPECT_EQ(delegated_definition_command(r.cc(), dd, r.next_keyword(), static_cast<int32_t>(which)),
              handled_code::taken);
  }
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"jd", 0}, {"lsys", 0}, {"mpc", 0}, {"rigid", 0}, {"lsbsd", 0}};
  EXPECT_EQ(rec.calls, expected);

  // Without its definer a command checks and sizes, then refuses; from a
  // command file that ends the run.
  command_text_run f("bsd 2 type 1 ;\n");
  delegated_definition_state bare;
  captured_output out;
  EXPECT_EQ(beam_section_command(f.cc(), bare, f.next_keyword()), handled_code::taken);
  EXPECT_NE(out.text().find(" error - command bsd      is not available in this version\n"), std::string::npos)
      << out.text();
  EXPECT_TRUE(f.rc().io.run_ended);
  EXPECT_EQ(bare.counts.beam_section_count, 2);
}

// A system is stored only once its transformation is complete: a refused or
// half-read definition leaves the table and the count as they were.
TEST(DelegatedDefinitions, LocalSystemStoredOnlyWhenComplete) {
  command_text_run r("lsys 2 mx 5 ;\nlsys 2 mx 7 qq\nlsys 4 my 3 qq\nlsys 0\n", text_input::typed);
  delegated_definition_state dd;
  captured_output out;
  const auto lsys = [&] {
    EXPECT_EQ(delegated_definition_command(r.cc(), dd, r.next_keyword(),
                                           static_cast<int32_t>(delegated_definition::local_system)),
              handled_code::taken);
  };
  lsys();
  const run::work_space& ws = r.rc().ws;
  ASSERT_EQ(ws.get_ws_array_length(run::ws_slot::local_systems), 26);
  const std::vector<int32_t> defined(ws.array(run::ws_slot::local_systems).begin(),
                                     ws.array(run::ws_slot::local_systems).end());
  EXPECT_EQ(word_of(ws, run::ws_slot::local_systems, 14), 5.0f);  // x translation of system 2
  EXPECT_EQ(word_of(ws, run::ws_slot::local_systems, 17), 1.0f);  // R11
  for (int pass = 0; pass < 2; ++pass) lsys();
  EXPECT_EQ(dd.counts.local_system_count, 2);
  ASSERT_EQ(ws.get_ws_array_length(run::ws_slot::local_systems), 26);
  const std::vector<int32_t> after(ws.array(run::ws_slot::local_systems).begin(),
                                   ws.array(run::ws_slot::local_systems).end());
  EXPECT_EQ(after, defined);
  lsys();
  EXPECT_NE(out.text().find(" error - system definition number must be positive\n"), std::string::npos) << out.text();
  EXPECT_EQ(dd.counts.local_system_count, 2);
}

struct plot_case {
  std::string_view text;
  bool no_plot;
  bool window;
  bool plotted;
  std::string_view message;  // "" none
};

TEST(DelegatedDefinitions, DistributionPlotChecksThenDraws) {
  constexpr plot_case cases[] = {
      {"dndd 2 3", false, true, true, ""},
      {"dndd 2 2", false, true, false, " error - too few nodes in nodal distribution function"},
      {"dndd 3 5", false, true, false, " error - nodal distribution function number out of range"},
      {"dndd 0 5", false, true, false, " error - nodal distribution function number out of range"},
      {"dndd 1 4", true, true, false, ""},   // no-plot: checked, nothing drawn
      {"dndd 1 1", true, true, false, " error - too few nodes in nodal distribution function"},
      {"dndd 1 4", false, false, false, " error - cannot open curve window for graphics"},
  };
  for (const plot_case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.no_plot ? " no-plot" : "") + (c.window ? "" : " no window"));
    // From a command file: only the window message lets the run go on.
    command_text_run r(std::string(c.text) + "\n");
    r.rc().state.set_state_word(run::state_word::no_plot, c.no_plot ? 1 : 0);
    delegated_definition_state dd;
    dd.counts.nodal_distribution_count = 2;
    ASSERT_TRUE(r.rc().ws.resize_ws_array(run::ws_slot::distribution_functions, 10));
    std::vector<std::pair<int32_t, int32_t>> plots;
    int selected = 0;
    r.cc().curve_window.services.select_viewport = [&](int viewport) {
      selected = viewport;
      return c.window;
    };
    dd.services.plot_nodal_distribution = [&](run::run_context&, int32_t n, int32_t m) { plots.emplace_back(n, m); };
    captured_output out;
    EXPECT_EQ(nodal_distribution_plot_command(r.cc(), dd, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(plots.size(), c.plotted ? 1u : 0u);
    EXPECT_EQ(dd.counts.curve_picture_name, c.plotted ? "dndd    " : "        ");
    if (c.plotted) {
      EXPECT_EQ(plots[0], std::make_pair(2, 3));
      EXPECT_EQ(selected, curve_window_viewport);
    }
    if (c.message.empty()) {
      EXPECT_EQ(out.text().find(" error"), std::string::npos) << out.text();
    } else {
      EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
    }
    const bool input_error = !c.message.empty() && c.window;
    EXPECT_EQ(r.rc().io.run_ended, input_error);
  }
}

TEST(DelegatedDefinitions, PlotMarksItsKeywordAsAPictureCommand) {
  command_text_run r("dndd 1 3\n", text_input::typed);
  delegated_definition_state dd;
  dd.counts.nodal_distribution_count = 1;
  ASSERT_TRUE(r.rc().ws.resize_ws_array(run::ws_slot::distribution_functions, 5));
  captured_output out;  // no curve window: a message only, the line stays
  (void)nodal_distribution_plot_command(r.cc(), dd, r.next_keyword());
  EXPECT_EQ(std::string(r.rc().io.input.line.data(), 4), "DNDD");
}

}  // namespace
}  // namespace hf::commands
