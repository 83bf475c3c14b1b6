// Contacts of a tolerance merge: the node-on-node test of two block faces
// and the overlap of two faces of one block.
#include "io/cfd/merged_contacts.h"

#include <algorithm>
#include <array>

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

namespace {

// A face as a grid of merged numbers: the fixed axis, the two varying ones
// (in i, j, k order) and the numbers, along a fastest.
struct face_grid {
  int fixed = 0, a = 0, b = 0;
  int32_t na = 0, nb = 0;
  std::vector<int32_t> numbers;

  int32_t number(int32_t p, int32_t q) const { return numbers[static_cast<std::size_t>(p + na * q)]; }
};

// The grid of a face inside its block; false for a range that is not one.
bool read_face_grid(const merged_vertex_map& map, const face_of_block& f, face_grid& g) {
  const face_range& r = f.range;
  if (f.block < 1 || static_cast<std::size_t>(f.block) > map.blocks.size()) return false;
  const block_size& s = map.blocks[static_cast<std::size_t>(f.block - 1)];
  if (!r.is_within(s.ni, s.nj, s.nk)) return false;
  int varying = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (r.low(axis) == r.high(axis)) {
      g.fixed = axis;
    } else if (varying++ == 0) {
      g.a = axis;
    } else {
      g.b = axis;
    }
  }
  if (varying != 2) return false;
  g.na = r.high(g.a) - r.low(g.a) + 1;
  g.nb = r.high(g.b) - r.low(g.b) + 1;
  g.numbers.assign(static_cast<std::size_t>(int64_t{g.na} * g.nb), 0);
  std::array<int32_t, 3> ijk{};
  ijk[static_cast<std::size_t>(g.fixed)] = r.low(g.fixed);
  for (int32_t q = 0; q < g.nb; ++q) {
    for (int32_t p = 0; p < g.na; ++p) {
      ijk[static_cast<std::size_t>(g.a)] = r.low(g.a) + p;
      ijk[static_cast<std::size_t>(g.b)] = r.low(g.b) + q;
      const int32_t m = map.at(f.block, ijk[0], ijk[1], ijk[2]);
      if (m == 0) return false;
      g.numbers[static_cast<std::size_t>(p + g.na * q)] = m;
    }
  }
  return true;
}

bool has_distinct_numbers(const face_grid& g) {
  std::vector<int32_t> sorted = g.numbers;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Whether one of the eight ways grid u lies on grid v (axes swapped or not,
// each reversed or not) puts every number of u on the same number of v.
bool lies_node_on_node(const face_grid& u, const face_grid& v) {
  for (const bool swapped : {false, true}) {
    if (swapped ? (u.na != v.nb || u.nb != v.na) : (u.na != v.na || u.nb != v.nb)) continue;
    for (const bool reverse_a : {false, true}) {
      for (const bool reverse_b : {false, true}) {
        bool all = true;
        for (int32_t q = 0; q < u.nb && all; ++q) {
          for (int32_t p = 0; p < u.na && all; ++p) {
            int32_t pv = swapped ? q : p, qv = swapped ? p : q;
            if (reverse_a) pv = v.na - 1 - pv;
            if (reverse_b) qv = v.nb - 1 - qv;
            all = u.number(p, q) == v.number(pv, qv);
          }
        }
        if (all) return true;
      }
    }
  }
  return false;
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
  for (int32_t q = 0; q < ga.nb; ++q) {
    for (int32_t p = 0; p < ga.na; ++p) {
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

bool is_node_on_node_contact(const merged_vertex_map& map, const face_of_block& a, const face_of_block& b) {
  face_grid ga, gb;
  if (!read_face_grid(map, a, ga) || !read_face_grid(map, b, gb)) return false;
  if (!has_distinct_numbers(ga) || !lies_node_on_node(ga, gb)) return false;
  return !are_folded_planes(map, a, ga, b, gb);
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

}  // namespace hf::io
