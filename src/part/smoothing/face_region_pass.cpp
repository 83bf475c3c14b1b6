// Face-region pass: after the first face cycle, reopens (status -1) the
// nodes that stand in a fixed relation to each face region of lists 10 and
// 11: the inner nodes of the regions that cross the face and touch its
// inside, of the regions and cells whose border holds an unplaced corner,
// and of the blocks, face cells and grid lines standing on the face. Its
// answer 1 makes the end of the part run the face cycle again.
#include <algorithm>
#include <vector>

#include "part/node_arrays/live_tests.h"
#include "part/smoothing/smoothing_passes.h"

namespace hf::part {
namespace {

using corner = std::array<int32_t, 3>;

// One list entry: reduced bounds with the lows in b[0..2] and the highs in b[3..5], and the
// entry's seventh word, which for list 10 is the relaxation kind.
struct list_region {
    region_bound_block b{};
    int32_t kind = 0;
};

int extent_count(const region_bound_block& b) { return region_dimension(b); }

// The recomputable codes: placed by interpolation, edge distribution,
// transfinite interpolation, projection or relaxation.
bool is_recomputable(int32_t code) {
    // Neither -5 (fixed) nor -1 (already reopened) is in the set, so fixed nodes are left alone
    // and a node can be reopened just once during the pass.
    return code == -4 || code == -7 || code == -9 || code == -10 || code == -11 || code == -12;
}

// Two faces cross when their flat directions differ. Otherwise the regions must share no direction
// of extent: a line along k crosses a face flat in k, while a line along i does not.
bool regions_cross(const region_bound_block& a, const region_bound_block& b) {
    if (extent_count(a) == 2 && extent_count(b) == 2) return flat_direction(a) != flat_direction(b);
    for (std::size_t d = 0; d < 3; ++d) {
        if (a[d] < a[d + 3] && b[d] < b[d + 3]) return false;
    }
    return true;
}

// Holds the three region lists and reopens nodes around one face after another. Regions and cells
// are in reduced indices, while statuses are stored by full index, so map stands between the two.
// Each helper answers whether it changed at least one status, and these answers add up to the
// result of run.
class face_region_pass {
 public:
    // Reads the lists into vectors up front, because the search around a face goes through them
    // repeatedly while next_region yields one entry at a time.
    face_region_pass(const end_of_part_pass_context& ctx)
        : space_(ctx.st.space),
          attributes_(ctx.rc.ws, ctx.st.space, ctx.st.sizes.attribute_sections),
          nodes_(ctx.nodes),
          live_{ctx.nodes.status, ctx.nodes.ni, ctx.nodes.nj, ctx.nodes.nk, ctx.st.space} {
        const region_list_context lists{ctx.rc.ws, ctx.st.lists, ctx.st.space};
        for (const region_list l : {region_list::relaxation, region_list::linear_interpolation,
                                    region_list::node_spacing}) {
            std::vector<list_region>& out = l == region_list::relaxation ? list10_
                                            : l == region_list::linear_interpolation ? list11_ : list12_;
            rewind_region_list(ctx.st.lists, l);
            for (;;) {
                int32_t end_flag = 0;
                // A read failure ends the list in the same way as its end flag; the entries
                // gathered so far are kept.
                if (next_region(lists, l, end_flag) != region_list_status::ok || end_flag == 1) break;
                list_region r;
                // The entry is copied out because current_region is the shared slot that the loop
                // reads after every call.
                std::copy_n(ctx.st.space.current_region.begin(), region_bound_count, r.b.begin());
                r.kind = ctx.st.space.current_region[6];
                out.push_back(r);
            }
        }
    }

    int32_t run() {
        int32_t changed = 0;
        for (const list_region& r : list10_) {
            if (extent_count(r.b) != 2) continue;
            // Regions of kind relax are taken without the live test; the other kinds in list 10
            // have to be live.
            if (r.kind != static_cast<int32_t>(relaxation_kind::relax) && !live(r.b)) continue;
            // The bitwise form always calls around_face, so later faces are still handled once a
            // change has been found.
            changed |= around_face(r.b);
        }
        for (const list_region& r : list11_) {
            if (extent_count(r.b) == 2 && live(r.b)) changed |= around_face(r.b);
        }
        return changed;
    }

