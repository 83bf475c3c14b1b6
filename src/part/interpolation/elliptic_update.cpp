// Elliptic node update: the Winslow point update of one interior node from
// the contravariant metric of its 18-neighbour stencil, single precision.
#include "part/interpolation/elliptic_update.h"
#include "run/utilities/vector_arithmetic.h"

#include <array>
#include <cmath>

namespace hf::part {
namespace {

using run::dot;

// Relative size below which the denominator counts as zero
// (single-precision 3.16e-18).
constexpr float vanishing_metric = 3.16e-18F;

using vector3 = std::array<float, 3>;
using stencil_weights = std::array<float, elliptic_stencil_size>;

// Neighbour n (from 1) of the stencil as a vector.
vector3 neighbour(elliptic_stencil x, elliptic_stencil y, elliptic_stencil z, int n) {
    const auto w = static_cast<std::size_t>(n - 1);
    return {x[w], y[w], z[w]};
}

// Half the difference of two opposite neighbours: the tangent vector of one
// index direction by central differences.
vector3 half_difference(const vector3& plus, const vector3& minus) {
    return {0.5F * (plus[0] - minus[0]), 0.5F * (plus[1] - minus[1]), 0.5F * (plus[2] - minus[2])};
}

vector3 cross(const vector3& a, const vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The new value of one coordinate; false when it fell back to the mean.
bool balance(const stencil_weights& weights, float den, elliptic_stencil values, float& result) {
    float num = 0.0F;
    for (std::size_t n = 0; n < weights.size(); ++n) num += weights[n] * values[n];
    if (std::fabs(den) > vanishing_metric * std::fabs(num)) {
        result = num / den;
        return true;
    }
    float sum = 0.0F;
    for (const float v : values) sum += v;
    result = sum / 18.0F;
    return false;
}

}  // namespace

elliptic_update_status elliptic_node_position(elliptic_stencil x, elliptic_stencil y, elliptic_stencil z, float& xn,
                                              float& yn, float& zn) {
    const vector3 r1 = half_difference(neighbour(x, y, z, 9), neighbour(x, y, z, 13));
    const vector3 r2 = half_difference(neighbour(x, y, z, 11), neighbour(x, y, z, 7));
    const vector3 r3 = half_difference(neighbour(x, y, z, 18), neighbour(x, y, z, 5));
    // Columns of the cofactor matrix of the Jacobian [r1 r2 r3].
    const vector3 c1 = cross(r2, r3);
    const vector3 c2 = cross(r3, r1);
    const vector3 c3 = cross(r1, r2);
    const float g11 = dot(c1, c1);
    const float g22 = dot(c2, c2);
    const float g33 = dot(c3, c3);
    const float g12 = dot(c1, c2);
    const float g13 = dot(c1, c3);
    const float g23 = dot(c2, c3);

    const float h12 = g12 / 2.0F;
    const float h13 = g13 / 2.0F;
    const float h23 = g23 / 2.0F;
    // Weights by stencil position 1 to 18.
    const stencil_weights weights{h23,  -h13, -h23, h13, g33, h12,  g22, -h12, g11,
                                  h12,  g22,  -h12, g11, -h23, h13, h23, -h13, g33};
    const float den = 2.0F * (g11 + g22 + g33);

    const bool solved_x = balance(weights, den, x, xn);
    const bool solved_y = balance(weights, den, y, yn);
    const bool solved_z = balance(weights, den, z, zn);
    return solved_x && solved_y && solved_z ? elliptic_update_status::solved
                                            : elliptic_update_status::neighbour_mean;
}

}  // namespace hf::part
