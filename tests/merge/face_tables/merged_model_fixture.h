// Test fixture of the face-table tests: a run with its scratch record files
// open and a work space holding a small merged model (node table, part
// table, material headers), built up by the test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "merge/merge_state.h"
#include "run/run_context.h"
#include "run/scratch/scratch_record_files.h"
#include "run/work_space/part_records.h"

namespace hf::merge::testing_support {

struct model_point {
  float x = 0, y = 0, z = 0;
};

class merged_model {
 public:
  merged_model() : rc_(std::make_unique<run::run_context>()) {
    EXPECT_TRUE(rc_->ws.allocate(4'000'000, 64'000'000));
    struct unit_length {
      int32_t unit, bytes;
    };
    for (const auto& u : {unit_length{8, 68}, unit_length{9, 40}, unit_length{14, 68}, unit_length{16, 88},
                          unit_length{18, 40}}) {
      EXPECT_EQ(rc_->io.units.open_scratch(u.unit, run::unit_form::unformatted, run::unit_access::direct, u.bytes),
                run::io_ok);
    }
  }
  run::run_context& rc() { return *rc_; }
  int32_t node_count() const { return node_count_; }

  // The node table (slot 7) for the given points, node n at index n - 1.
  void set_nodes(const std::vector<model_point>& points) {
    node_count_ = static_cast<int32_t>(points.size());
    rc_->counts.node_count = node_count_;
    ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::global_nodes, 5 * int64_t{node_count_}));
    std::span<int32_t> t = rc_->ws.array(run::ws_slot::global_nodes);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      t[i] = std::bit_cast<int32_t>(points[i].x);
      t[n + i] = std::bit_cast<int32_t>(points[i].y);
      t[2 * n + i] = std::bit_cast<int32_t>(points[i].z);
    }
  }

  // Parts 1..P (state word 16), each shown, every range empty until set.
  void set_parts(int32_t parts) {
    rc_->state.set_state_word(run::state_word::parts_started, parts);
    ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::part_ranges, int64_t{run::part_range_words} * parts));
    std::span<int32_t> t = rc_->ws.array(run::ws_slot::part_ranges);
    std::fill(t.begin(), t.end(), 0);
    for (int32_t p = 1; p <= parts; ++p) {
      for (int w : {1, 3, 5, 7, 9, 13, 26, 28, 30}) set_part_range(p, w, 1, 0);
      set_part_word(p, run::part_display_word, 1);
    }
  }
  void set_part_word(int32_t part, int word, int32_t value) {
    rc_->ws.array(run::ws_slot::part_ranges)[static_cast<std::size_t>(run::part_range_words * (part - 1) + word - 1)] = value;
  }
  // Words first_word and first_word + 1 of the part's record.
  void set_part_range(int32_t part, int first_word, int32_t first, int32_t last) {
    set_part_word(part, first_word, first);
    set_part_word(part, first_word + 1, last);
  }

  // Material headers 1..count (slot 44), each shown.
  void set_materials(int32_t count) {
    ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::material_headers, int64_t{material_header_words} * count));
    std::span<int32_t> t = rc_->ws.array(run::ws_slot::material_headers);
    std::fill(t.begin(), t.end(), 0);
    for (int32_t m = 1; m <= count; ++m) set_material_shown(m, 1);
  }
  void set_material_shown(int32_t material, int32_t flag) {
    rc_->ws.array(run::ws_slot::material_headers)[static_cast<std::size_t>(material_header_words * (material - 1) +
                                                                material_display_word - 1)] = flag;
  }

  // The words of a slot set to the given values.
  void set_slot(run::ws_slot slot, const std::vector<int32_t>& words) {
    ASSERT_TRUE(rc_->ws.resize_ws_array(slot, static_cast<int64_t>(words.size())));
    std::span<int32_t> a = rc_->ws.array(slot);
    std::copy(words.begin(), words.end(), a.begin());
  }
  std::vector<int32_t> slot_words(run::ws_slot slot) const {
    const std::span<const int32_t> a = rc_->ws.array(slot);
    return {a.begin(), a.end()};
  }

  void add_brick(const std::array<int32_t, 8>& nodes, int32_t material, int32_t flags) {
    run::element_record r{};
    std::copy(nodes.begin(), nodes.end(), r.begin());
    r[8] = material;
    r[9] = flags;
    ASSERT_EQ(rc_->scratch.bricks.append(r), run::io_ok);
    if (material >= 1) ++rc_->counts.brick_count;
  }
  void add_shell(const std::array<int32_t, 4>& nodes, int32_t material, int32_t side_fields) {
    run::shell_record r{};
    std::copy(nodes.begin(), nodes.end(), r.begin());
    r[4] = material;
    r[10] = side_fields;
    ASSERT_EQ(rc_->scratch.shells.append(r), run::io_ok);
    if (material >= 1) ++rc_->counts.shell_count;
  }
  void add_quadratic_brick(const std::array<int32_t, 20>& nodes, int32_t material, int32_t flags) {
    run::quadratic_element_record r{};
    std::copy(nodes.begin(), nodes.end(), r.begin());
    r[20] = material;
    r[21] = flags;
    ASSERT_EQ(rc_->scratch.quadratic_bricks.append(r), run::io_ok);
    if (material >= 1) ++rc_->counts.quadratic_brick_count;
  }
  void add_quadratic_shell(const std::array<int32_t, 8>& nodes, int32_t material) {
    run::quadratic_shell_fields f{};
    f.nodes = nodes;
    f.material = material;
    ASSERT_EQ(rc_->scratch.quadratic_shells.append(f), run::io_ok);
    if (material >= 1) ++rc_->counts.quadratic_shell_count;
  }
  void add_boundary_record(const run::boundary_record& r) {
    ASSERT_EQ(rc_->scratch.boundary_records.append(r), run::io_ok);
  }

 private:
  std::unique_ptr<run::run_context> rc_;
  int32_t node_count_ = 0;
};

