// Quadrilateral set-up and row fills of the index pictures: the corners
// ordered from the top, the edge records, the shape tests and the spans of
// the convex and self-crossing fills, each row from a constant-time formula.
#include "graphics/hidden/index_quad_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {
namespace index_quad_rows_detail {

// A projected quadrilateral is turned into rows of interpolated depth. prepare_index_quad must
// come first and return true: it orders the corners and sets the row range and edge records that
// the other steps read. classify_index_quad then picks the shape, and for a crossed one the case
// number that fill_index_crossed_quad takes. That fill pairs column limits with patch coordinates
// on two edges and hands them to fill_index_quad_span, which updates depth and mask together. No
// state passes from row to row except through the raster.
constexpr float area_tolerance = 1e-5f;

}  // namespace index_quad_rows_detail


// The depth array is strided by row_length and the mask is packed by width, so they are measured
// differently. Width 5, height 3 and row_length 8 need 2 * 8 + 5 = 21 depth codes, as the last row
// needs no padding, and one mask word for 15 pixels.
bool index_raster_buffers_cover(const display_raster& d) {
  if (d.width <= 0 || d.height <= 0 || d.row_length < d.width) return false;
  const int64_t pixels = int64_t{d.width} * d.height;
  const int64_t codes = int64_t{d.height - 1} * d.row_length + d.width;
  return static_cast<int64_t>(d.depth.size()) >= codes && static_cast<int64_t>(d.mask.size()) >= (pixels + 31) / 32;
}

bool prepare_index_quad(const std::array<float, 4>& x, const std::array<float, 4>& y, const std::array<float, 4>& z,
                        int32_t width, int32_t height, index_quad& q) {
  std::size_t top = 0;
  for (std::size_t c = 1; c < 4; ++c) {
    // The topmost corner leads, the leftmost on a tie. Starting the ring there keeps the
    // neighbours of every corner.
    if (y[c] < y[top] || (y[c] == y[top] && x[c] < x[top])) top = c;
  }
  for (std::size_t c = 0; c < 4; ++c) {
    const std::size_t from = (top + c) % 4;
    q.x[c] = x[from];
    q.y[c] = y[from];
    q.z[c] = z[from];
  }
  // Exchanging corners 1 and 3 reverses the ring without changing which corners are joined, and
  // ensures y[1] <= y[3], which the classification relies on. Heights 5, 2, 9, 4 rotate to 2, 9,
  // 4, 5 and end as 2, 5, 4, 9.
  if (q.y[1] > q.y[3] || (q.y[1] == q.y[3] && q.x[3] < q.x[1])) {
    std::swap(q.x[1], q.x[3]);
    std::swap(q.y[1], q.y[3]);
    std::swap(q.z[1], q.z[3]);
  }
  const auto [xmin, xmax] = std::minmax({q.x[0], q.x[1], q.x[2], q.x[3]});
  const auto [ymin, ymax] = std::minmax({q.y[0], q.y[1], q.y[2], q.y[3]});
  // On false the corners are already written, but the row range and edges are not, so q must not
  // be filled.
  if (xmax <= 1.0f || xmin >= static_cast<float>(width) || ymax <= 1.0f || ymin >= static_cast<float>(height))
    return false;
  q.width = width;
  // Rows holding the top and bottom ends are left out: y from 3.2 to 9.7 gives rows 4 to 8. A quad
  // from 3.2 to 4.5 gives first row 4 and last row 3, and the row loop does nothing.
  q.first_row = std::max(0, truncate_code(ymin + 1.0f));
  q.last_row = std::min(height - 1, truncate_code(ymax) - 1);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    q.end1[k] = {q.x[k], q.y[k], q.z[k], 0.0f, 0.0f};
    q.end2[k] = {q.x[n], q.y[n], q.z[n], 0.0f, 0.0f};
    q.edge[k] = setup_segment_scan(q.end1[k], q.end2[k]);
  }
  return true;
}

int32_t index_segments_cross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  const float dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
  const float den = dy1 * dx2 - dx1 * dy2;
  const float num = (y3 * x4 - y4 * x3) * dx1 - (y1 * x2 - y2 * x1) * dx2;
  // Parallel or nearly parallel lines count as not crossing, including coincident ones, where both
  // terms are zero.
  if (std::fabs(den) <= negligible_ratio * std::fabs(num)) return 0;
  const float xi = num / den;
  // The > and >= pair works for either order of the ends, and also accepts a vertical segment when
  // xi equals its x. For (0,0)-(4,4) against (0,4)-(4,0), xi = 64 / 32 = 2 lies within both.
  if ((xi > x1) == (xi >= x2) || (xi > x3) == (xi >= x4)) return 0;
  // The height is taken from the flatter line. The divisor cannot be zero, because the chosen
  // product is nonzero once parallel lines are gone.
  const float yi = std::fabs(dy2 * dx1) > std::fabs(dy1 * dx2) ? (y1 * x2 + xi * dy1 - y2 * x1) / dx1
                                                               : (y3 * x4 + xi * dy2 - y4 * x3) / dx2;
  if ((yi > y1) == (yi >= y2) || (yi > y3) == (yi >= y4)) return 0;
  return 1;
}

