// Region node flags: the reset of quadratic mid-edge node status around a
// region that a pass is about to place again.
#include "part/interpolation/region_node_flags.h"

#include <algorithm>

namespace hf::part {
namespace {

constexpr int32_t fixed_code = -5;
constexpr int32_t lowest_reset_code = -13;  // codes at or below it are never reset

struct box_range {
    int32_t lo = 1, hi = 0;
};

// The shifted bounds of one direction: a shift that would leave 1..n is
// dropped, and the range is then kept inside 1..n.
box_range shifted_range(int32_t n, int32_t b1, int32_t d1, int32_t b2, int32_t d2) {
    box_range r{b1 + d1, b2 + d2};
    if (r.lo < 1) r.lo = b1;
    if (r.hi > n) r.hi = b2;
    r.lo = std::max(r.lo, 1);
    r.hi = std::min(r.hi, n);
    return r;
}

bool is_resettable(int32_t code, int32_t keep) {
    return code > lowest_reset_code && code != keep && code != fixed_code;
}

bool acts(const node_flag_settings& settings) {
    return settings.element_order != 1 && settings.region_skip_threshold != 0;
}

}  // namespace

void reset_region_node_flags(const node_flag_settings& settings, std::span<int32_t> status, int32_t ni, int32_t nj,
                             int32_t nk, int32_t keep, int32_t i1, int32_t di1, int32_t j1, int32_t dj1, int32_t k1,
                             int32_t dk1, int32_t i2, int32_t di2, int32_t j2, int32_t dj2, int32_t k2, int32_t dk2) {
    if (!acts(settings) || ni < 1 || nj < 1 || nk < 1) return;
    if (static_cast<int64_t>(status.size()) < int64_t{ni} * nj * nk) return;
    const box_range ri = shifted_range(ni, i1, di1, i2, di2);
    const box_range rj = shifted_range(nj, j1, dj1, j2, dj2);
    const box_range rk = shifted_range(nk, k1, dk1, k2, dk2);
    for (int32_t k = rk.lo; k <= rk.hi; ++k) {
        for (int32_t j = rj.lo; j <= rj.hi; ++j) {
            for (int32_t i = ri.lo; i <= ri.hi; ++i) {
                if ((i % 2) + (j % 2) + (k % 2) != 2) continue;
                int32_t& code = status[static_cast<std::size_t>((i - 1) + int64_t{ni} * ((j - 1) + int64_t{nj} * (k - 1)))];
                if (is_resettable(code, keep)) code = 0;
            }
        }
    }
}

void reset_region_node_flags_2d(const node_flag_settings& settings, std::span<int32_t> status, int32_t ni,
                                int32_t nj, int32_t keep, int32_t i1, int32_t di1, int32_t j1, int32_t dj1, int32_t i2,
                                int32_t di2, int32_t j2, int32_t dj2) {
    if (!acts(settings) || ni < 1 || nj < 1) return;
    if (static_cast<int64_t>(status.size()) < int64_t{ni} * nj) return;
    const box_range ri = shifted_range(ni, i1, di1, i2, di2);
    const box_range rj = shifted_range(nj, j1, dj1, j2, dj2);
    for (int32_t j = rj.lo; j <= rj.hi; ++j) {
        for (int32_t i = ri.lo; i <= ri.hi; ++i) {
            if ((i % 2) + (j % 2) != 1) continue;
            int32_t& code = status[static_cast<std::size_t>((i - 1) + int64_t{ni} * (j - 1))];
            if (is_resettable(code, keep)) code = 0;
        }
    }
}

}  // namespace hf::part
