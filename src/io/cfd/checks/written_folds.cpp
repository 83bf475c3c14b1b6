// Folds of a grid file's digits: each corner Jacobian of a cell with the
// bound of what the rounding that formed its corners, and the printing of
// their coordinates, may do to it, so that only a corner whose sign the
// nodes hold is judged, and the printed values are formed only where the
// printing can reach it.
#include "io/cfd/checks/written_folds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "io/cfd/checks/coordinate_resolution.h"

namespace hf::io {
namespace {

using vector3d = std::array<double, 3>;
using corner_points = std::array<vector3d, 8>;

// A corner Jacobian det(a, b, c) and the terms that bound how far moving
// the cell's corners may move it. Moving every corner by at most h_x, h_y
// and h_z along the axes moves each edge component along axis x by at most
// u_x = 2 h_x (and so on); the determinant being linear in each edge,
//   det(a + da, b + db, c + dc) - det(a, b, c)
//     = da . (b x c) + db . (c x a) + dc . (a x b)
//     + det(da, db, c) + det(da, b, dc) + det(a, db, dc) + det(da, db, dc),
// at most sum_x u_x (|(b x c)_x| + |(c x a)_x| + |(a x b)_x|)
// + |u|^2 (|a| + |b| + |c|) + |u|^3 by Hadamard's |det(p, q, r)| <=
// |p| |q| |r| on the terms of two and three moves (with the 1-norms, which
// are no shorter). The Jacobian itself is formed in double: each of the six
// products of its expansion goes through at most eight roundings of 2^-53
// (the edge component's difference, once each, the two products, the cross
// product's difference and the two sums), which stay within 2^-49 of the
// sum of their sizes, itself at most |a|_1 |b|_1 |c|_1.
struct corner_terms {
  double det = 0;
  vector3d weight{};  // |(b x c)_x| + |(c x a)_x| + |(a x b)_x|, and so on
  double edge_sum = 0, edge_product = 0;
};

double one_norm(const vector3d& v) { return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]); }

vector3d cross(const vector3d& p, const vector3d& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}

// The edge of corner m along index direction d, from its low to its high end.
vector3d edge_at(const corner_points& p, std::size_t m, std::size_t d) {
  const std::size_t bit = std::size_t{1} << d;
  const vector3d& high = p[m | bit];
  const vector3d& low = p[m & ~bit];
  return {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
}

corner_terms terms_at(const corner_points& p, std::size_t m) {
  const vector3d a = edge_at(p, m, 0), b = edge_at(p, m, 1), c = edge_at(p, m, 2);
  const vector3d bc = cross(b, c), ca = cross(c, a), ab = cross(a, b);
  corner_terms t;
  t.det = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
  for (std::size_t x = 0; x < 3; ++x) t.weight[x] = std::fabs(bc[x]) + std::fabs(ca[x]) + std::fabs(ab[x]);
  const double na = one_norm(a), nb = one_norm(b), nc = one_norm(c);
  t.edge_sum = na + nb + nc;
  t.edge_product = na * nb * nc;
  return t;
}

// The rounding of the Jacobian's own arithmetic.
double arithmetic_bound(const corner_terms& t) { return 0x1p-49 * t.edge_product; }

// How far moving each corner by at most reach[x] along axis x (and so on)
// may move the Jacobian, with its arithmetic.
double moved_bound(const corner_terms& t, const vector3d& reach) {
  const vector3d u{2 * reach[0], 2 * reach[1], 2 * reach[2]};
  const double squared = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double first = u[0] * t.weight[0] + u[1] * t.weight[1] + u[2] * t.weight[2];
  return first + squared * t.edge_sum + squared * one_norm(u) + arithmetic_bound(t);
}

// The units of each axis over the corners: the spacing of the values held
// (significant_digits of 0 or less) or printed at the farthest, 0 for an
// axis every corner shares.
vector3d units_of(const cell_corners& corner, int significant_digits) {
  vector3d unit{};
  for (std::size_t x = 0; x < 3; ++x) {
    unit[x] = coordinate_resolution(varying_axis_extent(corner, x), significant_digits);
  }
  return unit;
}

// Whether a corner marked in `judged` has a Jacobian clearly of the other
// sign than `sign` in the values the file prints for `corner`. Only the
// corners those Jacobians take are printed.
bool prints_turned(const cell_corners& corner, printed_values& printed, const std::array<bool, 8>& judged,
                   double sign) {
  std::array<bool, 8> needed{};
  for (std::size_t m = 0; m < 8; ++m) {
    if (!judged[m]) continue;
    needed[m] = needed[m ^ 1] = needed[m ^ 2] = needed[m ^ 4] = true;
  }
  corner_points written{};
  for (std::size_t m = 0; m < 8; ++m) {
    if (!needed[m]) continue;
    for (std::size_t x = 0; x < 3; ++x) written[m][x] = printed.of(corner[m][x]);
  }
  for (std::size_t m = 0; m < 8; ++m) {
    if (!judged[m]) continue;
    const vector3d a = edge_at(written, m, 0), b = edge_at(written, m, 1), c = edge_at(written, m, 2);
    const vector3d bc = cross(b, c);
    const double det = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
    if (sign * det < -0x1p-49 * one_norm(a) * one_norm(b) * one_norm(c)) return true;
  }
  return false;
}

// The bits no coordinate asked of has: a NaN's, which marks an empty slot.
constexpr uint32_t empty_slot = 0xffffffffu;

}  // namespace

