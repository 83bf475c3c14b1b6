// Tests of the set definition on a merged model: the constraint selection
// leaves the node table's codes as they were, and node lists take each
// merged number's first node.
#include <gtest/gtest.h>

#include <vector>

#include "../merge_run_fixture.h"
#include "merge/node_sets/node_set_store.h"
#include "part/region_commands/boundary_constraint_commands.h"

namespace hf::merge::set_definition_test {
namespace {

using testing::merge_run;

// Two parts whose shared corner merges: nodes 2 and 3 become merged node 2,
// node 4 merged node 3. The second part's nodes carry the code dx.
void add_joined_parts(merge_run& m) {
  m.add_part({{0.0f, 0.3f, -1.0f}, {1.0f, 0.7f, -0.5f}});
  m.add_part({{1.0f, 0.7f, -0.5f}, {2.5f, 1.1f, 0.25f}}, 1);
}

std::vector<int32_t> set_nodes(merge_run& m, std::string_view name) {
  const int32_t set = find_node_set(m.rc().ws, name);
  return set == 0 ? std::vector<int32_t>{} : node_set_nodes(m.rc().ws, set);
}

TEST(SetDefinition, ConstraintSelectionKeepsTheTableCodes) {
  merge_run m;
  expr::expression_state expressions;
  m.hooks.expressions = &expressions;
  m.phase().load_services.read_constraint_flags = [](run::command_io& io, constraint_flags& flags) {
    return part::read_constraint_flags(io, flags);
  };
  add_joined_parts(m);
  (void)m.enter("t 0.01\nb n 2 dy 1 ;\nnset a = load b dx 1 ;\nnset b = load b dx 1 dy 1 ;\n"
                "nset aa = load b dx 1 ;\ncontrol\n");
  const node_table_view nodes = m.nodes();
  ASSERT_EQ(nodes.node_count, 4);
  const std::vector<int32_t> merged(nodes.block(3).begin(), nodes.block(3).end());
  EXPECT_EQ(merged, (std::vector<int32_t>{1, 2, 2, 3}));
  const std::vector<int32_t> codes(nodes.block(4).begin(), nodes.block(4).end());
  (void)m.enter("nset dd = load b dx 1 ;\ncontrol\n");
  const node_table_view after = m.nodes();
  EXPECT_EQ(std::vector<int32_t>(after.block(4).begin(), after.block(4).end()), codes);
  // Merged node 2 has dx from node 3 and dy from b; merged node 3 (node 4) dx.
  EXPECT_EQ(set_nodes(m, "a"), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(set_nodes(m, "b"), (std::vector<int32_t>{2}));
  EXPECT_EQ(set_nodes(m, "aa"), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(set_nodes(m, "dd"), (std::vector<int32_t>{2, 4}));
}

TEST(SetDefinition, ListsTakeTheFirstNodeOfEachMergedNumber) {
  merge_run m;
  add_joined_parts(m);
  (void)m.enter("t 0.01\nnset a = l 3 : 1 ;\nnset b + l 2 2 ;\nnset cc = l 2 2 9 ;\nnset cc - l 2 x\ncontrol\n");
  EXPECT_EQ(set_nodes(m, "a"), (std::vector<int32_t>{4, 2, 1}));
  EXPECT_EQ(set_nodes(m, "b"), (std::vector<int32_t>{2, 2}));
  // The illegal item ends the list; "-" still removes what was read.
  EXPECT_EQ(set_nodes(m, "cc"), (std::vector<int32_t>{}));
}

}  // namespace
}  // namespace hf::merge::set_definition_test
