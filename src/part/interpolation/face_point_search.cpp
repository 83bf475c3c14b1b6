// Face point search: bucket table of a face's parameter pairs, ring search
// or point index for the nearest grid node, and the walk over the grid
// cells around it, on the part's arrays or on the index's own.
#include "part/interpolation/face_point_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "part/interpolation/bilinear_inversion.h"
#include "run/utilities/word_arrays.h"

namespace hf::part {
namespace {

// Indices by direction, from 1: [0] i, [1] j, [2] k.
using index3 = std::array<int32_t, 3>;

// The bucket column or row of a parameter: trunc((n - 1) value) clamped to
// 0..n - 1 (an unordered value goes to 0).
int32_t bucket_of(double value, int32_t n) {
    const double c = static_cast<double>(n - 1) * value;
    if (!(c > 0.0)) return 0;
    if (c >= static_cast<double>(n - 1)) return n - 1;
    return static_cast<int32_t>(c);
}

int64_t grid_point_count(const index3& d) { return int64_t{d[0]} * d[1] * d[2]; }

// Position (from 0) of element idx of an array of dimensions d.
std::size_t grid_position(const index3& d, const index3& idx) {
    return static_cast<std::size_t>((idx[0] - 1) + int64_t{d[0]} * ((idx[1] - 1) + int64_t{d[1]} * (idx[2] - 1)));
}

bool is_stepped_range(int32_t lo, int32_t hi, int32_t limit, int32_t step) {
    return lo >= 1 && lo <= hi && hi <= limit && (hi - lo) % step == 0;
}

// The directions of a face: `fixed` its constant one, a and b its first and
// second in-plane directions, and the thresholds of the cell walk.
struct face_directions {
    int fixed = 0;
    int a = 1;
    int b = 2;
    double low_threshold = 0.05;
    double high_threshold = 0.95;
};

constexpr face_directions i_face{0, 1, 2, 0.05, 0.95};
constexpr face_directions j_face{1, 0, 2, 0.005, 0.995};
constexpr face_directions k_face{2, 0, 1, 0.005, 0.995};

// Targets at or beyond this could meet distances at the not-found mark,
// where the ring scan's rules need every entry: they take the scan.
constexpr double indexed_target_limit = 1.0e6;

// Entries of a point index's leaves.
constexpr std::size_t tf_index_leaf_entries = 6;

// The extent of a cell with corners (cp, cq) in the walk's order and box
// b of their parameters: the margins shrink the distance bound well beyond
// the rounding of an answer inside the box; the sides of a strictly convex
// cell bound it by the half planes they border.
tf_face_point_index::cell_extent extent_of(const tf_face_point_index::box& b, const std::array<double, 4>& cp,
                                           const std::array<double, 4>& cq) {
    const auto margin = [](double lo, double hi) { return 1.0e-12 + 1.0e-9 * std::max(std::fabs(lo), std::fabs(hi)); };
    tf_face_point_index::cell_extent e;
    e.bounds = b;
    e.margin_p = margin(b.p_lo, b.p_hi);
    e.margin_q = margin(b.q_lo, b.q_hi);
    e.finite = std::isfinite(b.p_lo) && std::isfinite(b.p_hi) && std::isfinite(b.q_lo) && std::isfinite(b.q_hi);
    if (!e.finite) return e;
    std::array<double, 4> dp{}, dq{}, length{};
    for (std::size_t n = 0; n < 4; ++n) {
        dp[n] = cp[(n + 1) % 4] - cp[n];
        dq[n] = cq[(n + 1) % 4] - cq[n];
        length[n] = std::sqrt(dp[n] * dp[n] + dq[n] * dq[n]);
        if (!(length[n] > 0.0)) return e;
    }
    // Every turn the same way, none nearer straight than a millionth of a
    // radian.
    double turn_sign = 0.0;
    for (std::size_t n = 0; n < 4; ++n) {
        const std::size_t m = (n + 1) % 4;
        const double turn = (dp[n] * dq[m] - dq[n] * dp[m]) / (length[n] * length[m]);
        if (!(std::fabs(turn) > 1.0e-6)) return e;
        const double sign = turn > 0.0 ? 1.0 : -1.0;
        if (turn_sign != 0.0 && sign != turn_sign) return e;
        turn_sign = sign;
    }
    for (std::size_t n = 0; n < 4; ++n) {
        e.side_p[n] = cp[n];
        e.side_q[n] = cq[n];
        e.unit_p[n] = turn_sign * dp[n] / length[n];
        e.unit_q[n] = turn_sign * dq[n] / length[n];
    }
    e.convex = true;
    return e;
}

tf_face_point blend_cell(const tf_face_point& n00, const tf_face_point& n10, const tf_face_point& n11,
                         const tf_face_point& n01, double a, double b) {
    const double w00 = (1.0 - a) * (1.0 - b);
    const double w10 = a * (1.0 - b);
    const double w11 = a * b;
    const double w01 = (1.0 - a) * b;
    return {w00 * n00.x + w10 * n10.x + w11 * n11.x + w01 * n01.x, w00 * n00.y + w10 * n10.y + w11 * n11.y + w01 * n01.y,
            w00 * n00.z + w10 * n10.z + w11 * n11.z + w01 * n01.z};
}

// The cell walk over a face grid whose nodes (a, b) count from 0 along A
// and B, a cell named by its low corner. Grid gives count_a, count_b, the
// parameters p(a, b) and q(a, b), the node point(a, b) and the walk's
// thresholds; one walk serves the part's arrays and a point index's own.
struct cell_choice {
    bool found = false;
    int32_t low_a = 0, low_b = 0;
    double a = 0.0, b = 0.0;
};

template <typename Grid>
class cell_walk {
 public:
    cell_walk(const Grid& grid, double p, double q) : g_(grid), p_(p), q_(q) {}

