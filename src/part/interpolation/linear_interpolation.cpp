// Lin interpolation kernel: lines, faces and blocks, each written once for
// every orientation by permuting the directions of an index triple. All
// arithmetic is single precision, apart from the power of a geometric line.
#include "part/interpolation/linear_interpolation.h"

#include <cmath>
#include <utility>
#include <vector>

#include "part/index_space/region_readers.h"
#include "part/interpolation/line_nodes.h"
#include "part/interpolation/node_grid.h"
#include "part/spacing/spacing_laws.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_index;

using interpolation_detail::distance;
using interpolation_detail::index3;
using interpolation_detail::node_grid;
using interpolation_detail::point3;
using interpolation_detail::with;
using interpolation_detail::blend;
using interpolation_detail::pulled_toward;
using interpolation_detail::quad_measure;


index3 lower_corner(const region_bound_block& b, bool planar) { return {b[0], b[1], planar ? 1 : b[2]}; }
index3 upper_corner(const region_bound_block& b, bool planar) { return {b[3], b[4], planar ? 1 : b[5]}; }

// Number of interior stations min + s, min + 2s, ... strictly inside.
int32_t interior_count(int32_t lo, int32_t hi, int32_t s) { return (hi - lo - s) / s; }

// Fills the weights of every direction; false when a vector is too short.
bool fill_weights(const lin_weight_vectors& weights, const node_grid& grid, const index3& lo, const index3& hi,
                  int32_t s) {
    for (int d = 0; d < 3; ++d) {
        if (weight_vector(weights, d).size() < static_cast<std::size_t>(grid.count(d))) return false;
    }
    for (int d = 0; d < 3; ++d) {
        const std::span<float> w = weight_vector(weights, d);
        const int32_t a = lo[as_index(d)];
        const int32_t b = hi[as_index(d)];
        w[static_cast<std::size_t>(a - 1)] = 1.0F;
        if (a >= b) continue;
        w[static_cast<std::size_t>(b - 1)] = 0.0F;
        const auto span = static_cast<float>(b - a);
        for (int32_t m = 1; m <= interior_count(a, b, s); ++m) {
            const int32_t n = a + m * s;
            w[static_cast<std::size_t>(n - 1)] = static_cast<float>(b - n) / span;
        }
    }
    return true;
}

// The mid-edge reset over the box lo + dlo .. hi + dhi.
void reset_around(const lin_kernel_context& ctx, const node_grid& grid, const index3& lo, const index3& dlo,
                  const index3& hi, const index3& dhi) {
    const part_node_arrays& n = grid.nodes();
    if (grid.planar()) {
        reset_region_node_flags_2d(ctx.flags, n.status, n.ni, n.nj, 0, lo[0], dlo[0], lo[1], dlo[1], hi[0], dhi[0],
                                   hi[1], dhi[1]);
        return;
    }
    reset_region_node_flags(ctx.flags, n.status, n.ni, n.nj, n.nk, 0, lo[0], dlo[0], lo[1], dlo[1], lo[2], dlo[2],
                            hi[0], dhi[0], hi[1], dhi[1], hi[2], dhi[2]);
}

// The bilinear transfinite form of four edge points e_a0 (on a = amin),
// e_a1 (a = amax), e_b0 (b = bmin), e_b1 (b = bmax) and the four corners,
// with weights u (1 at amin) and v (1 at bmin). The face kernel and the face
// forms of the block kernel both use it.
point3 coons_form(float u, float v, const point3& e_a0, const point3& e_a1, const point3& e_b0, const point3& e_b1,
                  const point3& p00, const point3& p10, const point3& p01, const point3& p11) {
    point3 r{};
    for (std::size_t c = 0; c < 3; ++c) {
        r[c] = (1.0F - u) * e_a1[c] + u * e_a0[c] - v * ((1.0F - u) * p10[c] + u * p00[c] - e_b0[c]) -
               (1.0F - v) * ((1.0F - u) * p11[c] + u * p01[c] - e_b1[c]);
    }
    return r;
}