printed_values::printed_values(int significant_digits) : digits_(significant_digits) {}

double printed_values::of(float c) {
  const auto bits = std::bit_cast<uint32_t>(c);
  if (bits == empty_slot) return written_coordinate(c, digits_);
  if (bits_.empty()) {  // taken at the first value asked of
    bits_.assign(slot_count, empty_slot);
    values_.assign(slot_count, 0.0);
  }
  const std::size_t slot = (bits * 2654435761u) >> 20;  // the top 12 bits of a Fibonacci hash
  if (bits_[slot] != bits) {
    bits_[slot] = bits;
    values_[slot] = written_coordinate(c, digits_);
  }
  return values_[slot];
}

double determinant_reach(double longest, double delta) {
  const double far = longest + delta;
  return (far * far * far - longest * longest * longest) + 0x1p-45 * longest * longest * longest;
}

float varying_axis_extent(const cell_corners& corner, std::size_t a) {
  float farthest = 0;
  bool shared = true;
  for (std::size_t m = 0; m < 8; ++m) {
    farthest = std::max(farthest, std::fabs(corner[m][a]));
    shared = shared && corner[m][a] == corner[0][a];
  }
  return shared ? 0.0f : farthest;
}

std::array<double, 3> formed_spacing(const std::array<float, 3>& largest) {
  return {coordinate_resolution(largest[0], 0), coordinate_resolution(largest[1], 0),
          coordinate_resolution(largest[2], 0)};
}

bool is_axis_aligned(const cell_corners& corner) {
  std::array<bool, 3> taken{};
  for (std::size_t d = 0; d < 3; ++d) {
    const std::size_t bit = std::size_t{1} << d;
    int axis = -1;
    for (std::size_t m = 0; m < 8; ++m) {
      if (m & bit) continue;
      for (std::size_t x = 0; x < 3; ++x) {
        if (corner[m | bit][x] == corner[m][x]) continue;
        if (axis >= 0 && axis != static_cast<int>(x)) return false;
        axis = static_cast<int>(x);
      }
    }
    if (axis < 0) continue;  // no edge along d changes anything
    if (taken[static_cast<std::size_t>(axis)]) return false;
    taken[static_cast<std::size_t>(axis)] = true;
  }
  return true;
}

held_turn held_inside_out(const cell_corners& corner, const std::array<double, 3>& held_reach, double handedness) {
  if (handedness == 0) return {};
  corner_points held{};
  for (std::size_t m = 0; m < 8; ++m) {
    for (std::size_t x = 0; x < 3; ++x) held[m][x] = corner[m][x];
  }
  std::array<corner_terms, 8> terms;
  double largest = 0;
  for (std::size_t m = 0; m < 8; ++m) {
    terms[m] = terms_at(held, m);
    largest = std::max(largest, std::fabs(terms[m].det));
  }
  held_turn turn;
  for (const corner_terms& t : terms) {
    const double against = -handedness * t.det;
    if (!std::isfinite(t.det) || !(against > moved_bound(t, held_reach))) continue;
    ++turn.corners;
    turn.clear = turn.clear || against > clearly_inside_out_share * largest;
  }
  return turn;
}

