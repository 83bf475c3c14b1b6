// Marking the grid nodes cut away by a trimming loop: the cell walk with its
// exit flags and entry corrections, the closing crossing and the row fill.
#include "geometry/trimmed/cut_away_nodes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/services/bilinear_inversion.h"
#include "geometry/services/plane_geometry.h"
#include "run/utilities/bit_fields.h"
#include "run/utilities/sorting.h"

namespace hf::geometry::trimmed {
namespace {

// The walk's constants, held as the single-precision values they come from.
constexpr double tolerance = double{5.0e-5F};
constexpr double low_bound = -double{5.0e-5F};
constexpr double high_bound = double{1.00005F};
// Compared with squared lengths, so it allows a distance of 5.0e-5 times the cell diagonal.
constexpr double staying_ratio = double{2.5e-9F};
constexpr double start_distance = double{3.16e18F};

// Element codes of a cell.
enum element : int32_t { corner_c = 1, side_cb = 2, corner_b = 3, side_ba = 4, corner_a = 5, side_ad = 6,
                         corner_d = 7, side_dc = 8 };

// Wraps a code onto 1..8, so 0 gives 8 and 9 gives 1. Odd codes are corners and even codes are
// sides, in order round the cell, so the neighbours of a side are its two end corners.
int32_t cyclic(int32_t code) { return (code + 7) % 8 + 1; }

struct plane_point {
  double x = 0.0, y = 0.0;
};

double dot(const plane_point& a, const plane_point& b) { return a.x * b.x + a.y * b.y; }
double cross(const plane_point& a, const plane_point& b) { return a.x * b.y - a.y * b.x; }
plane_point minus(const plane_point& a, const plane_point& b) { return {a.x - b.x, a.y - b.y}; }

// The real nodes 1..nu by 1..nv with one ring of border nodes round them. Cell (i, j) has its
// highest corner C at node (i, j) and its lowest, A, at (i - 1, j - 1), so cells run from 1 to nu
// + 1 and 1 to nv + 1.
struct bordered_grid {
  std::span<const double> u, v;
  int32_t nu = 0, nv = 0;
  // Node (i, j) of the bordered grid, i in 0..nu + 1 and j in 0..nv + 1.
  plane_point node(int32_t i, int32_t j) const {
    // Callers may ask for a node one step beyond the border, and get the border node itself.
    i = std::clamp(i, 0, nu + 1);
    j = std::clamp(j, 0, nv + 1);
    const auto at = static_cast<std::size_t>(int64_t{j} * (nu + 2) + i);
    return {u[at], v[at]};
  }
  bool is_real(int32_t i, int32_t j) const { return i >= 1 && i <= nu && j >= 1 && j <= nv; }
};

// The node (column, row) of corner `code` of cell (i, j).
std::array<int32_t, 2> corner_node(int32_t code, int32_t i, int32_t j) {
  switch (code) {
    case corner_c: return {i, j};
    case corner_b: return {i - 1, j};
    case corner_a: return {i - 1, j - 1};
    default: return {i, j - 1};  // corner D
  }
}

plane_point corner_point(const bordered_grid& g, int32_t code, int32_t i, int32_t j) {
  const auto n = corner_node(code, i, j);
  return g.node(n[0], n[1]);
}

bool corner_is_real(const bordered_grid& g, int32_t code, int32_t i, int32_t j) {
  const auto n = corner_node(code, i, j);
  return g.is_real(n[0], n[1]);
}

struct local_point {
  double s = 0.0, t = 0.0;
  double d2 = 0.0;  // squared distance to the nearest point of the cell
};

// Here s runs from A to B, from node row j - 1 to row j, and t from A to D, from column i - 1 to
// i. The closing crossing and cell_entry_code depend on this orientation.
local_point locate(const bordered_grid& g, int32_t i, int32_t j, const plane_point& p) {
  const plane_point a = corner_point(g, corner_a, i, j), b = corner_point(g, corner_b, i, j);
  const plane_point c = corner_point(g, corner_c, i, j), d = corner_point(g, corner_d, i, j);
  local_point l;
  double xo = 0.0, yo = 0.0;
  (void)invert_bilinear_map(p.x, p.y, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, l.s, l.t, xo, yo);
  l.d2 = (p.x - xo) * (p.x - xo) + (p.y - yo) * (p.y - yo);
  return l;
}

// The bounds are open, so a point exactly on a side is not inside; callers fall back on d2 for it.
bool strictly_inside(const local_point& l) { return l.s > 0.0 && l.s < 1.0 && l.t > 0.0 && l.t < 1.0; }

// A cell side: its code, its first and second corner, and how the loop
// segment meets it (parameter a along the side, b along the segment).
struct side_cut {
  int32_t side = 0, first = 0, second = 0;
  // Code 0 is a proper crossing. Code 1 marks a and b as unusable, and the tests on neighbouring
  // sides skip it.
  int32_t code = 1;
  double a = 0.0, b = 0.0;
};

// The sides in the order AD, DC, CB, BA, each from its first named corner.
constexpr std::array<std::array<int32_t, 3>, 4> side_corners{
    {{side_ad, corner_a, corner_d}, {side_dc, corner_d, corner_c}, {side_cb, corner_c, corner_b},
     {side_ba, corner_b, corner_a}}};

// Must match the order of side_corners, because cut_ is filled in that order.
std::size_t side_index(int32_t side) {
  switch (side) {
    case side_ad: return 0;
    case side_dc: return 1;
    case side_cb: return 2;
    default: return 3;
  }
}

// The ray test of a corner: d strictly between the two rays (cross products
// of opposite signs) and not behind either of them.
bool in_sector(const plane_point& d, const plane_point& r1, const plane_point& r2) {
  const double c1 = cross(d, r1), c2 = cross(d, r2);
  // The strict signs reject a direction running exactly along a ray, and also a ray of zero
  // length. For d = (1, 1) with rays (1, 0) and (0, 1) the products are -1 and 1, so d lies in the
  // sector.
  return ((c1 > 0.0 && c2 < 0.0) || (c1 < 0.0 && c2 > 0.0)) && dot(d, r1) >= 0.0 && dot(d, r2) >= 0.0;
}

// Follows the loop from cell to cell. For the segment from point k - 1 to k it finds how the
// segment meets the four sides, turns that into exit flags, removes flags that only describe the
// way in, and steps to the neighbour behind the remaining exit. It marks the real corners of the
// cells it visits and records a crossing whenever it changes node row. The grid is held by
// reference and the arrays are spans, so they must outlive the walk.
class loop_walk {
 public:
  loop_walk(const bordered_grid& g, std::span<const float> loop, int64_t lead, std::span<int32_t> mask,
            std::span<int32_t> crossings, int32_t maxc)
      : g_(g), loop_(loop), lead_(lead), mask_(mask), crossings_(crossings), maxc_(maxc) {}

