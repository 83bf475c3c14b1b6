// The active node bits after an element deletion, the condition records of
// the nodes that dropped out, and the parts' active-node ordinals.
#include <algorithm>
#include <utility>

#include "merge/element_deletion/deletion_bookkeeping.h"
#include "merge/face_tables/face_build_support.h"
#include "merge/face_tables/spring_pairs.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr int point_mass_words = 8;
constexpr int discrete_spring_words = 14;
// The end kind that makes a discrete spring's end number a point-mass record number instead of a
// node number.
constexpr int32_t point_mass_end = 2;

// Node k is bit k - 1. Numbers outside 1 to n are dropped here, which lets the callers pass zero
// or negative node words unchecked.
struct node_marker {
  std::vector<int32_t> bits;
  int32_t n = 0;
  void mark(int32_t node) {
    if (node >= 1 && node <= n) run::set_packed_bit(bits, node - 1, 1);
  }
};

// Reads the file straight through, taking from the parts only how many slots each one has. With
// counts_every_record a record without a positive material uses up a slot unvisited; without it
// such records are read past and the slot waits for the next live one. Choosing the wrong mode
// would shift where the walk ends. Running out of records ends it with true; only a failed read
// gives false.
template <typename Record, typename File, typename Visit>
bool walk_ranges(run::run_context& rc, File& file, run::part_range range, bool counts_every_record,
                 std::size_t material, Visit visit) {
  file.rewind();
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t p = 1; p <= parts; ++p) {
    const auto r = face_support::part_element_range(rc.ws, p, run::first_word(range));
    for (int32_t slot = 0; slot < r.size(); ++slot) {
      Record rec{};
      do {
        if (file.at_end()) return true;
        if (file.read_next(rec) != run::io_ok) return false;
      } while (!counts_every_record && rec[material] <= 0);
      if (rec[material] > 0) visit(rec);
    }
  }
  return true;
}

std::span<const int32_t> slot_words(const run::work_space& ws, run::ws_slot s) { return ws.array(s); }

}  // namespace