index_quad_class classify_index_quad(const index_quad& q) {
  const auto& x = q.x;
  const auto& y = q.y;
  const bool crossed = index_segments_cross(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]) != 0 ||
                       index_segments_cross(x[0], y[0], x[3], y[3], x[2], y[2], x[1], y[1]) != 0;
  if (crossed) {
    // The crossed fill needs both side corners below corner 2, so other crossed quads get the
    // default class.
    if (y[1] <= y[2]) return {};
    const float d1 = q.edge[0].slope_xy, d3 = q.edge[2].slope_xy, d4 = q.edge[3].slope_xy;
    // Edges 1 and 4 leave the top corner, and the smaller dx/dy is on the left: cases 1 and 3
    // start with edge 1 on the left, cases 2 and 4 with edge 4. Slopes d1 = 0.5, d4 = -0.5 and d3
    // = 1 give case 4.
    const int32_t c = d1 > d4 ? (d4 < d3 ? 4 : 2) : (d4 < d3 ? 1 : 3);
    return {index_quad_shape::crossed, c};
  }
  const auto side = [&](std::size_t a, std::size_t p, std::size_t r) {  // corner a against diagonal p-r
    return x[a] * (y[r] - y[p]) - y[a] * (x[r] - x[p]) + x[r] * y[p] - x[p] * y[r];
  };
  const float a1 = side(0, 1, 3), a3 = side(2, 1, 3);
  const float a2 = x[1] * (y[2] - y[0]) - y[1] * (x[2] - x[0]) + x[2] * y[0] - x[0] * y[2];
  const float a4 = x[3] * (y[2] - y[0]) - y[3] * (x[2] - x[0]) + x[2] * y[0] - x[0] * y[2];
  const auto small = [](float a) { return std::fabs(a) < index_quad_rows_detail::area_tolerance; };
  // These are doubled signed areas of a corner against a diagonal. Both corners on the diagonal
  // leave nothing to fill; a single one gets the default class.
  if ((small(a1) && small(a3)) || (small(a2) && small(a4))) return {index_quad_shape::empty, 0};
  if (small(a1) || small(a2) || small(a3) || small(a4)) return {};
  // Equal signs put corners 0 and 2 on the same side of diagonal 1-3, so the quad is notched at
  // corner 2. Corners (0,0), (-4,6), (0,2), (4,6) give 48 and 32, and since 2 < 6 the shape is
  // concave_a.
  if ((a1 > 0.0f) == (a3 > 0.0f)) {
    if (y[2] < y[1]) return {index_quad_shape::concave_a, 0};
    return {index_quad_shape::concave_b, 3};
  }
  if ((a2 > 0.0f) == (a4 > 0.0f)) {
    if (y[2] > y[3]) return {index_quad_shape::concave_b, (x[1] > x[2]) != (x[1] >= x[3]) ? 1 : 2};
    if (y[1] <= y[2] && y[2] <= y[3]) return {index_quad_shape::concave_b, 4};
    if (y[1] > y[2]) return {index_quad_shape::concave_c, 0};
  }
  return {};
}

