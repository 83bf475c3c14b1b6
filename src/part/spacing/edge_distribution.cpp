// Distribution of nodes along edge lines: the two sweeps over the spacing
// records of lists 12 and 22, and for each line its checks, gathering,
// conversion to Cartesian coordinates, spacing iteration, write-back, final
// projection and marks.
#include "part/spacing/edge_distribution.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "part/index_space/region_readers.h"
#include "part/interpolation/region_node_flags.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/spacing/spacing_iteration.h"
#include "part/spacing/spacing_laws.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::from_one;

// Spaces the nodes of one part along its grid lines. The two public entry points check the array
// sizes and then run one edge_line_pass, which takes each record that no later record replaces
// through its steps. A line is copied into work arrays indexed by corner point and moved there, so
// the interior node positions are rewritten only once the iteration has succeeded. The end nodes
// of curvilinear parts are converted in place earlier, so a line given up midway must have them
// restored. Part coordinates saved per full node link the step to Cartesian form with the step
// back.
constexpr int spacing_record_fields = 10;

// Interior corner codes that keep a line from being spaced: fixed, mid-side,
// projected face corner, relaxed, and the offset codes below the dead band.
bool blocks_spacing(int32_t code) {
    // Dead interior nodes do not block the line: fill_gaps gives dead reduced nodes a position and
    // gather interpolates the corner nodes between them. This test has to come first, because the
    // comparisons below are meant for nodes that already hold a position.
    if (status_is_dead(code)) return false;
    return code == node_status::fixed || code == node_status::mid_side ||
           code == node_status::face_corner_projected || code == node_status::relaxed ||
           code < node_status::dead_first;
}

// Words 0 to 5 of a record are the reduced bounds, word 8 the kind, and words 6, 7 and 9 the
// parameters. What a parameter word holds depends on list and kind: word 9 is a real thickness for
// kind 3 of the first list, but an integer function number for kind 2 of the second. An unknown
// kind returns false and the record is skipped.
bool decode_spacing(region_list list, const std::array<int32_t, spacing_record_fields>& f, line_spacing& spacing) {
    const int32_t kind = f[8];
    if (list == region_list::node_spacing) {
        switch (kind) {
        case 1: spacing.law = spacing_law::ratio; spacing.ratio = as_real(f[6]); return true;
        case 2: spacing.law = spacing_law::first_or_last_thickness; spacing.thickness = as_real(f[6]); return true;
        case 3:
            spacing.law = spacing_law::both_thicknesses;
            spacing.thickness = as_real(f[6]);
            spacing.last_thickness = as_real(f[9]);
            return true;
        default: return false;
        }
    }
    switch (kind) {
    case 1:
        spacing.law = spacing_law::double_ratio;
        spacing.first_ratio = as_real(f[6]);
        spacing.second_ratio = as_real(f[7]);
        return true;
    case 2: spacing.law = spacing_law::density_function; spacing.function_number = f[9]; return true;
    default: return false;
    }
}

// Which records are overridden by a later record naming the same line: the
// last record of a list wins, and any record of list 22 over every record of
// list 12. Records are numbered in the order the sweeps fetch them.
class superseded_lines {
 public:
    // Fetches the lists in the same order as edge_line_pass::run, since the ordinals are the only
    // link between the two walks. Changing the list order in one place and not in the other would
    // suppress the wrong records.
    [[nodiscard]] region_list_status build(region_list_context lists) {
        struct keyed {
            region_bound_block bounds;
            int32_t ordinal;
        };
        std::vector<keyed> keys;
        for (region_list list : {region_list::node_spacing, region_list::spacing_functions}) {
            rewind_region_list(lists.lists, list);
            for (;;) {
                // Preset to 1 so that a fetch that leaves the flag alone ends the loop instead of
                // repeating forever.
                int32_t end_flag = 1;
                const region_list_status status = next_region(lists, list, end_flag);
                if (status != region_list_status::ok) return status;
                if (end_flag == 1) break;
                keyed k{{}, static_cast<int32_t>(keys.size())};
                std::copy_n(lists.space.current_region.begin(), region_bound_count, k.bounds.begin());
                keys.push_back(k);
            }
        }
        flags_.assign(keys.size(), 0);
        // Sorting by bounds and then by ordinal puts records of the same line next to each other
        // with the latest last. If records 0, 3 and 5 share their bounds, 0 and 3 are flagged and
        // 5 stays in force. Only six identical bounds count as the same line; lines that merely
        // overlap are both processed.
        std::sort(keys.begin(), keys.end(), [](const keyed& a, const keyed& b) {
            return a.bounds != b.bounds ? a.bounds < b.bounds : a.ordinal < b.ordinal;
        });
        // Written as n + 1 < size because size() - 1 would wrap around for an empty list.
        for (std::size_t n = 0; n + 1 < keys.size(); ++n) {
            if (keys[n].bounds == keys[n + 1].bounds) flags_[static_cast<std::size_t>(keys[n].ordinal)] = 1;
        }
        return region_list_status::ok;
    }
    bool is_superseded(int32_t ordinal) const {
        return ordinal >= 0 && static_cast<std::size_t>(ordinal) < flags_.size() && flags_[from_one(ordinal + 1)] != 0;
    }

 private:
    std::vector<uint8_t> flags_;
};

