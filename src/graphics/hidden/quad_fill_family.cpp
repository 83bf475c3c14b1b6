// Preparation, classification and the shared row and span arithmetic of the
// quadrilateral depth fills, and the fill of a self-crossing quadrilateral.
#include "graphics/hidden/quad_fill_family.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/hidden/concave_fills.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

namespace quad_fill_family_detail {

// The integer part of v (toward zero), held inside the int32 range.
int32_t whole(float v) {
  // Truncation is a floor only from zero up, which is why callers write whole(v + 1) - 1: for v =
  // -0.4 that gives -1, where whole(v) gives 0.
  if (!(v > -2.0e9f)) return -2'000'000'000;
  if (!(v < 2.0e9f)) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

float area_sign_term(float xa, float ya, float xb, float yb, float xc, float yc) {
  // Twice the signed area of (a, b, c) as the fills form it: a against the line b-c.
  return xa * (yc - yb) - ya * (xc - xb) + xc * yb - xb * yc;
}

}  // namespace quad_fill_family_detail

using quad_fill_family_detail::whole;

// Intersects the two carrier lines, then checks that the point lies within both segments, first by
// column and then by row. Nearly parallel lines count as not crossing, which also keeps a zero den
// out of the division.
int32_t segments_cross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  const float dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
  const float den = dy1 * dx2 - dx1 * dy2;
  const float num = (y3 * x4 - y4 * x3) * dx1 - (y1 * x2 - y2 * x1) * dx2;
  if (std::fabs(den) <= negligible_ratio * std::fabs(num)) return 0;
  const float xi = num / den;
  // Pairing > with >= makes the ends depend on direction. For x1 = 2, x2 = 6 and xi = 6 both sides
  // are true and the point is rejected; for x1 = 6, x2 = 2 they are false and true, and it is
  // kept.
  if ((xi > x1) == (xi >= x2)) return 0;
  if ((xi > x3) == (xi >= x4)) return 0;
  // The row is taken from the flatter line. The comparison also keeps the divisor from being zero:
  // the larger product contains the chosen dx, and both products cannot be zero once den has
  // passed its test.
  const float yi = std::fabs(dy2 * dx1) > std::fabs(dy1 * dx2) ? (y1 * x2 + xi * dy1 - y2 * x1) / dx1
                                                               : (y3 * x4 + xi * dy2 - y4 * x3) / dx2;
  if ((yi > y1) == (yi >= y2)) return 0;
  if ((yi > y3) == (yi >= y4)) return 0;
  return 1;
}

row_limit edge_row_left_limit(const segment_scan& s, float x_first, float x_second, int32_t r) {
  const float rr = static_cast<float>(r);
  row_limit l;
  // The meaning of c depends on the case: in case 4 it is the row where the line meets column 0,
  // in case 5 the column where it meets row 0, and in the default case the edge's constant column.
  switch (s.scan_case) {
    case 3:
      // A flat edge meets its row along its whole length: its span starts
      // right of its left end (intercept holds the row there, not an x).
      l.x = x_first;
      l.col = whole(l.x + 1.0f);
      return l;
    case 4: {
      if (r == s.iy2) return {s.ix2 + 1, x_second};
      // A case 4 edge can own several columns of one row, and all must be passed. With slope_yx
      // 0.5, slope_xy 2, c 0 and row 3 the edge enters at column 6 and leaves at 8, so columns 6
      // and 7 are its own and the limit is 8, unless ix2 is smaller.
      if (s.slope_yx > 0.0f) {
        const float t = (rr - s.c) * s.slope_xy;
        l.x = std::max(x_first, t);
        l.col = std::min(whole((rr + 1.0f - s.c) * s.slope_xy + 1.0f) - 1, s.ix2);
        if (static_cast<float>(l.col) < l.x) ++l.col;
      } else if (r == s.iy1) {
        l = {s.ix1 + 1, x_first};
      } else {
        // For a falling slope the crossing is the right end of the edge's run, so the loop below
        // usually has to step once more. With slope_yx -0.5, slope_xy -2, c 10 and row 3 it starts
        // at column 14, still an edge pixel, and ends at 15.
        l.x = (rr - s.c) * s.slope_xy;
        l.col = whole(l.x + 1.0f) - 1;
        if (static_cast<float>(l.col) < l.x) ++l.col;
      }
      while (whole(static_cast<float>(l.col) * s.slope_yx + s.c + 1.0f) - 1 == r && l.col < s.ix2) ++l.col;
      return l;
    }
    case 5:
      if (r == s.iy2) return {s.ix2 + 1, x_second};
      if (r == s.iy1) return {s.ix1 + 1, x_first};
      l.x = rr * s.slope_xy + s.c;
      // An edge at x = 4.3 owns column 4, so the span starts at 5. The right limit subtracts 2 and
      // gives 3, which leaves column 4 out on either side for the outline drawn later.
      l.col = whole(l.x + 1.0f);
      return l;
    default:
      l.x = s.c;
      l.col = whole(l.x + 1.0f);
      return l;
  }
}

