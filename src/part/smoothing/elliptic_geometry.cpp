// Coordinate conversions, the marker-run fill and the angles of the elliptic kernels.
#include "part/smoothing/elliptic_geometry.h"

#include <algorithm>

namespace hf::part {
namespace {

// Moves node positions between stored and Cartesian coordinates and supplies the scalar tools of
// the elliptic kernels. A kernel converts its stencil with to_cartesian, computes there, and hands
// the result with the node's stored triple to to_part_coordinates, which picks the equivalent
// angles nearest that triple. spacing_ratio can answer with control_marker, so
// fill_marker_run_line has to run over a line before its values are blended.
constexpr float radians_to_degrees = 57.2957795F;

}  // namespace

point3 to_cartesian(const coordinate_frame& frame, const point3& p) {
    const float f = frame.degrees_to_radians;
    if (frame.kind == part_coordinate_kind::cylindrical) {
        return {p[0] * std::cos(p[1] * f), p[0] * std::sin(p[1] * f), p[2]};
    }
    if (frame.kind == part_coordinate_kind::spherical) {
        const float t = p[1] * f, ph = p[2] * f;
        return {p[0] * std::cos(t) * std::cos(ph), p[0] * std::sin(t) * std::cos(ph), p[0] * std::sin(ph)};
    }
    return p;
}

point3 to_part_coordinates(const coordinate_frame& frame, const point3& c, const point3& source) {
    if (frame.kind == part_coordinate_kind::cylindrical) {
        const float r = std::sqrt(c[0] * c[0] + c[1] * c[1]);
        // On the axis the angle is undefined, so the stored one is kept. Elsewhere whole turns are
        // added next: -170 against a stored 190 gives a quotient of -1 and becomes 190.
        float theta = r > 0.0F ? std::atan2(c[1], c[0]) * radians_to_degrees : source[1];
        theta -= 360.0F * nearest_whole((theta - source[1]) / 360.0F);
        return {r, theta, c[2]};
    }
    if (frame.kind == part_coordinate_kind::spherical) {
        float rho = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        if (rho == 0.0F) return {0.0F, source[1], source[2]};
        float theta = std::atan2(c[1], c[0]) * radians_to_degrees;
        float phi = std::asin(std::clamp(c[2] / rho, -1.0F, 1.0F)) * radians_to_degrees;
        float sigma = 0.0F;
        if (source[0] < 0.0F) {
            sigma = 1.0F;
            rho = -rho;
        }
        // g counts the half turns that bring theta near its stored value. An odd g reverses the
        // horizontal direction, which replacing phi by 180 - phi undoes; a negative radius (sigma
        // 1) adds a further half turn to phi. The point itself stays the same.
        const float g = nearest_whole((theta - source[1]) / 180.0F);
        theta -= 180.0F * g;
        const float m = -g - sigma;
        if (std::fmod(std::fabs(g), 2.0F) == 0.0F) {
            phi = phi + 180.0F * m - 360.0F * nearest_whole((phi + 180.0F * m - source[2]) / 360.0F);
        } else {
            phi = 180.0F * m - phi - 360.0F * nearest_whole((180.0F * m - phi - source[2]) / 360.0F);
        }
        return {rho, theta, phi};
    }
    return c;
}

float spacing_ratio(float a, float b) {
    constexpr float ratio_limit = 25.0F;
    // The inputs are squared, so this is half the logarithm of the length ratio. The clamp is
    // about 0.805; being below 1 it keeps the sweep's factors 1 + p and 1 - p positive.
    const float clamp = 0.25F * std::log(ratio_limit);
    if (a == 0.0F || b == 0.0F) return control_marker;
    if (a == b) return 0.0F;
    if (b >= ratio_limit * a) return -clamp;
    if (a >= ratio_limit * b) return clamp;
    return 0.25F * std::log(a / b);
}

void fill_marker_run_line(const std::function<float&(int32_t)>& at, int32_t first, int32_t last, float marker) {
    float left = 0.0F;
    bool open = false;
    int32_t run_first = 0;
    const auto fill = [&](int32_t from, int32_t to, float right) {
        const float count = static_cast<float>(to - from + 1);
        for (int32_t n = from; n <= to; ++n) {
            // Two markers between 1 and 4 get t = 1/3 and 2/3, hence 2 and 3. A line made up of
            // markers alone becomes 0.
            const float t = static_cast<float>(n - from + 1) / (count + 1.0F);
            at(n) = t * right + (1.0F - t) * left;
        }
        left = right;
        open = false;
    };
    for (int32_t n = first; n <= last; ++n) {
        const float v = at(n);
        if (v == marker) {
            if (!open) {
                open = true;
                run_first = n;
            }
        } else if (!open) {
            left = v;
        } else {
            fill(run_first, n - 1, v);
        }
    }
    if (open) fill(run_first, last, 0.0F);
}

float signed_angle_2d(float u1, float v1, float u2, float v2) {
    const float l1 = std::sqrt(u1 * u1 + v1 * v1), l2 = std::sqrt(u2 * u2 + v2 * v2);
    if (!(l1 > 0.0F) || !(l2 > 0.0F)) return 0.0F;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const float c = std::clamp((u1 * u2 + v1 * v2) / (l1 * l2), -1.0F, 1.0F);
    const float angle = std::acos(c);
    return u1 * v2 - v1 * u2 > 0.0F ? -angle : angle;
}

}  // namespace hf::part
