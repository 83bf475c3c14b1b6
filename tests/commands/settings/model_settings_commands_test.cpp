// Model settings of the second common set: what each command stores, its
// refusals, and what a failed read leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../command_context_fixture.h"
#include "commands/settings/model_settings_commands.h"
#include "merge/node_sets/node_set_store.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

using settings_handler = handled_code (*)(command_context&, model_settings_state&, const std::string&);

// Runs the commands of a typed text, each with its handler.
void run_typed(command_text_run& r, model_settings_state& st, std::initializer_list<settings_handler> handlers) {
  for (settings_handler h : handlers) EXPECT_EQ(h(r.cc(), st, r.next_keyword()), handled_code::taken);
}

TEST(ModelSettings, MergeNodeSetPairsTakeOneToFifteen) {
  command_text_run r("mns 15 top bottom\nmns 16 a b\nmns 0 a b\nmns 2 left right\n", text_input::typed);
  model_settings_state st;
  captured_output out;
  run_typed(r, st, {merge_node_set_pair_command, merge_node_set_pair_command, merge_node_set_pair_command,
                    merge_node_set_pair_command});
  const std::string refused = " error - reference number must be between 1 and  15\n";
  std::string text = out.text();
  ASSERT_NE(text.find(refused), std::string::npos) << text;
  EXPECT_NE(text.find(refused, text.find(refused) + 1), std::string::npos) << "0 is refused too";
  EXPECT_EQ(st.merge_node_set_pair_count, 15);
  EXPECT_EQ(st.merge_node_set_pairs[14].first, "top     ");
  EXPECT_EQ(st.merge_node_set_pairs[14].second, "bottom  ");
  EXPECT_EQ(st.merge_node_set_pairs[1].first, "left    ");
  EXPECT_EQ(st.node_set_pairs().size(), 15u);
  // Both sets of a pair exist, created empty; the refused pairs created none.
  for (std::string_view name : {"top", "bottom", "left", "right"}) {
    EXPECT_NE(merge::find_node_set(r.rc().ws, name), 0) << name;
  }
  EXPECT_EQ(merge::find_node_set(r.rc().ws, "a"), 0);
}

TEST(ModelSettings, SemicolonInPlaceOfANameFreesThePair) {
  for (std::string_view clear : {"mns 3 ;\n", "mns 3 front ;\n"}) {
    SCOPED_TRACE(clear);
    command_text_run r("mns 3 front back\n" + std::string(clear), text_input::typed);
    model_settings_state st;
    run_typed(r, st, {merge_node_set_pair_command, merge_node_set_pair_command});
    EXPECT_EQ(st.merge_node_set_pairs[2].first, "        ");
    EXPECT_EQ(st.merge_node_set_pairs[2].second, "        ");
    EXPECT_EQ(st.merge_node_set_pair_count, 3);  // the count stays
  }
}