row_limit edge_row_right_limit(const segment_scan& s, float x_first, float x_second, int32_t r) {
  const float rr = static_cast<float>(r);
  row_limit l;
  switch (s.scan_case) {
    case 3:
      l.x = x_second;
      l.col = whole(l.x + 1.0f) - 2;
      return l;
    case 4: {
      // The first end is tested before the second here, and the other way round in the left limit.
      // When both ends share a row, the left limit therefore follows ix2 and the right limit ix1,
      // the opposite ends of the edge.
      if (r == s.iy1) return {s.ix1 - 1, x_first};
      if (r == s.iy2) {
        // There is no return here, unlike in the left limit: the edge may own more columns of its
        // end row, and the walk below has to step over them too.
        l = {s.ix2 - 1, x_second};
      } else if (s.slope_yx < 0.0f) {
        l.x = (rr - s.c) * s.slope_xy;
        l.col = whole((rr + 1.0f - s.c) * s.slope_xy + 1.0f) - 1;
      } else {
        l.x = (rr - s.c) * s.slope_xy;
        l.col = whole(l.x + 1.0f) - 1;
      }
      // The walk stops left of the edge's first column: an almost flat edge
      // would otherwise step through every column of the int range.
      const int32_t stop = std::min(s.ix1, s.ix2) - 1;
      while (l.col > stop && whole(static_cast<float>(l.col) * s.slope_yx + s.c + 1.0f) - 1 == r) --l.col;
      return l;
    }
    case 5:
      if (r == s.iy2) return {s.ix2 - 1, x_second};
      if (r == s.iy1) return {s.ix1 - 1, x_first};
      l.x = rr * s.slope_xy + s.c;
      l.col = whole(l.x + 1.0f) - 2;
      return l;
    default:
      l.x = s.c;
      l.col = whole(l.x + 1.0f) - 2;
      return l;
  }
}

namespace quad_fill_family_detail {

// Gives the parameters at the exact row r, the same point of the edge as the x in its row limit,
// so the two can be interpolated together. The corners map to (0, 0), (1, 0), (1, 1) and (0, 1),
// matching the weights in fill_quad_span.
void edge_parameters(const quad_fill_setup& f, int k, int32_t r, float& u, float& v) {
  const float rr = static_cast<float>(r);
  const auto& y = f.q.y;
  const float inv = f.edges.rec[static_cast<std::size_t>(k - 1)].inv_dy;
  switch (k) {
    case 1: u = (rr - y[0]) * inv; v = 0.0f; break;
    case 2: u = 1.0f; v = (rr - y[1]) * inv; break;
    case 3: u = (y[3] - rr) * inv; v = 1.0f; break;
    default: u = 0.0f; v = (y[0] - rr) * inv; break;
  }
}

}  // namespace quad_fill_family_detail

