// Tolerance merge: joins nodes closer than the merge tolerance, using a bucket
// grid over the coordinates so the pass stays linear in the node count.
//
// Work areas in ws_slot::merge_work (ws_slot::merge_work), N nodes, M = max(N, 200) + 3 (the
// picture record size of the phase), 0-based word offsets:
//   OFFSET              DURING THE MERGE                   AFTER THE MERGE
//   0 .. N-1            bucket class lists                 saved x of the K moved nodes
//   N .. N+C            bucket ends (C+1 words)            saved y
//   N+M-1 .. N+M-1+N    the representative of each number
//   2N+M .. 3N+M-1      part mark of each node             saved z, then the moved nodes
//   3N+M .. 4N+M-1      node-set-pair flags of each node
//   4N+M .. 5N+M-1      first member of each merged number (a chain of its nodes)
//   5N+M .. 6N+M-1      next member of each node
//   6N+M .. 7N+M-1      the last node whose search judged each merged number
// C < N cells, or one cell for one node: the ends take at most N+1 words.
// Cell c owns the words ends[c-1] .. ends[c]-1 of the class lists, one for
// each of its bucketed nodes; it lists the merged numbers of its numbered
// nodes in the order they first entered it, so a search meets the classes
// near a node, not every node of them.
// The part mark of a node is p, or -p for a special node of part p (on a
// sliding interface that does not merge, or named by a joint); in the
// surface merge the same words first hold the candidate flags.
#include "merge/tolerance/tolerance_merge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "io/cfd/checks/coordinate_resolution.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/interfaces/slide_node_lists.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/merge_state.h"
#include "merge/tolerance/bucket_grid.h"
#include "merge/tolerance/merge_separation.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/run_context.h"
#include "run/settings/tolerance_commands.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr float never_merge = -1.0f;

bool is_active(std::span<const int32_t> bits, int64_t n) {
  const auto word = static_cast<std::size_t>((n - 1) / 32);
  if (word >= bits.size()) return false;
  return ((static_cast<uint32_t>(bits[word]) >> (31 - (n - 1) % 32)) & 1u) != 0;
}

float real_of(int32_t word) { return std::bit_cast<float>(word); }

// M of the layout above for n nodes.
std::size_t merge_record_offset(std::size_t n) { return std::max<std::size_t>(n, 200) + 3; }

// The merge's view of ws_slot::merge_work (layout above).
struct merge_work_areas {
  std::span<int32_t> list, ends, reps, marks, pair_flags, class_head, next_member, judged_for;

  merge_work_areas(std::span<int32_t> work, std::size_t n, std::size_t m)
      : list(work.subspan(0, n)),
        ends(work.subspan(n, n + 1)),
        reps(work.subspan(n + m - 1, n + 1)),
        marks(work.subspan(2 * n + m, n)),
        pair_flags(work.subspan(3 * n + m, n)),
        class_head(work.subspan(4 * n + m, n)),
        next_member(work.subspan(5 * n + m, n)),
        judged_for(work.subspan(6 * n + m, n)) {}
};

int64_t merge_work_words(int64_t n) {
  return 7 * n + static_cast<int64_t>(merge_record_offset(static_cast<std::size_t>(n)));
}

// A slot at least `words` long; may move arrays.
bool ensure_slot_length(run::work_space& ws, run::ws_slot slot, int64_t words) {
  return ws.get_ws_array_length(slot) >= words || ws.resize_ws_array(slot, words);
}

// The part settings the merge reads, bounded by what the part tables hold.
struct part_settings {
  std::span<int32_t> table;            // merge_part_table, 31 words a part
  std::span<const int32_t> extents;    // part_extent_record, 25 words a part
  int32_t count = 0;

  int32_t& word(int32_t p, int w) {
    return table[static_cast<std::size_t>(p - 1) * run::part_range_words + static_cast<std::size_t>(w - 1)];
  }
  float extent(int32_t p, int w) const {
    return real_of(extents[static_cast<std::size_t>(p - 1) * run::part_value_words + static_cast<std::size_t>(w - 1)]);
  }
  float tolerance(int32_t p) const { return extent(p, run::part_tolerance_word); }
};

part_settings part_settings_of(run::run_context& rc, int32_t parts) {
  part_settings s;
  s.table = rc.ws.array(run::ws_slot::part_ranges);
  s.extents = rc.ws.array(run::ws_slot::part_values);
  const auto held = std::min(s.table.size() / run::part_range_words, s.extents.size() / run::part_value_words);
  s.count = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(std::max(parts, 0)), held));
  return s;
}