TEST(ModelSettings, TypedParametersUntilSemicolon) {
  command_text_run r("tpara i count 3 r width 2.5 ;\ntparamet x name 1\n", text_input::typed);
  captured_output out;
  EXPECT_EQ(typed_parameter_command(r.cc(), r.next_keyword()), handled_code::taken);
  const expr::parameter_table& table = r.cc().expressions.parameters;
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(std::string(table.entries[0].name.data(), 8), "count   ");
  EXPECT_EQ(table.entries[0].integer, 3);
  EXPECT_EQ(std::string(table.entries[0].kind.data(), 8), "i       ");
  EXPECT_FLOAT_EQ(table.entries[1].real, 2.5f);
  EXPECT_EQ(std::string(table.entries[1].kind.data(), 8), "r       ");
  EXPECT_EQ(typed_parameter_command(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_NE(out.text().find(" error - illegal parameter type\n"), std::string::npos);
  EXPECT_EQ(table.count, 2);
}

TEST(ModelSettings, TotalMassKeepsOneEntryAMaterial) {
  command_text_run r("tmm 3 10.0\ntmm 4 7.0\ntmm 3 12.5\n", text_input::typed);
  model_settings_state st;
  run_typed(r, st, {total_mass_command, total_mass_command, total_mass_command});
  EXPECT_EQ(st.total_mass_flag, 1);
  const std::span<const int32_t> table = r.rc().ws.array(run::ws_slot::total_mass_table);
  ASSERT_EQ(table.size(), 8u);
  const float expected[] = {3.0f, 12.5f, 0.0f, 1.0f, 4.0f, 7.0f, 0.0f, 1.0f};
  for (int w = 1; w <= 8; ++w) EXPECT_EQ(run::real_word(table, w), expected[w - 1]) << "word " << w;
}

struct integer_setting_case {
  std::string_view text;
  int32_t stored;  // the value afterwards
  std::string_view message;
};

TEST(ModelSettings, NumberingRuleAndIntegrationOrderCheckTheirRange) {
  constexpr integer_setting_case rules[] = {
      {"nerl -3", -3, ""}, {"nerl 3", 3, ""}, {"nerl 4", 0, " error - illegal node numbering rule"},
      {"nerl -4", 0, " error - illegal node numbering rule"}};
  for (const integer_setting_case& c : rules) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    captured_output out;
    EXPECT_EQ(numbering_rule_command(r.cc(), r.next_keyword()), handled_code::taken);
    EXPECT_EQ(r.word(run::state_word::numbering_rule), c.stored);
    EXPECT_EQ(out.text().find(c.message.empty() ? " error" : c.message) != std::string::npos, !c.message.empty());
  }
  constexpr integer_setting_case orders[] = {
      {"vigq 1", 1, ""}, {"vigq 2", 2, ""}, {"vigq 3", 2, " error - illegal order of integration"},
      {"vigq 0", 2, " error - illegal order of integration"}};
  for (const integer_setting_case& c : orders) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    model_settings_state st;
    captured_output out;
    EXPECT_EQ(integration_order_command(r.cc(), st, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(st.integration_order_word, c.stored);
    EXPECT_EQ(out.text().find(c.message.empty() ? " error" : c.message) != std::string::npos, !c.message.empty());
  }
}

struct orientation_case {
  std::string_view text;
  std::array<float, 4> point;  // sign, x, y, z afterwards
  bool refused;
};

TEST(ModelSettings, OrientationPointSignAndPoint) {
  const orientation_case cases[] = {
      {"orpt + 1 2 3", {1.0f, 1.0f, 2.0f, 3.0f}, false},
      {"orpt - 1 2 3", {-1.0f, 1.0f, 2.0f, 3.0f}, false},
      {"orpt + 1 2 3\norpt flip", {2.0f, 1.0f, 2.0f, 3.0f}, false},  // flip keeps the point
      {"orpt - 1 2 3\norpt off", {0.0f, 1.0f, 2.0f, 3.0f}, false},
      {"orpt + 1 2 3\norpt on", {1.0f, 1.0f, 2.0f, 3.0f}, true},
      // Coordinates before the failing one are stored; the sign stays.
      {"orpt + 1 2 3\norpt - 7 8 zz", {1.0f, 7.0f, 8.0f, 3.0f}, true},
  };
  for (const orientation_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    captured_output out;
    const int commands = std::string_view(c.text).find('\n') == std::string_view::npos ? 1 : 2;
    for (int i = 0; i < commands; ++i) {
      EXPECT_EQ(orientation_point_command(r.cc(), r.next_keyword()), handled_code::taken);
    }
    const std::array<float, 4>& point = r.cc().part->services.orientation_point;
    for (std::size_t w = 0; w < 4; ++w) EXPECT_EQ(point[w], c.point[w]) << "word " << w + 1;
    EXPECT_EQ(out.text().find(" error - ") != std::string::npos, c.refused) << out.text();
  }
  command_text_run r("orpt bogus\n", text_input::typed);
  captured_output out;
  (void)orientation_point_command(r.cc(), r.next_keyword());
  EXPECT_NE(out.text().find(" error - illegal orpt option\n"), std::string::npos);
}

TEST(ModelSettings, FeatureToleranceKeepsMinusTheCosine) {
  struct fetol_case {
    std::string_view text;
    float cosine;
  };
  constexpr fetol_case cases[] = {
      {"fetol 0", -1.0f}, {"fetol 180", 1.0f}, {"fetol 181", -2.0f}, {"fetol -1", 2.0f}, {"fetol 60", -0.5f}};
  for (const fetol_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    model_settings_state st;
    EXPECT_EQ(feature_tolerance_command(r.cc(), st, r.next_keyword()), handled_code::taken);
    EXPECT_NEAR(st.feature_angle_cosine, c.cosine, 1.0e-6f);
  }
}

TEST(ModelSettings, SmallGapAndElementOrderAndTheRunStart) {
  command_text_run r("smgap -0.25\nquadrati\nmns 1 a b\n", text_input::typed);
  model_settings_state st;
  EXPECT_EQ(st.small_gap_tolerance, 1.0e-6f);
  EXPECT_EQ(st.integration_order_word, 2);
  EXPECT_EQ(st.feature_angle_cosine, -2.0f);
  EXPECT_EQ(small_gap_command(r.cc(), st, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(st.small_gap_tolerance, -0.25f);  // unchecked
  EXPECT_EQ(element_order_command(r.cc(), r.next_keyword(), 2), handled_code::taken);
  EXPECT_EQ(r.settings().element_order, 2);
  EXPECT_EQ(merge_node_set_pair_command(r.cc(), st, r.next_keyword()), handled_code::taken);
  st.total_mass_flag = 1;
  st.reset_for_run();
  EXPECT_EQ(st.small_gap_tolerance, 1.0e-6f);
  EXPECT_EQ(st.total_mass_flag, 0);
  EXPECT_EQ(st.merge_node_set_pair_count, 1);  // the pairs live for the program
  EXPECT_EQ(st.merge_node_set_pairs[0].first, "a       ");
}

TEST(ModelSettings, AnErrorInACommandFileEndsTheRun) {
  command_text_run r("nerl 9\n");
  captured_output out;
  EXPECT_EQ(numbering_rule_command(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_NE(out.text().find(" This error was found on line number        1"), std::string::npos) << out.text();
  EXPECT_TRUE(r.rc().io.run_ended);
}

}  // namespace
}  // namespace hf::commands
