// Node access shared by the interpolation kernels: array checks, writes and
// the single-precision distance of two nodes.
#include "part/interpolation/node_grid.h"

#include <cmath>

namespace hf::part::interpolation_detail {
namespace {

// Guards and primitives that the interpolation passes run on: size checks, a coordinate write and
// two single-precision lengths. The quadratic placement calls holds_part once before it touches a
// node, and after that its reads and writes rely on loop bounds taken from the grid's counts.
// Counts are multiplied in 64 bits because a product such as 2000 x 2000 x 2000 exceeds int32_t.
int64_t node_count(const part_node_arrays& n) { return int64_t{n.ni} * n.nj * n.nk; }

bool has_words(std::size_t size, int64_t count) { return static_cast<int64_t>(size) >= count; }

}  // namespace

bool node_grid::holds_part() const {
    // Tested before the sizes: two negative counts would multiply to a positive product and could
    // pass for a real part.
    if (nodes_.ni < 1 || nodes_.nj < 1 || nodes_.nk < 1) return false;
    if (planar_ && nodes_.nk != 1) return false;
    const int64_t n = node_count(nodes_);
    return has_words(nodes_.x.size(), n) && has_words(nodes_.y.size(), n) && has_words(nodes_.status.size(), n) &&
           (planar_ || has_words(nodes_.z.size(), n));
}

bool node_grid::box_inside(const index3& lo, const index3& hi) const {
    for (int d = 0; d < 3; ++d) {
        const auto s = static_cast<std::size_t>(d);
        // Equal bounds pass, so a single node or layer is a valid box; reversed ones fail.
        if (lo[s] < 1 || hi[s] > count(d) || lo[s] > hi[s]) return false;
    }
    return true;
}

// Status is left alone; the caller sets it separately.
void node_grid::put(const index3& p, const point3& v) {
    const std::size_t n = at(p);
    nodes_.x.set(n, v[0]);
    nodes_.y.set(n, v[1]);
    if (!planar_) nodes_.z.set(n, v[2]);
}

bool covers_grid(const real_words& values, const node_grid& grid) {
    return has_words(values.size(), node_count(grid.nodes()));
}

float distance(const point3& a, const point3& b) {
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float dz = b[2] - a[2];
    const float sum = dx * dx + dy * dy + dz * dz;
    return sum > 0.0F ? std::sqrt(sum) : 0.0F;
}

// The unit square has diagonals (1, 1, 0) and (-1, 1, 0), so r3 = 1 + 1 = 2, twice its area.
float quad_measure(const point3& a, const point3& b, const point3& c, const point3& d) {
    const float p1 = c[0] - a[0], p2 = c[1] - a[1], p3 = c[2] - a[2];
    const float q1 = d[0] - b[0], q2 = d[1] - b[1], q3 = d[2] - b[2];
    const float r1 = p2 * q3 - p3 * q2;
    const float r2 = p3 * q1 - p1 * q3;
    const float r3 = p1 * q2 - p2 * q1;
    const float sum = r1 * r1 + r2 * r2 + r3 * r3;
    return sum > 0.0F ? std::sqrt(sum) : 0.0F;
}

}  // namespace hf::part::interpolation_detail