void place_line(part_node_arrays& nodes, const node_grid& grid, int d, const index3& lo, int32_t start, int32_t end,
                int32_t step, const line_spacing& sp) {
    if (grid.planar()) {
        if (d == 0) interpolate_line_nodes_i_2d(nodes, start, end, step, lo[1], sp);
        if (d == 1) interpolate_line_nodes_j_2d(nodes, lo[0], start, end, step, sp);
        return;
    }
    if (d == 0) interpolate_line_nodes_i(nodes, start, end, step, lo[1], lo[2], sp);
    if (d == 1) interpolate_line_nodes_j(nodes, lo[0], start, end, step, lo[2], sp);
    if (d == 2) interpolate_line_nodes_k(nodes, lo[0], lo[1], start, end, step, sp);
}

void fill_line(const lin_kernel_context& ctx, part_node_arrays& nodes, const node_grid& grid, const index3& lo,
               const index3& hi, int32_t s, const edge_ratio_arrays& ratios) {
    int d = -1;
    for (int c = 0; c < 3 && d < 0; ++c) {
        if (lo[as_index(c)] + s < hi[as_index(c)]) d = c;
    }
    if (d < 0) return;

    const int32_t nrk = grid.planar() ? 1 : ratios.nrk;
    const float r = reduced_value_at_full_index(ctx.space, lo[0], lo[1], lo[2], ratios.of(d), ratios.nri, ratios.nrj, nrk);
    const int32_t n = (hi[as_index(d)] - lo[as_index(d)] - 1) / s + 1;

    line_spacing sp;
    const point3 a = grid.get(lo);
    const point3 b = grid.get(hi);
    for (std::size_t c = 0; c < 3; ++c) sp.same[c] = a[c] == b[c] ? 1 : 0;
    int32_t start = lo[as_index(d)];
    int32_t end = hi[as_index(d)];
    int32_t step = s;
    // A ratio whose powers leave the reals would place the nodes at NaN.
    sp.intervals = n;
    if (std::fabs(1.0F - r) > uniform_ratio_tolerance && progression_fits_reals(r, n)) {
        // Intervals grow by r from the start end; a ratio below 1 is walked
        // from the maximum end with 1/r, so the lengths seen from the
        // minimum end still shrink by r.
        sp.geometric = 1;
        sp.log_r = std::log(static_cast<double>(r));
        if (r < 1.0F) {
            sp.log_r = -sp.log_r;
            std::swap(start, end);
            step = -s;
        }
    }
    place_line(nodes, grid, d, lo, start, end, step, sp);

    index3 dlo{-1, -1, -1};
    index3 dhi{1, 1, 1};
    dlo[as_index(d)] = 1;
    dhi[as_index(d)] = -1;
    reset_around(ctx, grid, lo, dlo, hi, dhi);
}

