// Transfinite filling of sub-block faces and interiors. A face is handled
// through its constant direction c and its in-plane directions a and b, in
// i, j, k order, so one routine serves all six. Every formula is evaluated
// component by component in the grouping of its comment, in single
// precision; a value that depends on fewer indices than the node is taken
// once, by the same operations, and kept for the nodes that share it.
#include "part/interpolation/block_transfinite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "part/interpolation/node_grid.h"
#include "part/interpolation/region_node_flags.h"
#include "part/node_arrays/live_tests.h"
#include "run/utilities/parallel_rows.h"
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

// The smallest share of an interior fill worth a thread of its own.
constexpr int64_t min_chunk_nodes = 16'384;

// The node of the plane through `base` at in-plane indices (va, vb).
index3 plane_node(const index3& base, int a, int32_t va, int b, int32_t vb) { return with(with(base, a, va), b, vb); }

// The quad measure of the section of the box lo..hi at index g of direction
// c: its four nodes on the box's edges along c, in the in-plane directions
// a, b: (A1, B1), (A2, B1), (A2, B2), (A1, B2).
float section_measure(const node_grid& grid, const index3& lo, const index3& hi, int c, int32_t g, int a, int b) {
    const index3 base = with(lo, c, g);
    const int32_t a1 = lo[as_index(a)], a2 = hi[as_index(a)], b1 = lo[as_index(b)], b2 = hi[as_index(b)];
    return quad_measure(grid.get(plane_node(base, a, a1, b, b1)), grid.get(plane_node(base, a, a2, b, b1)),
                        grid.get(plane_node(base, a, a2, b, b2)), grid.get(plane_node(base, a, a1, b, b2)));
}

// The two in-plane directions of a face of constant direction c.
void plane_directions(int c, int& a, int& b) {
    a = c == 0 ? 1 : 0;
    b = c == 2 ? 1 : 2;
}

// Whether every node on the four edges of the face (visited at the step
// and at the far corners) holds coordinates.
bool face_edges_assigned(const node_grid& grid, const index3& base, int a, int32_t a1, int32_t a2, int b, int32_t b1,
                         int32_t b2, int32_t s) {
    const auto next = [s](int32_t v, int32_t top) { return v < top && v + s > top ? top : v + s; };
    for (int32_t va = a1; va <= a2; va = next(va, a2)) {
        if (!status_holds_coordinates(grid.status(plane_node(base, a, va, b, b1))) ||
            !status_holds_coordinates(grid.status(plane_node(base, a, va, b, b2)))) {
            return false;
        }
    }
    for (int32_t vb = b1; vb <= b2; vb = next(vb, b2)) {
        if (!status_holds_coordinates(grid.status(plane_node(base, a, a1, b, vb))) ||
            !status_holds_coordinates(grid.status(plane_node(base, a, a2, b, vb)))) {
            return false;
        }
    }
    return true;
}

