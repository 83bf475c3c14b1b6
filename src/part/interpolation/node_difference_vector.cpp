// Node difference vector in Cartesian space, for three- and two-dimensional
// parts.
#include "part/interpolation/node_difference_vector.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hf::part {
namespace {

// A difference this small against the magnitude of its terms is rounding.
constexpr float relative_zero = 5.0e-7F;

using cartesian = std::array<float, 3>;

// Indices count from 1 and both bounds are included; two-dimensional callers pass k = 1, so nk
// must be at least 1 for them too.
bool node_inside(const part_node_arrays& n, int32_t i, int32_t j, int32_t k) {
    return i >= 1 && i <= n.ni && j >= 1 && j <= n.nj && k >= 1 && k <= n.nk;
}

bool arrays_hold(const part_node_arrays& n, bool planar) {
    // Widening ni first makes the whole product 64-bit, so a large part cannot wrap to a small
    // count and pass the size test.
    const int64_t count = int64_t{n.ni} * n.nj * n.nk;
    const auto holds = [count](std::size_t size) { return static_cast<int64_t>(size) >= count; };
    return holds(n.x.size()) && holds(n.y.size()) && (planar || holds(n.z.size()));
}

cartesian position(const coordinate_frame& frame, const part_node_arrays& n, int32_t i, int32_t j, int32_t k,
                   bool planar) {
    const std::size_t w = n.node_position(i, j, k);
    const float a = n.x[w];
    const float b = n.y[w];
    const float c = planar ? 0.0F : n.z[w];
    const double deg = frame.degrees_to_radians;
    // Here a is the radius and b the angle in degrees, while c passes through unchanged: (2, 90,
    // 5) becomes about (0, 2, 5). This conversion applies to planar parts as well.
    if (frame.kind == part_coordinate_kind::cylindrical) {
        const double t = double{b} * deg;
        return {static_cast<float>(a * std::cos(t)), static_cast<float>(a * std::sin(t)), c};
    }
    // The third coordinate is the elevation from the xy plane, not the angle from the pole: (2, 0,
    // 90) becomes about (0, 0, 2). A planar part of this kind keeps its stored a and b.
    if (frame.kind == part_coordinate_kind::spherical && !planar) {
        const double t = double{b} * deg;
        const double p = double{c} * deg;
        return {static_cast<float>(a * std::cos(t) * std::cos(p)), static_cast<float>(a * std::sin(t) * std::cos(p)),
                static_cast<float>(a * std::sin(p))};
    }
    return {a, b, c};
}

double component(float first, float second, double tol) {
    const double d = double{second} - double{first};
    const double scale = std::max(std::fabs(double{first}), std::fabs(double{second}));
    // For 1000 and 1000.0004 the relative limit is 0.0005, so the difference counts as zero. Near
    // the origin that limit shrinks with the terms, and only tol can remove the small residue that
    // a sine or cosine leaves in place of an exact 0.
    if (std::fabs(d) <= double{relative_zero} * scale || std::fabs(d) <= tol) return 0.0;
    return d;
}

}  // namespace

void node_difference_vector(const coordinate_frame& frame, const part_node_arrays& nodes, int32_t i, int32_t j,
                            int32_t k, int32_t di, int32_t dj, int32_t dk, double& dx, double& dy, double& dz,
                            double tol) {
    // A rejected call returns this zero vector, which the caller cannot tell from two coincident
    // nodes.
    dx = dy = dz = 0.0;
    // The array sizes are tested before any coordinate is read, and both nodes are tested because
    // an offset may be negative or lead out of the part.
    if (!arrays_hold(nodes, false) || !node_inside(nodes, i, j, k) || !node_inside(nodes, i + di, j + dj, k + dk)) {
        return;
    }
    const cartesian p = position(frame, nodes, i, j, k, false);
    const cartesian q = position(frame, nodes, i + di, j + dj, k + dk, false);
    // Subtracting after the conversion gives the straight chord: at radius 1, going from 0 to 90
    // degrees yields about (-1, 1, 0), not an angle difference. Each component is zeroed on its
    // own.
    dx = component(p[0], q[0], tol);
    dy = component(p[1], q[1], tol);
    dz = component(p[2], q[2], tol);
}

void node_difference_vector_2d(const coordinate_frame& frame, const part_node_arrays& nodes, int32_t i, int32_t j,
                               int32_t di, int32_t dj, double& dx, double& dy, double tol) {
    dx = dy = 0.0;
    // The z array is neither required nor read here, so it may be empty.
    if (!arrays_hold(nodes, true) || !node_inside(nodes, i, j, 1) || !node_inside(nodes, i + di, j + dj, 1)) return;
    const cartesian p = position(frame, nodes, i, j, 1, true);
    const cartesian q = position(frame, nodes, i + di, j + dj, 1, true);
    dx = component(p[0], q[0], tol);
    dy = component(p[1], q[1], tol);
}

}  // namespace hf::part