// The grid line a record names, with its reduced nodes and corner points.
struct line_geometry {
    int32_t d = 0;         // direction 0 i, 1 j, 2 k
    int32_t nred = 0;      // reduced nodes
    int32_t points = 0;    // N corner points
    int32_t nodes = 0;     // full nodes from end to end
    full_node first{1, 1, 1};
    full_node last{1, 1, 1};
    region_bound_block reduced{};
    std::array<int32_t, max_indices_per_direction> T{};     // line entry of reduced node m at [m - 1]
    std::array<int32_t, max_indices_per_direction> full{};  // full index along d of reduced node m

    full_node node_at_full(int32_t f) const {
        full_node n = first;
        n[static_cast<std::size_t>(d)] = f;
        return n;
    }
    full_node reduced_node(int32_t m) const { return node_at_full(full[from_one(m)]); }
};

// A skipped line has left the node arrays untouched. An abandoned one may have had gaps filled and
// end nodes converted before it failed. Both abandoned and completed lines have changed the quiet
// flag.
enum class line_outcome { skipped, abandoned, completed };

class edge_line_pass {
 public:
    // Members are initialised in declaration order, and angle_words_ needs kind_ while projector_
    // needs order_, so those declarations must keep their order. The element order is raised to at
    // least 1 because it is used as a divisor. A two-dimensional spherical part is handled as
    // Cartesian, and a two-dimensional pass gives the projector no surfaces.
    edge_line_pass(const edge_distribution_context& ctx, part_node_arrays& nodes, edge_spacing_ratio_tables& ratios,
                   bool two_dimensional)
        : ctx_(ctx),
          nodes_(nodes),
          ratios_(ratios),
          flat_(two_dimensional),
          order_(std::max(ctx.element_order, 1)),
          kind_(two_dimensional && ctx.coordinate_kind == part_coordinate_kind::spherical
                    ? part_coordinate_kind::cartesian
                    : ctx.coordinate_kind),
          angle_words_(line_store_words_per_node(kind_)),
          limits_(spacing_limits_for(ctx.accuracy_level)),
          projector_(ctx.lists, ctx.io, two_dimensional ? nullptr : ctx.surfaces, ctx.characteristic_length,
                     order_) {
        // No line can have more nodes than the longest direction of the part, nor more corner
        // points than nodes, so one reservation serves every line of both sweeps.
        const int32_t longest = std::max({nodes.ni, nodes.nj, nodes.nk, 1});
        work_.reserve(longest, longest);
    }

    edge_pass_status run() {
        if (superseded_.build(ctx_.lists) != region_list_status::ok) return finish(edge_pass_status::list_fault);
        // Both sweeps do the full work, the second starting from the positions the first left. A
        // line skipped because an end node had no position can therefore be spaced in the second
        // sweep if a later record has placed that node meanwhile.
        for (sweep_ = 1; sweep_ <= 2; ++sweep_) {
            quiet() = sweep_quiet();
            int32_t ordinal = 0;
            for (region_list list : {region_list::node_spacing, region_list::spacing_functions}) {
                list_ = list;
                mark_ = list == region_list::node_spacing ? ratio_line_mark : function_line_mark;
                rewind_region_list(ctx_.lists.lists, list);
                for (;;) {
                    int32_t end_flag = 1;
                    if (next_region(ctx_.lists, list, end_flag) != region_list_status::ok) {
                        return finish(edge_pass_status::list_fault);
                    }
                    if (end_flag == 1) break;
                    std::array<int32_t, spacing_record_fields> fields{};
                    std::copy_n(ctx_.lists.space.current_region.begin(), spacing_record_fields, fields.begin());
                    // The ordinal advances for every fetched record, superseded or not, and is not
                    // reset between the two lists, which keeps it in step with
                    // superseded_lines::build.
                    if (superseded_.is_superseded(ordinal++)) continue;
                    // A record skipped by the checks never changed the quiet flag, so it is reset
                    // only after the other outcomes, whose early returns may leave it at either
                    // value.
                    if (handle(fields) != line_outcome::skipped) quiet() = sweep_quiet();
                }
            }
        }
        return finish(edge_pass_status::done);
    }

 private:
    // Every exit of run passes through here, so the caller gets messages switched on again even
    // after a list fault in the silent first sweep.
    edge_pass_status finish(edge_pass_status status) {
        quiet() = 0;
        return status;
    }
    int32_t& quiet() { return ctx_.io.messages.quiet_flag; }
    int32_t sweep_quiet() const { return sweep_ == 1 ? 1 : 0; }
    int32_t count(int d) const { return d == 0 ? nodes_.ni : d == 1 ? nodes_.nj : nodes_.nk; }