    // The face point from grid node (a, b): the bilinear point of the cell
    // the walk ends in, or node (a, b) when no cell could be inverted.
    face_point_status point_from(int32_t a, int32_t b, tf_face_point& point) const {
        cell_choice cell;
        walk(a, b, cell);
        if (!cell.found) {
            point = g_.point(a, b);
            return face_point_status::nearest_node;
        }
        const int32_t la = cell.low_a, lb = cell.low_b;
        point = blend_cell(g_.point(la, lb), g_.point(la + 1, lb), g_.point(la + 1, lb + 1), g_.point(la, lb + 1),
                           cell.a, cell.b);
        return face_point_status::found_in_cell;
    }

 private:
    // The local coordinates of the target in the cell (la, lb) and the
    // squared distance of the cell's answer; false for a cell degenerate in
    // parameter space.
    bool invert_cell(int32_t la, int32_t lb, double& a, double& b, double& d) const {
        double pm = 0.0, qm = 0.0;
        const bilinear_inversion_status status =
            invert_bilinear_map(p_, q_, g_.p(la, lb), g_.q(la, lb), g_.p(la + 1, lb), g_.q(la + 1, lb),
                                g_.p(la + 1, lb + 1), g_.q(la + 1, lb + 1), g_.p(la, lb + 1), g_.q(la, lb + 1), a, b, pm,
                                qm);
        if (status == bilinear_inversion_status::degenerate) return false;
        d = (p_ - pm) * (p_ - pm) + (q_ - qm) * (q_ - qm);
        return true;
    }

    // Inverts the cell (la, lb); a degenerate cell is no candidate.
    void try_cell(int32_t la, int32_t lb, double& bestd, cell_choice& cell, bool& lowered) const {
        double a = 0.0, b = 0.0, d = 0.0;
        if (!invert_cell(la, lb, a, b, d)) return;
        if (!(d < bestd)) return;
        bestd = d;
        cell = {true, la, lb, a, b};
        lowered = true;
    }

    // The cells around grid node (a, b) as the four try_cell calls in their
    // order leave the choice: the nearest inversion below bestd, the first in
    // that order among equally near ones. A cell's answer lies in the box of
    // its corners' parameters, so the cells are inverted nearest box first
    // and a cell whose box is farther than the best answer is passed over:
    // usually the cell that holds the target is the only one inverted.
    void try_cells_nearest_first(int32_t a, int32_t b, double& bestd, cell_choice& cell, bool& lowered) const {
        const int32_t a2 = g_.count_a() - 1, b2 = g_.count_b() - 1;
        struct candidate {
            int32_t la = 0, lb = 0;
            double bound = 0.0;
        };
        std::array<candidate, 4> cells{};
        std::size_t count = 0;
        const auto add = [&](int32_t la, int32_t lb) { cells[count++] = {la, lb, cell_box_bound(la, lb)}; };
        if (a > 0 && b > 0) add(a - 1, b - 1);
        if (a < a2 && b > 0) add(a, b - 1);
        if (a > 0 && b < b2) add(a - 1, b);
        if (a < a2 && b < b2) add(a, b);
        // Nearest box first, equal boxes in call order.
        std::array<std::size_t, 4> order{0, 1, 2, 3};
        for (std::size_t n = 1; n < count; ++n) {
            for (std::size_t m = n; m > 0 && cells[order[m]].bound < cells[order[m - 1]].bound; --m) {
                std::swap(order[m], order[m - 1]);
            }
        }
        std::size_t chosen = count;
        for (std::size_t n = 0; n < count; ++n) {
            const candidate& c = cells[order[n]];
            if (c.bound > bestd) continue;
            double ca = 0.0, cb = 0.0, d = 0.0;
            if (!invert_cell(c.la, c.lb, ca, cb, d)) continue;
            if (d < bestd || (lowered && d == bestd && order[n] < chosen)) {
                bestd = d;
                cell = {true, c.la, c.lb, ca, cb};
                lowered = true;
                chosen = order[n];
            }
        }
    }