void write_no_action(run::command_io& io) { run::write_message(io, "no action taken."); }

// Part groups: a group of its own for every part named by a part-pair entry
// or with a part tolerance, in that order; group 0 for the rest. False (after
// the message) when more than 300 groups would be needed.
bool assign_part_groups(run::command_io& io, const run::part_pair_tolerances& pairs, const part_settings& parts,
                        std::array<int32_t, max_merge_parts + 1>& group, int32_t& groups) {
  group.fill(0);
  groups = 0;
  const int32_t p_count = parts.count;
  auto give = [&](int32_t p) {
    if (group[static_cast<std::size_t>(p)] != 0) return true;
    if (groups == max_part_groups) {
      run::write_message(io, " error - " + run::format_integer(groups + 1, 3) + " parts with special tolerances exceeds" +
                                 " max. of " + run::format_integer(max_part_groups, 8));
      write_no_action(io);
      return false;
    }
    group[static_cast<std::size_t>(p)] = ++groups;
    return true;
  };
  const int32_t entries = std::clamp(pairs.count, int32_t{0}, run::max_part_pair_tolerances);
  for (int32_t e = 0; e < entries; ++e) {
    const int32_t a = pairs.first_part[static_cast<std::size_t>(e)];
    const int32_t b = pairs.second_part[static_cast<std::size_t>(e)];
    if (a < 1 || a > p_count || b < 1 || b > p_count) continue;
    if (!give(a) || !give(b)) return false;
  }
  for (int32_t p = 1; p <= p_count; ++p) {
    if (parts.tolerance(p) != 0.0f && !give(p)) return false;
  }
  return true;
}

// The tolerances E(u, v) for groups 0..groups in ws_slot::surface_store, as
// given (never_merge for a pair that never merges). Distances are compared
// in double with the square of the tolerance taken in double: squares of
// 32-bit reals underflow below about 1e-19 and lose every digit below
// 3.7e-23, which would join every pair of a small model.
class tolerance_table {
 public:
  explicit tolerance_table(std::span<int32_t> words) : words_(words) {}
  float at(int32_t u, int32_t v) const { return real_of(words_[index(u, v)]); }
  void set(int32_t u, int32_t v, float e) { words_[index(u, v)] = std::bit_cast<int32_t>(e); }

 private:
  static std::size_t index(int32_t u, int32_t v) {
    return static_cast<std::size_t>(u) + static_cast<std::size_t>(v) * tolerance_table_side;
  }
  std::span<int32_t> words_;
};

// The table entry of a tolerance: itself, or never for a negative one.
float tolerance_or_never(float tolerance) { return tolerance < 0.0f ? never_merge : tolerance; }

// True when a squared distance is strictly below the square of the
// tolerance entry e (never for a negative entry, nothing for 0).
bool is_within(double d2, float e) {
  if (!(e > 0.0f)) return false;
  const double t = e;
  return d2 < t * t;
}

void fill_tolerance_table(tolerance_table& e, int32_t groups, float global, const run::part_pair_tolerances& pairs,
                          const part_settings& parts, const std::array<int32_t, max_merge_parts + 1>& group) {
  const float t2 = tolerance_or_never(global);
  for (int32_t v = 0; v <= groups; ++v) {
    for (int32_t u = 0; u <= groups; ++u) e.set(u, v, t2);
  }
  for (int32_t p = 1; p <= parts.count; ++p) {
    const int32_t g = group[static_cast<std::size_t>(p)];
    const float tp = parts.tolerance(p);
    if (tp != 0.0f) e.set(g, g, tolerance_or_never(tp));
  }
  const int32_t entries = std::clamp(pairs.count, int32_t{0}, run::max_part_pair_tolerances);
  for (int32_t k = 0; k < entries; ++k) {
    const int32_t a = pairs.first_part[static_cast<std::size_t>(k)];
    const int32_t b = pairs.second_part[static_cast<std::size_t>(k)];
    if (a < 1 || a > parts.count || b < 1 || b > parts.count) continue;
    const int32_t ga = group[static_cast<std::size_t>(a)];
    const int32_t gb = group[static_cast<std::size_t>(b)];
    e.set(gb, ga, tolerance_or_never(pairs.tolerance[static_cast<std::size_t>(k)]));
    e.set(ga, gb, never_merge);
  }
}

