// Transfinite volume kernel: face arc-length parameters, blended node
// parameters, edge and face points, and the three-dimensional Coons formula.
#include "part/interpolation/transfinite_volume.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>
#include <vector>

#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

// Indices by direction, from 1: [0] i, [1] j, [2] k.
using index3 = std::array<int32_t, 3>;

// Chord components at or below this count as zero (single-precision 3.16e-18).
constexpr double chord_tolerance = double{3.16e-18F};

index3 part_counts(const part_node_arrays& nodes) { return {nodes.ni, nodes.nj, nodes.nk}; }

int64_t product(const index3& d) { return int64_t{d[0]} * d[1] * d[2]; }

// Dimensions of a parameter array of the faces normal to `collapsed`.
index3 parameter_dims(const part_node_arrays& nodes, int collapsed) {
    index3 d = part_counts(nodes);
    d[static_cast<std::size_t>(collapsed)] = 2;
    return d;
}

std::size_t array_position(const index3& d, const index3& idx) {
    return static_cast<std::size_t>((idx[0] - 1) + int64_t{d[0]} * ((idx[1] - 1) + int64_t{d[1]} * (idx[2] - 1)));
}

bool range_usable(int32_t lo, int32_t hi, int32_t limit, int32_t step) {
    return lo >= 1 && lo <= hi && hi <= limit && (hi - lo) % step == 0;
}

bool holds(std::span<const double> values, int64_t count) { return static_cast<int64_t>(values.size()) >= count; }

bool nodes_usable(const part_node_arrays& nodes) {
    const index3 n = part_counts(nodes);
    if (n[0] < 1 || n[1] < 1 || n[2] < 1) return false;
    const int64_t count = product(n);
    const auto fits = [count](std::size_t size) { return static_cast<int64_t>(size) >= count; };
    return fits(nodes.x.size()) && fits(nodes.y.size()) && fits(nodes.z.size());
}

tf_face_point node_point(const part_node_arrays& nodes, const index3& idx) {
    const std::size_t n = nodes.node_position(idx[0], idx[1], idx[2]);
    return {double{nodes.x[n]}, double{nodes.y[n]}, double{nodes.z[n]}};
}

// Normalised arc-length parameters of one grid line from node `first`
// along `direction`, `steps` steps long, into values[position(e)].
template <typename Position>
void line_arc_parameters(const coordinate_frame& frame, const part_node_arrays& nodes, index3 first, int direction,
                         int32_t steps, int32_t step, std::span<double> values, Position position) {
    const auto d = static_cast<std::size_t>(direction);
    const int32_t lo = first[d];
    const int32_t hi = lo + steps * step;
    values[position(lo)] = 0.0;
    if (steps == 0) return;
    index3 offset{0, 0, 0};
    offset[d] = -step;
    index3 node = first;
    for (int32_t e = lo + step; e <= hi; e += step) {
        node[d] = e;
        double dx = 0.0, dy = 0.0, dz = 0.0;
        node_difference_vector(frame, nodes, node[0], node[1], node[2], offset[0], offset[1], offset[2], dx, dy, dz,
                               chord_tolerance);
        const double sum = dx * dx + dy * dy + dz * dz;
        const double length = sum > 0.0 ? std::sqrt(sum) : 0.0;
        values[position(e)] = values[position(e - step)] + length;
    }
    if (!(values[position(hi)] > 0.0)) {
        for (int32_t e = lo + step; e <= hi; e += step) values[position(e)] = static_cast<double>((e - lo) / step);
    }
    const double scale = 1.0 / values[position(hi)];
    for (int32_t e = lo + step; e <= hi; e += step) values[position(e)] *= scale;
    values[position(hi)] = 1.0;
}