    std::size_t position(const full_node& n) const { return nodes_.node_position(n[0], n[1], flat_ ? 1 : n[2]); }
    int32_t& status(const full_node& n) { return nodes_.status[position(n)]; }
    // In two dimensions z reads as 0 and store drops it, so the same arithmetic serves both cases.
    // The z array must not be touched there, since its length is not checked for a two-dimensional
    // part.
    void load(const full_node& n, float& x, float& y, float& z) const {
        const std::size_t p = position(n);
        x = nodes_.x[p];
        y = nodes_.y[p];
        z = flat_ ? 0.0F : nodes_.z[p];
    }
    void store(const full_node& n, float x, float y, float z) {
        const std::size_t p = position(n);
        nodes_.x.set(p, x);
        nodes_.y.set(p, y);
        if (!flat_) nodes_.z.set(p, z);
    }
    bool is_curvilinear() const { return angle_words_ > 0; }
    grid_line node_line(const full_node& n, int32_t count, int32_t d) const {
        grid_line g;
        g.i0 = n[0];
        g.j0 = n[1];
        g.k0 = flat_ ? 1 : n[2];
        (d == 0 ? g.di : d == 1 ? g.dj : g.dk) = 1;
        g.count = count;
        return g;
    }
    // The saved coordinates of node f (from 0 along the line) in the line store.
    std::span<float> saved_at(int32_t f) {
        // Slots are counted by full node, not by corner point, so that mid-side nodes have their
        // place between the corners. With order 2, corner 3 uses slot 4 and the mid-side node
        // before it slot 3. The conversion back in handle runs over all full nodes and relies on
        // this layout.
        return std::span<float>(work_.line_store).subspan(static_cast<std::size_t>(f * angle_words_),
                                                          static_cast<std::size_t>(angle_words_));
    }

    line_outcome handle(const std::array<int32_t, spacing_record_fields>& fields);
    bool find_geometry(const std::array<int32_t, spacing_record_fields>& fields, line_geometry& g,
                       bool is_ratio_line);
    void fill_gaps(const line_geometry& g);
    void gather(const line_geometry& g);
    void to_cartesian(const line_geometry& g);
    void abandon_ends(const line_geometry& g);
    void move_mid_side_nodes(const line_geometry& g);
    void place_mid_side_nodes_2d(const line_geometry& g);
    void project_line(const line_geometry& g);
    void warn_uninitialized(const full_node& n);
    void warn_zoning(const line_geometry& g);
    void warn_double_ratio(int32_t points, const line_spacing& spacing);

    const edge_distribution_context& ctx_;
    part_node_arrays& nodes_;
    edge_spacing_ratio_tables& ratios_;
    bool flat_;
    int32_t order_;
    part_coordinate_kind kind_;
    int32_t angle_words_;
    spacing_limits limits_;
    line_surface_projector projector_;
    edge_line_work work_;
    superseded_lines superseded_;
    int sweep_ = 1;
    region_list list_ = region_list::node_spacing;
    // Status code for the nodes of the current line, except those that are on_curve. run sets it
    // together with list_, so it tells which list placed a node.
    int32_t mark_ = ratio_line_mark;
};

// The line's bounds, reduced intervals, edges, end nodes and
// line position table; false when the record is skipped.
bool edge_line_pass::find_geometry(const std::array<int32_t, spacing_record_fields>& fields, line_geometry& g,
                                   bool is_ratio_line) {
    part_index_space& space = ctx_.lists.space;
    std::copy_n(fields.begin(), region_bound_count, g.reduced.begin());
    if (flat_) g.reduced[2] = g.reduced[5] = 1;
    // region_bounds_to_full works in place: it takes the reduced bounds from the index space and
    // leaves the full ones there. The reduced bounds live on in g.reduced.
    space.region_bounds = g.reduced;
    if (region_bounds_to_full(ctx_.io, space) != 0) return false;
    const region_bound_block full = space.region_bounds;

    // A line has extent in exactly one direction.
    const int dims = flat_ ? 2 : 3;
    int extents = 0;
    for (int d = 0; d < dims; ++d) {
        const auto lo = static_cast<std::size_t>(d);
        if (g.reduced[lo + 3] < g.reduced[lo]) return false;
        if (g.reduced[lo + 3] > g.reduced[lo]) {
            ++extents;
            g.d = d;
        }
    }
    if (extents != 1) return false;
    const auto d = static_cast<std::size_t>(g.d);
    g.nred = g.reduced[d + 3] - g.reduced[d] + 1;
    // The bounds differ in this direction, so nred is at least 2 and the test picks out a ratio
    // line of a single reduced interval. Such a line is handled only when the skip threshold is
    // not 0.
    if (is_ratio_line && g.nred <= 2 && ctx_.lists.lists.region_skip_threshold == 0) return false;

    // Looks up the edge attribute of each reduced interval at its starting node, so nred = 4 gives
    // three lookups. One interval without the attribute rules out the whole line. The direction
    // argument counts from 1, unlike g.d.
    for (int32_t m = 1; m <= g.nred - 1; ++m) {
        std::array<int32_t, 3> start{g.reduced[0], g.reduced[1], flat_ ? 1 : g.reduced[2]};
        start[d] += m - 1;
        int32_t code = 0;
        if (ctx_.attributes.edge_attribute_set(g.d + 1, start[0], start[1], start[2], code) != 1) return false;
    }

    for (int e = 0; e < dims; ++e) {
        const auto lo = static_cast<std::size_t>(e);
        // This range check has to come before the first use of status(), which indexes the node
        // arrays without any check of its own.
        if (full[lo] < 1 || full[lo + 3] > count(e)) return false;
        g.first[lo] = full[lo];
        g.last[lo] = full[lo + 3];
    }
    if (flat_) g.first[2] = g.last[2] = 1;
    for (const full_node& end : {g.first, g.last}) {
        if (status_is_dead(status(end))) {
            warn_uninitialized(end);
            return false;
        }
    }

    // The full index of every reduced node must rise along the line (no
    // block break inside it).
    const index_map& map = space.reduced_index_maps[d];
    // T numbers the corner points along the line. With order 2 and reduced nodes at full indices
    // 1, 5 and 11, T becomes 1, 3, 6, which gives 6 corner points and 11 full nodes.
    g.T[0] = 1;
    g.full[0] = full[d];
    for (int32_t m = 2; m <= g.nred; ++m) {
        const int32_t f = map[from_one(g.reduced[d] + m - 1)];
        // Each step must be a whole number of elements, otherwise the corner nodes could not be
        // found at every order_-th full index, as all later steps assume. The upper limit keeps
        // the index inside the node arrays.
        if (f <= g.full[from_one(m - 1)] || f > count(g.d) || (f - g.full[from_one(m - 1)]) % order_ != 0) return false;
        g.full[from_one(m)] = f;
        g.T[from_one(m)] = g.T[from_one(m - 1)] + (f - g.full[from_one(m - 1)]) / order_;
    }
    g.points = g.T[from_one(g.nred)];
    g.nodes = g.full[from_one(g.nred)] - g.full[0] + 1;
    if (g.points < 2 || g.points > work_.point_capacity() || g.nodes > work_.node_capacity()) return false;

    // Only interior corner nodes are tested. The end nodes may be fixed, because handle puts fixed
    // ends back exactly as they were.
    for (int32_t q = 2; q <= g.points - 1; ++q) {
        if (blocks_spacing(status(g.node_at_full(g.full[0] + (q - 1) * order_)))) return false;
    }
    return true;
}