    // A lower bound of the distance that the inversion of the cell (la, lb)
    // can give: the squared distance of the target to the box of its
    // corners' parameters, shrunk well beyond the rounding of an answer
    // inside the box. 0 where a corner is not finite.
    double cell_box_bound(int32_t la, int32_t lb) const {
        // A reference to the index's own extent, or to the array grid's
        // fresh one.
        const tf_face_point_index::cell_extent& e = g_.cell_extent(la, lb);
        if (!e.finite) return 0.0;
        const auto gap = [](double v, double lo, double hi, double margin) {
            const double g = std::max(lo - v, v - hi) - margin;
            return g > 0.0 ? g : 0.0;
        };
        const double gp = gap(p_, e.bounds.p_lo, e.bounds.p_hi, e.margin_p);
        const double gq = gap(q_, e.bounds.q_lo, e.bounds.q_hi, e.margin_q);
        const double box_bound = (gp * gp + gq * gq) * (1.0 - 1.0e-9);
        if (!e.convex) return box_bound;
        // Every answer lies in the cell (a bilinear point of it, or a point
        // of a side), so no nearer than the farthest side's half plane.
        double outside = 0.0;
        for (std::size_t n = 0; n < 4; ++n) {
            outside = std::max(outside, e.unit_q[n] * (p_ - e.side_p[n]) - e.unit_p[n] * (q_ - e.side_q[n]));
        }
        const double g = outside - std::max(e.margin_p, e.margin_q);
        return g > 0.0 ? std::max(box_bound, g * g * (1.0 - 1.0e-9)) : box_bound;
    }

    // Walks from grid node (a, b) toward the cell whose inversion comes
    // closest to the target; every pass must lower the best distance.
    void walk(int32_t a, int32_t b, cell_choice& cell) const {
        const int32_t a2 = g_.count_a() - 1, b2 = g_.count_b() - 1;
        double bestd = tf_search_not_found;
        const bool ordered = std::isfinite(p_) && std::isfinite(q_);
        for (;;) {
            bool lowered = false;
            if (ordered) {
                try_cells_nearest_first(a, b, bestd, cell, lowered);
            } else {
                if (a > 0 && b > 0) try_cell(a - 1, b - 1, bestd, cell, lowered);
                if (a < a2 && b > 0) try_cell(a, b - 1, bestd, cell, lowered);
                if (a > 0 && b < b2) try_cell(a - 1, b, bestd, cell, lowered);
                if (a < a2 && b < b2) try_cell(a, b, bestd, cell, lowered);
            }
            if (!lowered) return;
            const int32_t move_a = step_toward(cell.a, cell.low_a, a, a2);
            const int32_t move_b = step_toward(cell.b, cell.low_b, b, b2);
            if (move_a == 0 && move_b == 0) return;
            a += move_a;
            b += move_b;
        }
    }

    // The move of the walk along one direction: toward the side of the best
    // cell on which its local coordinate lies near the cell's border.
    int32_t step_toward(double local, int32_t low, int32_t at, int32_t last) const {
        if (local <= g_.low_threshold() && low == at - 1 && low > 0) return -1;
        if (local >= g_.high_threshold() && low == at && low < last - 1) return 1;
        return 0;
    }

    const Grid& g_;
    double p_, q_;
};

// The grid of a point index: its own arrays.
class index_grid {
 public:
    explicit index_grid(const tf_face_point_index& index) : ix_(index) {}
    int32_t count_a() const { return ix_.grid_a; }
    int32_t count_b() const { return ix_.grid_b; }
    double p(int32_t a, int32_t b) const { return ix_.grid_p[at(a, b)]; }
    double q(int32_t a, int32_t b) const { return ix_.grid_q[at(a, b)]; }
    tf_face_point point(int32_t a, int32_t b) const { return ix_.grid_points[at(a, b)]; }
    const tf_face_point_index::cell_extent& cell_extent(int32_t a, int32_t b) const {
        return ix_.cell_extents[at(a, b)];
    }
    double low_threshold() const { return ix_.low_threshold; }
    double high_threshold() const { return ix_.high_threshold; }

 private:
    std::size_t at(int32_t a, int32_t b) const { return static_cast<std::size_t>(a + int64_t{ix_.grid_a} * b); }
    const tf_face_point_index& ix_;
};

// The nearest grid node of a point index, as the ring scan over the
// buckets chooses it: the cells of the first ring that holds an entry and
// of the ring after it are its candidates, met ring by ring, each ring's
// cells row by row, each cell's entries in order; the nearest wins, the
// first met among equally near ones. Each subtree is passed over when its
// box, or the split plane of its head, lies farther than the best so far:
// every entry in it is then strictly farther (the rounded differences and
// squares keep the order of the exact ones), so the answer does not depend
// on the order of the visits nor on the entry the search starts from.
class index_search {
 public:
    index_search(const tf_face_point_index& index, double p, double q) : ix_(index), p_(p), q_(q) {}

