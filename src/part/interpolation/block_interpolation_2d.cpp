// Two-dimensional block interpolation: the sub-block loop over region list
// 2, the four edges of a sub-block and its narrowed Coons patch.
#include "part/interpolation/block_interpolation_2d.h"

#include <bit>
#include <cmath>
#include <span>
#include <vector>

#include "part/index_space/region_readers.h"
#include "part/node_arrays/live_tests.h"

namespace hf::part {
namespace {

struct plate_point {
    float x = 0.0F, y = 0.0F;
};

// A length from its squared sum; 0 when the sum is not positive.
float plate_length(float dx, float dy) {
    const float s = dx * dx + dy * dy;
    return s > 0.0F ? std::sqrt(s) : 0.0F;
}

// a where the mask is all ones, b where it is 0.
inline float pick_bits(int32_t mask, float a, float b) {
    return std::bit_cast<float>((std::bit_cast<int32_t>(a) & mask) | (std::bit_cast<int32_t>(b) & ~mask));
}

// The per-column terms of one sub-block's interior, one array each so that
// a row is filled with straight loads.
struct column_table {
    std::vector<float> u, ta, tb, bx, by, tx, ty, bcx, bcy, tcx, tcy;
    std::vector<int32_t> pull_left, pull_right;
    void resize(std::size_t m) {
        for (std::vector<float>* v : {&u, &ta, &tb, &bx, &by, &tx, &ty, &bcx, &bcy, &tcx, &tcy}) v->resize(m);
        pull_left.resize(m);
        pull_right.resize(m);
    }
};

// The terms of one interior row.
struct row_terms {
    float v;
    plate_point left, right, left_chord, right_chord;
    bool pull_bottom, pull_top;
    float tc, td;
    plate_point p11, p21, p12, p22;
};

// The narrowed Coons patch along one row: column c goes to word c * s.
// Every blend is computed and the value kept is picked bit by bit, so the
// row has no branches (a float choice would be one) and runs in vector lanes.
// Stride is the element order: 1 fills every node, 2 only the corner nodes.
template <std::size_t s>
void fill_row(const column_table& t, std::size_t m, const row_terms& r, std::span<int32_t> xs,
              std::span<int32_t> ys, std::span<int32_t> status) {
    const float v = r.v, tc = r.tc, td = r.td;
    const float lx = r.left.x, ly = r.left.y, rx = r.right.x, ry = r.right.y;
    const float lcx = r.left_chord.x, lcy = r.left_chord.y, rcx = r.right_chord.x, rcy = r.right_chord.y;
    const int32_t mb = r.pull_bottom ? -1 : 0, mt = r.pull_top ? -1 : 0;
    const plate_point p11 = r.p11, p21 = r.p21, p12 = r.p12, p22 = r.p22;
    const float* u_ = t.u.data();
    const float* ta_ = t.ta.data();
    const float* tb_ = t.tb.data();
    const float* bx_ = t.bx.data();
    const float* by_ = t.by.data();
    const float* tx_ = t.tx.data();
    const float* ty_ = t.ty.data();
    const float* bcx_ = t.bcx.data();
    const float* bcy_ = t.bcy.data();
    const float* tcx_ = t.tcx.data();
    const float* tcy_ = t.tcy.data();
    const int32_t* pl_ = t.pull_left.data();
    const int32_t* pr_ = t.pull_right.data();
    int32_t* x_ = xs.data();
    int32_t* y_ = ys.data();
    int32_t* st_ = status.data();
    for (std::size_t c = 0; c < m; ++c) {
        const float u = u_[c], ta = ta_[c], tb = tb_[c];
        const float bx = bx_[c], by = by_[c], tx = tx_[c], ty = ty_[c];
        const float pax = ta * lx + (1 - ta) * lcx, pay = ta * ly + (1 - ta) * lcy;
        const float pbx = tb * rx + (1 - tb) * rcx, pby = tb * ry + (1 - tb) * rcy;
        const float pcx = tc * bx + (1 - tc) * bcx_[c], pcy = tc * by + (1 - tc) * bcy_[c];
        const float pdx = td * tx + (1 - td) * tcx_[c], pdy = td * ty + (1 - td) * tcy_[c];
        const int32_t l = -pl_[c], rr = -pr_[c];
        const float ax = pick_bits(l, pax, lx), ay = pick_bits(l, pay, ly);
        const float bbx = pick_bits(rr, pbx, rx), bby = pick_bits(rr, pby, ry);
        const float cx = pick_bits(mb, pcx, bx), cy = pick_bits(mb, pcy, by);
        const float dx = pick_bits(mt, pdx, tx), dy = pick_bits(mt, pdy, ty);
        const float x = u * ax + (1 - u) * bbx + v * cx + (1 - v) * dx -
                        (u * v * p11.x + (1 - u) * v * p21.x + u * (1 - v) * p12.x + (1 - u) * (1 - v) * p22.x);
        const float y = u * ay + (1 - u) * bby + v * cy + (1 - v) * dy -
                        (u * v * p11.y + (1 - u) * v * p21.y + u * (1 - v) * p12.y + (1 - u) * (1 - v) * p22.y);
        x_[c * s] = std::bit_cast<int32_t>(x);
        y_[c * s] = std::bit_cast<int32_t>(y);
        st_[c * s] = node_status::interpolated;
    }
}

class plate_block_filler {
 public:
    plate_block_filler(const block_mesh_context& ctx, part_node_arrays& nodes, const edge_ratio_arrays& ratios)
        : ctx_(ctx), nodes_(nodes), ratios_(ratios), step_(ctx.element_order),
          live_{nodes.status, nodes.ni, nodes.nj, 1, ctx.regions.space} {}

