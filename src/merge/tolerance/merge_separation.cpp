// What keeps nodes of the tolerance merge apart or marks them for it: the
// surface-merge candidates read from the element lists, the sliding-interface
// sides of the nodes and the node-set pairs of "mns".
#include "merge/tolerance/merge_separation.h"

#include <algorithm>
#include <array>

#include "merge/face_tables/brick_faces.h"
#include "merge/face_tables/face_tables.h"
#include "merge/interfaces/slide_node_lists.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/node_sets/node_set_store.h"
#include "part/completion/block_copy.h"
#include "run/run_context.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// The face of each flag bit b (value 2^(b-1)) of a solid: positions of its
// nodes in the element record, from 1.
constexpr int solid_face_count = 6;
constexpr std::array<std::array<int, 4>, solid_face_count> brick_faces{{
    {2, 3, 7, 6}, {4, 1, 5, 8}, {3, 4, 8, 7}, {1, 2, 6, 5}, {5, 6, 7, 8}, {4, 3, 2, 1},
}};

constexpr float interface_merges_flag = 1.0f;

// Writes exactly 1, the value merge_nodes_by_tolerance tests for when it picks bucketed nodes or
// turns a mark into -p. A node number of 0, a negative one or one past the end of flags is
// ignored, so callers pass record words unchecked.
void flag_node(std::span<int32_t> flags, int32_t n) {
  if (n >= 1 && static_cast<std::size_t>(n) <= flags.size()) flags[static_cast<std::size_t>(n - 1)] = 1;
}

// How many records part p takes from the list whose range starts at word w.
int32_t range_length(std::span<const int32_t> part_table, int32_t p, int w) {
  // A part's words w and w+1 hold its first and last record, both included: for p = 2 and w = 1
  // they sit at part_range_words and part_range_words + 1. A range 5..7 gives 3 records; a last
  // below the first gives 0, as does a part beyond the table.
  const std::size_t at = static_cast<std::size_t>(p - 1) * run::part_range_words + static_cast<std::size_t>(w - 1);
  if (at + 1 >= part_table.size()) return 0;
  return std::max(part_table[at + 1] - part_table[at] + 1, 0);
}

// Reads a list part by part: each part takes as many records as its range
// counts, a record that is not live being passed over without being counted.
// read(record) reads the next record and answers its status; live(record)
// and mark(record) judge and flag it. At most total records are read.
template <typename Record, typename Read, typename Live, typename Mark>
int walk_part_ranges(std::span<const int32_t> part_table, int32_t part_count, int range_word, int64_t total,
                     bool count_every_record, Read read, Live live, Mark mark) {
  // Counted across all parts: the reader never seeks to a part's start, so each part goes on where
  // the one before it stopped and the records have to lie in part order.
  int64_t read_so_far = 0;
  Record record{};
  for (int32_t p = 1; p <= part_count; ++p) {
    const int32_t wanted = range_length(part_table, p, range_word);
    int32_t taken = 0;
    while (taken < wanted && read_so_far < total) {
      bool more = true;
      if (const int status = read(record, more); status != 0) return status;
      // The end of the list is a normal finish, not a failure, and the record of that last call is
      // neither judged nor marked.
      if (!more) return 0;
      ++read_so_far;
      const bool is_live = live(record);
      if (is_live) mark(record);
      // A part with a range of 3 that meets live, dead, live, live reads four records, so the next
      // part starts at the fifth. With count_every_record the dead one uses up a place and the
      // part stops after three.
      if (is_live || count_every_record) ++taken;
    }
  }
  return 0;
}

}  // namespace

