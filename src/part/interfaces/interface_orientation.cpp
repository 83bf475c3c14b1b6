// Interface orientation and the conversion of master points into the slave part.
#include "part/interfaces/interface_orientation.h"

#include <cmath>

namespace hf::part {
namespace {

// The margin is relative: with best at 1.0, a sum of 0.999995 is smaller by only half of it and
// does not take over, so rounding between rows that match the same points cannot change the
// choice.
constexpr float edge_tolerance = 1.0e-5F;

float point_distance(const point3& a, const point3& b) {
    const float d2 = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    return d2 > 0.0F ? std::sqrt(d2) : 0.0F;
}

}  // namespace

bool invert_matrix(const std::array<float, 9>& m, std::array<float, 9>& inverse) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The negated comparison refuses a NaN determinant along with zero, and the second test
    // catches infinity. A small nonzero determinant such as 1e-12 is accepted.
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return false;
    const double r = 1.0 / det;
    inverse = {static_cast<float>((e * i - f * h) * r), static_cast<float>((c * h - b * i) * r),
               static_cast<float>((b * f - c * e) * r), static_cast<float>((f * g - d * i) * r),
               static_cast<float>((a * i - c * g) * r), static_cast<float>((c * d - a * f) * r),
               static_cast<float>((d * h - e * g) * r), static_cast<float>((b * g - a * h) * r),
               static_cast<float>((a * e - b * d) * r)};
    return true;
}

orientation_result transform_part_point(std::span<const float, 12> master, const std::array<int32_t, 6>& b,
                                        int32_t dimension, const coordinate_frame& frame,
                                        const part_node_arrays& nodes, const interface_transform& transform) {
    std::array<std::array<int32_t, 3>, 4> corner{};
    corner[0] = {b[0], b[1], b[2]};
    corner[2] = {b[3], b[4], b[5]};
    // The corners run round the face, so neighbours in the list share an edge: bounds
    // {1,1,1,1,5,3} give (1,1,1), (1,5,1), (1,5,3), (1,1,3). The table rows are rotations and
    // reflections of that circuit.
    if (b[0] == b[3]) {
        corner[1] = {b[0], b[4], b[2]};
        corner[3] = {b[0], b[1], b[5]};
    } else if (b[1] == b[4]) {
        corner[1] = {b[3], b[1], b[2]};
        corner[3] = {b[0], b[1], b[5]};
    } else {
        corner[1] = {b[3], b[1], b[2]};
        corner[3] = {b[0], b[4], b[2]};
    }
    std::array<point3, 4> q{};
    for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t n = nodes.node_position(corner[c][0], corner[c][1], corner[c][2]);
        // Cartesian first, because the matrix and the shift do not act on angles.
        q[c] = transform.apply(to_cartesian(frame, {nodes.x[n], nodes.y[n], nodes.z[n]}));
    }
    orientation_result r;
    for (int o = 0; o < 8; ++o) {
        float sum = 0.0F;
        for (std::size_t c = 0; c < 4; ++c) {
            const point3 m{master[3 * c], master[3 * c + 1], master[3 * c + 2]};
            sum += point_distance(m, q[static_cast<std::size_t>(face_orientation_table[static_cast<std::size_t>(o)][c] - 1)]);
        }
        if (dimension == 2) {
            // The displaced best becomes second: sums 4, 1, 2 leave best 1 and second 2. A NaN sum
            // fails both comparisons and is ignored; if all eight are NaN, both sums stay unset
            // and the orientation stays 1.
            if (sum < r.best) {
                r.second = r.best;
                r.best = sum;
                r.orientation = o + 1;
            } else if (sum < r.second) {
                r.second = sum;
            }
        } else if (r.best - sum > edge_tolerance * sum) {
            r.second = r.best;
            r.best = sum;
            r.orientation = o + 1;
        } else if (r.second - sum > edge_tolerance * sum && sum - r.best > edge_tolerance * r.best) {
            r.second = sum;
        }
    }
    return r;
}

point3 global_to_part_point(const coordinate_frame& frame, const std::array<float, 9>& inverse,
                            const std::array<float, 3>& t, const point3& reference, const point3& q) {
    // q = M p + t is undone in reverse order, so the shift comes off before the inverse matrix is
    // applied.
    const point3 d{q[0] - t[0], q[1] - t[1], q[2] - t[2]};
    const point3 p{inverse[0] * d[0] + inverse[1] * d[1] + inverse[2] * d[2],
                   inverse[3] * d[0] + inverse[4] * d[1] + inverse[5] * d[2],
                   inverse[6] * d[0] + inverse[7] * d[1] + inverse[8] * d[2]};
    return to_part_coordinates(frame, p, reference);
}

}  // namespace hf::part
