// The walk over the faces and marked edges of the current part that the
// part picture's depth and line passes share: the sweeps, the selection by
// attributes, bits and liveness, and the cutting of faces into full-index
// cells, quadratic patches and line steps.
#include <algorithm>

#include "graphics/hidden/part_face_passes.h"
#include "part/node_arrays/live_tests.h"

namespace hf::graphics {

namespace part_face_walk_detail {

// Bit `number` of column `column` (1 to 6) of a table of `words` a column;
// a bit outside the column or the table reads 0.
bool table_bit(std::span<const int32_t> table, int32_t words, int32_t column, int64_t number) {
  // A number past the column's words is refused here, since it would otherwise read bits of the
  // next column.
  if (number < 0 || words <= 0 || number / 32 >= words) return false;
  const int64_t word = int64_t{column - 1} * words + number / 32;
  if (word >= static_cast<int64_t>(table.size())) return false;
  // Bits count from the most significant end. With 2 words a column, column 3 and number 37 give
  // word 2 * 2 + 1 = 5 and a shift of 31 - 5 = 26.
  return (static_cast<uint32_t>(table[static_cast<std::size_t>(word)]) >> (31 - number % 32) & 1u) != 0;
}

// Zero-based number of a face from its lowest corner r and the reduced counts c. The face's own
// direction varies slowest, and each in-face direction has one position fewer than its count. For
// n = 1, counts (3, 4, 5) and r = (2, 3, 4) this is ((1 * 4) + 3) * 3 + 2 = 23.
int64_t face_number(int32_t n, const std::array<int32_t, 3>& r, const std::array<int32_t, 3>& c) {
  const int64_t i = r[0], j = r[1], k = r[2], ni = c[0], nj = c[1], nk = c[2];
  if (n == 1) return ((i - 1) * (nk - 1) + k - 1) * (nj - 1) + j - 1;
  if (n == 2) return ((j - 1) * (nk - 1) + k - 1) * (ni - 1) + i - 1;
  return ((k - 1) * (nj - 1) + j - 1) * (ni - 1) + i - 1;
}

// Here the two directions across the edge keep their full counts, so the numbers differ from those
// of faces: the same r and counts give ((1 * 5) + 3) * 4 + 2 = 34 for n = 1.
int64_t edge_number(int32_t n, const std::array<int32_t, 3>& r, const std::array<int32_t, 3>& c) {
  const int64_t i = r[0], j = r[1], k = r[2], ni = c[0], nj = c[1], nk = c[2];
  if (n == 1) return ((i - 1) * nk + k - 1) * nj + j - 1;
  if (n == 2) return ((j - 1) * nk + k - 1) * ni + i - 1;
  return ((k - 1) * nj + j - 1) * ni + i - 1;
}

bool edge_is_live(const part_region& p, int32_t n, const std::array<int32_t, 3>& r) {
  if (n == 1) return part::i_edge_is_live(p.live, r[0], r[0] + 1, r[1], r[2]) != 0;
  if (n == 2) return part::j_edge_is_live(p.live, r[0], r[1], r[1] + 1, r[2]) != 0;
  return part::k_edge_is_live(p.live, r[0], r[1], r[2], r[2] + 1) != 0;
}

// The live test takes the fixed index first, then the lower and the upper corner in the other two
// directions.
bool face_is_live(const part_region& p, int32_t n, const std::array<int32_t, 3>& r) {
  if (n == 1) return part::i_face_is_live(p.live, r[0], r[1], r[2], r[1] + 1, r[2] + 1) != 0;
  if (n == 2) return part::j_face_is_live(p.live, r[1], r[0], r[2], r[0] + 1, r[2] + 1) != 0;
  return part::k_face_is_live(p.live, r[2], r[0], r[1], r[0] + 1, r[1] + 1) != 0;
}

class item_walk {
 public:
  item_walk(const part_region& p, const part_face_inputs& in, part_face_items& items) : p_(p), in_(in), items_(items) {
    // The shortest array sets the limit, so an entry accepted by node() can be read from all three
    // without a further check.
    node_count_ = static_cast<int64_t>(std::min({in.node_x.size(), in.node_y.size(), in.node_depth.size()}));
  }

