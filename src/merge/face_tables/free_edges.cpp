// Free edges of the merged shells: one sweep over the four-node shells and
// one over the eight-node shells, each visiting every node once through the
// node-to-face index of its own kind and keeping the edges that only one
// shell has; with the display flags, the search input and the expansion of
// solid elements into faces.
#include <algorithm>
#include <array>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "merge/face_tables/free_boundaries.h"
#include "merge/face_tables/node_face_index.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// A candidate edge from the node being swept: the other end and the mark
// (four-node shells: the display product; eight-node shells: the mid-side
// node, negative when the shell is shown).
struct edge_candidate {
  int32_t key;
  int32_t mark;
};

// The shell kind a sweep works on.
struct shell_sweep {
  indexed_face_table table;  // the shells of the kind only, numbered from 1
  bool quadratic = false;
};

int previous_position(int k) { return (k + 3) % 4; }
int next_position(int k) { return (k + 1) % 4; }

// Appends the edges of shell s at node p that start at p, each from its smaller end.
void add_shell_candidates(const shell_sweep& sweep, const free_boundary_input& in, int32_t s, int32_t p,
                          std::vector<edge_candidate>& list) {
  std::array<int32_t, 4> c{};
  if (!mapped_face_corners(sweep.table, s, in.merged, in.merged_limit, c)) return;
  const int k = static_cast<int>(std::find(c.begin(), c.end(), p) - c.begin());
  if (k == 4) return;
  int prev = previous_position(k);
  for (int step = 0; step < 2 && c[static_cast<std::size_t>(prev)] == p; ++step) prev = previous_position(prev);
  int next = next_position(k);
  for (int step = 0; step < 2 && c[static_cast<std::size_t>(next)] == p; ++step) next = next_position(next);
  const std::size_t base = static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(sweep.table.record_words);
  const std::span<const int32_t> words =
      sweep.table.records.subspan(base, static_cast<std::size_t>(sweep.table.record_words));
  const int32_t shown = in.flags.mark(words[sweep.quadratic ? 8 : 4]);
  const int32_t cp = c[static_cast<std::size_t>(prev)];
  const int32_t cn = c[static_cast<std::size_t>(next)];
  // The mid-side node between corner positions j-1 and j lies in word 2j
  // (word 8 for j = 0), counting positions from 0 and words from 1.
  const auto mid_side = [&](int between_j) -> int32_t {
    const int32_t node = words[static_cast<std::size_t>((2 * between_j + 7) % 8)];
    if (node < 1 || node > static_cast<int64_t>(in.merged.size())) return 0;
    const int32_t m = in.merged[static_cast<std::size_t>(node - 1)];
    return shown == 1 ? -m : m;
  };
  if (p < cp) list.push_back({cp, sweep.quadratic ? mid_side(prev + 1) : shown});
  if (p < cn && cn != cp) list.push_back({cn, sweep.quadratic ? mid_side(next) : shown});
}

// Removes every edge that two or more shells share (key set to 0).
void drop_shared_edges(std::vector<edge_candidate>& list) {
  std::sort(list.begin(), list.end(), [](const edge_candidate& a, const edge_candidate& b) { return a.key < b.key; });
  std::size_t run_start = 0;
  for (std::size_t e = 1; e <= list.size(); ++e) {
    if (e < list.size() && list[e].key == list[run_start].key) continue;
    if (e - run_start > 1) {
      for (std::size_t r = run_start; r < e; ++r) list[r].key = 0;
    }
    run_start = e;
  }
}

void sweep_shells(const shell_sweep& sweep, const free_boundary_input& in, std::vector<int32_t>& pairs) {
  if (sweep.table.count <= 0) return;
  const node_face_index index = build_node_face_index(sweep.table, indexed_face_table{}, in.merged, in.merged_limit);
  std::vector<char> handled(static_cast<std::size_t>(in.merged_limit) + 1, 0);
  std::vector<edge_candidate> list;
  std::array<int32_t, 4> c{};
  for (int32_t s = 1; s <= sweep.table.count; ++s) {
    if (!mapped_face_corners(sweep.table, s, in.merged, in.merged_limit, c)) continue;
    for (const int32_t p : c) {
      if (handled[static_cast<std::size_t>(p)] != 0) continue;
      list.clear();
      for (const int32_t f : index.faces_of(p)) add_shell_candidates(sweep, in, f, p, list);
      drop_shared_edges(list);
      for (const edge_candidate& e : list) {
        if (e.key == 0) continue;
        if (!sweep.quadratic) {
          if (e.mark != 1) continue;
          pairs.insert(pairs.end(), {p, e.key});
        } else if (e.mark < 0) {
          pairs.insert(pairs.end(), {p, -e.mark, -e.mark, e.key});
        }
      }
      handled[static_cast<std::size_t>(p)] = 1;
    }
  }
}

}  // namespace

int32_t face_display_flags::mark(int32_t packed_word) const {
  const int64_t m = packed_material(packed_word);
  const int64_t p = packed_part(packed_word);
  const int64_t material_word = (m - 1) * run::material_header_words + run::material_display_word - 1;
  const int64_t part_word = (p - 1) * run::part_range_words + run::part_display_word - 1;
  if (m < 1 || material_word >= static_cast<int64_t>(material_headers.size())) return 0;
  if (p < 1 || p > part_count || part_word >= static_cast<int64_t>(part_ranges.size())) return 0;
  return material_headers[static_cast<std::size_t>(material_word)] * part_ranges[static_cast<std::size_t>(part_word)];
}

