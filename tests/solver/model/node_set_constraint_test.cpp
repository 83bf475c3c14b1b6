// mpc and rigid: the records they append, the sets they look up or create,
// and the commands that append nothing.
#include "solver/model/node_set_constraints.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "model_run_fixture.h"

namespace hf::solver::node_set_constraint_test {
namespace {

using testing_support::definition_run;
using testing_support::text_input;

// A stand-in for the node set store: the names in the order first asked for,
// set k + 2 for the k-th (set 1 is the store's own).
std::vector<std::string>& known_sets() {
  // One list lives for the whole test program, so names left by an earlier test would shift the
  // set numbers of a later one. A test that expects particular numbers has to clear it first.
  static std::vector<std::string> names;
  return names;
}
bool find_or_add_test_set(run::work_space&, std::string_view name, int32_t& set, int32_t& first_cell) {
  std::vector<std::string>& names = known_sets();
  // The position of a name fixes its number: "fixed" at 0 becomes set 2, "wall" at 1 becomes set
  // 3. An unknown name leaves k at the old size, which is where it is then added.
  std::size_t k = 0;
  while (k < names.size() && names[k] != name) ++k;
  if (k == names.size()) names.emplace_back(name);
  set = static_cast<int32_t>(k) + 2;
  first_cell = -1;
  return true;
}

// Returns a copy, so a result taken before the next command does not change when that command
// appends.
std::vector<int32_t> records_of(run::run_context& rc) {
  const std::span<const int32_t> w = rc.ws.array(run::ws_slot::constraint_records);
  return {w.begin(), w.end()};
}

// Words count from 1 as in the record layouts: word 23 is element 22. The bits are reinterpreted,
// not converted.
float real_word(const std::vector<int32_t>& words, int word) {
  return std::bit_cast<float>(words[static_cast<std::size_t>(word - 1)]);
}

TEST(NodeSetConstraint, AppendsOneChunkPerCommandAndCreatesTheSet) {
  known_sets().clear();
  definition_run run("fixed dz rx ;\nfixed dx dy dz rx ry rz ;\nwall ;");
  for (int c = 0; c < 3; ++c) define_node_set_constraint(run.rc(), find_or_add_test_set);
  // The names arrive padded with blanks to eight characters, and the second "fixed" adds no entry.
  EXPECT_EQ(known_sets(), (std::vector<std::string>{"fixed   ", "wall    "}));
  // Words 3 to 8 of a chunk are the flags of dx dy dz rx ry rz, so "dz rx" sets words 5 and 6. A
  // repeated set gets a chunk of its own; nothing is merged into the earlier one.
  EXPECT_EQ(records_of(run.rc()), (std::vector<int32_t>{30, 2, 0, 0, 1, 1, 0, 0, 0, 0,  //
                                                        30, 2, 1, 1, 1, 1, 1, 1, 0, 0,  // the same set again
                                                        30, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RigidBodyConstraint, StoresTheValuesInTheirWordsAroundTheChunkMarkers) {
  known_sets().clear();
  definition_run run("body rgm 7 ;\n"
                     "body cid 1 com 2 3 4 trm 5 lcid 6 ixx 7 ixy 8 ixz 9 iyy 10 iyz 11 izz 12\n"
                     "     trv 13 14 15 rtv 16 17 18 rgm 19 ;");
  define_rigid_body_constraint(run.rc(), find_or_add_test_set);
  std::vector<int32_t> words = records_of(run.rc());
  ASSERT_EQ(words.size(), 30u);
  EXPECT_EQ(words[0], 31);
  EXPECT_EQ(words[1], 2);
  EXPECT_EQ(words[10], -1);
  EXPECT_EQ(words[20], -1);
  // The list leaves out words 1, 2, 11 and 21, checked above, and word 23, where rgm 7 belongs.
  // The other values were not given and must be zero.
  for (int w : {3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 25, 26, 27, 28, 29, 30}) {
    EXPECT_EQ(real_word(words, w), 0.0f) << "word " << w;
  }
  EXPECT_EQ(real_word(words, 23), 7.0f);

  define_rigid_body_constraint(run.rc(), find_or_add_test_set);
  words = records_of(run.rc());
  ASSERT_EQ(words.size(), 60u);
  const std::vector<int32_t> second(words.begin() + 30, words.end());
  EXPECT_EQ(second[1], 2);
  // Value v of the option table lands in word v + 2, + 3 or + 4.
  for (int v = 1; v <= 19; ++v) {
    // The formula steps over the markers in words 11 and 21: value 8 goes to word 10, value 9 to
    // word 12, value 17 to word 20 and value 18 to word 22.
    const int word = v <= 8 ? v + 2 : (v <= 17 ? v + 3 : v + 4);
    EXPECT_EQ(real_word(second, word), static_cast<float>(v)) << "value " << v;
  }
  EXPECT_EQ(second[10], -1);
  EXPECT_EQ(second[20], -1);
}

struct refused_constraint {
  bool rigid;
  std::string typed;
  std::string message;  // "" for a cancelled read
};

const refused_constraint refused_cases[] = {
    {false, "fixed dz xx ;", " error - illegal boundary constraint option"},
    {true, "body rgm 7 mass 3 ;", " error - illegal rigid constraint option"},
    {false, "fixed dz escape", ""},
    {true, "body com 1 2 escape", ""},
};

TEST(NodeSetConstraint, AppendsNothingAfterABadOptionOrACancelledRead) {
  for (const refused_constraint& c : refused_cases) {
    SCOPED_TRACE(c.typed);
    known_sets().clear();
    definition_run run(c.typed, text_input::typed);
    const std::string out = run.captured([&](run::run_context& rc) {
      c.rigid ? define_rigid_body_constraint(rc, find_or_add_test_set)
              : define_node_set_constraint(rc, find_or_add_test_set);
    });
    EXPECT_TRUE(records_of(run.rc()).empty());
    // The options before the bad one were good, so an empty list shows that the set is looked up
    // only once the whole option list has been read.
    EXPECT_TRUE(known_sets().empty());  // no set is created either
    if (!c.message.empty()) {
      EXPECT_NE(out.find(c.message + "\n"), std::string::npos) << out;
    }
  }
}

}  // namespace
}  // namespace hf::solver::node_set_constraint_test
