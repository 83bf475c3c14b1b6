// Interface orientation and point conversion: how a slave face lies against
// the four corners of a master face (the best of the eight ways to match two
// quadrilaterals' corners), and a global point carried back into the part's
// own coordinates by the inverse of the interface transformation.
//
// Slave corners from the full bounds (corner 1 the low, 3 the high corner):
//   i face (i1 = i2)  (i1,j1,k1) (i1,j2,k1) (i2,j2,k2) (i1,j1,k2)
//   j face (j1 = j2)  (i1,j1,k1) (i2,j1,k1) (i2,j2,k2) (i1,j1,k2)
//   otherwise         (i1,j1,k1) (i2,j1,k1) (i2,j2,k2) (i1,j2,k1)
// Orientation o (1..8) matches master corners 1..4 to the slave corners of
// row o of face_orientation_table.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/interpolation/node_difference_vector.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/smoothing/elliptic_geometry.h"

namespace hf::part {

inline constexpr float unset_real = 3.16e18F;

inline constexpr std::array<std::array<int, 4>, 8> face_orientation_table{{
    {1, 2, 3, 4}, {1, 4, 3, 2}, {2, 3, 4, 1}, {2, 1, 4, 3}, {3, 4, 1, 2}, {3, 2, 1, 4}, {4, 1, 2, 3}, {4, 3, 2, 1}}};

// The transformation of an interface record: q = M p + t with M by rows (the
// column-by-column R of the transformation commands read as rows).
struct interface_transform {
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<float, 3> t{};
    [[nodiscard]] point3 apply(const point3& p) const {
        return {m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + t[0], m[3] * p[0] + m[4] * p[1] + m[5] * p[2] + t[1],
                m[6] * p[0] + m[7] * p[1] + m[8] * p[2] + t[2]};
    }
};

// The inverse of m by rows; false (inverse untouched) when m is singular.
[[nodiscard]] bool invert_matrix(const std::array<float, 9>& m, std::array<float, 9>& inverse);

struct orientation_result {
    float best = unset_real;
    float second = unset_real;
    int32_t orientation = 1;  // 1 also when no row was chosen
};

// transform_part_point  master corners (12 reals)  slave full bounds  dimension
//
// The sums of corner distances of the eight rows, the slave corners taken
// from the nodes, converted to Cartesian and transformed. Face rule
// (dimension 2): the smallest sum wins, ties to the lower row; second is the
// next smallest. Edge rule (any other): a sum replaces best only when it is
// smaller by more than 1e-5 of itself, and becomes second only when clearly
// between best and second.
[[nodiscard]] orientation_result transform_part_point(std::span<const float, 12> master,
                                                      const std::array<int32_t, 6>& bounds, int32_t dimension,
                                                      const coordinate_frame& frame, const part_node_arrays& nodes,
                                                      const interface_transform& transform);

// global_to_part_point: the part coordinates of global point q under the
// inverse matrix, the angles of a cylinder or sphere part continued from
// `reference` (the node's values before the move).
[[nodiscard]] point3 global_to_part_point(const coordinate_frame& frame, const std::array<float, 9>& inverse,
                                          const std::array<float, 3>& t, const point3& reference, const point3& q);

}  // namespace hf::part
