// Face point search of the transfinite volume kernel: the point of a face
// of a tf region that carries a given pair of arc-length parameters. A
// bucket table sorts the face's grid nodes by their parameter pair once per
// region (bin_tf_grid_points); a query finds the grid node nearest to the
// pair by a ring search in the buckets, or the same node from the face's
// point index (build_tf_face_point_index_*), then walks the grid cells around it,
// inverting each cell's bilinear map in parameter space, and returns the
// bilinear combination of the node coordinates of the cell that came
// closest. Parameter arithmetic is double precision.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// The not-found mark and starting value of the minimum searches (the
// single-precision 3.16e18).
inline constexpr double tf_search_not_found = double{3.16e18F};

// tf_face_buckets of one face with NA x NB grid nodes (NA along its first,
// NB along its second direction):
//   points  NA*NB words: the linear position (from 1) of each grid node in
//           the face's parameter arrays, grouped by cell;
//   heads   NA*NB + 2 words: cell c = ca + NA cb (ca 0..NA-1, cb 0..NB-1)
//           holds points(heads(c + 1)) .. points(heads(c + 2) - 1), words
//           counted from 1.
// A grid node with parameters (p, q) belongs to cell ca = trunc((NA - 1) p),
// cb = trunc((NB - 1) q), each clamped to the grid; so with parameters in
// 0..1 the last column and row hold only the nodes whose parameter is 1.
struct tf_face_buckets {
    std::span<int32_t> points;
    std::span<int32_t> heads;
};

// A box of one face's parameter arrays P and Q, both of d1 x d2 x d3 values
// (first index fastest, from 1), the face's own direction collapsed to 2:
// one of the three ranges is the single index m of the face (1 low, 2 high).
struct tf_parameter_box {
    int32_t d1 = 1, d2 = 1, d3 = 1;
    int32_t lo1 = 1, lo2 = 1, lo3 = 1;
    int32_t hi1 = 1, hi2 = 1, hi3 = 1;
};

// bin_tf_grid_points  P, Q  box  step  NA, NB  ->  buckets
//
// Counting sort of the box's grid nodes (every step-th index of each range)
// into the cells of their (P, Q) pair. Refused (false, nothing written) when
// the box lies outside the arrays or is no whole number of steps, when
// NA or NB is below 1, or when the bucket arrays are shorter than the box's
// nodes or NA*NB + 2 words.
[[nodiscard]] bool bin_tf_grid_points(std::span<const double> p, std::span<const double> q,
                                      const tf_parameter_box& box, int32_t step, int32_t na, int32_t nb,
                                      tf_face_buckets buckets);

struct tf_face_point_index;

// The face of a query: its grid counts and buckets, its index box in the
// part's full indices (low and high corner; for the face i = g: (g, j1, k1)
// and (g, j2, k2)) and m, which selects the face's half of the parameter
// arrays. `index`, when set, is the face's point index made from the same
// buckets and arrays (build_tf_face_point_index_*).
struct tf_face_query_face {
    int32_t m = 1;
    int32_t na = 1, nb = 1;
    tf_face_buckets buckets;
    int32_t lo_i = 1, lo_j = 1, lo_k = 1;
    int32_t hi_i = 1, hi_j = 1, hi_k = 1;
    const tf_face_point_index* index = nullptr;
};

