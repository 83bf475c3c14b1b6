// The edge kernels: projection sweeps, chain ordering, redistribution by
// arc length and spacing correction. The intersection and direct kernels
// share one engine, driven by what each projects onto and how it moves its
// nodes; the section kernel corrects and re-projects in one loop that stops
// on the length ratios.
#include "part/projection/edge_surface_kernels.h"

#include <cmath>
#include <functional>

#include "geometry/projection/local_origin.h"
#include "part/projection/nearest_chain_order.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::part {
namespace {

using run::add;
using run::cross;
using run::dot;
using run::norm;
using run::scale;
using run::sub;

using geometry::point3;

// The size the section kernel scales its lengths and tolerances by; (-3, 2, 1) gives 3. The
// callers pass coordinates relative to the edge's local origin, so that an edge far out is not
// judged by its distance from the global origin.
float largest_coordinate(const point3& p) {
    return std::fmax(std::fabs(p[0]), std::fmax(std::fabs(p[1]), std::fabs(p[2])));
}

// The origin an edge's iterations work about: that of the box of its end
// nodes (0 for an edge near the origin, local_origin).
geometry::local_origin edge_origin(const point3& a, const point3& b) {
    return geometry::local_origin({std::fmin(a[0], b[0]), std::fmin(a[1], b[1]), std::fmin(a[2], b[2])},
                                  {std::fmax(a[0], b[0]), std::fmax(a[1], b[1]), std::fmax(a[2], b[2])});
}

// How a spacing correction turns a shift along the line into a move: along the mean direction of
// the two adjacent segments, or towards the neighbour on the side of the shift with the part along
// the surface normal taken out.
enum class correction_move { tangent, tangent_plane };

struct kernel_options {
    int32_t passes = 3;
    // Bounds two things in the spacing test: the absolute error of each length ratio, and the
    // change of the line's length over one sweep relative to the new length.
    float test_tolerance = 1e-4f;
    // Corrections end once the largest shift relative to an adjacent segment is no more than this.
    // The section loop does not read it, as it stops on the length ratios.
    float shift_tolerance = 1e-3f;
    int32_t max_corrections = 4;
    bool spikes = true;
    bool quiet = true;
    bool local_swaps = false;    // order positions 2o+1..N-3o
    bool near_swaps = false;     // a swap only within 3 positions, the nodes taking the swapped points
    bool first_pass_ends = false;  // a chain that meets the test on the first pass ends the kernel
    correction_move move = correction_move::tangent;
    bool keeps_curve_status = false;  // a node of status -6 keeps it
};

// One edge as a chain of its full nodes m = 1..N.
class edge_chain {
 public:
    // The upper bound must exceed the lower in exactly one direction, since the node count is the
    // difference of the index sums. Full indices (1,5,9) to (13,5,9) with element order 4 give 13
    // nodes, 3 segments and the vertex nodes m = 1, 5, 9, 13. The vectors hold one more slot
    // because m starts at 1.
    edge_chain(projection_pass& pass, const edge_bounds& e) : pass_(pass), e_(e) {
        for (std::size_t d = 0; d < 3; ++d) step_[d] = e[d + 3] > e[d] ? 1 : 0;
        n_ = (e[3] + e[4] + e[5]) - (e[0] + e[1] + e[2]) + 1;
        o_ = pass.element_order();
        s_ = (n_ - 1) / o_;
        chain_.assign(static_cast<std::size_t>(n_) + 1, point3{});
        normals_.assign(static_cast<std::size_t>(n_) + 1, point3{});
    }
    int32_t N() const { return n_; }
    int32_t o() const { return o_; }
    int32_t S() const { return s_; }
    std::array<int32_t, 3> node(int32_t m) const {
        return {e_[0] + (m - 1) * step_[0], e_[1] + (m - 1) * step_[1], e_[2] + (m - 1) * step_[2]};
    }
    point3 get(int32_t m) const {
        const auto q = node(m);
        return pass_.position(q[0], q[1], q[2]);
    }
    void put(int32_t m, const point3& p) {
        const auto q = node(m);
        pass_.set_position(q[0], q[1], q[2], p);
    }
    int32_t& status(int32_t m) {
        const auto q = node(m);
        return pass_.status(q[0], q[1], q[2]);
    }
    // Full to reduced indices: with element order 4 the full index 9 becomes 3. Exact only at
    // vertex nodes, because the division truncates.
    geometry::projection_node vertex_node(int32_t m) const {
        const auto q = node(m);
        return {(q[0] - 1) / o_ + 1, (q[1] - 1) / o_ + 1, (q[2] - 1) / o_ + 1};
    }
    point3& C(int32_t m) { return chain_[static_cast<std::size_t>(m)]; }
    // A view of the same storage that C(m) writes to, so the ordering sees the swaps its callback
    // makes while it runs. Slot 0 is part of the view but holds no node.
    std::span<const point3> points() const { return chain_; }
    point3& normal(int32_t m) { return normals_[static_cast<std::size_t>(m)]; }
    grid_line line() const { return grid_line{e_[0], e_[1], e_[2], step_[0], step_[1], step_[2], n_}; }

