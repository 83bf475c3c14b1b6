// The set-editing tests' fixture: a merged node table written directly
// into the work space (coordinates, merged numbers, every node shown), a
// parallel view whose screen point of (x, y, z) is (x + 0.5, y + 0.5) and a
// view-to-window transform of 100 pixels a unit, so that node (x, y) lies at
// pixel (100 x + 50, 100 y + 50).
#pragma once

#include <array>
#include <vector>

#include "merge/merge_state.h"
#include "pick_test_fixture.h"
#include "run/utilities/bit_fields.h"
#include "ui/picking/set_editing_record.h"

namespace hf::ui::test_support {

class SetEditingTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    use_unit_parallel_view();
  }

  // Node n at points[n - 1] with merged number merged[n - 1].
  void make_nodes(const std::vector<std::array<float, 3>>& points, const std::vector<int32_t>& merged) {
    const auto n = static_cast<int32_t>(points.size());
    run::work_space& ws = cc_->run.ws;
    cc_->run.counts.node_count = n;
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::global_nodes, 5 * int64_t{n}));
    merge::node_table_view t = merge::global_node_table(cc_->run);
    ASSERT_EQ(t.node_count, n);
    for (int32_t k = 1; k <= n; ++k) {
      for (int a = 0; a < 3; ++a) t.set_coordinate(a, k, points[static_cast<size_t>(k - 1)][static_cast<size_t>(a)]);
      t.merged_number(k) = merged[static_cast<size_t>(k - 1)];
    }
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::node_display_bits, (n + 31) / 32 + 1));
    for (int32_t k = 1; k <= n; ++k) run::set_packed_bit(ws.array(run::ws_slot::node_display_bits), k - 1, 1);
  }
  // n nodes on a line, merged numbers 1..n.
  void make_distinct_nodes(int32_t n) {
    std::vector<std::array<float, 3>> p;
    std::vector<int32_t> m;
    for (int32_t k = 1; k <= n; ++k) {
      p.push_back({0.01f * static_cast<float>(k), 0, 0});
      m.push_back(k);
    }
    make_nodes(p, m);
  }
  // The record made, as the panel makes it, with the panel counted open.
  void open_record() {
    pc_.picks.sets.panel_window_kind = 20;
    ASSERT_TRUE(init_set_editing_record(pc_));
  }
  void add_members(std::initializer_list<int32_t> nodes) {
    for (int32_t n : nodes) set_node_membership(pc_, n, true);
  }
  std::vector<int32_t> members() {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= cc_->run.counts.node_count; ++n)
      if (is_set_member(pc_, n)) out.push_back(n);
    return out;
  }
  // The text waiting in the command input.
  std::string queued_text() const {
    const command_text_queue& q = wi_.queue;
    std::string out;
    for (int32_t p = 1; p <= q.text_end && p <= static_cast<int32_t>(q.text.size()); ++p) {
      const char c = q.text[static_cast<size_t>(p - 1)];
      if (c != queue_group_start && c != queue_shown_group_start) out += c;  // group starts dropped
    }
    return out;
  }
};

}  // namespace hf::ui::test_support
