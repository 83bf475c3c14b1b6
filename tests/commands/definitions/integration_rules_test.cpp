// Beam and shell integration rules: the chain of rule records, superseded
// rules, the point limit and the refusals that append nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/definitions/integration_rules.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// The slot stores 32-bit integer words, and each is reinterpreted bit for bit as the float it
// holds. The const_cast is there because rc() is called on a const run, and the work space is then
// read through a const reference.
std::vector<float> chain_of(const command_text_run& r, run::ws_slot slot) {
  const run::work_space& ws = const_cast<command_text_run&>(r).rc().ws;
  std::vector<float> words;
  for (int32_t w : ws.array(slot)) words.push_back(std::bit_cast<float>(w));
  return words;
}

// Runs the typed commands of text with handler, one a line.
void run_rules(command_text_run& r, handled_code (*handler)(command_context&, const std::string&), int commands) {
  // Each next_keyword call reads the command word and the handler consumes the rest of that
  // command, so the count must match the commands in the text. A refused rule also returns taken,
  // so refusals show in the messages and the chain, not here.
  for (int i = 0; i < commands; ++i) EXPECT_EQ(handler(r.cc(), r.next_keyword()), handled_code::taken);
}

TEST(IntegrationRules, BeamRuleAppendsItsRecordBeforeTheTerminator) {
  command_text_run r("bind 1 0.5 0.1 0.2 1.0 -0.1 -0.2 1.0 ;\nbind 4 1.0 ;\n", text_input::typed);
  // Before any rule the chain is just its terminator, -1.
  EXPECT_EQ(chain_of(r, run::ws_slot::beam_integration_rules), std::vector<float>{-1.0f});
  run_rules(r, beam_integration_rule_command, 2);
  // A record is the index of the next record, the rule number, the point count and the relative
  // area, then three words a point. Rule 1 has two points, so 4 + 3 * 2 = 10. Rule 4 starts there
  // and its four words put the terminator at 14.
  const std::vector<float> expected = {
      10.0f, 1.0f, 2.0f, 0.5f, 0.1f, 0.2f, 1.0f, -0.1f, -0.2f, 1.0f,  // rule 1: next at 10
      14.0f, 4.0f, 0.0f, 1.0f,                                        // rule 4, no points
      -1.0f};
  EXPECT_EQ(chain_of(r, run::ws_slot::beam_integration_rules), expected);
  // Beam and shell rules live in separate slots, so the shell chain must be untouched.
  EXPECT_EQ(chain_of(r, run::ws_slot::shell_integration_rules), std::vector<float>{-1.0f});
}

TEST(IntegrationRules, SecondDefinitionSupersedesTheFirst) {
  // The number 2.2 redefines rule 2 but is stored unrounded. The records start at words 0, 7 and
  // 11, because the first has one point (4 + 3 words) and the others have none, and the terminator
  // at 15 makes 16 words.
  command_text_run r("bind 2 1.0 0 0 2 ;\nbind 2.2 1.0 ;\nbind 3 1.0 ;\n", text_input::typed);
  captured_output out;
  run_rules(r, beam_integration_rule_command, 3);
  const std::string warning = " warning - ignoring previous definition of integration rule\n";
  const std::string text = out.text();
  ASSERT_NE(text.find(warning), std::string::npos);
  // Searching from one character past the first match finds a second warning, which rule 3 would
  // cause if it were wrongly taken for a redefinition.
  EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos) << "warned once";
  const std::vector<float> chain = chain_of(r, run::ws_slot::beam_integration_rules);
  ASSERT_EQ(chain.size(), 16u);
  // The superseded record keeps its place and length, and just its number is overwritten, so the
  // links after it stay valid.
  EXPECT_EQ(chain[1], run::undefined_real);  // the first rule 2
  EXPECT_EQ(chain[8], 2.2f);                 // the second, as read
  EXPECT_EQ(chain[12], 3.0f);
}

struct refused_case {
  std::string_view text;
  std::string_view message;
};

