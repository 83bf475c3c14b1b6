// The control functions and the sweep of an elliptic face.
#include "part/smoothing/elliptic_face_kernels.h"
#include "run/utilities/vector_arithmetic.h"
#include "part/smoothing/smoothing_kernel_constants.h"

#include <algorithm>
#include <array>

namespace hf::part {
namespace {

using run::cross;
using run::dot;

// Compared with the squared length of the cross product of two unit vectors, that is sin² of their
// angle: 0.0025 means a sine of 0.05, so diagonals within about 2.9 degrees of parallel are
// rejected.
constexpr float frame_threshold = 0.0025F;

using run::vector3_double;

void scale(vector3_double& v, double f) {
    for (double& c : v) c *= f;
}

// The two directions that vary on the face, in ascending order; the first is called a and the
// second b throughout. Any value other than 0 or 1 is taken as 2.
std::array<std::size_t, 2> free_of(int flat) {
    if (flat == 0) return {1, 2};
    if (flat == 1) return {0, 2};
    return {0, 1};
}

// The full indices of face node (a, b).
std::array<int32_t, 3> node_of(const elliptic_face& face, int32_t a, int32_t b) {
    const auto [da, db] = free_of(face.flat);
    std::array<int32_t, 3> at{};
    at[static_cast<std::size_t>(face.flat)] = face.fixed;
    at[da] = a;
    at[db] = b;
    return at;
}

// The Cartesian vector from face node (a1, b1) to (a2, b2).
vector3_double difference(const coordinate_frame& frame, const part_node_arrays& nodes, const elliptic_face& face, int32_t a1,
                int32_t b1, int32_t a2, int32_t b2, double tol) {
    const std::array<int32_t, 3> p = node_of(face, a1, b1), q = node_of(face, a2, b2);
    vector3_double d{};
    node_difference_vector(frame, nodes, p[0], p[1], p[2], q[0] - p[0], q[1] - p[1], q[2] - p[2], d[0], d[1], d[2],
                           tol);
    return d;
}

float squared(const vector3_double& d) { return static_cast<float>(dot(d, d)); }

// The tangent frame from two difference vectors; false when either or the
// normal (beyond threshold) vanishes.
bool frame_from(vector3_double e1, vector3_double e2, double threshold, vector3_double& t1, vector3_double& n) {
    const double l1 = dot(e1, e1);
    if (!(l1 > 0.0)) return false;
    scale(e1, 1.0 / std::sqrt(l1));
    const double l2 = dot(e2, e2);
    if (!(l2 > 0.0)) return false;
    scale(e2, 1.0 / std::sqrt(l2));
    n = cross(e1, e2);
    const double ln = dot(n, n);
    if (!(ln > threshold)) return false;
    scale(n, 1.0 / std::sqrt(ln));
    t1 = e1;
    return true;
}

}  // namespace

// With bounds {1, 4, 1, 9, 4, 6} and flat direction 1 the face has fixed = 4, a from 1 to 9 and b
// from 1 to 6. A region without a flat direction is treated as the k face at its low bound.
elliptic_face elliptic_face_of(const region_bound_block& b) {
    elliptic_face face;
    face.flat = flat_direction(b);
    if (face.flat < 0) face.flat = 2;
    const auto [da, db] = free_of(face.flat);
    face.fixed = b[static_cast<std::size_t>(face.flat)];
    face.a_lo = b[da];
    face.a_hi = b[da + 3];
    face.b_lo = b[db];
    face.b_hi = b[db + 3];
    return face;
}

// Spacing ratios are set on the four edges first and interpolated inwards afterwards. The arrays
// are cleared as a whole, so they hold the controls of one face at a time and must be set up again
// before another face is swept.
void elliptic_face_controls(const coordinate_frame& frame, const part_node_arrays& nodes, const elliptic_face& face,
                            const face_controls& c, float h, int32_t s) {
    std::fill(c.p.begin(), c.p.end(), 0.0F);
    std::fill(c.q.begin(), c.q.end(), 0.0F);
    const double tol = static_cast<double>(h) * noise_factor;
    // P along a on the rows b_lo and b_hi, then blended across.
    for (const int32_t b : {face.b_lo, face.b_hi}) {
        float prev = squared(difference(frame, nodes, face, face.a_lo, b, face.a_lo + s, b, tol));
        for (int32_t a = face.a_lo + s; a <= face.a_hi - s; a += s) {
            const float next = squared(difference(frame, nodes, face, a, b, a + s, b, tol));
            c.at_p(a, b) = spacing_ratio(prev, next);
            // Each interval is measured once: the one after this node is the one before the next.
            prev = next;
        }
        fill_marker_run_line([&](int32_t a) -> float& { return c.at_p(a, b); }, face.a_lo + s, face.a_hi - s,
                             control_marker);
    }
    // Q along b on the columns a_lo and a_hi.
    for (const int32_t a : {face.a_lo, face.a_hi}) {
        float prev = squared(difference(frame, nodes, face, a, face.b_lo, a, face.b_lo + s, tol));
        for (int32_t b = face.b_lo + s; b <= face.b_hi - s; b += s) {
            const float next = squared(difference(frame, nodes, face, a, b, a, b + s, tol));
            c.at_q(a, b) = spacing_ratio(prev, next);
            prev = next;
        }
        fill_marker_run_line([&](int32_t b) -> float& { return c.at_q(a, b); }, face.b_lo + s, face.b_hi - s,
                             control_marker);
    }
    // Overwrites interior entries only and reads only edge entries, so the order of the nodes does
    // not matter. P is interpolated across b and Q across a: with b from 1 to 5, node b = 2 has tb
    // = 0.25, so edge values of 0.4 at the top and 0 at the bottom give P = 0.1.
    for (int32_t b = face.b_lo + s; b <= face.b_hi - s; b += s) {
        for (int32_t a = face.a_lo + s; a <= face.a_hi - s; a += s) {
            const float tb = static_cast<float>(b - face.b_lo) / static_cast<float>(face.b_hi - face.b_lo);
            const float ta = static_cast<float>(a - face.a_lo) / static_cast<float>(face.a_hi - face.a_lo);
            c.at_p(a, b) = tb * c.at_p(a, face.b_hi) + (1 - tb) * c.at_p(a, face.b_lo);
            c.at_q(a, b) = ta * c.at_q(face.a_hi, b) + (1 - ta) * c.at_q(face.a_lo, b);
        }
    }
}

// For each free interior node, builds a tangent plane from its eight neighbours, solves the
// two-dimensional Winslow equation there and shortens the step while the node fails the fold test.
// Where no plane or no usable metric exists, it averages the neighbours. Edge nodes and fixed
// nodes are not written, so dst must already hold their positions.
void elliptic_face_sweep(const coordinate_frame& frame, const part_node_arrays& nodes, const elliptic_face& face,
                         const coordinate_copy& src, const coordinate_copy& dst, const face_controls& c, float w,
                         float h, int32_t s) {
    // A copy of the node arrays whose coordinates come from src, so that the difference vectors
    // see the same iterate as the stencil below.
    part_node_arrays source = nodes;
    source.x = src.x;
    source.y = src.y;
    source.z = src.z;
    const double tol = static_cast<double>(h) * noise_factor;
    // Neighbours N1 .. N8 as (a, b) offsets, then the centre.
    constexpr std::array<std::array<int32_t, 2>, 9> ring{
        {{1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {0, 0}}};
    for (int32_t b = face.b_lo + s; b <= face.b_hi - s; b += s) {
        for (int32_t a = face.a_lo + s; a <= face.a_hi - s; a += s) {
            const std::array<int32_t, 3> centre = node_of(face, a, b);
            const std::size_t n0 = nodes.node_position(centre[0], centre[1], centre[2]);
            if (nodes.status[n0] == node_status::fixed) continue;
            const auto nb = [&](int m) {
                return std::array<int32_t, 2>{a + ring[static_cast<std::size_t>(m - 1)][0] * s,
                                              b + ring[static_cast<std::size_t>(m - 1)][1] * s};
            };
            const auto diff = [&](int from, int to) {
                const auto p = nb(from), q = nb(to);
                return difference(frame, source, face, p[0], p[1], q[0], q[1], tol);
            };
            vector3_double t1{}, n{};
            // The two diagonals are tried first; if they are missing or nearly parallel, the lines
            // N2-N6 and N4-N8 serve with any nonzero normal. The two choices give opposite normals
            // for the same cell, which is harmless because the fold test takes the magnitude of
            // its sum.
            const bool framed = frame_from(diff(5, 1), diff(3, 7), frame_threshold, t1, n) ||
                                frame_from(diff(2, 6), diff(4, 8), 0.0, t1, n);
            std::array<point3, 9> stored{}, cart{};
            for (int m = 1; m <= 9; ++m) {
                const auto q = nb(m);
                const std::array<int32_t, 3> at = node_of(face, q[0], q[1]);
                const std::size_t pos = nodes.node_position(at[0], at[1], at[2]);
                // Both forms are needed: Cartesian for the solve, the part's own coordinates for
                // the fallback average and as the reference when converting back.
                stored[static_cast<std::size_t>(m - 1)] = {src.x[pos], src.y[pos], src.z[pos]};
                cart[static_cast<std::size_t>(m - 1)] = to_cartesian(frame, stored[static_cast<std::size_t>(m - 1)]);
            }
            const point3& C = cart[8];
            bool solved = false;
            point3 result{};
            if (framed) {
                vector3_double u_axis = t1;
                const double along = dot(t1, n);
                // Removes what rounding has left of the normal in t1, so that the u and v axes are
                // perpendicular.
                for (std::size_t k = 0; k < 3; ++k) u_axis[k] = t1[k] - along * n[k];
                const double lu = dot(u_axis, u_axis);
                if (lu > 0.0) {
                    scale(u_axis, 1.0 / std::sqrt(lu));
                    const vector3_double v_axis = cross(n, u_axis);
                    const auto plane = [&](const point3& p, float& u, float& v) {
                        // Measured from the centre node, which therefore lies at (0, 0) in the
                        // plane.
                        const vector3_double d{p[0] - C[0], p[1] - C[1], p[2] - C[2]};
                        u = static_cast<float>(dot(u_axis, d));
                        v = static_cast<float>(dot(v_axis, d));
                    };
                    std::array<float, 8> u{}, v{};
                    for (std::size_t m = 0; m < 8; ++m) plane(cart[m], u[m], v[m]);
                    const float rau = 0.5F * (u[7] - u[3]), rav = 0.5F * (v[7] - v[3]);
                    const float rbu = 0.5F * (u[1] - u[5]), rbv = 0.5F * (v[1] - v[5]);
                    const float alpha = rbu * rbu + rbv * rbv, gamma = rau * rau + rav * rav;
                    const float beta = rau * rbu + rav * rbv;
                    const float D = alpha + gamma;
                    const float d_abs = std::fabs(D);
                    // D divides the weights below, so it must not be negligible against any of
                    // their numerators. If all are zero, 0 <= 0 holds and the node goes to the
                    // fallback.
                    if (!(d_abs <= degeneracy_factor * std::fabs(gamma)) &&
                        !(d_abs <= degeneracy_factor * std::fabs(beta / 2)) &&
                        !(d_abs <= degeneracy_factor * std::fabs(alpha))) {
                        const float p = c.at_p(a, b), q = c.at_q(a, b);
                        // The direct weights add up to 1 and the diagonal ones cancel. For a
                        // square cell alpha = gamma and beta = 0, so ca and cg are 0.25 and,
                        // without controls, star is the mean of N2, N4, N6 and N8.
                        const float ca = alpha / (2 * D), cg = gamma / (2 * D), cb = (beta / 2) / (2 * D);
                        point3 star{};
                        for (std::size_t k = 0; k < 3; ++k) {
                            star[k] = ca * ((1 + p) * cart[7][k] + (1 - p) * cart[3][k]) +
                                      cg * ((1 + q) * cart[1][k] + (1 - q) * cart[5][k]) -
                                      cb * (cart[0][k] + cart[4][k] - cart[2][k] - cart[6][k]);
                        }
                        float omega = w;
                        // Each trial starts again from star and C with the smaller omega, not from
                        // the previous trial. Seen from a point inside the ring the signed angles
                        // add up to a full turn; outside they cancel.
                        for (int reductions = 0;; ++reductions) {
                            for (std::size_t k = 0; k < 3; ++k) result[k] = omega * star[k] + (1 - omega) * C[k];
                            float ut = 0.0F, vt = 0.0F;
                            plane(result, ut, vt);
                            float sum = 0.0F;
                            for (std::size_t m = 0; m < 8; ++m) {
                                const std::size_t next = (m + 1) % 8;
                                sum += signed_angle_2d(u[m] - ut, v[m] - vt, u[next] - ut, v[next] - vt);
                            }
                            // After max_reductions reductions the last trial is kept whatever its
                            // angle sum, which bounds the loop.
                            if (std::fabs(sum) >= fold_limit || reductions == max_reductions) break;
                            omega *= weight_reduction;
                        }
                        result = to_part_coordinates(frame, result, stored[8]);
                        solved = true;
                    }
                }
            }
            // Averages in the part's own coordinates with the full weight w, without controls or
            // fold test, so it needs neither a tangent plane nor a metric.
            if (!solved) {
                for (std::size_t k = 0; k < 3; ++k) {
                    float sum = 0.0F;
                    for (std::size_t m = 0; m < 8; ++m) sum += stored[m][k];
                    result[k] = (1 - w) * stored[8][k] + neighbour_weight * w * sum;
                }
            }
            dst.x.set(n0, result[0]);
            dst.y.set(n0, result[1]);
            dst.z.set(n0, result[2]);
        }
    }
}

}  // namespace hf::part
