// The cell-block depth fill: block extremes with their pinned corners, the
// per-cell preparation and walk states, and the row ends of an edge with and
// without its own pixels.
#include "graphics/hidden/cell_block_fill.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "graphics/hidden/quad_fill_family.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

namespace cell_block_fill_detail {

// The constant c changes meaning with the scan case. In case 4 the edge is held as y = c +
// slope_yx x and is solved for x, otherwise it is held as x = c + slope_xy r. With case 4, c = 0
// and slope_xy = 4, row 2 gives x = 8.
float line_x(const segment_scan& s, float r) {
  return s.scan_case == 4 ? (r - s.c) * s.slope_xy : s.c + s.slope_xy * r;
}

// Row of column col on an x-major edge.
int32_t row_at(const segment_scan& s, int32_t col) {
  // Only the case 4 branches of the two row-end functions reach this, since c is a y value there
  // alone.
  return floor_pixel(s.c + s.slope_yx * static_cast<float>(col));
}

// The working state of one cell between rows.
struct cell_walk {
  // State 0 leaves the cell out. States 1 to 4 name the pair of edges that bound the row: 1 and 4,
  // 2 and 4, 3 and 4, 2 and 3. left and right hold edge numbers from 1, so edge k uses entry k - 1
  // of the arrays.
  int32_t first_row = 0, last_row = -1, state = 0, left = 1, right = 4;
  float a = 0, b = 0, c = 0;
  std::array<int32_t, 4> col{}, row{}, depth{};
  std::array<segment_scan, 4> rec{};
  // Entries 0 to 3 hold the x of the edges' first ends, entries 4 to 7 the x of their second ends.
  std::array<float, 8> end_x{};
};

}  // namespace cell_block_fill_detail

using cell_block_fill_detail::line_x;
using cell_block_fill_detail::row_at;

// Returns the first column to fill on row r and the x of the edge there. Without the flag the
// edge's own pixels belong to the span; with it the span starts right of them. xf and xs are the x
// of the edge's first and second end.
edge_row_end edge_row_left_end(const segment_scan& s, float xf, float xs, int32_t r, int32_t flagged) {
  const float rr = static_cast<float>(r);
  const auto advance = [&](edge_row_end e) {
    while (row_at(s, e.col) == r && e.col < s.ix2) ++e.col;
    return e;
  };
  if (flagged != 1) {
    switch (s.scan_case) {
      case 3: return {floor_pixel(xf), xf};
      case 4:
        // An edge within one row passes both end tests, so their order decides. Here the first end
        // wins and the edge's own pixels stay in, while the flagged branch below tests iy2 first
        // and starts past ix2.
        if (r == s.iy1) return {s.ix1, xf};
        if (r == s.iy2) return {s.ix2, xs};
        return {floor_pixel(line_x(s, rr)), line_x(s, rr)};
      case 5:
        if (r == s.iy2) return {s.ix2, xs};
        if (r == s.iy1) return {s.ix1, xf};
        return {floor_pixel(line_x(s, rr)), line_x(s, rr)};
      default: return {floor_pixel(s.c), s.c};
    }
  }
  switch (s.scan_case) {
    case 3: return {floor_pixel(xf) + 1, xf};
    case 4: {
      if (r == s.iy2) return {s.ix2 + 1, xs};
      // An almost flat edge covers several columns of a row, so the span starts where the line
      // reaches row r + 1. With c = 0, slope_yx = 0.25 and slope_xy = 4, row 2 owns columns 8 to
      // 11, and line_x of row 3 gives column 12, which advance leaves alone.
      if (s.slope_yx > 0.0f) {
        edge_row_end e;
        e.x = std::max(xf, line_x(s, rr));
        e.col = std::min(s.ix2, floor_pixel(line_x(s, rr + 1.0f)));
        if (static_cast<float>(e.col) < e.x) ++e.col;
        return advance(e);
      }
      if (r == s.iy1) return advance({s.ix1 + 1, xf});
      edge_row_end e{floor_pixel(line_x(s, rr)), line_x(s, rr)};
      if (static_cast<float>(e.col) < e.x) ++e.col;
      return advance(e);
    }
    case 5:
      if (r == s.iy2) return {s.ix2 + 1, xs};
      if (r == s.iy1) return {s.ix1 + 1, xf};
      return {floor_pixel(line_x(s, rr)) + 1, line_x(s, rr)};
    default: return {floor_pixel(s.c) + 1, s.c};
  }
}

