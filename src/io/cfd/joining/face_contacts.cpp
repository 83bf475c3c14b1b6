// Contacts of a tolerance merge: the node-on-node test of two block faces
// and the overlap of two faces of one block.
#include "io/cfd/joining/face_contacts.h"

#include <algorithm>
#include <array>

#include "io/cfd/joining/face_splitting.h"

namespace hf::io {

bool read_merged_face(const merged_vertex_map& map, const face_of_block& f, face_point_grid& g) {
  int fixed = 0, a = 0, b = 0;
  if (f.block < 1 || static_cast<std::size_t>(f.block) > map.blocks.size()) return false;
  const block_size& s = map.blocks[static_cast<std::size_t>(f.block - 1)];
  if (!f.range.is_within(s.ni, s.nj, s.nk) || !face_axes(f.range, fixed, a, b)) return false;
  g.na = f.range.high(a) - f.range.low(a) + 1;
  g.nb = f.range.high(b) - f.range.low(b) + 1;
  g.ids.clear();
  g.ids.reserve(static_cast<std::size_t>(int64_t{g.na} * g.nb));
  std::array<int32_t, 3> ijk{};
  ijk[static_cast<std::size_t>(fixed)] = f.range.low(fixed);
  for (int32_t q = 0; q < g.nb; ++q) {
    for (int32_t p = 0; p < g.na; ++p) {
      ijk[static_cast<std::size_t>(a)] = f.range.low(a) + p;
      ijk[static_cast<std::size_t>(b)] = f.range.low(b) + q;
      const int32_t m = map.at(f.block, ijk[0], ijk[1], ijk[2]);
      if (m == 0) return false;
      g.ids.push_back(m);
    }
  }
  return true;
}

namespace {

// A face as a grid of merged numbers: the fixed axis, the two varying ones
// (in i, j, k order) and the numbers, along a fastest.
struct face_grid {
  int fixed = 0, a = 0, b = 0;
  face_point_grid points;

