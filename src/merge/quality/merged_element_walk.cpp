// The element and super-block walks of the merged model for the measure and
// selection commands. The bricks go in blocks: the walk reads a block's
// records, the workers measure its bricks (each brick's values depend on its
// corners alone), and the items are handed over in walk order, so any count
// of workers gives the same items.
#include "merge/quality/merged_element_walk.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <span>
#include <vector>

#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/face_tables/face_build_support.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

using part::measure_code;

struct walk_context {
  merge_context& mc;
  measure_code code;
  change_values change;
  const merged_item_visitor& visit;
  // The node table read where it lies (a short table is copied into spare):
  // the coordinates the brick groups vote on, with the stand-ins of a merge.
  face_support::node_coordinates spare;
  face_support::node_coordinate_spans table;
  // The coordinates the items are measured on, those of the mesh as merged:
  // the table itself while no nodes are joined.
  face_support::node_coordinates merged_spare;
  face_support::node_coordinate_spans xyz;
  // The first node of each node's merged number (node_of[n] for node n),
  // so that the corners of a brick that a merge joined carry one number:
  // the warpage gives a face that repeats a number 0, not the angle of a
  // triangle of no area. Empty while no nodes are joined.
  std::vector<int32_t> node_of;
  int32_t node_count = 0;
  int32_t part_count = 0;
  int32_t thread_count = 1;
};

// The smallest node of each merged number, so that the shell and brick
// corners that one merge joined name one node.
std::vector<int32_t> first_node_of_merged_number(const run::work_space& ws, int32_t node_count) {
  std::vector<int32_t> map(static_cast<std::size_t>(node_count) + 1, 0);
  const std::span<const int32_t> table = ws.array(run::ws_slot::global_nodes);
  std::vector<int32_t> first(static_cast<std::size_t>(node_count) + 1, 0);
  for (int32_t n = 1; n <= node_count; ++n) {
    const std::size_t at = 3 * static_cast<std::size_t>(node_count) + static_cast<std::size_t>(n - 1);
    const int32_t m = at < table.size() ? table[at] : 0;
    map[static_cast<std::size_t>(n)] = m;
    if (m >= 1 && m <= node_count && first[static_cast<std::size_t>(m)] == 0) first[static_cast<std::size_t>(m)] = n;
  }
  for (int32_t n = 1; n <= node_count; ++n) {
    const int32_t m = map[static_cast<std::size_t>(n)];
    map[static_cast<std::size_t>(n)] = (m >= 1 && m <= node_count) ? first[static_cast<std::size_t>(m)] : n;
  }
  return map;
}

bool part_is_shown(const run::work_space& ws, int32_t p) {
  int32_t flag = 1;
  if (!part::read_slot_word(ws, run::ws_slot::part_ranges, int64_t{run::part_range_words} * (p - 1) +
                                                              run::part_display_word, flag)) {
    return true;
  }
  return flag != 0;
}

bool material_is_shown(const run::work_space& ws, int32_t m) {
  int32_t flag = 1;
  if (!part::read_slot_word(ws, run::ws_slot::material_headers,
                            run::material_word_position(run::material_header_words, m, run::material_display_word),
                            flag)) {
    return true;
  }
  return flag != 0;
}

float material_property(const run::work_space& ws, int32_t m, int w) {
  float v = 0.0f;
  if (!part::read_slot_real(ws, run::ws_slot::material_properties,
                            run::material_word_position(run::material_property_words, m, w), v)) {
    return 0.0f;
  }
  return v;
}

bool gather_hex(const walk_context& w, std::span<const int32_t> nodes, part::hex_corners& e) {
  // The corners are checked first, so that the loads that follow do not
  // wait on one another's branches.
  std::array<std::size_t, 8> at{};
  bool inside = true;
  for (std::size_t c = 0; c < 8; ++c) {
    const int32_t n = nodes[c];
    const bool listed = n >= 1 && n <= w.node_count;
    inside = inside && listed;
    at[c] = listed ? static_cast<std::size_t>(n) - 1 : 0;
    e.nodes[c] = listed && !w.node_of.empty() ? w.node_of[static_cast<std::size_t>(n)] : n;
  }
  if (!inside) return false;
  for (std::size_t c = 0; c < 8; ++c) e.x[c] = w.xyz.x[at[c]];
  for (std::size_t c = 0; c < 8; ++c) e.y[c] = w.xyz.y[at[c]];
  for (std::size_t c = 0; c < 8; ++c) e.z[c] = w.xyz.z[at[c]];
  return true;
}