void fill_face(const lin_kernel_context& ctx, node_grid& grid, const index3& lo, const index3& hi, int32_t s,
               const lin_weight_vectors& weights) {
    // The constant direction cc, tried k, i, j; ca and cb the varying ones
    // in i, j, k order.
    const auto has_interior = [&](int d) { return lo[as_index(d)] + s < hi[as_index(d)]; };
    int cc = -1;
    for (const int d : {2, 0, 1}) {
        if (cc < 0 && has_interior((d + 1) % 3) && has_interior((d + 2) % 3)) cc = d;
    }
    if (cc < 0) return;
    const int ca = cc == 0 ? 1 : 0;
    const int cb = cc == 2 ? 1 : 2;
    if (!fill_weights(weights, grid, lo, hi, s)) return;

    const int32_t amin = lo[as_index(ca)], amax = hi[as_index(ca)];
    const int32_t bmin = lo[as_index(cb)], bmax = hi[as_index(cb)];
    const auto node = [&](int32_t a, int32_t b) { return with(with(lo, ca, a), cb, b); };
    const point3 p00 = grid.get(node(amin, bmin));
    const point3 p10 = grid.get(node(amax, bmin));
    const point3 p01 = grid.get(node(amin, bmax));
    const point3 p11 = grid.get(node(amax, bmax));
    const float l_a0 = distance(p00, p01);
    const float l_a1 = distance(p10, p11);
    const float l_b0 = distance(p00, p10);
    const float l_b1 = distance(p01, p11);

    for (int32_t ma = 1; ma <= interior_count(amin, amax, s); ++ma) {
        const int32_t a = amin + ma * s;
        const float u = weight_at(weights, ca, a);
        const point3 pa0 = grid.get(node(a, bmin));
        const point3 pa1 = grid.get(node(a, bmax));
        const float c_a = distance(pa0, pa1);
        for (int32_t mb = 1; mb <= interior_count(bmin, bmax, s); ++mb) {
            const int32_t b = bmin + mb * s;
            const float v = weight_at(weights, cb, b);
            const point3 p0b = grid.get(node(amin, b));
            const point3 p1b = grid.get(node(amax, b));
            const float c_b = distance(p0b, p1b);
            const point3 e_a0 = pulled_toward(p0b, c_a, l_a0, blend(v, p00, p01));
            const point3 e_a1 = pulled_toward(p1b, c_a, l_a1, blend(v, p10, p11));
            const point3 e_b0 = pulled_toward(pa0, c_b, l_b0, blend(u, p00, p10));
            const point3 e_b1 = pulled_toward(pa1, c_b, l_b1, blend(u, p01, p11));
            const index3 target = node(a, b);
            grid.put(target, coons_form(u, v, e_a0, e_a1, e_b0, e_b1, p00, p10, p01, p11));
            grid.set_status(target, node_status::interpolated);
        }
    }

    index3 dlo{1, 1, 1};
    index3 dhi{-1, -1, -1};
    dlo[as_index(cc)] = -1;
    dhi[as_index(cc)] = 1;
    reset_around(ctx, grid, lo, dlo, hi, dhi);
}

// The eight corners of a block, c[a][b][d] at (a ? imax : imin, ...).
struct block_corners {
    point3 c[2][2][2];
};

// The measure of the section of the block at index g of direction d (a
// face when g is a bound, a station otherwise): the quadrilateral of the
// four nodes on the block's edges along d.
float section_measure(const node_grid& grid, int d, int32_t g, const index3& lo, const index3& hi) {
    const int a = d == 0 ? 1 : 0;
    const int b = d == 2 ? 1 : 2;
    const auto node = [&](int32_t va, int32_t vb) { return with(with(with(lo, d, g), a, va), b, vb); };
    return quad_measure(grid.get(node(lo[as_index(a)], lo[as_index(b)])), grid.get(node(hi[as_index(a)], lo[as_index(b)])),
                        grid.get(node(hi[as_index(a)], hi[as_index(b)])), grid.get(node(lo[as_index(a)], hi[as_index(b)])));
}

// The flattened face point of the block face of direction d at bound g
// (lo or hi of d) for the node p: the node's face point, pulled toward the
// face's own Coons form in its in-plane directions a, b (i, j, k order).
point3 block_face_point(const node_grid& grid, const lin_weight_vectors& weights, int d, int32_t g,
                        const index3& p, const index3& lo, const index3& hi, float face_measure,
                        float station_measure) {
    const index3 on_face = with(p, d, g);
    const point3 f = grid.get(on_face);
    if (face_measure <= station_measure) return f;
    const int a = d == 0 ? 1 : 0;
    const int b = d == 2 ? 1 : 2;
    const float wa = weight_at(weights, a, p[as_index(a)]);
    const float wb = weight_at(weights, b, p[as_index(b)]);
    const auto node = [&](int32_t va, int32_t vb) { return with(with(on_face, a, va), b, vb); };
    const int32_t amin = lo[as_index(a)], amax = hi[as_index(a)], bmin = lo[as_index(b)], bmax = hi[as_index(b)];
    const point3 form = coons_form(wa, wb, grid.get(node(amin, p[as_index(b)])), grid.get(node(amax, p[as_index(b)])),
                                   grid.get(node(p[as_index(a)], bmin)), grid.get(node(p[as_index(a)], bmax)),
                                   grid.get(node(amin, bmin)), grid.get(node(amax, bmin)), grid.get(node(amin, bmax)),
                                   grid.get(node(amax, bmax)));
    return blend(station_measure / face_measure, f, form);
}