// The largest of every tolerance that applies.
float largest_tolerance(float global, const run::part_pair_tolerances& pairs, const part_settings& parts) {
  float t = global;
  const int32_t entries = std::clamp(pairs.count, int32_t{0}, run::max_part_pair_tolerances);
  for (int32_t k = 0; k < entries; ++k) t = std::max(t, pairs.tolerance[static_cast<std::size_t>(k)]);
  for (int32_t p = 1; p <= parts.count; ++p) t = std::max(t, parts.tolerance(p));
  return t;
}

// Everything the numbering reads, gathered once.
struct numbering_context {
  node_table_view& nodes;
  std::span<const int32_t> active;
  merge_work_areas& work;
  const bucket_grid& grid;
  std::span<const int32_t> class_list_ends;  // the filled end of each cell's class list, cell c at c-1
  const tolerance_table& e;
  const std::array<int32_t, max_merge_parts + 1>& group;
  const interface_side_index& sides;
  const node_set_pair_flags& set_pairs;
  const tolerance_merge_links& links;
  float zero_tolerance;
  bool has_special_nodes;
};

float zeroed(float c, float zero_tolerance) { return std::fabs(c) < zero_tolerance ? 0.0f : c; }

int32_t part_of_mark(int32_t mark) { return mark < 0 ? -mark : mark; }

// True when a node k of the class and node n must stay apart.
bool conflicts(const numbering_context& c, int32_t k, int32_t n) {
  bool conflict = c.sides.on_opposite_sides(k, n);
  const int32_t fk = c.work.pair_flags[static_cast<std::size_t>(k - 1)];
  const int32_t fn = c.work.pair_flags[static_cast<std::size_t>(n - 1)];
  if (conflict && c.set_pairs.pair_count() > 0 && fk != 0 && fn != 0) {
    for (int32_t s = 1; s <= c.set_pairs.pair_count(); ++s) {
      const int32_t first = node_set_pair_flags::first_set_flag(s);
      const int32_t second = node_set_pair_flags::second_set_flag(s);
      if (((fn & first) != 0 && (fk & second) != 0) || ((fk & first) != 0 && (fn & second) != 0)) {
        conflict = false;
        break;
      }
    }
  }
  if (!conflict && c.links.joint_forbids_merge && c.links.joint_forbids_merge(k, n)) conflict = true;
  return conflict;
}

// True when some node of merged number k conflicts with node n.
bool class_conflicts(const numbering_context& c, int32_t number, int32_t n) {
  for (int32_t k = c.work.class_head[static_cast<std::size_t>(number - 1)]; k > 0;
       k = c.work.next_member[static_cast<std::size_t>(k - 1)]) {
    if (conflicts(c, k, n)) return true;
  }
  return false;
}

void join_class(merge_work_areas& work, int32_t number, int32_t n) {
  work.next_member[static_cast<std::size_t>(n - 1)] = work.class_head[static_cast<std::size_t>(number - 1)];
  work.class_head[static_cast<std::size_t>(number - 1)] = n;
}

struct search_result {
  int32_t number = 0;   // the merged number joined, 0 none
  int32_t rep_part = 0;
  double d2 = std::numeric_limits<double>::infinity();  // any pair within its tolerance is nearer
};

