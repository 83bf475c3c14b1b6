// Transfinite face interpolation, steps 2 and 3: the parameters of the
// interior corner nodes, and their placement by the Coons patch of the four
// boundary edges sampled at those parameters.
//
// Sampling an edge at a parameter t takes the first node n of the edge's
// walk (from its start) with t <= p(n) and blends n with the node before
// it. Where an edge's parameters never decrease along the walk (the usual
// case), the search keeps a cursor from one interior node to the next and
// moves it only as far as the parameters change, which finds the same node
// as a walk from the start at a cost linear in the face; otherwise every
// sample walks from the start.
#include "part/interpolation/node_grid.h"
#include "part/interpolation/transfinite_face_kernels.h"
#include "run/utilities/word_conversions.h"

namespace hf::part::interpolation_detail {
namespace {

using run::as_index;

// The start and direction of each in-plane direction: a direction starts at
// its minimum when the parameter of the face's corner (umin, vmin) is 0.
struct face_orientation {
    int32_t u_start, u_end, u_step;
    int32_t v_start, v_end, v_step;
};

index3 face_corner(const face_axes& axes, const tf_face_bounds& full) {
    index3 p{};
    p[as_index(axes.fixed)] = axes.planar ? 1 : full.fixed;
    p[as_index(axes.u)] = full.umin;
    p[as_index(axes.v)] = full.vmin;
    return p;
}

face_orientation orientation_of(const node_grid& grid, const face_axes& axes, const tf_face_bounds& full,
                                const tf_face_parameters& params, int32_t step_u, int32_t step_v) {
    const std::size_t corner = grid.at(face_corner(axes, full));
    const bool u_forward = params.u[corner] == 0.0F;
    const bool v_forward = params.v[corner] == 0.0F;
    return {u_forward ? full.umin : full.umax, u_forward ? full.umax : full.umin, u_forward ? step_u : -step_u,
            v_forward ? full.vmin : full.vmax, v_forward ? full.vmax : full.vmin, v_forward ? step_v : -step_v};
}

// One boundary edge walked from its start: node m (0..count) is base moved
// to start + m * step along direction d; p(m) its parameter.
class edge_sampler {
 public:
    edge_sampler(const node_grid& grid, const real_words& par, const index3& base, int d, int32_t start,
                 int32_t step, int32_t count)
        : grid_(grid), par_(par), base_(base), d_(d), start_(start), step_(step), count_(count) {
        for (int32_t m = 1; m <= count_ && monotone_; ++m) monotone_ = p(m - 1) <= p(m);
    }

    point3 sample(float t) {
        int32_t m = 1;
        if (monotone_) {
            m = cursor_;
            while (m < count_ && p(m) < t) ++m;
            while (m > 1 && p(m - 1) >= t) --m;
            cursor_ = m;
        } else {
            while (m < count_ && !(t <= p(m))) ++m;
        }
        // The last parameter is 1, so only a parameter above it (or not a
        // number) finds no node; it takes the edge's end node.
        if (!(t <= p(m))) return point(count_);
        const float d = p(m) - p(m - 1);
        const float e = p(m) - t;
        const float w = e >= d ? 1.0F : e / d;
        const point3 a = point(m - 1);
        const point3 b = point(m);
        point3 r{};
        for (std::size_t c = 0; c < 3; ++c) r[c] = w * a[c] + (1.0F - w) * b[c];
        return r;
    }

    point3 point(int32_t m) const { return grid_.get(node(m)); }

 private:
    index3 node(int32_t m) const { return with(base_, d_, start_ + m * step_); }
    float p(int32_t m) const { return par_[grid_.at(node(m))]; }