    // The entry (from 0) of the nearest node, or -1 when no entry counts.
    int32_t nearest_entry(int32_t hint) {
        const int32_t na = ix_.na;
        const int32_t nb = ix_.nb;
        ca_ = bucket_of(p_, na);
        cb_ = bucket_of(q_, nb);
        reach_ = -1;
        for (int32_t r = 0; reach_ < 0; ++r) {
            const int32_t ea_lo = std::max(ca_ - r, 0);
            const int32_t ea_hi = std::min(ca_ + r, na - 1);
            const int32_t eb_lo = std::max(cb_ - r, 0);
            const int32_t eb_hi = std::min(cb_ + r, nb - 1);
            for (int32_t eb = eb_lo; eb <= eb_hi && reach_ < 0; ++eb) {
                const bool edge_row = eb == eb_lo || eb == eb_hi;
                for (int32_t ea = ea_lo; ea <= ea_hi; ea += edge_row || ea == ea_hi ? 1 : ea_hi - ea_lo) {
                    if (ix_.cell_counts[static_cast<std::size_t>(ea + na * eb)] > 0) {
                        reach_ = r + 1;
                        break;
                    }
                }
            }
            if (reach_ < 0 && ea_lo == 0 && eb_lo == 0 && ea_hi == na - 1 && eb_hi == nb - 1) return -1;
        }
        const std::span<const entry> all = ix_.entries;
        if (hint >= 0 && static_cast<std::size_t>(hint) < all.size()) consider(static_cast<std::size_t>(hint));
        search_subtree(0, ix_.entries.size());
        return best_entry_;
    }

 private:
    using entry = tf_face_point_index::entry;

    void consider(std::size_t n) {
        const entry& e = ix_.entries[n];
        const double dp = p_ - e.p;
        const double dq = q_ - e.q;
        const double d = dp * dp + dq * dq;
        if (!(d < best_d_ || (best_entry_ >= 0 && d == best_d_))) return;
        const int32_t ea = bucket_of(e.p, ix_.na);
        const int32_t eb = bucket_of(e.q, ix_.nb);
        const int32_t ring = std::max(std::abs(ea - ca_), std::abs(eb - cb_));
        if (ring > reach_) return;
        const std::array<int32_t, 4> rank{ring, eb, ea, e.node};
        if (d < best_d_ || rank < best_rank_) {
            best_d_ = d;
            best_rank_ = rank;
            best_entry_ = static_cast<int32_t>(n);
        }
    }

    // The squared distance of the target to a box, at most that of any
    // entry in it.
    double box_bound(const tf_face_point_index::box& b) const {
        const double gp = p_ < b.p_lo ? b.p_lo - p_ : (p_ > b.p_hi ? p_ - b.p_hi : 0.0);
        const double gq = q_ < b.q_lo ? b.q_lo - q_ : (q_ > b.q_hi ? q_ - b.q_hi : 0.0);
        return gp * gp + gq * gq;
    }

    // The subtree of the `size` entries from `first`, the nearer side of
    // each split first, the farther one in the same call.
    void search_subtree(std::size_t first, std::size_t size) {
        for (;;) {
            if (size == 0) return;
            if (size <= tf_index_leaf_entries) {
                if (box_bound(ix_.entries[first].bounds) > best_d_) return;
                for (std::size_t n = first; n < first + size; ++n) consider(n);
                return;
            }
            const std::size_t below_size = size / 2;
            const std::size_t mid = first + below_size;
            const entry& head = ix_.entries[mid];
            if (box_bound(head.bounds) > best_d_) return;
            consider(mid);
            const double gap = head.axis == 0 ? p_ - head.p : q_ - head.q;
            const std::size_t above_size = size - below_size - 1;
            if (gap < 0.0) {
                search_subtree(first, below_size);
                first = mid + 1;
                size = above_size;
            } else {
                search_subtree(mid + 1, above_size);
                size = below_size;
            }
            // Every entry across the split is at least |gap| away along the
            // axis, and the rounded square of a larger difference is no
            // smaller.
            if (gap * gap > best_d_) return;
        }
    }

    const tf_face_point_index& ix_;
    double p_, q_;
    int32_t ca_ = 0, cb_ = 0, reach_ = 0;
    double best_d_ = tf_search_not_found;
    std::array<int32_t, 4> best_rank_{};  // ring, cell row, cell column, grid node
    int32_t best_entry_ = -1;
};

// One face query with every argument checked; all accesses go through it.
class face_search {
 public:
    face_search(const part_node_arrays& nodes, std::span<const double> pp, std::span<const double> qq,
                const tf_face_query_face& face, int32_t step, const face_directions& dirs)
        : nodes_(nodes), pp_(pp), qq_(qq), face_(face), step_(step), dirs_(dirs) {
        const index3 n{nodes.ni, nodes.nj, nodes.nk};
        dims_ = n;
        dims_[fx()] = 2;
        lo_ = {face.lo_i, face.lo_j, face.lo_k};
        hi_ = {face.hi_i, face.hi_j, face.hi_k};
    }

