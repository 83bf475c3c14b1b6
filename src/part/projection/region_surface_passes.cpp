// The passes of region list 8 over edges and faces: each record's nodes
// onto the record's own surface. project_edge_regions runs in the
// interpolation iteration and after a smoothing pass moved a region
// (restricted to that region's box), a record's nodes side by side where
// its surface allows it; project_face_regions puts the mid-side nodes
// inside quadratic faces on their surfaces at the end, one at a time.
#include <algorithm>
#include <mutex>
#include <vector>

#include "geometry/projection/analytic_kernels.h"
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

// Nodes a flush takes at most: the taken nodes wait in storage reserved
// once a pass, so that the cost of a node does not grow with its record.
constexpr std::size_t region_batch_nodes = 4096;
// Onto an analytic surface the nodes go through the lane kernels in groups
// of this many, whose points stay in the first-level cache, and a worker
// takes this many nodes at least, so that starting it costs little beside
// its work.
constexpr std::size_t region_lane_group = 256;
constexpr int32_t region_nodes_per_worker = 32768;

// The taken nodes of a pass onto a surface that is not analytic, reused by
// each record's projector.
struct region_batch_storage {
    std::vector<geometry::projection_node> nodes;
    std::vector<std::array<float, 3>> stores;
    std::vector<point3> olds, points, normals;
    std::vector<int32_t> results;
};

// Up to region_lane_group taken nodes of an analytic surface, each with its
// place in the order of the record's walk (its key).
struct region_lane_batch {
    std::array<geometry::projection_node, region_lane_group> nodes;
    std::array<uint64_t, region_lane_group> keys;
    // Written by each projection before they are read.
    std::array<point3, region_lane_group> points, normals;
    std::array<std::array<float, 3>, region_lane_group> stores;
    std::array<int32_t, region_lane_group> fails;
    std::size_t count = 0;
};

// A node whose projection the lane kernels failed: projected again on the
// calling thread when its record is done, in the order of the record's walk,
// for its warning.
struct region_failed_node {
    uint64_t key = 0;
    geometry::projection_node node{};
    std::array<float, 3> store{};
};

class record_projector {
 public:
    record_projector(projection_pass& pass, region_batch_storage& batch, const projection_record& r, pass_kind kind,
                     int32_t threads)
        : pass_(pass),
          batch_(batch),
          entry_(entry_of(r.surface)),
          kind_(kind),
          threads_(std::max(threads, 1)),
          analytic_(geometry::decode_analytic_surface(entry_.type, entry_.params, surface_)) {
        batch_.nodes.clear();
        if (!analytic_) batch_.nodes.reserve(region_batch_nodes);
    }

    // Whether the record's walk may go side by side on the workers through
    // project_in_workers, taking the nodes in any order with their keys: the
    // edges pass onto an analytic surface. A projection there moves only its
    // own node and sets its status to one the pass reads as it read the one
    // before, and its failures wait for the end of the record.
    bool walks_side_by_side() const { return analytic_ && kind_ == pass_kind::edges; }

    // Takes node (i, j, k) when its status allows it. The edges pass keeps
    // its nodes for flush, which projects them together; the faces pass,
    // which also moves dead nodes, projects each node at once.
    void project(int32_t i, int32_t j, int32_t k, uint64_t key) {
        if (!takes(i, j, k)) return;
        if (analytic_) {
            add(lanes_, i, j, k, key);
            if (kind_ == pass_kind::faces) flush();
            return;
        }
        batch_.nodes.push_back({i, j, k});
        if (kind_ == pass_kind::faces || batch_.nodes.size() >= region_batch_nodes) flush();
    }

    // walk(first, last, take) over items first .. last - 1 of count, on up to
    // the run's count of workers (each items_per_worker at least): take(i,
    // j, k, key) takes a node as project does. Different items must name
    // different nodes, and the walk may read no status that a projection
    // changes.
    template <class Walk>
    void project_in_workers(int32_t count, int32_t items_per_worker, const Walk& walk) {
        run::for_each_row_chunk(threads_, count, items_per_worker, [&](int32_t first, int32_t last) {
            region_lane_batch lanes;
            walk(first, last, [&](int32_t i, int32_t j, int32_t k, uint64_t key) {
                if (takes(i, j, k)) add(lanes, i, j, k, key);
            });
            project_lanes(lanes);
        });
    }

    // Projects the nodes taken since the last flush and puts each on its
    // foot or back where it was.
    void flush() {
        if (analytic_) {
            project_lanes(lanes_);
            return;
        }
        if (!batch_.nodes.empty()) flush_in_order();
        batch_.nodes.clear();
    }