void fill_block(const lin_kernel_context& ctx, node_grid& grid, const index3& lo, const index3& hi, int32_t s,
                const lin_weight_vectors& weights) {
    for (int d = 0; d < 3; ++d) {
        if (lo[as_index(d)] + s >= hi[as_index(d)]) return;
    }
    if (!fill_weights(weights, grid, lo, hi, s)) return;

    const int32_t imin = lo[0], imax = hi[0], jmin = lo[1], jmax = hi[1], kmin = lo[2], kmax = hi[2];
    float face[3][2];
    for (int d = 0; d < 3; ++d) {
        face[d][0] = section_measure(grid, d, lo[as_index(d)], lo, hi);
        face[d][1] = section_measure(grid, d, hi[as_index(d)], lo, hi);
    }
    block_corners bc{};
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            for (int c = 0; c < 2; ++c) {
                bc.c[a][b][c] = grid.get({a ? imax : imin, b ? jmax : jmin, c ? kmax : kmin});
            }
        }
    }

    // Each node reads only nodes of the block's faces, so the nodes go in the
    // order of memory (i fastest); the i stations' weights and measures are
    // formed once.
    const int32_t ni = interior_count(imin, imax, s);
    std::vector<float> u_at(static_cast<std::size_t>(ni)), a_i_at(static_cast<std::size_t>(ni));
    for (int32_t mi = 1; mi <= ni; ++mi) {
        const int32_t i = imin + mi * s;
        u_at[static_cast<std::size_t>(mi - 1)] = weight_at(weights, 0, i);
        a_i_at[static_cast<std::size_t>(mi - 1)] = section_measure(grid, 0, i, lo, hi);
    }
    for (int32_t mk = 1; mk <= interior_count(kmin, kmax, s); ++mk) {
        const int32_t k = kmin + mk * s;
        const float w = weight_at(weights, 2, k);
        const float a_k = section_measure(grid, 2, k, lo, hi);
        for (int32_t mj = 1; mj <= interior_count(jmin, jmax, s); ++mj) {
            const int32_t j = jmin + mj * s;
            const float v = weight_at(weights, 1, j);
            const float a_j = section_measure(grid, 1, j, lo, hi);
            for (int32_t mi = 1; mi <= ni; ++mi) {
                const int32_t i = imin + mi * s;
                const float u = u_at[static_cast<std::size_t>(mi - 1)];
                const float a_i = a_i_at[static_cast<std::size_t>(mi - 1)];
                const index3 p{i, j, k};
                const point3 fi0 = block_face_point(grid, weights, 0, imin, p, lo, hi, face[0][0], a_i);
                const point3 fi1 = block_face_point(grid, weights, 0, imax, p, lo, hi, face[0][1], a_i);
                const point3 fj0 = block_face_point(grid, weights, 1, jmin, p, lo, hi, face[1][0], a_j);
                const point3 fj1 = block_face_point(grid, weights, 1, jmax, p, lo, hi, face[1][1], a_j);
                const point3 fk0 = block_face_point(grid, weights, 2, kmin, p, lo, hi, face[2][0], a_k);
                const point3 fk1 = block_face_point(grid, weights, 2, kmax, p, lo, hi, face[2][1], a_k);
                // Edge nodes: k-edges at k, j-edges at j, i-edges at i.
                const point3 e00k = grid.get({imin, jmin, k}), e10k = grid.get({imax, jmin, k});
                const point3 e01k = grid.get({imin, jmax, k}), e11k = grid.get({imax, jmax, k});
                const point3 e0j0 = grid.get({imin, j, kmin}), e1j0 = grid.get({imax, j, kmin});
                const point3 e0j1 = grid.get({imin, j, kmax}), e1j1 = grid.get({imax, j, kmax});
                const point3 ei00 = grid.get({i, jmin, kmin}), ei10 = grid.get({i, jmax, kmin});
                const point3 ei01 = grid.get({i, jmin, kmax}), ei11 = grid.get({i, jmax, kmax});
                point3 r{};
                for (std::size_t c = 0; c < 3; ++c) {
                    const float bottom = (1.0F - u) * e1j0[c] + u * e0j0[c] - fk0[c] -
                                         v * ((1.0F - u) * bc.c[1][0][0][c] + u * bc.c[0][0][0][c] - ei00[c]) -
                                         (1.0F - v) * ((1.0F - u) * bc.c[1][1][0][c] + u * bc.c[0][1][0][c] - ei10[c]);
                    const float top = (1.0F - u) * e1j1[c] + u * e0j1[c] - fk1[c] -
                                      v * ((1.0F - u) * bc.c[1][0][1][c] + u * bc.c[0][0][1][c] - ei01[c]) -
                                      (1.0F - v) * ((1.0F - u) * bc.c[1][1][1][c] + u * bc.c[0][1][1][c] - ei11[c]);
                    r[c] = (1.0F - u) * fi1[c] + u * fi0[c] - v * ((1.0F - u) * e10k[c] + u * e00k[c] - fj0[c]) -
                           (1.0F - v) * ((1.0F - u) * e11k[c] + u * e01k[c] - fj1[c]) - w * bottom -
                           (1.0F - w) * top;
                }
                grid.put(p, r);
                grid.set_status(p, node_status::interpolated);
            }
        }
    }

    reset_around(ctx, grid, lo, {1, 1, 1}, hi, {-1, -1, -1});
}