  int32_t number(int32_t p, int32_t q) const { return points.id(p, q); }
};

// The grid of a face inside its block; false for a range that is not one,
// or that holds a vertex of no merged node.
bool read_face_grid(const merged_vertex_map& map, const face_of_block& f, face_grid& g) {
  const face_range& r = f.range;
  if (f.block < 1 || static_cast<std::size_t>(f.block) > map.blocks.size()) return false;
  const block_size& s = map.blocks[static_cast<std::size_t>(f.block - 1)];
  if (!r.is_within(s.ni, s.nj, s.nk) || !face_axes(r, g.fixed, g.a, g.b)) return false;
  g.points.na = r.high(g.a) - r.low(g.a) + 1;
  g.points.nb = r.high(g.b) - r.low(g.b) + 1;
  g.points.ids.assign(static_cast<std::size_t>(int64_t{g.points.na} * g.points.nb), 0);
  std::array<int32_t, 3> ijk{};
  ijk[static_cast<std::size_t>(g.fixed)] = r.low(g.fixed);
  for (int32_t q = 0; q < g.points.nb; ++q) {
    for (int32_t p = 0; p < g.points.na; ++p) {
      ijk[static_cast<std::size_t>(g.a)] = r.low(g.a) + p;
      ijk[static_cast<std::size_t>(g.b)] = r.low(g.b) + q;
      const int32_t m = map.at(f.block, ijk[0], ijk[1], ijk[2]);
      if (m == 0) return false;
      g.points.ids[static_cast<std::size_t>(p + int64_t{g.points.na} * q)] = m;
    }
  }
  return true;
}

// One way grid v lies on grid u: u's a along v's b when swapped, else along
// v's a; each of v's directions reversed or not.
struct lay {
  bool swapped = false, reverse_a = false, reverse_b = false;
};

bool lays_node_on_node(const face_grid& u, const face_grid& v, const lay& w) {
  if (w.swapped ? (u.points.na != v.points.nb || u.points.nb != v.points.na)
                : (u.points.na != v.points.na || u.points.nb != v.points.nb)) {
    return false;
  }
  for (int32_t q = 0; q < u.points.nb; ++q) {
    for (int32_t p = 0; p < u.points.na; ++p) {
      int32_t pv = w.swapped ? q : p, qv = w.swapped ? p : q;
      if (w.reverse_a) pv = v.points.na - 1 - pv;
      if (w.reverse_b) qv = v.points.nb - 1 - qv;
      if (u.number(p, q) != v.number(pv, qv)) return false;
    }
  }
  return true;
}

// The second block's axis codes for the first block's I, J, K when v lies
// on u the way w says.
std::array<int32_t, 3> axes_of_lay(const face_of_block& fa, const face_grid& u, const face_of_block& fb,
                                   const face_grid& v, const lay& w) {
  std::array<int32_t, 3> t{};
  const auto low_side = [&](const face_of_block& f, int fixed) { return f.range.low(fixed) == 1; };
  t[static_cast<std::size_t>(u.fixed)] = v.fixed + 1 + (low_side(fa, u.fixed) == low_side(fb, v.fixed) ? 3 : 0);
  const int to_a = w.swapped ? v.b : v.a, to_b = w.swapped ? v.a : v.b;
  const bool reverse_to_a = w.swapped ? w.reverse_b : w.reverse_a, reverse_to_b = w.swapped ? w.reverse_a : w.reverse_b;
  t[static_cast<std::size_t>(u.a)] = to_a + 1 + (reverse_to_a ? 3 : 0);
  t[static_cast<std::size_t>(u.b)] = to_b + 1 + (reverse_to_b ? 3 : 0);
  return t;
}

// The lay that axis codes t describe, when they take u's directions onto
// v's in-plane ones.
bool lay_of_axes(const face_grid& u, const face_grid& v, const std::array<int32_t, 3>& t, lay& w) {
  const int32_t ca = t[static_cast<std::size_t>(u.a)], cb = t[static_cast<std::size_t>(u.b)];
  if (ca < 1 || ca > 6 || cb < 1 || cb > 6) return false;
  const int to_a = (ca - 1) % 3, to_b = (cb - 1) % 3;
  if (to_a == v.a && to_b == v.b) {
    w = {false, ca > 3, cb > 3};
  } else if (to_a == v.b && to_b == v.a) {
    w = {true, cb > 3, ca > 3};
  } else {
    return false;
  }
  return true;
}

// Whether every vertex of face a meets the vertex of face b at its own
// in-plane indices through a line of the block that is one merged node: the
// block is folded flat between the two faces.
bool are_folded_planes(const merged_vertex_map& map, const face_of_block& a, const face_grid& ga, const face_of_block& b,
                       const face_grid& gb) {
  if (a.block != b.block || ga.fixed != gb.fixed) return false;
  const int32_t from = a.range.low(ga.fixed), to = b.range.low(gb.fixed);
  const int32_t step = to >= from ? 1 : -1;
  std::array<int32_t, 3> ijk{};
  for (int32_t q = 0; q < ga.points.nb; ++q) {
    for (int32_t p = 0; p < ga.points.na; ++p) {
      ijk[static_cast<std::size_t>(ga.a)] = a.range.low(ga.a) + p;
      ijk[static_cast<std::size_t>(ga.b)] = a.range.low(ga.b) + q;
      const int32_t m = ga.number(p, q);
      for (int32_t n = from; n != to + step; n += step) {
        ijk[static_cast<std::size_t>(ga.fixed)] = n;
        if (map.at(a.block, ijk[0], ijk[1], ijk[2]) != m) return false;
      }
    }
  }
  return true;
}

// The cells (low corner i, j, k) a face cell (p, q) of grid g of face f
// bounds: one on a face of its block, two inside it.
std::array<std::array<int32_t, 3>, 2> cells_of_face_cell(const face_of_block& f, const face_grid& g, int32_t fixed_count,
                                                         int32_t p, int32_t q) {
  std::array<int32_t, 3> cell{};
  cell[static_cast<std::size_t>(g.a)] = f.range.low(g.a) + p;
  cell[static_cast<std::size_t>(g.b)] = f.range.low(g.b) + q;
  const int32_t at = f.range.low(g.fixed);
  std::array<std::array<int32_t, 3>, 2> both{cell, cell};
  both[0][static_cast<std::size_t>(g.fixed)] = at > 1 ? at - 1 : at;
  both[1][static_cast<std::size_t>(g.fixed)] = at < fixed_count ? at : at - 1;
  return both;
}

// Whether a cell face of face a lies, as v lies on u the way w says, on a
// face of the same cell of face b (one block): the cell is folded onto
// itself. `cell` receives that cell's low corner.
bool lays_on_own_cell(const merged_vertex_map& map, const face_of_block& a, const face_grid& u, const face_of_block& b,
                      const face_grid& v, const lay& w, std::array<int32_t, 3>& cell) {
  if (a.block != b.block) return false;
  const block_size& s = map.blocks[static_cast<std::size_t>(a.block - 1)];
  const std::array<int32_t, 3> counts{s.ni, s.nj, s.nk};
  for (int32_t q = 0; q + 1 < u.points.nb; ++q) {
    for (int32_t p = 0; p + 1 < u.points.na; ++p) {
      int32_t pv = w.swapped ? q : p, qv = w.swapped ? p : q;
      // The cell of v under the cell (p, q) of u: its lower corner along
      // each reversed direction is one on.
      if (w.reverse_a) pv = v.points.na - 2 - pv;
      if (w.reverse_b) qv = v.points.nb - 2 - qv;
      const auto first = cells_of_face_cell(a, u, counts[static_cast<std::size_t>(u.fixed)], p, q);
      const auto second = cells_of_face_cell(b, v, counts[static_cast<std::size_t>(v.fixed)], pv, qv);
      for (const auto& c : first) {
        if (c == second[0] || c == second[1]) {
          cell = c;
          return true;
        }
      }
    }
  }
  return false;
}

// The direction along which a face grid closes on itself (0 along a, 1
// along b): its first and last lines hold the same nodes, two cells apart
// or more; -1 for neither.
int closed_direction(const face_grid& g) {
  const face_point_grid& f = g.points;
  if (f.na >= 3 && f.nb >= 2) {
    bool closed = true;
    for (int32_t q = 0; q < f.nb && closed; ++q) closed = f.id(0, q) == f.id(f.na - 1, q);
    if (closed) return 0;
  }
  if (f.nb >= 3 && f.na >= 2) {
    bool closed = true;
    for (int32_t p = 0; p < f.na && closed; ++p) closed = f.id(p, 0) == f.id(p, f.nb - 1);
    if (closed) return 1;
  }
  return -1;
}

// The rectangle of a face's shared nodes, lo..hi along each direction of
// its grid (0 a, 1 b). Along the closed direction, of period n - 1, the
// positions run on past the seam (n - 1 + t is position t again); full: the
// shared nodes run the whole way round.
struct shared_span {
  int closed = -1;
  int32_t period = 0;
  std::array<int32_t, 2> lo{}, hi{};
  bool full = false;

