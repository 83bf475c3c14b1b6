// Outline fill into a window pixel mask: vertices ordered by height, bands
// between successive vertex heights, the crossings of each band's active
// edges sorted and filled pairwise by the even-odd rule.
#include "ui/picking/pixel_mask.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/drawing.h"

namespace hf::ui {

namespace pixel_mask_detail {

// P(j): the j low bits set, j = 0..32.
constexpr uint32_t low_bits(int32_t j) { return j >= 32 ? 0xffffffffu : (1u << j) - 1u; }

// The integer part, truncated towards zero, of a value kept inside int32_t.
int32_t int_part(double v) {
  // Written as negated comparisons so that NaN, for which both comparisons are false, comes out as
  // -2000000000 instead of reaching the cast.
  if (!(v > -2.0e9)) return -2'000'000'000;
  if (!(v < 2.0e9)) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

}  // namespace pixel_mask_detail

int64_t lasso_work_size(int32_t w, int32_t h, int32_t n) {
  const int64_t r = (int64_t{std::max(w, 0)} + 31) / 32;
  return r * std::max(h, 0) + 5 * int64_t{std::max(n, 0)};
}

void heap_sort_index(std::span<const float> keys, std::span<int32_t> index, int32_t stride) {
  const auto key = [&](int32_t i) { return keys[static_cast<size_t>(i) * static_cast<size_t>(stride)]; };
  const auto less = [&](int32_t a, int32_t b) { return key(a) < key(b); };
  std::make_heap(index.begin(), index.end(), less);
  std::sort_heap(index.begin(), index.end(), less);
}

void set_mask_span(pixel_mask& mask, int32_t y, int32_t xa, int32_t xb) {
  using pixel_mask_detail::low_bits;
  if (y < 0 || y >= mask.height) return;
  // Clipping is to the whole words of the row, so bits from width to 32 R - 1 may be set;
  // pixel_mask::test answers false for those.
  xa = std::max(xa, 0);
  xb = std::min(xb, 32 * mask.row_words - 1);
  if (xb < xa) return;
  uint32_t* row = mask.words.data() + static_cast<size_t>(y) * static_cast<size_t>(mask.row_words);
  const int32_t b = xa % 32;
  int32_t k = xa / 32;
  const int32_t length = xb - xa + 1;
  if (b + length < 32) {
    row[k] |= low_bits(length) << b;
    return;
  }
  // From here the span reaches at least the end of its first word. For xa 30, xb 70 the first word
  // gets bits 30 and 31, rest is 41 + 30 - 32 = 39, the second word is filled and the third gets
  // its 7 low bits, pixels 64 to 70.
  row[k] |= ~low_bits(b);
  int32_t rest = length + b - 32;
  for (++k; rest >= 32; ++k, rest -= 32) row[k] = 0xffffffffu;
  if (rest > 0) row[k] |= low_bits(rest);
}

void fill_outline_mask(pixel_mask& mask, int32_t w, int32_t h, std::span<const float> points, int32_t n) {
  using pixel_mask_detail::int_part;
  mask.width = std::max(w, 0);
  mask.height = std::max(h, 0);
  mask.row_words = (mask.width + 31) / 32;
  mask.words.assign(static_cast<size_t>(mask.row_words) * static_cast<size_t>(mask.height), 0u);
  n = std::min<int32_t>(n, static_cast<int32_t>(points.size() / 2));
  if (n < 2 || mask.words.empty()) return;
  const auto px = [&](int32_t k) { return points[2 * static_cast<size_t>(k)]; };      // k from 0
  const auto py = [&](int32_t k) { return points[2 * static_cast<size_t>(k) + 1]; };
  std::vector<int32_t> by_y(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) by_y[static_cast<size_t>(k)] = k;
  // Starting one value in with stride 2 makes the y values the keys; by_y then lists the vertices
  // by height.
  heap_sort_index(points.subspan(1), by_y, 2);
  // Edge k joins points k and k + 1, k = 0..n-2.
  std::vector<float> slope(static_cast<size_t>(n), 0.0f);
  for (int32_t k = 0; k + 1 < n; ++k) {
    const float dx = px(k + 1) - px(k);
    const float dy = py(k + 1) - py(k);
    // A nearly level edge gets slope 0, so its crossing stays at the x of its first point instead
    // of being thrown far off by a tiny dy.
    slope[static_cast<size_t>(k)] = std::fabs(dy) > 0.0001f * std::fabs(dx) ? dx / dy : 0.0f;
  }
  std::vector<int32_t> active;
  std::vector<float> crossing;
  std::vector<int32_t> order;
  int32_t j = 0;
  float y_lo = py(by_y[0]);
  while (j < n) {
    while (j < n && py(by_y[static_cast<size_t>(j)]) == y_lo) ++j;
    if (j >= n) break;
    const float y_hi = py(by_y[static_cast<size_t>(j)]);
    active.clear();
    for (int32_t k = 0; k + 1 < n; ++k) {
      const float a = py(k), b = py(k + 1);
      // No vertex lies strictly inside a band, so an edge either spans it fully or has no part in
      // its interior. Level edges fail both tests because y_hi exceeds y_lo.
      if ((a <= y_lo && b >= y_hi) || (b <= y_lo && a >= y_hi)) active.push_back(k);
    }
    const float d = y_hi - y_lo;
    // Dividing by r + 1 makes each step shorter than one pixel, so no row of the band is missed. A
    // band 2.5 high gives r = 2 and lines at 0, 0.83, 1.67 and 2.5 above y_lo.
    const int32_t r = int_part(d);
    const float step = d / static_cast<float>(r + 1);
    const int32_t c = static_cast<int32_t>(active.size());
    crossing.resize(active.size());
    order.resize(active.size());
    for (int32_t i = 0; i <= r + 1 && c >= 2; ++i) {
      const float y = y_lo + static_cast<float>(i) * step;
      const int32_t row = int_part(y);
      for (int32_t e = 0; e < c; ++e) {
        const int32_t k = active[static_cast<size_t>(e)];
        crossing[static_cast<size_t>(e)] = (y - py(k)) * slope[static_cast<size_t>(k)] + px(k);
        order[static_cast<size_t>(e)] = e;
      }
      heap_sort_index(crossing, order, 1);
      // A closed outline crosses a band an even number of times. Sorted crossings 3, 10, 20 and 25
      // fill 3 to 10 and 20 to 25 and leave the gap between them unset.
      for (int32_t p = 0; p + 1 < c; p += 2) {
        set_mask_span(mask, row, int_part(crossing[static_cast<size_t>(order[static_cast<size_t>(p)])]),
                      int_part(crossing[static_cast<size_t>(order[static_cast<size_t>(p + 1)])]));
      }
    }
    y_lo = y_hi;
  }
}

void draw_pixel_mask(const pixel_mask& mask, int32_t ox, int32_t oy) {
  namespace pd = platform::draw;
  for_each_mask_run(mask, [&](int32_t xs, int32_t xe, int32_t y) {
    pd::start_polyline();
    pd::add_vertex_int({ox + xs, oy + y});
    pd::add_vertex_int({ox + xe, oy + y});
    pd::draw_polyline();
  });
}

}  // namespace hf::ui