// Gives the first column right of the pixels the edge itself covers, with the x where the edge
// meets the row. Case 4 solves y = slope_yx * x + c, case 5 uses x = slope_xy * y + c, and the
// rest take c as a fixed x.
index_row_limit index_edge_left_limit(const index_quad& q, int32_t k, int32_t r) {
  const segment_scan& s = q.edge[static_cast<std::size_t>(k)];
  const float x1 = q.end1[static_cast<std::size_t>(k)].x, x2 = q.end2[static_cast<std::size_t>(k)].x;
  const float rf = static_cast<float>(r);
  index_row_limit out;
  switch (s.scan_case) {
    case 4: {
      if (r == s.iy2) return {s.ix2 + 1, x2};
      if (s.slope_yx > 0.0f) {
        out.x = std::max(x1, (rf - s.c) * s.slope_xy);
        // A flat edge covers several columns in a row, so the start is taken from the next row.
        // With slope_yx = 0.5, c = 0 and r = 3 the edge covers columns 6 and 7, and the result is
        // column 8 with x = 6.
        out.column = std::min(truncate_code((rf + 1.0f - s.c) * s.slope_xy + 1.0f) - 1, s.ix2);
        if (static_cast<float>(out.column) < out.x) ++out.column;
      } else if (r == s.iy1) {
        out = {s.ix1 + 1, x1};
      } else {
        out.x = (rf - s.c) * s.slope_xy;
        out.column = truncate_code(out.x + 1.0f) - 1;
        if (static_cast<float>(out.column) < out.x) ++out.column;
      }
      // The walk over the edge's own pixels stops past the raster, where a
      // span is empty anyway, so a far, nearly flat edge cannot make it run on.
      while (out.column < s.ix2 && out.column <= q.width &&
             floor_pixel(static_cast<float>(out.column) * s.slope_yx + s.c) == r)
        ++out.column;
      return out;
    }
    case 5:
      if (r == s.iy2) return {s.ix2 + 1, x2};
      if (r == s.iy1) return {s.ix1 + 1, x1};
      out.x = rf * s.slope_xy + s.c;
      out.column = truncate_code(out.x + 1.0f);
      return out;
    default:
      return {truncate_code(s.c + 1.0f), s.c};
  }
}

index_row_limit index_edge_right_limit(const index_quad& q, int32_t k, int32_t r) {
  const segment_scan& s = q.edge[static_cast<std::size_t>(k)];
  const float x1 = q.end1[static_cast<std::size_t>(k)].x, x2 = q.end2[static_cast<std::size_t>(k)].x;
  const float rf = static_cast<float>(r);
  index_row_limit out;
  switch (s.scan_case) {
    case 4: {
      if (r == s.iy1) return {s.ix1 - 1, x1};
      if (r == s.iy2) {
        out = {s.ix2 - 1, x2};
      } else if (s.slope_yx < 0.0f) {
        out.x = (rf - s.c) * s.slope_xy;
        out.column = truncate_code((rf + 1.0f - s.c) * s.slope_xy + 1.0f) - 1;
      } else {
        // The mirror of the left limit: for slope_yx = 0.5, c = 0 and r = 3 this starts at column
        // 6 and the walk steps to 5, left of the edge's own 6 and 7.
        out.x = (rf - s.c) * s.slope_xy;
        out.column = truncate_code(out.x + 1.0f) - 1;
      }
      // The walk stays on the edge's own columns and stops left of the
      // raster, so a far, nearly flat edge cannot make it run on.
      while (out.column >= s.ix1 && out.column >= 0 &&
             floor_pixel(static_cast<float>(out.column) * s.slope_yx + s.c) == r)
        --out.column;
      return out;
    }
    case 5:
      if (r == s.iy2) return {s.ix2 - 1, x2};
      if (r == s.iy1) return {s.ix1 - 1, x1};
      out.x = rf * s.slope_xy + s.c;
      // The edge pixel is excluded here too: x = 11.5 gives column 10 as a right limit, while the
      // left limit gives 12.
      out.column = truncate_code(out.x + 1.0f) - 2;
      return out;
    default:
      return {truncate_code(s.c + 1.0f) - 2, s.c};
  }
}

// Corners 0 to 3 sit at (0,0), (1,0), (1,1) and (0,1) of the patch, so one coordinate is fixed
// along an edge. The index k is zero-based.
index_quad_uv index_edge_uv(const index_quad& q, int32_t k, int32_t r) {
  const float rf = static_cast<float>(r);
  switch (k) {
    case 0:
      return {(rf - q.y[0]) * q.edge[0].inv_dy, 0.0f};
    case 1:
      return {1.0f, (rf - q.y[1]) * q.edge[1].inv_dy};
    case 2:
      return {(q.y[3] - rf) * q.edge[2].inv_dy, 1.0f};
    default:
      return {0.0f, (q.y[0] - rf) * q.edge[3].inv_dy};
  }
}