// The bricks a block holds at most (about 14 MB of values): few blocks, as
// the workers start anew for each, and on a loaded machine a start costs
// as much as measuring some thousand bricks.
constexpr std::size_t measured_block_bricks = 131072;
// The bricks a worker's share of a block holds at most, so that the values
// measured stay in its cache until they are visited.
constexpr std::size_t cached_block_bricks = 8192;
// Fewer bricks than this a worker are measured on fewer workers.
constexpr std::size_t least_bricks_per_worker = 4096;
// How many bricks ahead of the one measured its corners are fetched.
constexpr std::size_t prefetch_bricks_ahead = 16;

void prefetch_corners(const walk_context& w, const std::array<int32_t, 8>& nodes) {
  // Corners 2, 3, 6 and 7 of a block's brick follow 1, 4, 5 and 8 in the
  // node order, mostly within their cache line.
  for (const std::size_t c : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{7}}) {
    const int32_t n = nodes[c];
    if (n < 1 || n > w.node_count) continue;
    const auto i = static_cast<std::size_t>(n) - 1;
    __builtin_prefetch(w.xyz.x.data() + i);
    __builtin_prefetch(w.xyz.y.data() + i);
    __builtin_prefetch(w.xyz.z.data() + i);
  }
}

// The values of bricks [first, last) of a block; a brick with a corner
// outside the node table gets none.
void measure_bricks(const walk_context& w, std::span<const std::array<int32_t, 8>> nodes,
                    std::span<part::element_values> values, std::size_t first, std::size_t last) {
  part::hex_corners corners;
  for (std::size_t b = first; b < last; ++b) {
    if (b + prefetch_bricks_ahead < last) prefetch_corners(w, nodes[b + prefetch_bricks_ahead]);
    part::element_values& v = values[b];
    if (!gather_hex(w, nodes[b], corners)) {
      v.count = 0;
      continue;
    }
    part::brick_measure_values(w.code, corners, v);
  }
}

// Measures the block's bricks on the workers, then visits them in order.
void measure_and_visit_block(walk_context& w, std::span<const std::array<int32_t, 8>> nodes,
                             std::span<part::element_values> values) {
  const std::size_t n = nodes.size();
  const auto most = static_cast<std::size_t>(w.thread_count);
  const auto workers = static_cast<int32_t>(std::clamp<std::size_t>(n / least_bricks_per_worker, 1, most));
  run::for_each_row_chunk(workers, workers, 1, [&](int32_t first, int32_t last) {
    for (int32_t k = first; k < last; ++k) {
      const std::size_t from = n * static_cast<std::size_t>(k) / static_cast<std::size_t>(workers);
      const std::size_t to = n * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(workers);
      measure_bricks(w, nodes, values, from, to);
    }
  });
  merged_item item;
  for (std::size_t b = 0; b < n; ++b) {
    if (values[b].count <= 0) continue;
    item.nodes = nodes[b];
    item.values = values[b];
    w.visit(item);
  }
}

bool walk_brick_records(walk_context& w) {
  run::run_context& rc = w.mc.rc;
  run::work_space& ws = rc.ws;
  const std::size_t most =
      std::min(measured_block_bricks, cached_block_bricks * static_cast<std::size_t>(std::max(w.thread_count, 1)));
  const std::size_t block =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(rc.counts.brick_count, 1)), 1, most);
  std::vector<std::array<int32_t, 8>> nodes;
  nodes.reserve(block);
  std::vector<part::element_values> values(block);
  const auto flush = [&] {
    measure_and_visit_block(w, nodes, std::span<part::element_values>(values).first(nodes.size()));
    nodes.clear();
    // A visit that grew the work space moved the node table.
    if (w.table.moved_since(ws)) w.table = face_support::node_coordinates_in_place(ws, w.node_count, w.spare);
    if (w.xyz.moved_since(ws)) {
      w.xyz = face_support::merged_node_coordinates_in_place(rc, w.node_count, w.merged_spare);
    }
  };
  // The display flags of the last part and material met: the bricks of a
  // part come together, mostly of one material.
  int32_t flagged_material = 0;
  bool material_shown = false;
  run::brick_record_file& file = rc.scratch.bricks;
  file.rewind();
  for (int32_t p = 1; p <= w.part_count; ++p) {
    const face_support::element_range range =
        face_support::part_element_range(ws, p, run::first_word(run::part_range::bricks));
    const bool part_shown = part_is_shown(ws, p);
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      run::element_record e{};
      int32_t turned = 0;
      do {
        if (file.at_end()) {
          flush();
          return true;
        }
        if (file.read_next_oriented(e, turned, w.table.x, w.table.y, w.table.z, w.thread_count) != run::io_ok) {
          return false;
        }
      } while (e[8] <= 0);
      if (e[8] != flagged_material || flagged_material == 0) {
        flagged_material = e[8];
        material_shown = material_is_shown(ws, e[8]);
      }
      if (!part_shown || !material_shown) continue;
      std::array<int32_t, 8>& corners = nodes.emplace_back();
      std::copy_n(e.begin(), 8, corners.begin());
      if (nodes.size() == block) flush();
    }
  }
  flush();
  return true;
}