    bool usable() const {
        const index3 n{nodes_.ni, nodes_.nj, nodes_.nk};
        if (step_ < 1 || face_.m < 1 || face_.m > 2 || face_.na < 1 || face_.nb < 1) return false;
        if (n[0] < 1 || n[1] < 1 || n[2] < 1) return false;
        const int64_t nodes_needed = grid_point_count(n);
        const auto holds = [nodes_needed](std::size_t size) { return static_cast<int64_t>(size) >= nodes_needed; };
        if (!holds(nodes_.x.size()) || !holds(nodes_.y.size()) || !holds(nodes_.z.size())) return false;
        const int64_t values = grid_point_count(dims_);
        if (static_cast<int64_t>(pp_.size()) < values || static_cast<int64_t>(qq_.size()) < values) return false;
        if (static_cast<int64_t>(face_.buckets.heads.size()) < int64_t{face_.na} * face_.nb + 2) return false;
        if (lo_[fx()] != hi_[fx()] || lo_[fx()] < 1 || lo_[fx()] > n[fx()]) return false;
        return is_stepped_range(lo_[ax()], hi_[ax()], n[ax()], step_) && is_stepped_range(lo_[bx()], hi_[bx()], n[bx()], step_);
    }

    face_point_status find(double p, double q, tf_face_point& point) const {
        if (face_.index != nullptr) {
            tf_face_search_hint hint;
            const face_point_status status = face_point_from_index(*face_.index, p, q, hint, point);
            if (status != face_point_status::refused) return status;
        }
        int32_t a0 = lo_[ax()];
        int32_t b0 = lo_[bx()];
        nearest_grid_node(p, q, a0, b0);
        const array_grid grid(*this);
        return cell_walk<array_grid>(grid, p, q).point_from((a0 - lo_[ax()]) / step_, (b0 - lo_[bx()]) / step_, point);
    }

    // Every usable bucket entry with its parameters and cell, and the face's
    // grid; false when a parameter is not finite (the tree's order needs
    // finite keys).
    bool build_index(tf_face_point_index& index) const {
        index = tf_face_point_index{};
        const int32_t na = face_.na;
        const int64_t cells = int64_t{na} * face_.nb;
        index.cell_counts.assign(static_cast<std::size_t>(cells), 0);
        const std::span<const int32_t> heads = face_.buckets.heads;
        const std::span<const int32_t> points = face_.buckets.points;
        const int32_t grid_a = (hi_[ax()] - lo_[ax()]) / step_ + 1;
        const int32_t grid_b = (hi_[bx()] - lo_[bx()]) / step_ + 1;
        for (int64_t cell = 0; cell < cells; ++cell) {
            const auto c = static_cast<std::size_t>(cell);
            const int64_t first = std::max<int64_t>(heads[c], 1);
            const int64_t last = std::min<int64_t>(int64_t{heads[c + 1]} - 1, static_cast<int64_t>(points.size()));
            int32_t previous = 0;
            for (int64_t e = first; e <= last; ++e) {
                const int32_t word = points[static_cast<std::size_t>(e - 1)];
                int32_t a = 0, b = 0;
                if (!entry_node(word, a, b)) continue;
                const std::size_t w = parameter_at(a, b);
                // The entry's word stands for its place in the cell's scan,
                // and the tree's order needs finite keys.
                if (word <= previous || !std::isfinite(pp_[w]) || !std::isfinite(qq_[w])) return false;
                previous = word;
                // A cell of its own parameters, as the scan finds it there.
                if (bucket_of(pp_[w], na) + int64_t{na} * bucket_of(qq_[w], face_.nb) != cell) return false;
                // The grid node orders the entries of a cell as their words do.
                const int32_t node = (a - lo_[ax()]) / step_ + grid_a * ((b - lo_[bx()]) / step_);
                index.entries.push_back({.p = pp_[w], .q = qq_[w], .bounds = {}, .node = node, .axis = 0});
                ++index.cell_counts[c];
            }
        }
        index.na = na;
        index.nb = face_.nb;
        index.grid_a = grid_a;
        index.grid_b = grid_b;
        index.low_threshold = dirs_.low_threshold;
        index.high_threshold = dirs_.high_threshold;
        const auto grid_nodes = static_cast<std::size_t>(int64_t{grid_a} * grid_b);
        index.grid_p.resize(grid_nodes);
        index.grid_q.resize(grid_nodes);
        index.grid_points.resize(grid_nodes);
        std::size_t g = 0;
        for (int32_t b = lo_[bx()]; b <= hi_[bx()]; b += step_) {
            for (int32_t a = lo_[ax()]; a <= hi_[ax()]; a += step_, ++g) {
                const std::size_t w = parameter_at(a, b);
                index.grid_p[g] = pp_[w];
                index.grid_q[g] = qq_[w];
                index.grid_points[g] = node_point(a, b);
            }
        }
        index.cell_extents.resize(grid_nodes);
        const array_grid grid(*this);
        for (int32_t b = 0; b + 1 < grid_b; ++b) {
            for (int32_t a = 0; a + 1 < grid_a; ++a) {
                index.cell_extents[static_cast<std::size_t>(a + int64_t{grid_a} * b)] = grid.cell_extent(a, b);
            }
        }
        split_subtree(index.entries);
        return true;
    }

