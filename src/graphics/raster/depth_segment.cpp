// Screen edge records, the rows where an edge leaves a column, and segments
// drawn into the view image with the depth test (ties draw).
#include "graphics/raster/depth_segment.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hf::graphics {

// Sorts the edge into one of four kinds, then orders its ends. The slopes are taken before the
// exchange, which is harmless because both differences change sign together.
void setup_view_edge(float a1, float b1, float a2, float b2, view_edge& e) {
  const float da = a2 - a1;
  const float db = b2 - b1;
  e.column_slope = std::fabs(da) > negligible_ratio * std::fabs(db) ? db / da : 0.0f;
  // Ends in the same pixel column make kind 1 even if the edge slopes inside it: columns 5.1 and
  // 5.9 both truncate to 5.
  if (truncate_code(b1) == truncate_code(b2) || std::fabs(db) <= negligible_ratio) {
    e.kind = 1;
    if (std::fabs(db) > negligible_ratio) e.inverse_column_step = 1.0f / db;
    if (std::fabs(db) > negligible_ratio * std::fabs(da)) {
      e.row_slope = da / db;
    } else {
      // Stands in for a quotient that would divide by almost nothing; the sign keeps the direction
      // in which the rows run.
      e.row_slope = da >= 0.0f ? infinite_slope : -infinite_slope;
    }
  } else {
    e.inverse_column_step = 1.0f / db;
    if (std::fabs(da) > std::fabs(db)) {
      e.row_slope = da / db;
      // Here the intercept is the column at row 0, for kind 3 the row at column 0; kinds 1 and 4
      // leave the field as it was. From (2, 3) to (10, 7) the column slope is 0.5 and the
      // intercept 2.
      e.intercept = b1 - e.column_slope * a1;
      e.kind = 2;
    } else if (std::fabs(da) < negligible_ratio * std::fabs(db)) {
      e.row_slope = 0.0f;
      e.kind = 4;
    } else {
      e.row_slope = da / db;
      e.intercept = a1 - e.row_slope * b1;
      e.kind = 3;
    }
  }
  const bool by_row = e.kind <= 2;
  const bool swap = by_row ? a2 < a1 : b2 < b1;
  if (swap) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  e.first_row_real = a1;
  e.last_row_real = a2;
  e.first_row = truncate_code(a1);
  e.first_column = truncate_code(b1);
  e.last_row = truncate_code(a2);
  e.last_column = truncate_code(b2);
}

int32_t column_at_row(const view_edge& e, int32_t r) {
  return truncate_code(static_cast<float>(r) * e.column_slope + e.intercept);
}

// Going down means towards smaller rows, and the result is the first row no longer in column s.
// For the edge (2, 3) to (10, 7) and column 5, the start is row 6, still in column 5, so the loop
// returns 5; edge_limit_up returns 8, leaving rows 6 and 7 between.
int32_t edge_limit_down(const view_edge& e, int32_t s, float end_row_real) {
  const auto sf = static_cast<float>(s);
  if (e.kind == 2) {
    if (s == e.first_column) return e.first_row - 1;
    int32_t start = 0;
    if (s == e.last_column) {
      start = e.last_row - 1;
    } else if (e.column_slope > 0.0f) {
      start = truncate_code((sf - e.intercept) * e.row_slope);
    } else {
      // On a falling slope the edge meets the border with column s + 1 at the smaller row, hence
      // the added 1.
      start = truncate_code((sf + 1.0f - e.intercept) * e.row_slope);
    }
    // Each step lowers the limit by one: at most the edge's row span.
    for (;;) {
      const int32_t limit = std::max(start, e.first_row - 1);
      if (column_at_row(e, limit) != s || limit < e.first_row) return limit;
      start = limit - 1;
    }
  }
  if (e.kind == 3) {
    if (s == e.last_column) {
      if (e.column_slope < 0.0f) return e.last_row - 1;
      // The last column can hold two pixels, the end's own and the one computed at the whole
      // column. With row slope 0.5, intercept 3.6 and last row 9 in column 10, the line gives 8.6,
      // so row 8 belongs to the edge too and the limit is 7.
      return static_cast<float>(e.last_row) <= sf * e.row_slope + e.intercept ? e.last_row - 1 : e.last_row - 2;
    }
    if (s == e.first_column) return e.first_row - 1;
    return truncate_code(sf * e.row_slope + e.intercept) - 1;
  }
  return truncate_code(end_row_real) - 1;
}

int32_t edge_limit_up(const view_edge& e, int32_t s, float end_row_real) {
  const auto sf = static_cast<float>(s);
  if (e.kind == 2) {
    int32_t start = 0;
    if (s == e.last_column) {
      start = e.last_row + 1;
    } else if (s == e.first_column) {
      start = e.first_row + 1;
    } else if (e.column_slope > 0.0f) {
      start = truncate_code((sf + 1.0f - e.intercept) * e.row_slope);
    } else {
      start = truncate_code((sf - e.intercept) * e.row_slope);
    }
    for (;;) {
      // Capping at one past the last row ends the loop, since start grows with each turn.
      const int32_t limit = std::min(start, e.last_row + 1);
      if (column_at_row(e, limit) != s || limit > e.last_row) return limit;
      start = limit + 1;
    }
  }
  if (e.kind == 3) {
    if (s == e.last_column) {
      if (e.column_slope > 0.0f) return e.last_row + 1;
      return static_cast<float>(e.last_row + 1) > sf * e.row_slope + e.intercept ? e.last_row + 1 : e.last_row + 2;
    }
    if (s == e.first_column) return e.first_row + 1;
    return truncate_code(sf * e.row_slope + e.intercept) + 1;
  }
  return truncate_code(end_row_real) + 1;
}

