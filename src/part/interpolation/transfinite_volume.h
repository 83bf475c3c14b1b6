// Double-precision transfinite interpolation of a tf region that extends in
// all three index directions: the volume kernel of the tf command. The
// region's interior nodes are placed from the nodes already on its six
// faces by the three-dimensional Coons formula, blended by arc length: every
// grid line of the six faces gets a normalised arc-length parameter, an
// interior node's (u, v, w) is the Boolean sum of those parameters over the
// index fractions, and the formula's face and edge terms are the points of
// the faces and edges that carry them (faces through face_point_search.h).
// Works in double precision; reads and writes the single-precision node
// coordinates as stored (Cartesian, or cylindrical and spherical triples
// with angles in degrees); only arc lengths are measured in Cartesian space.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/interpolation/face_point_search.h"
#include "part/interpolation/node_difference_vector.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// The tf_face_parameters, six double work arrays (first index fastest):
//   uj  ni x 2 x nk   i-parameters of the j faces, uj(i, m, k), m 1 at j1, 2 at j2
//   uk  ni x nj x 2   i-parameters of the k faces, uk(i, j, m)
//   vi  2 x nj x nk   j-parameters of the i faces, vi(m, j, k)
//   vk  ni x nj x 2   j-parameters of the k faces, vk(i, j, m)
//   wi  2 x nj x nk   k-parameters of the i faces, wi(m, j, k)
//   wj  ni x 2 x nk   k-parameters of the j faces, wj(i, m, k)
// Their earlier contents do not matter; the kernel fills them first.
struct tf_volume_parameters {
    std::span<double> uj, uk, vi, vk, wi, wj;
};

// Words each parameter store needs when the two arrays of one parameter
// share it, the second directly behind the first (uk behind uj, vk behind
// vi, wj behind wi).
struct tf_parameter_store_sizes {
    int64_t u = 0, v = 0, w = 0;
};
tf_parameter_store_sizes tf_parameter_store_sizes_for(int32_t ni, int32_t nj, int32_t nk);
// The six arrays cut from three such stores; a store shorter than its size
// gives empty views, which the kernel refuses.
tf_volume_parameters split_tf_parameter_stores(std::span<double> u_store, std::span<double> v_store,
                                               std::span<double> w_store, int32_t ni, int32_t nj, int32_t nk);

// Full-index bounds of a region, i1 < i2, j1 < j2, k1 < k2 for the kernel.
struct tf_region_bounds {
    int32_t i1 = 1, j1 = 1, k1 = 1;
    int32_t i2 = 1, j2 = 1, k2 = 1;
};

// The tf_face_buckets of the six faces, in the order i1, j1, k1, i2, j2, k2.
// Face f needs NA*NB point words and NA*NB + 2 head words, NA and NB its
// grid counts along its first and second direction (an i face: along j and
// k; a j face: i and k; a k face: i and j).
struct tf_volume_buckets {
    std::array<tf_face_buckets, 6> faces;
};

enum class tf_volume_status : int32_t {
    placed = 0,   // every interior node of the region written
    refused = 1,  // bounds, step or arrays unusable: nothing written
};

// tf_interpolate_volume  region  step  ->  interior nodes
//
// Writes x, y, z of every interior node of the region (i1 < i < i2,
// j1 < j < j2, k1 < k < k2 on the node step), the six parameter arrays and
// the twelve bucket arrays, and nothing else; a region one step thick in a
// direction places no node but still fills the arrays. Reads no node
// status: the caller refuses regions with deleted or unplaced boundary
// nodes before, and marks the interior nodes -11 after. Refused when the
// region is not i1 < i2, j1 < j2, k1 < k2 inside the part with extents that
// are whole numbers of steps, when step is below 1, or when an array is
// shorter than given above. The k planes of the interior are shared among
// `threads` workers; each node reads only boundary nodes, so any count
// places the same bits.
[[nodiscard]] tf_volume_status tf_interpolate_volume(const coordinate_frame& frame, part_node_arrays& nodes,
                                                     const tf_volume_parameters& params,
                                                     const tf_region_bounds& region, const tf_volume_buckets& buckets,
                                                     int32_t step,
                                                     int32_t threads = 1);

// A face of the region: m 1 for the low, 2 for the high bound; `fixed` its
// full index; the two in-plane ranges in i, j, k order (for an i face j then
// k).
struct tf_arc_face {
    int32_t m = 1;
    int32_t fixed = 1;
    int32_t lo1 = 1, hi1 = 1;
    int32_t lo2 = 1, hi2 = 1;
};

// face_arc_parameters_i  face  ->  vi, wi
//
// Normalised arc-length parameters of the grid lines of an i face: vi along
// each j line (one per k), wi along each k line (one per j): 0 at the
// line's first node, exactly 1 at its last, chord lengths measured by
// node_difference_vector with the tolerance 3.16e-18; a line of no length
// gets its index fractions. The _j member fills uj (i lines) and wj (k
// lines) of a j face, the _k member uk (i lines) and vk (j lines) of a k
// face. Refused (false, nothing written) when the face lies outside the
// part or the arrays, or its ranges are no whole number of steps.
[[nodiscard]] bool face_arc_parameters_i(const coordinate_frame& frame, const part_node_arrays& nodes,
                                         const tf_arc_face& face, std::span<double> vi, std::span<double> wi,
                                         int32_t step);
[[nodiscard]] bool face_arc_parameters_j(const coordinate_frame& frame, const part_node_arrays& nodes,
                                         const tf_arc_face& face, std::span<double> uj, std::span<double> wj,
                                         int32_t step);
[[nodiscard]] bool face_arc_parameters_k(const coordinate_frame& frame, const part_node_arrays& nodes,
                                         const tf_arc_face& face, std::span<double> uk, std::span<double> vk,
                                         int32_t step);

// A grid line along one direction: its range lo..hi and its two constant
// indices (for an i line: j and k; a j line: i and k; a k line: i and j),
// and m, the half of the parameter array that holds it.
struct tf_edge_line {
    int32_t m = 1;
    int32_t lo = 1, hi = 1;
    int32_t fixed1 = 1, fixed2 = 1;
};

// edge_point_at_parameter_i  t  S = uj  line  ->  point
//
// The point of an i line (j, k) = (fixed1, fixed2) at parameter t, with S
// the line's parameters uj(., m, k): the line's first node for t at or below
// S(lo), its last for t at or above S(hi), else the linear blend of the two
// nodes whose parameters bracket t (S(c) <= t < S(c + step)). The _j member
// reads vi(m, ., k) along a j line (i, k), the _k member wi(m, j, .) along a
// k line (i, j). Refused (false, point unchanged) when the line lies outside
// the part or S.
[[nodiscard]] bool edge_point_at_parameter_i(const part_node_arrays& nodes, double t, std::span<const double> uj,
                                             const tf_edge_line& line, int32_t step, tf_face_point& point);
[[nodiscard]] bool edge_point_at_parameter_j(const part_node_arrays& nodes, double t, std::span<const double> vi,
                                             const tf_edge_line& line, int32_t step, tf_face_point& point);
[[nodiscard]] bool edge_point_at_parameter_k(const part_node_arrays& nodes, double t, std::span<const double> wi,
                                             const tf_edge_line& line, int32_t step, tf_face_point& point);

}  // namespace hf::part