  int32_t length(int d) const { return hi[static_cast<std::size_t>(d)] - lo[static_cast<std::size_t>(d)] + 1; }
  // The grid index of a position along direction d.
  int32_t index(int d, int32_t position) const { return d == closed ? position % period : position; }
};

// The span of the set bits of a face grid (bit p + na q): one rectangle, or
// one round the seam of the closed direction; false when they are none, or
// only a line.
bool find_shared_span(const face_grid& g, int closed, const std::vector<bool>& bits, shared_span& s) {
  const int32_t n[2] = {g.points.na, g.points.nb};
  const auto bit = [&](int32_t p, int32_t q) { return bits[static_cast<std::size_t>(p + int64_t{n[0]} * q)]; };
  s.closed = closed;
  for (int d = 0; d < 2; ++d) {
    const auto du = static_cast<std::size_t>(d);
    // The lines along d holding a set bit.
    std::vector<bool> line(static_cast<std::size_t>(n[d]), false);
    for (int32_t q = 0; q < n[1]; ++q) {
      for (int32_t p = 0; p < n[0]; ++p) {
        if (bit(p, q)) line[static_cast<std::size_t>(d == 0 ? p : q)] = true;
      }
    }
    if (d != closed) {
      const auto first = std::find(line.begin(), line.end(), true);
      if (first == line.end()) return false;
      const auto last = std::find(line.rbegin(), line.rend(), true);
      s.lo[du] = static_cast<int32_t>(first - line.begin());
      s.hi[du] = static_cast<int32_t>(line.rend() - last) - 1;
      if (std::find(first, last.base(), false) != last.base()) return false;
      continue;
    }
    // Round the seam: one arc of the positions 0 .. period - 1.
    s.period = n[d] - 1;
    const int32_t p = s.period;
    const auto set = [&](int32_t x) { return static_cast<bool>(line[static_cast<std::size_t>(((x % p) + p) % p)]); };
    const auto count = static_cast<int32_t>(std::count(line.begin(), line.end() - 1, true));
    if (count == 0) return false;
    if (count == p) {
      s.full = true;
      s.lo[du] = 0;
      s.hi[du] = p;
      continue;
    }
    int32_t starts = 0;
    for (int32_t x = 0; x < p; ++x) {
      if (set(x) && !set(x - 1)) {
        ++starts;
        s.lo[du] = x;
      }
    }
    if (starts != 1) return false;
    s.hi[du] = s.lo[du] + count - 1;
  }
  if (s.lo[0] == s.hi[0] || s.lo[1] == s.hi[1]) return false;
  // Nothing set outside the rectangle, nothing unset in it.
  const auto inside = [&](int d, int32_t at) {
    const auto du = static_cast<std::size_t>(d);
    if (d != closed) return at >= s.lo[du] && at <= s.hi[du];
    if (s.full) return true;
    const int32_t x = at % s.period;
    return ((x - s.lo[du]) % s.period + s.period) % s.period < s.length(d);
  };
  for (int32_t q = 0; q < n[1]; ++q) {
    for (int32_t p = 0; p < n[0]; ++p) {
      if (bit(p, q) != (inside(0, p) && inside(1, q))) return false;
    }
  }
  return true;
}

// The grid of a span, positions from its low corner.
face_grid span_grid(const face_grid& g, const shared_span& s) {
  face_grid u;
  u.fixed = g.fixed;
  u.a = g.a;
  u.b = g.b;
  u.points.na = s.length(0);
  u.points.nb = s.length(1);
  u.points.ids.resize(static_cast<std::size_t>(int64_t{u.points.na} * u.points.nb));
  for (int32_t q = 0; q < u.points.nb; ++q) {
    for (int32_t p = 0; p < u.points.na; ++p) {
      u.points.ids[static_cast<std::size_t>(p + int64_t{u.points.na} * q)] =
          g.number(s.index(0, s.lo[0] + p), s.index(1, s.lo[1] + q));
    }
  }
  return u;
}

// The face range of positions p0..p1, q0..q1 of a span (from its low
// corner) that crosses no seam inside.
face_range span_piece_range(const face_of_block& f, const face_grid& g, const shared_span& s,
                            const std::array<int32_t, 2>& from, const std::array<int32_t, 2>& to) {
  std::array<int32_t, 6> bounds{f.range.i1, f.range.i2, f.range.j1, f.range.j2, f.range.k1, f.range.k2};
  for (int d = 0; d < 2; ++d) {
    const auto du = static_cast<std::size_t>(d);
    int32_t x0 = s.lo[du] + from[du], x1 = s.lo[du] + to[du];
    if (d == s.closed && x1 > s.period) {
      x0 -= s.period;
      x1 -= s.period;
    }
    const auto axis = static_cast<std::size_t>(d == 0 ? g.a : g.b);
    const int32_t base = f.range.low(static_cast<int>(axis));
    bounds[2 * axis] = base + x0;
    bounds[2 * axis + 1] = base + x1;
  }
  return {bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]};
}

// The place on grid v of point (p, q) of grid u when v lies on u the way w
// says.
std::array<int32_t, 2> laid_point(const face_grid& v, const lay& w, int32_t p, int32_t q) {
  int32_t pv = w.swapped ? q : p, qv = w.swapped ? p : q;
  if (w.reverse_a) pv = v.points.na - 1 - pv;
  if (w.reverse_b) qv = v.points.nb - 1 - qv;
  return {pv, qv};
}

// The starts of a full turn's span that put the node at the other side's
// low corner on one of its corners: few, as a node lies once on a seam line.
std::vector<int32_t> roll_starts(const face_grid& g, const shared_span& s, int32_t corner_node) {
  constexpr std::size_t most_starts = 8;
  std::vector<int32_t> starts;
  const int open = 1 - s.closed;
  const auto ou = static_cast<std::size_t>(open);
  for (int32_t x = 0; x < s.period && starts.size() < most_starts; ++x) {
    for (const int32_t at : {s.lo[ou], s.hi[ou]}) {
      const int32_t node = s.closed == 0 ? g.number(x, at) : g.number(at, x);
      if (node == corner_node) {
        starts.push_back(x);
        break;
      }
    }
  }
  return starts;
}

// The pieces of span grids u (of face a) and v (of face b) laid the way w
// says, cut at the seams of both, each judged by the rule.
std::vector<contact_piece> cut_at_seams(const merged_vertex_map& map, const face_of_block& fa, const face_grid& ga,
                                        const shared_span& sa, const face_grid& u, const face_of_block& fb,
                                        const face_grid& gb, const shared_span& sb, const face_grid& v, const lay& w,
                                        contact_verdict& why) {
  std::array<std::vector<int32_t>, 2> cuts;
  const int32_t n[2] = {u.points.na, u.points.nb};
  for (int d = 0; d < 2; ++d) cuts[static_cast<std::size_t>(d)] = {0, n[d] - 1};
  const auto seams_inside = [](const shared_span& s, int32_t length, auto add) {
    if (s.closed < 0) return;
    for (int32_t t = 1; t + 1 < length; ++t) {
      if ((s.lo[static_cast<std::size_t>(s.closed)] + t) % s.period == 0) add(t);
    }
  };
  seams_inside(sa, sa.length(sa.closed < 0 ? 0 : sa.closed),
               [&](int32_t t) { cuts[static_cast<std::size_t>(sa.closed)].push_back(t); });
  seams_inside(sb, sb.length(sb.closed < 0 ? 0 : sb.closed), [&](int32_t t) {
    if (sb.closed == 0) {
      cuts[w.swapped ? 1 : 0].push_back(w.reverse_a ? v.points.na - 1 - t : t);
    } else {
      cuts[w.swapped ? 0 : 1].push_back(w.reverse_b ? v.points.nb - 1 - t : t);
    }
  });
  for (std::vector<int32_t>& c : cuts) {
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
  }
  std::vector<contact_piece> pieces;
  for (std::size_t m = 0; m + 1 < cuts[1].size(); ++m) {
    for (std::size_t l = 0; l + 1 < cuts[0].size(); ++l) {
      const std::array<int32_t, 2> from{cuts[0][l], cuts[1][m]}, to{cuts[0][l + 1], cuts[1][m + 1]};
      const std::array<int32_t, 2> v0 = laid_point(v, w, from[0], from[1]), v1 = laid_point(v, w, to[0], to[1]);
      contact_piece piece;
      piece.first = {fa.block, span_piece_range(fa, ga, sa, from, to)};
      piece.second = {fb.block, span_piece_range(fb, gb, sb, {std::min(v0[0], v1[0]), std::min(v0[1], v1[1])},
                                                 {std::max(v0[0], v1[0]), std::max(v0[1], v1[1])})};
      why = judge_contact(map, piece.first, piece.second, &piece.axes);
      if (why != contact_verdict::joined) return {};
      pieces.push_back(piece);
    }
  }
  return pieces;
}

}  // namespace