 private:
    projection_pass& pass_;
    edge_bounds e_;
    std::array<int32_t, 3> step_{};
    int32_t n_ = 0, o_ = 1, s_ = 0;
    std::vector<point3> chain_, normals_;
};

// Projects the node of position m (Cartesian, in and out); false on a
// failure that ends the kernel.
using node_projector = std::function<bool(edge_chain& c, int32_t m, point3& p, bool correcting)>;

// Callers use this for interior nodes only, so the two end nodes keep the status they came with.
void mark_placed(edge_chain& c, int32_t m, const kernel_options& opt) {
    int32_t& s = c.status(m);
    if (opt.keeps_curve_status && s == node_status::on_curve) return;
    s = node_status::on_surface;
}

// Nearest-neighbour ordering and spike removal of the chain.
void order_chain(edge_chain& c, const kernel_options& opt) {
    const int32_t o = c.o(), N = c.N();
    const std::span<const point3> points = c.points();
    if (!opt.local_swaps) {
        if (c.S() <= 2) return;
        order_nearest_first(points, 1 + o, N - o, o, [&c](int32_t m, int32_t at) {
            std::swap(c.C(m), c.C(at));
            return true;
        });
    } else {
        // With four segments both bounds below fall on position 2o+1, which leaves nothing to
        // exchange.
        if (c.S() <= 4) return;
        order_nearest_first(points, 2 * o + 1, N - 2 * o, o, [&c, &opt](int32_t m, int32_t at) {
            if (at == m) return false;
            if (!opt.near_swaps) {
                std::swap(c.C(m), c.C(at));
                return true;
            }
            // The gap counts full nodes, not vertex positions: with element order 2 adjacent
            // vertex positions are 2 apart and may swap, the next ones are 4 apart and may not.
            if (at - m > 3) return false;
            std::swap(c.C(m), c.C(at));
            // The swap alone changes only the chain. The nodes must follow, because the spacing
            // correction reads the grid and the last sweep returns right after the ordering with
            // no redistribution to carry the new order over.
            c.put(m, c.C(m));
            c.put(at, c.C(at));
            return true;
        });
    }
    if (!opt.spikes || c.S() <= 2) return;
    // Both vectors start at or run through the point m: d1 points back to the previous point, d2
    // on to the next. On a straight chain their cosine is -1; above 0.996 the chain doubles back
    // within about 5 degrees. Points 0, 1, 0.2 on a line give d1 = -1, d2 = -0.8 and cosine 1, a
    // spike. The result is 1 for a spike, -1 for none, and 0 when a segment is zero or the two
    // differ a thousandfold, where the angle tells nothing.
    const auto spike = [&c, o](int32_t m) {
        const point3 d1 = sub(c.C(m - o), c.C(m)), d2 = sub(c.C(m + o), c.C(m));
        const float l1 = norm(d1), l2 = norm(d2);
        if (l1 == 0.0f || l2 == 0.0f || 0.001f * l1 >= l2 || 0.001f * l2 >= l1) return 0;
        return dot(d1, d2) / (l1 * l2) > 0.996f ? 1 : -1;
    };
    // From the end backwards, only the run of spikes next to the end is removed: the first sound
    // point stops the scan, an undecided one does not. The spike takes the place of its neighbour,
    // which leaves a segment of length zero for the redistribution to step over.
    for (int32_t m = N - o; m >= 1 + o; m -= o) {
        const int r = spike(m);
        if (r < 0) break;
        if (r > 0) c.C(m) = c.C(m + o);
    }
    // The forward scan goes through the whole interior and does not stop at a sound point. Each
    // test sees the replacements already made before it.
    for (int32_t m = 1 + o; m <= N - o; m += o) {
        if (spike(m) > 0) c.C(m) = c.C(m - o);
    }
}

float chain_length(edge_chain& c) {
    float s = 0.0f;
    for (int32_t m = 1 + c.o(); m <= c.N(); m += c.o()) s += norm(sub(c.C(m), c.C(m - c.o())));
    return s;
}

// True when some segment is not r times the one before, within tol; lengths 1, 2, 4 pass for r =
// 2. Fewer than two lengths always pass.
bool ratios_bad(const std::vector<float>& lengths, float r, float tol) {
    for (std::size_t j = 1; j < lengths.size(); ++j) {
        // Keeps the division below from a zero or vanishing divisor; two zero lengths also count
        // as bad.
        if (lengths[j] * 3.16e-18f >= lengths[j - 1]) return true;
        if (std::fabs(r - lengths[j] / lengths[j - 1]) > tol) return true;
    }
    return false;
}

std::vector<float> chain_segments(edge_chain& c) {
    std::vector<float> l;
    for (int32_t m = 1 + c.o(); m <= c.N(); m += c.o()) l.push_back(norm(sub(c.C(m), c.C(m - c.o()))));
    return l;
}

// Places the interior vertex nodes along the chain by arc length. False
// when the scale vanishes.
bool redistribute(edge_chain& c, float ratio, bool uniform, float total, const kernel_options& opt) {
    const int32_t S = c.S(), o = c.o();
    // The targets form a geometric series, t(k) = (ratio^k - 1) H. A total of 7 with ratio 2 and 3
    // segments gives H = 1 and targets 1 and 3, so segments 1, 2, 4. A ratio below 1 makes H
    // negative and the targets still positive, hence the absolute value in the test.
    const float H = uniform ? total / static_cast<float>(S)
                            : total / (std::pow(ratio, static_cast<float>(S)) - 1.0f);
    if (!(std::fabs(H) > 1e-10f)) return false;
    float acc = 0.0f, seg = 0.0f;
    int32_t q = 1;
    for (int32_t k = 1; k <= S - 1; ++k) {
        const float t = uniform ? static_cast<float>(k) * H : (std::pow(ratio, static_cast<float>(k)) - 1.0f) * H;
        // The targets increase with k, so the walk goes on from the last q instead of starting
        // again. The bound on q matters when rounding puts the last target just past the summed
        // length.
        while (acc < t && q + o <= c.N()) {
            q += o;
            seg = norm(sub(c.C(q), c.C(q - o)));
            acc += seg;
        }
        // Distance from the point before q to the target. For chain segments 2, 2, 3 and target 3
        // the walk stops with acc = 4 and seg = 2, so f = 2 - (4 - 3) = 1 and the node lands
        // halfway along the second segment.
        const float f = seg - (acc - t);
        const float fraction = std::fabs(seg) <= 3.16e-18f * std::fabs(f) ? 0.0f : f / seg;
        const int32_t m = 1 + k * o;
        // Reads the chain and writes the grid, so nodes placed earlier do not disturb later ones.
        // The new place is on a chord between two points, in general off the surface until the
        // next sweep projects it.
        c.put(m, add(c.C(q - o), scale(sub(c.C(q), c.C(q - o)), fraction)));
        mark_placed(c, m, opt);
    }
    return true;
}

// One correction of the spacing; returns the largest relative shift.
float correct_spacing(edge_chain& c, float r, const kernel_options& opt) {
    const int32_t S = c.S(), o = c.o();
    std::vector<float> l(static_cast<std::size_t>(S) + 1, 0.0f);
    for (int32_t j = 1; j <= S; ++j) l[static_cast<std::size_t>(j)] = norm(sub(c.get(1 + j * o), c.get(1 + (j - 1) * o)));
    // One unknown for each interior vertex node. At least two segments are needed, which with_edge
    // ensures; with fewer, n would be 0 and the index n - 1 below would wrap.
    const std::size_t n = static_cast<std::size_t>(S - 1);
    std::vector<float> b(n + 1), d(n + 1), cc(n + 1), x(n + 2, 0.0f);
    for (std::size_t j = 1; j <= n; ++j) {
        const float R = r * l[j] - l[j + 1];
        if (j == 1) {
            b[1] = -1.0f - r;
            d[1] = R / b[1];
        } else {
            // Forward elimination of the tridiagonal system. The coefficient above the diagonal is
            // 1, so only its quotient by the pivot is kept for the back substitution.
            cc[j - 1] = 1.0f / b[j - 1];
            b[j] = (-1.0f - r) - r * cc[j - 1];
            d[j] = (R - r * d[j - 1]) / b[j];
        }
    }
    x[n] = d[n];
    for (std::size_t j = n - 1; j >= 1; --j) x[j] = d[j] - cc[j] * x[j + 1];
    if (opt.move == correction_move::tangent_plane) {
        for (std::size_t j = 1; j <= n; ++j) {
            const float ahead = l[j + 1], behind = l[j];
            // At most half of the segment in the direction of the shift: x = 3 with 4 ahead
            // becomes 2. Two neighbours moving towards each other then cannot pass.
            if (x[j] > 0.0f && ahead > 0.0f) x[j] = std::fmin(x[j], 0.5f * ahead);
            if (x[j] < 0.0f && behind > 0.0f) x[j] = std::fmax(x[j], -0.5f * behind);
        }
    }
    float w = 0.0f;
    // Holds the node before at its position prior to this correction. The grid already has its
    // moved position, and directions taken from that would depend on the order of the loop.
    point3 previous = c.get(1);
    for (std::size_t j = 1; j <= n; ++j) {
        const int32_t m = 1 + static_cast<int32_t>(j) * o;
        const point3 P = c.get(m), Q = c.get(m + o);
        point3 move{};
        if (opt.move == correction_move::tangent) {
            point3 u1 = sub(P, previous), u2 = sub(Q, P);
            for (point3* u : {&u1, &u2}) {
                const float len = norm(*u);
                if (len > 0.0f) {
                    w = std::fmax(w, std::fabs(x[j]) / len);
                    *u = scale(*u, 1.0f / len);
                }
            }
            point3 t = add(u1, u2);
            const float lt = norm(t);
            // If the line folds straight back here the two unit vectors cancel, t stays zero and
            // the node is not moved.
            if (lt > 0.0f) t = scale(t, 1.0f / lt);
            move = scale(t, x[j]);
        } else {
            // Both choices point forward along the line; the sign of x turns the move backwards
            // when it is negative.
            point3 dd = x[j] < 0.0f ? sub(P, previous) : sub(Q, P);
            const float len = norm(dd);
            if (len > 0.0f) {
                w = std::fmax(w, std::fabs(x[j]) / len);
                dd = scale(dd, 1.0f / len);
            }
            const point3& nu = c.normal(m);
            // Uses the normal that the latest projection of this node stored. Without its part
            // along the normal the move slides along the surface instead of lifting off it; a
            // direction parallel to the normal gives no move.
            dd = sub(dd, scale(nu, dot(dd, nu)));
            const float ld = norm(dd);
            // Rescaled to 0.66 of the shift, a damped step. The returned w is measured on the
            // undamped shift.
            if (ld > 0.0f) move = scale(dd, 0.66f * x[j] / ld);
        }
        previous = P;
        c.put(m, add(P, move));
        mark_placed(c, m, opt);
    }
    return w;
}

// The engine shared by the kernels. Returns false when a projection failed.
bool run_engine(projection_pass& pass, edge_chain& c, float ratio, const kernel_options& opt,
                const node_projector& project, int32_t first_sweep_node, int32_t last_sweep_node) {
    const bool uniform = ratio == 0.0f || ratio == 1.0f;
    const float r = ratio == 0.0f ? 1.0f : ratio;
    run::command_io& io = pass.rc().io;
    int32_t passes = opt.passes, corrections = 0;
    bool final = false, skip_length = false, first_pass = true;
    float L = 0.0f;
    for (int guard = 0; guard < 1000; ++guard) {
        if (!skip_length) {
            L = 0.0f;
            for (int32_t m = 1 + c.o(); m <= c.N(); m += c.o()) L += norm(sub(c.get(m), c.get(m - c.o())));
            // Written as a negation so that a length that is not a number ends the kernel too. A
            // vanished line counts as done, not as a failure.
            if (!(L > 1e-10f)) return true;
        }
        skip_length = false;
        // Messages are let through only in the last sweep, so that trouble in intermediate
        // positions is not reported. The caller puts the flag back.
        if (final && opt.quiet) io.messages.quiet_flag = 0;
        for (int32_t m = first_sweep_node; m <= last_sweep_node; m += c.o()) {
            point3 p = c.get(m);
            if (!project(c, m, p, false)) return false;
            c.put(m, p);
            if (m > 1 && m < c.N()) mark_placed(c, m, opt);
            c.C(m) = p;
        }
        // Ends left out of the sweep still belong to the chain, because its lengths and its
        // ordering start and finish there.
        if (first_sweep_node > 1) c.C(1) = c.get(1);
        if (last_sweep_node < c.N()) c.C(c.N()) = c.get(c.N());
        order_chain(c, opt);
        if (final) return true;
        bool correct = passes == 0;
        if (!correct) {
            const float total = chain_length(c);
            // L is the length before the sweep, total the one after it: the ratios must fit and
            // the projection must have stopped changing the line.
            if (!ratios_bad(chain_segments(c), r, opt.test_tolerance) &&
                std::fabs(L - total) < opt.test_tolerance * total) {
                if (first_pass && opt.first_pass_ends) return true;
                passes = 0;
                correct = true;
            } else {
                // Without a usable scale the nodes stay where the sweep projected them, and the
                // kernel ends without a failure.
                if (!redistribute(c, ratio, uniform, total, opt)) return true;
                --passes;
                first_pass = false;
                continue;
            }
        }
        first_pass = false;
        const float w = correct_spacing(c, r, opt);
        ++corrections;
        // Ends on a small shift or on a spent budget, and also when w is not a number. The flag
        // takes effect after one more sweep.
        if (!(w > opt.shift_tolerance && corrections < opt.max_corrections)) final = true;
        // From here on passes is 0 and the length test is not run again, so L need not be
        // measured.
        skip_length = true;
    }
    return true;
}

// The section kernel's loop: sweeps of the interior nodes onto the
// section, the chain ordered and redistributed while the spacing test
// fails (at most twice), then corrections that re-project the interior
// nodes and stop once every length ratio meets the ratio. False when a
// sweep's projection failed.
using section_projector = std::function<bool(point3& p, float length_scale)>;

// The end nodes are not swept, so their chain points are set once. With two passes there are at
// most three sweeps before the corrections: sweep, redistribute, sweep, redistribute, sweep.
bool run_section_steps(edge_chain& c, float ratio, const kernel_options& opt, float ratio_tolerance,
                       const geometry::local_origin& origin, const section_projector& project) {
    const bool uniform = ratio == 0.0f || ratio == 1.0f;
    const float r = ratio == 0.0f ? 1.0f : ratio;
    const int32_t o = c.o(), N = c.N();
    c.C(1) = c.get(1);
    c.C(N) = c.get(N);
    int32_t passes = opt.passes;
    for (;;) {
        float L = 0.0f;
        for (int32_t m = 1 + o; m <= N; m += o) L += norm(sub(c.get(m), c.get(m - o)));
        if (!(L > 1e-10f)) return true;
        for (int32_t m = 1 + o; m <= N - o; m += o) {
            point3 p = c.get(m);
            if (!project(p, largest_coordinate(origin.local(p)))) return false;
            c.put(m, p);
            mark_placed(c, m, opt);
            c.C(m) = p;
        }
        if (passes <= 0) break;
        const float total = chain_length(c);
        if (!ratios_bad(chain_segments(c), r, opt.test_tolerance) && std::fabs(L - total) < opt.test_tolerance * total) {
            break;
        }
        order_chain(c, opt);
        // The length is summed again because the ordering may have changed the sequence of points
        // since total was taken.
        if (!redistribute(c, ratio, uniform, chain_length(c), opt)) return true;
        --passes;
    }
    for (int32_t corrections = 0;;) {
        (void)correct_spacing(c, r, opt);
        for (int32_t m = 1 + o; m <= N - o; m += o) {
            point3 p = c.get(m);
            (void)project(p, 0.1f * largest_coordinate(origin.local(p)));
            c.put(m, p);
        }
        std::vector<float> lengths;
        // Measured on the grid after the nodes were projected again; the chain still holds the
        // points of the last sweep.
        for (int32_t m = 1 + o; m <= N; m += o) lengths.push_back(norm(sub(c.get(m), c.get(m - o))));
        ++corrections;
        if (!ratios_bad(lengths, r, ratio_tolerance) || corrections >= opt.max_corrections) return true;
    }
}

// The set-up and the end every kernel shares: end nodes saved and
// restored, the line converted to Cartesian and back.
template <class Body>
bool with_edge(projection_pass& pass, const edge_bounds& edge, Body body) {
    edge_chain c(pass, edge);
    if (c.S() < 2) return true;
    const point3 start = c.get(1), end = c.get(c.N());
    std::vector<float> store;
    pass.line_to_cartesian_store(c.line(), store);
    const bool ok = body(c);
    pass.line_from_cartesian_store(c.line(), store);
    c.put(1, start);
    c.put(c.N(), end);
    return ok;
}

// The larger of a and b with its fraction cut off: max_of(4, 2.0) is 4, max_of(4, 12.8) is 12.
int32_t max_of(int32_t a, float b) {
    const int32_t t = static_cast<int32_t>(b);
    return t > a ? t : a;
}

}  // namespace

