// The fold of a concave quadrilateral's bilinear surface, the crossing of a
// row with it, and the three row-by-row fills that split rows at the fold.
#include "graphics/hidden/concave_fills.h"

#include <cmath>
#include <utility>

#include "graphics/raster/view_raster.h"

namespace hf::graphics {

namespace concave_fills_detail {

// A float outside the int32 range cannot be cast to int32_t with a defined result, so far values
// are held at plus or minus 2,000,000,000. The negated comparisons are deliberate: a NaN fails v >
// -2.0e9f and takes the lower bound instead of reaching the cast. Values in range are cut toward
// zero, so 12.9 gives column 12.
int32_t fold_column(float v) {
  if (!(v > -2.0e9f)) return -2'000'000'000;
  if (!(v < 2.0e9f)) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

// The sides count as inside, and a NaN in either coordinate gives false.
bool in_unit_square(float u, float v) { return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f; }

// A span named by its boundaries: 1 to 4 edges, 5 and 6 fold points.
struct span_ref {
  // Not every pairing has an edge on both sides: {4, 5} runs from edge 4 to the first fold point,
  // {6, 1} from the second fold point to edge 1.
  int8_t left, right;
};

// The boundaries of one row: edge limits from the row, fold points from the crossing.
class row_boundaries {
 public:
  // Keeps references to the setup and the crossing, so both must outlive the object; the fills
  // build a new one for each row. The crossing is read only when a span names 5 or 6, so a row
  // without fold points may pass a default one.
  row_boundaries(const quad_fill_setup& f, int32_t r, const fold_crossing& c) : f_(f), r_(r), c_(c) {}
  // An edge gives a different limit as a left end than as a right end, so the side matters for 1
  // to 4. A fold point is the same boundary on both sides.
  span_boundary left(int k) const { return k >= 5 ? fold(k) : edge_left_boundary(f_, k, r_); }
  span_boundary right(int k) const { return k >= 5 ? fold(k) : edge_right_boundary(f_, k, r_); }
  void fill(display_raster& d, span_ref s, int32_t limit = no_depth_limit) const {
    fill_quad_span(d, f_.q, r_, left(s.left), right(s.right), limit);
  }

 private:
  // Point 5 reads slot 0 of the crossing and point 6 slot 1. The column is the cut value, while
  // the uncut value and its u and v go along with it.
  span_boundary fold(int k) const {
    const auto i = static_cast<std::size_t>(k - 5);
    return {fold_column(c_.value[i]), c_.value[i], c_.u[i], c_.v[i]};
  }
  const quad_fill_setup& f_;
  int32_t r_;
  const fold_crossing& c_;
};

// Decides which edges open and which close a span; the b form of each span list swaps left and
// right. Equal slopes count as orientation a.
bool orientation_a(const quad_fill_setup& f) { return f.edges.rec[3].slope_xy <= f.edges.rec[0].slope_xy; }

}  // namespace concave_fills_detail

using concave_fills_detail::in_unit_square;
using concave_fills_detail::row_boundaries;
using concave_fills_detail::span_ref;

// With x and y written as p0 + b u + c v + a u v, the Jacobian is linear in u and v, so it
// vanishes on a straight line. Putting v = m u + q into y then gives the quadratic that
// solve_fold_crossing solves for each row.
bool find_fold_line(const quad_corners& q, fold_line& fold) {
  const auto& x = q.x;
  const auto& y = q.y;
  const float ax = x[0] - x[1] + x[2] - x[3], ay = y[0] - y[1] + y[2] - y[3];
  const float bx = x[1] - x[0], cx = x[3] - x[0], by = y[1] - y[0], cy = y[3] - y[0];
  const float den = ax * cy - ay * cx;
  const float mn = ax * by - ay * bx, qn = by * cx - cy * bx;
  // Written as a negated less-than so that den = 0, as for a parallelogram where ax and ay are
  // both 0, and NaN are refused before the divisions. fold is left unchanged in that case.
  if (!(std::fabs(mn) * negligible_ratio < std::fabs(den)) || !(std::fabs(qn) * negligible_ratio < std::fabs(den))) {
    return false;
  }
  // For corners (0,0), (4,0), (1,1), (0,4): ax = ay = -3, den = -12, mn = 12 and qn = -16, so m =
  // -1 and q = 4/3. The quadratic along the fold is then y = 3u^2 - 8u + 16/3.
  fold.m = mn / den;
  fold.q = qn / den;
  fold.a = fold.m * ay;
  fold.b = (fold.q - fold.m - 1.0f) * y[0] + (1.0f - fold.q) * y[1] + fold.q * y[2] + (fold.m - fold.q) * y[3];
  fold.c = (1.0f - fold.q) * y[0] + fold.q * y[3];
  return true;
}

fold_crossing solve_fold_crossing(const std::array<float, 4>& f, float t, const fold_line& fold) {
  fold_crossing c;
  const float a = fold.a, b = fold.b;
  // Discriminant of a u^2 + b u + c = t: positive when the row cuts the fold line twice, zero when
  // it touches it, negative when it misses it.
  const float disc = b * b - 4.0f * a * (fold.c - t);
  const auto value_at = [&](float u, float v) {
    return f[0] * (1.0f - u) * (1.0f - v) + f[1] * u * (1.0f - v) + f[2] * u * v + f[3] * (1.0f - u) * v;
  };
  if (disc == 0.0f) {
    // The double root is u = -b / (2a), so this bound catches |u| >= 2, and also a = 0, which
    // would divide by zero below.
    if (std::fabs(a) <= 0.25f * std::fabs(b)) {
      c.count = -1;
      return c;
    }
    const float u = -0.5f * b / a, v = fold.m * u + fold.q;
    // A touching point outside the square counts as no crossing. Two separate roots are returned
    // even when they lie outside, so callers must test those themselves.
    if (!in_unit_square(u, v)) return c;
    c.u = {u, u};
    c.v = {v, v};
    const float val = value_at(u, v);
    c.value = {val, val};
    c.count = 2;
    return c;
  }
  if (disc < 0.0f) return c;
  const float s = std::sqrt(disc);
  // Each root is 0.5 (±s - b) / a, so this stops at |u| >= 50. With a = 0 the test holds whatever
  // s and b are, which keeps the divisions below from meeting a zero.
  if (0.01f * std::fabs(s - b) >= std::fabs(a) || 0.01f * std::fabs(-b - s) >= std::fabs(a)) {
    c.count = -1;
    return c;
  }
  c.u = {0.5f * (s - b) / a, 0.5f * (-b - s) / a};
  for (std::size_t i = 0; i < 2; ++i) {
    c.v[i] = fold.m * c.u[i] + fold.q;
    c.value[i] = value_at(c.u[i], c.v[i]);
  }
  c.count = 2;
  // The roots come out in no fixed order of value, so value, u and v are swapped together to make
  // point 5 the left one. In the example above, row 3 gives disc = 36 and roots u = 7/3 and 1/3
  // with values 16.33 and 0.33; after the swap slot 0 holds 0.33 with u = 1/3, v = 1.
  if (c.value[0] > c.value[1]) {
    std::swap(c.value[0], c.value[1]);
    std::swap(c.u[0], c.u[1]);
    std::swap(c.v[0], c.v[1]);
  }
  return c;
}

// Bands: 1 while r <= y3, 2 while r <= y2, 3 below; the fold is met in bands
// 2 and 3. Point 5 is only a right boundary, point 6 only a left one.
void fill_concave_quad_a(display_raster& d, const quad_fill_setup& f) {
  fold_line fold;
  if (f.first_row > f.last_row || !raster_buffers_fit(d) || !find_fold_line(f.q, fold)) return;
  const bool a = concave_fills_detail::orientation_a(f);
  const float y2 = f.q.y[1], y3 = f.q.y[2];
  for (int32_t r = f.first_row; r <= f.last_row; ++r) {
    const float rr = static_cast<float>(r);
    fold_crossing c;
    if (rr > y3) {
      c = solve_fold_crossing(f.q.x, rr, fold);
      // Ends the whole fill, not just this row; rows already filled stay as they are.
      if (c.count == -1) return;
    }
    const row_boundaries b(f, r, c);
    const bool crossing = c.count == 2;
    if (rr <= y3) {
      b.fill(d, a ? span_ref{4, 1} : span_ref{1, 4});
    } else if (rr <= y2 && !crossing) {
      b.fill(d, a ? span_ref{4, 1} : span_ref{1, 4});
      b.fill(d, a ? span_ref{3, 2} : span_ref{2, 3});
    } else if (rr <= y2) {
      if (a) {
        // A fold point counts only while it lies before the side where its parameter reaches 1.
        // Past it, the edge on that side closes the span instead: {4, 5} and {3, 5} become the
        // single span {4, 3}. Spans ending at the same fold point may cover the same pixels, which
        // the depth test settles.
        const bool v5 = c.v[0] < 1.0f, u6 = c.u[1] < 1.0f;
        b.fill(d, v5 ? span_ref{4, 5} : span_ref{4, 3});
        if (v5) b.fill(d, {3, 5});
        if (u6) b.fill(d, {6, 2});
        b.fill(d, u6 ? span_ref{6, 1} : span_ref{2, 1});
      } else {
        // The mirrored case: point 5 is now tested by u and point 6 by v.
        const bool u5 = c.u[0] < 1.0f, v6 = c.v[1] < 1.0f;
        b.fill(d, u5 ? span_ref{1, 5} : span_ref{1, 2});
        if (u5) b.fill(d, {2, 5});
        if (v6) b.fill(d, {6, 3});
        b.fill(d, v6 ? span_ref{6, 4} : span_ref{3, 4});
      }
    } else if (a) {
      // crossing must be tested first, because an unsolved or missed crossing holds v = 0, which
      // would pass as a valid fold point.
      const bool v5 = crossing && c.v[0] < 1.0f;
      b.fill(d, v5 ? span_ref{4, 5} : span_ref{4, 3});
      if (v5) b.fill(d, {3, 5});
    } else {
      const bool v6 = crossing && c.v[1] < 1.0f;
      b.fill(d, v6 ? span_ref{6, 4} : span_ref{3, 4});
      if (v6) b.fill(d, {6, 3});
    }
  }
}

namespace concave_fills_detail {

// One cell of the fill_concave_quad_b table: the span without a fold point,
// then the spans with one (a single span when the cell holds it always).
struct b_cell {
  span_ref without;
  span_ref with[2];
  // With 1, with[0] is used whether or not a fold point was found. It repeats the span in without,
  // and with[1] is only filler.
  int8_t with_count;
};

// [orientation A, B][case 1-4][band]: r < y2, the middle band, the last band.
constexpr b_cell b_table[2][4][3] = {
    {{{{4, 1}, {{4, 5}, {1, 5}}, 2}, {{4, 2}, {{4, 5}, {2, 5}}, 2}, {{3, 2}, {{3, 5}, {2, 5}}, 2}},
     {{{4, 1}, {{5, 1}, {5, 4}}, 2}, {{4, 2}, {{5, 2}, {5, 4}}, 2}, {{3, 2}, {{5, 2}, {5, 3}}, 2}},
     {{{4, 1}, {{4, 1}, {4, 1}}, 1}, {{4, 2}, {{4, 5}, {2, 5}}, 2}, {{4, 3}, {{4, 5}, {3, 5}}, 2}},
     {{{4, 1}, {{4, 5}, {1, 5}}, 2}, {{4, 2}, {{4, 5}, {2, 5}}, 2}, {{4, 3}, {{4, 3}, {4, 3}}, 1}}},
    {{{{1, 4}, {{5, 4}, {5, 1}}, 2}, {{2, 4}, {{5, 4}, {5, 2}}, 2}, {{2, 3}, {{5, 3}, {5, 2}}, 2}},
     {{{1, 4}, {{1, 5}, {4, 5}}, 2}, {{2, 4}, {{2, 5}, {4, 5}}, 2}, {{2, 3}, {{2, 5}, {3, 5}}, 2}},
     {{{1, 4}, {{1, 4}, {1, 4}}, 1}, {{2, 4}, {{5, 4}, {5, 2}}, 2}, {{3, 4}, {{5, 4}, {5, 3}}, 2}},
     {{{1, 4}, {{5, 4}, {5, 1}}, 2}, {{2, 4}, {{5, 4}, {5, 2}}, 2}, {{3, 4}, {{3, 4}, {3, 4}}, 1}}},
};

}  // namespace concave_fills_detail

// Each row keeps at most one fold point, 5: the first root inside the unit
// square, else the second.
void fill_concave_quad_b(display_raster& d, const quad_fill_setup& f, int32_t fill_case) {
  fold_line fold;
  // The case indexes the table as fill_case - 1, so other values must leave before the row loop.
  if (fill_case < 1 || fill_case > 4) return;
  if (f.first_row > f.last_row || !raster_buffers_fit(d) || !find_fold_line(f.q, fold)) return;
  const int o = concave_fills_detail::orientation_a(f) ? 0 : 1;
  const float y2 = f.q.y[1], turn = fill_case <= 2 ? f.q.y[3] : f.q.y[2];
  for (int32_t r = f.first_row; r <= f.last_row; ++r) {
    const float rr = static_cast<float>(r);
    fold_crossing c = solve_fold_crossing(f.q.x, rr, fold);
    if (c.count == -1) return;
    bool kept = false;
    if (c.count == 2) {
      // The roots are in order of value, so when both lie inside, the left one is kept. It is
      // copied to slot 0 because span number 5 reads that slot.
      for (std::size_t i = 0; i < 2 && !kept; ++i) {
        if (in_unit_square(c.u[i], c.v[i])) {
          c.value[0] = c.value[i];
          c.u[0] = c.u[i];
          c.v[0] = c.v[i];
          kept = true;
        }
      }
    }
    // With y2 = 10 and turn = 20, row 9 is in band 0, rows 10 to 19 in band 1 and row 20 in band
    // 2.
    const int band = rr < y2 ? 0 : (rr < turn ? 1 : 2);
    const auto& cell = concave_fills_detail::b_table[o][fill_case - 1][band];
    const row_boundaries b(f, r, c);
    if (!kept || cell.with_count == 1) {
      b.fill(d, cell.with_count == 1 ? cell.with[0] : cell.without);
    } else {
      b.fill(d, cell.with[0]);
      b.fill(d, cell.with[1]);
    }
  }
}

// Bands: 1 while r < y3, 2 while r < y2, 3 from y2 on; bands 1 and 2 meet
// the fold. No depth above depth_limit is written.
void fill_concave_quad_c(display_raster& d, const quad_fill_setup& f, int32_t depth_limit) {
  fold_line fold;
  if (f.first_row > f.last_row || !raster_buffers_fit(d) || !find_fold_line(f.q, fold)) return;
  const bool a = concave_fills_detail::orientation_a(f);
  const float y2 = f.q.y[1], y3 = f.q.y[2];
  for (int32_t r = f.first_row; r <= f.last_row; ++r) {
    const float rr = static_cast<float>(r);
    fold_crossing c;
    // From y2 on the default crossing with count 0 stands, so in5 and in6 are false there.
    if (rr < y2) {
      c = solve_fold_crossing(f.q.x, rr, fold);
      if (c.count == -1) return;
    }
    const bool crossing = c.count == 2;
    // Each fold point is judged alone against the whole unit square, so a row may use both, one or
    // neither.
    const bool in5 = crossing && in_unit_square(c.u[0], c.v[0]);
    const bool in6 = crossing && in_unit_square(c.u[1], c.v[1]);
    const row_boundaries b(f, r, c);
    const auto fill = [&](span_ref s) { b.fill(d, s, depth_limit); };
    if (rr < y3) {
      if (a) {
        if (in5) { fill({4, 5}); fill({1, 5}); } else { fill({4, 1}); }
      } else {
        if (in6) { fill({6, 4}); fill({6, 1}); } else { fill({1, 4}); }
      }
    } else if (rr < y2 && !crossing) {
      // The pairing differs from a row whose crossing lies outside the square: here orientation a
      // fills {4, 3} and {1, 2}, there {4, 1} and {2, 3}.
      if (a) { fill({4, 3}); fill({1, 2}); } else { fill({3, 4}); fill({2, 1}); }
    } else if (rr < y2) {
      if (a) {
        // Each usable fold point replaces one span by two that meet at it, so the row gets two to
        // four spans.
        fill(in5 ? span_ref{4, 5} : span_ref{4, 1});
        fill(in6 ? span_ref{6, 3} : span_ref{2, 3});
        if (in5) fill({1, 5});
        if (in6) fill({6, 2});
      } else {
        fill(in5 ? span_ref{3, 5} : span_ref{3, 2});
        fill(in6 ? span_ref{6, 4} : span_ref{1, 4});
        if (in5) fill({2, 5});
        if (in6) fill({6, 1});
      }
    } else {
      fill(a ? span_ref{4, 3} : span_ref{3, 4});
    }
  }
}

}  // namespace hf::graphics
