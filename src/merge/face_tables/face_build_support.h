// What the face-table builders and the measures share: a copy of the node
// coordinates that stays valid while the tables grow, the coordinates as
// merged, the element ranges of the part table,
// a record store that lengthens its slot as records arrive, and the removal
// of the faces two bricks share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "part/options/part_options.h"
#include "part/part_loop/block_part_setup.h"
#include "run/run_context.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/part_records.h"

namespace hf::merge::face_support {

// Word 10 of a face record, bits 0-5: face k is outer.
inline constexpr int32_t face_flag_bits = 63;

// The x, y and z blocks of the node table, copied so that a slot that grows
// (and may move the node table) leaves them valid. Entries the table does not
// hold read 0.
struct node_coordinates {
  std::vector<float> x;
  std::vector<float> y;
  std::vector<float> z;
};
node_coordinates copy_node_coordinates(const run::work_space& ws, int32_t node_count);

// The x, y and z blocks of the node table read where they lie, for a walk
// over many records: no copy of the table. They stay valid until a work-space
// array grows (moved_since tells, and the walk takes them anew); a table
// shorter than 3 N words is copied into `spare` instead, as above.
struct node_coordinate_spans {
  std::span<const float> x;
  std::span<const float> y;
  std::span<const float> z;
  int32_t table_offset = 0;  // of ws_slot::global_nodes when taken; 0 for a copy
  bool moved_since(const run::work_space& ws) const {
    return table_offset != 0 && ws.get_ws_array_offset(run::ws_slot::global_nodes) != table_offset;
  }
};
node_coordinate_spans node_coordinates_in_place(const run::work_space& ws, int32_t node_count, node_coordinates& spare);

// The coordinates of the mesh as merged, which every computation from an
// element's corners takes: after a merge that joined nodes (fewer merged
// numbers than nodes) each node stands at the place of the first node of its
// merged number, the merged node the grid files write; the table itself keeps
// each node's own place, which the next merge starts from. Without joined
// nodes (run::nodes_are_joined) they are the table's coordinates.
node_coordinates copy_merged_node_coordinates(const run::run_context& rc, int32_t node_count);
// As node_coordinates_in_place: the table where it lies when no nodes are
// joined, else the coordinates as merged, copied into `spare`.
node_coordinate_spans merged_node_coordinates_in_place(const run::run_context& rc, int32_t node_count,
                                                       node_coordinates& spare);

// First and last record of part p's elements of one kind (words first_word
// and first_word + 1 of its merge_part_table record); an empty range (last
// below first) for a part the table does not hold.
struct element_range {
  int32_t first = 1;
  int32_t last = 0;
  int32_t size() const { return last >= first ? last - first + 1 : 0; }
};
element_range part_element_range(const run::work_space& ws, int32_t part, int first_word);

// Walks the live bricks of the brick file part by part through the part
// ranges, each read turned when its group votes so (read_next_oriented): visit(part, k,
// record, turned), k numbering the live bricks across the parts; a visit
// that answers false ends the walk. False when a read failed.
template <typename Visit>
bool for_each_live_brick(run::run_context& rc, const node_coordinates& xyz, Visit&& visit) {
  run::brick_record_file& file = rc.scratch.bricks;
  file.rewind();
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  const int32_t workers = run::resolve_thread_count(rc.thread_count);
  int32_t k = 0;
  for (int32_t p = 1; p <= parts; ++p) {
    const element_range range = part_element_range(rc.ws, p, run::first_word(run::part_range::bricks));
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      run::element_record b{};
      int32_t turned = 0;
      do {
        if (file.at_end()) return true;
        if (file.read_next_oriented(b, turned, xyz.x, xyz.y, xyz.z, workers) != run::io_ok) return false;
      } while (b[8] <= 0);
      if (!visit(p, ++k, b, turned)) return true;
    }
  }
  return true;
}

// Output format 2 leaves the elements of material 2 out of the face tables.
inline bool leaves_out_material(const run::run_context& rc, int32_t material) {
  return rc.state.get_state_word(run::state_word::output_format) == 2 && material == 2;
}