    // The record's last nodes, then the nodes the lane kernels failed, one
    // by one in the walk's order from where they began, with the warnings
    // and messages of the one-by-one loop. Until then such a node keeps its
    // status and its Cartesian form, which nothing in the walk reads.
    void finish() {
        flush();
        std::sort(failed_.begin(), failed_.end(),
                  [](const region_failed_node& a, const region_failed_node& b) { return a.key < b.key; });
        for (const region_failed_node& f : failed_) {
            const auto [i, j, k] = f.node;
            const point3 old = pass_.position(i, j, k);
            point3 p{old[0] - entry_.params[0], old[1] - entry_.params[1], old[2] - entry_.params[2]};
            point3 normal{};
            if (geometry::project_point_to_surface(pass_.projection(), p, normal, entry_.type, f.node, entry_.params,
                                                   warnings_) > 0) {
                pass_.from_cartesian(i, j, k, old, f.store);
                continue;
            }
            put_on_surface(i, j, k, p, f.store);
        }
        failed_.clear();
    }

 private:
    bool takes(int32_t i, int32_t j, int32_t k) {
        const int32_t s = pass_.status(i, j, k);
        if (kind_ == pass_kind::edges) return s > node_status::fixed || s == node_status::on_surface;
        return s != node_status::fixed;
    }

    void add(region_lane_batch& lanes, int32_t i, int32_t j, int32_t k, uint64_t key) {
        lanes.nodes[lanes.count] = {i, j, k};
        lanes.keys[lanes.count] = key;
        if (++lanes.count == region_lane_group) project_lanes(lanes);
    }

    // Any surface that is not analytic: the nodes to Cartesian, the batch
    // projection (on the workers where the surface allows it), and back.
    void flush_in_order() {
        const std::size_t count = batch_.nodes.size();
        batch_.stores.assign(count, {});
        batch_.olds.resize(count);
        batch_.points.resize(count);
        batch_.normals.assign(count, point3{});
        batch_.results.assign(count, 0);
        for (std::size_t m = 0; m < count; ++m) {
            const auto [i, j, k] = batch_.nodes[m];
            const point3 old = pass_.to_cartesian(i, j, k, batch_.stores[m]);
            batch_.olds[m] = old;
            batch_.points[m] = {old[0] - entry_.params[0], old[1] - entry_.params[1], old[2] - entry_.params[2]};
        }
        const geometry::projection_batch all{std::span(batch_.points.data(), count),
                                             std::span(batch_.normals.data(), count),
                                             std::span(batch_.nodes.data(), count),
                                             std::span(batch_.results.data(), count)};
        geometry::project_points_to_surface(pass_.projection(), all, entry_.type, entry_.params, warnings_, threads_);
        for (std::size_t m = 0; m < count; ++m) {
            const auto [i, j, k] = batch_.nodes[m];
            if (batch_.results[m] > 0) {
                pass_.from_cartesian(i, j, k, batch_.olds[m], batch_.stores[m]);
                continue;
            }
            put_on_surface(i, j, k, batch_.points[m], batch_.stores[m]);
        }
    }

    // The group's nodes to Cartesian, onto the analytic surface by the lane
    // kernels and back. A node's foot depends on nothing but its own point,
    // so the feet are the same bits for any count of workers and any order
    // of the nodes. The kernels print nothing: the nodes they fail wait for
    // finish. Called side by side on different nodes.
    void project_lanes(region_lane_batch& lanes) {
        const std::size_t size = lanes.count;
        if (size == 0) return;
        for (std::size_t q = 0; q < size; ++q) {
            const auto [i, j, k] = lanes.nodes[q];
            lanes.stores[q] = {};
            const point3 old = pass_.to_cartesian(i, j, k, lanes.stores[q]);
            lanes.points[q] = {old[0] - entry_.params[0], old[1] - entry_.params[1], old[2] - entry_.params[2]};
            lanes.normals[q] = point3{};
        }
        const std::span<point3> feet(lanes.points.data(), size);
        geometry::project_points_to_analytic_surface(surface_, feet, feet, std::span(lanes.normals.data(), size),
                                                     std::span(lanes.fails.data(), size));
        for (std::size_t q = 0; q < size; ++q) {
            const auto [i, j, k] = lanes.nodes[q];
            if (lanes.fails[q] > 0) {
                const std::lock_guard<std::mutex> hold(failed_lock_);
                failed_.push_back({lanes.keys[q], lanes.nodes[q], lanes.stores[q]});
                continue;
            }
            put_on_surface(i, j, k, lanes.points[q], lanes.stores[q]);
        }
        lanes.count = 0;
    }