// The nearest class within its tolerance among the classes listed in the 27
// buckets around node n of part p (the classes of the nodes numbered before
// n). Each merged number is judged once for n, through its representative;
// the first found wins ties. The cells are met in the same order, and each
// cell's classes in the order of their first node in it, as a walk over the
// earlier nodes of the cells would meet them.
search_result search_buckets(const numbering_context& c, int32_t n, int32_t p) {
  const node_table_view& nodes = c.nodes;
  merge_work_areas& w = c.work;
  const float xn = zeroed(nodes.x(n), c.zero_tolerance);
  const float yn = zeroed(nodes.y(n), c.zero_tolerance);
  const float zn = zeroed(nodes.z(n), c.zero_tolerance);
  const int32_t gp = c.group[static_cast<std::size_t>(p)];
  const bool n_special = w.marks[static_cast<std::size_t>(n - 1)] < 0;
  const bucket_grid& g = c.grid;
  const std::array<int32_t, 3> at{g.cell_index(0, nodes.x(n)), g.cell_index(1, nodes.y(n)),
                                  g.cell_index(2, nodes.z(n))};
  search_result best;
  for (int32_t ix = std::max(at[0] - 1, 0); ix <= std::min(at[0] + 1, g.cells[0] - 1); ++ix) {
    for (int32_t iy = std::max(at[1] - 1, 0); iy <= std::min(at[1] + 1, g.cells[1] - 1); ++iy) {
      for (int32_t iz = std::max(at[2] - 1, 0); iz <= std::min(at[2] + 1, g.cells[2] - 1); ++iz) {
        const int64_t cell = (int64_t{iz} * g.cells[1] + iy) * g.cells[0] + ix + 1;
        const int32_t end = c.class_list_ends[static_cast<std::size_t>(cell - 1)];
        for (int32_t entry = w.ends[static_cast<std::size_t>(cell - 1)]; entry < end; ++entry) {
          const int32_t number = w.list[static_cast<std::size_t>(entry)];
          int32_t& judged = w.judged_for[static_cast<std::size_t>(number - 1)];
          if (judged == n) continue;
          judged = n;
          const int32_t r = w.reps[static_cast<std::size_t>(number - 1)];
          const int32_t r_mark = w.marks[static_cast<std::size_t>(r - 1)];
          const int32_t q = part_of_mark(r_mark);
          const int32_t gq = c.group[static_cast<std::size_t>(q)];
          const double d2 = squared_distance({zeroed(nodes.x(r), c.zero_tolerance),
                                              zeroed(nodes.y(r), c.zero_tolerance),
                                              zeroed(nodes.z(r), c.zero_tolerance)},
                                             {xn, yn, zn});
          if (!(is_within(d2, c.e.at(gq, gp)) || is_within(d2, c.e.at(gp, gq)))) continue;
          if (!(d2 < best.d2)) continue;  // an equal or farther class found later never wins
          if (c.has_special_nodes && (r_mark < 0 || n_special) && class_conflicts(c, number, n)) continue;
          best = {number, q, d2};
        }
      }
    }
  }
  return best;
}

// A mean cell load (points met in a point's own cell) above which the
// cubic grid is tried against one shaped per axis, and the gain the shaped
// one must bring to be kept: balanced models keep the cubic grid.
constexpr double crowded_cell_load = 64.0;
constexpr double crowded_cell_gain = 4.0;
// The load above which cells graded along each axis are tried, and the gain
// they must bring to be kept.
constexpr double graded_cell_load = 8.0;
constexpr double graded_cell_gain = 2.0;

// ends[c] = the bucketed points of cell c (ends[0] = 0, ends must hold the
// cell count + 1 words); returns the points counted.
template <typename Bucketed>
int64_t count_bucket_points(std::span<int32_t> ends, const bucket_grid& grid, const node_table_view& nodes,
                            const Bucketed& is_bucketed) {
  std::fill_n(ends.begin(), grid.cell_count() + 1, 0);
  int64_t counted = 0;
  for (int32_t m = 1; m <= nodes.node_count; ++m) {
    if (!is_bucketed(m)) continue;
    ++ends[static_cast<std::size_t>(grid.cell_of(nodes.x(m), nodes.y(m), nodes.z(m)))];
    ++counted;
  }
  return counted;
}

// A positive tolerance below the spacing of the 32-bit coordinates at the
// model's largest coordinate joins only nodes that the rounding of their
// coordinates put on one place, however far apart they were given: said
// once a merge, with both numbers and the remedy. Moving the model near the
// origin is offered only where it would hold finer spacings: where the
// model lies farther off than its own size.
void warn_of_tolerance_below_spacing(run::command_io& io, float tolerance, const node_table_view& nodes,
                                     std::span<const int32_t> active) {
  if (!(tolerance > 0.0f)) return;
  float largest = 0.0f;
  bucket_box box;
  for (int32_t m = 1; m <= nodes.node_count; ++m) {
    if (!is_active(active, m) || !(nodes.x(m) < undefined_coordinate)) continue;
    largest = std::max({largest, std::fabs(nodes.x(m)), std::fabs(nodes.y(m)), std::fabs(nodes.z(m))});
    box.add(nodes.x(m), nodes.y(m), nodes.z(m));
  }
  if (box.is_empty() || !(largest < undefined_coordinate)) return;
  const double spacing = io::coordinate_resolution(largest, 0);
  if (!(tolerance < spacing)) return;
  const float size = std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]});
  const bool moving_helps = io::coordinate_resolution(size, 0) < spacing;
  run::write_message(io, " warning - tolerance" + run::format_e13_5(tolerance) +
                             " is finer than the coordinates hold");
  const std::string apart = "           (32-bit reals at" + run::format_e13_5(largest) + " lie" +
                            run::format_e13_5(static_cast<float>(spacing)) + " apart):";
  if (moving_helps) {
    run::write_message(io, apart + " move");
    run::write_message(io, "           the model near the origin or give a larger tolerance");
  } else {
    run::write_message(io, apart + " give");
    run::write_message(io, "           a larger tolerance");
  }
}