// k counts edges from 1 while the records and ends count from 0, hence the k - 1.
span_boundary edge_left_boundary(const quad_fill_setup& f, int k, int32_t r) {
  const auto& e = f.edges;
  const row_limit l = edge_row_left_limit(e.rec[static_cast<std::size_t>(k - 1)], e.first_x(k - 1), e.second_x(k - 1), r);
  span_boundary b{l.col, l.x, 0, 0};
  quad_fill_family_detail::edge_parameters(f, k, r, b.u, b.v);
  return b;
}

span_boundary edge_right_boundary(const quad_fill_setup& f, int k, int32_t r) {
  const auto& e = f.edges;
  const row_limit l = edge_row_right_limit(e.rec[static_cast<std::size_t>(k - 1)], e.first_x(k - 1), e.second_x(k - 1), r);
  span_boundary b{l.col, l.x, 0, 0};
  quad_fill_family_detail::edge_parameters(f, k, r, b.u, b.v);
  return b;
}

// From column max(0, a) to min(W - 1, b): the parameters start where the
// left column lies between a's x and b's x and advance by constant steps; a
// pixel takes the truncated bilinear depth when it is not negative, above the
// stored depth and not above the limit.
void fill_quad_span(display_raster& d, const quad_corners& q, int32_t r, const span_boundary& a,
                    const span_boundary& b, int32_t depth_limit) {
  // Rows and columns are clipped here, but the buffer sizes are not checked; the calling fill must
  // have done that with raster_buffers_fit.
  if (r < 0 || r >= d.height) return;
  const int32_t left = std::max(0, a.col);
  const int32_t right = std::min(d.width - 1, b.col);
  if (right < left) return;
  const float w = b.x - a.x;
  float f = 1.0f, u = a.u, v = a.v;
  // A span too narrow to divide by keeps the parameters of a and a step equal to the whole
  // difference to b. Otherwise the start is weighted by column, which matters when a.col was
  // clipped to 0.
  if (w > negligible_ratio) {
    f = 1.0f / w;
    const float t = std::clamp((b.x - static_cast<float>(left)) * f, 0.0f, 1.0f);
    u = t * a.u + (1.0f - t) * b.u;
    v = t * a.v + (1.0f - t) * b.v;
  }
  const float du = (b.u - a.u) * f, dv = (b.v - a.v) * f;
  const int64_t row_base = int64_t{r} * d.width;
  for (int32_t c = left; c <= right; ++c) {
    const float z = q.z[0] * (1.0f - u) * (1.0f - v) + q.z[1] * u * (1.0f - v) + q.z[2] * u * v +
                    q.z[3] * (1.0f - u) * v;
    const int32_t depth = whole(z);
    const int64_t p = row_base + c;
    // The default no_depth_limit exceeds the 16-bit range, so INT16_MAX needs its own test before
    // the narrowing. The strict comparison lets the first of two equal depths stay.
    if (depth >= 0 && depth <= depth_limit && depth <= INT16_MAX && depth > d.depth[static_cast<std::size_t>(p)]) {
      d.depth[static_cast<std::size_t>(p)] = static_cast<int16_t>(depth);
      d.mask[static_cast<std::size_t>(p / 32)] &= ~(uint32_t{1} << (31 - p % 32));
    }
    u += du;
    v += dv;
  }
}

// Afterwards corner 1 is topmost and corner 2 is not below corner 4; the fills rely on both when
// they choose their starting edges and bands. The ring of neighbours is kept, so the edges still
// join the same points.
void order_quad_corners(quad_corners& q) {
  int top = 0;
  for (int c = 1; c < 4; ++c) {
    if (q.y[c] < q.y[top] || (q.y[c] == q.y[top] && q.x[c] < q.x[top])) top = c;
  }
  // Rotation keeps the cyclic order: if corner 3 is topmost, the new order is 3, 4, 1, 2. The
  // three arrays must turn together or depths would move to other corners.
  if (top != 0) {
    std::rotate(q.x.begin(), q.x.begin() + top, q.x.end());
    std::rotate(q.y.begin(), q.y.begin() + top, q.y.end());
    std::rotate(q.z.begin(), q.z.begin() + top, q.z.end());
  }
  // Exchanging corners 2 and 4 walks the same ring the other way round, so no diagonal becomes an
  // edge.
  if (q.y[1] > q.y[3] || (q.y[1] == q.y[3] && q.x[3] < q.x[1])) {
    std::swap(q.x[1], q.x[3]);
    std::swap(q.y[1], q.y[3]);
    std::swap(q.z[1], q.z[3]);
  }
}