  // The node entry of full indices f, or -1 when it lies outside the part or the arrays.
  int64_t node(const std::array<int32_t, 3>& f) const {
    const int64_t e = p_.node(f[0], f[1], f[2]);
    return e >= 0 && e < node_count_ ? e : -1;
  }

  // The line steps of the reduced edge of direction n (1 to 3) at r.
  template <class Step>
  void edge_steps(int32_t n, const std::array<int32_t, 3>& r, const Step& step) const {
    const int d = n - 1;
    std::array<int32_t, 3> f{p_.full(0, r[0]), p_.full(1, r[1]), p_.full(2, r[2])};
    const int32_t last = p_.full(d, r[static_cast<std::size_t>(d)] + 1);
    // One reduced edge may cover several full steps: ends at 5 and 8 give 5-6, 6-7 and 7-8. A step
    // with an end outside the arrays is dropped alone and the others still go out.
    for (int32_t a = f[static_cast<std::size_t>(d)]; a < last; ++a) {
      f[static_cast<std::size_t>(d)] = a;
      const int64_t n1 = node(f);
      f[static_cast<std::size_t>(d)] = a + 1;
      const int64_t n2 = node(f);
      if (n1 >= 0 && n2 >= 0) step(n1, n2);
    }
  }

  void face(int32_t n, const std::array<int32_t, 3>& r) {
    const std::size_t fd = static_cast<std::size_t>(n - 1);
    // The two in-face directions in rising order: j, k for n = 1, i, k for n = 2 and i, j for n =
    // 3.
    const std::size_t ud = n == 1 ? 1 : 0, vd = n == 3 ? 1 : 2;
    if (!face_is_live(p_, n, r)) {
      // The live sides of the face: the u-sides at v and v + 1, the v-sides at u and u + 1.
      const auto side = [&](std::size_t along, std::size_t across, int32_t shift) {
        std::array<int32_t, 3> s = r;
        s[across] += shift;
        const int32_t dir = static_cast<int32_t>(along) + 1;
        // A side shared by two faces that are not live is handed on once for each of them.
        if (edge_is_live(p_, dir, s)) edge_steps(dir, s, [&](int64_t a, int64_t b) { items_.side_step(a, b); });
      };
      side(ud, vd, 0);
      side(ud, vd, 1);
      side(vd, ud, 0);
      side(vd, ud, 1);
      return;
    }
    const int32_t u1 = p_.full(static_cast<int>(ud), r[ud]), u2 = p_.full(static_cast<int>(ud), r[ud] + 1);
    const int32_t v1 = p_.full(static_cast<int>(vd), r[vd]), v2 = p_.full(static_cast<int>(vd), r[vd] + 1);
    std::array<int32_t, 3> f{};
    // The index across the face stays fixed; at() overwrites only the other two.
    f[fd] = p_.full(n - 1, r[fd]);
    const auto at = [&](int32_t u, int32_t v) {
      f[ud] = u;
      f[vd] = v;
      return node(f);
    };
    if (p_.element_order == 1) {
      for (int32_t v = v1; v < v2; ++v) {
        for (int32_t u = u1; u < u2; ++u) {
          // The corners run around the cell, not row by row, because the line pass joins each
          // corner to the next and the last to the first.
          const std::array<int64_t, 4> c{at(u, v), at(u + 1, v), at(u + 1, v + 1), at(u, v + 1)};
          if (std::all_of(c.begin(), c.end(), [](int64_t e) { return e >= 0; })) items_.cell(c);
        }
      }
      return;
    }
    // Each patch takes two full steps each way, so a span of 4 steps gives 2 patches.
    const int32_t nu = u2 > u1 ? (u2 - u1) / 2 : 0, nv = v2 > v1 ? (v2 - v1) / 2 : 0;
    for (int32_t b = 0; b < nv; ++b) {
      for (int32_t a = 0; a < nu; ++a) {
        std::array<int64_t, 9> c{};
        bool whole = true;
        for (int32_t q = 0; q < 9; ++q) {
          // q % 3 steps along u and q / 3 along v, so q = 5 is the node at (+2, +1). One absent
          // node, the centre included, keeps the whole patch out.
          c[static_cast<std::size_t>(q)] = at(u1 + 2 * a + q % 3, v1 + 2 * b + q / 3);
          whole = whole && c[static_cast<std::size_t>(q)] >= 0;
        }
        if (whole) items_.patch(c);
      }
    }
  }