// A face point in double precision.
struct tf_face_point {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A two-dimensional tree over a face's grid nodes by their parameter pair,
// each node with its bucket entry, and the face's grid in arrays of its
// own. The ring search over the buckets scans every entry of the cells it
// reaches, which on a face graded along one direction grows with the nodes
// that crowd into one cell; the tree finds the same nearest node (the same
// distance, and among equal distances the entry the ring scan meets first)
// in a time that grows with the logarithm of the face's nodes. Each subtree
// keeps the box of its nodes' parameters: a subtree whose box lies farther
// than the best node so far is passed over, also across the fine rows of a
// graded face, where the split planes alone prune nothing. The cell walk
// then reads the face's parameters and coordinates from the grid arrays,
// not from the part's arrays, where the nodes of an i or j face lie far
// apart. Valid while the parameter arrays, buckets and face nodes it was
// made from are unchanged.
struct tf_face_point_index {
    // A box of parameters.
    struct box {
        double p_lo = 0.0, p_hi = 0.0, q_lo = 0.0, q_hi = 0.0;
    };
    struct alignas(64) entry {
        double p = 0.0, q = 0.0;  // the node's parameters, as the arrays hold them
        box bounds;               // of the subtree it heads, or of the leaf it starts
        int32_t node = 0;         // its grid node a + grid_a b (from 0), which orders the entries of a cell as
                                  // their words in the parameter arrays do
        int32_t axis = 0;         // the split axis (0 p, 1 q) of the subtree it heads
    };
    std::vector<entry> entries;         // in tree order
    std::vector<int32_t> cell_counts;   // usable entries of each bucket cell, NA*NB
    int32_t na = 1, nb = 1;             // the bucket grid
    int32_t grid_a = 0, grid_b = 0;     // the face's grid nodes along A and B
    double low_threshold = 0.0, high_threshold = 1.0;  // of the cell walk
    // The parameter box of a grid cell's corners, with the rounding margin
    // of the cell walk's distance bound along each direction, and whether
    // the four bounds are finite. A strictly convex cell also keeps its
    // sides, each as a corner and the unit vector toward the next corner,
    // reversed where needed so that the cell lies on the left of each.
    struct cell_extent {
        box bounds;
        double margin_p = 0.0, margin_q = 0.0;
        bool finite = false;
        bool convex = false;
        std::array<double, 4> side_p{}, side_q{}, unit_p{}, unit_q{};
    };
    // Grid node (a, b), a from 0 along A and b along B, at a + grid_a b:
    // its parameters, its node's coordinates and the extent of the grid
    // cell whose low corner it is.
    std::vector<double> grid_p, grid_q;
    std::vector<tf_face_point> grid_points;
    std::vector<cell_extent> cell_extents;
};

// The entry of the previous answer on the same face: a query that starts
// from it prunes the tree at once. The answer does not depend on it.
struct tf_face_search_hint {
    int32_t entry = -1;
};

enum class face_point_status : int32_t {
    // The bilinear combination of the nodes of the cell that came closest.
    found_in_cell = 0,
    // No cell around the nearest grid node could be inverted (all of them
    // degenerate in parameter space): the point is that node.
    nearest_node = 1,
    // The arguments do not describe a face inside the arrays (arrays too
    // short, box outside the part or not a whole number of steps, buckets
    // too short): the point is left unchanged.
    refused = 2,
};

// face_point_at_parameters_i  target (p, q)  arrays P, Q  face  step  ->  point
//
// The face point of an i face (i = g) at (v, w), P = Vi and Q = Wi of
// 2 x nj x nk values; the walk moves on when a local coordinate of the best
// cell is at most 0.05 or at least 0.95. The _j member serves a j face at
// (u, w) with Uj and Wj (ni x 2 x nk), the _k member a k face at (u, v) with
// Uk and Vk (ni x nj x 2); both move on at 0.005 and 0.995. The buckets must
// come from bin_tf_grid_points over the same face; entries that name no node
// of the face are passed over.
[[nodiscard]] face_point_status face_point_at_parameters_i(const part_node_arrays& nodes, double p,
                                                           std::span<const double> pp, double q,
                                                           std::span<const double> qq, const tf_face_query_face& face,
                                                           int32_t step, tf_face_point& point);
[[nodiscard]] face_point_status face_point_at_parameters_j(const part_node_arrays& nodes, double p,
                                                           std::span<const double> pp, double q,
                                                           std::span<const double> qq, const tf_face_query_face& face,
                                                           int32_t step, tf_face_point& point);
[[nodiscard]] face_point_status face_point_at_parameters_k(const part_node_arrays& nodes, double p,
                                                           std::span<const double> pp, double q,
                                                           std::span<const double> qq, const tf_face_query_face& face,
                                                           int32_t step, tf_face_point& point);

// build_tf_face_point_index_i  arrays P, Q  face  step  ->  index
//
// The point index of a face for the queries of the member of the same
// letter above: every bucket entry that names a node of the face, with the
// arrays' parameters. False (index emptied) when the arguments do not
// describe a face inside the arrays, as the queries refuse them.
[[nodiscard]] bool build_tf_face_point_index_i(const part_node_arrays& nodes, std::span<const double> pp,
                                               std::span<const double> qq, const tf_face_query_face& face,
                                               int32_t step, tf_face_point_index& index);
[[nodiscard]] bool build_tf_face_point_index_j(const part_node_arrays& nodes, std::span<const double> pp,
                                               std::span<const double> qq, const tf_face_query_face& face,
                                               int32_t step, tf_face_point_index& index);
[[nodiscard]] bool build_tf_face_point_index_k(const part_node_arrays& nodes, std::span<const double> pp,
                                               std::span<const double> qq, const tf_face_query_face& face,
                                               int32_t step, tf_face_point_index& index);

// face_point_from_index  index  target (p, q)  hint  ->  point
//
// The face point that face_point_at_parameters_i, _j or _k (the one whose
// face the index was built for) gives for (p, q), bit for bit, from the
// index alone; the hint is read and set to the
// answer's entry. Refused (point and hint unchanged) for a target at or
// beyond 1e6 in either parameter, or not finite: those take the
// face_point_at_parameters_* search.
[[nodiscard]] face_point_status face_point_from_index(const tf_face_point_index& index, double p, double q,
                                                      tf_face_search_hint& hint, tf_face_point& point);

}  // namespace hf::part