bool walk_shell_records(walk_context& w) {
  if (part::is_volume_change(w.code) || part::is_length_change(w.code)) return true;
  run::work_space& ws = w.mc.rc.ws;
  run::record_file<run::shell_record>& file = w.mc.rc.scratch.shells;
  const std::vector<int32_t> node_of = first_node_of_merged_number(ws, w.node_count);
  file.rewind();
  for (int32_t p = 1; p <= w.part_count; ++p) {
    const face_support::element_range range =
        face_support::part_element_range(ws, p, run::first_word(run::part_range::shell_records));
    const bool shown = part_is_shown(ws, p);
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      if (file.at_end()) return true;
      run::shell_record s{};
      if (file.read_next(s) != run::io_ok) return false;
      if (!shown || s[4] <= 0 || !material_is_shown(ws, s[4])) continue;
      float t = std::bit_cast<float>(s[6]);
      if (!(t > 0.0f)) {
        t = 0.25f * (material_property(ws, s[4], 10) + material_property(ws, s[4], 11) +
                     material_property(ws, s[4], 12) + material_property(ws, s[4], 13));
      }
      if (!(t > 0.0f)) t = 1.0f;
      merged_item item;
      item.kind = merged_item_kind::shell;
      part::quad_corners q;
      bool inside = true;
      for (std::size_t c = 0; c < 4 && inside; ++c) {
        const int32_t n = s[c];
        inside = n >= 1 && n <= w.node_count;
        if (!inside) break;
        const int32_t m = node_of[static_cast<std::size_t>(n)];
        const auto i = static_cast<std::size_t>(m - 1);
        q.x[c] = w.xyz.x[i];
        q.y[c] = w.xyz.y[i];
        q.z[c] = w.xyz.z[i];
        q.nodes[c] = m;
        item.nodes[c] = m;
      }
      if (!inside) continue;
      item.values = part::quad_measure_values(w.code, q, t / 2.0f, false);
      if (item.values.count > 0) w.visit(item);
    }
  }
  return true;
}

// One structured super block: bounds and the number of the node before its first.
struct super_block {
  int32_t i1, i2, j1, j2, k1, k2;
  int64_t offset;
  int64_t ni() const { return int64_t{i2} - i1 + 1; }
  int64_t nj() const { return int64_t{j2} - j1 + 1; }
  int64_t nk() const { return int64_t{k2} - k1 + 1; }
  int64_t node(int64_t i, int64_t j, int64_t k) const {
    return offset + ((k - k1) * nj() + (j - j1)) * ni() + (i - i1) + 1;
  }
};

template <typename Visit>
void for_each_super_block(walk_context& w, Visit visit_block) {
  int64_t offset = 0;
  for (int32_t b = 1;; ++b) {
    const std::optional<io::super_block_bounds> v = io::find_block_record(w.mc.rc.comments, b);
    if (!v) return;
    super_block sb{v->i_min, v->i_max, v->j_min, v->j_max, v->k_min, v->k_max, offset};
    if (sb.ni() < 1 || sb.nj() < 1 || sb.nk() < 1) return;
    const int64_t nodes = sb.ni() * sb.nj() * sb.nk();
    // A block whose nodes leave the node table is skipped.
    if (offset + nodes <= w.node_count) visit_block(sb);
    offset += nodes;
  }
}

bool hex_of_block(const walk_context& w, const super_block& sb, int64_t i, int64_t j, int64_t k,
                  part::hex_corners& e) {
  const int64_t p = sb.node(i, j, k);
  const int64_t ni = sb.ni(), nij = sb.ni() * sb.nj();
  const std::array<int64_t, 8> n{p, p + 1, p + ni + 1, p + ni, p + nij, p + nij + 1, p + nij + ni + 1, p + nij + ni};
  std::array<int32_t, 8> nodes{};
  for (std::size_t c = 0; c < 8; ++c) nodes[c] = static_cast<int32_t>(n[c]);
  return gather_hex(w, nodes, e);
}