// Reduced nodes without a position get one between the live reduced
// nodes around them, linear in the reduced index.
void edge_line_pass::fill_gaps(const line_geometry& g) {
    // The first and last reduced nodes are live by the checks in find_geometry, so every gap has a
    // live node on both sides. It runs before any conversion, so the interpolation is linear in
    // the part's own coordinates, angles included.
    int32_t gap = 0;
    for (int32_t m = 2; m <= g.nred; ++m) {
        if (status_is_dead(status(g.reduced_node(m)))) {
            ++gap;
            continue;
        }
        if (gap == 0) continue;
        float xl, yl, zl, xb, yb, zb;
        load(g.reduced_node(m), xl, yl, zl);
        load(g.reduced_node(m - gap - 1), xb, yb, zb);
        for (int32_t l = 1; l <= gap; ++l) {
            // l counts back from the live node m, and f is the weight of the node before the gap.
            // For a gap of 2 between x = 0 and x = 3, l = 1 gives f = 1/3 and x = 2, then l = 2
            // gives f = 2/3 and x = 1.
            const float f = static_cast<float>(l) / static_cast<float>(gap + 1);
            const full_node n = g.reduced_node(m - l);
            store(n, (1.0F - f) * xl + f * xb, (1.0F - f) * yl + f * yb, (1.0F - f) * zl + f * zb);
            if (status(n) != node_status::on_curve) status(n) = mark_;
        }
        gap = 0;
    }
}

// The line points from the node arrays; reduced nodes onto
// their surfaces, the corner nodes between them filled straight (or taken
// as they stand after a curve command placed them).
void edge_line_pass::gather(const line_geometry& g) {
    real_words X = work_.x(), Y = work_.y(), Z = work_.z();
    auto take = [&](int32_t q, const full_node& n) {
        float x, y, z;
        load(n, x, y, z);
        X.set(from_one(q), x);
        Y.set(from_one(q), y);
        Z.set(from_one(q), z);
        work_.status_words[from_one(q)] = status(n);
    };
    take(1, g.first);
    // All interior reduced nodes are taken and projected before the corner nodes between them are
    // filled, because that fill interpolates from the projected positions.
    for (int32_t m = 2; m <= g.nred - 1; ++m) {
        const int32_t q = g.T[from_one(m)];
        take(q, g.reduced_node(m));
        if (!projector_.is_active()) continue;
        if (projector_.collect(g.reduced_node(m), g.reduced_node(m - 1), g.reduced_node(m + 1)) < 1) continue;
        part_node_arrays line = work_.as_node_arrays(g.points);
        std::array<float, 3> saved{};
        const grid_line point = node_line({q, 1, 1}, 1, 0);
        const std::span<float> kept(saved.data(), static_cast<std::size_t>(angle_words_));
        // The point is made Cartesian in place for the projector and turned back afterwards, so
        // the whole work line stays in part coordinates until to_cartesian. The conversion acts on
        // the storage that X, Y and Z view, so the reads below already see Cartesian values.
        if (line_to_cartesian(kind_, line, point, kept) != coordinate_status::ok) continue;
        float x = X[from_one(q)], y = Y[from_one(q)], z = Z[from_one(q)];
        projector_.project(x, y, z, projection_stage::gather, g.reduced_node(m));
        X.set(from_one(q), x);
        Y.set(from_one(q), y);
        Z.set(from_one(q), z);
        (void)line_from_cartesian(kind_, line, point, kept, ctx_.zero_tolerance);
    }
    take(g.points, g.last);

    for (int32_t m = 2; m <= g.nred; ++m) {
        const int32_t q0 = g.T[from_one(m - 1)];
        const int32_t q1 = g.T[from_one(m)];
        if (q1 - q0 < 2) continue;
        // The status of the first corner node after q0 decides for the whole interval whether
        // stored positions are kept or replaced by a straight fill.
        const bool on_curve = status(g.node_at_full(g.full[from_one(m - 1)] + order_)) == node_status::on_curve;
        for (int32_t q = q0 + 1; q <= q1 - 1; ++q) {
            const full_node n = g.node_at_full(g.full[0] + (q - 1) * order_);
            work_.status_words[from_one(q)] = status(n);
            if (on_curve) {
                float x, y, z;
                load(n, x, y, z);
                X.set(from_one(q), x);
                Y.set(from_one(q), y);
                Z.set(from_one(q), z);
                continue;
            }
            const float f = static_cast<float>(q - q0) / static_cast<float>(q1 - q0);
            X.set(from_one(q), (1.0F - f) * X[from_one(q0)] + f * X[from_one(q1)]);
            Y.set(from_one(q), (1.0F - f) * Y[from_one(q0)] + f * Y[from_one(q1)]);
            Z.set(from_one(q), (1.0F - f) * Z[from_one(q0)] + f * Z[from_one(q1)]);
        }
    }
}