void interpolate_region(const lin_kernel_context& ctx, part_node_arrays& nodes, bool planar,
                        const region_bound_block& bounds, int32_t dimension, const lin_weight_vectors& weights,
                        const edge_ratio_arrays& ratios) {
    node_grid grid(nodes, planar);
    const int32_t s = ctx.flags.element_order;
    if (s < 1 || !grid.holds_part()) return;
    const index3 lo = lower_corner(bounds, planar);
    const index3 hi = upper_corner(bounds, planar);
    if (!grid.box_inside(lo, hi)) return;
    int32_t m = 0;
    for (int d = 0; d < 3; ++d) m += lo[as_index(d)] < hi[as_index(d)] ? 1 : 0;
    if (m != dimension) return;
    if (m == 1) fill_line(ctx, nodes, grid, lo, hi, s, ratios);
    if (m == 2) fill_face(ctx, grid, lo, hi, s, weights);
    if (m == 3) fill_block(ctx, grid, lo, hi, s, weights);
}

}  // namespace

void lin_interpolate_region(const lin_kernel_context& ctx, part_node_arrays& nodes, const region_bound_block& bounds,
                            int32_t dimension, const lin_weight_vectors& weights, const edge_ratio_arrays& ratios) {
    interpolate_region(ctx, nodes, false, bounds, dimension, weights, ratios);
}

void lin_interpolate_region_2d(const lin_kernel_context& ctx, part_node_arrays& nodes,
                               const region_bound_block& bounds, int32_t dimension, const lin_weight_vectors& weights,
                               const edge_ratio_arrays& ratios) {
    interpolate_region(ctx, nodes, true, bounds, dimension, weights, ratios);
}

}  // namespace hf::part
