// Skewed grids for the smoothing kernels: the index steps map to oblique,
// rotated vectors and a bilinear term bends the grid, so the mixed second
// differences do not vanish and the kernels' cross terms decide where the
// middle node goes. Every grid line is straight and evenly spaced, so the
// control functions of the elliptic kernels are 0.
#pragma once

#include <array>
#include <cmath>

namespace hf::part::testing {

using vec3d = std::array<double, 3>;

inline vec3d cross3(const vec3d& a, const vec3d& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double dot3(const vec3d& a, const vec3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Rotation by 0.6 radians about (1, 2, 2) / 3.
inline vec3d rotated(const vec3d& v) {
    const vec3d axis{1.0 / 3, 2.0 / 3, 2.0 / 3};
    const double c = std::cos(0.6), s = std::sin(0.6);
    const vec3d k = cross3(axis, v);
    const double along = dot3(axis, v) * (1 - c);
    vec3d r{};
    for (std::size_t n = 0; n < 3; ++n) r[n] = v[n] * c + k[n] * s + axis[n] * along;
    return r;
}

// A face: node (a, b) (index offsets from the middle) at o + a t1 + b t2 + ab m.
// The Winslow equation in the plane of t1 and t2, alpha (x_aa) - 2 beta x_ab +
// gamma x_bb = 0 with alpha = |t2|^2, beta = t1.t2, gamma = |t1|^2, and x_ab = m,
// puts the middle node at o - beta m / (alpha + gamma).
struct skewed_face {
    vec3d o, t1, t2, m;
    vec3d at(int a, int b) const {
        vec3d p{};
        for (std::size_t n = 0; n < 3; ++n) p[n] = o[n] + a * t1[n] + b * t2[n] + a * b * m[n];
        return p;
    }
    vec3d winslow_middle() const {
        const double alpha = dot3(t2, t2), beta = dot3(t1, t2), gamma = dot3(t1, t1);
        vec3d p{};
        for (std::size_t n = 0; n < 3; ++n) p[n] = o[n] - beta * m[n] / (alpha + gamma);
        return p;
    }
};

// In a tilted plane, its bend leaving the plane.
inline skewed_face tilted_skewed_face() {
    return {{2.0, -1.0, 0.5}, rotated({1.0, 0.1, 0.0}), rotated({0.45, 0.9, 0.0}), rotated({0.12, -0.08, 0.05})};
}
// In the plane z = 0, for the kernels of two-dimensional parts.
inline skewed_face flat_skewed_face() {
    return {{2.0, 1.0, 0.0}, {1.0, 0.1, 0.0}, {0.45, 0.9, 0.0}, {0.12, -0.08, 0.0}};
}

// A block: node (a, b, c) at o + a e1 + b e2 + c e3 + ab m12 + ac m13 + bc m23.
// With the cofactor vectors c1 = e2 x e3, c2 = e3 x e1, c3 = e1 x e2 and
// G_pq = c_p . c_q, the Winslow equation sum_pq G_pq x_pq = 0 puts the middle
// node at o + (G12 m12 + G13 m13 + G23 m23) / (G11 + G22 + G33). Each mixed
// term bends a different component, so each cross term shows on its own.
struct skewed_block {
    vec3d o, e1, e2, e3, m12, m13, m23;
    vec3d at(int a, int b, int c) const {
        vec3d p{};
        for (std::size_t n = 0; n < 3; ++n) {
            p[n] = o[n] + a * e1[n] + b * e2[n] + c * e3[n] + a * b * m12[n] + a * c * m13[n] + b * c * m23[n];
        }
        return p;
    }
    vec3d winslow_middle() const {
        const vec3d c1 = cross3(e2, e3), c2 = cross3(e3, e1), c3 = cross3(e1, e2);
        const double diagonal = dot3(c1, c1) + dot3(c2, c2) + dot3(c3, c3);
        const double g12 = dot3(c1, c2), g13 = dot3(c1, c3), g23 = dot3(c2, c3);
        vec3d p{};
        for (std::size_t n = 0; n < 3; ++n) p[n] = o[n] + (g12 * m12[n] + g13 * m13[n] + g23 * m23[n]) / diagonal;
        return p;
    }
};

inline skewed_block rotated_skewed_block() {
    return {{1.0, 2.0, -0.5},
            rotated({1.0, 0.0, 0.0}),
            rotated({0.3, 1.1, 0.0}),
            rotated({0.2, 0.25, 0.9}),
            {0.3, 0.15, 0.0},
            {0.0, 0.3, 0.15},
            {0.15, 0.0, 0.3}};
}

}  // namespace hf::part::testing
