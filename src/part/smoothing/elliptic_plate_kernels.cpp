// The control functions and the sweep of an elliptic region of a plate or
// disk part.
#include "part/smoothing/elliptic_plate_kernels.h"
#include "part/smoothing/smoothing_kernel_constants.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hf::part {
namespace {

// The squared Cartesian length from node (i, j) to (i + di, j + dj).
float squared_step(const coordinate_frame& frame, const part_node_arrays& nodes, int32_t i, int32_t j, int32_t di,
                   int32_t dj, double tol) {
    // The length stays squared because spacing_ratio expects squared lengths; a result of 0 there
    // turns into the gap marker.
    double dx = 0.0, dy = 0.0;
    node_difference_vector_2d(frame, nodes, i, j, di, dj, dx, dy, tol);
    return static_cast<float>(dx * dx + dy * dy);
}

bool is_disk(const coordinate_frame& frame) { return frame.kind == part_coordinate_kind::cylindrical; }

}  // namespace

void elliptic_face_controls_2d(const coordinate_frame& frame, const part_node_arrays& nodes,
                               const region_bound_block& b, const plate_controls& c, float h, int32_t s) {
    std::fill(c.p.begin(), c.p.end(), 0.0F);
    std::fill(c.q.begin(), c.q.end(), 0.0F);
    const int32_t imin = b[0], jmin = b[1], imax = b[3], jmax = b[4];
    // A region outside the node arrays leaves both control functions at 0; the sweep returns on
    // the same test.
    if (imin < 1 || jmin < 1 || imax > nodes.ni || jmax > nodes.nj) return;
    const double tol = static_cast<double>(h) * noise_factor;
    for (const int32_t j : {jmin, jmax}) {
        // The two end nodes are left out because each has an interval on one side only.
        for (int32_t i = imin + s; i <= imax - s; i += s) {
            // The interval before the node comes first, so P is positive where the spacing shrinks
            // along i. Lengths 2 then 1 give 1/4 ln 4, about 0.35. On a straight line with
            // neighbours at 0 and 3 the sweep's weighting then puts the node at about 2.02, close
            // to its place at 2.
            c.at_p(i, j) = spacing_ratio(squared_step(frame, nodes, i - s, j, s, 0, tol),
                                         squared_step(frame, nodes, i, j, s, 0, tol));
        }
        // Markers have to be gone before the blend below, or their 10000 would be mixed into the
        // interior.
        fill_marker_run_line([&](int32_t i) -> float& { return c.at_p(i, j); }, imin + s, imax - s, control_marker);
    }
    for (const int32_t i : {imin, imax}) {
        for (int32_t j = jmin + s; j <= jmax - s; j += s) {
            c.at_q(i, j) = spacing_ratio(squared_step(frame, nodes, i, j - s, 0, s, tol),
                                         squared_step(frame, nodes, i, j, 0, s, tol));
        }
        fill_marker_run_line([&](int32_t j) -> float& { return c.at_q(i, j); }, jmin + s, jmax - s, control_marker);
    }
    for (int32_t j = jmin + s; j <= jmax - s; j += s) {
        for (int32_t i = imin + s; i <= imax - s; i += s) {
            // The blend runs on index fractions, not on distances. With jmin 1 and jmax 5, row 2
            // has tj = 0.25 and takes three quarters of P from jmin and one quarter from jmax. The
            // edge entries it reads are never overwritten by this loop.
            const float tj = static_cast<float>(j - jmin) / static_cast<float>(jmax - jmin);
            const float ti = static_cast<float>(i - imin) / static_cast<float>(imax - imin);
            c.at_p(i, j) = (1 - tj) * c.at_p(i, jmin) + tj * c.at_p(i, jmax);
            c.at_q(i, j) = (1 - ti) * c.at_q(imin, j) + ti * c.at_q(imax, j);
        }
    }
}