void place_edge_on_surface_intersection(projection_pass& pass, const edge_bounds& edge,
                                        const surface_candidate_table& table, int32_t n, float ratio) {
    // A higher level tightens the tolerances and raises the number of corrections allowed; at 1.5
    // there may be 12 instead of 8. It divides the tolerances, so it must not be zero.
    const float acc = pass.intersection().accuracy_level;
    kernel_options opt;
    opt.passes = 3;
    opt.test_tolerance = 1e-4f / acc;
    opt.shift_tolerance = 1e-3f / acc;
    opt.max_corrections = max_of(4, 8.0f * acc);
    run::command_io& io = pass.rc().io;
    const int32_t quiet = io.messages.quiet_flag;
    io.messages.quiet_flag = 1;
    int32_t warnings = 0;
    std::array<geometry::surface_entry, surface_candidate_capacity> e{};
    for (int32_t s = 0; s < n && s < surface_candidate_capacity; ++s) e[static_cast<std::size_t>(s)] = entry_of(table.entry(s + 1));
    const float h = pass.characteristic_length();
    // Captured by reference in the projector and set in the body, because the end nodes are
    // Cartesian only once with_edge has converted the line.
    geometry::local_origin origin;  // the edge's, set below
    const node_projector project = [&](edge_chain& c, int32_t m, point3& p, bool) {
        const geometry::projection_node node = c.vertex_node(m);
        if (n == 2) {
            int32_t at_edge = 0;
            geometry::project_to_two_surfaces(pass.intersection(), p, e[0], e[1], 15, h, node, warnings, at_edge,
                                              origin);
        } else if (n == 3) {
            geometry::project_to_three_surfaces(pass.intersection(), p, e[0], e[1], e[2], 15, h, node, warnings,
                                                origin);
        } else {
            const int32_t speaking = io.messages.quiet_flag;
            // With four or more surfaces the point goes through every triple in turn, each
            // starting from the result of the one before. For n = 4 these are 012, 013, 023, 123.
            for (int32_t a = 0; a < n - 2; ++a) {
                // The last value of a leaves a single triple, the final one, so only the
                // projection that decides the position may speak, and only if the sweep itself
                // may.
                io.messages.quiet_flag = a == n - 3 ? speaking : 1;
                for (int32_t b = a + 1; b < n - 1; ++b) {
                    for (int32_t cc = b + 1; cc < n; ++cc) {
                        geometry::project_to_three_surfaces(pass.intersection(), p, e[static_cast<std::size_t>(a)],
                                                            e[static_cast<std::size_t>(b)],
                                                            e[static_cast<std::size_t>(cc)], 15, h, node, warnings,
                                                            origin);
                    }
                }
            }
            io.messages.quiet_flag = speaking;
        }
        return true;
    };
    (void)with_edge(pass, edge, [&](edge_chain& c) {
        origin = edge_origin(c.get(1), c.get(c.N()));
        return run_engine(pass, c, ratio, opt, project, 1, c.N());
    });
    io.messages.quiet_flag = quiet == 1 ? 1 : 0;
}

