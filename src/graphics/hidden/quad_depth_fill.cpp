// The quadrilateral depth fill of the part and display pictures: crossed and
// concave shapes go to their own fills, the rest is filled by scan lines
// between two active edges, with bilinear depth or the depth of a plane.
#include "graphics/hidden/quad_depth_fill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/raster/view_raster.h"

namespace hf::graphics {

namespace quad_depth_fill_detail {

int32_t whole(float v) {
  // The negated comparison is also true for NaN, so NaN becomes -2,000,000,000 instead of reaching
  // the cast, which is undefined outside the int32 range.
  if (!(v > -2.0e9f)) return -2'000'000'000;
  if (!(v < 2.0e9f)) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

// The plane through corner 1 and two further corners chosen away from the
// shortest edge; false when it is degenerate or seen edge-on.
struct depth_plane {
  float nx = 0, ny = 0, nz = 1;
};

bool find_depth_plane(const quad_corners& q, depth_plane& p) {
  const auto& x = q.x;
  const auto& y = q.y;
  const auto& z = q.z;
  int shortest = 0;
  float best = 0;
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    const float dx = x[n] - x[k], dy = y[n] - y[k], dz = z[n] - z[k];
    const float len = dx * dx + dy * dy + dz * dz;
    if (k == 0 || len < best) {
      best = len;
      shortest = k;
    }
  }
  // No choice takes both ends of the shortest edge, since two nearly equal corners give a poor
  // normal. Corners 1, 3, 4 serve when edge 1 is shortest, 1, 2, 3 when edge 4 is, and 1, 2, 4
  // otherwise. A triangle passed with a repeated corner has a zero-length edge, so its three
  // distinct corners are picked.
  const int b = shortest == 0 ? 2 : 1;
  const int c = shortest == 0 ? 3 : (shortest == 3 ? 2 : 3);
  const float ux = x[b] - x[0], uy = y[b] - y[0], uz = z[b] - z[0];
  const float vx = x[c] - x[0], vy = y[c] - y[0], vz = z[c] - z[0];
  float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const float len2 = nx * nx + ny * ny + nz * nz;
  if (len2 == 0.0f) return false;
  const float len = std::sqrt(len2);
  nx /= len;
  ny /= len;
  nz /= len;
  // The fill divides by nz to get the depth and its step per column, so a plane with a negligible
  // nz is refused here.
  if (std::fabs(nz) <= std::fabs(nx) * negligible_ratio || std::fabs(nz) <= std::fabs(ny) * negligible_ratio) {
    return false;
  }
  p = {nx, ny, nz};
  return true;
}

// Corners 1 to 4 sit at (s, t) = (0, 0), (1, 0), (1, 1) and (0, 1), so one parameter is fixed on
// each edge. Edges 3 and 4 count rows from corners 4 and 1, where their moving parameter is 0.
void row_parameters(const quad_fill_setup& f, int k, float r, float& s, float& t) {
  const auto& y = f.q.y;
  const float inv = f.edges.rec[static_cast<std::size_t>(k - 1)].inv_dy;
  switch (k) {
    case 1: s = (r - y[0]) * inv; t = 0.0f; break;
    case 2: s = 1.0f; t = (r - y[1]) * inv; break;
    case 3: s = (y[3] - r) * inv; t = 1.0f; break;
    default: s = 0.0f; t = (y[0] - r) * inv; break;
  }
}

// A larger depth is nearer, and an equal one leaves the stored pixel alone. The caller must have
// clipped c and r to the raster. The INT16_MAX test protects the narrowing when depth_limit is
// larger than that.
void write_fill_pixel(display_raster& d, int32_t c, int32_t r, int32_t depth, int32_t depth_limit) {
  const int64_t p = int64_t{r} * d.width + c;
  const auto i = static_cast<std::size_t>(p);
  if (d.depth[i] < depth && depth <= depth_limit && depth <= INT16_MAX) {
    d.depth[i] = static_cast<int16_t>(depth);
    // Mask bits run from the high bit down: pixel 33 is bit 30 of word 1.
    d.mask[i / 32] &= ~(uint32_t{1} << (31 - p % 32));
  }
}

// Scan lines of a convex quadrilateral: a state of the corners passed (1
// above corners 2 and 4, 2 past corner 2, 3 past corner 3, 4 past corner 4)
// and a left and a right active edge.
void fill_convex_quad(quad_fill_setup& f, bool plane, const depth_plane& pl, display_raster& d, int32_t depth_limit) {
  const auto& y = f.q.y;
  const auto& z = f.q.z;
  const auto& rec = f.edges.rec;
  // Coefficients of the bilinear depth z[0] + s * ca + t * cb + s * t * cc; at s = t = 1 the sum
  // reduces to z[2].
  const float ca = z[1] - z[0], cb = z[3] - z[0], cc = z[0] - z[1] + z[2] - z[3];
  const float first = static_cast<float>(f.first_row);
  const auto w = [&](int k) { return rec[static_cast<std::size_t>(k - 1)].slope_xy; };
  int state = 1, le = 1, re = 4;
  // The first row may already lie below some corners. Past corner 3 or 4 the two active edges
  // converge on the last corner, so the one with the larger column step per row is on the left:
  // with steps 2 and -1 meeting at column 10, one row higher they stand at 8 and 11.
  if (first > y[2]) {
    state = 3;
    if (w(3) <= w(4)) { le = 4; re = 3; } else { le = 3; re = 4; }
  } else if (first > y[3]) {
    state = 4;
    if (w(3) <= w(2)) { le = 2; re = 3; } else { le = 3; re = 2; }
  } else if (first > y[1]) {
    state = 2;
    if (w(4) <= w(2)) { le = 4; re = 2; } else { le = 2; re = 4; }
  } else if (!(w(1) < w(4))) {
    // Edges 1 and 4 spread from the top corner, so here the smaller step is on the left.
    le = 4;
    re = 1;
  }
  const auto left_of = [&](int k, int32_t r) {
    const auto i = static_cast<std::size_t>(k - 1);
    return edge_row_left_limit(rec[i], f.edges.first_x(k - 1), f.edges.second_x(k - 1), r);
  };
  const auto right_of = [&](int k, int32_t r) {
    const auto i = static_cast<std::size_t>(k - 1);
    return edge_row_right_limit(rec[i], f.edges.first_x(k - 1), f.edges.second_x(k - 1), r);
  };
  for (int32_t r = f.first_row; r <= f.last_row; ++r) {
    const float rr = static_cast<float>(r);
    row_limit l = left_of(le, r), rt = right_of(re, r);
    // Edges can change sides on the way down, as in a crossed shape handed to this fill. The
    // relative tolerance keeps rounding near a shared corner from exchanging them; an inversion
    // within it is closed at the mean below.
    if (l.x - rt.x > 1.193e-07f * std::max(std::fabs(l.x), std::fabs(rt.x))) {
      std::swap(le, re);
      l = left_of(le, r);
      rt = right_of(re, r);
    }
    if (rt.x < l.x) l.x = rt.x = (l.x + rt.x) * 0.5f;
    float sl = 0, tl = 0, sr = 0, tr = 0;
    if (!plane) {
      row_parameters(f, le, rr, sl, tl);
      row_parameters(f, re, rr, sr, tr);
    }
    // The edges that take over below the next row bound this row's span too.
    const float n = rr + 1.0f;
    // Switches the active edge for the next row but narrows only the column limit in this one. The
    // x values and row parameters stay with the old edge, so the depth is still interpolated
    // between points of this row.
    const auto replace = [&](int old_edge, int new_edge) {
      if (le == old_edge) {
        le = new_edge;
        l.col = std::max(l.col, left_of(new_edge, r).col);
      } else if (re == old_edge) {
        re = new_edge;
        rt.col = std::min(rt.col, right_of(new_edge, r).col);
      }
    };
    // Corner 2 is never lower than corner 4 after ordering, so passing corner 4 replaces both
    // edges. With corner rows 5.3 and 5.8 for corners 2 and 3, row 5 hands edge 1 straight to edge
    // 3 and edge 2 is never active.
    if (state == 1) {
      if (n > y[3]) {
        state = 4;
        replace(1, 2);
        replace(4, 3);
      } else if (n > y[2]) {
        state = 3;
        replace(1, 3);
      } else if (n > y[1]) {
        state = 2;
        replace(1, 2);
      }
    } else if (state == 2) {
      if (n > y[3]) {
        state = 4;
        replace(4, 3);
      } else if (n > y[2]) {
        state = 3;
        replace(2, 3);
      }
    }
    const int32_t left = std::max(0, l.col), right = std::min(d.width - 1, rt.col);
    // The skip must follow the state change, because a row with no visible pixels can still pass a
    // corner.
    if (right < left) continue;
    if (plane) {
      float depth = z[0] - (pl.nx * (static_cast<float>(left) - f.q.x[0]) + pl.ny * (rr - y[0])) / pl.nz;
      const float step = pl.nx / pl.nz;
      for (int32_t c = left; c <= right; ++c) {
        write_fill_pixel(d, c, r, whole(depth), depth_limit);
        depth -= step;
      }
      continue;
    }
    const float span = rt.x - l.x;
    float g = 1.0f, s = sl, t = tl;
    if (span > negligible_ratio) {
      g = 1.0f / span;
      // left may have been clipped to column 0, so the start is weighted by its place between the
      // edges: with l.x = -3, rt.x = 5 and left = 0 the left edge weighs 5 / 8 = 0.625.
      const float u0 = std::clamp((rt.x - static_cast<float>(left)) * g, 0.0f, 1.0f);
      s = u0 * sl + (1.0f - u0) * sr;
      t = u0 * tl + (1.0f - u0) * tr;
    }
    const float ds = (sr - sl) * g, dt = (tr - tl) * g;
    float depth = z[0] + s * ca + t * cb + s * t * cc;
    const float k = ds * ca + dt * cb + ds * dt * cc;
    for (int32_t c = left; c <= right; ++c) {
      s += ds;
      t += dt;
      write_fill_pixel(d, c, r, whole(depth), depth_limit);
      depth += (ds * t + dt * s) * cc + k;
    }
  }
}

}  // namespace quad_depth_fill_detail

bool has_collapsed_edge(const quad_corners& q) {
  float shortest = 0, longest = 0;
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    const float e = std::max(std::fabs(q.x[n] - q.x[k]), std::fabs(q.y[n] - q.y[k]));
    shortest = k == 0 ? e : std::min(shortest, e);
    longest = std::max(longest, e);
  }
  // Both limits must hold, so a small but well-shaped quadrilateral keeps its bilinear depth:
  // extents 0.01 and 1 fail the second test, 0.02 and 100 pass both. Four equal corners give
  // false, since 0 < 0 fails.
  return shortest < 0.05f && shortest < 0.001f * longest;
}

