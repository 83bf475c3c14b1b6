// Deleting and copying definitions: the numbers and lists handed to the
// owners' deletions in order, the handled codes, the reader failures, and
// the copies of 3D curves under the command transformation.
#include "commands/definitions/definition_deletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_context_fixture.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// Services that record every call as "<kind> <number>".
struct recorded_deletions {
  std::vector<std::string> calls;
  definition_deletion_state state() {
    definition_deletion_state s;
    s.services.delete_surface = [this](int32_t n) { calls.push_back("sd " + std::to_string(n)); };
    s.services.delete_3d_curve = [this](int32_t n) { calls.push_back("cd " + std::to_string(n)); };
    s.services.delete_2d_curve = [this](int32_t n) { calls.push_back("ld " + std::to_string(n)); };
    return s;
  }
};

struct deletion_case {
  std::string_view line;
  handled_code handled;
  std::vector<std::string> calls;
};

TEST(DefinitionDeletion, DeletesEachNumberInTheOrderGiven) {
  const deletion_case cases[] = {
      {"delsd 4", handled_code::picture_changed, {"sd 4"}},
      {"delsd 9999", handled_code::picture_changed, {"sd 9999"}},  // the owner ignores it
      {"delsds 3 1 : 2 3 ;", handled_code::picture_changed, {"sd 3", "sd 1", "sd 2", "sd 3"}},
      {"delcd 2", handled_code::picture_changed, {"cd 2"}},
      {"delcds 6 : 4 ;", handled_code::picture_changed, {"cd 4", "cd 5", "cd 6"}},  // a range in either order
      {"delcds ;", handled_code::picture_changed, {}},
      {"delld 5", handled_code::taken, {"ld 5"}},
      {"dellds 1 1 ;", handled_code::taken, {"ld 1", "ld 1"}},
  };
  for (const deletion_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(std::string(c.line) + "\nnext\n");
    recorded_deletions record;
    const definition_deletion_state state = record.state();
    captured_output out;
    EXPECT_EQ(definition_deletion_command(r.cc(), state, r.next_keyword()), c.handled);
    EXPECT_EQ(record.calls, c.calls);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(r.next_keyword(), "next    ");
  }
}

TEST(DefinitionDeletion, ReaderFailureDeletesNothing) {
  const std::string_view lines[] = {
      "delsd abc",       // the number does not decode
      "delsds 1 2 abc ;",
      "delcds 1 2 x",    // an illegal end of the list
      "dellds 1 : 1001 ;",  // more than 1000 items
  };
  for (const std::string_view line : lines) {
    SCOPED_TRACE(line);
    command_text_run r(std::string(line) + "\nnext\n", text_input::typed);
    recorded_deletions record;
    const definition_deletion_state state = record.state();
    captured_output out;
    EXPECT_EQ(definition_deletion_command(r.cc(), state, r.next_keyword()), handled_code::taken);
    EXPECT_TRUE(record.calls.empty());
    EXPECT_NE(out.text().find(" error"), std::string::npos);
  }
}

TEST(DefinitionDeletion, WithoutItsOwnerADeletionChangesNothing) {
  command_text_run r("delsds 1 2 ;\ndelld 3\n");
  const definition_deletion_state state;
  captured_output out;
  EXPECT_EQ(definition_deletion_command(r.cc(), state, r.next_keyword()), handled_code::picture_changed);
  EXPECT_EQ(definition_deletion_command(r.cc(), state, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(out.text(), "");
}

// A 3D curve command that records its calls and fails for one curve number.
struct recorded_copies {
  std::vector<int32_t> copied;
  std::array<float, 3> translation{};
  int32_t failing_curve = -1;
  void install(definition_deletion_state& s) {
    s.services.define_3d_curve = [this](const std::string& keyword, int32_t first, int32_t second,
                                        const command_transformation& t) -> int32_t {
      EXPECT_EQ(keyword, "cpcds");
      EXPECT_EQ(first, 0);
      translation = t.translation;
      if (second == failing_curve) return 1;
      copied.push_back(second);
      return 0;
    };
  }
};

TEST(DefinitionCopies, CopiesEachCurveUnderTheTransformationUntilOneFails) {
  struct copy_case {
    std::string_view text;
    int32_t failing_curve;
    std::vector<int32_t> copied;
  };
  const copy_case cases[] = {
      {"cpcds 4 7 2 ;\nv 1 2 3 ;\n", -1, {4, 7, 2}},
      {"cpcds 4 7 2 ; v 1 2 3 ;\n", 7, {4}},  // the copies made before it stay
  };
  for (const copy_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(std::string(c.text) + "next\n");
    definition_deletion_state state;
    state.transformation.normal_offset[3] = 9.0f;  // not cleared before the reading
    recorded_copies copies;
    copies.failing_curve = c.failing_curve;
    copies.install(state);
    EXPECT_EQ(copy_3d_curves_command(r.cc(), state, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(copies.copied, c.copied);
    EXPECT_EQ(copies.translation, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(state.transformation.translation, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(state.transformation.normal_offset[3], 9.0f);
    EXPECT_EQ(r.next_keyword(), "next    ");
  }
}

TEST(DefinitionCopies, CopiesNothingWhenAnArgumentFails) {
  const std::string_view texts[] = {
      "cpcds 4 abc ;\n",        // the list
      "cpcds 4 ; bogus ;\n",    // an illegal transformation keyword
      "cpcds 4 ; v 1 escape\n", // the transformation cancelled
  };
  for (const std::string_view text : texts) {
    SCOPED_TRACE(text);
    command_text_run r(text, text_input::typed);
    definition_deletion_state state;
    recorded_copies copies;
    copies.install(state);
    captured_output out;
    EXPECT_EQ(copy_3d_curves_command(r.cc(), state, r.next_keyword()), handled_code::taken);
    EXPECT_TRUE(copies.copied.empty());
  }
}

TEST(DefinitionCopies, RefusesItselfWithoutThe3DCurveCommand) {
  command_text_run r("cpcds 4 ; v 1 2 3 ;\n");
  definition_deletion_state state;
  captured_output out;
  EXPECT_EQ(copy_3d_curves_command(r.cc(), state, r.next_keyword()), handled_code::taken);
  EXPECT_TRUE(out.text().starts_with(" error - command cpcds    is not available in this version\n")) << out.text();
  EXPECT_TRUE(r.rc().io.run_ended);
}

}  // namespace
}  // namespace hf::commands