bool place_edge_on_surface_section(projection_pass& pass, const edge_bounds& edge,
                                   const surface_candidate_table& table, float ratio) {
    const float acc = pass.intersection().accuracy_level;
    const geometry::surface_entry surface = entry_of(table.entry(1));
    geometry::surface_entry plane;
    plane.type = 9;
    int32_t warnings = 0;
    return with_edge(pass, edge, [&](edge_chain& c) {
        const geometry::local_origin origin = edge_origin(c.get(1), c.get(c.N()));
        const auto onto_surface = [&](point3& p, point3& n, const geometry::projection_node& node) {
            // The projection works relative to the first three surface parameters, so they are
            // taken off before and added back after. On a failure p is left unchanged.
            point3 q = sub(p, {surface.params[0], surface.params[1], surface.params[2]});
            const int32_t st = geometry::project_point_to_surface(pass.projection(), q, n, surface.type, node,
                                                                  surface.params, warnings);
            if (st > 0) return false;
            p = add(q, {surface.params[0], surface.params[1], surface.params[2]});
            return true;
        };
        point3 ps = c.get(1), pe = c.get(c.N()), ns{}, ne{};
        const point3 chord = sub(pe, ps);
        if (!onto_surface(ps, ns, c.vertex_node(1)) || !onto_surface(pe, ne, c.vertex_node(c.N()))) return false;
        // The projected ends serve as the ends of the section while the nodes are placed;
        // with_edge restores the original ones afterwards.
        c.put(1, ps);
        c.put(c.N(), pe);
        bool closed = true;
        const point3 local_start = origin.local(c.get(1)), local_end = origin.local(c.get(c.N()));
        for (std::size_t k = 0; k < 3; ++k) {
            const float size = std::fmax(std::fabs(local_start[k]), std::fabs(local_end[k]));
            // The edge is closed when no chord component exceeds 5e-7 of the local coordinates,
            // for instance 5e-6 at size 10. Such a chord has no direction to build a plane from,
            // and its norm is divided by next.
            if (std::fabs(chord[k]) > 5e-7f * size) closed = false;
        }
        if (closed) return false;
        const point3 u = scale(chord, 1.0f / norm(chord));
        const float d = dot(ns, ne);
        // The end normals must be parallel within about 26 degrees, in either sense. Opposite ones
        // are subtracted instead of added below, so that they do not cancel in the mean.
        if (std::fabs(d) < 0.9f) return false;
        point3 mean = d >= 0.0f ? add(ns, ne) : sub(ns, ne);
        mean = scale(mean, 1.0f / norm(mean));
        point3 q = cross(u, mean);
        // The squared length of q is the squared sine of the angle between chord and mean normal;
        // under about 39 degrees the two no longer fix the plane well.
        if (dot(q, q) < 0.4f) return false;
        q = scale(q, 1.0f / norm(q));
        for (std::size_t k = 0; k < 3; ++k) {
            // The plane is given by a point, the projected start, and its normal q.
            plane.params[k] = ps[k];
            plane.params[k + 3] = q[k];
        }
        kernel_options opt;
        opt.passes = 2;
        opt.test_tolerance = 1e-3f / acc;
        opt.max_corrections = max_of(4, 6.0f * acc);
        opt.spikes = false;
        opt.quiet = false;
        opt.local_swaps = true;
        const section_projector project = [&](point3& p, float length_scale) {
            int32_t at_edge = 0;
            geometry::project_to_two_surfaces(pass.intersection(), p, surface, plane, 15, length_scale,
                                              geometry::point_projection, warnings, at_edge, origin);
            // The outcome of the solver is not looked at here, so the sweeps do not stop on it;
            // the check of the nodes after the loop decides whether the section holds.
            return true;
        };
        if (!run_section_steps(c, ratio, opt, 1e-4f / acc, origin, project)) return false;
        // Beyond the surface's edge the solver follows its tangent plane, so
        // a section that leaves the surface ends off it: the nodes must be
        // where a projection puts them, or the direct kernel takes over.
        for (int32_t m = 1 + c.o(); m < c.N(); m += c.o()) {
            const point3 node = c.get(m);
            point3 foot = node, normal{};
            if (!onto_surface(foot, normal, geometry::silent_projection)) return false;
            // The allowed distance follows the node's local size: 5e-4 for coordinates of 10 at
            // accuracy level 1.
            if (norm(sub(foot, node)) > 5e-5f * largest_coordinate(origin.local(node)) / acc) return false;
        }
        return true;
    });
}

