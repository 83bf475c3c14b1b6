// Test fixture of the load and query commands: a run with its scratch record
// files open, a node table of given points and merged numbers, and command
// text read as a command file or as typed lines.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../../solver/command_text_source.h"
#include "merge/merge_state.h"
#include "run/run_context.h"
#include "run/scratch/scratch_record_files.h"
#include "run/work_space/part_records.h"

namespace hf::merge::testing_support {

using hf::testing_support::text_input;
using run::testing_support::captured_output;
using point3 = std::array<float, 3>;

// Sets up a run context in which merge commands can be called without a real model. The
// constructor makes the work space, scratch units and command text ready; the setters then write
// raw words into the work-space slots, storing reals by their bit patterns. Tests hand rc() to the
// code under test and read the results back through nodes(), box_word() or the slots themselves.
// Call the setter for a table before anything that reads it.
class merged_nodes_run {
 public:
  explicit merged_nodes_run(std::string_view text, text_input input = text_input::file)
      : rc_(std::make_unique<run::run_context>()) {
    EXPECT_TRUE(rc_->ws.allocate(400'000, 400'000));
    // The limit is taken from length(), so this has to follow the allocation.
    rc_->ws.set_claim_limit(rc_->ws.length());
    struct unit_length {
      int32_t unit, bytes;
    };
    for (const auto& u : {unit_length{8, 68}, unit_length{9, 40}, unit_length{14, 68}, unit_length{16, 88},
                          unit_length{18, 40}}) {
      // EXPECT rather than ASSERT, because a constructor cannot use the fatal form, which returns
      // from the function.
      EXPECT_EQ(rc_->io.units.open_scratch(u.unit, run::unit_form::unformatted, run::unit_access::direct, u.bytes),
                run::io_ok);
    }
    source_ = std::make_unique<hf::testing_support::command_text_source>(rc_->io, text, input);
  }

  run::run_context& rc() { return *rc_; }

  // The node table (slot 7): node n at points[n-1], merged number
  // merged[n-1] (1, 2, 3, ... when none are given), constraint code 0.
  void set_nodes(const std::vector<point3>& points, std::vector<int32_t> merged = {}) {
    const std::size_t n = points.size();
    // An empty list counts as not given, so an explicit {} also numbers the nodes 1 to n.
    if (merged.empty()) {
      for (std::size_t i = 0; i < n; ++i) merged.push_back(static_cast<int32_t>(i + 1));
    }
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(merged.size(), n);
    rc_->counts.node_count = static_cast<int32_t>(n);
    // The table is five columns of n words: x, y, z, merged number, constraint code. With n = 3,
    // the y of node 2 is t[1 * 3 + 1] = t[4] and its merged number is t[3 * 3 + 1] = t[10].
    ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::global_nodes, 5 * static_cast<int64_t>(n)));
    std::span<int32_t> t = rc_->ws.array(run::ws_slot::global_nodes);
    // The loop below fills four columns only; this clears the fifth, the constraint codes.
    std::fill(t.begin(), t.end(), 0);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t d = 0; d < 3; ++d) t[d * n + i] = std::bit_cast<int32_t>(points[i][d]);
      t[3 * n + i] = merged[i];
    }
  }
  node_table_view nodes() { return global_node_table(*rc_); }

  // Parts 1..P with the given node ranges (first, last), boxes empty.
  void set_parts(const std::vector<std::array<int32_t, 2>>& node_ranges) {
    const int32_t parts = static_cast<int32_t>(node_ranges.size());
    rc_->state.set_state_word(run::state_word::parts_started, parts);
    ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::part_ranges, int64_t{run::part_range_words} * parts));
    ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::part_values, int64_t{run::part_value_words} * parts));
    for (int32_t p = 1; p <= parts; ++p) {
      part_word(p, 1) = node_ranges[static_cast<std::size_t>(p - 1)][0];
      part_word(p, 2) = node_ranges[static_cast<std::size_t>(p - 1)][1];
      // An empty box has its lower corner at +huge and its upper corner at -huge, so the first
      // point that widens it sets both.
      for (int d = 1; d <= 3; ++d) {
        set_box_word(p, d, run::huge_real);
        set_box_word(p, d + 3, -run::huge_real);
      }
    }
  }
  int32_t& part_word(int32_t p, int w) {
    // Parts and words both count from 1, so word 1 of part 2 is at index part_range_words.
    return rc_->ws.array(run::ws_slot::part_ranges)[static_cast<std::size_t>(run::part_range_words * (p - 1) + w - 1)];
  }
  // Words 1 to 3 are the lower corner in x, y, z and words 4 to 6 the upper corner.
  void set_box_word(int32_t p, int w, float v) {
    rc_->ws.array(run::ws_slot::part_values)[static_cast<std::size_t>(run::part_value_words * (p - 1) + w - 1)] =
        std::bit_cast<int32_t>(v);
  }
  float box_word(int32_t p, int w) {
    return std::bit_cast<float>(
        rc_->ws.array(run::ws_slot::part_values)[static_cast<std::size_t>(run::part_value_words * (p - 1) + w - 1)]);
  }

  // The words of a slot set to the given values.
  void set_slot(run::ws_slot slot, const std::vector<int32_t>& words) {
    ASSERT_TRUE(rc_->ws.resize_ws_array(slot, static_cast<int64_t>(words.size())));
    std::span<int32_t> a = rc_->ws.array(slot);
    std::copy(words.begin(), words.end(), a.begin());
  }

 private:
  // Declared before source_, which is built on this context's io; members are destroyed in reverse
  // order, so the context outlives the source.
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<hf::testing_support::command_text_source> source_;
};

// The lines of captured output.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final newline adds no empty line: "a\n" gives one line, while "a\n\nb" gives three. Empty
  // text gives an empty vector, so check for that before calling front().
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a closing newline, end is npos and the length is huge; substr cuts it off at the end
    // of the text.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Lets a real be written to or compared with an integer word table. The comparison is by bits, so
// 0 and -0 differ.
inline int32_t real_bits(float v) { return std::bit_cast<int32_t>(v); }

}  // namespace hf::merge::testing_support