 private:
    bool live(const region_bound_block& b) const {
        return attributes_.region_is_live(b[0], b[1], b[2], b[3], b[4], b[5]) == 1;
    }
    // Reduced to full index in direction d, with 0 for an index outside the table. Full indices
    // start at 1, so callers treat 0 as having no node.
    int32_t map(std::size_t d, int32_t r) const {
        if (r < 1 || r > space_.reduced_index_counts[d]) return 0;
        return space_.reduced_index_maps[d][static_cast<std::size_t>(r - 1)];
    }
    bool mapped(const corner& c) const { return map(0, c[0]) != 0 && map(1, c[1]) != 0 && map(2, c[2]) != 0; }
    int32_t& status_of(const corner& full) { return nodes_.status[nodes_.node_position(full[0], full[1], full[2])]; }
    // Needs a mapped corner: an index of 0 would address a position outside the node arrays.
    // Callers test mapped first.
    int32_t corner_status(const corner& c) { return status_of({map(0, c[0]), map(1, c[1]), map(2, c[2])}); }
    // Answers true only when the status really changes. The repeat loop in around_face relies on
    // this to come to an end.
    bool reopen(const corner& full) {
        int32_t& code = status_of(full);
        if (!is_recomputable(code)) return false;
        code = -1;
        return true;
    }
    bool corner_live(const corner& c) const {
        int32_t code = 0;
        return mapped(c) && attributes_.corner_attribute_code(c[0], c[1], c[2], code) != 0 &&
               node_is_live(live_, c[0], c[1], c[2]) == 1;
    }
    // The corner must lie in the face's plane and strictly between its bounds in the other two
    // directions, so corners on the face's own edges do not count.
    bool corner_inside(const corner& c, const region_bound_block& f) const {
        const int fd = flat_direction(f);
        if (fd < 0 || !corner_live(c)) return false;
        for (std::size_t d = 0; d < 3; ++d) {
            if (static_cast<int>(d) == fd) {
                if (c[d] != f[d]) return false;
            } else if (!(c[d] > f[d] && c[d] < f[d + 3])) {
                return false;
            }
        }
        return true;
    }
    // Reopens the full nodes of the box lo..hi (full indices).
    bool reopen_box(const corner& lo, const corner& hi) {
        bool any = false;
        // The box is cut to the node arrays. Where a low bound exceeds its high bound the loops do
        // nothing and the answer is false.
        for (int32_t k = std::max(lo[2], 1); k <= std::min(hi[2], nodes_.nk); ++k)
            for (int32_t j = std::max(lo[1], 1); j <= std::min(hi[1], nodes_.nj); ++j)
                for (int32_t i = std::max(lo[0], 1); i <= std::min(hi[0], nodes_.ni); ++i) any |= reopen({i, j, k});
        return any;
    }
    // The strictly inner nodes of the reduced cell a..b (b above a in the
    // directions of the cell's extent).
    bool reopen_cell_inside(const corner& a, const corner& b) {
        corner lo{}, hi{};
        for (std::size_t d = 0; d < 3; ++d) {
            // If a cell runs between full indices 5 and 9, nodes 6 to 8 are opened; between 5 and
            // 6 the range is 6 to 5 and therefore empty. A direction without extent keeps its
            // single index.
            lo[d] = map(d, a[d]) + (a[d] < b[d] ? 1 : 0);
            hi[d] = a[d] < b[d] ? map(d, b[d]) - 1 : map(d, a[d]);
        }
        return reopen_box(lo, hi);
    }
    // The number of directions the cell spans selects the attribute: one for an edge, two for a
    // face, three for a block. It is looked up at the low corner, with the edge's direction or the
    // face's normal counted from 1.
    bool cell_attribute(const corner& a, const corner& b) const {
        int32_t code = 0;
        int spans = 0;
        std::size_t along = 0, normal = 0;
        for (std::size_t d = 0; d < 3; ++d) {
            if (a[d] < b[d]) {
                ++spans;
                along = d;
            } else {
                normal = d;
            }
        }
        if (spans == 1) return attributes_.edge_attribute_set(static_cast<int32_t>(along) + 1, a[0], a[1], a[2], code) != 0;
        if (spans == 2) return attributes_.face_attribute_code(static_cast<int32_t>(normal) + 1, a[0], a[1], a[2], code) != 0;
        return attributes_.block_attribute_bit(a[0], a[1], a[2]) != 0;
    }
    // Tests liveness at the two opposite corners a and b only, whereas unplaced_cell asks for the
    // whole cell to be live.
    bool cell_interior(const corner& a, const corner& b) {
        if (!mapped(a) || !mapped(b)) return false;
        if (node_is_live(live_, a[0], a[1], a[2]) != 1 || node_is_live(live_, b[0], b[1], b[2]) != 1) return false;
        if (!cell_attribute(a, b)) return false;
        return reopen_cell_inside(a, b);
    }
    bool cell_live(const corner& a, const corner& b) const {
        int spans = 0;
        std::size_t normal = 0;
        for (std::size_t d = 0; d < 3; ++d) {
            if (a[d] < b[d]) ++spans; else normal = d;
        }
        if (spans == 1) {
            // The edge tests take their range in place of the running index, while the face tests
            // take the fixed index first and then the low and high pairs of the other two
            // directions.
            if (a[0] < b[0]) return i_edge_is_live(live_, a[0], b[0], a[1], a[2]) == 1;
            if (a[1] < b[1]) return j_edge_is_live(live_, a[0], a[1], b[1], a[2]) == 1;
            return k_edge_is_live(live_, a[0], a[1], a[2], b[2]) == 1;
        }
        if (spans == 2) {
            if (normal == 0) return i_face_is_live(live_, a[0], a[1], a[2], b[1], b[2]) == 1;
            if (normal == 1) return j_face_is_live(live_, a[1], a[0], a[2], b[0], b[2]) == 1;
            return k_face_is_live(live_, a[2], a[0], a[1], b[0], b[1]) == 1;
        }
        return block_is_live(live_, a[0], a[1], a[2], b[0], b[1], b[2]) == 1;
    }
    // A cell with an unplaced corner node: its inner nodes, when the cell is
    // not deleted and live.
    bool unplaced_cell(const corner& a, const corner& b) {
        // Mapping works per direction and the cell is one step wide, so if a and b are mapped, all
        // its corners are, and corner_status below may be called on each.
        if (!mapped(a) || !mapped(b)) return false;
        bool unplaced = false;
        for (int32_t k = a[2]; k <= b[2]; ++k)
            for (int32_t j = a[1]; j <= b[1]; ++j)
                for (int32_t i = a[0]; i <= b[0]; ++i) unplaced |= corner_status({i, j, k}) == 0;
        if (!unplaced || !cell_attribute(a, b) || !cell_live(a, b)) return false;
        return reopen_cell_inside(a, b);
    }