// Goes through five element lists in turn, each rewound first because the walk reads from the
// current position. Flags are only ever set, so the caller clears them beforehand; a failed read
// returns at once and leaves the flags set so far.
int mark_stp_candidate_nodes(merge_context& mc, std::span<int32_t> flags, std::span<const int32_t> part_table,
                             int32_t part_count) {
  run::run_context& rc = mc.rc;
  run::scratch_record_files& files = rc.scratch;

  if (files.bricks.size() > 0) {
    files.bricks.rewind();
    const int status = walk_part_ranges<run::element_record>(
        part_table, part_count, run::first_word(run::part_range::bricks), files.bricks.size(), false,
        [&](run::element_record& r, bool&) { return files.bricks.read_next(r); },
        [](const run::element_record& r) { return r[8] > 0; },
        [&](const run::element_record& r) {
          // Words 0..7 hold the nodes, word 8 decides liveness and word 9 has one bit a face. A
          // value of 5 selects faces 0 and 2, which flags the nodes at positions 2, 3, 4, 6, 7 and
          // 8. A solid without face bits flags nothing.
          for (int b = 0; b < solid_face_count; ++b) {
            if ((r[9] & (1 << b)) == 0) continue;
            for (int at : brick_faces[static_cast<std::size_t>(b)]) flag_node(flags, r[static_cast<std::size_t>(at - 1)]);
          }
        });
    if (status != 0) return status;
  }
  if (files.shells.size() > 0) {
    files.shells.rewind();
    const int status = walk_part_ranges<run::shell_record>(
        part_table, part_count, run::first_word(run::part_range::shell_records), files.shells.size(), true,
        [&](run::shell_record& r, bool&) { return files.shells.read_next(r); },
        [](const run::shell_record& r) { return r[4] > 0; },
        [&](const run::shell_record& r) {
          for (std::size_t k = 0; k < 4; ++k) flag_node(flags, r[k]);
        });
    if (status != 0) return status;
  }
  const beam_record_reader& beams = mc.faces.beams;
  // Beams come through two callbacks that may be unset, in which case they are passed over.
  if (beams.rewind && beams.read_next && rc.counts.beam_count > 0) {
    beams.rewind();
    using beam_words = std::array<int32_t, 4>;
    const int status = walk_part_ranges<beam_words>(
        part_table, part_count, run::first_word(run::part_range::beams), INT64_MAX, false,
        [&](beam_words& r, bool& more) {
          // The walk is given no real total for beams, so this answer is what ends it when the
          // beams run out before the ranges are filled.
          more = beams.read_next(r);
          return 0;
        },
        [](const beam_words& r) { return r[3] > 0; },
        [&](const beam_words& r) {
          for (std::size_t k = 0; k < 3; ++k) flag_node(flags, r[k]);
        });
    if (status != 0) return status;
  }
  if (files.quadratic_bricks.size() > 0) {
    files.quadratic_bricks.rewind();
    const int status = walk_part_ranges<run::quadratic_element_record>(
        part_table, part_count, run::first_word(run::part_range::quadratic_bricks), files.quadratic_bricks.size(), false,
        [&](run::quadratic_element_record& r, bool&) { return files.quadratic_bricks.read_next(r); },
        [](const run::quadratic_element_record& r) { return r[20] > 0; },
        [&](const run::quadratic_element_record& r) {
          // Same scheme as the eight-node solids, with the twenty nodes in words 0..19, liveness
          // in word 20 and the face bits in word 21.
          for (int b = 0; b < solid_face_count; ++b) {
            if ((r[21] & (1 << b)) == 0) continue;
            for (int at : twenty_node_faces[0][static_cast<std::size_t>(b)]) {
              flag_node(flags, r[static_cast<std::size_t>(at - 1)]);
            }
          }
        });
    if (status != 0) return status;
  }
  if (files.quadratic_shells.size() > 0) {
    files.quadratic_shells.rewind();
    const int status = walk_part_ranges<run::quadratic_shell_fields>(
        part_table, part_count, run::first_word(run::part_range::quadratic_shells), files.quadratic_shells.size(), false,
        [&](run::quadratic_shell_fields& r, bool&) { return files.quadratic_shells.read_next(r); },
        [](const run::quadratic_shell_fields& r) { return r.material > 0; },
        [&](const run::quadratic_shell_fields& r) {
          for (int32_t n : r.nodes) flag_node(flags, n);
        });
    if (status != 0) return status;
  }
  return 0;
}

// A mark does not forbid a merge by itself. It makes the node special, so that the bucket search
// runs class_conflicts before joining it to a class or another node to its class.
void mark_sliding_interface_nodes(const run::work_space& ws, const slide_node_lists_view& lists,
                                  std::span<int32_t> flags) {
  for (int32_t k = 1; k <= lists.interface_count(); ++k) {
    if (slide_interface_word(ws, k, slide_merge_flag_word) == interface_merges_flag) continue;
    for (int32_t n : lists.slave_nodes(k)) flag_node(flags, n);
    for (int32_t n : lists.master_nodes(k)) flag_node(flags, n);
  }
}

