// Grid-line highlight: the highlight commands and the meeting test of two
// mark sets that the history listing filters by.
#include "part/partitions/grid_highlight.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "run/input/keyword_reader.h"

namespace hf::part {
namespace {

// The reduced count of direction d within what the marks hold.
int32_t marked_count(const std::array<int32_t, 3>& counts, std::size_t d) {
    // Never below 1 and never above the node flags held, so loops over 1..count may call
    // node_marked, which has no bounds check of its own.
    return std::clamp(counts[d], int32_t{1}, highlight_index_flags);
}

// A number outside the flags is dropped silently, so callers may pass unclamped input such as a
// region bound.
void mark_node(highlight_marks& m, std::size_t d, int32_t n) {
    if (n >= 1 && n <= highlight_index_flags) m.index[d][static_cast<std::size_t>(n - 1)] = 1;
}
// Interval n lies between reduced indices n and n+1, so a stretch from index a to index b is
// stored as intervals a..b-1. The call does nothing when from exceeds to.
void mark_intervals(highlight_marks& m, std::size_t d, int32_t from, int32_t to) {  // intervals from..to
    for (int32_t n = std::max(from, 1); n <= to && n <= highlight_interval_flags; ++n) {
        m.interval[d][static_cast<std::size_t>(n - 1)] = 1;
    }
}
// Precondition: n is within 1..highlight_index_flags. Callers keep to this by looping inside a
// marked_count or inside a run built from one.
bool node_marked(const highlight_marks& m, std::size_t d, int32_t n) {
    return m.index[d][static_cast<std::size_t>(n - 1)] != 0;
}
bool interval_marked(const highlight_marks& m, std::size_t d, int32_t n) {
    return n >= 1 && n <= highlight_interval_flags && m.interval[d][static_cast<std::size_t>(n - 1)] != 0;
}

// A run of one direction: reduced indices first..last, with its node marks.
struct mark_run {
    // Inclusive at both ends; first equals last for a lone marked node with no marked interval
    // after it.
    int32_t first = 0, last = 0;
};

enum class mark_class { points, k_lines, i_lines, j_lines, general };

// The mark set made whole (a direction of one index has its node marked; an
// unmarked direction stands for its whole range), its runs and its class.
struct decomposed_marks {
    highlight_marks marks;
    // The counts after marked_count, not the part's raw counts.
    std::array<int32_t, 3> counts{};
    std::array<std::vector<mark_run>, 3> runs;
    mark_class kind = mark_class::general;
};

// Marks beyond the clamped count of a direction are ignored. After this each direction has at
// least one run, which any_box relies on: its nested loops would visit nothing if one list of runs
// were empty.
decomposed_marks decompose(const highlight_marks& given, const std::array<int32_t, 3>& counts) {
    decomposed_marks out;
    out.marks = given;
    std::array<int32_t, 3> nodes{}, intervals{};
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t c = marked_count(counts, d);
        out.counts[d] = c;
        // Must come before the counting. A direction of one index has no interval to fill, so
        // without this node it would get no run.
        if (c == 1) mark_node(out.marks, d, 1);
        for (int32_t n = 1; n <= c; ++n) nodes[d] += node_marked(out.marks, d, n) ? 1 : 0;
        for (int32_t n = 1; n < c; ++n) intervals[d] += interval_marked(out.marks, d, n) ? 1 : 0;
        // Unmarked means no node and no interval, and the filled intervals then join into one run
        // 1..c. For c = 5, intervals 1..4 give the run 1..5.
        if (nodes[d] + intervals[d] == 0) {
            mark_intervals(out.marks, d, 1, c - 1);
            intervals[d] = c - 1;
        }
        // A run starts at a marked node or at the start of a marked interval and grows across
        // consecutive marked intervals. With c = 6, node 2 and intervals 4 and 5 marked, the runs
        // are 2..2 and 4..6. Nodes marked inside a run do not split it; any_box picks them out
        // later.
        for (int32_t n = 1; n <= c;) {
            if (!node_marked(out.marks, d, n) && !(n < c && interval_marked(out.marks, d, n))) {
                ++n;
                continue;
            }
            mark_run run{n, n};
            while (run.last < c && interval_marked(out.marks, d, run.last)) ++run.last;
            out.runs[d].push_back(run);
            n = run.last + 1;
        }
    }
    // The counts are never negative, so a zero sum means each term is zero. k_lines thus needs
    // only node marks in i and j and only intervals in k; the other two line classes are the same
    // with directions exchanged. The points test comes first and takes the sets without intervals.
    const auto [Ni, Nj, Nk] = nodes;
    const auto [Ei, Ej, Ek] = intervals;
    if (Ei + Ej + Ek == 0)
        out.kind = mark_class::points;
    else if (Ei + Ej + Nk == 0)
        out.kind = mark_class::k_lines;
    else if (Ni + Ej + Ek == 0)
        out.kind = mark_class::i_lines;
    else if (Ei + Nj + Ek == 0)
        out.kind = mark_class::j_lines;
    return out;
}

// Calls visit for each box of the decomposition until it answers true.
template <typename Visit>
bool any_box(const decomposed_marks& dm, Visit&& visit) {
    // Node marks within one run. Their sum over the three runs decides between the solid box and
    // the lines or faces inside it.
    const auto nodes_in = [&](std::size_t d, const mark_run& r) {
        int32_t n = 0;
        for (int32_t m = r.first; m <= r.last; ++m) n += node_marked(dm.marks, d, m) ? 1 : 0;
        return n;
    };
    // True when the run covers at least one interval.
    const auto spans = [](const mark_run& r) { return r.last > r.first; };
    for (const mark_run& ri : dm.runs[0]) {
        for (const mark_run& rj : dm.runs[1]) {
            for (const mark_run& rk : dm.runs[2]) {
                const index_box whole{ri.first, ri.last, rj.first, rj.last, rk.first, rk.last};
                const int32_t m = nodes_in(0, ri) + nodes_in(1, rj) + nodes_in(2, rk);
                // With no intervals anywhere the box is already a single point, and with no node
                // marks it is the full block between the runs. In both cases it is visited as it
                // stands.
                if (dm.kind == mark_class::points || m == 0) {
                    if (visit(whole)) return true;
                    continue;
                }
                // The boxes of the node marks of direction d inside its run.
                const auto node_boxes = [&](std::size_t d, const mark_run& r) {
                    for (int32_t n = r.first; n <= r.last; ++n) {
                        if (!node_marked(dm.marks, d, n)) continue;
                        // The box is flattened to index n in direction d and keeps the full runs
                        // of the other two. For d = 0, n = 3 with runs j 1..4 and k 2..5, it is
                        // the face 3,3,1,4,2,5.
                        index_box b = whole;
                        b[2 * d] = n;
                        b[2 * d + 1] = n;
                        if (visit(b)) return true;
                    }
                    return false;
                };
                switch (dm.kind) {
                case mark_class::k_lines:
                    // In a line class the other node direction has only one-index runs, so fixing
                    // one direction is enough to give the line.
                    if (node_boxes(0, ri)) return true;
                    break;
                case mark_class::i_lines:
                    if (node_boxes(1, rj)) return true;
                    break;
                case mark_class::j_lines:
                    if (node_boxes(2, rk)) return true;
                    break;
                default:
                    // In the mixed case a node mark stands for a face, which is visited only where
                    // the runs of both other directions have extent.
                    if (spans(rj) && spans(rk) && node_boxes(0, ri)) return true;
                    if (spans(ri) && spans(rk) && node_boxes(1, rj)) return true;
                    if (spans(ri) && spans(rj) && node_boxes(2, rk)) return true;
                    break;
                }
            }
        }
    }
    return false;
}

// Bounds are inclusive, so touching counts as meeting: 1..3 and 3..5 share index 3. One direction
// without overlap is enough to separate the boxes.
bool boxes_meet(const index_box& a, const index_box& b) {
    for (std::size_t d = 0; d < 3; ++d) {
        if (std::max(a[2 * d], b[2 * d]) > std::min(a[2 * d + 1], b[2 * d + 1])) return false;
    }
    return true;
}

// Entries are taken by magnitude and cut to count; a negative sign also marks the node. A zero
// breaks the chain, so nothing is marked between its neighbours. With count 6, (-2, 5) marks node
// 2 and intervals 2..4, and (4, 9) marks intervals 4 and 5. Equal neighbours mark their node, as
// do two entries cut to the same count. A falling pair marks no interval.
void mark_list(highlight_marks& m, std::size_t d, std::span<const int32_t> P, int32_t count) {
    const auto inside = [&](int32_t v) { return std::min(std::abs(v), count); };
    if (P.empty()) return;
    if (P[0] < 0) mark_node(m, d, inside(P[0]));
    for (std::size_t e = 1; e < P.size(); ++e) {
        if (P[e] == 0) continue;
        const int32_t a = inside(P[e - 1]);
        const int32_t b = inside(P[e]);
        if (a != 0 && a != b) mark_intervals(m, d, a, b - 1);
        if (a != 0 && a == b) mark_node(m, d, a);
        if (P[e] < 0) mark_node(m, d, b);
    }
}

}  // namespace