    // Works in two steps: look for a live border corner of r strictly inside f, then reopen r's
    // inner nodes cell by cell. Regions of three dimensions never match.
    bool touching_face(const region_bound_block& r, const region_bound_block& f) {
        const int n = extent_count(r);
        bool inside = false;
        for (int32_t k = r[2]; k <= r[5] && !inside; ++k)
            for (int32_t j = r[1]; j <= r[4] && !inside; ++j)
                for (int32_t i = r[0]; i <= r[3] && !inside; ++i) {
                    const corner c{i, j, k};
                    int on_border = 0;
                    // Counts the directions of extent in which the corner sits at an end. For a
                    // line that picks its two end points, for a face its edges and corners.
                    for (std::size_t d = 0; d < 3; ++d) on_border += r[d] < r[d + 3] && (c[d] == r[d] || c[d] == r[d + 3]);
                    if ((n == 1 && on_border == 1) || (n == 2 && on_border >= 1)) inside = corner_inside(c, f);
                }
        if (!inside) return false;
        bool any = false;
        // Every reduced cell of R: its full nodes less those on R's border.
        corner lo_cell{r[0], r[1], r[2]};
        // The upper limit keeps one pass in a direction without extent, where r[5] - 1 would fall
        // below r[2].
        for (int32_t k = r[2]; k <= std::max(r[5] - 1, r[2]); ++k)
            for (int32_t j = r[1]; j <= std::max(r[4] - 1, r[1]); ++j)
                for (int32_t i = r[0]; i <= std::max(r[3] - 1, r[0]); ++i) {
                    lo_cell = {i, j, k};
                    corner hi_cell = lo_cell;
                    for (std::size_t d = 0; d < 3; ++d) hi_cell[d] += r[d] < r[d + 3] ? 1 : 0;
                    // A cell without an attribute is left out, so just that part of the region
                    // keeps its statuses.
                    if (!mapped(lo_cell) || !mapped(hi_cell) || !cell_attribute(lo_cell, hi_cell)) continue;
                    corner lo{}, hi{};
                    for (std::size_t d = 0; d < 3; ++d) {
                        // Only the region's own border is cut off, while lines between its cells
                        // are included. With reduced 1, 2, 3 at full 1, 5, 9 the cells give 2 to 5
                        // and 5 to 8; node 5 is met twice but changes once.
                        lo[d] = std::max(map(d, lo_cell[d]), map(d, r[d]) + (r[d] < r[d + 3] ? 1 : 0));
                        hi[d] = r[d] < r[d + 3] ? std::min(map(d, hi_cell[d]), map(d, r[d + 3]) - 1) : map(d, r[d]);
                    }
                    any |= reopen_box(lo, hi);
                }
        return any;
    }
    // Needs at least one border corner with status 0. It then reopens the nodes at the region's
    // inner reduced corners, not the full nodes between them.
    bool unplaced_border(const region_bound_block& r) {
        if (!mapped({r[0], r[1], r[2]}) || !mapped({r[3], r[4], r[5]})) return false;
        bool unplaced = false;
        for (int32_t k = r[2]; k <= r[5]; ++k)
            for (int32_t j = r[1]; j <= r[4]; ++j)
                for (int32_t i = r[0]; i <= r[3]; ++i) {
                    const corner c{i, j, k};
                    bool border = false;
                    for (std::size_t d = 0; d < 3; ++d) border |= r[d] < r[d + 3] && (c[d] == r[d] || c[d] == r[d + 3]);
                    // The ends of the region are known to be mapped, but a corner between them may
                    // not be, so each is tested before its status is read.
                    if (border && mapped(c) && corner_status(c) == 0) unplaced = true;
                }
        if (!unplaced) return false;
        bool any = false;
        // A direction without extent always passes; otherwise both ends are excluded, so bounds 2
        // to 5 leave 3 and 4.
        const auto inner = [&](std::size_t d, int32_t v) { return r[d] == r[d + 3] || (v > r[d] && v < r[d + 3]); };
        for (int32_t k = r[2]; k <= r[5]; ++k)
            for (int32_t j = r[1]; j <= r[4]; ++j)
                for (int32_t i = r[0]; i <= r[3]; ++i) {
                    const corner c{i, j, k};
                    if (!inner(0, i) || !inner(1, j) || !inner(2, k) || !corner_live(c)) continue;
                    any |= reopen({map(0, i), map(1, j), map(2, k)});
                }
        return any;
    }

