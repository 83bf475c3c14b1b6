// The label cell grid and its reservations, the label point of a projected
// face, and the width and direction helpers of the attribute pictures.
#include "graphics/attributes/label_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hf::graphics {
namespace {

constexpr int last_cell = label_grid_cells - 1;
// Limits for edges that are nearly level: tiny decides when a height difference counts as none,
// and huge stands for the slope then, finite so that slopes can still be compared.
constexpr float tiny = 3.16e-18f;
constexpr float huge = 3.16e18f;

// int(v + 1) - 1, int truncating: the floor for every v above -1.
int32_t fl(float v) { return static_cast<int32_t>(v + 1.0f) - 1; }

// Every cell of rows r0..r1 and columns c0..c1 free, and the buffer test
// (when given) passed; then all of them taken.
template <class Free>
int32_t take_rectangle(label_cell_grid& grid, int32_t r0, int32_t r1, int32_t c0, int32_t c1, const Free& free) {
  // Testing finishes before the first cell is taken, so a refusal leaves the grid as it was. The
  // rectangle must already be cut to the grid, since neither loop checks its bounds.
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      if (!free(r, c) || grid.taken(r, c)) return 1;
    }
  }
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) grid.take(r, c);
  }
  return 0;
}

// One edge of the face from corner a to corner b set up for the row walk.
struct scan_edge {
  // inverse_slope serves only to tell left from right; the crossing points use reciprocal_dy,
  // where 0 marks a flat edge.
  float xa = 0, ya = 0, xb = 0, yb = 0;
  float inverse_slope = 0, reciprocal_dy = 0;
};
scan_edge set_up(float xa, float ya, float xb, float yb) {
  scan_edge e{xa, ya, xb, yb, 0, 0};
  const float dx = xb - xa, dy = yb - ya;
  // A flat edge gets the sign of its run, a zero dy counting as positive: dx = -4 with dy = 0
  // gives -huge, dx = 3 gives huge.
  if (std::fabs(dy) <= tiny * std::fabs(dx) || dy == 0.0f) {
    e.inverse_slope = (dx < 0) != (dy < 0) ? -huge : huge;
  } else {
    e.inverse_slope = dx / dy;
  }
  e.reciprocal_dy = std::fabs(dy) <= tiny ? 0.0f : 1.0f / dy;
  return e;
}
// The x at which the edge meets row yo; a flat edge spans from its lower x
// (start) to its upper x (end).
float span_start(const scan_edge& e, float yo) {
  // Start and end differ only for flat edges. On a sloped edge both give the crossing: from (10,
  // 0) to (20, 5), row 2 is met at 10 + 2 * 10 * 0.2 = 14.
  if (e.reciprocal_dy == 0.0f) return std::min(e.xa, e.xb);
  return e.xa + (yo - e.ya) * (e.xb - e.xa) * e.reciprocal_dy;
}
float span_end(const scan_edge& e, float yo) {
  if (e.reciprocal_dy == 0.0f) return std::max(e.xa, e.xb);
  return e.xa + (yo - e.ya) * (e.xb - e.xa) * e.reciprocal_dy;
}

}  // namespace

int32_t label_cell_column(float x) { return static_cast<int32_t>(label_grid_cells * x + 1.0f) - 1; }
// Rows count down from the top while y runs up: y = 0.25 gives 512 * 0.75 = 384. Adding 1 before
// the truncation keeps a slightly negative value from landing in cell 0.
int32_t label_cell_row(float y) { return static_cast<int32_t>(label_grid_cells * (1.0f - y) + 1.0f) - 1; }

int32_t reserve_label_cells(int32_t col, int32_t row, label_cell_grid& grid, float scale, int32_t h, int32_t n) {
  const auto t = static_cast<int32_t>(static_cast<float>(n) * scale);
  // For n = 4, scale = 6.4, h = 10 at column 10, row 100, t is 25 and the rectangle below is rows
  // 86 to 100, columns 10 to 39. The margins are cut at the grid edge, so a label at row h + 3
  // still fits.
  if (col < 0 || row > last_cell || row - h - 3 < 0 || col + 2 + t > last_cell) return 1;
  return take_rectangle(grid, std::max(row - h - 4, 0), row, col, std::min(col + t + 4, last_cell),
                        [](int32_t, int32_t) { return true; });
}

int32_t reserve_label_cells_display(int32_t col, int32_t row, label_cell_grid& grid, float scale, int32_t h,
                                    int32_t n) {
  const auto t = static_cast<int32_t>(static_cast<float>(n) * scale);
  if (col < 0 || row > last_cell || row - h - 3 < 0 || col + 2 + t > last_cell) return 1;
  // The same example gives int(26.6) + 1 = 27, so columns 11 to 37 and rows 88 to 99; the label's
  // own row and column stay free.
  const int32_t c1 = std::min(col + static_cast<int32_t>(static_cast<float>(n) * scale + 1.0f) + 1, last_cell);
  return take_rectangle(grid, std::max(row - h - 2, 0), row - 1, col + 1, c1, [](int32_t, int32_t) { return true; });
}