// The line points to Cartesian, their part coordinates saved in
// the line store at their place along the line; the end nodes take their
// Cartesian form and the line mark.
void edge_line_pass::to_cartesian(const line_geometry& g) {
    part_node_arrays line = work_.as_node_arrays(g.points);
    // Saves the coordinates of each corner before they are overwritten. The mid-side slots stay
    // empty here and are filled by the routines that move those nodes.
    for (int32_t q = 1; q <= g.points; ++q) {
        (void)line_to_cartesian(kind_, line, node_line({q, 1, 1}, 1, 0), saved_at((q - 1) * order_));
    }
    real_words X = work_.x(), Y = work_.y(), Z = work_.z();
    // From here on the end nodes are Cartesian in the node arrays while the interior nodes are
    // still in part coordinates. move_mid_side_nodes and abandon_ends both depend on this mixed
    // state.
    store(g.first, X[0], Y[0], Z[0]);
    store(g.last, X[from_one(g.points)], Y[from_one(g.points)], Z[from_one(g.points)]);
    for (const full_node& end : {g.first, g.last}) {
        if (status(end) != node_status::on_curve) status(end) = mark_;
    }
}

// An abandoned line's end nodes go back to the part's coordinates.
void edge_line_pass::abandon_ends(const line_geometry& g) {
    // A Cartesian part had no end node converted, so there is nothing to undo. Otherwise the two
    // ends are enough, because the iteration changes the work arrays and the interior nodes have
    // not been written back yet.
    if (!is_curvilinear()) return;
    (void)line_from_cartesian(kind_, nodes_, node_line(g.first, 1, g.d), saved_at(0), ctx_.zero_tolerance);
    (void)line_from_cartesian(kind_, nodes_, node_line(g.last, 1, g.d), saved_at(g.nodes - 1), ctx_.zero_tolerance);
}

// Each mid-side node moves by the mean displacement of its two
// corner nodes, in Cartesian form.
void edge_line_pass::move_mid_side_nodes(const line_geometry& g) {
    real_words X = work_.x(), Y = work_.y(), Z = work_.z();
    // Old Cartesian position of corner q: the end nodes are Cartesian already.
    auto old_corner = [&](int32_t q, float& x, float& y, float& z) {
        load(g.node_at_full(g.full[0] + (q - 1) * order_), x, y, z);
        // Converting an end node here would apply the transformation a second time.
        if (q == 1 || q == g.points) return;
        if (kind_ == part_coordinate_kind::cylindrical) cylindrical_to_cartesian(x, y);
        if (kind_ == part_coordinate_kind::spherical) spherical_to_cartesian(x, y, z);
    };
    // The old corner positions come from the node arrays and the new ones from the work line, so
    // this must run before handle stores the new corners. If one corner moved by 0 and the other
    // by 0.4, the nodes between them move by 0.2.
    for (int32_t q = 2; q <= g.points; ++q) {
        float ax, ay, az, bx, by, bz;
        old_corner(q - 1, ax, ay, az);
        old_corner(q, bx, by, bz);
        const float dx = ((X[from_one(q - 1)] - ax) + (X[from_one(q)] - bx)) / 2.0F;
        const float dy = ((Y[from_one(q - 1)] - ay) + (Y[from_one(q)] - by)) / 2.0F;
        const float dz = ((Z[from_one(q - 1)] - az) + (Z[from_one(q)] - bz)) / 2.0F;
        for (int32_t s = 1; s <= order_ - 1; ++s) {
            // Offset from the start of the line, counted from 0. With order 2, q = 3 and s = 1 it
            // is 3, halfway between corner 2 at offset 2 and corner 3 at offset 4.
            const int32_t f = (q - 2) * order_ + s;
            const full_node n = g.node_at_full(g.full[0] + f);
            if (is_curvilinear()) {
                if (status(n) <= node_status::dead_last) continue;
                (void)line_to_cartesian(kind_, nodes_, node_line(n, 1, g.d), saved_at(f));
            }
            float x, y, z;
            load(n, x, y, z);
            store(n, x + dx, y + dy, z + dz);
        }
    }
}

