// Trimming grid arithmetic: padded parameter grids, point-array transforms,
// parameter normalisation and the masked cells' diagonal range.
#include "geometry/trimmed/trim_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

// Reads word k (from 0) as the bit pattern of a real; a numeric conversion of the integer word
// would give another value.
float real_at(std::span<const int32_t> w, int64_t k) { return std::bit_cast<float>(w[static_cast<std::size_t>(k)]); }

}  // namespace

void pad_parameter_grid(int32_t ni, int32_t nj, std::span<const double> u, std::span<const double> v,
                        std::span<double> pu, std::span<double> pv) {
  // The border formula reads the second node in from each side. With ni = 1 that node would itself
  // be a border node not yet filled.
  if (ni < 2 || nj < 2) return;
  const int64_t row = int64_t{ni} + 2;
  const auto need = static_cast<std::size_t>(row * (int64_t{nj} + 2));
  if (u.size() < static_cast<std::size_t>(ni) || v.size() < static_cast<std::size_t>(nj) || pu.size() < need ||
      pv.size() < need) {
    return;
  }
  const auto at = [row](int32_t i, int32_t j) { return static_cast<std::size_t>(int64_t{j} * row + i); };
  for (int32_t j = 1; j <= nj; ++j) {
    for (int32_t i = 1; i <= ni; ++i) {
      pu[at(i, j)] = u[static_cast<std::size_t>(i - 1)];
      pv[at(i, j)] = v[static_cast<std::size_t>(j - 1)];
    }
  }
  for (std::span<double> p : {pu, pv}) {
    const auto out = [&](int32_t i, int32_t j, int32_t i1, int32_t j1, int32_t i2, int32_t j2) {
      // This is P1 + 2 (P1 - P2): with U = 10, 12 at the first two nodes the border gets 30 - 24 =
      // 6, two spacings of 2 before 10.
      p[at(i, j)] = 3.0 * p[at(i1, j1)] - 2.0 * p[at(i2, j2)];
    };
    for (int32_t i = 1; i <= ni; ++i) {
      out(i, 0, i, 1, i, 2);
      out(i, nj + 1, i, nj, i, nj - 1);
    }
    for (int32_t j = 1; j <= nj; ++j) {
      out(0, j, 1, j, 2, j);
      out(ni + 1, j, ni, j, ni - 1, j);
    }
    // The corners read real nodes, as the sides above do, so the border values do not depend on
    // the order they are filled in.
    out(0, 0, 1, 1, 2, 2);
    out(ni + 1, 0, ni, 1, ni - 1, 2);
    out(0, nj + 1, 1, nj, 2, nj - 1);
    out(ni + 1, nj + 1, ni, nj, ni - 1, nj - 1);
  }
}

void transform_point_arrays(int64_t n, std::span<const float, 3> t, std::span<const float, 9> m,
                            std::span<int32_t> x, std::span<int32_t> y, std::span<int32_t> z) {
  // The shortest array limits the count, and a negative n leaves the loop unentered.
  const int64_t count = std::min<int64_t>({n, static_cast<int64_t>(x.size()), static_cast<int64_t>(y.size()),
                                           static_cast<int64_t>(z.size())});
  for (int64_t k = 0; k < count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // All three old coordinates are read before the first write, because each new coordinate needs
    // all of them.
    const float a = std::bit_cast<float>(x[i]), b = std::bit_cast<float>(y[i]), c = std::bit_cast<float>(z[i]);
    x[i] = std::bit_cast<int32_t>(m[0] * a + m[3] * b + m[6] * c + t[0]);
    y[i] = std::bit_cast<int32_t>(m[1] * a + m[4] * b + m[7] * c + t[1]);
    z[i] = std::bit_cast<int32_t>(m[2] * a + m[5] * b + m[8] * c + t[2]);
  }
}

bool scale_offset_arrays(std::span<int32_t> words, std::size_t out_u, std::size_t out_v, std::size_t in_u,
                         std::size_t in_v, int64_t n, double ua, double su, double va, double sv) {
  // This must come before the cast below, which would turn a negative n into a huge count.
  if (n <= 0) return true;
  const auto count = static_cast<std::size_t>(n);
  const std::size_t size = words.size();
  // A double takes two words and a real one, hence 2 n words for each input and n for each output.
  if (in_u + 2 * count > size || in_v + 2 * count > size || out_u + count > size || out_v + count > size) {
    return false;
  }
  // Going upwards, output k lands at out + k while the next input lies at in + 2k + 2, so with out
  // <= in no unread value of this pass is hit. The u pass finishes before v is read, so the u
  // output must also end at or before in_v.
  const auto pass = [&](std::size_t in, std::size_t out, double a0, double s) {
    for (std::size_t k = 0; k < count; ++k) {
      double value = 0.0;
      // The copy by bytes lets a double start at any word, even one not aligned for a double.
      std::memcpy(&value, words.data() + in + 2 * k, sizeof value);
      words[out + k] = std::bit_cast<int32_t>(static_cast<float>((value - a0) * s));
    }
  };
  pass(in_u, out_u, ua, su);
  pass(in_v, out_v, va, sv);
  return true;
}

void scale_offset_array(std::span<double> a, double a0, double sa) {
  for (double& value : a) value = (value - a0) * sa;
}

void masked_grid_diagonal_range(int32_t ni, int32_t nj, std::span<const int32_t> x, std::span<const int32_t> y,
                                std::span<const int32_t> z, std::span<const int32_t> mask, float& dmin,
                                float& dmax) {
  // The range starts reversed and holds squared lengths until the roots at the end, so the first
  // masked cell sets both limits.
  dmin = 3.16e18f;
  dmax = -3.16e18f;
  const int64_t points = int64_t{ni} * nj;
  const bool fits = ni >= 2 && nj >= 2 && static_cast<int64_t>(x.size()) >= points &&
                    static_cast<int64_t>(y.size()) >= points && static_cast<int64_t>(z.size()) >= points &&
                    static_cast<int64_t>(mask.size()) * 32 >= int64_t{ni - 1} * (nj - 1);
  if (fits) {
    const auto squared = [&](int64_t a, int64_t b) {
      const float dx = real_at(x, a) - real_at(x, b), dy = real_at(y, a) - real_at(y, b);
      const float dz = real_at(z, a) - real_at(z, b);
      return dx * dx + dy * dy + dz * dz;
    };
    for (int32_t i = 1; i < ni; ++i) {
      for (int32_t j = 1; j < nj; ++j) {
        if (run::get_packed_bit(mask, trimmed_cell_bit(i, j, nj)) == 0) continue;
        const int64_t p = int64_t{j - 1} * ni + i - 1;  // point (i, j) from 0
        // With ni = 4, cell (2, 1) has p = 1 and corners 1, 2, 5, 6: the diagonals are 1-6 and
        // 2-5.
        for (const float d : {squared(p, p + ni + 1), squared(p + 1, p + ni)}) {
          dmin = std::min(dmin, d);
          dmax = std::max(dmax, d);
        }
      }
    }
  }
  // The test keeps the negative start value of dmax away from the root when no cell was measured.
  dmin = dmin > 0.0f ? std::sqrt(dmin) : 0.0f;
  dmax = dmax > 0.0f ? std::sqrt(dmax) : 0.0f;
}

}  // namespace hf::geometry::trimmed