// The mirror of edge_row_left_end: the last column to fill, on the edge's pixels without the flag
// and left of them with it.
edge_row_end edge_row_right_end(const segment_scan& s, float xf, float xs, int32_t r, int32_t flagged) {
  const float rr = static_cast<float>(r);
  // The retreat stops left of the edge's first column, so an almost flat
  // edge cannot step through the whole int range.
  const auto retreat = [&](edge_row_end e) {
    const int32_t stop = std::min(s.ix1, s.ix2) - 1;
    while (e.col > stop && row_at(s, e.col) == r) --e.col;
    return e;
  };
  if (flagged != 1) {
    switch (s.scan_case) {
      case 3: return {floor_pixel(xs), xs};
      case 4:
        if (r == s.iy2) return {s.ix2, xs};
        if (s.slope_yx > 0.0f) {
          // The edge may start partway down its first row, where the line taken at the whole row
          // lies left of the real end; xf keeps x from falling before it.
          const float x = std::max(xf, line_x(s, rr));
          return {floor_pixel(x), x};
        }
        if (r == s.iy1) return {s.ix1, xf};
        return {floor_pixel(line_x(s, rr)), line_x(s, rr)};
      case 5:
        if (r == s.iy2) return {s.ix2, xs};
        if (r == s.iy1) return {s.ix1, xf};
        return {floor_pixel(line_x(s, rr)), line_x(s, rr)};
      default: return {floor_pixel(s.c), s.c};
    }
  }
  switch (s.scan_case) {
    case 3: return {floor_pixel(xs) - 1, xs};
    case 4:
      if (r == s.iy1) return {s.ix1 - 1, xf};
      if (r == s.iy2) return retreat({s.ix2 - 1, xs});
      // With a falling slope the row's pixels reach left to where the line meets row r + 1. For c
      // = 10, slope_yx = -0.25 and slope_xy = -4, row 2 owns columns 29 to 32; line_x of row 3 is
      // 28, already on row 3, so the span ends at 28.
      if (s.slope_yx < 0.0f) return retreat({floor_pixel(line_x(s, rr + 1.0f)), line_x(s, rr)});
      return retreat({floor_pixel(line_x(s, rr)), line_x(s, rr)});
    case 5:
      if (r == s.iy2) return {s.ix2 - 1, xs};
      if (r == s.iy1) return {s.ix1 - 1, xf};
      return {floor_pixel(line_x(s, rr)) - 1, line_x(s, rr)};
    default: return {floor_pixel(s.c) - 1, s.c};
  }
}

namespace cell_block_fill_detail {

// Corner 1 the topmost (ties the leftmost), corners 2 and 4 exchanged with
// the flags reversed when corner 4 is above corner 2.
void order_cell(block_cell& c) {
  // Rows grow downwards, so the topmost corner has the smallest y. The walk relies on the result:
  // corner 1 is no lower than the others and corner 2 no lower than corner 4.
  int top = 0;
  for (int k = 1; k < 4; ++k) {
    if (c.y[k] < c.y[top] || (c.y[k] == c.y[top] && c.x[k] < c.x[top])) top = k;
  }
  if (top != 0) {
    std::rotate(c.x.begin(), c.x.begin() + top, c.x.end());
    std::rotate(c.y.begin(), c.y.begin() + top, c.y.end());
    std::rotate(c.z.begin(), c.z.begin() + top, c.z.end());
    // Flag k belongs to the edge from corner k to the next one, so the flags must rotate with the
    // corners.
    std::rotate(c.flag.begin(), c.flag.begin() + top, c.flag.end());
  }
  if (c.y[1] > c.y[3] || (c.y[1] == c.y[3] && c.x[3] < c.x[1])) {
    std::swap(c.x[1], c.x[3]);
    std::swap(c.y[1], c.y[3]);
    std::swap(c.z[1], c.z[3]);
    // Exchanging corners 2 and 4 walks the cell the other way round: old edge 4 becomes edge 1 and
    // old edge 3 becomes edge 2. Flags 1, 0, 0, 0 turn into 0, 0, 0, 1.
    c.flag = {c.flag[3], c.flag[2], c.flag[1], c.flag[0]};
  }
}

// Gives the place of row r on edge k in the cell's unit square, where corners 1 to 4 are (0,0),
// (1,0), (1,1) and (0,1). On edge 4, with corner 1 at row 2, corner 4 at row 10 and inv_dy = -1/8,
// row 4 gives t = 0.25.
void edge_parameters(const block_cell& c, const cell_walk& w, int k, float r, float& s, float& t) {
  const float inv = w.rec[static_cast<std::size_t>(k - 1)].inv_dy;
  switch (k) {
    case 1: s = (r - c.y[0]) * inv; t = 0.0f; break;
    case 2: s = 1.0f; t = (r - c.y[1]) * inv; break;
    case 3: s = (c.y[3] - r) * inv; t = 1.0f; break;
    default: s = 0.0f; t = (c.y[0] - r) * inv; break;
  }
}

edge_row_end left_end(const block_cell& c, const cell_walk& w, int k, int32_t r) {
  const auto i = static_cast<std::size_t>(k - 1);
  return edge_row_left_end(w.rec[i], w.end_x[i], w.end_x[i + 4], r, c.flag[i]);
}

edge_row_end right_end(const block_cell& c, const cell_walk& w, int k, int32_t r) {
  const auto i = static_cast<std::size_t>(k - 1);
  return edge_row_right_end(w.rec[i], w.end_x[i], w.end_x[i + 4], r, c.flag[i]);
}

}  // namespace cell_block_fill_detail