contact_verdict judge_contact(const merged_vertex_map& map, const face_of_block& a, const face_of_block& b,
                              std::array<int32_t, 3>* axes, std::array<int32_t, 3>* cell) {
  face_grid ga, gb;
  if (!read_face_grid(map, a, ga) || !read_face_grid(map, b, gb)) return contact_verdict::not_faces;
  if (has_collapsed_cell(ga.points) || has_collapsed_cell(gb.points)) return contact_verdict::collapsed;
  std::vector<lay> lays;
  lay preferred;
  if (axes != nullptr && lay_of_axes(ga, gb, *axes, preferred)) lays.push_back(preferred);
  for (const bool swapped : {false, true}) {
    for (const bool reverse_a : {false, true}) {
      for (const bool reverse_b : {false, true}) lays.push_back({swapped, reverse_a, reverse_b});
    }
  }
  const auto fits = std::find_if(lays.begin(), lays.end(), [&](const lay& w) { return lays_node_on_node(ga, gb, w); });
  if (fits == lays.end()) return contact_verdict::not_node_on_node;
  if (are_folded_planes(map, a, ga, b, gb)) return contact_verdict::folded_planes;
  std::array<int32_t, 3> own{};
  if (lays_on_own_cell(map, a, ga, b, gb, *fits, own)) {
    if (cell != nullptr) *cell = own;
    return contact_verdict::one_cell;
  }
  if (axes != nullptr) *axes = axes_of_lay(a, ga, b, gb, *fits);
  return contact_verdict::joined;
}

