// The layout of the fit results in the tail of the point set, read from the
// counts the tail carries, each checked against the words that hold it.
#include "geometry/fitting/fit_tail_layout.h"

#include <algorithm>
#include <bit>

#include "geometry/fitting/fit_sizes.h"
#include "geometry/fitting/point_set_record.h"

namespace hf::geometry {

namespace fit_tail_detail {

// Words of the surface record at start, or -1 when its header does not fit
// the words up to end.
int64_t fit_tail_surface_words(std::span<const int32_t> words, int64_t start, int64_t end) {
  if (start < 0 || start + 4 > end) return -1;
  const const_fit_surface_record s{words.subspan(static_cast<size_t>(start), static_cast<size_t>(end - start))};
  if (!is_valid_fit_surface_record(s)) return -1;
  const int64_t n = count_fit_work_words(s);
  return start + n <= end ? n : -1;
}

}  // namespace fit_tail_detail

fit_tail_layout locate_fit_tail(std::span<const int32_t> words) {
  using fit_tail_detail::fit_tail_surface_words;
  fit_tail_layout t;
  if (words.size() < 2 || words[1] < 0) return t;
  const int64_t length = words[0];
  const int64_t pos = point_set_words(words[1]);
  if (length <= 0 || pos + length > static_cast<int64_t>(words.size())) return t;
  const int64_t end = pos + length;
  if (length < 5) return t;
  const int32_t k = words[static_cast<size_t>(pos)];
  std::span<const int32_t> M = words.subspan(static_cast<size_t>(pos + 1), 4);
  if (k < 1 || k > 49 || std::any_of(M.begin(), M.end(), [k](int32_t m) { return m < 2 * (k + 1) || m > (1 << 24); }))
    return t;
  const int64_t R = boundary_curves_words(M, k);
  const int64_t s0_start = pos + 1 + R;
  const int64_t S0 = fit_tail_surface_words(words, s0_start, end);
  if (S0 < 0) return t;
  t.tail_start = pos;
  t.tail_length = length;
  t.degree = k;
  t.curves_start = pos + 1;
  t.curves_words = R;
  t.boundary_surface_start = s0_start;
  t.boundary_surface_words = S0;
  const int64_t s_start = s0_start + S0;
  if (s_start >= end) return t;
  const int64_t S = fit_tail_surface_words(words, s_start, end);
  if (S < 0 || s_start + S >= end) return t;
  const int64_t n = words[static_cast<size_t>(s_start + S)];
  const int64_t grid = s_start + S + 1 + 5 * n;
  if (n < 0 || grid + 2 > end) return t;
  const float g1 = std::bit_cast<float>(words[static_cast<size_t>(grid)]);
  const float g2 = std::bit_cast<float>(words[static_cast<size_t>(grid + 1)]);
  if (!(g1 >= 1 && g2 >= 1 && g1 < 1.0e6f && g2 < 1.0e6f)) return t;
  const int64_t G = fit_point_grid_words(g1, g2);
  if (grid + G > end) return t;
  t.fitted_surface_start = s_start;
  t.fitted_surface_words = S;
  t.interior_count = n;
  t.interior_points_start = s_start + S + 1;
  t.interior_parameters_start = s_start + S + 1 + 3 * n;
  t.grid_start = grid;
  t.grid_words = G;
  return t;
}

}  // namespace hf::geometry