// One face of constant direction c at full index g: the rule of the face
// pass, after its live test.
void fill_face(const block_mesh_context& ctx, node_grid& grid, const sub_block_bounds& block, int c, int32_t g,
               const lin_weight_vectors& weights, fill_rule rule) {
    const int32_t s = ctx.element_order;
    int a = 0;
    int b = 0;
    plane_directions(c, a, b);
    const index3 lo{block.full[0], block.full[1], block.full[2]};
    const index3 hi{block.full[3], block.full[4], block.full[5]};
    const index3 base = with(lo, c, g);
    const int32_t a1 = lo[as_index(a)], a2 = hi[as_index(a)], b1 = lo[as_index(b)], b2 = hi[as_index(b)];
    const auto q = [&](int32_t va, int32_t vb) { return plane_node(base, a, va, b, vb); };

    if (status_is_placed(grid.status(q(a1 + s, b1 + s))) && status_is_placed(grid.status(q(a2 - s, b1 + s))) &&
        status_is_placed(grid.status(q(a1 + s, b2 - s))) && status_is_placed(grid.status(q(a2 - s, b2 - s)))) {
        return;
    }
    if (rule == fill_rule::boundary_assigned && !face_edges_assigned(grid, base, a, a1, a2, b, b1, b2, s)) return;

    const point3 q11 = grid.get(q(a1, b1));
    const point3 q21 = grid.get(q(a2, b1));
    const point3 q12 = grid.get(q(a1, b2));
    const point3 q22 = grid.get(q(a2, b2));
    const float la1 = distance(q11, q21);
    const float la2 = distance(q12, q22);
    const float lb1 = distance(q11, q12);
    const float lb2 = distance(q21, q22);

    // What a node takes from its index along a (its column) and along b
    // (its row), each worked out once per line: entry n at index
    // lo + (n + 1) s of the direction. For a column at pa: alpha,
    // Q(pa, B1), Q(pa, B2), their distance ca, and the chords
    // alpha Q(A1, B1) + (1 - alpha) Q(A2, B1) and alpha Q(A1, B2) + (1 - alpha) Q(A2, B2);
    // for a row at pb: beta, Q(A1, pb), Q(A2, pb), cb, and
    // beta Q(A1, B1) + (1 - beta) Q(A1, B2) and beta Q(A2, B1) + (1 - beta) Q(A2, B2).
    struct face_line {
        float weight;
        point3 lower, upper;
        float chord;
        point3 near, far;
    };
    const auto lines_of = [&](int d, int32_t from, int32_t to, const auto& node_at, const point3& n1,
                              const point3& n2, const point3& f1, const point3& f2) {
        std::vector<face_line> lines;
        lines.reserve(as_index((to - from) / s));
        for (int32_t v = from + s; v <= to - s; v += s) {
            face_line l{};
            l.weight = weight_at(weights, d, v);
            l.lower = grid.get(node_at(v, true));
            l.upper = grid.get(node_at(v, false));
            l.chord = distance(l.lower, l.upper);
            l.near = blend(l.weight, n1, n2);
            l.far = blend(l.weight, f1, f2);
            lines.push_back(l);
        }
        return lines;
    };
    const std::vector<face_line> columns = lines_of(
        a, a1, a2, [&](int32_t va, bool low) { return q(va, low ? b1 : b2); }, q11, q21, q12, q22);
    const std::vector<face_line> rows = lines_of(
        b, b1, b2, [&](int32_t vb, bool low) { return q(low ? a1 : a2, vb); }, q11, q12, q21, q22);

    // The rows are independent (each node reads only the face's edges), so
    // they are split among the workers; a runs innermost, the nearer of the
    // two directions in the arrays.
    const auto fill_rows = [&](int32_t first, int32_t last) {
        node_grid out(grid.nodes(), false);
        for (int32_t mb = first; mb < last; ++mb) {
            const face_line& row = rows[as_index(mb)];
            const float beta = row.weight;
            const int32_t vb = b1 + (mb + 1) * s;
            for (std::size_t ma = 0; ma < columns.size(); ++ma) {
                const face_line& column = columns[ma];
                const float alpha = column.weight;
                const point3 e1 = pulled_toward(row.lower, column.chord, lb1, row.near);
                const point3 e2 = pulled_toward(row.upper, column.chord, lb2, row.far);
                const point3 f1 = pulled_toward(column.lower, row.chord, la1, column.near);
                const point3 f2 = pulled_toward(column.upper, row.chord, la2, column.far);
                point3 p{};
                for (std::size_t n = 0; n < 3; ++n) {
                    p[n] = alpha * e1[n] + (1.0F - alpha) * e2[n] - beta * (column.near[n] - f1[n]) -
                           (1.0F - beta) * (column.far[n] - f2[n]);
                }
                const index3 at = q(a1 + (static_cast<int32_t>(ma) + 1) * s, vb);
                out.put(at, p);
                out.set_status(at, node_status::interpolated);
            }
        }
    };
    const auto row_count = static_cast<int32_t>(rows.size());
    const auto column_count = static_cast<int64_t>(columns.size());
    const int64_t min_rows = std::max<int64_t>(1, min_chunk_nodes / std::max<int64_t>(column_count, 1));
    run::for_each_row_chunk(ctx.thread_count, row_count, static_cast<int32_t>(std::min<int64_t>(min_rows, row_count)),
                            fill_rows);

    // The mid-edge nodes of the face, one layer out across it.
    index3 dlo{1, 1, 1};
    index3 dhi{-1, -1, -1};
    dlo[as_index(c)] = -1;
    dhi[as_index(c)] = 1;
    const index3 flo = with(lo, c, g);
    const index3 fhi = with(hi, c, g);
    const part_node_arrays& n = grid.nodes();
    reset_region_node_flags(mid_edge_settings(ctx), n.status, n.ni, n.nj, n.nk, 0, flo[0], dlo[0], flo[1], dlo[1],
                            flo[2], dlo[2], fhi[0], dhi[0], fhi[1], dhi[1], fhi[2], dhi[2]);
}

