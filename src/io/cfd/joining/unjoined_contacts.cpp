// Contacts that a grid file leaves unjoined: the blocks that hold each
// merged node, linked through the joins whose faces both hold it (a
// union-find over the holders of the nodes that two blocks or more hold).
#include "io/cfd/joining/unjoined_contacts.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "run/messages/messages.h"

namespace hf::io {

joined_faces joined_faces_of(const glue_pair_record& p) { return {p.first_face(), p.second_face()}; }

namespace {

// The holders of the merged nodes: one entry (node, block) for every block
// that holds a node two blocks or more hold, sorted, and the joins' links
// between them.
struct node_holders {
  std::vector<std::pair<int32_t, int32_t>> entries;
  std::vector<std::size_t> parent;

  // The entry of block b at node m, or entries.size() when there is none.
  std::size_t find_entry(int32_t m, int32_t b) const {
    const auto at = std::lower_bound(entries.begin(), entries.end(), std::pair{m, b});
    return at != entries.end() && *at == std::pair{m, b} ? static_cast<std::size_t>(at - entries.begin())
                                                         : entries.size();
  }
  std::size_t root(std::size_t e) {
    while (parent[e] != e) {
      parent[e] = parent[parent[e]];
      e = parent[e];
    }
    return e;
  }
  void link(std::size_t a, std::size_t b) {
    if (a >= entries.size() || b >= entries.size()) return;
    a = root(a);
    b = root(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

}  // namespace

std::vector<std::pair<int32_t, int32_t>> find_unjoined_block_contacts(std::span<const block_size> blocks,
                                                                      std::span<const int32_t> merged_numbers,
                                                                      int32_t merged_count,
                                                                      std::span<const joined_faces> joins) {
  return find_unjoined_block_contacts(merged_vertex_map::of(blocks, merged_numbers, merged_count), joins);
}

std::vector<std::pair<int32_t, int32_t>> find_unjoined_block_contacts(const merged_vertex_map& map,
                                                                      std::span<const joined_faces> joins) {
  std::vector<std::pair<int32_t, int32_t>> unjoined;
  if (map.merged_count < 1) return unjoined;
  // The blocks of the map, and the first vertex of each.
  const std::span<const block_size> blocks = map.blocks;
  const std::span<const std::size_t> start = std::span(map.starts).first(map.blocks.size());
  const auto node = [&](int64_t v) { return map.node(v); };
  const auto nodes = static_cast<std::size_t>(map.merged_count) + 1;
  std::vector<int32_t> first_holder(nodes, 0);
  std::vector<bool> shared(nodes, false);
  for (std::size_t b = 0; b < start.size(); ++b) {
    const auto block = static_cast<int32_t>(b + 1);
    for (int64_t v = static_cast<int64_t>(start[b]); v < static_cast<int64_t>(start[b]) + blocks[b].vertices(); ++v) {
      const auto m = static_cast<std::size_t>(node(v));
      if (m == 0) continue;
      if (first_holder[m] == 0) first_holder[m] = block;
      if (first_holder[m] != block) shared[m] = true;
    }
  }
  node_holders h;
  for (std::size_t b = 0; b < start.size(); ++b) {
    for (int64_t v = static_cast<int64_t>(start[b]); v < static_cast<int64_t>(start[b]) + blocks[b].vertices(); ++v) {
      const int32_t m = node(v);
      if (m != 0 && shared[static_cast<std::size_t>(m)]) h.entries.emplace_back(m, static_cast<int32_t>(b + 1));
    }
  }
  std::sort(h.entries.begin(), h.entries.end());
  h.entries.erase(std::unique(h.entries.begin(), h.entries.end()), h.entries.end());
  if (h.entries.empty()) return unjoined;
  h.parent.resize(h.entries.size());
  std::iota(h.parent.begin(), h.parent.end(), std::size_t{0});

  // A join links its blocks at the shared nodes on both its faces.
  std::vector<std::size_t> on_first(nodes, 0);  // the join (from 1) whose first face last held the node
  const auto each_vertex = [&](int32_t block, const face_range& r, auto visit) {
    for (int32_t k = r.k1; k <= r.k2; ++k) {
      for (int32_t j = r.j1; j <= r.j2; ++j) {
        for (int32_t i = r.i1; i <= r.i2; ++i) visit(node(map.vertex(block, i, j, k)));
      }
    }
  };
  const auto holds = [&](int32_t block, const face_range& r) {
    if (block < 1 || block > static_cast<int32_t>(start.size())) return false;
    const block_size& s = blocks[static_cast<std::size_t>(block - 1)];
    return r.is_within(s.ni, s.nj, s.nk);
  };
  for (std::size_t n = 0; n < joins.size(); ++n) {
    const joined_faces& j = joins[n];
    if (!holds(j.first.block, j.first.range) || !holds(j.second.block, j.second.range)) continue;
    each_vertex(j.first.block, j.first.range, [&](int32_t m) {
      if (m != 0 && shared[static_cast<std::size_t>(m)]) on_first[static_cast<std::size_t>(m)] = n + 1;
    });
    each_vertex(j.second.block, j.second.range, [&](int32_t m) {
      if (m == 0 || on_first[static_cast<std::size_t>(m)] != n + 1) return;
      h.link(h.find_entry(m, j.first.block), h.find_entry(m, j.second.block));
    });
  }

  // The holders of one node fall into groups that the joins link: the
  // lowest block of the first group against the lowest of each other.
  std::vector<std::size_t> groups;
  for (std::size_t lo = 0; lo < h.entries.size();) {
    std::size_t hi = lo + 1;
    while (hi < h.entries.size() && h.entries[hi].first == h.entries[lo].first) ++hi;
    groups.clear();
    for (std::size_t a = lo; a < hi; ++a) {
      const std::size_t group = h.root(a);
      if (std::find(groups.begin(), groups.end(), group) != groups.end()) continue;
      groups.push_back(group);
      if (groups.size() > 1) unjoined.emplace_back(h.entries[lo].second, h.entries[a].second);
    }
    lo = hi;
  }
  std::sort(unjoined.begin(), unjoined.end());
  unjoined.erase(std::unique(unjoined.begin(), unjoined.end()), unjoined.end());
  return unjoined;
}

int32_t part_of_block(std::span<const int32_t> block_parts, int32_t b) {
  return b >= 1 && b <= static_cast<int32_t>(block_parts.size()) ? block_parts[static_cast<std::size_t>(b - 1)] : b;
}

void warn_once_per_part_pair(run::command_io& io, std::span<const unjoined_meeting> meetings,
                             std::span<const int32_t> block_parts, meeting_kind kind, std::string_view join,
                             std::string_view file) {
  struct part_pair {
    std::pair<int32_t, int32_t> parts;
    std::size_t first = 0;  // the meeting that gives the reason
  };
  std::vector<part_pair> pairs;
  for (std::size_t n = 0; n < meetings.size(); ++n) {
    const int32_t a = part_of_block(block_parts, meetings[n].first_block);
    const int32_t b = part_of_block(block_parts, meetings[n].second_block);
    pairs.push_back({{std::min(a, b), std::max(a, b)}, n});
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const part_pair& a, const part_pair& b) { return a.parts < b.parts; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const part_pair& a, const part_pair& b) { return a.parts == b.parts; }),
              pairs.end());
  const bool faces = kind == meeting_kind::recorded_faces;
  for (const part_pair& p : pairs) {
    const auto [a, b] = p.parts;
    const std::string one = faces ? "blocks of part " + std::to_string(a) + " meet" : "part " + std::to_string(a) + " shares";
    const std::string two = "parts " + std::to_string(a) + " and " + std::to_string(b) + (faces ? " meet" : " share");
    const std::string what = faces ? " in faces that no " : " merged nodes that no ";
    run::write_message(io, " warning - " + (a == b ? one : two) + what + std::string(join) + " joins:");
    // The reason, a line for each of its lines.
    for (std::string_view rest = meetings[p.first].reason; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      run::write_message(io, std::string(rest.substr(0, end)));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    run::write_message(io, "   the " + std::string(file) + " file holds the blocks unjoined there");
  }
}

std::string face_cells_text(const face_range& r) {
  std::string text;
  for (int a = 0; a < 3; ++a) {
    if (r.low(a) == r.high(a)) continue;
    if (!text.empty()) text += " x ";
    text += std::to_string(r.high(a) - r.low(a));
  }
  return text;
}

std::string refusal_reason(const refused_contact& c) {
  switch (c.why) {
    case contact_refusal::other_cells:
      return "   they meet in faces of other cells, " + face_cells_text(c.first.range) + " against " +
             face_cells_text(c.second.range) + ": mesh the two alike";
    case contact_refusal::collapsed:
      return "   a face where they meet is collapsed along an edge, onto a line or a point:\n"
             "   mesh a core on its axis as a block part, or merge with a smaller tolerance";
    case contact_refusal::not_node_on_node: break;
  }
  return "   their faces share nodes that do not lie node on node, one to one:\n"
         "   give the two faces the same nodes in the same rows";
}

std::vector<unjoined_meeting> explain_unjoined_pairs(std::span<const std::pair<int32_t, int32_t>> pairs,
                                                     std::span<const unjoined_meeting> known) {
  std::vector<unjoined_meeting> meetings;
  for (const auto& [a, b] : pairs) {
    const auto why = std::find_if(known.begin(), known.end(), [a = a, b = b](const unjoined_meeting& m) {
      return std::min(m.first_block, m.second_block) == a && std::max(m.first_block, m.second_block) == b;
    });
    meetings.push_back({a, b, why != known.end() ? why->reason
                                                 : std::string("   they meet along an edge, at a corner or in no "
                                                               "rectangle of a face")});
  }
  return meetings;
}

void warn_of_unjoined_contacts(run::command_io& io, std::span<const std::pair<int32_t, int32_t>> block_pairs,
                               std::span<const int32_t> block_parts, std::string_view join, std::string_view file) {
  std::vector<unjoined_meeting> meetings;
  for (const auto& [a, b] : block_pairs) meetings.push_back({a, b, {}});
  warn_once_per_part_pair(io, meetings, block_parts, meeting_kind::merged_nodes, join, file);
}

}  // namespace hf::io
