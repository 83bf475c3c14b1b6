// Contacts of a tolerance merge: the node-on-node test of two block faces
// and the overlap of two faces of one block.
#include "io/cfd/joining/face_contacts.h"

#include <algorithm>
#include <array>

#include "io/cfd/joining/face_splitting.h"

namespace hf::io {

int32_t merged_vertex_map::at(int32_t b, int32_t i, int32_t j, int32_t k) const {
  if (b < 1 || static_cast<std::size_t>(b) > blocks.size() || static_cast<std::size_t>(b) >= starts.size()) return 0;
  const block_size& s = blocks[static_cast<std::size_t>(b - 1)];
  if (i < 1 || i > s.ni || j < 1 || j > s.nj || k < 1 || k > s.nk) return 0;
  const std::size_t v = starts[static_cast<std::size_t>(b - 1)] + static_cast<std::size_t>(i - 1) +
                        static_cast<std::size_t>(s.ni) *
                            (static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(s.nj) * static_cast<std::size_t>(k - 1));
  if (v >= numbers.size()) return 0;
  const int32_t m = numbers[v];
  return m >= 1 && m <= merged_count ? m : 0;
}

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

}  // namespace

contact_verdict judge_contact(const merged_vertex_map& map, const face_of_block& a, const face_of_block& b,
                              std::array<int32_t, 3>* axes) {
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
  if (axes != nullptr) *axes = axes_of_lay(a, ga, b, gb, *fits);
  return contact_verdict::joined;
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