    // f must have exactly one flat direction, since phase 3 uses it as an index; run passes on
    // regions of dimension 2 only.
    int32_t around_face(const region_bound_block& f) {
        bool changed = false;
        // Phase 1: regions that touch the face, then regions whose border is unplaced.
        for (int stage = 0;; ++stage) {
            int counted = 0;
            const auto test = [&](const region_bound_block& r) {
                // A face in the lists is also tested against itself, but regions_cross rejects it
                // because the flat directions are equal.
                const bool hit = stage == 0 ? regions_cross(r, f) && touching_face(r, f) : unplaced_border(r);
                counted += hit ? 1 : 0;
            };
            for (const list_region& r : list12_) test(r.b);
            for (const list_region& r : list11_) {
                if (extent_count(r.b) == 1 || extent_count(r.b) == 2) test(r.b);
            }
            for (const list_region& r : list10_) {
                if (extent_count(r.b) == 2) test(r.b);
            }
            changed |= counted > 0;
            if (counted == 0) break;
        }
        // Phase 2: cells with an unplaced corner, over the whole index space.
        const std::array<int32_t, 3> nr = space_.reduced_index_counts;
        // Nothing in this scan depends on f, so cells far away from the face are opened as well.
        for (int32_t c = 1; c <= nr[2]; ++c)
            for (int32_t b = 1; b <= nr[1]; ++b)
                for (int32_t a = 1; a <= nr[0]; ++a) {
                    const corner at{a, b, c};
                    if (!mapped(at)) continue;
                    // An unplaced corner opens the edges on both of its sides, so an edge with two
                    // unplaced ends is visited from each; the second visit changes nothing.
                    if (corner_status(at) == 0) {
                        for (std::size_t d = 0; d < 3; ++d) {
                            for (const int32_t step : {-1, 1}) {
                                corner other = at;
                                other[d] += step;
                                if (other[d] < 1 || other[d] > nr[d] || !mapped(other)) continue;
                                // The cell helpers detect extent by a[d] < b[d], so the lower
                                // corner has to come first.
                                const corner lo = step < 0 ? other : at, hi = step < 0 ? at : other;
                                if (cell_attribute(lo, hi) && cell_live(lo, hi)) changed |= reopen_cell_inside(lo, hi);
                            }
                        }
                    }
                    // Face cells and blocks are taken from their lowest corner, which visits each
                    // of them once. The index tests keep the opposite corner inside the index
                    // space.
                    if (a < nr[0] && b < nr[1]) changed |= unplaced_cell(at, {a + 1, b + 1, c});
                    if (a < nr[0] && c < nr[2]) changed |= unplaced_cell(at, {a + 1, b, c + 1});
                    if (b < nr[1] && c < nr[2]) changed |= unplaced_cell(at, {a, b + 1, c + 1});
                    if (a < nr[0] && b < nr[1] && c < nr[2]) changed |= unplaced_cell(at, {a + 1, b + 1, c + 1});
                }
        // Phase 3: the blocks, face cells and lines standing on the face.
        const std::size_t fd = static_cast<std::size_t>(flat_direction(f));
        const std::size_t p = fd == 0 ? 1 : 0, q = fd == 2 ? 1 : 2;
        for (int32_t qv = f[q]; qv < f[q + 3]; ++qv)
            for (int32_t pv = f[p]; pv < f[p + 3]; ++pv)
                for (const int side : {-1, 1}) {
                    // The layer on either side of the face: for a face at index 4, side -1 spans 3
                    // to 4 and side 1 spans 4 to 5. A layer beyond the index space is skipped.
                    const int32_t lo = side < 0 ? f[fd] - 1 : f[fd], hi = lo + 1;
                    if (lo < 1 || hi > nr[fd]) continue;
                    corner a{}, b{};
                    a[fd] = lo;
                    b[fd] = hi;
                    a[p] = pv;
                    a[q] = qv;
                    b[p] = pv + 1;
                    b[q] = qv + 1;
                    changed |= cell_interior(a, b);
                    // Setting b[p] back to pv flattens the block into the face cell standing on
                    // the grid line p = pv. The region's low edge is excluded here and its high
                    // edge by the loop limit, so bounds 1 to 3 leave just pv = 2.
                    if (pv != f[p]) {
                        b[p] = pv;
                        changed |= cell_interior(a, b);
                        if (qv != f[q]) {
                            // With both directions flattened, what remains is the grid line that
                            // rises from an inner corner of the face.
                            b[q] = qv;
                            changed |= cell_interior(a, b);
                        }
                        // The full extent is restored because the q case below starts from it.
                        b[p] = pv + 1;
                        b[q] = qv + 1;
                    }
                    if (qv != f[q]) {
                        b[q] = qv;
                        changed |= cell_interior(a, b);
                    }
                }
        return changed ? 1 : 0;
    }

    const part_index_space& space_;
    attribute_reader attributes_;
    part_node_arrays nodes_;
    live_test_context live_;
    std::vector<list_region> list10_, list11_, list12_;
};

}  // namespace

// Answers 1 when at least one node was reopened and 0 otherwise.
int32_t process_face_regions(const end_of_part_pass_context& ctx) {
    // A nonzero threshold ends the pass before the lists are read, so no status changes.
    if (ctx.st.lists.region_skip_threshold != 0) return 0;
    face_region_pass pass(ctx);
    return pass.run();
}

}  // namespace hf::part