// Starts from all bits clear and marks the nodes of everything that still uses one: solids,
// shells, beams, quadratic elements, joints, springs and point masses. A node left unmarked counts
// as inactive, so a new kind of element or connection has to be marked here too.
bool rebuild_active_node_bits(run::run_context& rc, const active_node_links& links) {
  const int32_t n = std::max(rc.counts.node_count, 0);
  // 32 nodes to a word, rounded up: 32 nodes take one word, 33 take two, and none takes no word.
  node_marker m{.bits = std::vector<int32_t>(static_cast<std::size_t>(n > 0 ? (n - 1) / 32 + 1 : 0), 0), .n = n};
  if (rc.counts.brick_count > 0) {
    const face_support::node_coordinates xyz = face_support::copy_node_coordinates(rc.ws, n);
    if (!face_support::for_each_live_brick(rc, xyz, [&m](int32_t, int32_t, const run::element_record& b, int32_t) {
          for (std::size_t c = 0; c < 8; ++c) m.mark(b[c]);
          return true;
        })) {
      return false;
    }
  }
  // Shell slots count dead records as well, hence true; word 5 is the material.
  if (rc.counts.shell_count > 0 &&
      !walk_ranges<run::shell_record>(rc, rc.scratch.shells, run::part_range::shell_records, true, 4,
                                      [&m](const run::shell_record& s) {
                                        for (std::size_t c = 0; c < 4; ++c) m.mark(s[c]);
                                      })) {
    return false;
  }
  if (rc.counts.beam_count > 0 && links.beams.is_set()) {
    const beam_record_access& beams = links.beams;
    beams.rewind();
    const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
    // Turns false when the beam reader has nothing more to deliver and then ends both loops, which
    // is not treated as a failure.
    bool left = true;
    for (int32_t p = 1; p <= parts && left; ++p) {
      const auto r = face_support::part_element_range(rc.ws, p, run::first_word(run::part_range::beams));
      for (int32_t slot = 0; slot < r.size() && left; ++slot) {
        beam_access_record b{};
        // Beams without a positive material are read past and use up no slot.
        do {
          left = beams.read_next(b);
        } while (left && b[3] <= 0);
        if (!left) break;
        for (std::size_t c = 0; c < 3; ++c) m.mark(b[c]);
      }
    }
  }
  // The material follows the 20 node words; here dead records use up no slot.
  if (rc.counts.quadratic_brick_count > 0 &&
      !walk_ranges<run::quadratic_element_record>(rc, rc.scratch.quadratic_bricks, run::part_range::quadratic_bricks,
                                                  false, 20, [&m](const run::quadratic_element_record& b) {
                                                    for (std::size_t c = 0; c < 20; ++c) m.mark(b[c]);
                                                  })) {
    return false;
  }
  if (rc.counts.quadratic_shell_count > 0) {
    auto& file = rc.scratch.quadratic_shells;
    file.rewind();
    const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
    for (int32_t p = 1; p <= parts; ++p) {
      const auto r = face_support::part_element_range(rc.ws, p, run::first_word(run::part_range::quadratic_shells));
      for (int32_t slot = 0; slot < r.size() && !file.at_end(); ++slot) {
        run::quadratic_shell_fields f{};
        do {
          if (file.read_next(f) != run::io_ok) return false;
        } while (f.material < 0 && !file.at_end());
        // The inner loop can also stop at the end of the file with a dead record in hand, whose
        // nodes must not be marked.
        if (f.material < 0) break;
        for (const int32_t node : f.nodes) m.mark(node);
      }
    }
  }
  // The callback flags joint nodes in one word per node, node k at position k - 1; the flags are
  // then folded into the packed bits.
  if (links.mark_joint_nodes && n > 0) {
    std::vector<int32_t> flags(static_cast<std::size_t>(n), 0);
    links.mark_joint_nodes(flags);
    for (int32_t k = 1; k <= n; ++k) {
      if (flags[static_cast<std::size_t>(k - 1)] != 0) m.mark(k);
    }
  }
  const std::span<const int32_t> definitions = slot_words(rc.ws, run::ws_slot::spring_definitions);
  const std::span<const int32_t> elements = slot_words(rc.ws, run::ws_slot::spring_elements);
  // Each definition names a run of spring elements by count and first position, counted from 0:
  // count 3 and first 5 give elements 5, 6 and 7. The run is cut off where the element table ends.
  // A trailing piece shorter than a full definition is not read.
  for (std::size_t g = 0; g + spring_definition_words <= definitions.size(); g += spring_definition_words) {
    const int32_t count = definitions[g + 7], first = definitions[g + 8];
    // Widened to 64 bits so that first + count cannot overflow.
    for (int64_t e = int64_t{first}; count > 0 && e < int64_t{first} + count; ++e) {
      const auto at = static_cast<std::size_t>(e) * spring_element_words;
      if (e < 0 || at + spring_element_words > elements.size()) break;
      // Words 1 and 3 of a spring element are its two nodes.
      m.mark(elements[at]);
      m.mark(elements[at + 2]);
    }
  }
  const std::span<const int32_t> masses = slot_words(rc.ws, run::ws_slot::point_masses);
  const std::span<const int32_t> new_masses = slot_words(rc.ws, run::ws_slot::new_point_masses);
  // A point-mass end names the node of its record; a number without a
  // record names no node.
  const auto end_node = [&new_masses](int32_t kind, int32_t number) -> int32_t {
    if (kind != point_mass_end) return number;
    // Record numbers count from 1: number 3 starts at word 16. A number outside the table gives 0,
    // which mark then drops.
    const int64_t at = (int64_t{number} - 1) * point_mass_words;
    if (number < 1 || at + point_mass_words > static_cast<int64_t>(new_masses.size())) return 0;
    return new_masses[static_cast<std::size_t>(at)];
  };
  const std::span<const int32_t> springs = slot_words(rc.ws, run::ws_slot::discrete_springs);
  for (std::size_t s = 0; s + discrete_spring_words <= springs.size(); s += discrete_spring_words) {
    // Both ends need a positive kind; otherwise the spring keeps neither of its nodes active.
    if (springs[s] <= 0 || springs[s + 3] <= 0) continue;
    int32_t a = springs[s + 1], b = springs[s + 4];
    if (a > 0 && b > 0) {
      a = end_node(springs[s], a);
      b = end_node(springs[s + 3], b);
    }
    m.mark(a);
    m.mark(b);
  }
  // The first word of a mass record is its node, in the older list as in the new one, so a node
  // that carries only a mass stays active.
  for (const auto pm : {masses, new_masses}) {
    for (std::size_t r = 0; r + point_mass_words <= pm.size(); r += point_mass_words) m.mark(pm[r]);
  }
  // The stored bits are replaced only at this point, after every read has succeeded; the earlier
  // failure returns come before this function touches them.
  if (!rc.ws.resize_ws_array(run::ws_slot::node_active_bits, static_cast<int64_t>(m.bits.size()))) return false;
  std::copy(m.bits.begin(), m.bits.end(), rc.ws.array(run::ws_slot::node_active_bits).begin());
  return true;
}