quad_fill_outcome fill_quad_family(quad_fill_setup& f, display_raster& d, int32_t depth_limit, bool classify) {
  auto& q = f.q;
  order_quad_corners(q);
  // These are iterators into q, so the corners must not be reordered after this point.
  const auto [ymin, ymax] = std::minmax_element(q.y.begin(), q.y.end());
  const auto [xmin, xmax] = std::minmax_element(q.x.begin(), q.x.end());
  // Rows on the upper extent are left out: a top at 3.0 or at 3.7 both give first row 4.
  f.first_row = std::max(0, whole(*ymin + 1.0f));
  f.last_row = std::min(d.height - 1, whole(*ymax) - 1);
  // The records are built ahead of every return below, because the caller draws the outline from
  // them even when nothing is filled.
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    auto& e1 = f.edges.ends[static_cast<std::size_t>(k)];
    auto& e2 = f.edges.ends[static_cast<std::size_t>(k + 4)];
    e1 = {q.x[k], q.y[k], q.z[k], 0, 0};
    e2 = {q.x[n], q.y[n], q.z[n], 0, 0};
    f.edges.rec[static_cast<std::size_t>(k)] = setup_segment_scan(e1, e2);
  }
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  if (*xmax <= 1.0f || *xmin >= w || *ymax <= 1.0f || *ymin >= h) return quad_fill_outcome::off_raster;
  if (!classify) return quad_fill_outcome::convex;
  if (!raster_buffers_fit(d)) return quad_fill_outcome::nothing;

  const auto& x = q.x;
  const auto& y = q.y;
  const auto& rec = f.edges.rec;
  // Only opposite edges can cross, so edge 1 is tested against edge 3 and edge 4 against edge 2.
  const bool crossed = segments_cross(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]) != 0 ||
                       segments_cross(x[0], y[0], x[3], y[3], x[2], y[2], x[1], y[1]) != 0;
  if (crossed) {
    // Unless corner 3 lies above corner 2, the convex fill takes the crossed shape; it exchanges
    // its left and right edges once they pass each other.
    if (!(y[1] > y[2])) return quad_fill_outcome::convex;
    const float w1 = rec[0].slope_xy, w3 = rec[2].slope_xy, w4 = rec[3].slope_xy;
    // Comparing edges 1 and 4 tells which is on the left below the top corner, and edge 3 picks
    // between the two remaining layouts. Slopes w1 = 1, w4 = -0.5 and w3 = 0.2 give case 4, whose
    // first band runs from edge 4 to edge 1.
    const int fill_case = w1 > w4 ? (w4 < w3 ? 4 : 2) : (w4 < w3 ? 1 : 3);
    fill_crossed_quad(d, f, fill_case);
    return quad_fill_outcome::filled;
  }
  using quad_fill_family_detail::area_sign_term;
  // a1 and a3 place corners 1 and 3 against the diagonal 2-4, a2 and a4 place corners 2 and 4
  // against the diagonal 1-3. Equal signs within a pair put both corners on one side, which marks
  // a concave shape.
  const float a1 = area_sign_term(x[0], y[0], x[1], y[1], x[3], y[3]);
  const float a3 = area_sign_term(x[2], y[2], x[1], y[1], x[3], y[3]);
  const float a2 = area_sign_term(x[1], y[1], x[0], y[0], x[2], y[2]);
  const float a4 = area_sign_term(x[3], y[3], x[0], y[0], x[2], y[2]);
  constexpr float tiny_area = 1e-5f;
  const auto small = [](float a) { return std::fabs(a) < tiny_area; };
  // If both corners of a pair lie on the other diagonal, all four are in line and there is no
  // area. A single small value means three corners in line, in effect a triangle, which the convex
  // path can fill.
  if ((small(a1) && small(a3)) || (small(a2) && small(a4))) return quad_fill_outcome::nothing;
  if (small(a1) || small(a2) || small(a3) || small(a4)) return quad_fill_outcome::convex;
  // The topmost corner cannot be the reentrant one, so in this branch it is corner 3.
  if ((a1 > 0.0f) == (a3 > 0.0f)) {
    if (y[2] < y[1]) {
      fill_concave_quad_a(d, f);
    } else {
      fill_concave_quad_b(d, f, 3);
    }
    return quad_fill_outcome::filled;
  }
  if ((a2 > 0.0f) == (a4 > 0.0f)) {
    if (y[2] > y[3]) {
      // Variant 1 is for a corner 2 whose column lies between those of corners 3 and 4: with x[1]
      // = 4, x[2] = 2 and x[3] = 7 the comparisons differ.
      fill_concave_quad_b(d, f, (x[1] > x[2]) != (x[1] >= x[3]) ? 1 : 2);
    } else if (y[1] <= y[2]) {
      fill_concave_quad_b(d, f, 4);
    } else if (y[1] > y[2]) {
      fill_concave_quad_c(d, f, depth_limit);
    } else {
      return quad_fill_outcome::convex;
    }
    return quad_fill_outcome::filled;
  }
  return quad_fill_outcome::convex;
}