void walk_volume_changes(walk_context& w) {
  const int d = part::change_direction(w.code);
  for_each_super_block(w, [&](const super_block& sb) {
    const std::array<int64_t, 3> lo{sb.i1, sb.j1, sb.k1}, hi{sb.i2, sb.j2, sb.k2};
    for (int64_t k = sb.k1; k < sb.k2; ++k) {
      for (int64_t j = sb.j1; j < sb.j2; ++j) {
        for (int64_t i = sb.i1; i < sb.i2; ++i) {
          const std::array<int64_t, 3> at{i, j, k};
          part::hex_corners e;
          if (!hex_of_block(w, sb, i, j, k, e)) continue;
          const float v = part::brick_volume(e);
          merged_item item;
          std::copy(e.nodes.begin(), e.nodes.end(), item.nodes.begin());
          if (w.change == change_values::both_neighbours && at[d] > lo[d]) {
            std::array<int64_t, 3> before = at;
            --before[d];
            part::hex_corners f;
            if (hex_of_block(w, sb, before[0], before[1], before[2], f)) {
              if (const auto r = part::guarded_ratio(v, part::brick_volume(f))) item.values.add(*r);
            }
          }
          if (at[d] <= hi[d] - 2) {
            std::array<int64_t, 3> after = at;
            ++after[d];
            part::hex_corners f;
            if (hex_of_block(w, sb, after[0], after[1], after[2], f)) {
              if (const auto r = part::guarded_ratio(part::brick_volume(f), v)) item.values.add(*r);
            }
          }
          if (item.values.count > 0) w.visit(item);
        }
      }
    }
  });
}

void walk_length_changes(walk_context& w) {
  const int d = part::change_direction(w.code);
  const auto& xyz = w.xyz;
  const auto length = [&xyz](int64_t a, int64_t b) {
    const auto i = static_cast<std::size_t>(a - 1), k = static_cast<std::size_t>(b - 1);
    return part::segment_length(xyz.x[i], xyz.y[i], xyz.z[i], xyz.x[k], xyz.y[k], xyz.z[k]);
  };
  for_each_super_block(w, [&](const super_block& sb) {
    const std::array<int64_t, 3> lo{sb.i1, sb.j1, sb.k1}, hi{sb.i2, sb.j2, sb.k2};
    const std::array<int64_t, 3> steps{1, sb.ni(), sb.ni() * sb.nj()};
    const int64_t s = steps[static_cast<std::size_t>(d)];
    for (int64_t k = sb.k1; k <= sb.k2; ++k) {
      for (int64_t j = sb.j1; j <= sb.j2; ++j) {
        for (int64_t i = sb.i1; i <= sb.i2; ++i) {
          const std::array<int64_t, 3> at{i, j, k};
          const int64_t n = sb.node(i, j, k);
          merged_item item;
          item.kind = merged_item_kind::segment;
          item.nodes[0] = static_cast<int32_t>(n);
          item.nodes[1] = static_cast<int32_t>(n + s);
          if (at[d] <= hi[d] - 2) {
            if (const auto r = part::guarded_ratio(length(n + s, n + 2 * s), length(n, n + s))) item.values.add(*r);
          }
          if (w.change == change_values::both_neighbours && at[d] > lo[d] && at[d] < hi[d]) {
            if (const auto r = part::guarded_ratio(length(n, n + s), length(n - s, n))) item.values.add(*r);
          }
          if (item.values.count > 0) w.visit(item);
        }
      }
    }
  });
}

}  // namespace

bool walk_merged_items(merge_context& mc, measure_code code, change_values change, const merged_item_visitor& visit) {
  walk_context w{.mc = mc, .code = code, .change = change, .visit = visit,
                 .spare = {}, .table = {}, .merged_spare = {}, .xyz = {}, .node_of = {}};
  w.node_count = std::max(mc.rc.counts.node_count, 0);
  w.part_count = mc.rc.state.get_state_word(run::state_word::parts_started);
  w.thread_count = std::max(run::resolve_thread_count(mc.rc.thread_count), 1);
  w.table = face_support::node_coordinates_in_place(mc.rc.ws, w.node_count, w.spare);
  w.xyz = face_support::merged_node_coordinates_in_place(mc.rc, w.node_count, w.merged_spare);
  if (run::nodes_are_joined(mc.rc.state, w.node_count)) {
    w.node_of = first_node_of_merged_number(mc.rc.ws, w.node_count);
  }
  if (mc.rc.counts.brick_count > 0) {
    if (part::is_volume_change(code)) {
      walk_volume_changes(w);
    } else if (part::is_length_change(code)) {
      walk_length_changes(w);
    } else if (!walk_brick_records(w)) {
      return false;
    }
  }
  if (mc.rc.counts.shell_count > 0 && !walk_shell_records(w)) return false;
  return true;
}

}  // namespace hf::merge