// Nodes of a lattice of ni x nj x nk points spaced by h: lattice point
// (i, j, k) is node 1 + i + ni (j + nj k).
struct lattice {
  int32_t ni, nj, nk;
  float h = 1.0f;
  int32_t node(int32_t i, int32_t j, int32_t k) const { return 1 + i + ni * (j + nj * k); }
  std::vector<model_point> points() const {
    std::vector<model_point> p;
    for (int32_t k = 0; k < nk; ++k) {
      for (int32_t j = 0; j < nj; ++j) {
        for (int32_t i = 0; i < ni; ++i) p.push_back({h * i, h * j, h * k});
      }
    }
    return p;
  }
  // The eight corners of the unit cell at (i, j, k), bottom face first.
  std::array<int32_t, 8> cell(int32_t i, int32_t j, int32_t k) const {
    return {node(i, j, k),         node(i + 1, j, k),         node(i + 1, j + 1, k),     node(i, j + 1, k),
            node(i, j, k + 1),     node(i + 1, j, k + 1),     node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
  }
  // The twenty nodes of the cell of two lattice steps at (2i, 2j, 2k):
  // corners, then the mid-side nodes in the order of the twenty-node record.
  std::array<int32_t, 20> quadratic_cell(int32_t i, int32_t j, int32_t k) const {
    const std::array<std::array<int32_t, 3>, 8> c{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                                                   {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}};
    const std::array<std::array<int, 2>, 12> edges{
        {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
    std::array<int32_t, 20> r{};
    const auto at = [&](std::array<int32_t, 3> l) { return node(2 * i + l[0], 2 * j + l[1], 2 * k + l[2]); };
    for (std::size_t t = 0; t < 8; ++t) r[t] = at(c[t]);
    for (std::size_t e = 0; e < 12; ++e) {
      const auto& a = c[static_cast<std::size_t>(edges[e][0])];
      const auto& b = c[static_cast<std::size_t>(edges[e][1])];
      r[8 + e] = at({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
    return r;
  }
};

}  // namespace hf::merge::testing_support
