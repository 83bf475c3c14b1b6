// The control functions, stencil and sweep of an elliptic block.
#include "part/smoothing/elliptic_block_kernels.h"
#include "run/utilities/vector_arithmetic.h"
#include "part/smoothing/smoothing_kernel_constants.h"

#include <algorithm>

namespace hf::part {
namespace {

using run::cross;
using run::dot;

// Each array: the direction its values run along, the normal of its faces
// and the remaining direction.
struct control_layout {
    // The three directions are a permutation of 0, 1, 2. Each also indexes the region bounds: b[d]
    // is the low bound of direction d and b[d + 3] the high one.
    std::size_t along, normal, other;
};
// The order is relied on by the sweep, which blends the pairs (0, 1), (2, 3) and (4, 5) into P, Q
// and R. Within a pair the `other` of one array is the `normal` of its partner, which is what lets
// blend look up the partner's values on the shared edges.
constexpr std::array<control_layout, 6> layouts{{
    {0, 1, 2}, {0, 2, 1},  // P on the j faces, on the k faces
    {1, 0, 2}, {1, 2, 0},  // Q on the i faces, on the k faces
    {2, 0, 1}, {2, 1, 0},  // R on the i faces, on the j faces
}};

// Entry m - 1 belongs to neighbour m of the stencil, so the order must match the coefficients c[1]
// to c[18] there. For example neighbours 9 and 13 are +i and -i, 11 and 7 are +j and -j, 18 and 5
// are +k and -k. The eight cube corners are absent because no mixed difference uses them.
constexpr std::array<std::array<int32_t, 3>, 18> stencil_offsets{{
    {0, -1, -1}, {1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, 0, -1}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0},
    {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {0, -1, 1}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, 0, 1}}};

float squared_length(const coordinate_frame& frame, const part_node_arrays& nodes, std::array<int32_t, 3> from,
                     std::size_t d, int32_t step, double tol) {
    std::array<int32_t, 3> delta{0, 0, 0};
    delta[d] = step;
    double dx = 0, dy = 0, dz = 0;
    node_difference_vector(frame, nodes, from[0], from[1], from[2], delta[0], delta[1], delta[2], dx, dy, dz, tol);
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

using vec3 = std::array<float, 3>;

}  // namespace

// For each array and each of its two faces, compares the spacing before and after every stepped
// node along the control direction, then passes each line to the marker fill. Must run before the
// first sweep, which only reads the arrays.
void elliptic_block_controls(const coordinate_frame& frame, const part_node_arrays& nodes,
                             const region_bound_block& b, block_controls& controls, float h, int32_t s) {
    const double tol = static_cast<double>(h) * noise_factor;
    for (std::size_t n = 0; n < layouts.size(); ++n) {
        const control_layout& l = layouts[n];
        face_control_array& w = controls.w[n];
        w.dims = {nodes.ni, nodes.nj, nodes.nk};
        // Only the face normal collapses; the other two directions keep the part's full counts, so
        // full node indices address the array without subtracting the region's lower bounds.
        w.dims[l.normal] = 2;
        w.values.assign(static_cast<std::size_t>(w.dims[0]) * w.dims[1] * w.dims[2], 0.0F);
        for (int32_t m = 1; m <= 2; ++m) {
            // Runs from bound to bound, edges included, because blend reads this array at both
            // ends of `other`. The loop over v leaves out its ends, since a ratio needs an
            // interval on either side.
            for (int32_t o = b[l.other]; o <= b[l.other + 3]; o += s) {
                std::array<int32_t, 3> at{};
                at[l.normal] = m == 1 ? b[l.normal] : b[l.normal + 3];
                at[l.other] = o;
                for (int32_t v = b[l.along] + s; v <= b[l.along + 3] - s; v += s) {
                    std::array<int32_t, 3> before = at;
                    before[l.along] = v - s;
                    at[l.along] = v;
                    const float a2 = squared_length(frame, nodes, before, l.along, s, tol);
                    const float b2 = squared_length(frame, nodes, at, l.along, s, tol);
                    std::array<int32_t, 3> slot = at;
                    slot[l.normal] = m;
                    w.at(slot) = spacing_ratio(a2, b2);
                }
            }
            for (int32_t o = b[l.other]; o <= b[l.other + 3]; ++o) {
                std::array<int32_t, 3> slot{};
                slot[l.normal] = m;
                slot[l.other] = o;
                fill_marker_run_line(
                    [&](int32_t v) -> float& {
                        std::array<int32_t, 3> at = slot;
                        at[l.along] = v;
                        return w.at(at);
                    },
                    b[l.along] + s, b[l.along + 3] - s, control_marker);
            }
        }
    }
}

// Solves the discrete Winslow equation for the centre node: a weighted sum of the neighbours
// divided by D. The mixed weights cancel in pairs and the rest add up to D, so shifting all
// neighbours shifts the result equally. On a unit lattice with zero controls D is 6 and the result
// is the mean of the six direct neighbours; P = 0.2 then moves it by 0.4 / 6 towards +i.
point3 elliptic_block_stencil(const std::array<point3, 18>& p, float P, float Q, float R) {
    const auto half_diff = [&](int hi, int lo) {
        const point3& a = p[static_cast<std::size_t>(hi - 1)];
        const point3& c = p[static_cast<std::size_t>(lo - 1)];
        return vec3{(a[0] - c[0]) / 2, (a[1] - c[1]) / 2, (a[2] - c[2]) / 2};
    };
    const vec3 r_xi = half_diff(9, 13), r_eta = half_diff(11, 7), r_zeta = half_diff(18, 5);
    const vec3 a1 = cross(r_eta, r_zeta), a2 = cross(r_zeta, r_xi), a3 = cross(r_xi, r_eta);
    const float g11 = dot(a1, a1), g22 = dot(a2, a2), g33 = dot(a3, a3);
    // Halved because a mixed term has the factor 2 and its four-point difference the divisor 4.
    const float g12 = dot(a1, a2) / 2, g13 = dot(a1, a3) / 2, g23 = dot(a2, a3) / 2;
    std::array<float, 19> c{};
    c[9] = (1 + P) * g11;
    c[13] = (1 - P) * g11;
    c[11] = (1 + Q) * g22;
    c[7] = (1 - Q) * g22;
    c[18] = (1 + R) * g33;
    c[5] = (1 - R) * g33;
    c[6] = c[10] = g12;
    c[8] = c[12] = -g12;
    c[4] = c[15] = g13;
    c[2] = c[17] = -g13;
    c[1] = c[16] = g23;
    c[3] = c[14] = -g23;
    const float D = 2 * (g11 + g22 + g33);
    point3 out{};
    for (std::size_t k = 0; k < 3; ++k) {
        float sum = 0.0F, plain = 0.0F;
        for (std::size_t m = 1; m <= 18; ++m) {
            sum += c[m] * p[m - 1][k];
            plain += p[m - 1][k];
        }
        // Decided per coordinate: where D is negligible against the sum, the plain mean of the 18
        // neighbours replaces the quotient. The <= also catches D and sum both zero, so 0 / 0
        // cannot arise.
        out[k] = std::fabs(D) <= degeneracy_factor * std::fabs(sum) ? plain / 18.0F : sum / D;
    }
    return out;
}

namespace {

// The sweep over interior k planes first .. last - 1 (0 the first inner
// plane). Scalars by value, so that the stores into dst cannot alias them.
void sweep_planes(const coordinate_frame& frame, const part_node_arrays& nodes, const region_bound_block& b,
                  block_controls& c, const coordinate_copy& src, const coordinate_copy& dst, float w, int32_t s,
                  int32_t first, int32_t last) {
    // Position between the two bounds, 0 at the low and 1 at the high. The divisor is nonzero
    // because the loops visit interior nodes only, which exist only if the bounds lie at least 2 s
    // apart.
    const auto fraction = [&](std::size_t d, int32_t v) {
        return static_cast<float>(v - b[d]) / static_cast<float>(b[d + 3] - b[d]);
    };
    // The Boolean sum of array pair (first, second) at node n: the first
    // blended across its faces, corrected by the second's deviation.
    const auto blend = [&](std::size_t first_array, std::size_t second, const std::array<int32_t, 3>& n) {
        const std::size_t fa = layouts[first_array].normal, fb = layouts[second].normal;
        const float ta = fraction(fa, n[fa]), tb = fraction(fb, n[fb]);
        std::array<int32_t, 3> at = n;
        at[fa] = 1;
        const float low = c.w[first_array].at(at);
        at[fa] = 2;
        const float high = c.w[first_array].at(at);
        // Example: ta = 0.5 with low 0.2 and high 0.4 gives 0.3. If tb = 0.25 and the second array
        // has 0.5 on its low face with edge values 0.1 and 0.3, its deviation is 0.3, weighted
        // 0.75, which adds 0.225.
        float value = (1 - ta) * low + ta * high;
        for (int32_t f = 1; f <= 2; ++f) {
            std::array<int32_t, 3> q = n;
            q[fb] = f;
            const float own = c.w[second].at(q);
            q[fa] = b[fa];
            const float lo_edge = c.w[second].at(q);
            q[fa] = b[fa + 3];
            const float hi_edge = c.w[second].at(q);
            value += (f == 1 ? 1 - tb : tb) * (own - ((1 - ta) * lo_edge + ta * hi_edge));
        }
        return value;
    };
    // Local to the call, so each chunk of planes gathers neighbours in its own buffer.
    std::array<point3, 18> p{};
    // With b[2] = 1, s = 2, first = 0 and last = 3 the planes are k = 3, 5 and 7.
    for (int32_t k = b[2] + s * (first + 1); k <= b[2] + s * last; k += s) {
        for (int32_t j = b[1] + s; j <= b[4] - s; j += s) {
            for (int32_t i = b[0] + s; i <= b[3] - s; i += s) {
                const std::size_t n0 = nodes.node_position(i, j, k);
                if (nodes.status[n0] == node_status::fixed) continue;
                const std::array<int32_t, 3> n{i, j, k};
                const float P = blend(0, 1, n), Q = blend(2, 3, n), R = blend(4, 5, n);
                for (std::size_t m = 0; m < 18; ++m) {
                    const auto& o = stencil_offsets[m];
                    const std::size_t at = nodes.node_position(i + o[0] * s, j + o[1] * s, k + o[2] * s);
                    p[m] = to_cartesian(frame, {src.x[at], src.y[at], src.z[at]});
                }
                const point3 source{src.x[n0], src.y[n0], src.z[n0]};
                const point3 moved = to_part_coordinates(frame, elliptic_block_stencil(p, P, Q, R), source);
                // The weight w mixes old and new in the part's own coordinates, after the
                // conversion; the face sweep mixes in Cartesian before converting.
                dst.x.set(n0, (1 - w) * source[0] + w * moved[0]);
                dst.y.set(n0, (1 - w) * source[1] + w * moved[1]);
                dst.z.set(n0, (1 - w) * source[2] + w * moved[2]);
            }
        }
    }
}

}  // namespace

void elliptic_block_sweep(const coordinate_frame& frame, const part_node_arrays& nodes, const region_bound_block& b,
                          block_controls& c, const coordinate_copy& src, const coordinate_copy& dst, float w,
                          int32_t s, int32_t threads) {
    // Each k plane of the interior reads src and writes only its own nodes of
    // dst, so the planes run on the workers and the sweep is the same.
    for_each_interior_plane_chunk(b, s, threads, [&](int32_t first, int32_t last) {
        // The controls are shared by all chunks. They are passed as non-const because
        // face_control_array::at is a non-const member, but must stay read-only here.
        sweep_planes(frame, nodes, b, c, src, dst, w, s, first, last);
    });
}

}  // namespace hf::part