// Bands: 1 while r <= y3, 2 while r <= y2, 3 below. Band 2 has two spans
// split at edges p and q, which exchange once when their limits are out of
// order.
void fill_crossed_quad(display_raster& d, const quad_fill_setup& f, int32_t fill_case) {
  // fill_case indexes the table below, so a value outside 1 to 4 has to be refused first.
  if (fill_case < 1 || fill_case > 4 || !raster_buffers_fit(d)) return;
  struct crossed_row {
    // Each entry is an edge number. In band 2 the first span runs from first_l to p and the second
    // from q to second_r; the gap between p and q lies outside the shape.
    int band1_l, band1_r, first_l, second_r, p, q, band3_l, band3_r;
  };
  static constexpr crossed_row rows[4] = {
      {1, 4, 2, 4, 3, 1, 3, 4},
      {4, 1, 4, 2, 1, 3, 4, 3},
      {1, 4, 1, 3, 4, 2, 4, 3},
      {4, 1, 3, 1, 2, 4, 3, 4},
  };
  const crossed_row& c = rows[fill_case - 1];
  const float y2 = f.q.y[1], y3 = f.q.y[2];
  for (int32_t r = f.first_row; r <= f.last_row; ++r) {
    const float rr = static_cast<float>(r);
    if (rr <= y3) {
      fill_quad_span(d, f.q, r, edge_left_boundary(f, c.band1_l, r), edge_right_boundary(f, c.band1_r, r));
    } else if (rr <= y2) {
      // p and q are the two crossing edges. They are copied afresh for each row, so the table
      // order is tried first both above and below the crossing.
      int p = c.p, q = c.q;
      span_boundary rp = edge_right_boundary(f, p, r);
      span_boundary lq = edge_left_boundary(f, q, r);
      if (rp.x > lq.x) {
        std::swap(p, q);
        // Both limits are computed again after the exchange, since the right limit of an edge is a
        // different column from its left limit.
        rp = edge_right_boundary(f, p, r);
        lq = edge_left_boundary(f, q, r);
      }
      fill_quad_span(d, f.q, r, edge_left_boundary(f, c.first_l, r), rp);
      fill_quad_span(d, f.q, r, lq, edge_right_boundary(f, c.second_r, r));
    } else {
      fill_quad_span(d, f.q, r, edge_left_boundary(f, c.band3_l, r), edge_right_boundary(f, c.band3_r, r));
    }
  }
}

}  // namespace hf::graphics
