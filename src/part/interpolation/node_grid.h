// Node access shared by the interpolation kernels of this folder: the node
// arrays addressed by an index triple whose directions can be permuted, so
// that one routine serves every orientation of a line or face, and the
// checks that keep every access inside the arrays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part::interpolation_detail {

// Full indices (from 1) by direction: [0] i, [1] j, [2] k.
using index3 = std::array<int32_t, 3>;
// x, y, z of a node; z is 0 in a two-dimensional part.
using point3 = std::array<float, 3>;

// f p + (1 - f) q.
inline point3 blend(float f, const point3& p, const point3& q) {
    point3 r{};
    for (std::size_t n = 0; n < 3; ++n) r[n] = f * p[n] + (1.0F - f) * q[n];
    return r;
}

// A boundary point pulled toward `straight` when the boundary's size is
// above the cross-section through the node: p when size <= section, else
// (section / size) p + (1 - section / size) straight.
inline point3 pulled_toward(const point3& p, float section, float size, const point3& straight) {
    if (size <= section) return p;
    return blend(section / size, p, straight);
}

// Length of the cross product (c - a) x (d - b) of the two diagonals of the
// quadrilateral a, b, c, d (in cyclic order), twice its area; 0 when the sum
// of squares is not above 0.
float quad_measure(const point3& a, const point3& b, const point3& c, const point3& d);

// The node arrays of a three-dimensional part (planar false) or of a
// two-dimensional one (planar true: nk 1, no z array). The grid keeps a copy
// of the views, so it writes into the part's own words.
class node_grid {
 public:
    node_grid(const part_node_arrays& nodes, bool planar) : nodes_(nodes), planar_(planar) {}

    bool planar() const { return planar_; }
    int32_t count(int direction) const {
        return direction == 0 ? nodes_.ni : direction == 1 ? nodes_.nj : nodes_.nk;
    }
    std::size_t at(const index3& p) const { return nodes_.node_position(p[0], p[1], p[2]); }

    // Whether every array holds ni*nj*nk words and the counts are positive.
    bool holds_part() const;
    // Whether the box lo..hi (full indices) lies inside the part.
    bool box_inside(const index3& lo, const index3& hi) const;

    point3 get(const index3& p) const {
        const std::size_t n = at(p);
        return {nodes_.x[n], nodes_.y[n], planar_ ? 0.0F : nodes_.z[n]};
    }
    // Writes x, y and (three-dimensional parts) z.
    void put(const index3& p, const point3& v);
    int32_t status(const index3& p) const { return nodes_.status[at(p)]; }
    void set_status(const index3& p, int32_t code) { nodes_.status[at(p)] = code; }

    const part_node_arrays& nodes() const { return nodes_; }

 private:
    part_node_arrays nodes_;
    bool planar_;
};

// p with its component d replaced by value.
inline index3 with(index3 p, int d, int32_t value) {
    p[static_cast<std::size_t>(d)] = value;
    return p;
}

// A real array of one value per node (a parameter array of the transfinite
// kernels): whether it holds a word for every node of the grid.
bool covers_grid(const real_words& values, const node_grid& grid);

// Euclidean length of b - a in single precision; the square root is taken
// only of a positive sum, so coincident points give 0.
float distance(const point3& a, const point3& b);

}  // namespace hf::part::interpolation_detail