 private:
    using index_entry = tf_face_point_index::entry;

    // The grid of the part's arrays, node (a, b) from 0 at the face's
    // indices lo + step a, lo + step b.
    class array_grid {
     public:
        explicit array_grid(const face_search& s) : s_(s) {}
        int32_t count_a() const { return (s_.hi_[s_.ax()] - s_.lo_[s_.ax()]) / s_.step_ + 1; }
        int32_t count_b() const { return (s_.hi_[s_.bx()] - s_.lo_[s_.bx()]) / s_.step_ + 1; }
        double p(int32_t a, int32_t b) const { return s_.pp_[s_.parameter_at(full_a(a), full_b(b))]; }
        double q(int32_t a, int32_t b) const { return s_.qq_[s_.parameter_at(full_a(a), full_b(b))]; }
        tf_face_point point(int32_t a, int32_t b) const { return s_.node_point(full_a(a), full_b(b)); }
        // The box of the parameters of the cell (a, b)'s corners, taken in
        // the corners' order (a corner that is not a number may drop out).
        tf_face_point_index::cell_extent cell_extent(int32_t a, int32_t b) const {
            const std::array<double, 4> cp{p(a, b), p(a + 1, b), p(a + 1, b + 1), p(a, b + 1)};
            const std::array<double, 4> cq{q(a, b), q(a + 1, b), q(a + 1, b + 1), q(a, b + 1)};
            tf_face_point_index::box box{cp[0], cp[0], cq[0], cq[0]};
            for (std::size_t n = 0; n < 4; ++n) {
                box.p_lo = std::min(box.p_lo, cp[n]);
                box.p_hi = std::max(box.p_hi, cp[n]);
                box.q_lo = std::min(box.q_lo, cq[n]);
                box.q_hi = std::max(box.q_hi, cq[n]);
            }
            return extent_of(box, cp, cq);
        }
        double low_threshold() const { return s_.dirs_.low_threshold; }
        double high_threshold() const { return s_.dirs_.high_threshold; }

     private:
        int32_t full_a(int32_t a) const { return s_.lo_[s_.ax()] + s_.step_ * a; }
        int32_t full_b(int32_t b) const { return s_.lo_[s_.bx()] + s_.step_ * b; }
        const face_search& s_;
    };

    static double key_of(const index_entry& e, int32_t axis) { return axis == 0 ? e.p : e.q; }

    // Median splits along the wider spread, the median entry heading the
    // subtree: those before it lie at or below it on its axis, those after
    // at or above. The box of a subtree goes with its head, that of a leaf
    // with its first entry.
    static void split_subtree(std::span<index_entry> v) {
        if (v.empty()) return;
        double p_lo = v[0].p, p_hi = v[0].p, q_lo = v[0].q, q_hi = v[0].q;
        for (const index_entry& e : v) {
            p_lo = std::min(p_lo, e.p);
            p_hi = std::max(p_hi, e.p);
            q_lo = std::min(q_lo, e.q);
            q_hi = std::max(q_hi, e.q);
        }
        if (v.size() <= tf_index_leaf_entries) {
            v[0].bounds = {p_lo, p_hi, q_lo, q_hi};
            return;
        }
        const int32_t axis = q_hi - q_lo > p_hi - p_lo ? 1 : 0;
        const std::size_t mid = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end(),
                         [axis](const index_entry& x, const index_entry& y) { return key_of(x, axis) < key_of(y, axis); });
        v[mid].axis = axis;
        v[mid].bounds = {p_lo, p_hi, q_lo, q_hi};
        split_subtree(v.first(mid));
        split_subtree(v.subspan(mid + 1));
    }

    std::size_t fx() const { return static_cast<std::size_t>(dirs_.fixed); }
    std::size_t ax() const { return static_cast<std::size_t>(dirs_.a); }
    std::size_t bx() const { return static_cast<std::size_t>(dirs_.b); }

    // Position (from 0) in the parameter arrays of the face node (A, B).
    std::size_t parameter_at(int32_t a, int32_t b) const {
        index3 idx{};
        idx[fx()] = face_.m;
        idx[ax()] = a;
        idx[bx()] = b;
        return grid_position(dims_, idx);
    }

    tf_face_point node_point(int32_t a, int32_t b) const {
        index3 idx{};
        idx[fx()] = lo_[fx()];
        idx[ax()] = a;
        idx[bx()] = b;
        const std::size_t n = nodes_.node_position(idx[0], idx[1], idx[2]);
        return {double{nodes_.x[n]}, double{nodes_.y[n]}, double{nodes_.z[n]}};
    }

