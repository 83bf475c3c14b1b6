// Condition element faces: reads the boundary records for the element
// conditions, then the element lists once each, and turns the marked
// elements into picture items; shared solid faces are removed by matching
// within buckets of the faces' smallest node.
#include "merge/conditions/condition_element_faces.h"

#include <algorithm>
#include <span>

#include "merge/face_tables/face_tables.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/merge_state.h"
#include "run/utilities/sorting.h"
#include "run/work_space/material_records.h"

namespace hf::merge {
namespace {

// Corner positions (from 1) of the six faces of a solid, outward.
constexpr std::array<std::array<int, 4>, 6> solid_face_corners{{
    {1, 4, 3, 2}, {5, 6, 7, 8}, {2, 3, 7, 6}, {1, 5, 8, 4}, {3, 4, 8, 7}, {1, 2, 6, 5}}};

// An item is the element number followed by its four nodes. The view points into the vector, so it
// must not be used after the vector grows.
std::span<int32_t> condition_item_at(std::vector<int32_t>& items, std::size_t k) {
  return std::span<int32_t>(items).subspan(k * condition_item_words, condition_item_words);
}

// Removes (word 1 set to 0) each face that an earlier face still present
// covers in reverse cyclic order, with that earlier face. The faces of
// items[first ..] in item order; a face can only meet one whose smallest
// node (word 2) is the same, so the faces are bucketed by it first.
void remove_shared_condition_faces(std::vector<int32_t>& items, std::size_t first, std::size_t count,
                         const std::vector<char>& filled, int32_t node_count) {
  // Two more entries than nodes, because a face with smallest node v is counted at v + 1 and v may
  // equal node_count. Filled faces must therefore have nodes within 1 to node_count.
  std::vector<int32_t> start(static_cast<std::size_t>(node_count) + 2, 0);
  const auto node_of = [&](std::size_t k) { return items[(first + k) * condition_item_words + 1]; };
  for (std::size_t k = 0; k < count; ++k) {
    if (filled[k]) ++start[static_cast<std::size_t>(node_of(k)) + 1];
  }
  // The running sum turns the counts into bucket starts: start[v] is the number of faces whose
  // smallest node is below v. Smallest nodes 3, 1, 3 give start[1] = 0, start[2] = 1, start[3] = 1
  // and start[4] = 3, and the order becomes faces 1, 0, 2.
  for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  std::vector<int32_t> order(static_cast<std::size_t>(start.back()));
  // A separate copy moves forward as the buckets fill, because start is still needed below as the
  // bucket limits.
  std::vector<int32_t> next(start.begin(), start.end());
  for (std::size_t k = 0; k < count; ++k) {
    if (filled[k])
      order[static_cast<std::size_t>(next[static_cast<std::size_t>(node_of(k))]++)] = static_cast<int32_t>(k);
  }
  for (std::size_t v = 0; v + 1 < start.size(); ++v) {
    const auto b = static_cast<std::size_t>(start[v]);
    const auto e = static_cast<std::size_t>(start[v + 1]);
    for (std::size_t j = b + 1; j < e; ++j) {
      const std::span<int32_t> face = condition_item_at(items, first + static_cast<std::size_t>(order[j]));
      for (std::size_t i = b; i < j; ++i) {
        const std::span<int32_t> earlier = condition_item_at(items, first + static_cast<std::size_t>(order[i]));
        // A face already paired is out of the search, so each face cancels one other at most: of
        // three coinciding faces where the second runs opposite to the first, the first two go and
        // the third stays.
        if (earlier[0] <= 0) continue;
        // Two solids see their common face in opposite turning directions. With the smallest node
        // first in both, {3, 9, 5, 7} meets {3, 7, 5, 9}: the third node is equal, and the second
        // and fourth are exchanged.
        if (earlier[2] == face[4] && earlier[3] == face[3] && earlier[4] == face[2]) {
          earlier[0] = 0;
          face[0] = 0;
          break;
        }
      }
    }
  }
}

// The live solids of the brick list (unit 9): material above 0 with 0 in
// word 2 of its header, eight nodes above 0. A solid naming a node beyond
// the node table or a material beyond the material table is counted but
// delivered with its corners 0, so it makes no items.
next_solid brick_list_solids(merge_context& mc, bool& read_ok) {
  run::run_context& rc = mc.rc;
  // The rewind happens when the reader is made, not at its first call, so each reader needs its
  // own pass and two cannot be used in turn. The reader also keeps a reference to read_ok, which
  // must outlive it.
  rc.scratch.bricks.rewind();
  return [&rc, &read_ok](std::array<int32_t, 8>& corners) {
    const std::span<const int32_t> headers = std::as_const(rc.ws).array(run::ws_slot::material_headers);
    run::element_record record{};
    while (!rc.scratch.bricks.at_end()) {
      if (rc.scratch.bricks.read_next(record) != 0) {
        // The false answer looks like the end of the list to the caller; read_ok is what tells a
        // failed read from a normal end.
        read_ok = false;
        return false;
      }
      const int32_t material = record[8];
      // Records skipped here or by the header test get no sequence number. If the second of three
      // records has material 0, the third is solid 2 for the boundary records.
      if (material <= 0 || std::any_of(record.begin(), record.begin() + 8, [](int32_t n) { return n <= 0; })) continue;
      // Index from 0 of the second header word: material 1 gives 1, material 2 gives
      // material_header_words + 1. The 64-bit product keeps a large material number from
      // overflowing before the size test.
      const int64_t word_2 = int64_t{material - 1} * run::material_header_words + 1;
      const bool known = word_2 < static_cast<int64_t>(headers.size());
      if (known && headers[static_cast<std::size_t>(word_2)] != 0) continue;
      const bool usable = known && std::all_of(record.begin(), record.begin() + 8,
                                               [&](int32_t n) { return n <= rc.counts.node_count; });
      // Delivered with zeros instead of skipped, because skipping would shift the number of every
      // solid after it.
      for (std::size_t c = 0; c < 8; ++c) corners[c] = usable ? record[c] : 0;
      return true;
    }
    return false;
  };
}

// The element numbers (word 1) of the boundary records that pick(record)
// takes, in record order.
template <typename Pick>
bool boundary_elements(run::run_context& rc, Pick pick, std::vector<int32_t>& elements) {
  const int status = for_each_boundary_record(rc, [&](int32_t, const nodal_load_record& r) {
    // Numbers are taken as they come, duplicates included; the item builders sort them and drop
    // repeats later.
    if (pick(r)) elements.push_back(r.node());
    return 0;
  });
  return status == 0;
}

// One item an element for the sorted distinct numbers, filled from the k-th
// live record of a list as next_live(nodes) delivers them; items of numbers
// that no live record carries are not kept.
template <typename NextLive>
int32_t single_element_items(std::vector<int32_t> numbers, NextLive next_live, std::vector<int32_t>& items) {
  // Sorted distinct numbers let a single pass over the list serve all of them, and an element
  // named twice gives one item.
  numbers.resize(run::sort_unique_integers(numbers));
  int32_t made = 0;
  int32_t sequence = 0;
  std::size_t wanted = 0;
  std::array<int32_t, 4> nodes{};
  // Reading stops as soon as the last wanted number is found. For numbers 2 and 5 on a list of
  // four live records, item 2 is made and 5 is dropped without a message.
  while (wanted < numbers.size() && next_live(nodes)) {
    ++sequence;
    while (wanted < numbers.size() && numbers[wanted] < sequence) ++wanted;
    if (wanted == numbers.size() || numbers[wanted] != sequence) continue;
    // The nodes are copied as delivered, without a range test; the epb gatherer checks them
    // afterwards.
    items.insert(items.end(), {sequence, nodes[0], nodes[1], nodes[2], nodes[3]});
    ++made;
    ++wanted;
  }
  return made;
}

}  // namespace

std::array<int32_t, 4> smallest_first(const std::array<int32_t, 4>& face) {
  // Turning keeps the cyclic order, and with it the outward sense: {7, 3, 9, 5} becomes {3, 9, 5,
  // 7}. When the smallest node occurs twice, the first place wins.
  const int32_t smallest = *std::min_element(face.begin(), face.end());
  int start = 0;
  for (int k = 1; k < 4; ++k) {
    if (face[static_cast<std::size_t>(k)] == smallest) {
      start = k;
      break;
    }
  }
  std::array<int32_t, 4> turned{};
  for (int k = 0; k < 4; ++k) turned[static_cast<std::size_t>(k)] = face[static_cast<std::size_t>((start + k) % 4)];
  return turned;
}

int32_t collect_exterior_faces(std::vector<int32_t> elements, const next_solid& solids, int32_t node_count,
                               std::vector<int32_t>& items) {
  elements.resize(run::sort_unique_integers(elements));
  // Items already in the vector stay untouched; the new ones go after them, and only the new ones
  // are matched against each other.
  const std::size_t first = items.size() / condition_item_words;
  const std::size_t count = 6 * elements.size();
  // Six slots are reserved for each element, so face f of the e-th element has its fixed place at
  // first + 6 * e + f: the third face of the second element is slot first + 8. Solids not found
  // leave their slots unfilled.
  items.resize((first + count) * condition_item_words, 0);
  std::vector<char> filled(count, 0);
  for (std::size_t e = 0; e < elements.size(); ++e) {
    for (std::size_t f = 0; f < 6; ++f) items[(first + 6 * e + f) * condition_item_words] = elements[e];
  }
  std::array<int32_t, 8> corners{};
  int32_t sequence = 0;
  std::size_t wanted = 0;
  while (wanted < elements.size() && solids(corners)) {
    ++sequence;
    while (wanted < elements.size() && elements[wanted] < sequence) ++wanted;
    if (wanted == elements.size() || elements[wanted] != sequence) continue;
    // Moves on before the corner test, so a solid delivered with zero corners uses up its number
    // and its six slots stay unfilled.
    const std::size_t e = wanted++;
    if (corners[0] <= 0) continue;
    for (std::size_t f = 0; f < 6; ++f) {
      std::array<int32_t, 4> face{};
      for (std::size_t c = 0; c < 4; ++c) face[c] = corners[static_cast<std::size_t>(solid_face_corners[f][c] - 1)];
      const std::array<int32_t, 4> turned = smallest_first(face);
      std::copy(turned.begin(), turned.end(), condition_item_at(items, first + 6 * e + f).begin() + 1);
      filled[6 * e + f] = 1;
    }
  }
  // Only faces between two listed solids cancel. Two listed neighbours give 12 faces and keep 10,
  // while a face towards a solid not in the list stays as an exterior one.
  remove_shared_condition_faces(items, first, count, filled, node_count);
  // Compact: the faces made and not shared, in order.
  std::size_t kept = first;
  // kept never runs ahead of first + k, so moving items forward in place cannot overwrite one
  // still to be looked at.
  for (std::size_t k = 0; k < count; ++k) {
    if (!filled[k] || items[(first + k) * condition_item_words] <= 0) continue;
    if (kept != first + k) {
      std::copy_n(items.begin() + static_cast<std::ptrdiff_t>((first + k) * condition_item_words), condition_item_words,
                  items.begin() + static_cast<std::ptrdiff_t>(kept * condition_item_words));
    }
    ++kept;
  }
  items.resize(kept * condition_item_words);
  return static_cast<int32_t>(kept - first);
}

condition_items_result gather_vhg_items(merge_context& mc, int32_t load_curve, std::vector<int32_t>& items) {
  condition_items_result result;
  std::vector<int32_t> solids;
  result.read_ok = boundary_elements(
      mc.rc,
      [&](const nodal_load_record& r) {
        // Curve 0 takes the solids of every curve; any other number must equal the record's
        // identifier.
        return r.kind() == vhg_solid_kind && (load_curve == 0 || r.identifier() == load_curve);
      },
      solids);
  // Cleared before the early return, so a failed read or a model without such solids leaves an
  // empty list, not the items of the former picture.
  items.clear();
  if (!result.read_ok || solids.empty()) return result;
  result.item_count = collect_exterior_faces(std::move(solids), brick_list_solids(mc, result.read_ok),
                                             mc.rc.counts.node_count, items);
  return result;
}

condition_items_result gather_mdep_items(merge_context& mc, std::vector<int32_t>& items) {
  condition_items_result result;
  std::vector<int32_t> solids;
  // Same path as for vhg, but the record kind alone selects, with no curve to narrow it.
  result.read_ok =
      boundary_elements(mc.rc, [](const nodal_load_record& r) { return r.kind() == mdep_solid_kind; }, solids);
  items.clear();
  if (!result.read_ok || solids.empty()) return result;
  result.item_count = collect_exterior_faces(std::move(solids), brick_list_solids(mc, result.read_ok),
                                             mc.rc.counts.node_count, items);
  return result;
}

condition_items_result gather_epb_items(merge_context& mc, std::array<int32_t, 3>& kind_counts,
                                        std::vector<int32_t>& items) {
  condition_items_result result;
  std::vector<int32_t> solids;
  std::vector<int32_t> shells;
  std::vector<int32_t> beams;
  kind_counts = {0, 0, 0};
  result.read_ok = boundary_elements(
      mc.rc,
      [&](const nodal_load_record& r) {
        if (r.kind() == epb_solid_kind) solids.push_back(r.node());
        if (r.kind() == epb_shell_kind) shells.push_back(r.node());
        if (r.kind() == epb_beam_kind) beams.push_back(r.node());
        // The three lists are filled inside the callback; answering true would make
        // boundary_elements add the number to solids a second time.
        return false;
      },
      solids);
  // Counts boundary records, not items: they are taken before duplicates are dropped and before
  // the lists are moved away, so they can differ from item_count.
  kind_counts = {static_cast<int32_t>(solids.size()), static_cast<int32_t>(shells.size()),
                 static_cast<int32_t>(beams.size())};
  items.clear();
  if (!result.read_ok) return result;
  run::run_context& rc = mc.rc;
  const int32_t node_count = rc.counts.node_count;
  const auto known_nodes = [node_count](std::span<const int32_t> nodes) {
    // Needed for shells and beams, whose nodes come straight from their records; the solids were
    // already checked by brick_list_solids.
    return std::all_of(nodes.begin(), nodes.end(), [node_count](int32_t n) { return n >= 1 && n <= node_count; });
  };
  if (!solids.empty()) {
    result.item_count +=
        collect_exterior_faces(std::move(solids), brick_list_solids(mc, result.read_ok), node_count, items);
  }
  if (!shells.empty() && result.read_ok) {
    // Four-node shells (unit 8) count when their fifth value is 0 or more.
    rc.scratch.shells.rewind();
    std::vector<int32_t> made;
    const auto next_shell = [&](std::array<int32_t, 4>& nodes) {
      run::shell_record record{};
      while (!rc.scratch.shells.at_end()) {
        if (rc.scratch.shells.read_next(record) != 0) {
          result.read_ok = false;
          return false;
        }
        // Records with a negative fifth value get no sequence number, so the shell numbers of the
        // boundary records count only the others.
        if (record[4] < 0) continue;
        std::copy_n(record.begin(), 4, nodes.begin());
        return true;
      }
      return false;
    };
    single_element_items(std::move(shells), next_shell, made);
    for (std::size_t k = 0; k < made.size(); k += condition_item_words) {
      // Tested after the numbering, so a shell with a node outside 1 to node_count is dropped
      // without shifting the numbers of those that follow.
      if (!known_nodes(std::span<const int32_t>(made).subspan(k + 1, 4))) continue;
      items.insert(items.end(), made.begin() + static_cast<std::ptrdiff_t>(k),
                   made.begin() + static_cast<std::ptrdiff_t>(k + condition_item_words));
      ++result.item_count;
    }
  }
  const beam_record_reader& reader = mc.faces.beams;
  // Both functions of the reader must be set, otherwise beams give no items although kind_counts
  // still reports them.
  if (!beams.empty() && result.read_ok && reader.rewind && reader.read_next) {
    reader.rewind();
    std::vector<int32_t> made;
    const auto next_beam = [&](std::array<int32_t, 4>& nodes) {
      std::array<int32_t, 4> record{};
      while (reader.read_next(record)) {
        if (record[3] <= 0 || record[0] <= 0) continue;
        // A beam becomes a four-node item folded onto its line, so it fits the same layout as the
        // faces: nodes 12 and 15 give 12, 15, 15, 12.
        nodes = {record[0], record[1], record[1], record[0]};
        return true;
      }
      return false;
    };
    single_element_items(std::move(beams), next_beam, made);
    for (std::size_t k = 0; k < made.size(); k += condition_item_words) {
      if (!known_nodes(std::span<const int32_t>(made).subspan(k + 1, 4))) continue;
      items.insert(items.end(), made.begin() + static_cast<std::ptrdiff_t>(k),
                   made.begin() + static_cast<std::ptrdiff_t>(k + condition_item_words));
      ++result.item_count;
    }
  }
  return result;
}

}  // namespace hf::merge
