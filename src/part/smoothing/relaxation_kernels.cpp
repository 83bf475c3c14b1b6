// The relax kernels, the region check and the displacement measure.
#include "part/smoothing/relaxation_kernels.h"

#include <array>
#include <cmath>

#include "part/interpolation/elliptic_update.h"
#include "run/utilities/vector_arithmetic.h"
#include "part/smoothing/smoothing_kernel_constants.h"

namespace hf::part {
namespace {

using run::cross;
using run::dot;
using run::sub;

// The eight in-plane neighbours of a face node (first, second direction), unit step.
constexpr std::array<std::array<int32_t, 2>, 8> face_neighbour_offsets{{
    {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}}};

// The 18 neighbours handed to the block solver, in its stencil order.
constexpr std::array<std::array<int32_t, 3>, 18> block_stencil_order{{
    {0, -1, -1}, {1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, 0, -1}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0},
    {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {0, -1, 1}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, 0, 1}}};

using vec3 = std::array<float, 3>;

// Normalises v; false when its length is 0.
bool normalise(vec3& v) {
    // The squared length is tested before the root is taken. Written as a negated comparison, the
    // test also refuses NaN, and a vector so short that its square underflows to 0 counts as
    // having no length. On false v is unchanged.
    const float l2 = dot(v, v);
    if (!(l2 > 0.0F)) return false;
    const float l = std::sqrt(l2);
    for (float& c : v) c /= l;
    return true;
}

vec3 point_at(const coordinate_copy& c, std::size_t n) { return {c.x[n], c.y[n], c.z[n]}; }

// Guards the indexing in the kernels below. Equal low and high bounds pass, so a flat face is
// accepted, while reversed bounds fail.
bool inside(const part_node_arrays& nodes, const region_bound_block& b) {
    return b[0] >= 1 && b[1] >= 1 && b[2] >= 1 && b[3] <= nodes.ni && b[4] <= nodes.nj && b[5] <= nodes.nk &&
           b[0] <= b[3] && b[1] <= b[4] && b[2] <= b[5] &&
           nodes.status.size() >= static_cast<std::size_t>(nodes.ni) * nodes.nj * nodes.nk;
}

// The free directions of a face with flat direction f, in i, j, k order.
std::array<std::size_t, 2> free_directions(int f) {
    // The first entry is the direction p and the second q in the callers, matching the two columns
    // of face_neighbour_offsets. Any f other than 0 or 1 gives i and j.
    if (f == 0) return {1, 2};
    if (f == 1) return {0, 2};
    return {0, 1};
}

// Tangent frame from the pair (a, b): unit normal of a x b and a kept; false
// when a, b or their cross product vanishes.
bool frame_from(vec3 a, vec3 b, vec3& a_unit, vec3& n) {
    // The vectors come in by value, so the caller's are not changed. Parallel a and b fail at the
    // cross product. On false a_unit is untouched but n may have been overwritten, so n is of use
    // only after true.
    if (!normalise(a)) return false;
    if (!normalise(b)) return false;
    n = cross(a, b);
    if (!normalise(n)) return false;
    a_unit = a;
    return true;
}

}  // namespace

relax_region_check check_relax_region_boundary(const part_node_arrays& nodes, const region_bound_block& b,
                                               int32_t dimension, int32_t step) {
    // Bounds outside the arrays are reported as another dimension, which the passes skip without a
    // warning. The short circuit keeps region_dimension from being asked about such bounds.
    if (!inside(nodes, b) || region_dimension(b) != dimension) return relax_region_check::other_dimension;
    const auto code = [&](int32_t i, int32_t j, int32_t k) { return nodes.status[nodes.node_position(i, j, k)]; };
    if (dimension == 2) {
        const int f = flat_direction(b);
        const auto [p, q] = free_directions(f);
        std::array<int32_t, 3> at{b[0], b[1], b[2]};
        for (int32_t v = b[q]; v <= b[q + 3]; v += step) {
            for (int32_t u = b[p]; u <= b[p + 3]; u += step) {
                at[p] = u;
                at[q] = v;
                // A dead node on the rim fails the region at once. One inside is accepted unless a
                // neighbour's code is below -99.
                if (!status_is_dead(code(at[0], at[1], at[2]))) continue;
                if (u == b[p] || u == b[p + 3] || v == b[q] || v == b[q + 3]) {
                    return relax_region_check::unassigned_boundary;
                }
                // The node is strictly inside the face here, so a neighbour one step away stays
                // within the bounds when the extents are multiples of step.
                for (const auto& o : face_neighbour_offsets) {
                    std::array<int32_t, 3> nb = at;
                    nb[p] += o[0] * step;
                    nb[q] += o[1] * step;
                    if (code(nb[0], nb[1], nb[2]) < -99) return relax_region_check::unassigned_boundary;
                }
            }
        }
    } else if (dimension == 3) {
        // For a block only the six outer faces are tested; dead nodes inside do not fail it, and
        // their neighbours are not looked at.
        for (int32_t k = b[2]; k <= b[5]; k += step) {
            for (int32_t j = b[1]; j <= b[4]; j += step) {
                for (int32_t i = b[0]; i <= b[3]; i += step) {
                    const bool on_face = i == b[0] || i == b[3] || j == b[1] || j == b[4] || k == b[2] || k == b[5];
                    if (on_face && status_is_dead(code(i, j, k))) return relax_region_check::unassigned_boundary;
                }
            }
        }
    }
    return relax_region_check::ready;
}