// The two families of grid lines of the face normal to `fixed`: first the
// lines along its first in-plane direction a, then those along b.
bool arc_parameters(const coordinate_frame& frame, const part_node_arrays& nodes, int fixed, const tf_arc_face& face,
                    std::span<double> first, std::span<double> second, int32_t step) {
    const int a = fixed == 0 ? 1 : 0;
    const int b = fixed == 2 ? 1 : 2;
    const auto fx = static_cast<std::size_t>(fixed);
    const auto ax = static_cast<std::size_t>(a);
    const auto bx = static_cast<std::size_t>(b);
    if (step < 1 || !nodes_usable(nodes) || face.m < 1 || face.m > 2) return false;
    const index3 n = part_counts(nodes);
    if (face.fixed < 1 || face.fixed > n[fx]) return false;
    if (!range_usable(face.lo1, face.hi1, n[ax], step) || !range_usable(face.lo2, face.hi2, n[bx], step)) return false;
    const index3 dims = parameter_dims(nodes, fixed);
    if (!holds(first, product(dims)) || !holds(second, product(dims))) return false;

    const int32_t steps1 = (face.hi1 - face.lo1) / step;
    const int32_t steps2 = (face.hi2 - face.lo2) / step;
    index3 node{};
    node[fx] = face.fixed;
    index3 slot{};
    slot[fx] = face.m;
    for (int32_t c = face.lo2; c <= face.hi2; c += step) {
        node[ax] = face.lo1;
        node[bx] = c;
        slot[bx] = c;
        line_arc_parameters(frame, nodes, node, a, steps1, step, first, [&](int32_t e) {
            slot[ax] = e;
            return array_position(dims, slot);
        });
    }
    for (int32_t c = face.lo1; c <= face.hi1; c += step) {
        node[ax] = c;
        node[bx] = face.lo2;
        slot[ax] = c;
        line_arc_parameters(frame, nodes, node, b, steps2, step, second, [&](int32_t e) {
            slot[bx] = e;
            return array_position(dims, slot);
        });
    }
    return true;
}

// One edge of a region in arrays of its own: the parameters and the node
// coordinates of its grid nodes, read once a region.
struct edge_samples {
    std::vector<double> s;
    std::vector<tf_face_point> points;
    bool rising = false;  // no parameter below the one before it
};

// The samples of the grid line that edge_point reads for `line`; false
// where edge_point refuses the line.
bool sample_edge(const part_node_arrays& nodes, std::span<const double> values, int direction, int collapsed,
                 const tf_edge_line& line, int32_t step, edge_samples& out) {
    if (step < 1 || !nodes_usable(nodes) || line.m < 1 || line.m > 2) return false;
    const index3 n = part_counts(nodes);
    const auto dx = static_cast<std::size_t>(direction);
    if (!range_usable(line.lo, line.hi, n[dx], step)) return false;
    index3 node{};
    std::size_t f = 0;
    for (std::size_t d = 0; d < 3; ++d) {
        if (d == dx) continue;
        node[d] = f == 0 ? line.fixed1 : line.fixed2;
        ++f;
        if (node[d] < 1 || node[d] > n[d]) return false;
    }
    const index3 dims = parameter_dims(nodes, collapsed);
    if (!holds(values, product(dims))) return false;
    index3 slot = node;
    slot[static_cast<std::size_t>(collapsed)] = line.m;
    out.s.clear();
    out.points.clear();
    for (int32_t e = line.lo; e <= line.hi; e += step) {
        slot[dx] = e;
        node[dx] = e;
        out.s.push_back(values[array_position(dims, slot)]);
        out.points.push_back(node_point(nodes, node));
    }
    out.rising = true;
    for (std::size_t e = 1; e < out.s.size(); ++e) out.rising = out.rising && out.s[e] >= out.s[e - 1];
    return true;
}

// edge_point on the samples of its line, with the same arithmetic. On a
// rising line only one node c has S(c) <= t < S(c + 1), the node the
// bisection finds: there it is sought from `near`, the node of the point
// before on the line, and `near` is set to it.
tf_face_point sampled_edge_point(const edge_samples& edge, double t, std::size_t& near) {
    const std::size_t last = edge.s.size() - 1;
    if (t >= edge.s[last]) return edge.points[last];
    if (!(t > edge.s[0])) return edge.points[0];
    std::size_t below = 0;  // parameter <= t
    if (edge.rising && near < last) {
        below = near;
        while (below > 0 && edge.s[below] > t) --below;
        while (below + 1 < last && edge.s[below + 1] <= t) ++below;
    } else {
        // The bisection of edge_point, its steps taken without branches:
        // which half a step keeps follows no pattern the processor could
        // learn.
        std::size_t above = last;  // parameter > t
        while (above - below > 1) {
            const std::size_t mid = below + (above - below) / 2;
            const std::size_t high = std::size_t{0} - static_cast<std::size_t>(edge.s[mid] > t);  // all ones: mid is above
            above = (mid & high) | (above & ~high);
            below = (below & high) | (mid & ~high);
        }
    }
    near = below;
    const double sn = edge.s[below + 1];
    const double wc = (sn - t) / (sn - edge.s[below]);
    const tf_face_point& pc = edge.points[below];
    const tf_face_point& pn = edge.points[below + 1];
    return {wc * pc.x + (1.0 - wc) * pn.x, wc * pc.y + (1.0 - wc) * pn.y, wc * pc.z + (1.0 - wc) * pn.z};
}