void fill_quad_depth(quad_fill_setup& f, int32_t& plane_flag, display_raster& d, float min_y, float max_y,
                     int32_t depth_limit) {
  // The edge extents do not change when the corners are renumbered, so the
  // collapsed-edge test may look at them before the family orders them.
  if (plane_flag == 0 && has_collapsed_edge(f.q)) plane_flag = 1;
  // This reorders f.q, so it must run before the plane is formed from the corners.
  const quad_fill_outcome o = fill_quad_family(f, d, depth_limit, plane_flag == 0);
  // The caller's extent replaces the rows set by the family; a crossed or concave fill has already
  // run with the family's own.
  f.first_row = std::max(0, quad_depth_fill_detail::whole(min_y + 1.0f));
  f.last_row = std::min(d.height - 1, quad_depth_fill_detail::whole(max_y) - 1);
  // The buffers are tested again because the family returns convex ahead of its own test when it
  // does not classify.
  if (o != quad_fill_outcome::convex || f.last_row < f.first_row || !raster_buffers_fit(d)) return;
  quad_depth_fill_detail::depth_plane pl;
  if (plane_flag != 0 && !quad_depth_fill_detail::find_depth_plane(f.q, pl)) return;
  quad_depth_fill_detail::fill_convex_quad(f, plane_flag != 0, pl, d, depth_limit);
}

}  // namespace hf::graphics