    // The face node (A, B) of a bucket entry, false for an entry that names
    // no grid node of this face.
    bool entry_node(int32_t entry, int32_t& a, int32_t& b) const {
        if (entry < 1 || entry > grid_point_count(dims_)) return false;
        const int64_t w = entry - 1;
        const index3 idx{static_cast<int32_t>(w % dims_[0] + 1), static_cast<int32_t>((w / dims_[0]) % dims_[1] + 1),
                         static_cast<int32_t>(w / (int64_t{dims_[0]} * dims_[1]) + 1)};
        if (idx[fx()] != face_.m) return false;
        a = idx[ax()];
        b = idx[bx()];
        return a >= lo_[ax()] && a <= hi_[ax()] && b >= lo_[bx()] && b <= hi_[bx()] &&
               (a - lo_[ax()]) % step_ == 0 && (b - lo_[bx()]) % step_ == 0;
    }

    void scan_bucket(int32_t cell, double p, double q, double& best, int32_t& a0, int32_t& b0) const {
        const std::span<const int32_t> heads = face_.buckets.heads;
        const std::span<const int32_t> points = face_.buckets.points;
        const auto c = static_cast<std::size_t>(cell);
        const int64_t first = std::max<int64_t>(heads[c], 1);
        const int64_t last = std::min<int64_t>(int64_t{heads[c + 1]} - 1, static_cast<int64_t>(points.size()));
        for (int64_t e = first; e <= last; ++e) {
            int32_t a = 0, b = 0;
            if (!entry_node(points[static_cast<std::size_t>(e - 1)], a, b)) continue;
            const std::size_t w = parameter_at(a, b);
            const double dp = p - pp_[w];
            const double dq = q - qq_[w];
            const double d = dp * dp + dq * dq;
            if (d < best) {
                best = d;
                a0 = a;
                b0 = b;
            }
        }
    }

    // Rings of bucket cells around the target's cell until one holds a
    // node, then one ring more. Leaves (a0, b0) alone when no entry counts.
    void nearest_grid_node(double p, double q, int32_t& a0, int32_t& b0) const {
        const int32_t na = face_.na;
        const int32_t nb = face_.nb;
        const int32_t ca = bucket_of(p, na);
        const int32_t cb = bucket_of(q, nb);
        double best = tf_search_not_found;
        bool last_ring = false;
        for (int32_t r = 0;; ++r) {
            const int32_t ea_lo = std::max(ca - r, 0);
            const int32_t ea_hi = std::min(ca + r, na - 1);
            const int32_t eb_lo = std::max(cb - r, 0);
            const int32_t eb_hi = std::min(cb + r, nb - 1);
            for (int32_t eb = eb_lo; eb <= eb_hi; ++eb) {
                for (int32_t ea = ea_lo; ea <= ea_hi; ++ea) {
                    if (ea != ea_lo && ea != ea_hi && eb != eb_lo && eb != eb_hi) continue;
                    scan_bucket(ea + na * eb, p, q, best, a0, b0);
                }
            }
            if (last_ring) return;
            if (best < tf_search_not_found) {
                last_ring = true;
            } else if (ea_lo == 0 && eb_lo == 0 && ea_hi == na - 1 && eb_hi == nb - 1) {
                return;  // the whole grid holds no usable entry
            }
        }
    }

    const part_node_arrays& nodes_;
    std::span<const double> pp_, qq_;
    const tf_face_query_face& face_;
    int32_t step_;
    face_directions dirs_;
    index3 dims_{};
    index3 lo_{}, hi_{};
};

face_point_status search_face(const part_node_arrays& nodes, double p, std::span<const double> pp, double q,
                              std::span<const double> qq, const tf_face_query_face& face, int32_t step,
                              const face_directions& dirs, tf_face_point& point) {
    const face_search search(nodes, pp, qq, face, step, dirs);
    if (!search.usable()) return face_point_status::refused;
    return search.find(p, q, point);
}

bool build_index_of(const part_node_arrays& nodes, std::span<const double> pp, std::span<const double> qq,
                    const tf_face_query_face& face, int32_t step, const face_directions& dirs,
                    tf_face_point_index& index) {
    tf_face_query_face plain = face;
    plain.index = nullptr;
    const face_search search(nodes, pp, qq, plain, step, dirs);
    if (search.usable() && search.build_index(index)) return true;
    index = tf_face_point_index{};
    return false;
}

}  // namespace

face_point_status face_point_from_index(const tf_face_point_index& index, double p, double q,
                                        tf_face_search_hint& hint, tf_face_point& point) {
    if (!(std::fabs(p) < indexed_target_limit && std::fabs(q) < indexed_target_limit)) return face_point_status::refused;
    if (index.grid_a < 1 || index.grid_b < 1) return face_point_status::refused;
    index_search search(index, p, q);
    const int32_t nearest = search.nearest_entry(hint.entry);
    int32_t a0 = 0, b0 = 0;
    if (nearest >= 0) {
        const int32_t node = index.entries[static_cast<std::size_t>(nearest)].node;
        a0 = node % index.grid_a;
        b0 = node / index.grid_a;
        hint.entry = nearest;
    }
    const index_grid grid(index);
    return cell_walk<index_grid>(grid, p, q).point_from(a0, b0, point);
}