    // The node onto foot p (relative to the reference point).
    void put_on_surface(int32_t i, int32_t j, int32_t k, point3 p, const std::array<float, 3>& store) {
        for (std::size_t c = 0; c < 3; ++c) p[c] += entry_.params[c];
        pass_.status(i, j, k) = node_status::on_surface;
        pass_.from_cartesian(i, j, k, p, store);
    }

    projection_pass& pass_;
    region_batch_storage& batch_;
    geometry::surface_entry entry_;
    pass_kind kind_;
    int32_t threads_ = 1;
    geometry::analytic_surface surface_;
    bool analytic_ = false;
    int32_t warnings_ = 0;
    region_lane_batch lanes_;
    std::mutex failed_lock_;
    std::vector<region_failed_node> failed_;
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
// the inner lines too (scope not 0); faces pass: the mid-side nodes. Whether
// a node is taken depends on its row, its column and the dead corners and
// attribute of its sub-face alone (the edges pass takes no dead node and
// leaves none, the faces pass takes no corner), so the rows and columns are
// looked up once and each sub-face once. The walk goes row by row, or on the workers column by
// column when the projector allows it: the rows run along the part's
// contiguous direction, so that the nodes come in the order of memory.
void project_face_record(projection_pass& pass, record_projector& projector, const region_bound_block& b,
                         const std::array<int32_t, 3>& r0, int f, int o, int n, pass_kind kind, int32_t scope) {
    const std::size_t F = static_cast<std::size_t>(f), O = static_cast<std::size_t>(o), N = static_cast<std::size_t>(n);
    const int32_t step = kind == pass_kind::edges ? pass.element_order() : 1;
    const int32_t fixed = b[F];
    const int32_t rows = std::max(kind == pass_kind::edges ? (b[O + 3] - b[O] - step) / step : b[O + 3] - b[O] - 1, 0);
    const int32_t columns = std::max(kind == pass_kind::edges ? (b[N + 3] - b[N]) / step : b[N + 3] - b[N], 0);
    // Rows 1 .. rows: the line, whether the walk takes it, and the count of
    // reduced lines up to it (the sub-face's place along o).
    std::vector<int32_t> row_line(static_cast<std::size_t>(rows) + 1), row_slot(row_line.size());
    std::vector<char> row_taken(row_line.size());
    int32_t row_slots = 0;
    for (int32_t row = 1; row <= rows; ++row) {
        const auto at = static_cast<std::size_t>(row);
        row_line[at] = b[O] + row * step;
        row_taken[at] = 1;
        if (pass.is_reduced(o, row_line[at])) {
            ++row_slots;
            row_taken[at] = kind == pass_kind::faces || scope == 0 ? 0 : 1;
        }
        row_slot[at] = row_slots;
    }
    // Columns 0 .. columns - 1 likewise. Before the first reduced column the
    // dead corners are judged on reduced line 1 at least.
    std::vector<int32_t> column_line(static_cast<std::size_t>(columns)), column_slot(column_line.size());
    std::vector<char> column_taken(column_line.size());
    int32_t column_slots = 0;
    for (int32_t col = 0; col < columns; ++col) {
        const auto at = static_cast<std::size_t>(col);
        column_line[at] = b[N] + col * step;
        column_taken[at] = 1;
        if (pass.is_reduced(n, column_line[at])) {
            ++column_slots;
            column_taken[at] = kind == pass_kind::edges && scope != 0 && column_line[at] != b[N] ? 1 : 0;
        }
        column_slot[at] = column_slots;
    }
    // Each sub-face's judgement: -1 not yet made, 0 not taken (a dead
    // corner or no face attribute), 1 taken.
    const auto width = static_cast<std::size_t>(column_slots) + 1;
    std::vector<signed char> sub_faces((static_cast<std::size_t>(row_slots) + 1) * width, -1);
    const auto judge = [&](int32_t rs, int32_t cs) {
        signed char& judged = sub_faces[static_cast<std::size_t>(rs) * width + static_cast<std::size_t>(cs)];
        if (judged >= 0) return;
        const int32_t ro = r0[O] + rs, rn = r0[N] - 1 + cs;
        judged = 0;
        if (sub_face_is_dead(pass, f, fixed, o, ro, n, cs == 0 && rn < 1 ? 1 : rn)) return;
        std::array<int32_t, 3> red{};
        red[F] = r0[F];
        red[O] = ro;
        red[N] = rn;
        int32_t code = 0;
        judged = pass.attributes().face_attribute_code(f + 1, red[0], red[1], red[2], code) == 0 ? 0 : 1;
    };
    // Node (row, col) to take(i, j, k, key) when the walk takes it, its key
    // its place in the order row by row.
    const auto visit = [&](int32_t row, int32_t col, const auto& take) {
        const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
        const int32_t vo = row_line[r], vn = column_line[c];
        if (kind == pass_kind::faces && (vo % 2 + vn % 2) != 1) return;
        if (sub_faces[static_cast<std::size_t>(row_slot[r]) * width + static_cast<std::size_t>(column_slot[c])] != 1) {
            return;
        }
        // Selections, not stores into an index array: the array read back at
        // once stalls on its stores.
        const auto index = [&](std::size_t d) { return d == F ? fixed : d == O ? vo : vn; };
        take(index(0), index(1), index(2),
             static_cast<uint64_t>(row - 1) * static_cast<uint64_t>(columns) + static_cast<uint64_t>(col));
    };
    if (projector.walks_side_by_side()) {
        // Every sub-face the walk asks for is judged first, so that the
        // workers read no status that another one writes; each takes a range
        // of columns, the rows of a column in the order of memory.
        std::vector<char> row_slot_used(static_cast<std::size_t>(row_slots) + 1);
        std::vector<char> column_slot_used(width);
        for (std::size_t row = 1; row < row_line.size(); ++row) {
            if (row_taken[row] != 0) row_slot_used[static_cast<std::size_t>(row_slot[row])] = 1;
        }
        for (std::size_t col = 0; col < column_line.size(); ++col) {
            if (column_taken[col] != 0) column_slot_used[static_cast<std::size_t>(column_slot[col])] = 1;
        }
        for (int32_t rs = 0; rs <= row_slots; ++rs) {
            if (row_slot_used[static_cast<std::size_t>(rs)] == 0) continue;
            for (int32_t cs = 0; cs <= column_slots; ++cs) {
                if (column_slot_used[static_cast<std::size_t>(cs)] != 0) judge(rs, cs);
            }
        }
        const int32_t columns_per_worker = std::max(1, region_nodes_per_worker / std::max(rows, 1));
        projector.project_in_workers(columns, columns_per_worker, [&](int32_t first, int32_t last, const auto& take) {
            for (int32_t col = first; col < last; ++col) {
                if (column_taken[static_cast<std::size_t>(col)] == 0) continue;
                for (int32_t row = 1; row <= rows; ++row) {
                    if (row_taken[static_cast<std::size_t>(row)] != 0) visit(row, col, take);
                }
            }
        });
        return;
    }
    const auto take = [&](int32_t i, int32_t j, int32_t k, uint64_t key) { projector.project(i, j, k, key); };
    for (int32_t row = 1; row <= rows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (row_taken[r] == 0) continue;
        for (int32_t col = 0; col < columns; ++col) {
            const auto c = static_cast<std::size_t>(col);
            if (column_taken[c] == 0) continue;
            judge(row_slot[r], column_slot[c]);
            visit(row, col, take);
        }
    }
}

void run_record_loop(const end_of_part_pass_context& ctx, const region_bound_block& box, pass_kind kind,
                     int32_t scope, int32_t& found) {
    found = 0;
    projection_pass pass(ctx);
    const int32_t step = pass.element_order();
    const int32_t threads = run::resolve_thread_count(ctx.rc.thread_count);
    region_batch_storage batch;
    for (const projection_record& record : pass.records()) {
        region_bound_block b = record.bounds;
        if (!clip_to_box(b, box)) continue;
        found = 1;
        std::array<int32_t, 3> r{};
        reduced_interval_of_full(ctx.st.space, b[0], b[1], b[2], r[0], r[1], r[2]);
        record_projector projector(pass, batch, record, kind, threads);
        const bool fi = b[0] == b[3], fj = b[1] == b[4], fk = b[2] == b[5];
        const int fixed_count = int{fi} + int{fj} + int{fk};
        if (fixed_count == 0) continue;
        if (fixed_count == 3) {
            if (kind != pass_kind::edges || scope != 1) continue;
            int32_t code = 0;
            if (pass.attributes().corner_attribute_code(r[0], r[1], r[2], code) != 0) {
                projector.project(b[0], b[1], b[2], 0);
            }
            projector.finish();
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
                projector.project(q[0], q[1], q[2], static_cast<uint64_t>(m));
            }
            projector.finish();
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
        projector.finish();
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
