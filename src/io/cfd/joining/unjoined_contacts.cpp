// Contacts that a grid file leaves unjoined: the blocks that hold each
// merged node, linked through the joins whose faces both hold it (a
// union-find over the holders of the nodes that two blocks or more hold).
#include "io/cfd/joining/unjoined_contacts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <string_view>

#include "io/cfd/checks/coordinate_resolution.h"
#include "run/messages/messages.h"

namespace hf::io {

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

// Whether two blocks overlap: a node of a vertex inside one of them (on no
// face of its block) is a node of the other.
struct overlap_search {
  const merged_vertex_map& map;
  std::vector<bool> marked;  // the nodes of the block being compared

  template <typename Visit>
  void each_vertex(int32_t b, bool inside_only, Visit visit) const {
    const block_size& s = map.blocks[static_cast<std::size_t>(b - 1)];
    const int32_t lo = inside_only ? 2 : 1, off = inside_only ? 1 : 0;
    for (int32_t k = lo; k <= s.nk - off; ++k) {
      for (int32_t j = lo; j <= s.nj - off; ++j) {
        for (int32_t i = lo; i <= s.ni - off; ++i) {
          if (!visit(map.at(b, i, j, k))) return;
        }
      }
    }
  }
  // Whether a node inside block `inside` is a node of block `other`.
  bool holds_inside(int32_t inside, int32_t other) {
    marked.resize(static_cast<std::size_t>(std::max(map.merged_count, 0)) + 1, false);
    const auto mark = [&](bool value) {
      each_vertex(other, false, [&](int32_t m) {
        marked[static_cast<std::size_t>(m)] = value;
        return true;
      });
    };
    mark(true);
    bool found = false;
    each_vertex(inside, true, [&](int32_t m) {
      found = m != 0 && marked[static_cast<std::size_t>(m)];
      return !found;
    });
    mark(false);
    return found;
  }
  bool overlap(int32_t a, int32_t b) {
    const auto known = [&](int32_t block) {
      return block >= 1 && static_cast<std::size_t>(block) <= map.blocks.size() &&
             static_cast<std::size_t>(block) < map.starts.size();
    };
    return known(a) && known(b) && (holds_inside(a, b) || holds_inside(b, a));
  }
};

}  // namespace