int32_t reserve_label_cells_at(std::span<const uint16_t> buffer, int32_t width, int32_t height, int32_t col,
                               int32_t row, label_cell_grid& grid, float scale, int32_t h, int32_t n,
                               int32_t eye_depth_limit) {
  const auto t = static_cast<int32_t>(static_cast<float>(n) * scale);
  if (col < 0 || row > last_cell || row - h - 3 < 0 || col + 4 + t > last_cell) return 1;
  // Rows and first column are those of the display form, but the right end lies two cells further:
  // columns 11 to 39 in the example above.
  const int32_t c1 = std::min(col + static_cast<int32_t>(static_cast<float>(n) * scale + 3.0f) + 1, last_cell);
  // A cell is matched one to one with the pixel of the same row and column, so on a raster smaller
  // than the grid the cells beyond it pass.
  const auto free = [&](int32_t r, int32_t c) {
    if (c >= width || r >= height) return true;
    const int64_t at = int64_t{r} * width + c;
    return at >= static_cast<int64_t>(buffer.size()) || buffer[static_cast<std::size_t>(at)] <= eye_depth_limit;
  };
  return take_rectangle(grid, std::max(row - h - 2, 0), row - 1, col + 1, c1, free);
}

face_label face_label_point(int32_t& mode, std::array<float, 4>& x, std::array<float, 4>& y, std::array<float, 4>& z,
                            int32_t eye_depth_limit) {
  face_label out;
  // The copies are what gets reordered below; the caller's arrays change only where a triangle
  // replaces a corner.
  std::array<float, 4> X = x, Y = y, Z = z;
  std::array<float, 4> e{};
  for (std::size_t c = 0; c < 4; ++c) {
    const std::size_t d = (c + 1) % 4;
    // Edge c joins corner c to the next one, the last closing the face. Its length is the larger
    // of the two coordinate differences, which needs no root.
    e[c] = std::max(std::fabs(X[d] - X[c]), std::fabs(Y[d] - Y[c]));
  }
  const float m = *std::min_element(e.begin(), e.end());
  const float largest = *std::max_element(e.begin(), e.end());
  // Both limits must hold: with a longest edge of 100, a shortest of 0.04 makes a triangle; with a
  // longest of 30 the second limit is 0.03 and the face stays a quadrilateral.
  if (mode == 0 && m < 0.05f && m < 0.001f * largest) mode = 1;
  if (mode == 1) {
    const auto replace = [&](std::size_t c) {
      x[c] = x[3];
      y[c] = y[3];
      z[c] = z[3];
      X[c] = X[3];
      Y[c] = Y[3];
      Z[c] = Z[3];
    };
    // The exact comparison works because m is a copy of one of these values. If edge 1-2 or 2-3
    // has collapsed, its second corner gives way to corner 4; the other two edges end at corner 4,
    // which the triangle leaves out anyway.
    if (e[0] == m) {
      replace(1);
    } else if (e[1] == m) {
      replace(2);
    }
    // A triangle is labelled at its centroid; izo is floored, while zo keeps the fraction.
    const float mx = (X[0] + X[1] + X[2]) / 3.0f, my = (Y[0] + Y[1] + Y[2]) / 3.0f, mz = (Z[0] + Z[1] + Z[2]) / 3.0f;
    out.ixo = fl(mx);
    out.iyo = fl(my);
    out.xo = static_cast<float>(out.ixo);
    out.yo = static_cast<float>(out.iyo);
    out.izo = fl(mz);
    out.zo = mz;
    return out;
  }
  out.iyo = fl((Y[0] + Y[1] + Y[2] + Y[3]) / 4.0f);
  const auto yo = static_cast<float>(out.iyo);
  out.yo = yo;
  // Flooring can push the row off a thin face: with rows 10.2 to 10.6 it becomes 10, below the
  // lowest corner, and the default izo of -1 reports no point.
  if (yo < *std::min_element(Y.begin(), Y.end()) || yo > *std::max_element(Y.begin(), Y.end())) return out;
  // Corner 1 the lowest (on a tie the leftmost), corners 2 and 4 ordered.
  std::size_t first = 0;
  for (std::size_t c = 1; c < 4; ++c) {
    if (Y[c] < Y[first] || (Y[c] == Y[first] && X[c] < X[first])) first = c;
  }
  // Rotating keeps the corners in order around the face, and the exchange of corners 2 and 4 only
  // reverses the direction, so the edges stay the same four sides.
  std::rotate(X.begin(), X.begin() + static_cast<std::ptrdiff_t>(first), X.end());
  std::rotate(Y.begin(), Y.begin() + static_cast<std::ptrdiff_t>(first), Y.end());
  std::rotate(Z.begin(), Z.begin() + static_cast<std::ptrdiff_t>(first), Z.end());
  if (Y[1] > Y[3] || (Y[1] == Y[3] && X[3] < X[1])) {
    std::swap(X[1], X[3]);
    std::swap(Y[1], Y[3]);
    std::swap(Z[1], Z[3]);
  }
  // Edges 0: 1-2, 1: 2-3, 2: 3-4, 3: 4-1.
  std::array<scan_edge, 4> edge{};
  for (std::size_t c = 0; c < 4; ++c) edge[c] = set_up(X[c], Y[c], X[(c + 1) % 4], Y[(c + 1) % 4]);
  int left = 0, right = 3;
  // Edges that part from a common corner have the smaller inverse slope on the left; edges that
  // close in on one have it on the right. The last two arguments give the left edge for each
  // outcome.
  const auto pick = [&](int a, int b, int left_when_a_smaller, int other) {
    left = edge[static_cast<std::size_t>(a)].inverse_slope < edge[static_cast<std::size_t>(b)].inverse_slope
               ? left_when_a_smaller
               : other;
    right = left == left_when_a_smaller ? other : left_when_a_smaller;
  };
  // Row beyond corner 3: it meets edges 3-4 and 4-1, which close in on corner 4.
  if (yo > Y[2]) {
    pick(3, 2, 2, 3);
  } else if (yo > Y[3]) {
    pick(1, 2, 2, 1);
  } else if (yo > Y[1]) {
    // The row crosses edges 2-3 and 4-1, but the slopes at corner 1 still tell on which side
    // corner 2 lies.
    pick(0, 3, 1, 3);
  } else {
    pick(0, 3, 0, 3);
  }
  float xl = span_start(edge[static_cast<std::size_t>(left)], yo);
  float xr = span_end(edge[static_cast<std::size_t>(right)], yo);
  // Swaps only when the ends are crossed by more than rounding, about 0.00005 at column 400; a
  // smaller overlap is closed to its mean below.
  if (xl - xr > 1.193e-7f * std::max(std::fabs(xl), std::fabs(xr))) {
    std::swap(left, right);
    xl = span_start(edge[static_cast<std::size_t>(left)], yo);
    xr = span_end(edge[static_cast<std::size_t>(right)], yo);
  }
  if (xl > xr) xl = xr = (xl + xr) / 2.0f;
  out.ixo = fl((xl + xr) / 2.0f);
  const auto xo = static_cast<float>(out.ixo);
  out.xo = xo;
  // Bilinear (s, t) where the row crosses an edge.
  const auto st = [&](int k, float& s, float& t) {
    const float q = edge[static_cast<std::size_t>(k)].reciprocal_dy;
    switch (k) {
      case 0: s = (yo - Y[0]) * q; t = 0.0f; break;
      case 1: s = 1.0f; t = (yo - Y[1]) * q; break;
      case 2: s = (Y[3] - yo) * q; t = 1.0f; break;
      default: s = 0.0f; t = (Y[0] - yo) * q; break;
    }
  };
  float sl = 0, tl = 0, sr = 0, tr = 0;
  st(left, sl, tl);
  st(right, sr, tr);
  float w = 0.5f;
  // w is the weight of the left crossing: from 10 to 13 the column is 11 and w = 2 / 3. Where
  // flooring moved the column outside the span, or the span has no width, the halves stay.
  if (xr - xl > tiny && xl <= xo && xo <= xr) w = std::clamp((xr - xo) / (xr - xl), 0.0f, 1.0f);
  const float s = w * sl + (1.0f - w) * sr, t = w * tl + (1.0f - w) * tr;
  const float d = (1 - s) * (1 - t) * Z[0] + s * (1 - t) * Z[1] + s * t * Z[2] + (1 - s) * t * Z[3];
  out.izo = static_cast<int32_t>(d);
  // A depth beyond the limit becomes -1, the mark for no point, and zo takes the same value.
  if (out.izo > eye_depth_limit) out.izo = -1;
  out.zo = static_cast<float>(out.izo);
  return out;
}

int32_t integer_text_width(int32_t n) {
  int32_t w = n < 0 ? 1 : 0;
  // Widened first, because the lowest int32_t has no positive counterpart; limit also grows past
  // 32 bits. For -120 the result is 1 + 3 = 4, and 0 has one digit.
  int64_t a = n < 0 ? -int64_t{n} : int64_t{n};
  int32_t digits = 1;
  for (int64_t limit = 10; digits < 10 && a >= limit; limit *= 10) ++digits;
  return w + digits;
}

int32_t unit_direction_2d(float& ux, float& uy, float x1, float y1, float x2, float y2, float len) {
  const float ex = x2 - x1, ey = y2 - y1;
  // Comparing squares needs no root, and coinciding points return here, before the division. With
  // len = 1, points (0, 0) and (3, 4) pass as 4 < 25 and give (0.6, 0.8).
  if (4.0f * len * len >= ex * ex + ey * ey) return 1;
  const float f = len / std::sqrt(ex * ex + ey * ey);
  ux = ex * f;
  uy = ey * f;
  return 0;
}

}  // namespace hf::graphics
