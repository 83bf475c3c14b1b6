// Part coordinate systems: conversions of points and point arrays between
// Cartesian (x, y, z), cylindrical (r, theta, z) and spherical (rho, theta,
// phi) coordinates, the conversion of one grid line of a cylindrical or
// spherical part to Cartesian and back, the fetch of one node's coordinate
// by reduced indices, and the unit axes built from three points.
//
// Angles are in degrees. Spherical phi is the elevation from the x-y plane
// in every operation here (z = rho sin(phi), phi in -90..90 from Cartesian),
// so that a point converted to spherical and back is the same point.
// Points are 32-bit reals; sums and trigonometry are done in double.
//
// A pass over a cylindrical or spherical part converts a grid line to
// Cartesian, works on it, and converts it back with the same line store:
// the back-conversion keeps every angle on the turn it had, so a cylinder's
// seam or a sphere's pole does not make a node's angle jump. Nodes whose
// status is -13 or below (dead, deleted or marked) are neither converted
// nor restored.
#pragma once

#include <cstdint>
#include <span>

#include "part/index_space/index_lists.h"
#include "part/index_space/part_index_space.h"
#include <array>

#include "part/node_arrays/part_node_arrays.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::part {

// The single-precision values of 180/pi and pi/180, used in double arithmetic.
inline constexpr double degrees_per_radian = static_cast<double>(57.29578F);
inline constexpr double radians_per_degree = static_cast<double>(0.017453292F);

enum class coordinate_status : int32_t {
    ok = 0,
    count_too_large = 1,      // an array form asked for more points than an array holds
    line_outside_arrays = 2,  // a grid line leaves the part's index space or node arrays
    store_too_small = 3,      // the line store has fewer words than the line needs
};

// True for the kinds whose node arrays hold angles; every other value
// (below 2 in particular) is Cartesian.
inline bool is_cylindrical(part_coordinate_kind kind) { return kind == part_coordinate_kind::cylindrical; }
inline bool is_spherical(part_coordinate_kind kind) { return kind == part_coordinate_kind::spherical; }

// One point, in place.
//   Cartesian to cylindrical: r >= 0, theta in (-90, 270].
//   Cartesian to spherical: rho >= 0, theta in (-90, 270], phi in [-90, 90];
//   the origin gives (0, 0, 0), a point on the z axis theta 0 and phi +-90.
void cartesian_to_cylindrical(float& x, float& y);
void cartesian_to_spherical(float& x, float& y, float& z);
void cylindrical_to_cartesian(float& r, float& t);
void spherical_to_cartesian(float& a, float& b, float& c);

// A point of system `kind` carried to Cartesian, and a point of system
// `from` carried into system `to`, in place.
void point_to_cartesian(part_coordinate_kind kind, std::array<float, 3>& p);
void point_into_system(part_coordinate_kind from, part_coordinate_kind to, std::array<float, 3>& p);

// Array forms: points 1..n of the arrays, in place. n above the length of
// any array is refused (count_too_large, nothing converted); n <= 0 does nothing.
[[nodiscard]] coordinate_status cartesian_to_cylindrical_array(std::span<float> x, std::span<float> y, int32_t n);
[[nodiscard]] coordinate_status cartesian_to_spherical_array(std::span<float> x, std::span<float> y,
                                                             std::span<float> z, int32_t n);
[[nodiscard]] coordinate_status cylindrical_to_cartesian_array(std::span<float> r, std::span<float> t, int32_t n);
// (r, theta, z) to (rho, theta, phi): rho into the first array, phi the third.
[[nodiscard]] coordinate_status cylindrical_to_spherical_array(std::span<float> r, std::span<float> t,
                                                               std::span<float> z, int32_t n);
[[nodiscard]] coordinate_status spherical_to_cartesian_array(std::span<float> a, std::span<float> b,
                                                             std::span<float> c, int32_t n);
// (rho, theta, phi) to (r, theta, z): r into the first array, z the third.
[[nodiscard]] coordinate_status spherical_to_cylindrical_array(std::span<float> a, std::span<float> b,
                                                               std::span<float> c, int32_t n);