// Compares squared distances and takes one root at the end: a largest move of (3, 4, 0) gives 25
// and returns 5. The order of a and c does not matter. A region outside the arrays returns 0,
// which a caller with a tolerance of 0 or more takes as converged.
float relax_max_displacement(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& a,
                             const coordinate_copy& c) {
    if (!inside(nodes, b)) return 0.0F;
    float change = 0.0F;
    for (int32_t k = b[2]; k <= b[5]; ++k) {
        for (int32_t j = b[1]; j <= b[4]; ++j) {
            for (int32_t i = b[0]; i <= b[3]; ++i) {
                const std::size_t n = nodes.node_position(i, j, k);
                if (!is_placed_code(nodes.status[n])) continue;
                const float dx = a.x[n] - c.x[n], dy = a.y[n] - c.y[n], dz = a.z[n] - c.z[n];
                change = std::max(change, dx * dx + dy * dy + dz * dz);
            }
        }
    }
    return change > 0.0F ? std::sqrt(change) : 0.0F;
}

float relax_max_displacement_2d(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& a,
                                const coordinate_copy& c) {
    if (!inside(nodes, b)) return 0.0F;
    float change = 0.0F;
    for (int32_t j = b[1]; j <= b[4]; ++j) {
        for (int32_t i = b[0]; i <= b[3]; ++i) {
            const std::size_t n = nodes.node_position(i, j, 1);
            // Nodes without a placed code are left out, so leftover coordinates there cannot keep
            // the sweeps going.
            if (!is_placed_code(nodes.status[n])) continue;
            const float dx = a.x[n] - c.x[n], dy = a.y[n] - c.y[n];
            change = std::max(change, dx * dx + dy * dy);
        }
    }
    return change > 0.0F ? std::sqrt(change) : 0.0F;
}

