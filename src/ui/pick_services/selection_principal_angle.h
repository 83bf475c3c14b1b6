// Principal direction of the selected regions on the screen: the nodes of the
// regions selected in the index-space window are projected to the screen, their
// second moments about the pointer are summed, and the angle of the principal
// axis, pointing towards the nodes, is returned for the picking actions.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <type_traits>

namespace hf::ui {

// One selected region: reduced indices imin, jmin, kmin, imax, jmax, kmax.
using selection_region = std::array<int32_t, 6>;

// The current part's nodes as the selection reads them.
struct selection_nodes {
    // Coordinates per full node (radius, angle in radians and z for a
    // cylindrical part), node n at entry n - 1.
    std::span<const float> x, y, z;
    // The node status words; -19 to -13 mark a node without coordinates.
    std::span<const int32_t> status;
    bool cylindrical = false;
    // Reduced index r of each direction to its full index (entry r - 1); 0 for
    // a reduced index without nodes. A sign is a mark: the magnitude counts.
    std::array<std::span<const int32_t>, 3> full_index;
    // Full index counts of i and j: node I + (J - 1) NI + (K - 1) NI NJ.
    int32_t ni = 0, nj = 0;
};

// A node's position on the screen in normalised coordinates of the physical
// window (after any screen shift of the view).
struct screen_position {
    float u = 0, v = 0;
};

// Sums over the projected nodes, relative to the reference point.
struct selection_moments {
    std::array<float, 4> moments{};  // Sxx, Sxy, Sxy, Syy
    float sum_x = 0, sum_y = 0;
};

namespace selection_detail {

inline bool has_no_coordinates(int32_t status) { return status >= -19 && status <= -13; }

inline int32_t full_index_of(std::span<const int32_t> map, int32_t reduced) {
    if (reduced < 1 || static_cast<std::size_t>(reduced) > map.size()) return 0;
    const int32_t f = map[static_cast<std::size_t>(reduced - 1)];
    return f < 0 ? -f : f;
}

}  // namespace selection_detail

// Sums the moments of the nodes of `regions` about (x, y). `corner_code(i, j,
// k)` gives the corner attribute code of reduced indices i, j, k (a node of
// code 0 is skipped); `project(x, y, z)` gives a screen_position. Returns 1,
// or 0 as soon as a node without coordinates is met (also a node outside the
// arrays); the sums are then partial.
template <class CornerCode, class Project>
int32_t sum_selection_moments(const selection_nodes& nodes, std::span<const selection_region> regions,
                              const CornerCode& corner_code, const Project& project, float x, float y,
                              selection_moments& sums) {
    using selection_detail::full_index_of;
    // Each row of i is summed relative to the reference point in float, and
    // the rows are added up in double, so long selections keep their digits.
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    const auto store = [&] {
        sums.sum_x = static_cast<float>(sx);
        sums.sum_y = static_cast<float>(sy);
        sums.moments = {static_cast<float>(sxx), static_cast<float>(sxy), static_cast<float>(sxy),
                        static_cast<float>(syy)};
    };
    const std::size_t node_count =
        std::min({nodes.x.size(), nodes.y.size(), nodes.z.size(), nodes.status.size()});
    const int64_t ni = nodes.ni, nij = int64_t{nodes.ni} * nodes.nj;
    const auto sum_row = [&](const selection_region& r, int32_t j, int32_t k, int64_t row, auto cylindrical) {
        float rx = 0, ry = 0, rxx = 0, ryy = 0, rxy = 0;
        for (int32_t i = r[0]; i <= r[3]; ++i) {
            const int32_t f = full_index_of(nodes.full_index[0], i);
            if (f == 0) continue;
            const int64_t n = row + f;  // node number, from 1
            if (n < 1 || static_cast<uint64_t>(n) > node_count ||
                selection_detail::has_no_coordinates(nodes.status[static_cast<std::size_t>(n - 1)])) {
                return false;
            }
            if (corner_code(i, j, k) == 0) continue;
            const auto e = static_cast<std::size_t>(n - 1);
            float px = nodes.x[e], py = nodes.y[e];
            if constexpr (decltype(cylindrical)::value) {
                px = nodes.x[e] * std::cos(nodes.y[e]);
                py = nodes.x[e] * std::sin(nodes.y[e]);
            }
            const screen_position s = project(px, py, nodes.z[e]);
            const float u = s.u - x, v = s.v - y;
            rx += u;
            ry += v;
            rxx += u * u;
            ryy += v * v;
            rxy += u * v;
        }
        sx += rx;
        sy += ry;
        sxx += rxx;
        syy += ryy;
        sxy += rxy;
        return true;
    };
    for (const selection_region& r : regions) {
        for (int32_t k = r[2]; k <= r[5]; ++k) {
            const int32_t kf = full_index_of(nodes.full_index[2], k);
            if (kf == 0) continue;
            for (int32_t j = r[1]; j <= r[4]; ++j) {
                const int32_t jf = full_index_of(nodes.full_index[1], j);
                if (jf == 0) continue;
                const int64_t row = (jf - 1) * ni + (kf - 1) * nij;
                const bool ok = nodes.cylindrical ? sum_row(r, j, k, row, std::true_type{})
                                                  : sum_row(r, j, k, row, std::false_type{});
                if (!ok) {
                    store();
                    return 0;
                }
            }
        }
    }
    store();
    return 1;
}

// The angle in degrees (-180 to 180) of the principal axis of the moments,
// oriented so that it points towards the nodes' mean. Moments that give no
// direction (a single node at the reference point, no nodes) give 0.
float principal_axis_angle(const selection_moments& sums);

// The principal direction of the selection seen from the pointer (x, y):
// result 1 with `angle` set, or 0 when a node of the selection has no
// coordinates (angle 0).
template <class CornerCode, class Project>
int32_t selection_principal_angle(const selection_nodes& nodes, std::span<const selection_region> regions,
                                  const CornerCode& corner_code, const Project& project, float x, float y,
                                  float& angle) {
    selection_moments sums;
    angle = 0;
    if (sum_selection_moments(nodes, regions, corner_code, project, x, y, sums) == 0) return 0;
    angle = principal_axis_angle(sums);
    return 1;
}

}  // namespace hf::ui
