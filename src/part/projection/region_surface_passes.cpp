// The passes of region list 8 over edges and faces: each record's nodes
// onto the record's own surface. project_edge_regions runs in the
// interpolation iteration and after a smoothing pass moved a region
// (restricted to that region's box), a record's nodes side by side where
// its surface allows it; project_face_regions puts the mid-side nodes
// inside quadratic faces on their surfaces at the end, one at a time.
#include <algorithm>
#include <vector>

#include "geometry/projection/projection_batch.h"
#include "part/index_space/region_readers.h"
#include "part/projection/projection_pass.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

using geometry::point3;

enum class pass_kind { edges, faces };

// Clips the record to the box: false when it lies outside. A direction in
// which the box is one plane takes only records lying in that plane.
bool clip_to_box(region_bound_block& b, const region_bound_block& box) {
    for (std::size_t d = 0; d < 3; ++d) {
        if (box[d] != box[d + 3]) {
            if (b[d + 3] < box[d] || b[d] > box[d + 3]) return false;
            b[d] = std::max(b[d], box[d]);
            b[d + 3] = std::min(b[d + 3], box[d + 3]);
        } else if (!(b[d] == box[d] && b[d + 3] == box[d])) {
            return false;
        }
    }
    return true;
}

class record_projector {
 public:
    record_projector(projection_pass& pass, const projection_record& r, pass_kind kind, int32_t threads)
        : pass_(pass), entry_(entry_of(r.surface)), kind_(kind), threads_(threads) {}

    // Takes node (i, j, k) when its status allows it. The edges pass keeps
    // its nodes for flush, which projects them together: a projection moves
    // only its own node and sets its status to one the pass reads as it
    // read the one before. The faces pass, which also moves dead nodes,
    // projects each node at once.
    void project(int32_t i, int32_t j, int32_t k) {
        const int32_t s = pass_.status(i, j, k);
        if (kind_ == pass_kind::edges) {
            if (!(s > node_status::fixed || s == node_status::on_surface)) return;
        } else if (s == node_status::fixed) {
            return;
        }
        std::array<float, 3> store{};
        const point3 old = pass_.to_cartesian(i, j, k, store);
        nodes_.push_back({i, j, k});
        stores_.push_back(store);
        olds_.push_back(old);
        points_.push_back({old[0] - entry_.params[0], old[1] - entry_.params[1], old[2] - entry_.params[2]});
        if (kind_ == pass_kind::faces) flush();
    }

    // Projects the nodes taken since the last flush, in the order taken,
    // and puts each on its foot or back where it was.
    void flush() {
        if (nodes_.empty()) return;
        normals_.assign(nodes_.size(), point3{});
        results_.assign(nodes_.size(), 0);
        geometry::project_points_to_surface(pass_.projection(), {points_, normals_, nodes_, results_}, entry_.type,
                                            entry_.params, warnings_, threads_);
        for (std::size_t m = 0; m < nodes_.size(); ++m) {
            const auto [i, j, k] = nodes_[m];
            if (results_[m] > 0) {
                pass_.from_cartesian(i, j, k, olds_[m], stores_[m]);
                continue;
            }
            point3 p = points_[m];
            for (std::size_t c = 0; c < 3; ++c) p[c] += entry_.params[c];
            pass_.status(i, j, k) = node_status::on_surface;
            pass_.from_cartesian(i, j, k, p, stores_[m]);
        }
        nodes_.clear();
        stores_.clear();
        olds_.clear();
        points_.clear();
    }

 private:
    projection_pass& pass_;
    geometry::surface_entry entry_;
    pass_kind kind_;
    int32_t threads_ = 1;
    int32_t warnings_ = 0;
    std::vector<geometry::projection_node> nodes_;
    std::vector<std::array<float, 3>> stores_;
    std::vector<point3> olds_, points_, normals_;
    std::vector<int32_t> results_;
};

// Whether the sub-face of the face normal to f between reduced lines (ro,
// ro + 1) of direction o and (rn, rn + 1) of direction n has a dead corner.
bool sub_face_is_dead(projection_pass& pass, int f, int32_t fixed, int o, int32_t ro, int n, int32_t rn) {
    for (int32_t a = 0; a < 2; ++a) {
        for (int32_t b = 0; b < 2; ++b) {
            std::array<int32_t, 3> q{};
            q[static_cast<std::size_t>(f)] = fixed;
            q[static_cast<std::size_t>(o)] = pass.full_index(o, ro + a);
            q[static_cast<std::size_t>(n)] = pass.full_index(n, rn + b);
            if (q[0] == 0 || q[1] == 0 || q[2] == 0) continue;
            if (status_is_dead(pass.status(q[0], q[1], q[2]))) return true;
        }
    }
    return false;
}