// The two-dimensional mid-side nodes: evenly between the new corner nodes.
void edge_line_pass::place_mid_side_nodes_2d(const line_geometry& g) {
    real_words X = work_.x(), Y = work_.y();
    for (int32_t q = 2; q <= g.points; ++q) {
        for (int32_t s = 1; s <= order_ - 1; ++s) {
            const int32_t f = (q - 2) * order_ + s;
            const full_node n = g.node_at_full(g.full[0] + f);
            // The Cartesian position this conversion produces is overwritten just below. The call
            // is needed for its other result, the saved part coordinates that the conversion back
            // of the whole line reads.
            if (is_curvilinear()) {
                if (status(n) <= node_status::dead_last) continue;
                (void)line_to_cartesian(kind_, nodes_, node_line(n, 1, g.d), saved_at(f));
            }
            const float t = static_cast<float>(s) / static_cast<float>(order_);
            store(n, (1.0F - t) * X[from_one(q - 1)] + t * X[from_one(q)], (1.0F - t) * Y[from_one(q - 1)] + t * Y[from_one(q)], 0.0F);
        }
    }
}

// Every node of each reduced interval onto the surfaces that hold
// both ends of the interval.
void edge_line_pass::project_line(const line_geometry& g) {
    if (!projector_.is_active()) return;
    for (int32_t m = 2; m <= g.nred; ++m) {
        if (projector_.collect(g.reduced_node(m - 1), g.reduced_node(m), g.reduced_node(m)) < 1) continue;
        // Both ends are included, so a reduced node shared by two intervals is projected for each
        // of them. All nodes of the line must be Cartesian at this point, which is why the
        // conversion back to part coordinates comes afterwards.
        for (int32_t f = g.full[from_one(m - 1)]; f <= g.full[from_one(m)]; ++f) {
            const full_node n = g.node_at_full(f);
            float x, y, z;
            load(n, x, y, z);
            projector_.project(x, y, z, projection_stage::settle, n);
            store(n, x, y, z);
        }
    }
}

