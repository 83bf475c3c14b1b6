// Face point search: bucket table of a face's parameter pairs, ring search
// for the nearest grid node, and the walk over the grid cells around it.
#include "part/interpolation/face_point_search.h"

#include <algorithm>
#include <array>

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
        int32_t a0 = lo_[ax()];
        int32_t b0 = lo_[bx()];
        nearest_grid_node(p, q, a0, b0);
        cell_choice cell;
        walk_cells(p, q, a0, b0, cell);
        if (!cell.found) {
            point = node_point(a0, b0);
            return face_point_status::nearest_node;
        }
        const double a = cell.a;
        const double b = cell.b;
        const tf_face_point n00 = node_point(cell.low_a, cell.low_b);
        const tf_face_point n10 = node_point(cell.low_a + step_, cell.low_b);
        const tf_face_point n11 = node_point(cell.low_a + step_, cell.low_b + step_);
        const tf_face_point n01 = node_point(cell.low_a, cell.low_b + step_);
        const double w00 = (1.0 - a) * (1.0 - b);
        const double w10 = a * (1.0 - b);
        const double w11 = a * b;
        const double w01 = (1.0 - a) * b;
        point.x = w00 * n00.x + w10 * n10.x + w11 * n11.x + w01 * n01.x;
        point.y = w00 * n00.y + w10 * n10.y + w11 * n11.y + w01 * n01.y;
        point.z = w00 * n00.z + w10 * n10.z + w11 * n11.z + w01 * n01.z;
        return face_point_status::found_in_cell;
    }

 private:
    struct cell_choice {
        bool found = false;
        int32_t low_a = 0, low_b = 0;
        double a = 0.0, b = 0.0;
    };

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

    // Inverts the cell with low corner (la, lb); a degenerate cell is no
    // candidate.
    void try_cell(int32_t la, int32_t lb, double p, double q, double& bestd, cell_choice& cell, bool& lowered) const {
        const int32_t s = step_;
        const std::size_t c1 = parameter_at(la, lb);
        const std::size_t c2 = parameter_at(la + s, lb);
        const std::size_t c3 = parameter_at(la + s, lb + s);
        const std::size_t c4 = parameter_at(la, lb + s);
        double a = 0.0, b = 0.0, pm = 0.0, qm = 0.0;
        const bilinear_inversion_status status = invert_bilinear_map(
            p, q, pp_[c1], qq_[c1], pp_[c2], qq_[c2], pp_[c3], qq_[c3], pp_[c4], qq_[c4], a, b, pm, qm);
        if (status == bilinear_inversion_status::degenerate) return;
        const double d = (p - pm) * (p - pm) + (q - qm) * (q - qm);
        if (!(d < bestd)) return;
        bestd = d;
        cell = {true, la, lb, a, b};
        lowered = true;
    }

    // Walks from grid node (a, b) toward the cell whose inversion comes
    // closest to (p, q); every pass must lower the best distance.
    void walk_cells(double p, double q, int32_t a, int32_t b, cell_choice& cell) const {
        const int32_t s = step_;
        const int32_t a1 = lo_[ax()], a2 = hi_[ax()];
        const int32_t b1 = lo_[bx()], b2 = hi_[bx()];
        double bestd = tf_search_not_found;
        for (;;) {
            bool lowered = false;
            if (a > a1 && b > b1) try_cell(a - s, b - s, p, q, bestd, cell, lowered);
            if (a < a2 && b > b1) try_cell(a, b - s, p, q, bestd, cell, lowered);
            if (a > a1 && b < b2) try_cell(a - s, b, p, q, bestd, cell, lowered);
            if (a < a2 && b < b2) try_cell(a, b, p, q, bestd, cell, lowered);
            if (!lowered) return;
            const int32_t move_a = step_toward(cell.a, cell.low_a, a, a1, a2);
            const int32_t move_b = step_toward(cell.b, cell.low_b, b, b1, b2);
            if (move_a == 0 && move_b == 0) return;
            a += move_a;
            b += move_b;
        }
    }

    // The move of the walk along one direction: toward the side of the best
    // cell on which its local coordinate lies near the cell's border.
    int32_t step_toward(double local, int32_t low, int32_t at, int32_t first, int32_t last) const {
        if (local <= dirs_.low_threshold && low == at - step_ && low > first) return -step_;
        if (local >= dirs_.high_threshold && low == at && low < last - step_) return step_;
        return 0;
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

}  // namespace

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