fold_judgement judge_fold(const cell_corners& corner, const fold_frame& frame, printed_values& printed,
                          bool judge_centred, const corner_spread& spread) {
  const int significant_digits = printed.significant_digits();
  if (significant_digits <= 0) return {};  // the file holds the 32-bit values
  // Along an axis whose values the file prints as held (typed whole metres
  // far off, say) the printing moves nothing; where that leaves the corners
  // beyond its reach (spread), nothing is judged further.
  if (!judge_centred) {
    vector3d reach_squared{};
    for (std::size_t x = 0; x < 3; ++x) {
      bool as_held = true;
      for (std::size_t m = 0; m < 8 && as_held; ++m) as_held = printed.of(corner[m][x]) == corner[m][x];
      if (as_held) continue;
      const double half_unit = coordinate_resolution(varying_axis_extent(corner, x), significant_digits) / 2;
      reach_squared[x] = half_unit * half_unit;
    }
    const double edge_move = 2 * std::sqrt(reach_squared[0] + reach_squared[1] + reach_squared[2]);
    if (edge_move == 0 || spread.least > determinant_reach(spread.longest, edge_move)) return {};
  }
  corner_points held{};
  for (std::size_t m = 0; m < 8; ++m) {
    for (std::size_t x = 0; x < 3; ++x) held[m][x] = corner[m][x];
  }
  std::array<corner_terms, 8> terms;
  double high = 0, low = 0;
  for (std::size_t m = 0; m < 8; ++m) {
    terms[m] = terms_at(held, m);
    high = std::max(high, terms[m].det);
    low = std::min(low, terms[m].det);
  }
  if (!(high > 0 || low < 0) || !std::isfinite(high) || !std::isfinite(low)) return {};
  const double sign = frame.handedness != 0 ? frame.handedness : (high >= -low ? 1.0 : -1.0);

  // A corner that the nodes' rounding (held_reach) may carry across 0 or
  // beyond has a sign the nodes do not hold (a flat corner of a fitted
  // face, whose last bit decides it): it is not judged. A corner of the
  // other sign beyond that is the mesh's fold. A judged corner is printed
  // only where the printing may reach it: each printed value lies within
  // half a unit of the file's last digit of the held one, and the moved
  // model's within half a unit of the moved values, which lie within half
  // their own 32-bit spacing of the held ones less the centre (within
  // frame.centred_reach of them, which most cells' corners lie beyond).
  vector3d printed_reach{};
  double coarsest_printed = 0;
  {
    const vector3d units = units_of(corner, printed.significant_digits());
    for (std::size_t x = 0; x < 3; ++x) {
      printed_reach[x] = units[x] / 2;
      coarsest_printed = std::max(coarsest_printed, units[x]);
    }
  }
  const vector3d any_centred_reach{frame.centred_reach, frame.centred_reach, frame.centred_reach};
  std::array<bool, 8> at_place{}, near_centre{};
  bool any_at_place = false, any_near_centre = false;
  for (std::size_t m = 0; m < 8; ++m) {
    const corner_terms& t = terms[m];
    const double signed_det = sign * t.det;
    const double held = moved_bound(t, frame.held_reach);
    if (signed_det < -held) return {};  // the mesh folds it
    if (!(signed_det > held)) continue;
    at_place[m] = signed_det <= moved_bound(t, printed_reach);
    near_centre[m] = signed_det <= moved_bound(t, any_centred_reach);
    any_at_place = any_at_place || at_place[m];
    any_near_centre = any_near_centre || near_centre[m];
  }
  fold_judgement j;
  j.resolution = coarsest_printed;
  j.folded = any_at_place && prints_turned(corner, printed, at_place, sign);
  if (!judge_centred || !any_near_centre) return j;

  // The model moved: each corner the 32-bit real nearest to it less the
  // centre.
  cell_corners centred{};
  for (std::size_t m = 0; m < 8; ++m) {
    for (std::size_t x = 0; x < 3; ++x) {
      centred[m][x] = static_cast<float>(static_cast<double>(corner[m][x]) - static_cast<double>(frame.centre[x]));
    }
  }
  vector3d centred_reach{};
  double coarsest_centred = 0;
  {
    const vector3d moved = units_of(centred, printed.significant_digits()), moved_held = units_of(centred, 0);
    for (std::size_t x = 0; x < 3; ++x) {
      centred_reach[x] = (moved[x] + moved_held[x]) / 2;
      coarsest_centred = std::max(coarsest_centred, moved[x]);
    }
  }
  std::array<bool, 8> at_centre{};
  bool any_at_centre = false;
  for (std::size_t m = 0; m < 8; ++m) {
    at_centre[m] = near_centre[m] && sign * terms[m].det <= moved_bound(terms[m], centred_reach);
    any_at_centre = any_at_centre || at_centre[m];
  }
  // Where the moved model's digits are no finer, what they do is the luck
  // of the new offsets: the cell counts as folded there still.
  j.folded_centred = any_at_centre && (!(coarsest_centred < coarsest_printed) ||
                                       prints_turned(centred, printed, at_centre, sign));
  return j;
}

}  // namespace hf::io