// The per-part line: count, then the two parts.
// A part cut into super blocks is named with its grid.
void write_part_pair_line(run::run_context& rc, int32_t count, int32_t first, int32_t second) {
  run::write_message(rc.io, run::format_integer(count, 5) + " nodes merged between parts " +
                                io::part_record_label(rc.comments, first, 3) + " and " +
                                io::part_record_label(rc.comments, second, 3));
}

}  // namespace

moved_node_runs moved_node_areas(run::work_space& ws, int32_t node_count, int32_t moved_count) {
  const std::span<int32_t> work = ws.array(run::ws_slot::merge_work);
  if (node_count <= 0 || moved_count <= 0 || moved_count > node_count) return {};
  const auto n = static_cast<std::size_t>(node_count);
  const auto k = static_cast<std::size_t>(moved_count);
  const std::size_t m = merge_record_offset(n);
  if (work.size() < 4 * n + m) return {};
  return {work.subspan(0, k), work.subspan(n, k), work.subspan(2 * n + m, k), work.subspan(2 * n + m + k, k)};
}

void restore_moved_nodes(run::work_space& ws, int32_t table_node_count, int32_t layout_node_count,
                         int32_t& moved_node_count) {
  const moved_node_runs runs = moved_node_areas(ws, layout_node_count, moved_node_count);
  const std::span<int32_t> table = ws.array(run::ws_slot::global_nodes);
  node_table_view nodes;
  if (table_node_count > 0 && table.size() >= 5 * static_cast<std::size_t>(table_node_count)) {
    nodes = {table.first(5 * static_cast<std::size_t>(table_node_count)), table_node_count};
  }
  for (std::size_t k = runs.nodes.size(); k-- > 0;) {
    const int32_t n = runs.nodes[k];
    if (!nodes.has_node(n)) continue;
    nodes.set_coordinate(0, n, real_of(runs.saved_x[k]));
    nodes.set_coordinate(1, n, real_of(runs.saved_y[k]));
    nodes.set_coordinate(2, n, real_of(runs.saved_z[k]));
  }
  moved_node_count = 0;
}

void restore_moved_nodes(merge_context& mc) {
  const int32_t n = mc.rc.counts.node_count;
  restore_moved_nodes(mc.rc.ws, n, n, mc.phase.moved_node_count);
}

float largest_merge_tolerance(run::run_context& rc, float tolerance) {
  const part_settings parts = part_settings_of(rc, rc.state.get_state_word(run::state_word::parts_started));
  return largest_tolerance(tolerance, rc.settings.pair_tolerances, parts);
}