  int32_t run(int32_t npts);
  // The crossings recorded, as (column, row) pairs.
  int32_t count() const { return n_; }
  // The s of the point located last, meaningful once run has finished; the closing crossing reads
  // it.
  double last_s() const { return s_; }
  int32_t i() const { return i_; }
  int32_t j() const { return j_; }
  bool record(int32_t column, int32_t row);

 private:
  plane_point point(int32_t k) const {
    // The v values begin lead_ entries after the u values: with lead_ = 100, point 3 is read from
    // elements 2 and 102.
    const auto at = static_cast<std::size_t>(k - 1);
    return {loop_[at], loop_[at + static_cast<std::size_t>(lead_)]};
  }
  bool find_start(const plane_point& p);
  void mark_corners();
  void intersect_sides(const plane_point& p, const plane_point& q);
  void set_exit_flags();
  void correct_entry_first(const plane_point& q);
  void keep_inside_ring();
  void resolve_corners(const plane_point& q);
  void correct_entry_second();
  int32_t leave_cell();

  const bordered_grid& g_;
  std::span<const float> loop_;
  int64_t lead_;
  std::span<int32_t> mask_;
  std::span<int32_t> crossings_;
  int32_t maxc_;
  // e_ is the element through which the current segment entered cell (i_, j_), or 0 when there is
  // none to discount.
  int32_t i_ = 0, j_ = 0, e_ = 0, n_ = 0;
  double s_ = 0.0, t_ = 0.0;
  // Element codes start at 1, so slot 0 stays unused.
  std::array<bool, 9> flag_{};      // exit flags by element code
  std::array<bool, 9> resolved_{};  // corners resolved into a side, by code
  std::array<side_cut, 4> cut_{};
};

bool loop_walk::record(int32_t column, int32_t row) {
  // A full list is reported before anything is written, so the count and the stored pairs stay
  // consistent.
  if (n_ + 1 > maxc_) return false;
  crossings_[static_cast<std::size_t>(2 * n_)] = column;
  crossings_[static_cast<std::size_t>(2 * n_ + 1)] = row;
  ++n_;
  return true;
}

// Scans the cells between real nodes only. A cell that strictly contains the point ends the
// search; otherwise the nearest cell wins, and the first one found wins a tie. It fails when no
// cell comes closer than start_distance.
bool loop_walk::find_start(const plane_point& p) {
  double best = start_distance;
  bool have = false;
  for (int32_t j = 2; j <= g_.nv && best != 0.0; ++j) {
    for (int32_t i = 2; i <= g_.nu; ++i) {
      const local_point l = locate(g_, i, j, p);
      const bool inside = strictly_inside(l);
      if (inside || l.d2 < best) {
        best = inside ? 0.0 : l.d2;
        i_ = i;
        j_ = j;
        s_ = l.s;
        t_ = l.t;
        have = true;
      }
      if (best == 0.0) break;
    }
  }
  return have;
}

void loop_walk::mark_corners() {
  for (const int32_t c : {corner_c, corner_d, corner_a, corner_b}) {
    const auto n = corner_node(c, i_, j_);
    // Bits run row by row from 0: with nu = 10, node (3, 2) is bit 12. Border nodes have no bit,
    // hence the test.
    if (g_.is_real(n[0], n[1])) run::set_packed_bit(mask_, int64_t{n[1] - 1} * g_.nu + n[0] - 1, 1);
  }
}

// Fills cut_ for the current cell and makes sure at least one side carries code 0, so that
// set_exit_flags has an exit to flag.
void loop_walk::intersect_sides(const plane_point& p, const plane_point& q) {
  bool crossed = false;
  for (std::size_t m = 0; m < 4; ++m) {
    side_cut& c = cut_[m];
    c.side = side_corners[m][0];
    c.first = side_corners[m][1];
    c.second = side_corners[m][2];
    const plane_point f = corner_point(g_, c.first, i_, j_), s = corner_point(g_, c.second, i_, j_);
    const segment_crossing_result r = intersect_line_segments(f.x, f.y, s.x, s.y, p.x, p.y, q.x, q.y);
    c.code = static_cast<int32_t>(r.status);
    c.a = r.s;
    c.b = r.t;
    if (c.code == 0) crossed = true;
  }
  if (crossed) return;
  // Rounding can leave no side properly crossed: the nearest miss counts.
  std::size_t pick = 0;
  double least = 0.0;
  for (std::size_t m = 0; m < 4; ++m) {
    const side_cut& c = cut_[m];
    // Measures how far the worse parameter lies outside 0..1: a = 1.02 and b = 0.4 give 0.02. A
    // code 1 side has no usable parameters and gets 3.0 to rank it behind near misses.
    const double excess = c.code == 1 ? 3.0 : std::max({0.0, -std::min(c.a, c.b), std::max(c.a, c.b) - 1.0});
    if (m == 0 || excess < least) {
      least = excess;
      pick = m;
    }
  }
  side_cut& c = cut_[pick];
  c.code = 0;
  // Clamping brings the chosen miss into the range that the later flag tests accept.
  c.a = std::clamp(c.a, 0.0, 1.0);
  c.b = std::clamp(c.b, 0.0, 1.0);
}

// Translates the cuts into flags for corners and sides. A side and its end corner can both be
// flagged here; resolve_corners and the search order in leave_cell settle which one counts.
void loop_walk::set_exit_flags() {
  flag_.fill(false);
  for (std::size_t m = 0; m < 4; ++m) {
    const side_cut& c = cut_[m];
    const side_cut& before = cut_[(m + 3) % 4];
    const side_cut& after = cut_[(m + 1) % 4];
    // The parameter b must lie on the loop segment, give or take the tolerance; a then tells
    // whether the cut is at a corner.
    if ((c.code == 0 || c.code == 2) && c.b >= low_bound && c.b <= high_bound) {
      if (std::fabs(c.a) <= tolerance) {
        flag_[static_cast<std::size_t>(c.first)] = true;
      } else if (std::fabs(c.a - 1.0) <= tolerance) {
        flag_[static_cast<std::size_t>(c.second)] = true;
      } else if (c.a >= low_bound && c.a <= high_bound) {
        // This cut is not at a corner by its own parameter, but the adjoining side may have been
        // cut at the shared corner, and then that corner is flagged as well.
        if (before.code != 1 && std::fabs(before.a - 1.0) < tolerance) flag_[static_cast<std::size_t>(c.first)] = true;
        if (after.code != 1 && std::fabs(after.a) < tolerance) flag_[static_cast<std::size_t>(c.second)] = true;
      }
    }
    if ((c.code == 3 || c.code == 7) && corner_is_real(g_, c.first, i_, j_)) {
      flag_[static_cast<std::size_t>(c.first)] = true;
    }
    if ((c.code == 5 || c.code == 7) && corner_is_real(g_, c.second, i_, j_)) {
      flag_[static_cast<std::size_t>(c.second)] = true;
    }
    if (c.code == 0) flag_[static_cast<std::size_t>(c.side)] = true;
  }
}

// Handles a cell where only the entry side, and perhaps its end corners, are flagged. If an
// element further round is flagged, that is a genuine exit and nothing changes here. Corner
// entries are left to correct_entry_second.
void loop_walk::correct_entry_first(const plane_point& q) {
  if (e_ == 0) return;
  const int32_t p = cyclic(e_ - 1), r = cyclic(e_ + 1);
  int32_t near_flags = 0;
  for (int32_t c = 1; c <= 8; ++c) {
    if (!flag_[static_cast<std::size_t>(c)] || c == e_) continue;
    if (c != p && c != r) return;
    ++near_flags;
  }
  if (e_ % 2 != 0) return;
  const plane_point dp = minus(corner_point(g_, p, i_, j_), q), dr = minus(corner_point(g_, r, i_, j_), q);
  const double d2p = dot(dp, dp), d2r = dot(dr, dr);
  // Only the entry side is left, so the walk leaves by whichever of its corners is nearer to the
  // target point.
  if (near_flags == 0) {
    flag_[static_cast<std::size_t>(d2p <= d2r ? p : r)] = true;
    flag_[static_cast<std::size_t>(e_)] = false;
    // Forgetting the entry lets resolve_corners turn the chosen corner back into this same side
    // without correct_entry_second clearing it as the way in.
    e_ = 0;
  } else if (near_flags == 1) {
    flag_[static_cast<std::size_t>(d2p > d2r ? p : r)] = false;
    flag_[static_cast<std::size_t>(e_)] = false;
  }
}

// In the outermost cells a step outwards would leave the grid. The outward side is cleared, and a
// flag on an outer corner moves to the side that leads along the ring: in column 1, corner B
// becomes side CB, which goes up one row.
void loop_walk::keep_inside_ring() {
  const auto move = [this](int32_t from, int32_t to) {
    if (!flag_[static_cast<std::size_t>(from)]) return;
    flag_[static_cast<std::size_t>(from)] = false;
    flag_[static_cast<std::size_t>(to)] = true;
  };
  if (i_ == 1) {
    move(corner_b, side_cb);
    move(corner_a, side_ad);
    flag_[side_ba] = false;
  } else if (i_ == g_.nu + 1) {
    move(corner_c, side_cb);
    move(corner_d, side_ad);
    flag_[side_dc] = false;
  }
  if (j_ == 1) {
    move(corner_a, side_ba);
    move(corner_d, side_dc);
    flag_[side_ad] = false;
  } else if (j_ == g_.nv + 1) {
    move(corner_c, side_dc);
    move(corner_b, side_ba);
    flag_[side_cb] = false;
  }
}

// Leaving by a corner moves to the diagonal cell, which is wrong when the segment then runs into a
// cell beside this one. The direction from the corner to q decides: if it falls in the sector of a
// side neighbour, the side replaces the corner.
void loop_walk::resolve_corners(const plane_point& q) {
  resolved_.fill(false);
  const int32_t i = i_, j = j_;
  // For each corner: the rays of its two sectors (the corner's own side and
  // the grid line leaving it outwards), the side each sector lies across,
  // and the corner's other side in this cell.
  struct corner_rule {
    int32_t corner;
    std::array<int32_t, 2> ray1a, ray1b;  // nodes (column, row)
    int32_t side1, other1;
    std::array<int32_t, 2> ray2a, ray2b;
    int32_t side2, other2;
  };
  // For corner C, the nodes (i, j - 1) and (i + 1, j) bound cell (i + 1, j) across side DC, while
  // (i, j + 1) and (i - 1, j) bound cell (i, j + 1) across side CB.
  const std::array<corner_rule, 4> rules{{
      {corner_c, {i, j - 1}, {i + 1, j}, side_dc, side_cb, {i, j + 1}, {i - 1, j}, side_cb, side_dc},
      {corner_b, {i, j}, {i - 1, j + 1}, side_cb, side_ba, {i - 2, j}, {i - 1, j - 1}, side_ba, side_cb},
      {corner_a, {i - 1, j}, {i - 2, j - 1}, side_ba, side_ad, {i - 1, j - 2}, {i, j - 1}, side_ad, side_ba},
      {corner_d, {i - 1, j - 1}, {i, j - 2}, side_ad, side_dc, {i + 1, j - 1}, {i, j}, side_dc, side_ad},
  }};
  for (const corner_rule& rule : rules) {
    if (!flag_[static_cast<std::size_t>(rule.corner)]) continue;
    const plane_point x = corner_point(g_, rule.corner, i, j);
    const plane_point d = minus(q, x);
    // At the border the outward node is clamped to the corner itself, so the ray has zero length
    // and in_sector rejects a cell beyond the ring.
    const auto ray = [&](const std::array<int32_t, 2>& n) { return minus(g_.node(n[0], n[1]), x); };
    const auto take = [&](int32_t side, int32_t other) {
      flag_[static_cast<std::size_t>(side)] = true;
      // The corner flag must go, since leave_cell looks at corners before sides. The resolved mark
      // lets the next cell be entered at this corner rather than through the whole side.
      flag_[static_cast<std::size_t>(rule.corner)] = false;
      flag_[static_cast<std::size_t>(other)] = false;
      resolved_[static_cast<std::size_t>(rule.corner)] = true;
    };
    if (in_sector(d, ray(rule.ray1a), ray(rule.ray1b))) take(rule.side1, rule.other1);
    if (in_sector(d, ray(rule.ray2a), ray(rule.ray2b))) take(rule.side2, rule.other2);
  }
}

// Runs after the corners are resolved, because that step can flag a side again. It discounts the
// place where the segment came in, so the walk does not turn straight back.
void loop_walk::correct_entry_second() {
  if (e_ == 0) {
    for (const side_cut& c : cut_) {
      // With b = 0 the segment starts on this side. The side and its corners are dropped only if
      // some other exit exists, so the cell keeps a way out.
      if (!(c.code == 0 && c.a >= 0.0 && c.a <= 1.0 && c.b == 0.0)) continue;
      bool other = false;
      for (int32_t k = 1; k <= 8; ++k) {
        if (k != c.side && k != c.first && k != c.second && flag_[static_cast<std::size_t>(k)]) other = true;
      }
      if (!other) continue;
      flag_[static_cast<std::size_t>(c.side)] = false;
      flag_[static_cast<std::size_t>(c.first)] = false;
      flag_[static_cast<std::size_t>(c.second)] = false;
    }
    return;
  }
  const int32_t p = cyclic(e_ - 1), r = cyclic(e_ + 1);
  const auto f = [this](int32_t c) -> std::array<bool, 9>::reference { return flag_[static_cast<std::size_t>(c)]; };
  bool other = false;
  for (int32_t k = 1; k <= 8; ++k) {
    if (k != p && k != e_ && k != r && f(k)) other = true;
  }
  // An exit away from the entry exists, so the entry and both its neighbours are discounted
  // together.
  if (other) {
    f(p) = false;
    f(e_) = false;
    f(r) = false;
  } else if (!f(p) || !f(r)) {
    f(e_) = false;
  } else if (e_ % 2 != 0) {
    const double bp = cut_[side_index(p)].b, br = cut_[side_index(r)].b;
    if (1.0 - bp <= br) f(p) = false;
    else f(r) = false;
    f(e_) = false;
  }
}

int32_t loop_walk::leave_cell() {
  // Corners come first because a cut at a corner usually flags an adjoining side too, and the
  // diagonal step must then win.
  constexpr std::array<int32_t, 8> order{corner_c, corner_b, corner_a, corner_d, side_cb, side_ba, side_ad, side_dc};
  int32_t exit = 0;
  for (const int32_t c : order) {
    if (flag_[static_cast<std::size_t>(c)]) {
      exit = c;
      break;
    }
  }
  if (exit == 0) return cut_away_stuck;
  const auto resolved = [this](int32_t c) { return resolved_[static_cast<std::size_t>(c)]; };
  int32_t di = 0, dj = 0, entry = 0;
  // Only a change of node row counts as a crossing, since the fill works along rows. Sides BA and
  // DC lead to another column of the same row and record nothing.
  bool crosses = true;
  std::array<int32_t, 2> at{};
  switch (exit) {
    case corner_c: di = 1; dj = 1; at = {i_, j_}; entry = corner_a; break;
    case corner_b: di = -1; dj = 1; at = {i_ - 1, j_}; entry = corner_d; break;
    case corner_a: di = -1; dj = -1; at = {i_ - 1, j_ - 1}; entry = corner_c; break;
    case corner_d: di = 1; dj = -1; at = {i_, j_ - 1}; entry = corner_b; break;
    case side_cb:
      dj = 1; at = {i_, j_};
      // Old corners B and C are corners A and D of the cell above, and old side CB is its side AD.
      // The other cases rename the shared elements in the same way.
      entry = resolved(corner_b) ? corner_a : resolved(corner_c) ? corner_d : side_ad;
      break;
    case side_ba:
      di = -1; crosses = false;
      entry = resolved(corner_a) ? corner_d : resolved(corner_b) ? corner_c : side_dc;
      break;
    case side_ad:
      dj = -1; at = {i_, j_ - 1};
      entry = resolved(corner_d) ? corner_c : resolved(corner_a) ? corner_b : side_cb;
      break;
    default:  // side DC
      di = 1; crosses = false;
      entry = resolved(corner_c) ? corner_b : resolved(corner_d) ? corner_a : side_ba;
      break;
  }
  // The crossing is stored before the cell changes; when the list is full the walk stops in the
  // old cell.
  if (crosses && !record(at[0], at[1])) return cut_away_crossings_full;
  i_ += di;
  j_ += dj;
  e_ = entry;
  if (i_ < 1 || i_ > g_.nu + 1 || j_ < 1 || j_ > g_.nv + 1) return cut_away_stuck;
  return cut_away_done;
}

// Needs at least two points. The outer loop moves from cell to cell, and the inner loop uses up
// the loop points that lie in the current cell. It ends successfully once point npts has been
// reached.
int32_t loop_walk::run(int32_t npts) {
  const plane_point first = point(1);
  if (!find_start(first)) return cut_away_stuck;
  int32_t k = 2;
  e_ = cell_entry_code(g_.u, g_.v, g_.nu, g_.nv, i_, j_, first.x, first.y, point(2).x, point(2).y, s_, t_,
                       tolerance);
  // A segment passes at most one cell a column and one a row; a walk that
  // moves more often without reaching its point goes round in circles (back
  // and forth within a row records nothing and would never end).
  const int64_t move_limit = 2 * (int64_t{g_.nu} + g_.nv + 2) + 8;
  int64_t moves = 0;
  for (;;) {
    mark_corners();
    for (;;) {
      const plane_point q = point(k);
      const local_point l = locate(g_, i_, j_, q);
      s_ = l.s;
      t_ = l.t;
      const plane_point ac = minus(corner_point(g_, corner_c, i_, j_), corner_point(g_, corner_a, i_, j_));
      // A point slightly outside still counts as in the cell, so rounding on a shared side does
      // not push the walk back and forth.
      if (!(strictly_inside(l) || l.d2 <= staying_ratio * dot(ac, ac))) break;
      ++k;
      // The limit applies to a single segment, so reaching a point starts the count again.
      moves = 0;
      if (k > npts) return cut_away_done;
      const plane_point p = point(k - 1), r = point(k);
      // The new segment starts at the point just located, so its s_ and t_ tell whether that start
      // lies on the cell's boundary.
      e_ = cell_entry_code(g_.u, g_.v, g_.nu, g_.nv, i_, j_, p.x, p.y, r.x, r.y, s_, t_, tolerance);
    }
    if (++moves > move_limit) return cut_away_stuck;
    const plane_point p = point(k - 1), q = point(k);
    // The order matters: each step edits the flags left by the one before, and leave_cell takes
    // the first flag still set.
    intersect_sides(p, q);
    set_exit_flags();
    correct_entry_first(q);
    keep_inside_ring();
    resolve_corners(q);
    correct_entry_second();
    const int32_t status = leave_cell();
    if (status != cut_away_done) return status;
  }
}

}  // namespace

// Classifies the start of a segment by its cell coordinates, then keeps the code only if the
// segment heads into the cell. An interior start, or one heading out, gives 0.
int32_t cell_entry_code(std::span<const double> u, std::span<const double> v, int32_t nu, int32_t nv, int32_t i,
                        int32_t j, double x1, double y1, double x2, double y2, double s, double t, double tol) {
  const bordered_grid g{u, v, nu, nv};
  const bool s0 = std::fabs(s) <= tol, s1 = std::fabs(s - 1.0) <= tol;
  const bool t0 = std::fabs(t) <= tol, t1 = std::fabs(t - 1.0) <= tol;
  int32_t candidate = 0;
  // Corners are tested before sides because a corner also meets the test of both sides that join
  // there.
  if (s0 && t0) candidate = corner_a;
  else if (s0 && t1) candidate = corner_d;
  else if (s1 && t0) candidate = corner_b;
  else if (s1 && t1) candidate = corner_c;
  else if (s0) candidate = side_ad;
  else if (s1) candidate = side_cb;
  else if (t0) candidate = side_ba;
  else if (t1) candidate = side_dc;
  if (candidate == 0) return 0;
  const plane_point a = corner_point(g, corner_a, i, j), b = corner_point(g, corner_b, i, j);
  const plane_point c = corner_point(g, corner_c, i, j), d = corner_point(g, corner_d, i, j);
  const plane_point end{x2, y2};
  if (candidate % 2 != 0) {
    plane_point x{}, r1{}, r2{};
    switch (candidate) {
      case corner_a: x = a; r1 = b; r2 = d; break;
      case corner_b: x = b; r1 = c; r2 = a; break;
      case corner_c: x = c; r1 = d; r2 = b; break;
      default: x = d; r1 = a; r2 = c; break;
    }
    const plane_point dv = minus(end, x), ray1 = minus(r1, x), ray2 = minus(r2, x);
    // Unlike in_sector, this accepts equality, so a segment running along a side from the corner
    // counts as entering.
    const bool heads_in = cross(dv, ray1) * cross(dv, ray2) <= 0.0 && dot(dv, ray1) >= 0.0 && dot(dv, ray2) >= 0.0;
    return heads_in ? candidate : 0;
  }
  // A vector from the candidate side towards the opposite one; a segment with no component against
  // it is taken as entering.
  plane_point away{};
  switch (candidate) {
    case side_ad: away = minus(b, a); break;
    case side_cb: away = minus(a, b); break;
    case side_ba: away = minus(d, a); break;
    default: away = minus(a, d); break;
  }
  const plane_point dir{x2 - x1, y2 - y1};
  // The length test turns down a cell whose edge has collapsed to a point, where no inward
  // direction exists.
  return dot(dir, away) >= 0.0 && dot(away, away) > 0.0 ? candidate : 0;
}

// Runs the walk, which marks the corners of visited cells and gathers row crossings, then fills
// whole stretches of nodes between paired crossings. If the walk fails, the bits it has already
// set remain in the mask.
int32_t mark_trimmed_grid_nodes(int32_t mode, std::span<const double> u, std::span<const double> v, int32_t nu,
                                int32_t nv, std::span<const float> loop, int64_t lead, int32_t npts,
                                std::span<int32_t> mask, std::span<int32_t> crossings, int32_t maxc) {
  if (nu < 2 || nv < 2 || npts < 2 || lead < npts) return cut_away_stuck;
  const auto nodes = static_cast<std::size_t>((int64_t{nu} + 2) * (int64_t{nv} + 2));
  // The grid arrays include the border ring, and the mask needs one bit for each real node, 32 to
  // a word.
  if (u.size() < nodes || v.size() < nodes || loop.size() < static_cast<std::size_t>(lead + npts) ||
      static_cast<int64_t>(mask.size()) * 32 < int64_t{nu} * nv) {
    return cut_away_stuck;
  }
  // The smaller of the stated limit and what the array holds, as a crossing takes two entries.
  const int32_t capacity = static_cast<int32_t>(std::min<int64_t>(std::max(maxc, 0), crossings.size() / 2));
  const bordered_grid g{u, v, nu, nv};
  loop_walk walk(g, loop, lead, mask, crossings, capacity);
  const int32_t status = walk.run(npts);
  if (status != cut_away_done) return status;

  // The closing crossing: a loop that ends on a node row where its first and
  // last crossings do not already pair up.
  const int32_t n = walk.count();
  const auto row_of = [&](int32_t e) { return crossings[static_cast<std::size_t>(2 * e + 1)]; };
  if (n > 0 && !(n > 1 && std::abs(row_of(0) - row_of(n - 1)) < 2)) {
    bool ok = true;
    // At s = 0 the last point lies on node row j - 1 and at s = 1 on row j; for other values no
    // crossing is added.
    if (walk.last_s() == 0.0) ok = walk.record(walk.i(), walk.j() - 1);
    else if (walk.last_s() == 1.0) ok = walk.record(walk.i(), walk.j());
    if (!ok) return cut_away_crossings_full;
  }

  // The row fill, from the crossings gathered row by row in list order.
  const int32_t total = walk.count();
  std::vector<int32_t> start(static_cast<std::size_t>(nv) + 2, 0);
  for (int32_t e = 0; e < total; ++e) {
    const int32_t r = row_of(e);
    // Border rows have no mask bits, so their crossings are dropped. Counting one slot higher
    // makes the running sums give each row's first position: rows 2, 1, 2 lead to row 1 at 0 and
    // row 2 at 1 to 2.
    if (r >= 1 && r <= nv) ++start[static_cast<std::size_t>(r) + 1];
  }
  for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<int32_t> by_row(static_cast<std::size_t>(start.back()));
  // A separate copy advances while placing, since start is still needed to bound the rows in the
  // fill.
  std::vector<int32_t> next(start.begin(), start.end());
  for (int32_t e = 0; e < total; ++e) {
    const int32_t r = row_of(e);
    if (r < 1 || r > nv) continue;
    by_row[static_cast<std::size_t>(next[static_cast<std::size_t>(r)]++)] = crossings[static_cast<std::size_t>(2 * e)];
  }
  std::vector<int32_t> row;
  for (int32_t r = 1; r <= nv; ++r) {
    row.clear();
    // Mode 0 adds both border columns, which reverses the fill. With nu = 10 and crossings 3 and
    // 7, other modes mark 3 to 6, while mode 0 marks 1 to 2 and 7 to 10.
    if (mode == 0) {
      row.push_back(0);
      row.push_back(nu + 1);
    }
    for (int32_t x = start[static_cast<std::size_t>(r)]; x < start[static_cast<std::size_t>(r) + 1]; ++x) {
      row.push_back(by_row[static_cast<std::size_t>(x)]);
    }
    // Crossings arrive in walking order, but pairing needs them ascending along the row.
    run::heapsort_integers(row);
    // An unpaired last crossing fills nothing.
    for (std::size_t pair = 0; pair + 1 < row.size(); pair += 2) {
      // A crossing names the first column at or beyond the loop, so the second of a pair is left
      // out; the limits keep border columns away from the mask.
      const int32_t from = std::max(row[pair], 1), to = std::min(row[pair + 1] - 1, nu);
      for (int32_t c = from; c <= to; ++c) run::set_packed_bit(mask, int64_t{r - 1} * nu + c - 1, 1);
    }
  }
  return cut_away_done;
}

// Adapts 64-bit counts and a 1-based first point to mark_trimmed_grid_nodes. Shifting the span by
// first - 1 moves both columns alike, so the leading dimension stays valid.
node_marking_status mark_grid_nodes_for_resolution(int32_t mode, std::span<const double> grid_u,
                                                   std::span<const double> grid_v, int32_t nu, int32_t nv,
                                                   const loop_columns& loops, int64_t first, int64_t npts,
                                                   std::span<int32_t> node_marks, std::span<int32_t> crossings,
                                                   int64_t capacity) {
  if (first < 1 || npts > INT32_MAX || static_cast<std::size_t>(first - 1) > loops.points.size()) {
    return node_marking_status::stuck;
  }
  const int32_t status = mark_trimmed_grid_nodes(
      mode, grid_u, grid_v, nu, nv, loops.points.subspan(static_cast<std::size_t>(first - 1)), loops.leading,
      static_cast<int32_t>(npts), node_marks, crossings, static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX)));
  // The numeric values of node_marking_status must agree with the cut_away codes returned by the
  // marking.
  return static_cast<node_marking_status>(status);
}

}  // namespace hf::geometry::trimmed
