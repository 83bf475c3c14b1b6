// The values the model settings of the second common set keep.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "merge/node_sets/node_set_store.h"
#include "merge/tolerance/tolerance_merge.h"

namespace hf::commands {

inline constexpr int total_mass_entry_words = 4;
inline constexpr int32_t default_integration_order = 2;
inline constexpr float default_small_gap_tolerance = 1.0e-6f;
inline constexpr float default_feature_angle_cosine = -2.0f;

// The values the model settings keep, apart from those that have an owner
// elsewhere: the element order (run settings), the numbering rule (state word
// 12), the orientation point (the part phase's transformation services) and
// the total mass table (work-space ws_slot::total_mass_table, below).
//
// ws_slot::total_mass_table: 4 reals an entry ("tmm"), read by the mass
// properties.
//   WORD  CONTENT
//    1    material number
//    2    requested total mass
//    3    working sum, 0.0
//    4    pending flag, 1.0
//
// Lifecycle: a fresh object is the state at program start. The "mns" pairs
// live for the program: reset_for_run returns every other value to its start
// and keeps them.
struct model_settings_state {
  // "mns" entries 1 to 15, blank names when free; the tolerance merge reads
  // entries 1 to merge_node_set_pair_count.
  std::array<merge::node_set_pair_names, merge::max_node_set_pairs> merge_node_set_pairs = blank_pairs();
  int32_t merge_node_set_pair_count = 0;  // highest reference number given; never decreases
  int32_t total_mass_flag = 0;            // 1 once "tmm" was given
  int32_t integration_order_word = default_integration_order;  // "vigq": 1 or 2
  float small_gap_tolerance = default_small_gap_tolerance;     // "smgap"
  float feature_angle_cosine = default_feature_angle_cosine;   // "fetol"

  // The pairs the tolerance merge takes (tolerance_merge_links::node_set_pairs).
  std::span<const merge::node_set_pair_names> node_set_pairs() const {
    return std::span<const merge::node_set_pair_names>(merge_node_set_pairs)
        .first(static_cast<std::size_t>(merge_node_set_pair_count));
  }

  void reset_for_run() {
    total_mass_flag = 0;
    integration_order_word = default_integration_order;
    small_gap_tolerance = default_small_gap_tolerance;
    feature_angle_cosine = default_feature_angle_cosine;
  }

  // A free entry: two blank names.
  static merge::node_set_pair_names free_pair() {
    return {std::string(merge::node_set_name_length, ' '), std::string(merge::node_set_name_length, ' ')};
  }
  static std::array<merge::node_set_pair_names, merge::max_node_set_pairs> blank_pairs() {
    std::array<merge::node_set_pair_names, merge::max_node_set_pairs> pairs;
    pairs.fill(free_pair());
    return pairs;
  }
};

}  // namespace hf::commands