std::vector<contact_piece> join_round_seams(const merged_vertex_map& map, const face_of_block& a,
                                            const face_of_block& b, contact_verdict& why) {
  why = contact_verdict::not_node_on_node;
  face_grid ga, gb;
  if (!read_face_grid(map, a, ga) || !read_face_grid(map, b, gb)) {
    why = contact_verdict::not_faces;
    return {};
  }
  const int closed_a = closed_direction(ga), closed_b = closed_direction(gb);
  if (closed_a < 0 && closed_b < 0) return {};
  // The nodes each face shares with the other.
  const auto shared_bits = [](const face_grid& g, const face_grid& other) {
    std::vector<int32_t> nodes = other.points.ids;
    std::sort(nodes.begin(), nodes.end());
    std::vector<bool> bits(g.points.ids.size());
    for (std::size_t e = 0; e < bits.size(); ++e) bits[e] = std::binary_search(nodes.begin(), nodes.end(), g.points.ids[e]);
    return bits;
  };
  shared_span sa, sb;
  if (!find_shared_span(ga, closed_a, shared_bits(ga, gb), sa) || !find_shared_span(gb, closed_b, shared_bits(gb, ga), sb)) {
    return {};
  }
  // A span the whole way round may start anywhere: it is taken from each
  // line that puts the other side's low corner on one of its corners (b's
  // when both run the whole way round).
  shared_span* rolled = sb.full ? &sb : sa.full ? &sa : nullptr;
  std::vector<int32_t> starts{rolled != nullptr ? rolled->lo[static_cast<std::size_t>(rolled->closed)] : 0};
  if (rolled != nullptr) {
    const face_grid other = rolled == &sb ? span_grid(ga, sa) : span_grid(gb, sb);
    starts = roll_starts(rolled == &sb ? gb : ga, *rolled, other.number(0, 0));
  }
  for (const int32_t start : starts) {
    if (rolled != nullptr) {
      rolled->lo[static_cast<std::size_t>(rolled->closed)] = start;
      rolled->hi[static_cast<std::size_t>(rolled->closed)] = start + rolled->period;
    }
    const face_grid u = span_grid(ga, sa), v = span_grid(gb, sb);
    for (const bool swapped : {false, true}) {
      for (const bool reverse_a : {false, true}) {
        for (const bool reverse_b : {false, true}) {
          const lay w{swapped, reverse_a, reverse_b};
          if (!lays_node_on_node(u, v, w)) continue;
          return cut_at_seams(map, a, ga, sa, u, b, gb, sb, v, w, why);
        }
      }
    }
  }
  return {};
}

bool faces_overlap(const face_of_block& a, const face_of_block& b) {
  if (a.block != b.block) return false;
  int spread = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const int32_t lo = std::max(a.range.low(axis), b.range.low(axis));
    const int32_t hi = std::min(a.range.high(axis), b.range.high(axis));
    if (lo > hi) return false;
    if (lo < hi) ++spread;
  }
  return spread >= 2;
}

bool joined_face_set::holds_area_of(const face_of_block& f) const {
  if (f.block < 1 || static_cast<std::size_t>(f.block) > by_block_.size()) return false;
  const std::vector<face_range>& faces = by_block_[static_cast<std::size_t>(f.block - 1)];
  return std::any_of(faces.begin(), faces.end(), [&](const face_range& r) { return faces_overlap({f.block, r}, f); });
}

void joined_face_set::add(const face_of_block& f) {
  if (f.block < 1) return;
  if (static_cast<std::size_t>(f.block) > by_block_.size()) by_block_.resize(static_cast<std::size_t>(f.block));
  by_block_[static_cast<std::size_t>(f.block - 1)].push_back(f.range);
}

}  // namespace hf::io
