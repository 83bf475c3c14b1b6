// The ring search template of candidate_search.h.
#pragma once

#include <algorithm>
#include <cmath>

namespace hf::geometry {

template <class OnPoint, class OnPatch>
ring_result ring_search(const search_point& p, const search_table& t, const ring_parameters& rp, OnPoint on_point,
                        OnPatch on_patch) {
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
    for (int32_t iz = lo[2]; iz <= hi[2]; ++iz) {
      for (int32_t iy = lo[1]; iy <= hi[1]; ++iy) {
        for (int32_t ix = lo[0]; ix <= hi[0]; ++ix) {
          const int64_t c = ix + int64_t{t.cells[0]} * (iy + int64_t{t.cells[1]} * iz);
          const int32_t first = t.table[static_cast<std::size_t>(c)];
          const int32_t end = t.table[static_cast<std::size_t>(c + 1)];
          if (first == end) continue;
          const search_point cell_low{t.low[0] + static_cast<float>(ix) * t.h, t.low[1] + static_cast<float>(iy) * t.h,
                                      t.low[2] + static_cast<float>(iz) * t.h};
          const float dc = box_distance(p, cell_low, {t.h, t.h, t.h});
          if (!(r_prev < dc && dc <= r)) continue;
          for (int32_t e = first; e < end; ++e) {
            const int32_t entry = t.entries[static_cast<std::size_t>(e - 1)];
            if (entry > 0 ? on_point(entry) : on_patch(-entry)) found = true;
          }
        }
      }
    }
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