// The transfinite patch of the face of constant direction c at index g from
// the nodes on its own edges, at the in-plane indices of p:
// wa P(A1, pb) + (1 - wa) P(A2, pb) - wb (wa P(A1, B1) + (1 - wa) P(A2, B1) - P(pa, B1))
//   - (1 - wb) (wa P(A1, B2) + (1 - wa) P(A2, B2) - P(pa, B2)).
point3 face_patch(const node_grid& grid, const lin_weight_vectors& weights, const index3& lo, const index3& hi, int c,
                  int32_t g, const index3& p) {
    int a = 0;
    int b = 0;
    plane_directions(c, a, b);
    const index3 base = with(lo, c, g);
    const int32_t a1 = lo[as_index(a)], a2 = hi[as_index(a)], b1 = lo[as_index(b)], b2 = hi[as_index(b)];
    const int32_t pa = p[as_index(a)], pb = p[as_index(b)];
    const float wa = weight_at(weights, a, pa);
    const float wb = weight_at(weights, b, pb);
    const point3 e1 = grid.get(plane_node(base, a, a1, b, pb));
    const point3 e2 = grid.get(plane_node(base, a, a2, b, pb));
    const point3 c11 = grid.get(plane_node(base, a, a1, b, b1));
    const point3 c21 = grid.get(plane_node(base, a, a2, b, b1));
    const point3 c12 = grid.get(plane_node(base, a, a1, b, b2));
    const point3 c22 = grid.get(plane_node(base, a, a2, b, b2));
    const point3 f1 = grid.get(plane_node(base, a, pa, b, b1));
    const point3 f2 = grid.get(plane_node(base, a, pa, b, b2));
    point3 r{};
    for (std::size_t n = 0; n < 3; ++n) {
        r[n] = wa * e1[n] + (1.0F - wa) * e2[n] - wb * (wa * c11[n] + (1.0F - wa) * c21[n] - f1[n]) -
               (1.0F - wb) * (wa * c12[n] + (1.0F - wa) * c22[n] - f2[n]);
    }
    return r;
}

// Whether every node on the six faces of the box (visited at the step and
// at the upper bounds) holds coordinates.
bool block_faces_assigned(const node_grid& grid, const index3& lo, const index3& hi, int32_t s) {
    const auto next = [s](int32_t v, int32_t top) { return v < top && v + s > top ? top : v + s; };
    for (int32_t k = lo[2]; k <= hi[2]; k = next(k, hi[2])) {
        for (int32_t j = lo[1]; j <= hi[1]; j = next(j, hi[1])) {
            const bool side = k == lo[2] || k == hi[2] || j == lo[1] || j == hi[1];
            for (int32_t i = lo[0]; i <= hi[0]; i = next(i, hi[0])) {
                if (!side && i != lo[0] && i != hi[0]) continue;
                if (!status_holds_coordinates(grid.status({i, j, k}))) return false;
            }
        }
    }
    return true;
}

// The transfinite patches of the six faces of a sub-block at the in-plane
// indices of its interior nodes. A face patch depends on those two indices
// alone, so the interior fill takes each once per face node instead of once
// per interior node. side[c][t] holds the face of constant direction c at
// its lower (t 0) or upper (t 1) bound, entry (m, n) at [m + n * count_a],
// m and n counting the interior indices of the face's directions a and b
// from 0; an i or j face whose measure no cross-section falls short of is
// never pulled toward its patch and keeps an empty vector.
struct interior_face_patches {
    std::vector<point3> side[3][2];
};

// The node at word position n.
point3 node_at(const part_node_arrays& nodes, std::size_t n) { return {nodes.x[n], nodes.y[n], nodes.z[n]}; }