// Moves each inner node of a face towards the solution of a grid equation written in the face's
// local tangent plane, and falls back to the neighbour sum where that plane or the equation
// degenerates. Everything is read from src and written to dst, so the visiting order has no
// effect; the two must be different copies.
void relax_face_equipotential(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& src,
                              const coordinate_copy& dst, float w, int32_t step) {
    const int f = flat_direction(b);
    if (f < 0 || !inside(nodes, b)) return;
    const auto [p, q] = free_directions(f);
    std::array<int32_t, 3> lo{b[0], b[1], b[2]}, hi{b[3], b[4], b[5]};
    // Each free direction is narrowed by one step and the flat one keeps its single index. A face
    // only two nodes wide, say 1 to 2 with step 1, becomes 2 to 1 and the loops do nothing.
    if (f != 0) { lo[0] += step; hi[0] -= step; }
    if (f != 1) { lo[1] += step; hi[1] -= step; }
    if (f != 2) { lo[2] += step; hi[2] -= step; }
    // The neighbours' distances in the node arrays, from the face's strides.
    const std::array<int64_t, 3> stride{1, nodes.ni, int64_t{nodes.ni} * nodes.nj};
    std::array<int64_t, 8> offset{};
    for (std::size_t m = 0; m < 8; ++m) {
        // With ni = 10, nj = 5 and step 1, the neighbour (1, 1) lies 11 entries on in a k face and
        // 51 in a j face. The opposite neighbours have negative distances, hence the signed type.
        offset[m] = (face_neighbour_offsets[m][0] * stride[p] + face_neighbour_offsets[m][1] * stride[q]) * step;
    }
    std::array<std::size_t, 9> at{};  // [0] the node, [m] neighbour m
    for (int32_t k = lo[2]; k <= hi[2]; k += step) {
        for (int32_t j = lo[1]; j <= hi[1]; j += step) {
            for (int32_t i = lo[0]; i <= hi[0]; i += step) {
                at[0] = nodes.node_position(i, j, k);
                // A skipped node is not written to dst at all, so dst must already hold its
                // position before the first sweep.
                if (!is_movable_code(nodes.status[at[0]])) continue;
                bool ready = true;
                for (std::size_t m = 0; m < 8 && ready; ++m) {
                    at[m + 1] = static_cast<std::size_t>(static_cast<int64_t>(at[0]) + offset[m]);
                    // Neighbour m of the offset table is kept at m + 1, so from here on 1, 3, 5
                    // and 7 are the diagonal neighbours, 8 and 4 lie ahead and behind in p, and 2
                    // and 6 in q.
                    ready = is_neighbour_code(nodes.status[at[m + 1]]);
                }
                if (!ready) continue;
                std::array<vec3, 9> pt{};
                for (std::size_t m = 0; m < 9; ++m) pt[m] = point_at(src, at[m]);

                vec3 a{}, n{};
                // The frame is taken from the two diagonals of the neighbour ring. If one has no
                // length or they are parallel, the lines joining opposite edge neighbours are
                // tried instead.
                bool framed = frame_from(sub(pt[5], pt[1]), sub(pt[7], pt[3]), a, n) ||
                              frame_from(sub(pt[6], pt[2]), sub(pt[8], pt[4]), a, n);
                vec3 moved{};
                if (framed) {
                    // Takes out what rounding has left of a along the normal, so that t1 and t2
                    // are perpendicular directions in the tangent plane.
                    vec3 t1 = sub(a, {dot(a, n) * n[0], dot(a, n) * n[1], dot(a, n) * n[2]});
                    framed = normalise(t1);
                    const vec3 t2 = cross(n, t1);
                    std::array<float, 9> u{}, v{};
                    // The differences below use only the four edge neighbours. Measuring from
                    // point 1 is arbitrary, since the origin cancels when they are subtracted.
                    for (const std::size_t m : {2U, 4U, 6U, 8U}) {
                        u[m] = dot(t1, sub(pt[m], pt[1]));
                        v[m] = dot(t2, sub(pt[m], pt[1]));
                    }
                    // Central differences of the local coordinates: xu and xv along p, eu and ev
                    // along q.
                    const float xu = (u[8] - u[4]) / 2, xv = (v[8] - v[4]) / 2;
                    const float eu = (u[2] - u[6]) / 2, ev = (v[2] - v[6]) / 2;
                    // A and C are the squared lengths of the q and p differences, and B is half
                    // their dot product. A square grid of spacing 1 gives A = C = 1 and B = 0, so
                    // the target is the mean of the four edge neighbours. With spacing 2 along p,
                    // C = 4 and S = 5: neighbours 4 and 8 weigh 0.1 each, 2 and 6 weigh 0.4 each.
                    const float A = eu * eu + ev * ev, C = xu * xu + xv * xv, B = (xu * eu + xv * ev) / 2;
                    const float S = A + C;
                    const float s_abs = std::fabs(S);
                    // Also covers the normalisation of t1 above, whose result is not tested
                    // earlier. When S is 0 all three terms are 0 and 0 >= 0 rejects the node, so
                    // the division by S is not reached.
                    if (framed && !(degeneracy_factor * std::fabs(C) >= s_abs) &&
                        !(degeneracy_factor * std::fabs(B) >= s_abs) && !(degeneracy_factor * std::fabs(A) >= s_abs)) {
                        const float qf = 0.5F / S;
                        for (std::size_t c = 0; c < 3; ++c) {
                            const float target = A * qf * (pt[4][c] + pt[8][c]) + C * qf * (pt[2][c] + pt[6][c]) +
                                                 B * qf * (pt[3][c] + pt[7][c] - pt[1][c] - pt[5][c]);
                            moved[c] = (1 - w) * pt[0][c] + w * target;
                        }
                    } else {
                        framed = false;
                    }
                }
                // Reached both when no frame was found and when the coefficients were rejected.
                // The rule is that of relax_face_laplace_2d, with z added.
                if (!framed) {
                    for (std::size_t c = 0; c < 3; ++c) {
                        float sum = 0.0F;
                        for (std::size_t m = 1; m <= 8; ++m) sum += pt[m][c];
                        moved[c] = (1 - w) * pt[0][c] + (w * neighbour_weight) * sum;
                    }
                }
                dst.x.set(at[0], moved[0]);
                dst.y.set(at[0], moved[1]);
                dst.z.set(at[0], moved[2]);
            }
        }
    }
}