merge_status merge_nodes_by_tolerance(merge_context& mc, const std::string& keyword, merge_mode mode,
                                      float tolerance, const tolerance_merge_links& links) {
  run::run_context& rc = mc.rc;
  run::command_io& io = rc.io;
  run::work_space& ws = rc.ws;
  const int32_t part_count = rc.state.get_state_word(run::state_word::parts_started);
  // Only the per-part forms report the parts; their long forms do not exist.
  const run::tolerance_keyword* command = run::find_tolerance_keyword(keyword);
  const bool report_parts = command != nullptr && (command->mode == run::merge_tolerance_mode::tolerance_parts ||
                                                   command->mode == run::merge_tolerance_mode::sliding_parts);

  if (part_count > max_merge_parts) {
    run::write_message(io, " error - " + run::format_integer(part_count, 3) + " parts exceeds max. of 500 parts for " +
                               "tolerancing.");
    write_no_action(io);
    return merge_status::refused;
  }

  // Node-set pairs first: looking a set up may create it and move arrays.
  node_set_pair_flags set_pairs;
  if (links.node_set_pairs && !set_pairs.collect(ws, links.node_set_pairs())) return merge_status::failed;

  const int64_t n_count = rc.counts.node_count;
  if (n_count <= 0) return merge_status::nothing_done;
  if (!ensure_slot_length(ws, run::ws_slot::merge_work, merge_work_words(n_count)) ||
      !ensure_slot_length(ws, run::ws_slot::surface_store, tolerance_table_words)) {
    return merge_status::failed;
  }
  node_table_view nodes = global_node_table(rc);
  if (nodes.node_count != n_count) return merge_status::failed;
  const auto n = static_cast<std::size_t>(n_count);
  merge_work_areas work(ws.array(run::ws_slot::merge_work), n, merge_record_offset(n));
  std::fill(work.pair_flags.begin(), work.pair_flags.end(), 0);
  set_pairs.apply(work.pair_flags);

  part_settings parts = part_settings_of(rc, part_count);
  const run::part_pair_tolerances& pairs = rc.settings.pair_tolerances;
  std::array<int32_t, max_merge_parts + 1> group{};
  int32_t groups = 0;
  if (!assign_part_groups(io, pairs, parts, group, groups)) return merge_status::refused;

  // Box of the part extents; the nodes themselves when no part has one.
  const std::span<const int32_t> active = ws.array(run::ws_slot::node_active_bits);
  bucket_box box;
  for (int32_t p = 1; p <= parts.count; ++p) {
    box.add(parts.extent(p, 1), parts.extent(p, 2), parts.extent(p, 3));
    box.add(parts.extent(p, 4), parts.extent(p, 5), parts.extent(p, 6));
  }
  if (box.is_empty()) {
    for (int32_t m = 1; m <= nodes.node_count; ++m) {
      if (is_active(active, m) && nodes.x(m) < undefined_coordinate) box.add(nodes.x(m), nodes.y(m), nodes.z(m));
    }
  }
  if (box.is_empty()) box.add(0.0f, 0.0f, 0.0f);
  const float largest = largest_tolerance(tolerance, pairs, parts);
  if (largest < 0.0f) return merge_status::nothing_done;
  warn_of_tolerance_below_spacing(io, tolerance, nodes, active);
  std::array<float, 3> origin{};
  std::array<float, 3> extents{};
  box.enlarged(origin, extents);
  bucket_grid grid = fit_bucket_grid(origin, extents, n_count, largest);

  // Buckets: the candidate flags (surface merge) sit in the mark words.
  for (int32_t m = 1; m <= nodes.node_count; ++m) nodes.merged_number(m) = 0;
  if (mode == merge_mode::surface) {
    std::fill(work.marks.begin(), work.marks.end(), 0);
    if (mark_stp_candidate_nodes(mc, work.marks, parts.table, parts.count) != 0) return merge_status::failed;
  }
  auto is_bucketed = [&](int32_t m) {
    return nodes.x(m) < undefined_coordinate && is_active(active, m) &&
           (mode == merge_mode::all_active || work.marks[static_cast<std::size_t>(m - 1)] == 1);
  };
  const int64_t bucketed_count = count_bucket_points(work.ends, grid, nodes, is_bucketed);
  // Cubic cells that crowd the points (few nodes across a long part, or
  // nodes packed along one axis) give way to cells shaped per axis.
  if (mean_cell_load(work.ends.first(static_cast<std::size_t>(grid.cell_count()) + 1), bucketed_count) >
      crowded_cell_load) {
    axis_level_counter levels(origin, extents, n_count, largest);
    for (int32_t m = 1; m <= nodes.node_count; ++m) {
      if (is_bucketed(m)) levels.add(nodes.x(m), nodes.y(m), nodes.z(m));
    }
    const bucket_grid cubic = grid;
    const double cubic_load = mean_cell_load(work.ends.first(static_cast<std::size_t>(cubic.cell_count()) + 1),
                                             bucketed_count);
    grid = levels.grid();
    (void)count_bucket_points(work.ends, grid, nodes, is_bucketed);
    if (!(mean_cell_load(work.ends.first(static_cast<std::size_t>(grid.cell_count()) + 1), bucketed_count) <
          cubic_load / crowded_cell_gain)) {
      grid = cubic;
      (void)count_bucket_points(work.ends, grid, nodes, is_bucketed);
    }
  }
  // Cells that still crowd the points (a block graded along an axis packs
  // its nodes at the fine end) give way to cells graded along each axis.
  if (const double load =
          mean_cell_load(work.ends.first(static_cast<std::size_t>(grid.cell_count()) + 1), bucketed_count);
      load > graded_cell_load) {
    axis_level_counter levels(origin, extents, n_count, largest);
    for (int32_t m = 1; m <= nodes.node_count; ++m) {
      if (is_bucketed(m)) levels.add(nodes.x(m), nodes.y(m), nodes.z(m));
    }
    const bucket_grid kept = grid;
    grid = levels.graded_grid();
    (void)count_bucket_points(work.ends, grid, nodes, is_bucketed);
    if (!(mean_cell_load(work.ends.first(static_cast<std::size_t>(grid.cell_count()) + 1), bucketed_count) <
          load / graded_cell_gain)) {
      grid = kept;
      (void)count_bucket_points(work.ends, grid, nodes, is_bucketed);
    }
  }
  const int64_t cells = grid.cell_count();
  for (int64_t c = 1; c <= cells; ++c) work.ends[static_cast<std::size_t>(c)] += work.ends[static_cast<std::size_t>(c - 1)];
  // The class lists start empty. A numbered bucketed node lists its class in
  // its cell unless that class was last listed in this very cell: a class
  // comes back into a cell's list only after it entered another cell, so a
  // cell gets at most one entry a node, its capacity.
  std::vector<int32_t> class_list_ends(work.ends.begin(), work.ends.begin() + cells);
  std::vector<int32_t> last_listed_cell(n, 0);
  // Which nodes are bucketed is kept apart from the marks, which are rebuilt below.
  std::vector<bool> bucketed(n);
  for (int32_t m = 1; m <= nodes.node_count; ++m) bucketed[static_cast<std::size_t>(m - 1)] = is_bucketed(m);
  auto list_class = [&](int32_t m, int32_t number) {
    if (!bucketed[static_cast<std::size_t>(m - 1)]) return;
    const int64_t cell = grid.cell_of(nodes.x(m), nodes.y(m), nodes.z(m));
    int32_t& last = last_listed_cell[static_cast<std::size_t>(number - 1)];
    int32_t& filled = class_list_ends[static_cast<std::size_t>(cell - 1)];
    if (last == cell || filled >= work.ends[static_cast<std::size_t>(cell)]) return;
    last = static_cast<int32_t>(cell);
    work.list[static_cast<std::size_t>(filled++)] = number;
  };

  // Part marks.
  std::fill(work.marks.begin(), work.marks.end(), 0);
  std::fill(work.reps.begin(), work.reps.end(), 0);
  const int32_t interfaces = slide_interface_count(ws);
  const slide_node_lists_view lists = interfaces > 0 ? slide_node_lists(ws) : slide_node_lists_view{};
  if (interfaces > 0) mark_sliding_interface_nodes(ws, lists, work.marks);
  if (links.mark_joint_nodes) links.mark_joint_nodes(work.marks);
  bool has_special_nodes = false;
  int32_t live = 0;
  for (int32_t p = 1; p <= parts.count; ++p) {
    const int32_t first = std::max(parts.word(p, run::first_word(run::part_range::nodes)), 1);
    const int32_t last = std::min(parts.word(p, run::last_word(run::part_range::nodes)), nodes.node_count);
    for (int32_t m = first; m <= last; ++m) {
      if (!is_active(active, m)) continue;
      ++live;
      int32_t& mark = work.marks[static_cast<std::size_t>(m - 1)];
      mark = mark == 1 ? -p : p;
      has_special_nodes = has_special_nodes || mark < 0;
    }
  }
  rc.state.set_state_word(run::state_word::live_node_count, live);

  tolerance_table e(ws.array(run::ws_slot::surface_store));
  fill_tolerance_table(e, groups, tolerance, pairs, parts, group);

  std::fill(work.class_head.begin(), work.class_head.end(), 0);
  std::fill(work.next_member.begin(), work.next_member.end(), 0);
  std::fill(work.judged_for.begin(), work.judged_for.end(), 0);

  const interface_side_index sides = interfaces > 0 ? interface_side_index(lists, nodes.node_count)
                                                    : interface_side_index{};
  const numbering_context ctx{nodes, active, work, grid, class_list_ends, e, group, sides, set_pairs, links,
                              rc.settings.zero_tolerance, has_special_nodes};

  // Numbering.
  int32_t lowest = 0;
  for (int32_t m = 1; m <= nodes.node_count && lowest == 0; ++m) {
    if (is_active(active, m)) lowest = m;
  }
  int32_t next = 1;
  int32_t deleted = 0;
  if (lowest != 0) {
    nodes.merged_number(lowest) = 1;
    work.reps[0] = lowest;
    join_class(work, 1, lowest);
    list_class(lowest, 1);
    next = 2;
  }
  for (int32_t p = 1; p <= parts.count && lowest != 0; ++p) {
    for (int32_t q = 1; q <= parts.count; ++q) parts.word(q, run::part_merge_counter_word) = 0;
    const int32_t first = std::max(parts.word(p, run::first_word(run::part_range::nodes)), lowest + 1);
    const int32_t last = std::min(parts.word(p, run::last_word(run::part_range::nodes)), nodes.node_count);
    const int32_t gp = group[static_cast<std::size_t>(p)];
    for (int32_t m = first; m <= last; ++m) {
      if (!is_active(active, m)) continue;
      nodes.merged_number(m) = next;
      work.reps[static_cast<std::size_t>(next - 1)] = m;
      const search_result found =
          bucketed[static_cast<std::size_t>(m - 1)] ? search_buckets(ctx, m, p) : search_result{};
      if (found.number != 0) {
        nodes.merged_number(m) = found.number;
        const int32_t gq = group[static_cast<std::size_t>(found.rep_part)];
        if (!is_within(found.d2, e.at(gp, gq))) work.reps[static_cast<std::size_t>(found.number - 1)] = m;
        if (found.rep_part >= 1) ++parts.word(found.rep_part, run::part_merge_counter_word);
        join_class(work, found.number, m);
        list_class(m, found.number);
        ++deleted;
      } else {
        join_class(work, next, m);
        list_class(m, next);
        ++next;
      }
    }
    if (!report_parts) continue;
    for (int32_t q = 1; q <= parts.count; ++q) {
      const int32_t count = parts.word(q, run::part_merge_counter_word);
      if (count == 0) continue;
      const int32_t gq = group[static_cast<std::size_t>(q)];
      if (e.at(gp, gq) < 0.0f) {
        write_part_pair_line(rc, count, p, q);
      } else {
        write_part_pair_line(rc, count, q, p);
      }
    }
  }
  const int32_t merged = next - 1;

  // Moving: every node before its representative takes the representative's
  // position; the old positions are kept in the moved-node runs.
  int32_t moved = 0;
  for (int32_t m = 1; m <= nodes.node_count; ++m) {
    const int32_t number = nodes.merged_number(m);
    if (number > 0 && work.reps[static_cast<std::size_t>(number - 1)] > m) ++moved;
  }
  const moved_node_runs runs = moved_node_areas(ws, nodes.node_count, moved);
  if (runs.nodes.size() != static_cast<std::size_t>(moved)) moved = 0;  // ws_slot::merge_work was sized above
  int32_t k = 0;
  for (int32_t m = 1; m <= nodes.node_count && moved > 0; ++m) {
    const int32_t number = nodes.merged_number(m);
    if (number <= 0) continue;
    const int32_t r = work.reps[static_cast<std::size_t>(number - 1)];
    if (r <= m) continue;
    const auto at = static_cast<std::size_t>(k++);
    runs.saved_x[at] = std::bit_cast<int32_t>(nodes.x(m));
    runs.saved_y[at] = std::bit_cast<int32_t>(nodes.y(m));
    runs.saved_z[at] = std::bit_cast<int32_t>(nodes.z(m));
    for (int axis = 0; axis < 3; ++axis) nodes.set_coordinate(axis, m, nodes.coordinate(axis, r));
  }
  k = 0;
  for (int32_t m = 1; m <= nodes.node_count && moved > 0; ++m) {
    const int32_t number = nodes.merged_number(m);
    if (number > 0 && work.reps[static_cast<std::size_t>(number - 1)] > m) runs.nodes[static_cast<std::size_t>(k++)] = m;
  }
  mc.phase.moved_node_count = moved;

  rc.state.set_state_word(run::state_word::merged_node_count, merged);
  run::write_message(io, run::format_integer(deleted, 5) + " nodes were deleted by tolerancing");
  // The bricks vote on the coordinates as merged: each node takes those of
  // the first node of its merged number.
  std::vector<int32_t> stand_in;
  if (deleted > 0) {
    std::vector<int32_t> first(static_cast<std::size_t>(std::max(merged, 0)) + 1, 0);
    stand_in.resize(static_cast<std::size_t>(nodes.node_count));
    for (int32_t m = 1; m <= nodes.node_count; ++m) {
      const int32_t number = nodes.merged_number(m);
      int32_t stand = m;
      if (number >= 1 && number <= merged) {
        int32_t& f = first[static_cast<std::size_t>(number)];
        if (f == 0) f = m;
        stand = f;
      }
      stand_in[static_cast<std::size_t>(m - 1)] = stand;
    }
  }
  rc.scratch.bricks.set_merged_nodes(std::move(stand_in));
  return merge_status::merged;
}

}  // namespace hf::merge