    void place_edges(const sub_block_bounds& b);
    void place_interior(const sub_block_bounds& b, const lin_weight_vectors& w);

 private:
    std::size_t at(int32_t i, int32_t j) const { return nodes_.node_position(i, j, 1); }
    plate_point point(int32_t i, int32_t j) const {
        const std::size_t n = at(i, j);
        return {nodes_.x[n], nodes_.y[n]};
    }
    bool unplaced(int32_t i, int32_t j) const { return nodes_.status[at(i, j)] > node_status::interpolated; }
    // One edge along direction d (0 i, 1 j) from (i, j) to index e2 of d.
    void place_edge(int d, int32_t i, int32_t j, int32_t e2);

    const block_mesh_context& ctx_;
    part_node_arrays& nodes_;
    const edge_ratio_arrays& ratios_;
    const int32_t step_;
    const live_test_context live_;
    sub_block_bounds block_{};
    column_table columns_;
};

void plate_block_filler::place_edge(int d, int32_t i, int32_t j, int32_t e2) {
    const region_bound_block& r = block_.reduced;
    const int32_t s = step_;
    if (d == 0) {
        const int32_t rj = j == block_.full[1] ? r[1] : r[4];
        if (i_edge_is_live(live_, r[0], r[3], rj, 1) == 0) return;
        if (!unplaced(i + s, j) && !unplaced(e2 - s, j)) return;
    } else {
        const int32_t ri = i == block_.full[0] ? r[0] : r[3];
        if (j_edge_is_live(live_, ri, r[1], r[4], 1) == 0) return;
        if (!unplaced(i, j + s) && !unplaced(i, e2 - s)) return;
    }
    const float ratio = reduced_value_at_full_index(ctx_.regions.space, i, j, 1, d == 0 ? ratios_.i : ratios_.j,
                                                    ratios_.nri, ratios_.nrj, 1);
    const int32_t e1 = d == 0 ? i : j;
    const int32_t n = (e2 - e1 - 1) / s + 1;
    bool reverse = false;
    line_spacing spacing = edge_line_spacing(ratio, n, reverse);
    const plate_point a = point(i, j);
    const plate_point b = d == 0 ? point(e2, j) : point(i, e2);
    spacing.same = {a.x == b.x ? 1 : 0, a.y == b.y ? 1 : 0, 1};
    const int32_t from = reverse ? e2 : e1;
    const int32_t to = reverse ? e1 : e2;
    const int32_t by = reverse ? -s : s;
    if (d == 0) {
        interpolate_line_nodes_i_2d(nodes_, from, to, by, j, spacing);
    } else {
        interpolate_line_nodes_j_2d(nodes_, i, from, to, by, spacing);
    }
}

void plate_block_filler::place_edges(const sub_block_bounds& b) {
    block_ = b;
    const int32_t i1 = b.full[0], j1 = b.full[1], i2 = b.full[3], j2 = b.full[4];
    if (i1 + step_ < i2) {
        place_edge(0, i1, j1, i2);
        place_edge(0, i1, j2, i2);
    }
    if (j1 + step_ < j2) {
        place_edge(1, i1, j1, j2);
        place_edge(1, i2, j1, j2);
    }
}

void plate_block_filler::place_interior(const sub_block_bounds& b, const lin_weight_vectors& w) {
    block_ = b;
    const int32_t s = step_;
    const int32_t i1 = b.full[0], j1 = b.full[1], i2 = b.full[3], j2 = b.full[4];
    if (!(i1 + s < i2 && j1 + s < j2)) return;
    const region_bound_block& r = b.reduced;
    if (k_face_is_live(live_, 1, r[0], r[1], r[3], r[4]) == 0) return;
    if (!unplaced(i1 + s, j1 + s) && !unplaced(i2 - s, j1 + s) && !unplaced(i1 + s, j2 - s) &&
        !unplaced(i2 - s, j2 - s)) {
        return;
    }
    const plate_point p11 = point(i1, j1), p21 = point(i2, j1), p12 = point(i1, j2), p22 = point(i2, j2);
    const float lb = plate_length(p21.x - p11.x, p21.y - p11.y);
    const float lt = plate_length(p22.x - p12.x, p22.y - p12.y);
    const float ll = plate_length(p12.x - p11.x, p12.y - p11.y);
    const float lr = plate_length(p22.x - p21.x, p22.y - p21.y);

    // What each interior column needs in every row, taken once (the
    // boundary nodes it joins are not written by the sweep); the rows are
    // then filled in memory order.  A weight of the edge node against its
    // chord that is not used is kept at 1 with the flag off, and the sums
    // pick the edge node itself: the same values as the branches would.
    const std::size_t m = static_cast<std::size_t>((i2 - i1) / s - 1);
    column_table& t = columns_;
    t.resize(m);
    for (std::size_t c = 0; c < m; ++c) {
        const int32_t i = i1 + s * static_cast<int32_t>(c + 1);
        const float u = w.wi[static_cast<std::size_t>(i - 1)];
        const plate_point bottom = point(i, j1), top = point(i, j2);
        const float sv = plate_length(top.x - bottom.x, top.y - bottom.y);
        t.u[c] = u;
        t.pull_left[c] = sv < ll ? 1 : 0;
        t.pull_right[c] = sv < lr ? 1 : 0;
        t.ta[c] = sv < ll ? sv / ll : 0.0F;
        t.tb[c] = sv < lr ? sv / lr : 0.0F;
        t.bx[c] = bottom.x;
        t.by[c] = bottom.y;
        t.tx[c] = top.x;
        t.ty[c] = top.y;
        t.bcx[c] = u * p11.x + (1 - u) * p21.x;
        t.bcy[c] = u * p11.y + (1 - u) * p21.y;
        t.tcx[c] = u * p12.x + (1 - u) * p22.x;
        t.tcy[c] = u * p12.y + (1 - u) * p22.y;
    }
    for (int32_t j = j1 + s; j <= j2 - s; j += s) {
        const float v = w.wj[static_cast<std::size_t>(j - 1)];
        const plate_point left = point(i1, j), right = point(i2, j);
        const float sh = plate_length(right.x - left.x, right.y - left.y);
        // The chord points of the left and right edges at this row.
        const plate_point left_chord{v * p11.x + (1 - v) * p12.x, v * p11.y + (1 - v) * p12.y};
        const plate_point right_chord{v * p21.x + (1 - v) * p22.x, v * p21.y + (1 - v) * p22.y};
        const bool pull_bottom = sh < lb, pull_top = sh < lt;
        const float tc = pull_bottom ? sh / lb : 0.0F, td = pull_top ? sh / lt : 0.0F;
        const std::size_t n0 = at(i1 + s, j);
        const row_terms r{v, left, right, left_chord, right_chord, pull_bottom, pull_top, tc, td, p11, p21, p12, p22};
        const std::span<int32_t> xs = nodes_.x.words().subspan(n0), ys = nodes_.y.words().subspan(n0);
        const std::span<int32_t> status = nodes_.status.subspan(n0);
        if (s == 1) {
            fill_row<1>(t, m, r, xs, ys, status);
        } else {
            fill_row<2>(t, m, r, xs, ys, status);
        }
    }
}

// Index weights of one direction of the sub-block: 1 at the low end, 0 at
// the high end, proportional to the index between.
void write_plate_weights(std::span<float> w, int32_t lo, int32_t hi, int32_t s) {
    w[static_cast<std::size_t>(lo - 1)] = 1.0F;
    if (lo >= hi) return;
    w[static_cast<std::size_t>(hi - 1)] = 0.0F;
    for (int32_t e = lo + s; e < hi; e += s) {
        w[static_cast<std::size_t>(e - 1)] = static_cast<float>(hi - e) / static_cast<float>(hi - lo);
    }
}

}  // namespace

void interpolate_block_mesh_2d(const block_mesh_context& ctx, part_node_arrays& nodes, plate_block_pass mode,
                               const lin_weight_vectors& weights, const edge_ratio_arrays& ratios) {
    const std::size_t n = static_cast<std::size_t>(int64_t{nodes.ni} * nodes.nj);
    if (ctx.element_order < 1 || ctx.element_order > 2 || nodes.nk != 1 || n == 0 || nodes.x.size() < n || nodes.y.size() < n ||
        nodes.status.size() < n) {
        return;
    }
    if (weights.wi.size() < static_cast<std::size_t>(nodes.ni) ||
        weights.wj.size() < static_cast<std::size_t>(nodes.nj)) {
        return;
    }
    plate_block_filler filler(ctx, nodes, ratios);
    part_index_space& space = ctx.regions.space;
    rewind_region_list(ctx.regions.lists, region_list::sub_blocks);
    for (;;) {
        int32_t end_flag = 1;
        if (next_region(ctx.regions, region_list::sub_blocks, end_flag) != region_list_status::ok || end_flag != 0) break;
        sub_block_bounds b;
        for (std::size_t f = 0; f < b.reduced.size(); ++f) b.reduced[f] = space.current_region[f];
        region_to_full_indices(space);
        for (std::size_t f = 0; f < b.full.size(); ++f) b.full[f] = space.current_region[f];
        b.full[2] = b.full[5] = 1;
        if (b.full[0] < 1 || b.full[1] < 1 || b.full[0] > b.full[3] || b.full[1] > b.full[4] ||
            b.full[3] > nodes.ni || b.full[4] > nodes.nj) {
            continue;
        }
        if (mode != plate_block_pass::interiors) filler.place_edges(b);
        if (mode == plate_block_pass::edges) continue;
        write_plate_weights(weights.wi, b.full[0], b.full[3], ctx.element_order);
        write_plate_weights(weights.wj, b.full[1], b.full[4], ctx.element_order);
        filler.place_interior(b, weights);
    }
}

}  // namespace hf::part