// The nodes of a face record: fixed direction f, outer o and inner n.
// edges pass: every step-th node between the reduced lines (scope 0) or on
// the inner lines too (scope not 0); faces pass: the mid-side nodes.
void project_face_record(projection_pass& pass, record_projector& projector, const region_bound_block& b,
                         const std::array<int32_t, 3>& r0, int f, int o, int n, pass_kind kind, int32_t scope) {
    const std::size_t F = static_cast<std::size_t>(f), O = static_cast<std::size_t>(o), N = static_cast<std::size_t>(n);
    const int32_t step = kind == pass_kind::edges ? pass.element_order() : 1;
    const int32_t fixed = b[F];
    int32_t ro = r0[O];
    const int32_t rows = kind == pass_kind::edges ? (b[O + 3] - b[O] - step) / step : b[O + 3] - b[O] - 1;
    const int32_t columns = kind == pass_kind::edges ? (b[N + 3] - b[N]) / step : b[N + 3] - b[N];
    // Which columns lie on reduced lines, looked up once for all rows.
    std::vector<char> reduced_columns(static_cast<std::size_t>(std::max(columns, 0)));
    for (int32_t col = 0; col < columns; ++col) {
        reduced_columns[static_cast<std::size_t>(col)] = pass.is_reduced(n, b[N] + col * step) ? 1 : 0;
    }
    for (int32_t row = 1; row <= rows; ++row) {
        const int32_t vo = b[O] + row * step;
        if (pass.is_reduced(o, vo)) {
            ++ro;
            if (kind == pass_kind::faces || scope == 0) continue;
        }
        // The sub-face of the row's first node is judged before the loop, so
        // that a box cut between reduced lines never reads an unset flag.
        int32_t rn = r0[N] - 1;
        bool dead = sub_face_is_dead(pass, f, fixed, o, ro, n, rn < 1 ? 1 : rn);
        // The sub-face's attribute holds from one reduced line to the next.
        int32_t live = -1;
        for (int32_t col = 0; col < columns; ++col) {
            const int32_t vn = b[N] + col * step;
            bool considered = true;
            if (reduced_columns[static_cast<std::size_t>(col)] != 0) {
                ++rn;
                dead = sub_face_is_dead(pass, f, fixed, o, ro, n, rn);
                considered = kind == pass_kind::edges && scope != 0 && vn != b[N];
                live = -1;
            }
            if (!considered || dead) continue;
            if (kind == pass_kind::faces && (vo % 2 + vn % 2) != 1) continue;
            if (live < 0) {
                std::array<int32_t, 3> red{};
                red[F] = r0[F];
                red[O] = ro;
                red[N] = rn;
                int32_t code = 0;
                live = pass.attributes().face_attribute_code(f + 1, red[0], red[1], red[2], code) == 0 ? 0 : 1;
            }
            if (live == 0) continue;
            std::array<int32_t, 3> q{};
            q[F] = fixed;
            q[O] = vo;
            q[N] = vn;
            projector.project(q[0], q[1], q[2]);
        }
    }
}

void run_record_loop(const end_of_part_pass_context& ctx, const region_bound_block& box, pass_kind kind,
                     int32_t scope, int32_t& found) {
    found = 0;
    projection_pass pass(ctx);
    const int32_t step = pass.element_order();
    const int32_t threads = run::resolve_thread_count(ctx.rc.thread_count);
    for (const projection_record& record : pass.records()) {
        region_bound_block b = record.bounds;
        if (!clip_to_box(b, box)) continue;
        found = 1;
        std::array<int32_t, 3> r{};
        reduced_interval_of_full(ctx.st.space, b[0], b[1], b[2], r[0], r[1], r[2]);
        record_projector projector(pass, record, kind, threads);
        const bool fi = b[0] == b[3], fj = b[1] == b[4], fk = b[2] == b[5];
        const int fixed_count = int{fi} + int{fj} + int{fk};
        if (fixed_count == 0) continue;
        if (fixed_count == 3) {
            if (kind != pass_kind::edges || scope != 1) continue;
            int32_t code = 0;
            if (pass.attributes().corner_attribute_code(r[0], r[1], r[2], code) != 0) projector.project(b[0], b[1], b[2]);
            projector.flush();
            continue;
        }
        if (fixed_count == 2) {
            if (kind != pass_kind::edges || scope != 1) continue;
            const int d = !fi ? 0 : !fj ? 1 : 2;
            const std::size_t D = static_cast<std::size_t>(d);
            const int32_t count = (b[D + 3] - b[D] - step) / step;
            for (int32_t m = 1; m <= count; ++m) {
                const int32_t v = b[D] + m * step;
                if (pass.is_reduced(d, v)) ++r[D];
                int32_t code = 0;
                if (pass.attributes().edge_attribute_set(d + 1, r[0], r[1], r[2], code) == 0) continue;
                std::array<int32_t, 3> q{b[0], b[1], b[2]};
                q[D] = v;
                projector.project(q[0], q[1], q[2]);
            }
            projector.flush();
            std::array<int32_t, 6> shift{-1, -1, -1, 1, 1, 1};
            shift[D] = 1;
            shift[D + 3] = -1;
            pass.reset_mid_edges(b[0], shift[0], b[1], shift[1], b[2], shift[2], b[3], shift[3], b[4], shift[4], b[5],
                                 shift[5]);
            continue;
        }
        const int f = fi ? 0 : fj ? 1 : 2;
        const int o = f == 0 ? 1 : 0;
        const int n = f == 2 ? 1 : 2;
        project_face_record(pass, projector, b, r, f, o, n, kind, scope);
        projector.flush();
        if (kind == pass_kind::edges) {
            std::array<int32_t, 6> shift{1, 1, 1, -1, -1, -1};
            shift[static_cast<std::size_t>(f)] = -1;
            shift[static_cast<std::size_t>(f) + 3] = 1;
            pass.reset_mid_edges(b[0], shift[0], b[1], shift[1], b[2], shift[2], b[3], shift[3], b[4], shift[4], b[5],
                                 shift[5]);
        }
    }
}

}  // namespace

void project_edge_regions(const end_of_part_pass_context& ctx, const region_bound_block& box, int32_t flag,
                          int32_t& work_word) {
    run_record_loop(ctx, box, pass_kind::edges, flag, work_word);
}

void project_face_regions(const end_of_part_pass_context& ctx, const region_bound_block& box, int32_t& work_word) {
    work_word = 0;
    if (ctx.rc.settings.element_order != 2) return;
    run_record_loop(ctx, box, pass_kind::faces, 0, work_word);
}

}  // namespace hf::part