  void run() {
    const std::array<int32_t, 3> counts{p_.count(0), p_.count(1), p_.count(2)};
    for (int32_t n = 1; n <= 6; ++n) {
      const bool faces = n <= 3;
      const int32_t dir = faces ? n : n - 3;
      std::array<int32_t, 3> top{};
      for (int d = 0; d < 3; ++d) {
        // A face extends over the two directions other than its own, an edge over its own only.
        // Each such direction stops one short, as r + 1 must exist: counts (3, 4, 5) give limits
        // (3, 3, 4) for i-faces and (2, 4, 5) for i-edges.
        const bool spans = faces ? d != dir - 1 : d == dir - 1;
        top[static_cast<std::size_t>(d)] = counts[static_cast<std::size_t>(d)] - (spans ? 1 : 0);
      }
      std::array<int32_t, 3> r{};
      for (r[2] = 1; r[2] <= top[2]; ++r[2]) {
        for (r[1] = 1; r[1] <= top[1]; ++r[1]) {
          for (r[0] = 1; r[0] <= top[0]; ++r[0]) {
            // Tested first, so that the later steps never turn a map entry of 0 into a node
            // position.
            if (!touches_only_mapped(faces, dir, r)) continue;
            if (faces) {
              if (!p_.items.face(dir, r[0], r[1], r[2])) continue;
              // Liveness is left to face(), which still needs a face that is not live for its
              // sides. A bit outside the table reads 0, so such a face stays in.
              if (table_bit(in_.face_hide_bits, in_.face_column_words, dir, face_number(dir, r, counts))) continue;
              face(dir, r);
            } else {
              if (!p_.items.edge(dir, r[0], r[1], r[2]) || !edge_is_live(p_, dir, r)) continue;
              // The sense is the reverse of the face bits: an edge without a bit in the table is
              // left out.
              if (!table_bit(in_.edge_show_bits, in_.edge_column_words, dir, edge_number(dir, r, counts))) continue;
              edge_steps(dir, r, [&](int64_t a, int64_t b) { items_.edge_step(a, b); });
            }
          }
        }
      }
    }
  }

 private:
  // Every reduced index the item touches has a map entry other than 0.
  bool touches_only_mapped(bool faces, int32_t dir, const std::array<int32_t, 3>& r) const {
    for (int d = 0; d < 3; ++d) {
      const auto i = static_cast<std::size_t>(d);
      if (p_.full(d, r[i]) == 0) return false;
      const bool spans = faces ? d != dir - 1 : d == dir - 1;
      // r + 1 is looked up only in directions the item spans, where the limits in run() keep it
      // within the count.
      if (spans && p_.full(d, r[i] + 1) == 0) return false;
    }
    return true;
  }

  // Held by reference, so all three must outlive the walk.
  const part_region& p_;
  const part_face_inputs& in_;
  part_face_items& items_;
  int64_t node_count_ = 0;
};

}  // namespace part_face_walk_detail

void walk_part_face_items(const part_region& part, const part_face_inputs& in, part_face_items& items) {
  part_face_walk_detail::item_walk(part, in, items).run();
}

}  // namespace hf::graphics