bool build_tf_face_point_index_i(const part_node_arrays& nodes, std::span<const double> pp,
                                 std::span<const double> qq, const tf_face_query_face& face, int32_t step,
                                 tf_face_point_index& index) {
    return build_index_of(nodes, pp, qq, face, step, i_face, index);
}

bool build_tf_face_point_index_j(const part_node_arrays& nodes, std::span<const double> pp,
                                 std::span<const double> qq, const tf_face_query_face& face, int32_t step,
                                 tf_face_point_index& index) {
    return build_index_of(nodes, pp, qq, face, step, j_face, index);
}

bool build_tf_face_point_index_k(const part_node_arrays& nodes, std::span<const double> pp,
                                 std::span<const double> qq, const tf_face_query_face& face, int32_t step,
                                 tf_face_point_index& index) {
    return build_index_of(nodes, pp, qq, face, step, k_face, index);
}

bool bin_tf_grid_points(std::span<const double> p, std::span<const double> q, const tf_parameter_box& box,
                        int32_t step, int32_t na, int32_t nb, tf_face_buckets buckets) {
    const index3 d{box.d1, box.d2, box.d3};
    const index3 lo{box.lo1, box.lo2, box.lo3};
    const index3 hi{box.hi1, box.hi2, box.hi3};
    if (step < 1 || na < 1 || nb < 1 || d[0] < 1 || d[1] < 1 || d[2] < 1) return false;
    for (std::size_t n = 0; n < 3; ++n) {
        if (!is_stepped_range(lo[n], hi[n], d[n], step)) return false;
    }
    const int64_t values = grid_point_count(d);
    if (static_cast<int64_t>(p.size()) < values || static_cast<int64_t>(q.size()) < values) return false;
    const int64_t npts = int64_t{(hi[0] - lo[0]) / step + 1} * ((hi[1] - lo[1]) / step + 1) *
                         ((hi[2] - lo[2]) / step + 1);
    const int64_t cells = int64_t{na} * nb;
    if (static_cast<int64_t>(buckets.points.size()) < npts ||
        static_cast<int64_t>(buckets.heads.size()) < cells + 2) {
        return false;
    }

    // heads(w) is word w - 1 here; cell c counts in heads(c + 3), so after
    // the running sums heads(c + 2) is the first entry of cell c.
    const std::span<int32_t> heads = buckets.heads;
    const auto cell_of = [&](std::size_t w) { return bucket_of(p[w], na) + na * bucket_of(q[w], nb); };
    run::zero_words(buckets.points, npts);
    heads[0] = 1;
    heads[1] = 1;
    run::zero_words(heads.subspan(2), cells);
    for (int32_t c = lo[2]; c <= hi[2]; c += step) {
        for (int32_t b = lo[1]; b <= hi[1]; b += step) {
            for (int32_t a = lo[0]; a <= hi[0]; a += step) {
                const int32_t cell = cell_of(grid_position(d, {a, b, c}));
                ++heads[static_cast<std::size_t>(cell) + 2];
            }
        }
    }
    for (int64_t w = 2; w <= cells + 1; ++w) heads[static_cast<std::size_t>(w)] += heads[static_cast<std::size_t>(w - 1)];
    for (int32_t c = lo[2]; c <= hi[2]; c += step) {
        for (int32_t b = lo[1]; b <= hi[1]; b += step) {
            for (int32_t a = lo[0]; a <= hi[0]; a += step) {
                const std::size_t w = grid_position(d, {a, b, c});
                const auto cell = static_cast<std::size_t>(cell_of(w));
                const int32_t e = heads[cell + 1];
                buckets.points[static_cast<std::size_t>(e - 1)] = static_cast<int32_t>(w + 1);
                heads[cell + 1] = e + 1;
            }
        }
    }
    heads[static_cast<std::size_t>(cells)] = static_cast<int32_t>(npts + 1);
    return true;
}

face_point_status face_point_at_parameters_i(const part_node_arrays& nodes, double p, std::span<const double> pp,
                                             double q, std::span<const double> qq, const tf_face_query_face& face,
                                             int32_t step, tf_face_point& point) {
    return search_face(nodes, p, pp, q, qq, face, step, i_face, point);
}

face_point_status face_point_at_parameters_j(const part_node_arrays& nodes, double p, std::span<const double> pp,
                                             double q, std::span<const double> qq, const tf_face_query_face& face,
                                             int32_t step, tf_face_point& point) {
    return search_face(nodes, p, pp, q, qq, face, step, j_face, point);
}

face_point_status face_point_at_parameters_k(const part_node_arrays& nodes, double p, std::span<const double> pp,
                                             double q, std::span<const double> qq, const tf_face_query_face& face,
                                             int32_t step, tf_face_point& point) {
    return search_face(nodes, p, pp, q, qq, face, step, k_face, point);
}

}  // namespace hf::part