std::vector<std::pair<int32_t, int32_t>> find_unjoined_block_contacts(std::span<const block_size> blocks,
                                                                      std::span<const int32_t> merged_numbers,
                                                                      int32_t merged_count,
                                                                      std::span<const joined_faces> joins) {
  const block_layout layout = block_layout::of(blocks);
  return find_unjoined_block_contacts(merged_vertex_map::of(layout, merged_numbers, merged_count), joins);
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

std::string other_cells_reason(const face_range& first, const face_range& second) {
  return "   " + face_cells_text(first) + " cells against " + face_cells_text(second);
}

bool is_cylinder_block(const block_origins& origins, int32_t b) {
  return std::binary_search(origins.cylinder_blocks.begin(), origins.cylinder_blocks.end(), b);
}

namespace {

// Whether two points that the file prints alike are apart in the nodes as
// held and the model moved to the origin prints them apart: they differ in
// a coordinate by `centred_resolution` or more (values that far apart print
// apart at any place whose resolution is that fine; 0: never). Corners
// typed onto one point far off are one point in the nodes too, and stay
// one point once moved.
bool apart_once_moved(const std::array<float, 3>& u, const std::array<float, 3>& v, double centred_resolution) {
  if (centred_resolution <= 0) return false;
  for (std::size_t a = 0; a < 3; ++a) {
    const double d = std::fabs(static_cast<double>(u[a]) - v[a]);
    if (d > 0 && d >= centred_resolution) return true;
  }
  return false;
}

// Whether the corners of a cell, two of them one point, lie closer than the
// model's coordinates resolve where they lie (their resolution there above
// resolved_edge_share of the shortest distance between two distinct
// corners), yet would be resolved with the model moved to the origin: far
// off, the place rounds such a cell's corners onto one point. So only where
// two corners that are one point (alike(u, v) for corners u and v) are
// apart in the nodes and print apart once moved (apart_once_moved), or
// where the 32-bit nodes themselves do not resolve the cell there, so that
// they may have rounded the two onto one point; corners one point in nodes
// that resolve the cell were put there (typed so), and stay one point.
template <class Alike>
bool unresolved_at_its_place(std::span<const std::array<float, 3>> corners, Alike alike, const block_origins& origins) {
  if (origins.centred_resolution <= 0 || corners.empty()) return false;
  double shortest = HUGE_VAL;
  float farthest = 0;
  bool moved_apart = false;
  for (std::size_t u = 0; u < corners.size(); ++u) {
    for (const float c : corners[u]) farthest = std::max(farthest, std::fabs(c));
    for (std::size_t v = u + 1; v < corners.size(); ++v) {
      const double d = std::hypot(static_cast<double>(corners[u][0]) - corners[v][0],
                                  static_cast<double>(corners[u][1]) - corners[v][1],
                                  static_cast<double>(corners[u][2]) - corners[v][2]);
      if (d > 0) shortest = std::min(shortest, d);
      if (alike(u, v) && apart_once_moved(corners[u], corners[v], origins.centred_resolution)) moved_apart = true;
    }
  }
  return shortest < HUGE_VAL &&
         coordinate_resolution(farthest, origins.significant_digits) > resolved_edge_share * shortest &&
         origins.centred_resolution <= resolved_edge_share * shortest &&
         (moved_apart || coordinate_resolution(farthest, 0) > resolved_edge_share * shortest);
}

// Whether visit(s, t) holds for two corners s and t (face places {p, q})
// of one cell of the face that its ids put on one point.
template <class Visit>
bool any_corners_alike(const face_point_grid& ids, Visit visit) {
  for (int32_t q = 0; q + 1 < ids.nb; ++q) {
    for (int32_t p = 0; p + 1 < ids.na; ++p) {
      const std::array<std::array<int32_t, 2>, 4> c{{{p, q}, {p + 1, q}, {p, q + 1}, {p + 1, q + 1}}};
      for (std::size_t u = 0; u < 4; ++u) {
        for (std::size_t v = u + 1; v < 4; ++v) {
          if (ids.id(c[u][0], c[u][1]) == ids.id(c[v][0], c[v][1]) && visit(c[u], c[v])) return true;
        }
      }
    }
  }
  return false;
}

// The held point at face place (p, q) of a face whose fixed index and
// directions a and b face_axes gave.
std::array<float, 3> held_face_point(const face_of_block& f, const block_origins& origins, int fixed, int a, int b,
                                     int32_t p, int32_t q) {
  std::array<int32_t, 3> ijk{};
  ijk[static_cast<std::size_t>(fixed)] = f.range.low(fixed);
  ijk[static_cast<std::size_t>(a)] = f.range.low(a) + p;
  ijk[static_cast<std::size_t>(b)] = f.range.low(b) + q;
  return origins.held_point(f.block, ijk[0], ijk[1], ijk[2]);
}

}  // namespace

collapse_cause judge_collapse(const face_of_block& f, const face_point_grid& ids, const block_origins& origins,
                              std::span<const std::array<float, 3>> written) {
  const bool cells = ids.na >= 2 && ids.nb >= 2 && ids.ids.size() >= static_cast<std::size_t>(int64_t{ids.na} * ids.nb);
  int fixed = 0, a = 0, b = 0;
  const bool axes = face_axes(f.range, fixed, a, b);
  using place = std::array<int32_t, 2>;
  // Two corners one merged node that the file prints apart: tp joined them.
  if (origins.held_point && axes && cells &&
      any_corners_alike(ids, [&](const place& s, const place& t) {
        const std::array<std::array<float, 3>, 2> pair{held_face_point(f, origins, fixed, a, b, s[0], s[1]),
                                                       held_face_point(f, origins, fixed, a, b, t[0], t[1])};
        const std::vector<int32_t> printed = coinciding_point_ids(pair, origins.significant_digits);
        return printed[0] != printed[1];
      })) {
    return collapse_cause::tolerance;
  }
  const auto written_at = [&](int32_t p, int32_t q) -> const std::array<float, 3>& {
    return written[static_cast<std::size_t>(p + int64_t{ids.na} * q)];
  };
  if (cells && written.size() == ids.ids.size() &&
      any_corners_alike(ids, [&](const place& s, const place& t) {
        return apart_once_moved(written_at(s[0], s[1]), written_at(t[0], t[1]), origins.centred_resolution);
      })) {
    return collapse_cause::far_off;
  }
  // A collapsed cell that its place leaves unresolved, in the coordinates
  // the model holds (else those written).
  if (cells && axes && (origins.held_point || written.size() == ids.ids.size())) {
    const auto point = [&](int32_t p, int32_t q) {
      return origins.held_point ? held_face_point(f, origins, fixed, a, b, p, q) : written_at(p, q);
    };
    for (int32_t q = 0; q + 1 < ids.nb; ++q) {
      for (int32_t p = 0; p + 1 < ids.na; ++p) {
        const std::array<int32_t, 4> c{ids.id(p, q), ids.id(p + 1, q), ids.id(p, q + 1), ids.id(p + 1, q + 1)};
        if (std::set<int32_t>(c.begin(), c.end()).size() == 4) continue;
        const std::array<std::array<float, 3>, 4> corners{point(p, q), point(p + 1, q), point(p, q + 1),
                                                          point(p + 1, q + 1)};
        const auto alike = [&c](std::size_t u, std::size_t v) { return c[u] == c[v]; };
        if (unresolved_at_its_place(corners, alike, origins)) return collapse_cause::far_off;
      }
    }
  }
  return is_cylinder_block(origins, f.block) ? collapse_cause::axis : collapse_cause::corners;
}

namespace {

// The line that names what collapses a cell, with the remedy.
std::string collapse_cause_line(collapse_cause cause) {
  switch (cause) {
    case collapse_cause::tolerance: return "   tp puts two corners of a cell on one point: merge with a smaller tolerance";
    case collapse_cause::axis: return "   its edge on the axis is one point: mesh a core on the axis as a block part";
    case collapse_cause::far_off:
      return "   so far from the origin two corners are one point: move model near origin";
    case collapse_cause::corners: break;
  }
  return "   two corners of a cell lie on one point: move them apart";
}

}  // namespace

std::string collapsed_face_reason(collapse_cause cause, bool as_printed) {
  return (as_printed ? "   points of a face coincide as the file holds them (two corners of a cell):\n"
                     : "   a face where they meet is collapsed along an edge, onto a line or a point:\n") +
         collapse_cause_line(cause);
}

namespace {

// The cause of the collapse of the cell of block b whose low corner is
// `cell`: the tolerance where two of its corners that are one merged node
// lie apart as the model holds them, in the file's digits; else the axis in
// a block of a cylinder part; else corners put on one point.
collapse_cause judge_cell_collapse(const merged_vertex_map& map, int32_t b, const std::array<int32_t, 3>& cell,
                                   const block_origins& origins) {
  if (origins.held_point) {
    std::array<std::array<int32_t, 3>, 8> corners{};
    for (std::size_t n = 0; n < 8; ++n) {
      for (std::size_t a = 0; a < 3; ++a) corners[n][a] = cell[a] + static_cast<int32_t>((n >> a) & 1U);
    }
    std::array<std::array<float, 3>, 8> held{};
    for (std::size_t n = 0; n < 8; ++n) held[n] = origins.held_point(b, corners[n][0], corners[n][1], corners[n][2]);
    for (std::size_t u = 0; u < 8; ++u) {
      const int32_t m = map.at(b, corners[u][0], corners[u][1], corners[u][2]);
      for (std::size_t v = u + 1; v < 8 && m != 0; ++v) {
        if (map.at(b, corners[v][0], corners[v][1], corners[v][2]) != m) continue;
        const std::array<std::array<float, 3>, 2> pair{held[u], held[v]};
        const std::vector<int32_t> printed = coinciding_point_ids(pair, origins.significant_digits);
        if (printed[0] != printed[1]) return collapse_cause::tolerance;
      }
    }
    const auto alike = [&](std::size_t u, std::size_t v) {
      return map.at(b, corners[u][0], corners[u][1], corners[u][2]) ==
             map.at(b, corners[v][0], corners[v][1], corners[v][2]);
    };
    if (unresolved_at_its_place(held, alike, origins)) return collapse_cause::far_off;
  }
  return is_cylinder_block(origins, b) ? collapse_cause::axis : collapse_cause::corners;
}

}  // namespace

std::string refusal_reason(const refused_contact& c, const merged_vertex_map& map, const block_origins& origins) {
  switch (c.why) {
    case contact_refusal::one_cell:
      return "   two faces of a block lie on each other through a cell collapsed between them:\n" +
             collapse_cause_line(judge_cell_collapse(map, c.first.block, c.cell, origins));
    case contact_refusal::folded_planes: return "   a block is folded flat between two of its faces";
    case contact_refusal::other_cells: return other_cells_reason(c.first.range, c.second.range);
    case contact_refusal::collapsed: {
      // The face whose merged nodes collapse a cell, the first where both do.
      for (const face_of_block& f : {c.first, c.second}) {
        face_point_grid ids;
        if (!read_merged_face(map, f, ids) || !has_collapsed_cell(ids)) continue;
        return collapsed_face_reason(judge_collapse(f, ids, origins), false);
      }
      return collapsed_face_reason(collapse_cause::corners, false);
    }
    case contact_refusal::not_node_on_node: break;
  }
  return "   their faces share nodes that do not lie node on node, one to one:\n"
         "   give the two faces the same nodes in the same rows";
}

void warn_of_unjoined_contacts(run::command_io& io, const merged_vertex_map& map, std::span<const joined_faces> joins,
                               std::span<const refused_contact> refused, std::span<const unjoined_meeting> known,
                               const block_origins& origins, std::string_view join, std::string_view file) {
  const std::vector<std::pair<int32_t, int32_t>> unjoined =
      find_unjoined_block_contacts(map, joins);
  // A block's faces that lie on each other through a collapsed cell are
  // told as the block's own meeting, before those of two blocks.
  std::vector<unjoined_meeting> meetings;
  std::set<std::pair<int32_t, int32_t>> told;
  for (const refused_contact& c : refused) {
    if (c.why != contact_refusal::one_cell) continue;
    const int32_t part = part_of_block(origins.parts, c.first.block);
    if (told.insert({part, part}).second) meetings.push_back({c.first.block, c.first.block, refusal_reason(c, map, origins)});
  }
  if (unjoined.empty() && meetings.empty()) return;
  std::vector<unjoined_meeting> reasons(known.begin(), known.end());
  for (const refused_contact& c : refused) {
    if (c.first.block != c.second.block) reasons.push_back({c.first.block, c.second.block, refusal_reason(c, map, origins)});
  }
  // The reason of the first meeting of each pair of parts, the one told.
  overlap_search overlaps{map, {}};
  for (const auto& [a, b] : unjoined) {
    const int32_t pa = part_of_block(origins.parts, a), pb = part_of_block(origins.parts, b);
    const std::pair parts{std::min(pa, pb), std::max(pa, pb)};
    if (!told.insert(parts).second) continue;
    const auto why = std::find_if(reasons.begin(), reasons.end(), [a = a, b = b](const unjoined_meeting& m) {
      return std::min(m.first_block, m.second_block) == a && std::max(m.first_block, m.second_block) == b;
    });
    if (why != reasons.end()) {
      meetings.push_back({a, b, why->reason});
    } else if (overlaps.overlap(a, b)) {
      meetings.push_back({a, b, "   they overlap: nodes inside one block are nodes of the other too"});
    } else {
      meetings.push_back({a, b, "   they meet along an edge, at a corner or in no rectangle of a face"});
    }
  }
  warn_once_per_part_pair(io, meetings, origins.parts, meeting_kind::merged_nodes, join, file);
}

}  // namespace hf::io