void place_edge_on_surface(projection_pass& pass, const edge_bounds& edge, const surface_candidate_table& table,
                           float ratio) {
    const float acc = pass.intersection().accuracy_level;
    const geometry::surface_entry surface = entry_of(table.entry(1));
    int32_t warnings = 0;
    (void)with_edge(pass, edge, [&](edge_chain& c) {
        kernel_options opt;
        opt.passes = 2;
        opt.test_tolerance = 5e-4f / acc;
        opt.shift_tolerance = 5e-4f / acc;
        // Longer edges get more corrections: 20 segments at accuracy level 1 allow 20 * 0.25 + 5 =
        // 10.
        opt.max_corrections = max_of(4, (static_cast<float>(c.N() / c.o()) * 0.25f + 5.0f) * acc);
        opt.spikes = false;
        opt.quiet = false;
        opt.local_swaps = true;
        opt.near_swaps = true;
        opt.first_pass_ends = true;
        opt.move = correction_move::tangent_plane;
        opt.keeps_curve_status = true;
        const node_projector project = [&](edge_chain& ch, int32_t m, point3& p, bool) {
            point3 q = sub(p, {surface.params[0], surface.params[1], surface.params[2]});
            // Stores the surface normal with the node, which the tangent-plane correction needs;
            // each sweep therefore has to come before the correction that uses it.
            const int32_t st = geometry::project_point_to_surface(pass.projection(), q, ch.normal(m), surface.type,
                                                                  ch.vertex_node(m), surface.params, warnings);
            if (st > 0) return false;
            p = add(q, {surface.params[0], surface.params[1], surface.params[2]});
            return true;
        };
        const bool ok = run_engine(pass, c, ratio, opt, project, 1, c.N());
        // The engine can return before it has marked every node, on a failed projection or a line
        // without length, so the interior nodes are marked here in any case.
        for (int32_t m = 1 + c.o(); m < c.N(); m += c.o()) mark_placed(c, m, opt);
        return ok;
    });
}

}  // namespace hf::part