interior_face_patches take_interior_face_patches(const block_mesh_context& ctx, const node_grid& grid,
                                                 const lin_weight_vectors& weights, const index3& lo, const index3& hi,
                                                 const float (&measure)[3][2],
                                                 const std::array<std::vector<float>, 3>& sections,
                                                 const std::array<int32_t, 3>& counts) {
    const int32_t s = ctx.element_order;
    interior_face_patches patches;
    for (int c = 0; c < 3; ++c) {
        int a = 0;
        int b = 0;
        plane_directions(c, a, b);
        const int32_t na = counts[as_index(a)];
        const int32_t nb = counts[as_index(b)];
        for (int t = 0; t < 2; ++t) {
            const float size = measure[c][t];
            const std::vector<float>& across = sections[as_index(c)];
            const bool used = c == 2 || std::any_of(across.begin(), across.end(),
                                                    [size](float section) { return !(size <= section); });
            if (!used) continue;
            const int32_t g = t == 0 ? lo[as_index(c)] : hi[as_index(c)];
            std::vector<point3>& side = patches.side[c][t];
            side.resize(as_index(na) * as_index(nb));
            const auto take_rows = [&](int32_t first, int32_t last) {
                for (int32_t mb = first; mb < last; ++mb) {
                    index3 p = with(lo, b, lo[as_index(b)] + (mb + 1) * s);
                    for (int32_t ma = 0; ma < na; ++ma) {
                        p[as_index(a)] = lo[as_index(a)] + (ma + 1) * s;
                        side[as_index(ma) + as_index(na) * as_index(mb)] = face_patch(grid, weights, lo, hi, c, g, p);
                    }
                }
            };
            const int64_t min_rows = std::max<int64_t>(1, min_chunk_nodes / std::max<int32_t>(na, 1));
            run::for_each_row_chunk(ctx.thread_count, nb, static_cast<int32_t>(std::min<int64_t>(min_rows, nb)),
                                    take_rows);
        }
    }
    return patches;
}

}  // namespace

void fill_sub_block_faces(const block_mesh_context& ctx, part_node_arrays& nodes, const sub_block_bounds& block,
                          const lin_weight_vectors& weights, fill_rule rule) {
    node_grid grid(nodes, false);
    const live_test_context live{nodes.status, nodes.ni, nodes.nj, nodes.nk, ctx.regions.space};
    const int32_t s = ctx.element_order;
    const region_bound_block& f = block.full;
    const region_bound_block& r = block.reduced;
    const auto extends = [&](int d) { return f[as_index(d)] + s < f[as_index(d + 3)]; };

    const auto fill = [&](int32_t is_live, int c, int32_t g) {
        if (is_live != 0) fill_face(ctx, grid, block, c, g, weights, rule);
    };
    if (extends(0) && extends(1)) {
        fill(k_face_is_live(live, r[2], r[0], r[1], r[3], r[4]), 2, f[2]);
        fill(k_face_is_live(live, r[5], r[0], r[1], r[3], r[4]), 2, f[5]);
    }
    if (extends(0) && extends(2)) {
        fill(j_face_is_live(live, r[1], r[0], r[2], r[3], r[5]), 1, f[1]);
        fill(j_face_is_live(live, r[4], r[0], r[2], r[3], r[5]), 1, f[4]);
    }
    if (extends(1) && extends(2)) {
        fill(i_face_is_live(live, r[0], r[1], r[2], r[4], r[5]), 0, f[0]);
        fill(i_face_is_live(live, r[3], r[1], r[2], r[4], r[5]), 0, f[3]);
    }
}

