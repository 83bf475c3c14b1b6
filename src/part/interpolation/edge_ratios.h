// The part's recorded edge spacing ratios as the interpolation kernels read
// them: three real arrays (i-, j- and k-edges) over the reduced index counts,
// one value per reduced node, the ratio of successive element lengths along
// the reduced edge that starts there; 0 when none is recorded, -1.0 for an
// edge whose line the edge distribution has placed.
#pragma once

#include <cstdint>
#include <span>

namespace hf::part {

struct edge_ratio_arrays {
    std::span<const float> i, j, k;  // each nri x nrj x nrk, i fastest
    int32_t nri = 1, nrj = 1, nrk = 1;

    std::span<const float> of(int direction) const { return direction == 0 ? i : direction == 1 ? j : k; }

    // The value of direction (0 i, 1 j, 2 k) at reduced node (ri, rj, rk);
    // 0.0 (nothing recorded) for a node outside the counts or the array.
    float at(int direction, int32_t ri, int32_t rj, int32_t rk) const {
        if (ri < 1 || rj < 1 || rk < 1 || ri > nri || rj > nrj || rk > nrk) return 0.0F;
        const int64_t n = (ri - 1) + int64_t{nri} * ((rj - 1) + int64_t{nrj} * (rk - 1));
        const std::span<const float> values = of(direction);
        return n < static_cast<int64_t>(values.size()) ? values[static_cast<std::size_t>(n)] : 0.0F;
    }
};

}  // namespace hf::part