void fill_index_quad_span(display_raster& d, const index_quad& q, int32_t r, const index_span_side& a,
                          const index_span_side& b, int32_t depth_limit) {
  if (r < 0 || r >= d.height) return;
  const int32_t left = std::max(0, a.column);
  const int32_t right = std::min(d.width - 1, b.column);
  if (right < left) return;
  const float dx = b.x - a.x;
  float f = 1.0f, u = a.u, v = a.v;
  // The start is shifted to the first column inside the raster: limits 10 and 20 with left = 12
  // give t = 0.8. The clamp holds the start between the two sides when rounded columns fall
  // outside them. A nearly zero width starts from side a and avoids the division.
  if (dx > negligible_ratio) {
    f = 1.0f / dx;
    const float t = std::clamp((b.x - static_cast<float>(left)) * f, 0.0f, 1.0f);
    u = t * a.u + (1.0f - t) * b.u;
    v = t * a.v + (1.0f - t) * b.v;
  }
  const float du = (b.u - a.u) * f, dv = (b.v - a.v) * f;
  float iu = 1.0f - u, iv = 1.0f - v;
  const int64_t row_at = int64_t{r} * d.row_length;
  const int64_t bit_row = int64_t{r} * d.width;
  for (int32_t c = left; c <= right; ++c) {
    // Bilinear blend of the four corner depths, whose weights sum to one.
    const int32_t depth =
        truncate_code(q.z[0] * iu * iv + q.z[1] * u * iv + q.z[2] * u * v + q.z[3] * iu * v);
    const int64_t at = row_at + c, bit = bit_row + c;
    if (depth >= 0 && depth <= depth_limit && at < static_cast<int64_t>(d.depth.size()) &&
        bit / 32 < static_cast<int64_t>(d.mask.size())) {
      int16_t& stored = d.depth[static_cast<std::size_t>(at)];
      // The larger depth wins and a tie keeps the stored one. The mask bit is cleared in the same
      // step so that the two agree. The limit must fit 16 bits for the narrowing store.
      if (depth > stored) {
        stored = static_cast<int16_t>(depth);
        d.mask[static_cast<std::size_t>(bit / 32)] &= ~(1u << (31 - bit % 32));
      }
    }
    u += du;
    v += dv;
    iu -= du;
    iv -= dv;
  }
}

namespace index_quad_rows_detail {

index_span_side left_side(const index_quad& q, int32_t k, int32_t r) {
  const index_row_limit l = index_edge_left_limit(q, k, r);
  const index_quad_uv p = index_edge_uv(q, k, r);
  return {l.column, l.x, p.u, p.v};
}

index_span_side right_side(const index_quad& q, int32_t k, int32_t r) {
  const index_row_limit l = index_edge_right_limit(q, k, r);
  const index_quad_uv p = index_edge_uv(q, k, r);
  return {l.column, l.x, p.u, p.v};
}

// Edges (1-based) of the crossed fill's spans per case: band 1, band 2's
// fixed left edge of the first span and right edge of the second, band 3,
// and the starting pair (p, q) of band 2.
struct crossed_case_row {
  // Edge numbers here start at 1, so the fill subtracts one before using them.
  int32_t band1_left, band1_right, band2_left, band2_right, band3_left, band3_right, p, q;
};
constexpr std::array<crossed_case_row, 4> crossed_cases{{
    {1, 4, 2, 4, 3, 4, 3, 1},
    {4, 1, 4, 2, 4, 3, 1, 3},
    {1, 4, 1, 3, 4, 3, 4, 2},
    {4, 1, 3, 1, 3, 4, 2, 4},
}};

}  // namespace index_quad_rows_detail

void fill_index_crossed_quad(display_raster& d, const index_quad& q, int32_t fill_case, int32_t depth_limit) {
  using index_quad_rows_detail::left_side;
  using index_quad_rows_detail::right_side;
  // A case outside the table draws nothing, including the 0 that other shapes carry.
  if (fill_case < 1 || fill_case > 4) return;
  const index_quad_rows_detail::crossed_case_row& c = index_quad_rows_detail::crossed_cases[static_cast<std::size_t>(fill_case - 1)];
  for (int32_t r = q.first_row; r <= q.last_row; ++r) {
    const float rf = static_cast<float>(r);
    if (rf <= q.y[2]) {
      fill_index_quad_span(d, q, r, left_side(q, c.band1_left - 1, r), right_side(q, c.band1_right - 1, r),
                           depth_limit);
    } else if (rf <= q.y[1]) {
      int32_t p = c.p, s = c.q;
      index_span_side rp = right_side(q, p - 1, r), lq = left_side(q, s - 1, r);
      // The two inner edges cross inside this band, so below the crossing they trade places. In
      // case 1 the spans run from edge 2 to 3 and 1 to 4 above it, then from 2 to 1 and 3 to 4.
      // Both limits are recomputed because left and right round differently.
      if (rp.x > lq.x) {
        std::swap(p, s);
        rp = right_side(q, p - 1, r);
        lq = left_side(q, s - 1, r);
      }
      fill_index_quad_span(d, q, r, left_side(q, c.band2_left - 1, r), rp, depth_limit);
      fill_index_quad_span(d, q, r, lq, right_side(q, c.band2_right - 1, r), depth_limit);
    } else {
      fill_index_quad_span(d, q, r, left_side(q, c.band3_left - 1, r), right_side(q, c.band3_right - 1, r),
                           depth_limit);
    }
  }
}

}  // namespace hf::graphics
