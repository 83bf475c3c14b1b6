// Contacts that a grid file leaves unjoined: the blocks that hold each
// merged node, linked through the joins whose faces both hold it (a
// union-find over the holders of the nodes that two blocks or more hold).
#include "io/cfd/unjoined_contacts.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "run/messages/messages.h"

namespace hf::io {

joined_faces joined_faces_of(const glue_pair_record& p) {
  return {p.first_block(),
          {p.first_low(0), p.first_high(0), p.first_low(1), p.first_high(1), p.first_low(2), p.first_high(2)},
          p.second_block(),
          {p.second_low(0), p.second_high(0), p.second_low(1), p.second_high(1), p.second_low(2), p.second_high(2)}};
}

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
  std::vector<std::pair<int32_t, int32_t>> unjoined;
  if (merged_count < 1) return unjoined;
  // The blocks that fit in the node map, and the first vertex of each.
  std::vector<int64_t> start;
  int64_t offset = 0;
  for (const block_size& b : blocks) {
    if (b.ni < 1 || b.nj < 1 || b.nk < 1 || offset + b.vertices() > static_cast<int64_t>(merged_numbers.size())) break;
    start.push_back(offset);
    offset += b.vertices();
  }
  const auto node = [&](int64_t v) {
    const int32_t m = merged_numbers[static_cast<std::size_t>(v)];
    return m >= 1 && m <= merged_count ? m : 0;
  };
  const auto nodes = static_cast<std::size_t>(merged_count) + 1;
  std::vector<int32_t> first_holder(nodes, 0);
  std::vector<bool> shared(nodes, false);
  for (std::size_t b = 0; b < start.size(); ++b) {
    const auto block = static_cast<int32_t>(b + 1);
    for (int64_t v = start[b]; v < start[b] + blocks[b].vertices(); ++v) {
      const auto m = static_cast<std::size_t>(node(v));
      if (m == 0) continue;
      if (first_holder[m] == 0) first_holder[m] = block;
      if (first_holder[m] != block) shared[m] = true;
    }
  }
  node_holders h;
  for (std::size_t b = 0; b < start.size(); ++b) {
    for (int64_t v = start[b]; v < start[b] + blocks[b].vertices(); ++v) {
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
    const block_size& s = blocks[static_cast<std::size_t>(block - 1)];
    const int64_t first = start[static_cast<std::size_t>(block - 1)];
    for (int32_t k = r.k1; k <= r.k2; ++k) {
      for (int32_t j = r.j1; j <= r.j2; ++j) {
        for (int32_t i = r.i1; i <= r.i2; ++i) {
          visit(node(first + (i - 1) + int64_t{s.ni} * ((j - 1) + int64_t{s.nj} * (k - 1))));
        }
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
    if (!holds(j.first_block, j.first) || !holds(j.second_block, j.second)) continue;
    each_vertex(j.first_block, j.first, [&](int32_t m) {
      if (m != 0 && shared[static_cast<std::size_t>(m)]) on_first[static_cast<std::size_t>(m)] = n + 1;
    });
    each_vertex(j.second_block, j.second, [&](int32_t m) {
      if (m == 0 || on_first[static_cast<std::size_t>(m)] != n + 1) return;
      h.link(h.find_entry(m, j.first_block), h.find_entry(m, j.second_block));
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

void warn_of_unjoined_contacts(run::command_io& io, std::span<const std::pair<int32_t, int32_t>> block_pairs,
                               std::span<const int32_t> block_parts, std::string_view join, std::string_view file) {
  const auto part_of = [&](int32_t b) {
    return b >= 1 && b <= static_cast<int32_t>(block_parts.size()) ? block_parts[static_cast<std::size_t>(b - 1)] : b;
  };
  std::vector<std::pair<int32_t, int32_t>> parts;
  for (const auto& [a, b] : block_pairs) parts.push_back(std::minmax(part_of(a), part_of(b)));
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  for (const auto& [p, q] : parts) {
    const std::string who = p == q ? "part " + std::to_string(p) + " shares"
                                   : "parts " + std::to_string(p) + " and " + std::to_string(q) + " share";
    run::write_message(io, " warning - " + who + " merged nodes that no " + std::string(join) + " joins:");
    run::write_message(io, "   the " + std::string(file) + " file holds the blocks unjoined there");
  }
}

}  // namespace hf::io