void draw_depth_segment(const view_raster& v, const render_image_state& im, float a1, float b1, float z1, float a2,
                        float b2, float z2, int32_t kind, float column_slope, float intercept, float row_slope) {
  const bool by_row = kind == 1 || kind == 2;
  // The second given end comes first on a tie.
  if (by_row ? a1 >= a2 : b1 >= b2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
    std::swap(z1, z2);
  }
  const int32_t r1 = truncate_code(a1), r2 = truncate_code(a2);
  const int32_t c1 = truncate_code(b1), c2 = truncate_code(b2);
  if (std::min(r1, r2) >= v.height || std::max(r1, r2) < 0 || std::min(c1, c2) >= v.width || std::max(c1, c2) < 0)
    return;
  const auto plot = [&](int32_t row, int32_t column, int32_t code) {
    if (!pass_depth(v, row, column, code)) return false;
    put_placed_pixel(v, im, im.line_pixel_values, row, column);
    return true;
  };
  if (kind == 1 && r1 == r2 && c1 == c2) {
    if (z1 >= static_cast<float>(v.depth_limit) && z2 >= static_cast<float>(v.depth_limit)) return;
    // A segment within one pixel takes the larger of its two depths, held to at most 32761.
    plot(r1, c1, truncate_code(std::min(32761.0f, std::max(z1, z2))));
    return;
  }
  // s: stepped axis, t: the other one.
  const int32_t s1 = by_row ? r1 : c1, s2 = by_row ? r2 : c2;
  const int32_t t1 = by_row ? c1 : r1, t2 = by_row ? c2 : r2;
  const int32_t n = by_row ? v.height : v.width, m = by_row ? v.width : v.height;
  const float u1 = by_row ? a1 : b1, u2 = by_row ? a2 : b2;
  // Tests only t, because callers have already found s inside the raster. The negated comparison
  // also rejects a depth that is not a number.
  const auto end_pixel = [&](int32_t s, int32_t t, float z) {
    if (t < 0 || t >= m || !(z < static_cast<float>(v.depth_limit))) return false;
    return by_row ? plot(s, t, truncate_code(z)) : plot(t, s, truncate_code(z));
  };
  const auto other = [&](int32_t s) {
    const auto sf = static_cast<float>(s);
    switch (kind) {
      case 1: return c1 >= 0 && c1 < v.width ? c1 : c2;
      case 4: return r1 >= 0 && r1 < v.height ? r1 : r2;
      case 2: return truncate_code(sf * column_slope + intercept);
      default: return truncate_code(sf * row_slope + intercept);
    }
  };
  int32_t first = std::max(s1, 0);
  int32_t last = std::min(n - 1, s2);
  bool first_drawn = false;
  if (first == s1) {
    first_drawn = end_pixel(s1, t1, z1);
    // Steps past the first end even when its pixel failed the depth test, so it is not tried
    // twice.
    ++first;
  }
  if (last == s2) {
    end_pixel(s2, t2, z2);
    if (kind == 1 || kind == 4 || other(s2) == t2) --last;
  }
  if (first > last) return;
  const float span = u2 - u1;
  const float step = span != 0.0f ? (z2 - z1) / span : 0.0f;
  const auto uf = static_cast<float>(first);
  // Depth at the whole-numbered start, weighted from the unrounded ends. With u from 2.5 to 6.5
  // and z from 100 to 140, first is 3 and z starts at 105, then grows by 10 a step.
  float z = span != 0.0f ? ((u2 - uf) * z1 + (uf - u1) * z2) / span : z1;
  // z advances in the loop header so that skipped pixels still move the depth along.
  for (int32_t s = first; s <= last; ++s, z += step) {
    const int32_t t = other(s);
    if (t < 0 || t >= m || !(z < static_cast<float>(v.depth_limit))) continue;
    const bool drawn = by_row ? plot(s, t, truncate_code(z)) : plot(t, s, truncate_code(z));
    // Joins the first end to the line when the line starts two steps on.
    if (drawn && s == s1 + 2 && first_drawn && (kind == 2 || kind == 3)) {
      // This pixel is written without pass_depth, so it fills the gap even if its own test failed
      // one step earlier.
      const int32_t tj = other(s1 + 1);
      const int32_t row = by_row ? s1 + 1 : tj, column = by_row ? tj : s1 + 1;
      if (v.inside(row, column)) put_placed_pixel(v, im, im.line_pixel_values, row, column);
    }
  }
}

}  // namespace hf::graphics
