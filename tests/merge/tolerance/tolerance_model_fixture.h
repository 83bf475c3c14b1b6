// Test fixture of the tolerance merge tests: a merge-phase context over a
// model built part by part from points (node table, part ranges and boxes,
// every node active), with command text for the prompts, and the merged
// numbers and transcript of a merge.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../commands/merge_command_fixture.h"
#include "merge/merge_state.h"
#include "merge/tolerance/tolerance_merge.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::merge::testing_support {

using point3 = std::array<float, 3>;

// The nodes of a block of (n+1)^3 points spaced by h from origin, i fastest.
inline std::vector<point3> block_points(int n, float h, point3 origin) {
  std::vector<point3> p;
  for (int k = 0; k <= n; ++k) {
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) p.push_back({origin[0] + h * i, origin[1] + h * j, origin[2] + h * k});
    }
  }
  return p;
}

class tolerance_model {
 public:
  explicit tolerance_model(std::string_view commands = "", text_input input = text_input::file)
      : run_(commands, input) {}

  run::run_context& rc() { return run_.rc(); }
  merge_context& ctx() { return run_.ctx(); }
  merge_phase_state& phase() { return run_.ctx().phase; }

  // A part of the points; its box covers them unless a box is given.
  int32_t add_part(const std::vector<point3>& points) {
    parts_.push_back({static_cast<int32_t>(points_.size()) + 1,
                      static_cast<int32_t>(points_.size() + points.size())});
    points_.insert(points_.end(), points.begin(), points.end());
    return static_cast<int32_t>(parts_.size());
  }
  void set_part_box(int32_t p, point3 min, point3 max) { boxes_.push_back({p, min, max}); }
  void set_part_tolerance(int32_t p, float t) { part_tolerances_.push_back({p, t}); }
  void deactivate(int32_t node) { inactive_.push_back(node); }

  // Writes the node table, the part tables and the active bits; slot 8 as
  // the run driver sizes it.
  void build() {
    run::run_context& r = rc();
    const auto n = static_cast<int32_t>(points_.size());
    r.counts.node_count = n;
    run_.set_parts(static_cast<int32_t>(parts_.size()));
    ASSERT_TRUE(r.ws.resize_ws_array(run::ws_slot::global_nodes, 5 * int64_t{n}));
    ASSERT_TRUE(r.ws.resize_ws_array(run::ws_slot::merge_work, 2 * int64_t{n} + std::max(n, 200) + 2 * int64_t{n} + 5));
    ASSERT_TRUE(r.ws.resize_ws_array(run::ws_slot::node_active_bits, (int64_t{n} + 31) / 32 + 1));
    node_table_view t = global_node_table(r);
    for (int32_t m = 1; m <= n; ++m) {
      for (int a = 0; a < 3; ++a) t.set_coordinate(a, m, points_[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(a)]);
    }
    std::span<int32_t> bits = r.ws.array(run::ws_slot::node_active_bits);
    std::fill(bits.begin(), bits.end(), 0);
    for (int32_t m = 1; m <= n; ++m) {
      bool active = true;
      for (int32_t i : inactive_) active = active && i != m;
      if (active) bits[static_cast<std::size_t>((m - 1) / 32)] |= static_cast<int32_t>(1u << (31 - (m - 1) % 32));
    }
    for (std::size_t p = 1; p <= parts_.size(); ++p) {
      const auto pi = static_cast<int32_t>(p);
      for (int w : {3, 5, 7, 13, 26, 28, 30}) {  // every element list empty
        run_.part_word(pi, w) = 1;
        run_.part_word(pi, w + 1) = 0;
      }
      run_.part_word(pi, 1) = parts_[p - 1][0];
      run_.part_word(pi, 2) = parts_[p - 1][1];
      point3 lo{3.16e18f, 3.16e18f, 3.16e18f};
      point3 hi{-3.16e18f, -3.16e18f, -3.16e18f};
      for (int32_t m = parts_[p - 1][0]; m <= parts_[p - 1][1]; ++m) {
        for (std::size_t a = 0; a < 3; ++a) {
          lo[a] = std::min(lo[a], points_[static_cast<std::size_t>(m - 1)][a]);
          hi[a] = std::max(hi[a], points_[static_cast<std::size_t>(m - 1)][a]);
        }
      }
      for (const auto& b : boxes_) {
        if (b.part == pi) {
          lo = b.min;
          hi = b.max;
        }
      }
      for (int a = 0; a < 3; ++a) {
        run_.set_part_real(pi, a + 1, lo[static_cast<std::size_t>(a)]);
        run_.set_part_real(pi, a + 4, hi[static_cast<std::size_t>(a)]);
      }
    }
    for (const auto& t9 : part_tolerances_) run_.set_part_real(t9.part, run::part_tolerance_word, t9.tolerance);
  }

  // A part-pair tolerance entry, as bptol leaves it.
  void add_pair(int32_t a, int32_t b, float t) {
    run::part_pair_tolerances& pairs = rc().settings.pair_tolerances;
    const auto e = static_cast<std::size_t>(pairs.count++);
    pairs.first_part[e] = a;
    pairs.second_part[e] = b;
    pairs.tolerance[e] = t;
  }

  // Runs the merge and returns its transcript.
  std::string merge(std::string_view keyword, float tolerance, merge_mode mode = merge_mode::all_active,
                    merge_status expected = merge_status::merged) {
    run::testing_support::captured_output out;
    EXPECT_EQ(merge_nodes_by_tolerance(ctx(), run::pad_right(keyword, 8), mode, tolerance, links), expected);
    return out.text();
  }

  std::vector<int32_t> merged_numbers() {
    node_table_view t = global_node_table(rc());
    std::vector<int32_t> m;
    for (int32_t n = 1; n <= t.node_count; ++n) m.push_back(t.merged_number(n));
    return m;
  }
  point3 position(int32_t n) {
    node_table_view t = global_node_table(rc());
    return {t.x(n), t.y(n), t.z(n)};
  }
  const std::vector<point3>& points() const { return points_; }

  tolerance_merge_links links;

 private:
  struct box_setting {
    int32_t part;
    point3 min, max;
  };
  struct tolerance_setting {
    int32_t part;
    float tolerance;
  };
  merge_command_run run_;
  std::vector<point3> points_;
  std::vector<std::array<int32_t, 2>> parts_;
  std::vector<box_setting> boxes_;
  std::vector<tolerance_setting> part_tolerances_;
  std::vector<int32_t> inactive_;
};

// Two 2 x 2 x 2 blocks of unit size sharing the face x = 1.
inline void add_two_touching_blocks(tolerance_model& m) {
  m.add_part(block_points(2, 0.5f, {0, 0, 0}));
  m.add_part(block_points(2, 0.5f, {1, 0, 0}));
}

}  // namespace hf::merge::testing_support