interface_side_index::interface_side_index(const slide_node_lists_view& lists, int32_t node_count) {
  const auto n = static_cast<std::size_t>(std::max(node_count, 0));
  first_.assign(n + 1, 0);
  // Run twice, to count and then to fill. Both passes must visit the same entries, so the filter
  // on empty sides lives here and not in the visitors.
  auto each_side = [&](auto&& visit) {
    for (int32_t k = 1; k <= lists.interface_count(); ++k) {
      const std::span<const int32_t> slave = lists.slave_nodes(k);
      const std::span<const int32_t> master = lists.master_nodes(k);
      if (slave.empty() || master.empty()) continue;
      for (int32_t node : slave) visit(node, 2 * k);
      for (int32_t node : master) visit(node, 2 * k + 1);
    }
  };
  // Counting sort of the (node, side) entries by node.
  each_side([&](int32_t node, int32_t) {
    if (node >= 1 && static_cast<std::size_t>(node) <= n) ++first_[static_cast<std::size_t>(node)];
  });
  // Turns counts into end positions. With three nodes, two entries for node 1 and one for node 3,
  // {0, 2, 0, 1} becomes {0, 2, 2, 3}, and node 2 gets the empty range 2..2.
  for (std::size_t i = 1; i <= n; ++i) first_[i] += first_[i - 1];
  sides_.assign(static_cast<std::size_t>(first_[n]), 0);
  // Filling advances a copy of the start positions, since sides_of still needs first_ unchanged.
  std::vector<int32_t> cursor(first_.begin(), first_.end() - 1);
  each_side([&](int32_t node, int32_t side) {
    if (node >= 1 && static_cast<std::size_t>(node) <= n) {
      sides_[static_cast<std::size_t>(cursor[static_cast<std::size_t>(node - 1)]++)] = side;
    }
  });
}

// The span points into sides_ and lasts only as long as the index. A default-built index has an
// empty first_, so every node gets an empty span.
std::span<const int32_t> interface_side_index::sides_of(int32_t node) const {
  if (node < 1 || static_cast<std::size_t>(node) >= first_.size()) return {};
  const auto begin = static_cast<std::size_t>(first_[static_cast<std::size_t>(node - 1)]);
  const auto end = static_cast<std::size_t>(first_[static_cast<std::size_t>(node)]);
  return std::span<const int32_t>(sides_).subspan(begin, end - begin);
}

bool interface_side_index::on_opposite_sides(int32_t a, int32_t b) const {
  const std::span<const int32_t> of_b = sides_of(b);
  if (of_b.empty()) return false;
  for (int32_t side : sides_of(a)) {
    // The two sides of an interface differ only in the lowest bit: interface 3 has slave side 6
    // and master side 7, and 6 ^ 1 = 7. The test therefore never matches sides of different
    // interfaces.
    if (std::find(of_b.begin(), of_b.end(), side ^ 1) != of_b.end()) return true;
  }
  return false;
}

// Only node numbers and flags are kept, no spans into the work space, so the caller can size its
// arrays and take its views after this and then call apply().
bool node_set_pair_flags::collect(run::work_space& ws, std::span<const node_set_pair_names> pairs) {
  members_.clear();
  // Pairs beyond max_node_set_pairs are ignored, which keeps the sets array and the flag bits in
  // range.
  pair_count_ = static_cast<int32_t>(std::min<std::size_t>(pairs.size(), max_node_set_pairs));
  // Every set is looked up (created when missing) before any is walked, as
  // a creation may move the arrays.
  std::array<std::array<int32_t, 2>, max_node_set_pairs> sets{};
  for (int32_t s = 1; s <= pair_count_; ++s) {
    const node_set_pair_names& pair = pairs[static_cast<std::size_t>(s - 1)];
    // A pair with a blank name keeps its number s, so later pairs keep their flag bits; its
    // entries stay 0 and the second loop passes it over.
    if (run::trimmed_length(pair.first) == 0 || run::trimmed_length(pair.second) == 0) continue;
    int32_t first_cell = 0;
    if (!find_or_add_node_set(ws, pair.first, sets[static_cast<std::size_t>(s - 1)][0], first_cell)) return false;
    if (!find_or_add_node_set(ws, pair.second, sets[static_cast<std::size_t>(s - 1)][1], first_cell)) return false;
  }
  for (int32_t s = 1; s <= pair_count_; ++s) {
    const std::array<int32_t, 2>& pair = sets[static_cast<std::size_t>(s - 1)];
    if (pair[0] == 0) continue;
    // Pair 1 gets bits 31 and 16 counted from the lowest, pair 15 bits 17 and 2, so the first-set
    // and second-set flags never overlap.
    const std::array<int32_t, 2> flags{first_set_flag(s), second_set_flag(s)};
    for (std::size_t side = 0; side < 2; ++side) {
      // A node in both sets, or in sets of several pairs, gets one entry for each; apply()
      // combines them.
      for (int32_t node : node_set_nodes(ws, pair[side])) members_.push_back({node, flags[side]});
    }
  }
  return true;
}

void node_set_pair_flags::apply(std::span<int32_t> flag_words) const {
  for (const member& m : members_) {
    if (m.node >= 1 && static_cast<std::size_t>(m.node) <= flag_words.size()) {
      // Or-ing keeps the flags of a node's other sets, so the words must be zeroed before the
      // call, as merge_nodes_by_tolerance does.
      flag_words[static_cast<std::size_t>(m.node - 1)] |= m.flag;
    }
  }
}

}  // namespace hf::merge