// Records of a fixed number of words in one work-space slot, from record 1.
// reserve lengthens the slot (by half again at least, so that the lengthening
// stays linear in the records) and may move arrays; record spans are fetched
// anew after it.
class record_store {
 public:
  record_store(run::work_space& ws, run::ws_slot slot, int words_per_record) : ws_(ws), slot_(slot), words_(words_per_record) {}

  [[nodiscard]] bool reserve(int64_t records);
  std::span<int32_t> record(int64_t n) {  // n from 1, within the slot's length
    return ws_.array(slot_).subspan(static_cast<std::size_t>((n - 1) * words_), static_cast<std::size_t>(words_));
  }
  std::span<int32_t> records(int64_t count) {
    return ws_.array(slot_).first(static_cast<std::size_t>(count * words_));
  }
  std::span<int32_t> table() { return ws_.array(slot_); }
  int64_t capacity() const { return ws_.get_ws_array_length(slot_) / words_; }
  // Sets the slot's length to exactly `records` records.
  [[nodiscard]] bool set_length(int64_t records) { return ws_.resize_ws_array(slot_, records * words_); }

 private:
  run::work_space& ws_;
  run::ws_slot slot_;
  int words_;
};

// Removes the faces two bricks share. bucket(i) is the smallest corner of
// record i (1 to count), or 0 to leave the record out; less and equal compare
// the rest of the keys of two records in one bucket. Within each bucket, the
// records of one key are paired in record order (first with second, third
// with fourth, ...) and remove(i) is called for both of a pair; an odd one
// stays. A counting sort by bucket and a sort within each bucket keep the
// work near linear in count even at nodes of high valence; when the records
// are few beside the nodes (the skin of a large block) one sort of the
// records by bucket and key gives the same pairs without the tables of a
// word a node.
template <typename Bucket, typename Less, typename Equal, typename Remove>
int32_t remove_paired_faces(int32_t count, int32_t node_count, Bucket bucket, Less less, Equal equal, Remove remove) {
  if (count <= 0 || node_count <= 0) return 0;
  if (int64_t{count} * 4 <= node_count) {
    // (bucket, record), taken before any removal changes a bucket.
    std::vector<std::pair<int32_t, int32_t>> order;
    order.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t b = bucket(i);
      if (b >= 1 && b <= node_count) order.emplace_back(b, i);
    }
    std::sort(order.begin(), order.end(), [&](const auto& p, const auto& q) {
      if (p.first != q.first) return p.first < q.first;
      return less(p.second, q.second) || (!less(q.second, p.second) && p.second < q.second);
    });
    int32_t removed = 0;
    for (std::size_t a = 0; a + 1 < order.size();) {
      if (order[a].first == order[a + 1].first && equal(order[a].second, order[a + 1].second)) {
        remove(order[a].second);
        remove(order[a + 1].second);
        removed += 2;
        a += 2;
      } else {
        ++a;
      }
    }
    return removed;
  }
  std::vector<int32_t> start(static_cast<std::size_t>(node_count) + 2, 0);
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t b = bucket(i);
    if (b >= 1 && b <= node_count) ++start[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t n = 1; n < start.size(); ++n) start[n] += start[n - 1];
  std::vector<int32_t> list(static_cast<std::size_t>(start.back()));
  std::vector<int32_t> next(start.begin(), start.end() - 1);
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t b = bucket(i);
    if (b >= 1 && b <= node_count) list[static_cast<std::size_t>(next[static_cast<std::size_t>(b)]++)] = i;
  }
  int32_t removed = 0;
  for (int32_t b = 1; b <= node_count; ++b) {
    const auto first = list.begin() + start[static_cast<std::size_t>(b)];
    const auto last = list.begin() + start[static_cast<std::size_t>(b) + 1];
    if (last - first < 2) continue;
    std::sort(first, last, [&](int32_t i, int32_t j) { return less(i, j) || (!less(j, i) && i < j); });
    for (auto a = first; a + 1 < last;) {
      if (equal(*a, *(a + 1))) {
        remove(*a);
        remove(*(a + 1));
        removed += 2;
        a += 2;
      } else {
        ++a;
      }
    }
  }
  return removed;
}

}  // namespace hf::merge::face_support