void elliptic_face_sweep_2d(const coordinate_frame& frame, const part_node_arrays& nodes, const region_bound_block& b,
                            const coordinate_copy& src, const coordinate_copy& dst, const plate_controls& c, float w,
                            int32_t s) {
    if (b[0] < 1 || b[1] < 1 || b[3] > nodes.ni || b[4] > nodes.nj) return;
    // The ring NE, N, NW, W, SW, S, SE, E as (i, j) offsets, then the centre.
    constexpr std::array<std::array<int32_t, 2>, 9> ring{
        {{1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {0, 0}}};
    constexpr std::size_t ne = 0, north = 1, nw = 2, west = 3, sw = 4, south = 5, se = 6, east = 7, centre = 8;
    for (int32_t j = b[1] + s; j <= b[4] - s; j += s) {
        for (int32_t i = b[0] + s; i <= b[3] - s; i += s) {
            const std::size_t n0 = nodes.node_position(i, j, 1);
            // A skipped node gets no entry in dst, so both copies must already agree there before
            // the first sweep.
            if (nodes.status[n0] == node_status::fixed) continue;
            std::array<point3, 9> stored{}, cart{};
            for (std::size_t m = 0; m < ring.size(); ++m) {
                // Every stencil value comes from src, never from dst, so the result does not
                // depend on the order in which nodes are visited.
                const std::size_t n = nodes.node_position(i + ring[m][0] * s, j + ring[m][1] * s, 1);
                stored[m] = {src.x[n], src.y[n], 0.0F};
                cart[m] = is_disk(frame) ? to_cartesian(frame, stored[m]) : stored[m];
            }
            const point3& C = cart[centre];
            std::array<float, 8> du{}, dv{};
            for (std::size_t m = 0; m < 8; ++m) {
                du[m] = cart[m][0] - C[0];
                dv[m] = cart[m][1] - C[1];
            }
            // Central differences per step along i (xu, xv) and along j (eu, ev). alpha weighs the
            // i neighbours and gamma the j neighbours.
            const float xu = 0.5F * (du[east] - du[west]), xv = 0.5F * (dv[east] - dv[west]);
            const float eu = 0.5F * (du[north] - du[south]), ev = 0.5F * (dv[north] - dv[south]);
            const float alpha = eu * eu + ev * ev, gamma = xu * xu + xv * xv;
            // Half the metric cross term: the mixed derivative's quarter and the equation's factor
            // 2 are folded in here, so the corner sum below needs the common factor f alone.
            const float beta2 = 0.5F * (xu * eu + xv * ev);
            const float sum = alpha + gamma;
            const float sum_abs = std::fabs(sum);
            point3 result{};
            // The test also holds when all differences are 0, since 0 >= 0, so the division by sum
            // below is never reached with sum at 0. The fallback averages stored coordinates,
            // which is why it skips the conversion back.
            if (degeneracy_factor * std::fabs(gamma) >= sum_abs || degeneracy_factor * std::fabs(beta2) >= sum_abs ||
                degeneracy_factor * std::fabs(alpha) >= sum_abs) {
                for (std::size_t k = 0; k < 2; ++k) {
                    float total = 0.0F;
                    for (std::size_t m = 0; m < 8; ++m) total += stored[m][k];
                    result[k] = (1 - w) * stored[centre][k] + (w * neighbour_weight) * total;
                }
            } else {
                const float f = 0.5F / sum;
                const float p = c.at_p(i, j), q = c.at_q(i, j);
                point3 target{};
                for (std::size_t k = 0; k < 2; ++k) {
                    target[k] = alpha * f * ((1 + p) * cart[east][k] + (1 - p) * cart[west][k]) +
                                gamma * f * ((1 + q) * cart[north][k] + (1 - q) * cart[south][k]) -
                                beta2 * f * (cart[ne][k] - cart[nw][k] + cart[sw][k] - cart[se][k]);
                }
                float omega = w;
                // Each round tries C + omega * (target - C) and shortens the move while the fold
                // test fails. After max_reductions rounds the last shortened position is taken as
                // it is.
                for (int reductions = 0;; ++reductions) {
                    for (std::size_t k = 0; k < 2; ++k) result[k] = omega * target[k] + (1 - omega) * C[k];
                    const float tu = result[0] - C[0], tv = result[1] - C[1];
                    float turn = 0.0F;
                    for (std::size_t m = 0; m < 8; ++m) {
                        const std::size_t next = (m + 1) % 8;
                        // Seen from a point inside the ring, the eight signed angles add up to one
                        // full turn; for a regular ring that is eight times 45 degrees, or 2 pi in
                        // size. From outside they cancel towards 0. The magnitude is compared, so
                        // the handedness of the grid does not matter.
                        turn += signed_angle_2d(du[m] - tu, dv[m] - tv, du[next] - tu, dv[next] - tv);
                    }
                    if (std::fabs(turn) >= fold_limit || reductions == max_reductions) break;
                    omega *= weight_reduction;
                }
                // The angle is matched to the node's value in src, so theta does not jump by a
                // turn between sweeps.
                if (is_disk(frame)) result = to_part_coordinates(frame, result, stored[centre]);
            }
            dst.x.set(n0, result[0]);
            dst.y.set(n0, result[1]);
        }
    }
}

}  // namespace hf::part
