// Glue matching by face corners: partner search over the eight orientations,
// the copy of a face onto its partner and the axis correspondence.
#include "io/cfd/joining/face_corner_glue.h"

#include <algorithm>
#include <cmath>

namespace hf::io {
namespace {

// Which corner (1-4) of the second face meets corners 1-4 of the first.
constexpr int corner_table[8][4] = {{1, 2, 3, 4}, {3, 1, 4, 2}, {2, 4, 1, 3}, {4, 3, 2, 1},
                                    {3, 4, 1, 2}, {1, 3, 2, 4}, {2, 1, 4, 3}, {4, 2, 3, 1}};

// The point of the second face matching (p, q) of the first:
// a' = m11 p + m12 q + a0, b' = m21 p + m22 q + b0, a0 at a hi when
// a_high, b0 at b hi when b_high.
struct index_map {
  // One row of (m11, m12) and (m21, m22) has a single nonzero entry, so a' and b' each follow just
  // one of p and q. A start at hi goes with a coefficient of -1, which keeps a' and b' between lo
  // and hi as p and q count up from 0.
  int m11, m12, m21, m22;
  bool a_high, b_high;
};
// Row o belongs to row o of corner_table and to case o + 1 of glue_axis_mapping; change the three
// together. Second row: p = q = 0 lands on (a lo, b hi), which is corner 3, the first entry of the
// second row there.
constexpr index_map index_table[8] = {
    {1, 0, 0, 1, false, false},   {0, 1, -1, 0, false, true},  {0, -1, 1, 0, true, false},
    {-1, 0, 0, -1, true, true},   {1, 0, 0, -1, false, true},  {0, 1, 1, 0, false, false},
    {-1, 0, 0, 1, true, false},   {0, -1, -1, 0, true, true}};

// Start value of the partner search: a corner sum that is not below it, NaN included, is never
// taken as a match.
constexpr float no_distance = 1.0e38f;
constexpr float degenerate_face_divisor = 1.0e-4f;

// Corners count from 1 and hold three floats each, so corner 3 starts at element 6.
float corner_distance(const face_corners& a, int ca, const face_corners& b, int cb) {
  const std::size_t u = static_cast<std::size_t>(3 * (ca - 1)), v = static_cast<std::size_t>(3 * (cb - 1));
  const float dx = a[u] - b[v], dy = a[u + 1] - b[v + 1], dz = a[u + 2] - b[v + 2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float largest_diagonal(const face_corners& c) {
  return std::max(corner_distance(c, 1, c, 4), corner_distance(c, 2, c, 3));
}

// The vertex of a block at index `fixed_index` along `fixed` and (va, vb)
// along the face's a and b axes.
std::size_t face_vertex(const block_coordinates& block, int fixed, int32_t fixed_index, int a, int32_t va, int b,
                        int32_t vb) {
  // fixed, a and b must be three different axes; an index left at 0 would lie outside the vertex
  // numbering, which starts at 1.
  int32_t ijk[3] = {0, 0, 0};
  ijk[fixed] = fixed_index;
  ijk[a] = va;
  ijk[b] = vb;
  return block.at(ijk[0], ijk[1], ijk[2]);
}

// Normal axis code of a face (1 I, 2 J, 3 K; a range fixed in neither I nor
// J counts as a K face), negative at index 1, and its two in-plane axes.
struct face_frame {
  int normal;
  bool low;
  int in_plane[2];
};
// Axes are 1-3 here, ready to serve as axis codes, while face_axes counts them 0-2.
face_frame frame_of(const face_range& r) {
  if (r.i1 == r.i2) return {1, r.i1 == 1, {2, 3}};
  if (r.j1 == r.j2) return {2, r.j1 == 1, {1, 3}};
  return {3, r.k1 == 1, {1, 2}};
}

}  // namespace

// On false, fixed may still have been changed, while a and b are left as they were.
bool face_axes(const face_range& r, int& fixed, int& a, int& b) {
  int varying[3];
  int count = 0;
  fixed = -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (r.low(axis) != r.high(axis)) {
      if (count < 3) varying[count] = axis;
      ++count;
    } else {
      fixed = axis;
    }
  }
  if (count != 2) return false;
  a = varying[0];
  b = varying[1];
  return true;
}

int gather_face_corners(const face_range& r, const block_coordinates& block, face_corners& corners) {
  if (int64_t{r.i2 - r.i1} * (r.j2 - r.j1) * (r.k2 - r.k1) >= 1) return 0;
  // A fixed direction would give a step of 0 and an endless loop, hence at least 1. From 3 to 7
  // the step is 4 and visits 3 and 7; from 5 to 5 it visits 5 once. A line therefore yields two
  // points and a single vertex one.
  const auto step = [](int32_t lo, int32_t hi) { return std::max(hi - lo, 1); };
  int count = 0;
  for (int32_t k = r.k1; k <= r.k2; k += step(r.k1, r.k2)) {
    for (int32_t j = r.j1; j <= r.j2; j += step(r.j1, r.j2)) {
      for (int32_t i = r.i1; i <= r.i2; i += step(r.i1, r.i2)) {
        if (count == 4) return count;
        const std::size_t v = block.at(i, j, k);
        const auto c = static_cast<std::size_t>(3 * count);
        corners[c] = block.x[v];
        corners[c + 1] = block.y[v];
        corners[c + 2] = block.z[v];
        ++count;
      }
    }
  }
  return count;
}

glue_match find_glue_partner(std::span<const glue_half> halves, std::size_t i) {
  glue_match match;
  const int32_t key = halves[i].key;
  // Matched halves all carry key 0, so without this exit they would pair with one another.
  if (key == 0) {
    match.result = glue_search::already_matched;
    return match;
  }
  const face_corners& own = halves[i].corners;
  float best = no_distance;
  // Only later halves are looked at: a half whose sole counterpart stands before it ends with
  // no_partner.
  for (std::size_t e = i + 1; e < halves.size(); ++e) {
    if (halves[e].key != key) continue;
    for (int o = 0; o < 8; ++o) {
      float sum = 0.0f;
      for (int c = 0; c < 4; ++c) sum += corner_distance(own, c + 1, halves[e].corners, corner_table[o][c]);
      if (sum < best) {
        best = sum;
        match.result = glue_search::found;
        match.partner = e;
        match.orientation = o + 1;
      }
    }
  }
  // partner is meaningful only once found, and the size below reads its corners.
  if (match.result != glue_search::found) return match;
  float size = std::max(largest_diagonal(own), largest_diagonal(halves[match.partner].corners));
  // Both faces have shrunk to points or to coinciding opposite corners; the small divisor avoids
  // dividing by zero. Two such points then match only up to about 1e-7 apart, since 1e-7 / 1e-4 =
  // 0.001.
  if (size == 0.0f) size = degenerate_face_divisor;
  // best sums four corner distances, so a quarter of it is the mean: a sum of 0.004 on a diagonal
  // of 2 gives 0.0005, within the limit.
  match.distance = 0.25f * best / size;
  return match;
}

bool glue_faces_fit(const face_range& from, const face_range& to, int32_t orientation) {
  if (orientation < 1 || orientation > 8) return false;
  int fi = 0, ai = 0, bi = 0, fj = 0, aj = 0, bj = 0;
  if (!face_axes(from, fi, ai, bi) || !face_axes(to, fj, aj, bj)) return false;
  // These are the orientations whose m11 is 0: the first face's a direction runs along the
  // partner's b. Extents 4 by 2 then fit a partner of 2 by 4.
  const bool swapped = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 8;
  int32_t extent_a = to.high(aj) - to.low(aj), extent_b = to.high(bj) - to.low(bj);
  if (swapped) std::swap(extent_a, extent_b);
  return extent_a == from.high(ai) - from.low(ai) && extent_b == from.high(bi) - from.low(bi);
}

void copy_glued_face(const face_range& from, const block_coordinates& from_block, const face_range& to,
                     const block_coordinates& to_block, int32_t orientation) {
  // Besides refusing unequal faces, this keeps the index_table lookup in range and lets the
  // face_axes results below go unchecked. Whether the ranges lie inside their blocks is not
  // tested.
  if (!glue_faces_fit(from, to, orientation)) return;
  int fi = 0, ai = 0, bi = 0, fj = 0, aj = 0, bj = 0;
  (void)face_axes(from, fi, ai, bi);
  (void)face_axes(to, fj, aj, bj);
  const int32_t pa = from.high(ai) - from.low(ai), qb = from.high(bi) - from.low(bi);
  const index_map& m = index_table[orientation - 1];
  const int32_t a0 = m.a_high ? to.high(aj) : to.low(aj);
  const int32_t b0 = m.b_high ? to.high(bj) : to.low(bj);
  for (int32_t q = 0; q <= qb; ++q) {
    for (int32_t p = 0; p <= pa; ++p) {
      const std::size_t s = face_vertex(from_block, fi, from.low(fi), ai, from.low(ai) + p, bi, from.low(bi) + q);
      // Orientation 2 with the target's a from 1 to 3 and b from 1 to 5: a0 = 1, b0 = 5, so p = 1,
      // q = 2 goes to a' = 3, b' = 4.
      const std::size_t d = face_vertex(to_block, fj, to.low(fj), aj, m.m11 * p + m.m12 * q + a0, bj,
                                        m.m21 * p + m.m22 * q + b0);
      to_block.x[d] = from_block.x[s];
      to_block.y[d] = from_block.y[s];
      to_block.z[d] = from_block.z[s];
    }
  }
}

std::array<int32_t, 3> glue_axis_mapping(const face_range& first, const face_range& partner, int32_t orientation) {
  const face_frame e = frame_of(first), b = frame_of(partner);
  std::array<int32_t, 3> t{0, 0, 0};
  // Two faces both at index 1, or both not, have their blocks on opposite sides, so the normal
  // axes run against each other and the code is reversed.
  t[static_cast<std::size_t>(e.normal - 1)] = b.normal + (e.low == b.low ? 3 : 0);
  const int b1 = b.in_plane[0], b2 = b.in_plane[1];
  // An orientation outside 1-8 keeps these values, the same as orientation 1.
  int ta1 = b1, ta2 = b2;
  switch (orientation) {
    case 1: ta1 = b1; ta2 = b2; break;
    case 2: ta1 = b2 + 3; ta2 = b1; break;
    case 3: ta1 = b2; ta2 = b1 + 3; break;
    case 4: ta1 = b1 + 3; ta2 = b2 + 3; break;
    case 5: ta1 = b1; ta2 = b2 + 3; break;
    case 6: ta1 = b2; ta2 = b1; break;
    case 7: ta1 = b1 + 3; ta2 = b2; break;
    case 8: ta1 = b2 + 3; ta2 = b1 + 3; break;
    default: break;
  }
  t[static_cast<std::size_t>(e.in_plane[0] - 1)] = ta1;
  t[static_cast<std::size_t>(e.in_plane[1] - 1)] = ta2;
  return t;
}

}  // namespace hf::io