// The flat counterpart of the face kernel: a plate already lies in its own plane, so no tangent
// frame is built and z is neither read nor written. As there, src and dst must be different
// copies.
void relax_face_laplace_2d(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& src,
                           const coordinate_copy& dst, float w, int32_t step) {
    if (!inside(nodes, b)) return;
    for (int32_t j = b[1] + step; j <= b[4] - step; j += step) {
        for (int32_t i = b[0] + step; i <= b[3] - step; i += step) {
            const std::size_t n0 = nodes.node_position(i, j, 1);
            if (!is_movable_code(nodes.status[n0])) continue;
            bool ready = true;
            float sx = 0.0F, sy = 0.0F;
            for (const auto& o : face_neighbour_offsets) {
                const std::size_t n = nodes.node_position(i + o[0] * step, j + o[1] * step, 1);
                // The sums go on after a neighbour has failed, but are then thrown away by the
                // test below.
                ready = ready && is_neighbour_code(nodes.status[n]);
                sx += src.x[n];
                sy += src.y[n];
            }
            if (!ready) continue;
            dst.x.set(n0, (1 - w) * src.x[n0] + (w * neighbour_weight) * sx);
            dst.y.set(n0, (1 - w) * src.y[n0] + (w * neighbour_weight) * sy);
        }
    }
}

namespace {

// The sweep over interior k planes first .. last - 1 (0 the first inner
// plane). Scalars by value, so that the stores into dst cannot alias them.
void relax_block_planes(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& src,
                        const coordinate_copy& dst, float w, int32_t step, int32_t first, int32_t last) {
    // Local to the call, so each worker gathers its stencil in its own arrays.
    std::array<float, elliptic_stencil_size> xs{}, ys{}, zs{};
    // Turns plane numbers into k indices: with b[2] = 1 and step 2, first = 0 and last = 3 cover k
    // = 3, 5 and 7. Equal first and last cover nothing.
    for (int32_t k = b[2] + step * (first + 1); k <= b[2] + step * last; k += step) {
        for (int32_t j = b[1] + step; j <= b[4] - step; j += step) {
            for (int32_t i = b[0] + step; i <= b[3] - step; i += step) {
                const std::size_t n0 = nodes.node_position(i, j, k);
                if (!is_movable_code(nodes.status[n0])) continue;
                bool ready = true;
                // All 26 surrounding nodes must be usable, although the solver is handed only 18.
                // The eight corner nodes are tested but their coordinates are not read.
                for (int32_t di = 1; di >= -1 && ready; --di) {
                    for (int32_t dj = 1; dj >= -1 && ready; --dj) {
                        for (int32_t dk = 1; dk >= -1 && ready; --dk) {
                            if (di == 0 && dj == 0 && dk == 0) continue;
                            const std::size_t n = nodes.node_position(i + di * step, j + dj * step, k + dk * step);
                            ready = is_neighbour_code(nodes.status[n]);
                        }
                    }
                }
                if (!ready) continue;
                // Slot m must follow the order of block_stencil_order, because the solver tells
                // the neighbours apart by position alone.
                for (std::size_t m = 0; m < block_stencil_order.size(); ++m) {
                    const auto& o = block_stencil_order[m];
                    const std::size_t n = nodes.node_position(i + o[0] * step, j + o[1] * step, k + o[2] * step);
                    xs[m] = src.x[n];
                    ys[m] = src.y[n];
                    zs[m] = src.z[n];
                }
                float xn = 0.0F, yn = 0.0F, zn = 0.0F;
                (void)elliptic_node_position(xs, ys, zs, xn, yn, zn);
                // The weight sets how far the node goes towards the solved position: from 2
                // towards 4 with w = 0.25 it moves to 2.5.
                dst.x.set(n0, (1 - w) * src.x[n0] + w * xn);
                dst.y.set(n0, (1 - w) * src.y[n0] + w * yn);
                dst.z.set(n0, (1 - w) * src.z[n0] + w * zn);
            }
        }
    }
}

}  // namespace

void relax_block_equipotential(const part_node_arrays& nodes, const region_bound_block& b, const coordinate_copy& src,
                               const coordinate_copy& dst, float w, int32_t step, int32_t threads) {
    // Tested once before the work is divided, since relax_block_planes indexes without checking
    // the bounds itself.
    if (!inside(nodes, b)) return;
    // Each k plane of the interior reads src and writes only its own nodes of
    // dst, so the planes run on the workers and the sweep is the same.
    for_each_interior_plane_chunk(b, step, threads, [&](int32_t first, int32_t last) {
        // src and dst must not be the same copy: a worker reads the planes on either side of its
        // chunk, which other workers may be writing in dst.
        relax_block_planes(nodes, b, src, dst, w, step, first, last);
    });
}

}  // namespace hf::part