// The same over the node arrays of a part (part_x to part_z as 32-bit reals).
[[nodiscard]] coordinate_status cartesian_to_cylindrical_array(real_words x, real_words y, int32_t n);
[[nodiscard]] coordinate_status cartesian_to_spherical_array(real_words x, real_words y, real_words z, int32_t n);
[[nodiscard]] coordinate_status cylindrical_to_cartesian_array(real_words r, real_words t, int32_t n);
[[nodiscard]] coordinate_status cylindrical_to_spherical_array(real_words r, real_words t, real_words z, int32_t n);
[[nodiscard]] coordinate_status spherical_to_cartesian_array(real_words a, real_words b, real_words c, int32_t n);
[[nodiscard]] coordinate_status spherical_to_cylindrical_array(real_words a, real_words b, real_words c, int32_t n);

// A grid line of the full index space: count nodes from (i0, j0, k0) (full
// indices from 1) in steps of (di, dj, dk). Node n (from 0) of the line is
// line-store entry n.
struct grid_line {
    int32_t i0 = 1, j0 = 1, k0 = 1;
    int32_t di = 0, dj = 0, dk = 0;
    int32_t count = 0;
};

// Words of line store a node of the line needs: 1 for a cylindrical part
// (the angle), 3 for a spherical part (rho, theta, phi), 0 for Cartesian.
inline int32_t line_store_words_per_node(part_coordinate_kind kind) {
    return is_cylindrical(kind) ? 1 : is_spherical(kind) ? 3 : 0;
}

// Grid-line conversions over the node arrays. Every node of the line must
// lie inside 1..ni, 1..nj, 1..nk of the arrays and the store must hold
// count (or 3 count) reals; otherwise the call is refused and nothing
// changes. A line of count <= 0 does nothing.
//
// To Cartesian: a node of status -13 or below gets store 0 and stays;
// every other node's coordinates go into the store and the node is converted.
[[nodiscard]] coordinate_status cylindrical_line_to_cartesian(part_node_arrays& nodes, const grid_line& line,
                                                              std::span<float> angle_store);
[[nodiscard]] coordinate_status spherical_line_to_cartesian(part_node_arrays& nodes, const grid_line& line,
                                                            std::span<float> store);
// Back: only nodes of status -12 or above. A radius at or below
// zero_tolerance keeps the stored angle; otherwise the new angle is taken
// on the turn of the stored one (stored 350, new -5: 355).
[[nodiscard]] coordinate_status cartesian_line_to_cylindrical(part_node_arrays& nodes, const grid_line& line,
                                                              std::span<const float> angle_store,
                                                              float zero_tolerance);
// Back: only nodes of status -12 or above. rho 0 keeps the stored angles; a
// stored negative rho stays negative; theta is kept within 90 degrees of the
// stored theta (a half turn of theta reflects phi through the pole), and phi
// on the turn of the stored phi.
[[nodiscard]] coordinate_status cartesian_line_to_spherical(part_node_arrays& nodes, const grid_line& line,
                                                            std::span<const float> store);

// The line operations chosen by the part's coordinate kind; Cartesian parts
// need no conversion (ok, nothing touched). store holds
// line_store_words_per_node(kind) * count reals.
[[nodiscard]] coordinate_status line_to_cartesian(part_coordinate_kind kind, part_node_arrays& nodes,
                                                  const grid_line& line, std::span<float> store);
[[nodiscard]] coordinate_status line_from_cartesian(part_coordinate_kind kind, part_node_arrays& nodes,
                                                    const grid_line& line, std::span<const float> store,
                                                    float zero_tolerance);

// Component c (1 x, 2 y, 3 z) of the node at reduced (i, j, k). status 0 and
// the coordinate when part_phase_word is 2, c and the indices are valid, the
// three map entries are non-zero and the node is live (status outside
// -19..-13); otherwise status 1 and 0.0.
float fetch_node_coordinates(const part_node_arrays& nodes, const part_index_space& space, int32_t part_phase_word,
                             int32_t c, int32_t i, int32_t j, int32_t k, int32_t& status);

enum class local_axes_status : int32_t {
    done = 0,
    coincident_points = 1,  // the point on axis 1 is the origin
    collinear_points = 2,   // the plane point lies on axis 1
};

// Unit axes from an origin p0, a point p1 on axis 1 and a point p2 in the
// plane of axes 1 and 2: axis 3 = axis 1 x axis 2. The axes are written only
// when the result is done.
[[nodiscard]] local_axes_status local_axes_from_points(const run::vector3& p0, const run::vector3& p1,
                                                       const run::vector3& p2, run::vector3& axis1,
                                                       run::vector3& axis2, run::vector3& axis3);

}  // namespace hf::part