TEST(IntegrationRules, RefusedRulesAppendNothing) {
  constexpr refused_case cases[] = {
      {"bind 1 0 0 0 1 ;", " error - relative area must be positive"},
      {"bind 1 -2 ;", " error - relative area must be positive"},
      {"bind 1 1.0 0 0 1 :", " error - illegal list terminator"},
      {"bind 1 1.0 0 0 draw ;", " error - expecting a floating point number"},
      {"sind 1 x 4", " error - illegal spacing option"},
      {"sind 1 n 0 0 1 :", " error - illegal list terminator"},
  };
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "\n", text_input::typed);
    captured_output out;
    // The command word in the case picks both the handler and the slot to inspect.
    const bool shell = c.text.starts_with("sind");
    run_rules(r, shell ? shell_integration_rule_command : beam_integration_rule_command, 1);
    // The added newline makes the message match up to the end of its output line.
    EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos) << out.text();
    EXPECT_EQ(chain_of(r, shell ? run::ws_slot::shell_integration_rules : run::ws_slot::beam_integration_rules), std::vector<float>{-1.0f});
  }
}

TEST(IntegrationRules, FailedRedefinitionLeavesNoRuleOfThatNumber) {
  // The second command is refused for its zero area, but by then the first rule 2 has already lost
  // its number. Its link, 4, still leads to the terminator.
  command_text_run r("bind 2 1.0 ;\nbind 2 0\n", text_input::typed);
  captured_output out;
  run_rules(r, beam_integration_rule_command, 2);
  const std::vector<float> expected = {4.0f, run::undefined_real, 0.0f, 1.0f, -1.0f};
  EXPECT_EQ(chain_of(r, run::ws_slot::beam_integration_rules), expected);
}

// A rule of n points, three to a line.
std::string rule_text(int n) {
  std::string text = "bind 7 1.0\n";
  // The first value of each point is its own index, so a stored point can be recognised by
  // position. The line breaks make the list run on over many input lines.
  for (int p = 1; p <= n; ++p) text += std::to_string(p) + " 0.5 0.25" + (p % 3 == 0 ? "\n" : " ");
  return text + ";\n";
}

TEST(IntegrationRules, ListsEndBeforeFourHundredPoints) {
  {
    command_text_run r(rule_text(399), text_input::typed);
    run_rules(r, beam_integration_rule_command, 1);
    const std::vector<float> chain = chain_of(r, run::ws_slot::beam_integration_rules);
    // Four header words, 3 * 399 = 1197 point words and the terminator make 1202.
    ASSERT_EQ(chain.size(), 4u + 3u * 399u + 1u);
    EXPECT_EQ(chain[2], 399.0f);
    EXPECT_EQ(chain[4 + 3 * 398], 399.0f);  // s of the last point
    EXPECT_EQ(chain.back(), -1.0f);
  }
  // 400 is the first count refused, and 401 shows that the refusal also holds past the limit.
  for (int n : {400, 401}) {
    SCOPED_TRACE(n);
    command_text_run r(rule_text(n), text_input::typed);
    captured_output out;
    run_rules(r, beam_integration_rule_command, 1);
    EXPECT_NE(out.text().find(" error - too many integration points specified\n"), std::string::npos);
    EXPECT_EQ(chain_of(r, run::ws_slot::beam_integration_rules), std::vector<float>{-1.0f});
  }
}

TEST(IntegrationRules, ShellRulesEquallySpacedOrListed) {
  // The fourth word is 1 for the equally spaced form and 0 for the listed one. The first record
  // keeps just the count 5, so it is four words long. The second adds one point and links to 4 + 4
  // + 3 = 11.
  command_text_run r("sind 1 y 5\nsind 3 n 0.5 0 1 ;\n", text_input::typed);
  run_rules(r, shell_integration_rule_command, 2);
  const std::vector<float> expected = {
      4.0f, 1.0f, 5.0f, 1.0f,                    // equally spaced: no point words
      11.0f, 3.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f,  // listed
      -1.0f};
  EXPECT_EQ(chain_of(r, run::ws_slot::shell_integration_rules), expected);
}

}  // namespace
}  // namespace hf::commands