bool face_display_flags::is_shown(int32_t packed_word) const {
  const int64_t m = packed_material(packed_word);
  const int64_t p = packed_part(packed_word);
  const int64_t material_word = (m - 1) * run::material_header_words + run::material_display_word - 1;
  const int64_t part_word = (p - 1) * run::part_range_words + run::part_display_word - 1;
  if (m < 1 || material_word >= static_cast<int64_t>(material_headers.size())) return false;
  if (p < 1 || p > part_count || part_word >= static_cast<int64_t>(part_ranges.size())) return false;
  return material_headers[static_cast<std::size_t>(material_word)] == 1 &&
         part_ranges[static_cast<std::size_t>(part_word)] == 1;
}

std::vector<int32_t> free_edge_pairs(const free_boundary_input& in) {
  std::vector<int32_t> pairs;
  // Records first+1 .. last of a table of `words`-word records, cut to what it holds.
  const auto run_of = [](std::span<const int32_t> table, int words, int32_t first, int32_t last) {
    const int64_t held = static_cast<int64_t>(table.size()) / words;
    const int64_t end = std::clamp<int64_t>(last, 0, held);
    const int64_t begin = std::clamp<int64_t>(first, 0, end);
    return table.subspan(static_cast<std::size_t>(begin * words), static_cast<std::size_t>((end - begin) * words));
  };
  const std::span<const int32_t> shells =
      run_of(in.face_table, face_record_words, in.solid_face_count, in.face_record_count);
  const std::span<const int32_t> quadratic_shells = run_of(in.quadratic_face_table, quadratic_face_record_words,
                                                           in.quadratic_shell_offset, in.quadratic_record_count);
  sweep_shells({linear_faces(shells, static_cast<int32_t>(shells.size() / face_record_words)), false}, in, pairs);
  sweep_shells({quadratic_faces(quadratic_shells,
                                static_cast<int32_t>(quadratic_shells.size() / quadratic_face_record_words)),
                true},
               in, pairs);
  return pairs;
}

bool expand_hex_faces(std::span<int32_t> rows, int32_t& count) {
  if (count <= 0) return true;
  if (static_cast<int64_t>(rows.size()) < int64_t{24} * count) return false;
  // Corner positions (from 1) of faces 1..6, in the order they are written.
  constexpr std::array<std::array<int, 4>, 6> faces{{
      {1, 4, 3, 2}, {5, 6, 7, 8}, {2, 3, 7, 6}, {1, 5, 8, 4}, {1, 2, 6, 5}, {3, 4, 8, 7}}};
  for (int64_t e = count; e >= 1; --e) {
    std::array<int32_t, 8> corners{};
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(8 * (e - 1)), 8, corners.begin());
    for (int f = 0; f < 6; ++f) {
      const int64_t row = 6 * e - f;  // face 1 to row 6e, ..., face 6 to row 6e-5
      for (int c = 0; c < 4; ++c) {
        rows[static_cast<std::size_t>(4 * (row - 1) + c)] =
            corners[static_cast<std::size_t>(faces[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)] - 1)];
      }
    }
  }
  count *= 6;
  return true;
}

free_boundary_input merged_free_boundary_input(merge_context& mc) {
  run::work_space& ws = mc.rc.ws;
  const node_table_view nodes = global_node_table(mc.rc);
  free_boundary_input in;
  in.face_table = ws.array(run::ws_slot::merge_face_table);
  in.quadratic_face_table = ws.array(run::ws_slot::merge_quadratic_face_table);
  in.solid_face_count = mc.faces.solid_face_count;
  in.face_record_count = mc.faces.face_record_count;
  in.quadratic_shell_offset = mc.faces.quadratic_shell_offset;
  in.quadratic_record_count = mc.faces.quadratic_record_count;
  if (nodes.node_count > 0) in.merged = nodes.block(3);
  in.merged_limit = nodes.node_count;
  in.flags.material_headers = ws.array(run::ws_slot::material_headers);
  in.flags.part_ranges = ws.array(run::ws_slot::part_ranges);
  in.flags.part_count = mc.rc.state.get_state_word(run::state_word::parts_started);
  return in;
}

void find_free_edges(merge_context& mc, int32_t& free_edge_count) {
  const std::vector<int32_t> pairs = free_edge_pairs(merged_free_boundary_input(mc));
  free_edge_count = 0;
  if (pairs.empty()) {
    run::write_message(mc.rc.io, " warning - no free edges");
    return;
  }
  run::work_space& ws = mc.rc.ws;
  const auto needed = static_cast<int64_t>(pairs.size());
  if (ws.get_ws_array_length(run::ws_slot::picture_items) < needed &&
      !ws.resize_ws_array(run::ws_slot::picture_items, needed)) {
    return;
  }
  std::ranges::copy(pairs, ws.array(run::ws_slot::picture_items).begin());
  free_edge_count = static_cast<int32_t>(pairs.size() / 2);
}

}  // namespace hf::merge