    const node_grid& grid_;
    const real_words& par_;
    index3 base_;
    int d_;
    int32_t start_, step_, count_;
    bool monotone_ = true;
    int32_t cursor_ = 1;
};

}  // namespace

void face_interior_parameters(const part_node_arrays& nodes, const face_axes& axes, const tf_face_bounds& full,
                              tf_face_parameters params, int32_t step_u, int32_t step_v) {
    if (!face_is_usable(nodes, axes, full, params, step_u, step_v)) return;
    const node_grid grid(nodes, axes.planar);
    const face_orientation o = orientation_of(grid, axes, full, params, step_u, step_v);
    const index3 corner = face_corner(axes, full);
    const auto word = [&](int32_t u, int32_t v) { return grid.at(with(with(corner, axes.u, u), axes.v, v)); };
    const int32_t nu = (full.umax - full.umin) / step_u;
    const int32_t nv = (full.vmax - full.vmin) / step_v;
    for (int32_t mv = 1; mv < nv; ++mv) {
        const int32_t v = full.vmin + mv * step_v;
        const float va = params.v[word(o.u_start, v)];
        const float dv = params.v[word(o.u_end, v)] - va;
        for (int32_t mu = 1; mu < nu; ++mu) {
            const int32_t u = full.umin + mu * step_u;
            const float ua = params.u[word(u, o.v_start)];
            const float du = params.u[word(u, o.v_end)] - ua;
            // The boundary parameters keep |du|, |dv| below 1; parameters
            // that do not leave the crossing point undefined.
            const float denominator = 1.0F - du * dv;
            const float f = denominator != 0.0F ? 1.0F / denominator : 1.0F;
            params.u.set(word(u, v), (ua + va * du) * f);
            params.v.set(word(u, v), (va + ua * dv) * f);
        }
    }
}

void face_blend(part_node_arrays& nodes, const face_axes& axes, const tf_face_bounds& full, tf_face_parameters params,
                int32_t step_u, int32_t step_v) {
    if (!face_is_usable(nodes, axes, full, params, step_u, step_v)) return;
    node_grid grid(nodes, axes.planar);
    const int32_t nu = (full.umax - full.umin) / step_u;
    const int32_t nv = (full.vmax - full.vmin) / step_v;
    if (nu < 2 || nv < 2) return;
    const face_orientation o = orientation_of(grid, axes, full, params, step_u, step_v);
    const index3 corner = face_corner(axes, full);
    const auto node = [&](int32_t u, int32_t v) { return with(with(corner, axes.u, u), axes.v, v); };

    edge_sampler south(grid, params.u, node(o.u_start, o.v_start), axes.u, o.u_start, o.u_step, nu);
    edge_sampler north(grid, params.u, node(o.u_start, o.v_end), axes.u, o.u_start, o.u_step, nu);
    edge_sampler west(grid, params.v, node(o.u_start, o.v_start), axes.v, o.v_start, o.v_step, nv);
    edge_sampler east(grid, params.v, node(o.u_end, o.v_start), axes.v, o.v_start, o.v_step, nv);
    const point3 c00 = south.point(0);
    const point3 c10 = south.point(nu);
    const point3 c01 = north.point(0);
    const point3 c11 = north.point(nu);

    for (int32_t mv = 1; mv < nv; ++mv) {
        const int32_t v_index = o.v_start + mv * o.v_step;
        for (int32_t mu = 1; mu < nu; ++mu) {
            const index3 p = node(o.u_start + mu * o.u_step, v_index);
            const float u = params.u[grid.at(p)];
            const float v = params.v[grid.at(p)];
            const point3 s = south.sample(u);
            const point3 n = north.sample(u);
            const point3 w = west.sample(v);
            const point3 e = east.sample(v);
            point3 r{};
            for (std::size_t c = 0; c < 3; ++c) {
                r[c] = (1.0F - u) * w[c] + u * e[c] + (1.0F - v) * s[c] + v * n[c] -
                       ((1.0F - u) * (1.0F - v) * c00[c] + u * (1.0F - v) * c10[c] + (1.0F - u) * v * c01[c] +
                        u * v * c11[c]);
            }
            grid.put(p, r);
            grid.set_status(p, node_status::on_surface);
        }
    }
}

}  // namespace hf::part::interpolation_detail
