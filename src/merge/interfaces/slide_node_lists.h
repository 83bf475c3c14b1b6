// Sliding-interface node lists: for every sliding interface the distinct
// nodes of its slave side and of its master side and the faces (segments) of
// each side, built on demand into ws_slot::slide_segments from the interface faces of the
// unit-8 records and the interface node records of unit 18. The tolerance
// merge reads them to keep the two sides of an interface apart; the
// interface pictures read them to mark a side.
//
// ws_slot::slide_segments (ws_slot::slide_segments), N interfaces, all 32-bit integers:
//   WORDS                     CONTENT
//   1 .. 6(N+1)               slide_interface_header, 6 words an interface:
//                               1 distinct slave nodes   2 distinct master nodes
//                               3 slave faces            4 master faces
//                               5 first slave-area position of its list
//                               6 first master-area position of its list
//                             entry N+1 holds only words 5, 6: L+1 and M+1
//   next L words              slave area: the slave lists one after another
//   next M words              master area
//   last word                 the interface count N the lists were built for
// A side gets 4 words a face plus 1 a node record counted for it; its list
// holds its distinct nodes in order of first appearance, then zeros.
#pragma once

#include <cstdint>
#include <span>

#include "merge/merge_context.h"
#include "run/run_context.h"

namespace hf::merge {

inline constexpr int slide_header_words = 6;
// Record word 5 of a unit-8 record that is a sliding-interface face.
inline constexpr int32_t slide_face_record_kind = -2;
// Kinds (word 7) of the unit-18 interface node records.
inline constexpr int32_t slide_node_record_kind = 41;        // node of a node-based interface
inline constexpr int32_t slide_line_slave_record_kind = 43;  // slave node of a 1-D slide line
inline constexpr int32_t slide_line_master_record_kind = 44; // master node of a 1-D slide line

// Offsets from the start of ws_slot::slide_segments (0 its first word) of the three areas.
struct slide_area_starts {
  int32_t header = 0;
  int32_t slave = 0;   // 6(N+1)
  int32_t master = 0;  // 6(N+1) + L
};

// Read access to built lists. Valid until the next call that may move
// work-space arrays. An empty view (interface_count 0) when ws_slot::slide_segments holds no
// consistent lists.
class slide_node_lists_view {
 public:
  slide_node_lists_view() = default;
  slide_node_lists_view(std::span<const int32_t> words, int32_t interface_count);

  int32_t interface_count() const { return count_; }
  slide_area_starts starts() const { return starts_; }
  // The distinct nodes of side slave / master of interface k (1 to the
  // count); empty for another k.
  std::span<const int32_t> slave_nodes(int32_t k) const;
  std::span<const int32_t> master_nodes(int32_t k) const;
  int32_t slave_face_count(int32_t k) const { return header_word(k, 3); }
  int32_t master_face_count(int32_t k) const { return header_word(k, 4); }

 private:
  int32_t header_word(int32_t k, int w) const;
  std::span<const int32_t> list(int32_t k, int count_word, int position_word, int32_t area_start) const;

  std::span<const int32_t> words_;
  int32_t count_ = 0;
  slide_area_starts starts_;
};

// The lists as ws_slot::slide_segments holds them now (see slide_node_lists_view).
[[nodiscard]] slide_node_lists_view slide_node_lists(const run::work_space& ws);

// When there is an interface and `built` is 0 (or ws_slot::slide_segments was built for
// another interface count), builds the lists, prints the summary and sets
// `built` to 1; otherwise does nothing. False when the work space ran out or
// a record could not be read (reported; the run has ended).
[[nodiscard]] bool ensure_slide_node_lists(run::run_context& rc, int32_t& built);
// The same with the merge phase's built flag.
[[nodiscard]] bool ensure_slide_node_lists(merge_context& mc);

// Builds ws_slot::slide_segments from the records and writes " Slide Interface Summary" with a
// pair of lines per interface. Does not touch any built flag. False as above.
[[nodiscard]] bool build_slide_node_lists(run::run_context& rc);

}  // namespace hf::merge