void fill_sub_block_interior(const block_mesh_context& ctx, part_node_arrays& nodes, const sub_block_bounds& block,
                             const lin_weight_vectors& weights, fill_rule rule) {
    node_grid grid(nodes, false);
    const live_test_context live{nodes.status, nodes.ni, nodes.nj, nodes.nk, ctx.regions.space};
    const int32_t s = ctx.element_order;
    const region_bound_block& r = block.reduced;
    const index3 lo{block.full[0], block.full[1], block.full[2]};
    const index3 hi{block.full[3], block.full[4], block.full[5]};
    if (block_is_live(live, r[0], r[1], r[2], r[3], r[4], r[5]) == 0) return;
    for (int d = 0; d < 3; ++d) {
        if (!(lo[as_index(d)] + s < hi[as_index(d)])) return;
    }
    bool all_placed = true;
    for (int m = 0; m < 8 && all_placed; ++m) {
        const index3 p{(m & 1) != 0 ? hi[0] - s : lo[0] + s, (m & 2) != 0 ? hi[1] - s : lo[1] + s,
                       (m & 4) != 0 ? hi[2] - s : lo[2] + s};
        all_placed = status_is_placed(grid.status(p));
    }
    if (all_placed) return;
    if (rule == fill_rule::boundary_assigned && !block_faces_assigned(grid, lo, hi, s)) return;

    const int32_t i1 = lo[0], j1 = lo[1], k1 = lo[2], i2 = hi[0], j2 = hi[1], k2 = hi[2];
    // Face measures MI1, MI2, MJ1, MJ2, MK1, MK2.
    float measure[3][2];
    for (int c = 0; c < 3; ++c) {
        int a = 0;
        int b = 0;
        plane_directions(c, a, b);
        measure[c][0] = section_measure(grid, lo, hi, c, lo[as_index(c)], a, b);
        measure[c][1] = section_measure(grid, lo, hi, c, hi[as_index(c)], a, b);
    }
    // The cross-section measure through every interior index of each
    // direction (entry n at index lo + (n + 1) s): read only, shared by the
    // workers.
    std::array<std::vector<float>, 3> sections;
    for (int c = 0; c < 3; ++c) {
        int a = 0;
        int b = 0;
        plane_directions(c, a, b);
        std::vector<float>& v = sections[as_index(c)];
        v.reserve(as_index((hi[as_index(c)] - lo[as_index(c)]) / s));
        for (int32_t g = lo[as_index(c)] + s; g <= hi[as_index(c)] - s; g += s) {
            v.push_back(section_measure(grid, lo, hi, c, g, a, b));
        }
    }
    const std::array<int32_t, 3> counts{static_cast<int32_t>(sections[0].size()),
                                        static_cast<int32_t>(sections[1].size()),
                                        static_cast<int32_t>(sections[2].size())};
    const interior_face_patches patches =
        take_interior_face_patches(ctx, grid, weights, lo, hi, measure, sections, counts);

    // Each node reads only the six faces, the edges along k and the patches,
    // none of which is a node of the interior, so the k planes are
    // independent: they are split among the workers, and the bits do not
    // depend on their number. Every value is the one the blend of the
    // comment below takes at the node, in the same operations.
    const std::size_t si_step = as_index(s);
    // The k patches enter the blend; the i and j patches only a deflated
    // face point.
    const auto face_point = [](const point3& node, float section, float size, const std::vector<point3>& side,
                               std::size_t n) {
        if (size <= section) return node;
        return pulled_toward(node, section, size, side[n]);
    };
    const auto fill_planes = [&](int32_t first, int32_t last) {
        part_node_arrays out = nodes;
        const std::vector<point3>& tk1s = patches.side[2][0];
        const std::vector<point3>& tk2s = patches.side[2][1];
        // u E(I1, J1) + (1 - u) E(I2, J1) and u E(I1, J2) + (1 - u) E(I2, J2)
        // of the plane, E the edges along k, at every interior i.
        std::vector<point3> edge_blend_1(as_index(counts[0]));
        std::vector<point3> edge_blend_2(as_index(counts[0]));
        for (int32_t kn = first; kn < last; ++kn) {
            const int32_t k = k1 + (kn + 1) * s;
            const float w = weight_at(weights, 2, k);
            const float sk = sections[2][as_index(kn)];
            const point3 e11 = grid.get({i1, j1, k});
            const point3 e21 = grid.get({i2, j1, k});
            const point3 e12 = grid.get({i1, j2, k});
            const point3 e22 = grid.get({i2, j2, k});
            for (int32_t i = i1 + s, in = 0; i <= i2 - s; i += s, ++in) {
                const float u = weight_at(weights, 0, i);
                point3& b1 = edge_blend_1[as_index(in)];
                point3& b2 = edge_blend_2[as_index(in)];
                for (std::size_t n = 0; n < 3; ++n) {
                    b1[n] = u * e11[n] + (1.0F - u) * e21[n];
                    b2[n] = u * e12[n] + (1.0F - u) * e22[n];
                }
            }
            for (int32_t j = j1 + s, jn = 0; j <= j2 - s; j += s, ++jn) {
                const float v = weight_at(weights, 1, j);
                const float sj = sections[1][as_index(jn)];
                const point3 ni1 = grid.get({i1, j, k});
                const point3 ni2 = grid.get({i2, j, k});
                const std::size_t on_i_face = as_index(jn) + as_index(counts[1]) * as_index(kn);
                const std::size_t on_k_face = as_index(counts[0]) * as_index(jn);
                const std::size_t on_j_face = as_index(counts[0]) * as_index(kn);
                std::size_t at = nodes.node_position(i1 + s, j, k);
                std::size_t at_j1 = nodes.node_position(i1 + s, j1, k);
                std::size_t at_j2 = nodes.node_position(i1 + s, j2, k);
                std::size_t at_k1 = nodes.node_position(i1 + s, j, k1);
                std::size_t at_k2 = nodes.node_position(i1 + s, j, k2);
                for (int32_t i = i1 + s, in = 0; i <= i2 - s; i += s, ++in) {
                    const float u = weight_at(weights, 0, i);
                    const float si = sections[0][as_index(in)];
                    const point3& tk1 = tk1s[on_k_face + as_index(in)];
                    const point3& tk2 = tk2s[on_k_face + as_index(in)];
                    const point3 gi1 = face_point(ni1, si, measure[0][0], patches.side[0][0], on_i_face);
                    const point3 gi2 = face_point(ni2, si, measure[0][1], patches.side[0][1], on_i_face);
                    const point3 gj1 = face_point(node_at(nodes, at_j1), sj, measure[1][0], patches.side[1][0],
                                                  on_j_face + as_index(in));
                    const point3 gj2 = face_point(node_at(nodes, at_j2), sj, measure[1][1], patches.side[1][1],
                                                  on_j_face + as_index(in));
                    const point3 gk1 = pulled_toward(node_at(nodes, at_k1), sk, measure[2][0], tk1);
                    const point3 gk2 = pulled_toward(node_at(nodes, at_k2), sk, measure[2][1], tk2);
                    const point3& eb1 = edge_blend_1[as_index(in)];
                    const point3& eb2 = edge_blend_2[as_index(in)];
                    point3 result{};
                    for (std::size_t n = 0; n < 3; ++n) {
                        // u gi1 + (1 - u) gi2 - v (u e11 + (1 - u) e21 - gj1)
                        //   - (1 - v) (u e12 + (1 - u) e22 - gj2)
                        const float side = u * gi1[n] + (1.0F - u) * gi2[n] - v * (eb1[n] - gj1[n]) -
                                           (1.0F - v) * (eb2[n] - gj2[n]);
                        result[n] = side - w * (tk1[n] - gk1[n]) - (1.0F - w) * (tk2[n] - gk2[n]);
                    }
                    out.x.set(at, result[0]);
                    out.y.set(at, result[1]);
                    out.z.set(at, result[2]);
                    out.status[at] = node_status::interpolated;
                    at += si_step;
                    at_j1 += si_step;
                    at_j2 += si_step;
                    at_k1 += si_step;
                    at_k2 += si_step;
                }
            }
        }
    };
    const int32_t planes = counts[2];
    const int64_t plane_nodes = int64_t{counts[0]} * counts[1];
    // A chunk of at least min_chunk_nodes nodes pays for its thread.
    const int64_t min_planes = std::max<int64_t>(1, min_chunk_nodes / std::max<int64_t>(plane_nodes, 1));
    run::for_each_row_chunk(ctx.thread_count, planes, static_cast<int32_t>(std::min<int64_t>(min_planes, planes)),
                            fill_planes);

    reset_region_node_flags(mid_edge_settings(ctx), nodes.status, nodes.ni, nodes.nj, nodes.nk, 0, i1, 1, j1, 1, k1, 1,
                            i2, -1, j2, -1, k2, -1);
}

}  // namespace hf::part