// Relies on the bits of rebuild_active_node_bits, which must be current: stale bits would disable
// the wrong records.
bool disable_records_of_inactive_nodes(run::run_context& rc) {
  const int32_t n = rc.counts.node_count;
  run::record_file<run::boundary_record>& file = rc.scratch.boundary_records;
  file.rewind();
  for (int32_t k = 1; k <= file.size(); ++k) {
    run::boundary_record r{};
    if (file.read_next(r) != run::io_ok) return false;
    // Kinds numbered by element hold an element number in the first word, which must not be looked
    // up among the node bits. Numbers below 1 or above the node count are left as they stand.
    if (is_element_numbered_kind(r[6]) || r[0] < 1 || r[0] > n) continue;
    const std::span<const int32_t> bits = std::as_const(rc.ws).array(run::ws_slot::node_active_bits);
    if (run::get_packed_bit(bits, r[0] - 1) != 0) continue;
    // The node number stays recoverable, since applying the same expression again gives it back:
    // -(-r - offset) - offset = r.
    r[0] = -r[0] - deletion_offset;
    // k advances with each read, so the record rewritten is the one just read.
    if (file.rewrite(k, r) != run::io_ok) return false;
  }
  return true;
}

// Gives the active nodes one running count across the parts and stores each part's first and last
// ordinal. With 3 active nodes in part 1, none in part 2 and 2 in part 3 the ranges are 1 to 3, 4
// to 3 and 4 to 5; a last below its first marks a part without active nodes.
void number_active_nodes_by_part(run::run_context& rc) {
  const std::span<const int32_t> bits = std::as_const(rc.ws).array(run::ws_slot::node_active_bits);
  const int64_t bit_count = 32 * static_cast<int64_t>(bits.size());
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  int32_t c = 0;
  for (int32_t p = 1; p <= parts; ++p) {
    const std::span<int32_t> rec = run::part_range_record(rc.ws, p);
    // A part without a range record ends the numbering, and the parts after it keep the values
    // they had.
    if (rec.empty()) return;
    run::part_range_view v(rec);
    v.set_first(run::part_range::active_nodes, c + 1);
    // The part's node range is cut to 1 up to the node count, and the loop also checks the bit
    // count, so no bit outside the stored words is read.
    const int32_t last = std::min(v.last(run::part_range::nodes), rc.counts.node_count);
    for (int32_t k = std::max(v.first(run::part_range::nodes), 1); k <= last; ++k) {
      if (k <= bit_count && run::get_packed_bit(bits, k - 1) != 0) ++c;
    }
    v.set_last(run::part_range::active_nodes, c);
  }
}

}  // namespace hf::merge