line_outcome edge_line_pass::handle(const std::array<int32_t, spacing_record_fields>& fields) {
    line_spacing spacing;
    if (!decode_spacing(list_, fields, spacing)) return line_outcome::skipped;
    line_geometry g;
    if (!find_geometry(fields, g, spacing.law == spacing_law::ratio)) return line_outcome::skipped;

    fill_gaps(g);
    struct fixed_end {
        full_node node;
        float x = 0, y = 0, z = 0;
    };
    std::array<fixed_end, 2> fixed_ends{};
    int fixed_count = 0;
    // Fixed ends are noted before to_cartesian, which overwrites both their coordinates and their
    // status.
    for (const full_node& end : {g.first, g.last}) {
        if (status(end) != node_status::fixed) continue;
        fixed_end& e = fixed_ends[static_cast<std::size_t>(fixed_count++)];
        e.node = end;
        load(end, e.x, e.y, e.z);
    }
    // Sets the stored ratio of every reduced interval of the line to -1, also when the line is
    // abandoned later. An interval outside the tables is passed over, since write then does
    // nothing.
    for (int32_t m = 1; m <= g.nred - 1; ++m) {
        std::array<int32_t, 3> r{g.reduced[0], g.reduced[1], flat_ ? 1 : g.reduced[2]};
        r[static_cast<std::size_t>(g.d)] += m - 1;
        ratios_.write(g.d, r[0], r[1], r[2], -1.0F);
    }

    projector_.reset_warnings();
    gather(g);
    if (is_curvilinear()) to_cartesian(g);

    // The spacing laws and the iteration run silently in both sweeps. Warnings that must appear
    // meanwhile lift the flag themselves.
    quiet() = 1;
    std::span<double> P(work_.targets);
    int32_t direction = 1;
    auto uniform = [&] {
        // Five points get targets 0, 0.25, 0.5, 0.75 and 1. find_geometry guarantees at least two
        // points, so the divisor is never 0.
        for (int32_t q = 1; q <= g.points; ++q) {
            P[from_one(q)] = static_cast<double>(q - 1) / static_cast<double>(g.points - 1);
        }
    };
    switch (spacing.law) {
    case spacing_law::ratio: progression_position(P, 1, g.points, spacing.ratio, direction); break;
    case spacing_law::first_or_last_thickness:
    // No targets are set for the thickness laws; spacing_iteration receives the thicknesses
    // through the spacing argument.
    case spacing_law::both_thicknesses: break;
    case spacing_law::double_ratio: {
        const double_ratio_status s = double_ratio_spacing(P, g.points, spacing.first_ratio, spacing.second_ratio);
        if (s == double_ratio_status::done) break;
        // Comes before the ratios are replaced by 1, so that the message shows the ones the record
        // gave. A result that is neither done nor refused is reported too, but keeps its computed
        // targets.
        warn_double_ratio(g.points, spacing);
        // Ratios the line cannot take would collapse its elements in the
        // corrections: a refused line is spaced uniformly instead.
        if (s == double_ratio_status::refused) {
            uniform();
            spacing.first_ratio = spacing.second_ratio = 1.0F;
        }
        break;
    }
    case spacing_law::density_function:
        uniform();
        // The targets start out uniform before the density function is applied to them. On failure
        // only the end nodes need undoing, and run resets the quiet flag.
        if (density_function_positions(ctx_.density_functions, spacing.function_number, P, g.points,
                                       density_mode::positions) != density_status::done) {
            abandon_ends(g);
            return line_outcome::abandoned;
        }
        break;
    }

    spacing_line line;
    line.point_count = g.points;
    line.reduced_positions = std::span<const int32_t>(g.T.data(), static_cast<std::size_t>(g.nred));
    line.reduced_full_indices = std::span<const int32_t>(g.full.data(), static_cast<std::size_t>(g.nred));
    line.first_node = g.first;
    line.direction = g.d;
    line.element_order = order_;
    line.two_dimensional = flat_;
    if (spacing_iteration(work_, line, spacing, direction, limits_, projector_, ctx_.density_functions) ==
        spacing_result::zoning_failure) {
        // Lifts the quiet flag whichever sweep is running, so this warning is not held back in the
        // first one.
        quiet() = 0;
        warn_zoning(g);
        abandon_ends(g);
        return line_outcome::abandoned;
    }

    if (order_ > 1 && !flat_) move_mid_side_nodes(g);
    real_words X = work_.x(), Y = work_.y(), Z = work_.z();
    // The end nodes are left out because they already stand in the node arrays in Cartesian form.
    for (int32_t q = 2; q <= g.points - 1; ++q) {
        store(g.node_at_full(g.full[0] + (q - 1) * order_), X[from_one(q)], Y[from_one(q)], Z[from_one(q)]);
    }
    if (order_ > 1 && flat_) place_mid_side_nodes_2d(g);
    // The final projection follows the rule of the sweep again, so what it reports is held back in
    // the first sweep only.
    quiet() = sweep_quiet();

    if (!flat_) project_line(g);
    if (is_curvilinear()) {
        (void)line_from_cartesian(kind_, nodes_, node_line(g.first, g.nodes, g.d),
                                  std::span<const float>(work_.line_store)
                                      .first(static_cast<std::size_t>(g.nodes * angle_words_)),
                                  ctx_.zero_tolerance);
    }
    // Marks mid-side nodes as well as corner nodes. Nodes on a curve keep their code, which gather
    // tests in later passes over the line to leave them in place.
    for (int32_t f = g.full[0] + 1; f <= g.full[from_one(g.nred)] - 1; ++f) {
        int32_t& code = status(g.node_at_full(f));
        if (code != node_status::on_curve) code = mark_;
    }
    // This comes last because projection and conversion may have changed the ends. Writing the
    // saved values back keeps a fixed node exactly where it was, without rounding from the round
    // trip through Cartesian form.
    for (int e = 0; e < fixed_count; ++e) {
        const fixed_end& end = fixed_ends[static_cast<std::size_t>(e)];
        store(end.node, end.x, end.y, end.z);
        status(end.node) = node_status::fixed;
    }

    // Mid-edge nodes around the line go back to 0 for the quadratic placement.
    const node_flag_settings flags{order_, ctx_.lists.lists.region_skip_threshold};
    // The box covers the interior of the line only, with offsets of -1 and +1 across it and 0
    // along it. For a line along j at i = 4 from j = 1 to 9, j runs from 2 to 8 with one neighbour
    // on either side of i = 4.
    std::array<int32_t, 3> lo{g.first[0], g.first[1], g.first[2]};
    std::array<int32_t, 3> hi = lo;
    std::array<int32_t, 3> dlo{-1, -1, -1};
    std::array<int32_t, 3> dhi{1, 1, 1};
    const auto d = static_cast<std::size_t>(g.d);
    lo[d] = g.first[d] + 1;
    hi[d] = g.last[d] - 1;
    dlo[d] = dhi[d] = 0;
    if (flat_) {
        reset_region_node_flags_2d(flags, nodes_.status, nodes_.ni, nodes_.nj, 0, lo[0], dlo[0], lo[1], dlo[1], hi[0],
                                   dhi[0], hi[1], dhi[1]);
    } else {
        reset_region_node_flags(flags, nodes_.status, nodes_.ni, nodes_.nj, nodes_.nk, 0, lo[0], dlo[0], lo[1],
                                dlo[1], lo[2], dlo[2], hi[0], dhi[0], hi[1], dhi[1], hi[2], dhi[2]);
    }
    return line_outcome::completed;
}

// Obeys the quiet flag of the sweep, so an end node that is placed during the first sweep is never
// reported.
void edge_line_pass::warn_uninitialized(const full_node& n) {
    std::string text = " warning - node i=" + run::format_integer(n[0], 5) + ", j=" + run::format_integer(n[1], 5);
    if (!flat_) text += ", k=" + run::format_integer(n[2], 5);
    text += " not initialized";
    run::write_message(ctx_.io, text);
    run::write_message(ctx_.io, "  relative spacing (RES,DRS) ending here will be ignored");
}

void edge_line_pass::warn_zoning(const line_geometry& g) {
    const auto d = static_cast<std::size_t>(g.d);
    std::string text = " warning - ";
    text += direction_letters[d];
    text += "-edge starting at ";
    bool first_fixed = true;
    // Names the indices that stay constant along the line, two in three dimensions and one in two
    // dimensions, with a comma only before the second.
    for (std::size_t e = 0; e < (flat_ ? 2U : 3U); ++e) {
        if (e == d) continue;
        if (!first_fixed) text += ", ";
        text += direction_letters[e];
        text += '=';
        text += run::format_integer(g.first[e], 5);
        first_fixed = false;
    }
    run::write_message(ctx_.io, text);
    std::string range = "           and ranging from ";
    range += direction_letters[d];
    range += '=';
    range += run::format_integer(g.first[d], 5);
    range += " to ";
    range += run::format_integer(g.last[d], 5);
    run::write_message(ctx_.io, range);
    run::write_message(ctx_.io, "           cannot be zoned using specified thickness");
}

