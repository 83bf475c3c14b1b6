// State table: 31 numbered 32-bit words through which commands publish the
// settings and counts that routines of many subsystems read. Words are
// reached only through the accessors, by number (1 to 31) or by name.
//
// Lifecycle: every word is 0 at program start. set_up_for_run sets the words
// that the run set-up owns at the start of every run; every other word keeps
// its value from the previous run of the process (the solver code, the IGES
// options, the grid-file flag among them).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace hf::run {

constexpr int state_word_count = 31;

//   WORD  CONTENT                                             SET AT RUN START
//    1    output-format code of the output-format command      0
//    2    node count of the model                              0
//    3    last record of the global point file                 0
//   4-6   axis order: axis (1 x, 2 y, 3 z) placed 1st..3rd     1, 2, 3
//    7    local coordinate transformations ("lct")             0
//    8    global coordinate transformations ("gct")            0
//    9    replication-level definitions                        0
//  10,11,13 merge phase: nodes with active bits, live nodes,   word 10: 0
//         merged nodes
//   12    node and element numbering rule, -3 to 3 ("nerl")    0
//   14    no-plot flag                                         0
//   15    solid faces of the merge-phase face table            -
//   16    parts started in the run                             0
//   17    output-format code choosing the solver readers       -
//   18    output files written (nothing raises it)             -
//   19    1 when the format at the first part was a grid file  -
//   20    trimmed-surface option "proe"                        -
//   21    not used                                             -
//   22    trimming switch: 0 on, 1 off                         -
//   23    maximum trimming space in words ("ltrim")            1,000,000
//   24    numeric option "catia", 0 to 31                      0
//   25    node last picked in a graphics window                -
// 26-28   x, y, z of the last "project" point (32-bit reals)   -
//   29    part flag: 1 after "pramp"                           -
//   30    part flag: 1 after "tepro"                           0
//   31    numeric option "unigraf"                             0
enum class state_word : int {
  output_format = 1,
  node_count = 2,
  last_point_record = 3,
  first_axis = 4,
  second_axis = 5,
  third_axis = 6,
  local_transform_count = 7,
  global_transform_count = 8,
  replication_level_count = 9,
  active_node_count = 10,
  live_node_count = 11,
  numbering_rule = 12,
  merged_node_count = 13,
  no_plot = 14,
  solid_face_count = 15,
  parts_started = 16,
  solver_code = 17,
  output_files_written = 18,
  grid_file_model = 19,
  proe_option = 20,
  unused_21 = 21,
  trimming_off = 22,
  max_trimming_space = 23,
  catia_option = 24,
  picked_node = 25,
  projected_x = 26,
  projected_y = 27,
  projected_z = 28,
  pramp_used = 29,
  tepro_used = 30,
  unigraf_option = 31,
};

struct state_table {
  // Word k as an integer, or read as a 32-bit real. A number outside 1 to 31
  // reads 0.
  int32_t get_state_word(int k) const { return is_word_number(k) ? words_[index(k)] : 0; }
  int32_t get_state_word(state_word w) const { return get_state_word(static_cast<int>(w)); }
  float get_state_real(int k) const { return std::bit_cast<float>(get_state_word(k)); }
  float get_state_real(state_word w) const { return get_state_real(static_cast<int>(w)); }

  // Stores value in word k. A number outside 1 to 31 is a caller fault:
  // asserted, and refused (nothing stored) in release builds.
  void set_state_word(int k, int32_t value);
  void set_state_word(state_word w, int32_t value) { set_state_word(static_cast<int>(w), value); }
  // Stores a 32-bit real in the word (the "project" point of words 26 to 28).
  void set_state_real(state_word w, float value) {
    set_state_word(static_cast<int>(w), std::bit_cast<int32_t>(value));
  }

  // Sets the words that every run starts from (see the table above); the
  // other words keep their values.
  void set_up_for_run();

  static bool is_word_number(int k) { return k >= 1 && k <= state_word_count; }

 private:
  static std::size_t index(int k) { return static_cast<std::size_t>(k - 1); }
  std::array<int32_t, state_word_count> words_{};
};

// Whether a tolerance merge joined nodes of the model's node_count: merged
// numbers run from 1 without gaps, as many as the nodes where no two share
// one; with none yet, nothing is joined. The grid writers and the merge
// phase's measures take the merged coordinates and contacts only then.
[[nodiscard]] inline bool nodes_are_joined(const state_table& state, int64_t node_count) {
  const int32_t merged = state.get_state_word(state_word::merged_node_count);
  return node_count > 0 && merged > 0 && merged != node_count;
}

}  // namespace hf::run