// The point at parameter t of the grid line along `direction` whose
// parameters lie in the array of the faces normal to `collapsed`: the line
// sampled, and its point found by bisection.
bool edge_point(const part_node_arrays& nodes, double t, std::span<const double> values, int direction, int collapsed,
                const tf_edge_line& line, int32_t step, tf_face_point& point) {
    edge_samples edge;
    if (!sample_edge(nodes, values, direction, collapsed, line, step, edge)) return false;
    std::size_t near = edge.s.size();  // no node before: the bisection
    point = sampled_edge_point(edge, t, near);
    return true;
}

}  // namespace

tf_parameter_store_sizes tf_parameter_store_sizes_for(int32_t ni, int32_t nj, int32_t nk) {
    const int64_t ij = int64_t{ni} * nj;
    const int64_t ik = int64_t{ni} * nk;
    const int64_t jk = int64_t{nj} * nk;
    return {2 * ik + 2 * ij, 2 * jk + 2 * ij, 2 * jk + 2 * ik};
}

tf_volume_parameters split_tf_parameter_stores(std::span<double> u_store, std::span<double> v_store,
                                               std::span<double> w_store, int32_t ni, int32_t nj, int32_t nk) {
    tf_volume_parameters p;
    if (ni < 1 || nj < 1 || nk < 1) return p;
    const tf_parameter_store_sizes sizes = tf_parameter_store_sizes_for(ni, nj, nk);
    const auto ij = static_cast<std::size_t>(2 * int64_t{ni} * nj);
    const auto ik = static_cast<std::size_t>(2 * int64_t{ni} * nk);
    const auto jk = static_cast<std::size_t>(2 * int64_t{nj} * nk);
    if (static_cast<int64_t>(u_store.size()) >= sizes.u) {
        p.uj = u_store.subspan(0, ik);
        p.uk = u_store.subspan(ik, ij);
    }
    if (static_cast<int64_t>(v_store.size()) >= sizes.v) {
        p.vi = v_store.subspan(0, jk);
        p.vk = v_store.subspan(jk, ij);
    }
    if (static_cast<int64_t>(w_store.size()) >= sizes.w) {
        p.wi = w_store.subspan(0, jk);
        p.wj = w_store.subspan(jk, ik);
    }
    return p;
}

bool face_arc_parameters_i(const coordinate_frame& frame, const part_node_arrays& nodes, const tf_arc_face& face,
                           std::span<double> vi, std::span<double> wi, int32_t step) {
    return arc_parameters(frame, nodes, 0, face, vi, wi, step);
}

bool face_arc_parameters_j(const coordinate_frame& frame, const part_node_arrays& nodes, const tf_arc_face& face,
                           std::span<double> uj, std::span<double> wj, int32_t step) {
    return arc_parameters(frame, nodes, 1, face, uj, wj, step);
}

bool face_arc_parameters_k(const coordinate_frame& frame, const part_node_arrays& nodes, const tf_arc_face& face,
                           std::span<double> uk, std::span<double> vk, int32_t step) {
    return arc_parameters(frame, nodes, 2, face, uk, vk, step);
}

bool edge_point_at_parameter_i(const part_node_arrays& nodes, double t, std::span<const double> uj,
                               const tf_edge_line& line, int32_t step, tf_face_point& point) {
    return edge_point(nodes, t, uj, 0, 1, line, step, point);
}

