// A small node grid for the smoothing and interface kernels: coordinates and
// status words of ni x nj x nk nodes in vectors, seen as part_node_arrays.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part::testing {

// Keeps coordinates as float bit patterns in int32_t vectors, the word form that arrays() hands to
// the kernels. A test fills the grid with set or place, passes arrays() to a kernel and reads the
// result back through fx, fy and fz. The views refer to the vectors of this grid, so it has to
// outlive them. The counts must stay declared before the vectors, because the constructor sizes
// each vector from them.
struct node_grid {
    int32_t ni, nj, nk;
    std::vector<int32_t> x, y, z, status, boundary;

    node_grid(int32_t i, int32_t j, int32_t k, int32_t code = node_status::interpolated)
        : ni(i), nj(j), nk(k), x(size()), y(size()), z(size()), status(size(), code), boundary(size()) {}
    std::size_t size() const { return static_cast<std::size_t>(ni) * nj * nk; }
    part_node_arrays arrays() {
        return {real_words(x), real_words(y), real_words(z), status, boundary, ni, nj, nk};
    }
    // Indices start at 1 and i runs fastest: in a 5 x 5 x 1 grid node (3, 3, 1) is word 2 + 5 * 2
    // = 12. The caller keeps them within the counts.
    std::size_t at(int32_t i, int32_t j, int32_t k) const {
        return static_cast<std::size_t>((i - 1) + ni * ((j - 1) + nj * (k - 1)));
    }
    void set(int32_t i, int32_t j, int32_t k, float px, float py, float pz) {
        x[at(i, j, k)] = std::bit_cast<int32_t>(px);
        y[at(i, j, k)] = std::bit_cast<int32_t>(py);
        z[at(i, j, k)] = std::bit_cast<int32_t>(pz);
    }
    // Every node at f(i, j, k).
    void place(const std::function<std::array<float, 3>(int32_t, int32_t, int32_t)>& f) {
        for (int32_t k = 1; k <= nk; ++k)
            for (int32_t j = 1; j <= nj; ++j)
                for (int32_t i = 1; i <= ni; ++i) {
                    const auto p = f(i, j, k);
                    set(i, j, k, p[0], p[1], p[2]);
                }
    }
    float fx(int32_t i, int32_t j, int32_t k) const { return std::bit_cast<float>(x[at(i, j, k)]); }
    float fy(int32_t i, int32_t j, int32_t k) const { return std::bit_cast<float>(y[at(i, j, k)]); }
    float fz(int32_t i, int32_t j, int32_t k) const { return std::bit_cast<float>(z[at(i, j, k)]); }
};

}  // namespace hf::part::testing