// Shown in the second sweep only, so that each line reports once.
void edge_line_pass::warn_double_ratio(int32_t points, const line_spacing& spacing) {
    // Called while handle keeps messages off, so it switches them on for its own two lines and
    // then off again for the iteration that follows.
    if (sweep_ != 2) return;
    char first[32];
    char second[32];
    std::snprintf(first, sizeof first, "%13.5E", static_cast<double>(spacing.first_ratio));
    std::snprintf(second, sizeof second, "%13.5E", static_cast<double>(spacing.second_ratio));
    quiet() = 0;
    run::write_message(ctx_.io,
                       " warning - trying to distribute " + run::format_integer(points, 5) + " nodes with DRS,");
    run::write_message(ctx_.io, std::string(" ") + "  Double Relative Spacing ratios " + first + " and " + second);
    quiet() = 1;
}

bool arrays_hold_part(const part_node_arrays& nodes, bool two_dimensional) {
    if (nodes.ni < 1 || nodes.nj < 1 || nodes.nk < 1 || (two_dimensional && nodes.nk != 1)) return false;
    // The product is formed in 64 bits: a part of 2000 nodes in each direction has 8 000 000 000,
    // more than a 32-bit integer holds.
    const int64_t total = int64_t{nodes.ni} * nodes.nj * nodes.nk;
    auto holds = [&](std::size_t size) { return static_cast<int64_t>(size) >= total; };
    return holds(nodes.x.size()) && holds(nodes.y.size()) && holds(nodes.status.size()) &&
           (two_dimensional || holds(nodes.z.size()));
}

}  // namespace

// Indices count from 1 and i runs fastest. With nri = 4 and nrj = 3, entry (2, 3, 2) is at 1 + 4 *
// (2 + 3 * 1) = 21. When the index is out of range or the section is too short or empty, the
// result is false and value is left as it was.
bool edge_spacing_ratio_tables::read(int d, int32_t ri, int32_t rj, int32_t rk, float& value) const {
    if (d < 0 || d > 2 || ri < 1 || rj < 1 || rk < 1 || ri > nri || rj > nrj || rk > nrk) return false;
    const int64_t n = (ri - 1) + int64_t{nri} * ((rj - 1) + int64_t{nrj} * (rk - 1));
    const real_words& section = sections[static_cast<std::size_t>(d)];
    if (n >= static_cast<int64_t>(section.size())) return false;
    value = section[static_cast<std::size_t>(n)];
    return true;
}

// Uses read for its range checks, so an entry can be written exactly when it can be read. The old
// value is discarded.
bool edge_spacing_ratio_tables::write(int d, int32_t ri, int32_t rj, int32_t rk, float value) {
    float old = 0.0F;
    if (!read(d, ri, rj, rk, old)) return false;
    const int64_t n = (ri - 1) + int64_t{nri} * ((rj - 1) + int64_t{nrj} * (rk - 1));
    sections[static_cast<std::size_t>(d)].set(static_cast<std::size_t>(n), value);
    return true;
}

edge_spacing_ratio_tables edge_spacing_ratios_of(run::work_space& ws, const part_index_space& space,
                                                 int section_count) {
    edge_spacing_ratio_tables tables;
    tables.nri = std::max(space.reduced_index_counts[0], 1);
    tables.nrj = std::max(space.reduced_index_counts[1], 1);
    tables.nrk = std::max(space.reduced_index_counts[2], 1);
    const int64_t n = int64_t{tables.nri} * tables.nrj * tables.nrk;
    std::span<int32_t> slot = ws.array(run::ws_slot::edge_ratios);
    for (int d = 0; d < std::clamp(section_count, 0, 3); ++d) {
        // A section that does not fit whole is left empty, and so are those after it; read and
        // write then return false for them. With 24 entries a section and 60 words in the slot,
        // the first two directions get a table and the third does not.
        if ((d + 1) * n > static_cast<int64_t>(slot.size())) break;
        tables.sections[static_cast<std::size_t>(d)] =
            real_words(slot.subspan(static_cast<std::size_t>(d * n), static_cast<std::size_t>(n)));
    }
    return tables;
}

// The sizes are checked once here because the pass computes node positions without testing them
// against the array lengths.
edge_pass_status distribute_edge_nodes(const edge_distribution_context& ctx, part_node_arrays& nodes,
                                       edge_spacing_ratio_tables& ratios) {
    if (!arrays_hold_part(nodes, false)) return edge_pass_status::arrays_too_short;
    edge_line_pass pass(ctx, nodes, ratios, false);
    return pass.run();
}

// Takes only a part with nk = 1 and needs no z array. The caller's arrays and tables are held by
// reference for the duration of the run.
edge_pass_status distribute_edge_nodes_2d(const edge_distribution_context& ctx, part_node_arrays& nodes,
                                          edge_spacing_ratio_tables& ratios) {
    if (!arrays_hold_part(nodes, true)) return edge_pass_status::arrays_too_short;
    edge_line_pass pass(ctx, nodes, ratios, true);
    return pass.run();
}

}  // namespace hf::part