bool edge_point_at_parameter_j(const part_node_arrays& nodes, double t, std::span<const double> vi,
                               const tf_edge_line& line, int32_t step, tf_face_point& point) {
    return edge_point(nodes, t, vi, 1, 0, line, step, point);
}

bool edge_point_at_parameter_k(const part_node_arrays& nodes, double t, std::span<const double> wi,
                               const tf_edge_line& line, int32_t step, tf_face_point& point) {
    return edge_point(nodes, t, wi, 2, 0, line, step, point);
}

namespace {

// Linear blend weights L1(t) = 1 - t, L2(t) = t.
double blend(double t, int end) { return end == 0 ? 1.0 - t : t; }

// The arguments of one region, checked once so that the per-node calls can
// only succeed.
bool volume_usable(const part_node_arrays& nodes, const tf_volume_parameters& params, const tf_region_bounds& r,
                   const tf_volume_buckets& buckets, int32_t step) {
    if (step < 1 || !nodes_usable(nodes)) return false;
    const index3 n = part_counts(nodes);
    const index3 lo{r.i1, r.j1, r.k1};
    const index3 hi{r.i2, r.j2, r.k2};
    index3 counts{};
    for (std::size_t d = 0; d < 3; ++d) {
        if (lo[d] >= hi[d] || !range_usable(lo[d], hi[d], n[d], step)) return false;
        counts[d] = (hi[d] - lo[d]) / step + 1;
    }
    const int64_t i_faces = product(parameter_dims(nodes, 0));
    const int64_t j_faces = product(parameter_dims(nodes, 1));
    const int64_t k_faces = product(parameter_dims(nodes, 2));
    if (!holds(params.vi, i_faces) || !holds(params.wi, i_faces) || !holds(params.uj, j_faces) ||
        !holds(params.wj, j_faces) || !holds(params.uk, k_faces) || !holds(params.vk, k_faces)) {
        return false;
    }
    for (std::size_t f = 0; f < 6; ++f) {
        const std::size_t normal = f % 3;
        const int64_t cells = int64_t{counts[normal == 0 ? 1 : 0]} * counts[normal == 2 ? 1 : 2];
        const tf_face_buckets& b = buckets.faces[f];
        if (static_cast<int64_t>(b.points.size()) < cells || static_cast<int64_t>(b.heads.size()) < cells + 2) {
            return false;
        }
    }
    return true;
}

}  // namespace

