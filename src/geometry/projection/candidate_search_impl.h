// The ring search template of candidate_search.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/projection/candidate_search.h"

namespace hf::geometry {

// The gap along one axis between v and the cell [low, low + h], computed as
// box_distance computes it.
inline float axis_gap(float v, float low, float h) {
  if (v < low) return low - v;
  if (v > low + h) return v - low - h;
  return 0.0f;
}

// The cells [a, b] of a row (within [lo, hi]) whose distance from the point,
// with dyz2 the square of the row's y and z part, is surely within r_in;
// a > b when there are none.
inline void inner_run(float v, float low, float h, float r_in, float dyz2, int32_t lo, int32_t hi, int32_t& a,
                      int32_t& b) {
  a = 1;
  b = 0;
  if (!(r_in > 0.0f) || !(h > 0.0f)) return;
  const double x2 = static_cast<double>(r_in) * r_in - dyz2;
  if (!(x2 > 0.0)) return;
  const double x = std::sqrt(x2);
  const double from = std::ceil((static_cast<double>(v) - x - low) / h - 1.0) + 1.0;
  const double to = std::floor((static_cast<double>(v) + x - low) / h) - 1.0;
  if (!(from <= to)) return;
  a = static_cast<int32_t>(std::clamp(from, static_cast<double>(lo), static_cast<double>(hi) + 1.0));
  b = static_cast<int32_t>(std::clamp(to, static_cast<double>(lo) - 1.0, static_cast<double>(hi)));
}

template <class OnPoint, class OnPatch, class PointBound>
ring_result ring_search(const search_point& p, const search_table& t, const ring_parameters& rp, OnPoint on_point,
                        OnPatch on_patch, PointBound point_bound) {
  const search_point extent{t.high[0] - t.low[0], t.high[1] - t.low[1], t.high[2] - t.low[2]};
  float tol = 0.05001f * rp.w;
  if (rp.cap_tol_by_h) tol = std::min(tol, t.h);
  const float dmin = box_distance(p, t.low, extent);
  if (dmin - tol > rp.reach) return ring_result::out_of_reach;
  const float dmax = farthest_box_distance(p, t.low, extent);
  // A zero tolerance (every edge of length 0) would never widen the rings.
  float inc = tol > 0.0f ? tol : (t.h > 0.0f ? t.h : 1.0f);
  float r = dmin, r_prev = -1.0f;
  bool found = false, extra_taken = false;
  const float inv_h = 1.0f / t.h;
  float scale = t.h;
  for (std::size_t k = 0; k < 3; ++k) scale = std::max({scale, std::fabs(p[k]), std::fabs(t.low[k]), std::fabs(t.high[k])});
  const auto clamp_cell = [](int64_t c, int32_t n) { return static_cast<int32_t>(std::clamp<int64_t>(c, 0, n - 1)); };
  const auto cell_index = [](float v) {
    if (!(v > -1.0e18f)) return int64_t{-1};
    if (!(v < 1.0e18f)) return int64_t{1'000'000'000};
    return static_cast<int64_t>(v);
  };
  for (;;) {
    r += inc;
    inc *= rp.growth;
    std::array<int32_t, 3> lo{}, hi{};
    for (std::size_t k = 0; k < 3; ++k) {
      const int32_t n = t.cells[k];
      if (p[k] < t.low[k]) {
        lo[k] = 0;
        hi[k] = clamp_cell(cell_index((p[k] + r - t.low[k]) * inv_h + 0.01f), n);
      } else if (p[k] > t.high[k]) {
        lo[k] = clamp_cell(cell_index((p[k] - r - t.low[k]) * inv_h - 0.01f), n);
        hi[k] = n - 1;
      } else {
        lo[k] = clamp_cell(cell_index((p[k] - r - t.low[k]) * inv_h - 0.01f), n);
        hi[k] = clamp_cell(cell_index((p[k] + r - t.low[k]) * inv_h + 0.01f), n);
      }
    }
    // Only the cells with r_prev < dc <= r are visited, in z, y, x order. A
    // plane or row whose z (and y) part alone puts dc beyond r is passed over
    // (float sums of squares only grow as terms are added), and in each row
    // the run of cells surely within r_prev, by a margin far above rounding,
    // is passed over too; every other cell takes the exact test.
    const float margin = 1.0e-5f * (scale + std::fabs(r_prev));
    // The cells of the ring are taken in batches: their table words and
    // then their entry lists are fetched ahead for the whole batch, since on
    // a large table each is a miss of its own; the entries are then read in
    // the order of the cells.
    struct ring_cell {
      int64_t c;
      float dc;
      int32_t first, end;
    };
    std::array<ring_cell, 64> batch;
    std::size_t held = 0;
    const auto take_batch = [&] {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < held; ++i) {
        ring_cell& cell = batch[i];
        cell.first = t.table[static_cast<std::size_t>(cell.c)];
        cell.end = t.table[static_cast<std::size_t>(cell.c + 1)];
        if (cell.first == cell.end) continue;
        __builtin_prefetch(&t.entries[static_cast<std::size_t>(cell.end - 2)]);
        batch[kept++] = cell;
      }
      for (std::size_t i = 0; i < kept; ++i) {
        const ring_cell& cell = batch[i];
        // A cell lists its points before its patches. When every point
        // of the cell lies beyond the bound (by the margin, which covers
        // the rounding of the cell box and of the squared distances),
        // only the patches are read.
        int32_t e0 = cell.first;
        if (const float gap = cell.dc - margin; gap > 0.0f && gap * gap > 1.000001f * point_bound()) {
          e0 = cell.end;
          while (e0 > cell.first && t.entries[static_cast<std::size_t>(e0 - 2)] <= 0) --e0;
        }
        for (int32_t e = e0; e < cell.end; ++e) {
          const int32_t entry = t.entries[static_cast<std::size_t>(e - 1)];
          if (entry > 0 ? on_point(entry) : on_patch(-entry)) found = true;
        }
      }
      held = 0;
    };
    for (int32_t iz = lo[2]; iz <= hi[2]; ++iz) {
      const float dz = axis_gap(p[2], t.low[2] + static_cast<float>(iz) * t.h, t.h);
      const float dz2 = dz * dz;
      if (std::sqrt(dz2) > r) continue;
      for (int32_t iy = lo[1]; iy <= hi[1]; ++iy) {
        const float dy = axis_gap(p[1], t.low[1] + static_cast<float>(iy) * t.h, t.h);
        const float dy2 = dy * dy;
        const float dyz2 = dy2 + dz2;
        if (std::sqrt(dyz2) > r) continue;
        int32_t skip_lo = 1, skip_hi = 0;
        inner_run(p[0], t.low[0], t.h, r_prev - margin, dyz2, lo[0], hi[0], skip_lo, skip_hi);
        const int64_t row = int64_t{t.cells[0]} * (iy + int64_t{t.cells[1]} * iz);
        for (int32_t ix = lo[0]; ix <= hi[0]; ++ix) {
          if (ix == skip_lo && skip_lo <= skip_hi) {
            ix = skip_hi;
            continue;
          }
          // box_distance of the cell, its sum taken in the same order.
          const float dx = axis_gap(p[0], t.low[0] + static_cast<float>(ix) * t.h, t.h);
          const float s2 = dx * dx + dy2 + dz2;
          const float dc = s2 > 0.0f ? std::sqrt(s2) : 0.0f;
          if (!(r_prev < dc && dc <= r)) continue;
          const int64_t c = ix + row;
          __builtin_prefetch(&t.table[static_cast<std::size_t>(c)]);
          batch[held++] = {c, dc, 0, 0};
          if (held == batch.size()) take_batch();
        }
      }
    }
    take_batch();
    r_prev = r;
    if (!found) {
      if (r < dmax) continue;
      return ring_result::exhausted;
    }
    if (extra_taken) return ring_result::found;
    extra_taken = true;
    inc = rp.extra_inc_is_max ? std::max(inc, rp.extra_inc_factor * t.h) : rp.extra_inc_factor * t.h;
  }
}

}  // namespace hf::geometry