void clear_highlight_marks(highlight_marks& marks) { marks = highlight_marks{}; }

bool set_grid_highlight(highlight_marks& marks, run::command_io& io, part_index_space& space,
                        const std::string& keyword, const std::function<void()>& redraw) {
    clear_highlight_marks(marks);
    if (run::keyword_is(keyword, "strghl")) {
        if (read_region(io, space, 0) != 0) return false;
        const region_bound_block& b = space.region_bounds;
        for (std::size_t d = 0; d < 3; ++d) {
            // Bounds 2 and 5 mark intervals 2, 3 and 4.
            if (b[d] < b[d + 3]) {
                mark_intervals(marks, d, b[d], b[d + 3] - 1);
            } else {
                mark_node(marks, d, b[d]);
            }
        }
    } else if (run::keyword_is(keyword, "strghli")) {
        if (read_index_progression(io, space) != progression_ready) return false;
        const index_progression& p = space.progression;
        for (std::size_t d = 0; d < 3; ++d) {
            // The count is limited to the entries a list can hold before the span is made over it.
            const auto n =
                static_cast<std::size_t>(std::clamp(p.counts[d], int32_t{0}, int32_t{max_progression_read_entries}));
            const std::span<const int32_t> list(p.lists[d].data(), n);
            for (std::size_t e = 0; e < n; ++e) {
                // Both entries must be nonzero and grow in magnitude. The list 1, -4, 0, 6 marks
                // intervals 1..3 and node 4, but nothing between 4 and 6, because the zero
                // separates them.
                if (e > 0 && list[e - 1] != 0 && list[e] != 0 && std::abs(list[e]) > std::abs(list[e - 1])) {
                    mark_intervals(marks, d, std::abs(list[e - 1]), std::abs(list[e]) - 1);
                }
                if (list[e] < 0) mark_node(marks, d, -list[e]);
            }
        }
    }
    // Also reached by a keyword that matches neither form, which leaves the marks cleared. An
    // empty redraw is allowed.
    if (redraw) redraw();
    return true;
}

highlight_marks mark_progression_indices(std::span<const int32_t> i, std::span<const int32_t> j,
                                         std::span<const int32_t> k, const std::array<int32_t, 3>& counts) {
    highlight_marks m;
    const std::array<std::span<const int32_t>, 3> lists{i, j, k};
    for (std::size_t d = 0; d < 3; ++d) mark_list(m, d, lists[d], marked_count(counts, d));
    return m;
}

bool box_meets_marks(const highlight_marks& record, const std::array<int32_t, 3>& counts, const index_box& box) {
    return any_box(decompose(record, counts), [&](const index_box& b) { return boxes_meet(b, box); });
}

bool regions_intersect(const highlight_marks& highlighted, const highlight_marks& record,
                       const std::array<int32_t, 3>& counts) {
    // Decomposed once here, since the inner any_box walks it again for each highlighted box.
    const decomposed_marks theirs = decompose(record, counts);
    return any_box(decompose(highlighted, counts), [&](const index_box& h) {
        return any_box(theirs, [&](const index_box& b) { return boxes_meet(b, h); });
    });
}

}  // namespace hf::part