tf_volume_status tf_interpolate_volume(const coordinate_frame& frame, part_node_arrays& nodes,
                                       const tf_volume_parameters& params, const tf_region_bounds& region,
                                       const tf_volume_buckets& buckets, int32_t step, int32_t threads) {
    if (!volume_usable(nodes, params, region, buckets, step)) return tf_volume_status::refused;
    const int32_t s = step;
    const int32_t i1 = region.i1, j1 = region.j1, k1 = region.k1;
    const int32_t i2 = region.i2, j2 = region.j2, k2 = region.k2;
    const int32_t ni = nodes.ni, nj = nodes.nj, nk = nodes.nk;
    bool ok = true;

    // Face parameters, then the bucket tables of the six faces.
    ok &= face_arc_parameters_i(frame, nodes, {1, i1, j1, j2, k1, k2}, params.vi, params.wi, s);
    ok &= face_arc_parameters_i(frame, nodes, {2, i2, j1, j2, k1, k2}, params.vi, params.wi, s);
    ok &= face_arc_parameters_j(frame, nodes, {1, j1, i1, i2, k1, k2}, params.uj, params.wj, s);
    ok &= face_arc_parameters_j(frame, nodes, {2, j2, i1, i2, k1, k2}, params.uj, params.wj, s);
    ok &= face_arc_parameters_k(frame, nodes, {1, k1, i1, i2, j1, j2}, params.uk, params.vk, s);
    ok &= face_arc_parameters_k(frame, nodes, {2, k2, i1, i2, j1, j2}, params.uk, params.vk, s);
    const int32_t ci = (i2 - i1) / s + 1;
    const int32_t cj = (j2 - j1) / s + 1;
    const int32_t ck = (k2 - k1) / s + 1;
    const std::array<tf_face_buckets, 6>& fb = buckets.faces;  // i1, j1, k1, i2, j2, k2
    ok &= bin_tf_grid_points(params.vi, params.wi, {2, nj, nk, 1, j1, k1, 1, j2, k2}, s, cj, ck, fb[0]);
    ok &= bin_tf_grid_points(params.vi, params.wi, {2, nj, nk, 2, j1, k1, 2, j2, k2}, s, cj, ck, fb[3]);
    ok &= bin_tf_grid_points(params.uj, params.wj, {ni, 2, nk, i1, 1, k1, i2, 1, k2}, s, ci, ck, fb[1]);
    ok &= bin_tf_grid_points(params.uj, params.wj, {ni, 2, nk, i1, 2, k1, i2, 2, k2}, s, ci, ck, fb[4]);
    ok &= bin_tf_grid_points(params.uk, params.vk, {ni, nj, 2, i1, j1, 1, i2, j2, 1}, s, ci, cj, fb[2]);
    ok &= bin_tf_grid_points(params.uk, params.vk, {ni, nj, 2, i1, j1, 2, i2, j2, 2}, s, ci, cj, fb[5]);
    assert(ok && "checked arguments refused by a face step");

    // Corners C(ia, jb, kc), a, b, c 0 for the low and 1 for the high bound.
    std::array<tf_face_point, 8> corner{};
    for (int c = 0; c < 2; ++c) {
        for (int b = 0; b < 2; ++b) {
            for (int a = 0; a < 2; ++a) {
                corner[static_cast<std::size_t>(a + 2 * b + 4 * c)] =
                    node_point(nodes, {a == 0 ? i1 : i2, b == 0 ? j1 : j2, c == 0 ? k1 : k2});
            }
        }
    }

    const index3 i_dims = parameter_dims(nodes, 0);
    const index3 j_dims = parameter_dims(nodes, 1);
    const index3 k_dims = parameter_dims(nodes, 2);
    const auto Vi = [&](int32_t m, int32_t j, int32_t k) { return params.vi[array_position(i_dims, {m, j, k})]; };
    const auto Wi = [&](int32_t m, int32_t j, int32_t k) { return params.wi[array_position(i_dims, {m, j, k})]; };
    const auto Uj = [&](int32_t i, int32_t m, int32_t k) { return params.uj[array_position(j_dims, {i, m, k})]; };
    const auto Wj = [&](int32_t i, int32_t m, int32_t k) { return params.wj[array_position(j_dims, {i, m, k})]; };
    const auto Uk = [&](int32_t i, int32_t j, int32_t m) { return params.uk[array_position(k_dims, {i, j, m})]; };
    const auto Vk = [&](int32_t i, int32_t j, int32_t m) { return params.vk[array_position(k_dims, {i, j, m})]; };

    std::array<tf_face_query_face, 6> faces{{
        {1, cj, ck, fb[0], i1, j1, k1, i1, j2, k2},
        {1, ci, ck, fb[1], i1, j1, k1, i2, j1, k2},
        {1, ci, cj, fb[2], i1, j1, k1, i2, j2, k1},
        {2, cj, ck, fb[3], i2, j1, k1, i2, j2, k2},
        {2, ci, ck, fb[4], i1, j2, k1, i2, j2, k2},
        {2, ci, cj, fb[5], i1, j1, k2, i2, j2, k2},
    }};
    // The point index of each face, so that a query costs the same on a face
    // whose nodes crowd into a few buckets (a graded edge) as on an even one.
    std::array<tf_face_point_index, 6> face_index;
    for (std::size_t f = 0; f < 6; ++f) {
        bool indexed = false;
        if (f % 3 == 0) {
            indexed = build_tf_face_point_index_i(nodes, params.vi, params.wi, faces[f], s, face_index[f]);
        } else if (f % 3 == 1) {
            indexed = build_tf_face_point_index_j(nodes, params.uj, params.wj, faces[f], s, face_index[f]);
        } else {
            indexed = build_tf_face_point_index_k(nodes, params.uk, params.vk, faces[f], s, face_index[f]);
        }
        if (indexed) faces[f].index = &face_index[f];
    }

    // The twelve edges, [b + 2c] of the i edges at (jb, kc), of the j edges
    // at (ib, kc), of the k edges at (ib, jc).
    std::array<edge_samples, 4> edge_i, edge_j, edge_k;
    for (int c = 0; c < 2; ++c) {
        for (int b = 0; b < 2; ++b) {
            const auto e = static_cast<std::size_t>(b + 2 * c);
            const int32_t m = b + 1;
            ok &= sample_edge(nodes, params.uj, 0, 1, {m, i1, i2, b == 0 ? j1 : j2, c == 0 ? k1 : k2}, s, edge_i[e]);
            ok &= sample_edge(nodes, params.vi, 1, 0, {m, j1, j2, b == 0 ? i1 : i2, c == 0 ? k1 : k2}, s, edge_j[e]);
            ok &= sample_edge(nodes, params.wi, 2, 0, {m, k1, k2, b == 0 ? i1 : i2, c == 0 ? j1 : j2}, s, edge_k[e]);
        }
    }
    assert(ok && "checked arguments refused by an edge");

    // Where the searches of the node before on the same grid line ended, on
    // the six faces and on the twelve edges (the i, j, then k edges).
    struct line_hints {
        std::array<tf_face_search_hint, 6> faces{};
        std::array<std::size_t, 12> edges{};
    };
    // One interior node, its edge and face points found from boundary nodes
    // only.
    const auto fill_node = [&](int32_t i, int32_t j, int32_t k, line_hints& hints) {
        bool found = true;
        const double zeta = static_cast<double>(k - k1) / static_cast<double>(k2 - k1);
        const double eta = static_cast<double>(j - j1) / static_cast<double>(j2 - j1);
        const double xi = static_cast<double>(i - i1) / static_cast<double>(i2 - i1);
        const double u = (1.0 - eta) * Uj(i, 1, k) + eta * Uj(i, 2, k) + (1.0 - zeta) * Uk(i, j, 1) +
                         zeta * Uk(i, j, 2) - (1.0 - zeta) * ((1.0 - eta) * Uj(i, 1, k1) + eta * Uj(i, 2, k1)) -
                         zeta * ((1.0 - eta) * Uj(i, 1, k2) + eta * Uj(i, 2, k2));
        const double v = (1.0 - xi) * Vi(1, j, k) + xi * Vi(2, j, k) + (1.0 - zeta) * Vk(i, j, 1) +
                         zeta * Vk(i, j, 2) - (1.0 - zeta) * ((1.0 - xi) * Vi(1, j, k1) + xi * Vi(2, j, k1)) -
                         zeta * ((1.0 - xi) * Vi(1, j, k2) + xi * Vi(2, j, k2));
        const double w = (1.0 - xi) * Wi(1, j, k) + xi * Wi(2, j, k) + (1.0 - eta) * Wj(i, 1, k) +
                         eta * Wj(i, 2, k) - (1.0 - eta) * ((1.0 - xi) * Wi(1, j1, k) + xi * Wi(2, j1, k)) -
                         eta * ((1.0 - xi) * Wi(1, j2, k) + xi * Wi(2, j2, k));

        std::array<tf_face_point, 4> ei{}, ej{}, ek{};
        for (std::size_t e = 0; e < 4; ++e) {
            ei[e] = sampled_edge_point(edge_i[e], u, hints.edges[e]);
            ej[e] = sampled_edge_point(edge_j[e], v, hints.edges[4 + e]);
            ek[e] = sampled_edge_point(edge_k[e], w, hints.edges[8 + e]);
        }

        // Face points, in the order i1, j1, k1, i2, j2, k2.
        std::array<tf_face_point, 6> fp{};
        for (std::size_t f = 0; f < 6; ++f) {
            const double a = f % 3 == 0 ? v : u;
            const double b = f % 3 == 2 ? v : w;
            face_point_status status = face_point_status::refused;
            if (faces[f].index != nullptr) status = face_point_from_index(*faces[f].index, a, b, hints.faces[f], fp[f]);
            if (status != face_point_status::refused) continue;
            if (f % 3 == 0) {
                status = face_point_at_parameters_i(nodes, a, params.vi, b, params.wi, faces[f], s, fp[f]);
            } else if (f % 3 == 1) {
                status = face_point_at_parameters_j(nodes, a, params.uj, b, params.wj, faces[f], s, fp[f]);
            } else {
                status = face_point_at_parameters_k(nodes, a, params.uk, b, params.vk, faces[f], s, fp[f]);
            }
            found &= status != face_point_status::refused;
        }
        assert(found && "checked arguments refused by a node step");

        // The weights of the terms, each formed as the formula forms it.
        const std::array<double, 6> face_w{1.0 - u, u, 1.0 - v, v, 1.0 - w, w};
        const std::array<double, 4> edge_wi{(1.0 - v) * (1.0 - w), v * (1.0 - w), (1.0 - v) * w, v * w};
        const std::array<double, 4> edge_wj{(1.0 - u) * (1.0 - w), u * (1.0 - w), (1.0 - u) * w, u * w};
        const std::array<double, 4> edge_wk{(1.0 - u) * (1.0 - v), u * (1.0 - v), (1.0 - u) * v, u * v};
        const std::array<double, 3> t{u, v, w};
        std::array<double, 8> corner_w{};
        for (int c = 0; c < 2; ++c) {
            for (int b = 0; b < 2; ++b) {
                for (int a = 0; a < 2; ++a) {
                    corner_w[static_cast<std::size_t>(a + 2 * b + 4 * c)] =
                        blend(t[0], a) * blend(t[1], b) * blend(t[2], c);
                }
            }
        }
        const auto component = [&](double tf_face_point::*axis) {
            double p = face_w[0] * (fp[0].*axis) + face_w[1] * (fp[3].*axis) + face_w[2] * (fp[1].*axis) +
                       face_w[3] * (fp[4].*axis) + face_w[4] * (fp[2].*axis) + face_w[5] * (fp[5].*axis);
            p -= edge_wi[0] * (ei[0].*axis) + edge_wi[1] * (ei[1].*axis) + edge_wi[2] * (ei[2].*axis) +
                 edge_wi[3] * (ei[3].*axis);
            p -= edge_wj[0] * (ej[0].*axis) + edge_wj[1] * (ej[1].*axis) + edge_wj[2] * (ej[2].*axis) +
                 edge_wj[3] * (ej[3].*axis);
            p -= edge_wk[0] * (ek[0].*axis) + edge_wk[1] * (ek[1].*axis) + edge_wk[2] * (ek[2].*axis) +
                 edge_wk[3] * (ek[3].*axis);
            for (std::size_t n = 0; n < 8; ++n) p += corner_w[n] * (corner[n].*axis);
            return static_cast<float>(p);
        };
        const std::size_t n = nodes.node_position(i, j, k);
        nodes.x.set(n, component(&tf_face_point::x));
        nodes.y.set(n, component(&tf_face_point::y));
        nodes.z.set(n, component(&tf_face_point::z));
        static_cast<void>(found);
    };
    const int32_t inner_i = (i2 - i1) / s - 1;
    const int32_t inner_j = (j2 - j1) / s - 1;
    const int32_t inner_k = (k2 - k1) / s - 1;
    if (inner_i > 0 && inner_j > 0 && inner_k > 0) {
        // Each worker takes the next plane not yet taken, so that one held
        // back by the machine's other work leaves its planes to the others;
        // a plane's nodes do not depend on who fills it. Enough nodes a
        // worker that its start costs little beside them.
        const int64_t plane_nodes = int64_t{inner_i} * inner_j;
        const auto min_planes =
            static_cast<int32_t>(std::clamp<int64_t>(4096 / std::max<int64_t>(plane_nodes, 1), 1, inner_k));
        const int32_t workers = std::clamp((inner_k + min_planes - 1) / min_planes, 1, std::max(threads, 1));
        std::atomic<int32_t> next_plane{0};
        run::for_each_row_chunk(workers, workers, 1, [&](int32_t, int32_t) {
            for (;;) {
                const int32_t c = next_plane.fetch_add(1, std::memory_order_relaxed) + 1;
                if (c > inner_k) return;
                line_hints hints;
                for (int32_t b = 1; b <= inner_j; ++b) {
                    for (int32_t a = 1; a <= inner_i; ++a) fill_node(i1 + a * s, j1 + b * s, k1 + c * s, hints);
                }
            }
        });
    }
    static_cast<void>(ok);
    return tf_volume_status::placed;
}

}  // namespace hf::part