// Prepares a walk for each cell, then goes down the rows of the whole block. Each row is passed
// twice: first to find the outer ends of the block, then to fill each cell's span between its two
// bounding edges and move the cell on to its next edges. The cells' corners and flags are
// reordered in place.
void fill_cell_block_depth(std::span<block_cell> cells, int32_t nx, int32_t ny, display_raster& d,
                           int32_t depth_limit) {
  using namespace cell_block_fill_detail;
  // The limit per side also bounds the fixed walks array below and keeps nx * ny small.
  if (nx < 1 || ny < 1 || nx > max_block_cells_per_side || ny > max_block_cells_per_side) return;
  const auto count = static_cast<std::size_t>(nx * ny);
  if (cells.size() < count || !raster_buffers_fit(d)) return;

  // Block extremes; a corner met by two flagged edges pins its extreme one row in.
  float max_y = -infinite_slope, min_y = infinite_slope;
  bool pin_max = false, pin_min = false;
  for (std::size_t n = 0; n < count; ++n) {
    const block_cell& c = cells[n];
    for (int k = 0; k < 4; ++k) {
      // Corner k lies between edge k - 1 and edge k, hence the (k + 3) % 4.
      const bool both = c.flag[static_cast<std::size_t>((k + 3) % 4)] == 1 && c.flag[static_cast<std::size_t>(k)] == 1;
      if (c.y[k] > max_y) {
        max_y = c.y[k];
        pin_max = both;
      } else if (c.y[k] == max_y && both) {
        // A corner that ties with the extreme can only set the pin, while a strictly farther one
        // decides it afresh, so the order of the cells does not matter.
        pin_max = true;
      }
      if (c.y[k] < min_y) {
        min_y = c.y[k];
        pin_min = both;
      } else if (c.y[k] == min_y && both) {
        pin_min = true;
      }
    }
  }
  const auto whole = [](float v) {
    // Converting an out-of-range float to an integer is undefined, so values are limited first.
    // The negated comparison also catches a NaN, which becomes -2,000,000,000.
    if (!(v > -2.0e9f)) return -2'000'000'000;
    if (!(v < 2.0e9f)) return 2'000'000'000;
    return static_cast<int32_t>(v);
  };
  const int32_t rl = whole(max_y) - (pin_max ? 1 : 0);
  const int32_t rf = std::max(0, whole(min_y) + (pin_min ? 1 : 0));
  int32_t g0 = 2'000'000'000;
  for (std::size_t n = 0; n < count; ++n) g0 = std::min(g0, whole(cells[n].top + 1.0f));
  // Rows above the raster write nothing: a cell reaching far above it starts
  // its walk at row -1, in the state it would have reached there.
  g0 = std::max(g0, -1);

  std::array<cell_walk, max_block_cells_per_side * max_block_cells_per_side> walks;
  int32_t gl = -1;
  for (std::size_t n = 0; n < count; ++n) {
    block_cell& c = cells[n];
    cell_walk& w = walks[n];
    // Must come before flag[0] is read and the edges are set up, as both go by the new corner
    // order.
    order_cell(c);
    w.first_row = std::max(whole(c.top) + (c.flag[0] == 1 ? 1 : 0), g0);
    w.last_row = std::min({d.height - 1, whole(c.bottom), rl});
    gl = std::max(gl, w.last_row);
    for (int k = 0; k < 4; ++k) {
      const int m = (k + 1) % 4;
      scan_end e1{c.x[k], c.y[k], c.z[k], 0, 0}, e2{c.x[m], c.y[m], c.z[m], 0, 0};
      w.rec[static_cast<std::size_t>(k)] = setup_segment_scan(e1, e2);
      // The ends are read back after setup_segment_scan, so end_x agrees with its record even
      // where the call changes them.
      w.end_x[static_cast<std::size_t>(k)] = e1.x;
      w.end_x[static_cast<std::size_t>(k + 4)] = e2.x;
    }
    const float r = static_cast<float>(w.first_row);
    const auto slope = [&](int k) { return w.rec[static_cast<std::size_t>(k - 1)].slope_xy; };
    if (w.first_row > w.last_row) {
      w.state = 0;
    } else if (r > c.y[2]) {
      w.state = 3;
      // Edges 3 and 4 meet below at corner 4, so the one with the larger x per row comes in from
      // the left. In state 1 the edges part from corner 1 and the rule is the reverse.
      std::tie(w.left, w.right) = slope(4) >= slope(3) ? std::pair{4, 3} : std::pair{3, 4};
    } else if (r > c.y[3]) {
      w.state = 4;
      std::tie(w.left, w.right) = slope(2) >= slope(3) ? std::pair{2, 3} : std::pair{3, 2};
    } else if (r > c.y[1]) {
      w.state = 2;
      std::tie(w.left, w.right) = c.x[1] >= c.x[0] ? std::pair{4, 2} : std::pair{2, 4};
    } else {
      w.state = 1;
      std::tie(w.left, w.right) = slope(1) >= slope(4) ? std::pair{4, 1} : std::pair{1, 4};
    }
    // Coefficients of the bilinear depth z1 + b s + c t + a s t; a is 0 when the four corner
    // depths lie on one plane.
    w.a = c.z[0] - c.z[1] + c.z[2] - c.z[3];
    w.b = c.z[1] - c.z[0];
    w.c = c.z[3] - c.z[0];
    for (std::size_t k = 0; k < 4; ++k) {
      w.col[k] = floor_pixel(c.x[k]);
      w.row[k] = floor_pixel(c.y[k]);
      w.depth[k] = floor_pixel(c.z[k]);
    }
  }

  for (int32_t r = g0; r <= gl; ++r) {
    const float rr = static_cast<float>(r);
    const auto active = [&](const cell_walk& w) { return w.state != 0 && w.first_row <= r && r <= w.last_row; };
    // The outermost x of the row over the active cells, with the column its edge allows; the
    // second pass holds every cell to these.
    float row_min = infinite_slope, row_max = -infinite_slope;
    int32_t min_col = 0, max_col = 0;
    for (std::size_t n = 0; n < count; ++n) {
      if (!active(walks[n])) continue;
      const edge_row_end l = left_end(cells[n], walks[n], walks[n].left, r);
      if (l.x < row_min) {
        row_min = l.x;
        min_col = l.col;
      }
      const edge_row_end e = right_end(cells[n], walks[n], walks[n].right, r);
      if (e.x > row_max) {
        row_max = e.x;
        max_col = e.col;
      }
    }
    for (std::size_t n = 0; n < count; ++n) {
      cell_walk& w = walks[n];
      const block_cell& c = cells[n];
      if (!active(w)) continue;
      edge_row_end l = left_end(c, w, w.left, r), e = right_end(c, w, w.right, r);
      // The edges have crossed by more than float rounding, so their roles are exchanged. Both
      // ends are computed anew because the left and right rules give different columns for the
      // same edge.
      if (l.x - e.x > 1.193e-7f * std::max(std::fabs(l.x), std::fabs(e.x))) {
        std::swap(w.left, w.right);
        l = left_end(c, w, w.left, r);
        e = right_end(c, w, w.right, r);
      }
      if (l.x > e.x) l.x = e.x = (l.x + e.x) * 0.5f;
      float sl = 0, tl = 0, sr = 0, tr = 0;
      // Taken before the state step below, which may put other edges in w.left and w.right; the
      // interpolation belongs to the edges that gave l.x and e.x.
      edge_parameters(c, w, w.left, rr, sl, tl);
      edge_parameters(c, w, w.right, rr, sr, tr);
      const float next = rr + 1.0f;
      // The new edge begins within this row, so its column limit applies here already. Only the
      // column is narrowed; l.x and the parameters stay with the old edge.
      const auto take_left = [&](int k) {
        w.left = k;
        l.col = std::max(l.col, left_end(c, w, k, r).col);
      };
      const auto take_right = [&](int k) {
        w.right = k;
        e.col = std::min(e.col, right_end(c, w, k, r).col);
      };
      const auto replace = [&](int old_edge, int new_edge) {
        if (w.left == old_edge) {
          take_left(new_edge);
        } else if (w.right == old_edge) {
          take_right(new_edge);
        }
      };
      // An edge is replaced when its lower corner lies above the next row. With corners 1 to 4 at
      // y 2, 5.5, 9 and 7, row 5 puts edge 2 for edge 1 (state 2) and row 7 puts edge 3 for edge 4
      // (state 4). Corner 4 is tested first: passing it implies corner 2 has been passed too.
      if (w.state == 1) {
        const bool left_was_1 = w.left == 1;
        if (next > c.y[3]) {
          w.state = 4;
          take_left(left_was_1 ? 2 : 3);
          take_right(left_was_1 ? 3 : 2);
        } else if (next > c.y[2]) {
          w.state = 3;
          take_left(left_was_1 ? 3 : 4);
          take_right(left_was_1 ? 4 : 3);
        } else if (next > c.y[1]) {
          w.state = 2;
          replace(1, 2);
        }
      } else if (w.state == 2) {
        if (next > c.y[3]) {
          w.state = 4;
          replace(4, 3);
        } else if (next > c.y[2]) {
          w.state = 3;
          replace(2, 3);
        }
      }
      if (r < rf || row_max < row_min) break;
      l.col = std::max(l.col, 0);
      // Keeps a cell from filling pixels that the block's outermost edge leaves out. If that edge
      // has x 10.2 and column 11, a cell with the same x but column 10 is moved to 11.
      if (l.col < min_col && !(l.x < row_min)) l.col = min_col;
      e.col = std::min(e.col, d.width - 1);
      if (e.col > max_col && !(e.x > row_max)) e.col = max_col;
      if (l.col > e.col || r < 0 || r >= d.height) continue;
      float g = 1.0f, s = sl, t = tl;
      // A span of almost no width would divide by nearly zero; it keeps the left edge's parameters
      // instead.
      if (e.x - l.x > negligible_ratio) {
        g = 1.0f / (e.x - l.x);
        // The weight of the left edge at the first column's whole x. That x may lie outside the
        // span: ends 10.4 and 14.4 with column 10 give 1.1, limited to 1.
        const float q = std::clamp((e.x - static_cast<float>(l.col)) * g, 0.0f, 1.0f);
        s = q * sl + (1.0f - q) * sr;
        t = q * tl + (1.0f - q) * tr;
      }
      const float ds = (sr - sl) * g, dt = (tr - tl) * g;
      const float step = ds * w.b + dt * w.c + ds * dt * w.a;
      float depth = (1.0f - s) * (1.0f - t) * c.z[0] + s * (1.0f - t) * c.z[1] + s * t * c.z[2] +
                    (1.0f - s) * t * c.z[3];
      const int64_t base = int64_t{r} * d.width;
      for (int32_t col = l.col; col <= e.col; ++col) {
        int32_t v = depth_limit;
        // A pixel holding a corner takes the corner's own depth, the smallest if several share it.
        // Corners are looked for at the two ends of the span only; a corner depth not below
        // depth_limit leaves the interpolated one in use.
        if (col == l.col || col == e.col) {
          for (std::size_t k = 0; k < 4; ++k) {
            if (w.col[k] == col && w.row[k] == r && w.depth[k] < v) v = w.depth[k];
          }
        }
        if (v == depth_limit) v = whole(depth);
        s = std::clamp(s + ds, 0.0f, 1.0f);
        t = std::clamp(t + dt, 0.0f, 1.0f);
        depth += (ds * t + dt * s) * w.a + step;
        const int64_t p = base + col;
        const auto i = static_cast<std::size_t>(p);
        // The larger depth code wins, and an equal one leaves the pixel as it is. Being above a
        // stored 16-bit value bounds v from below, so only the upper limit needs a test before the
        // cast.
        if (d.depth[i] < v && v <= depth_limit && v <= INT16_MAX) {
          d.depth[i] = static_cast<int16_t>(v);
          // Clears the pixel's mask bit, the first pixel of a word being its most significant bit:
          // pixel 33 is bit 30 of word 1.
          d.mask[i / 32] &= ~(uint32_t{1} << (31 - p % 32));
        }
      }
    }
  }
}

}  // namespace hf::graphics
