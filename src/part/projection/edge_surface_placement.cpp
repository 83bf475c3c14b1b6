// The pass that places edge nodes on their surfaces and the projection of
// the mid-side nodes of quadratic edges.
#include "part/projection/edge_surface_placement.h"

#include <algorithm>
#include <cmath>

#include "part/projection/corner_intersection_pass.h"
#include "part/projection/edge_surface_kernels.h"

namespace hf::part {
namespace {

using geometry::point3;

// Moves the nodes between the ends of grid edges onto the surfaces whose regions contain those
// edges. for_each_edge turns reduced edges into full bounds and hands them to a visitor; one
// visitor places vertex nodes through a kernel chosen by surface count, status and spacing ratio,
// another handles the mid-side nodes of quadratic parts. Nodes projected one at a time are
// converted to Cartesian coordinates, projected and converted back with the same store. The last
// functions wrap this work, and the geometry solvers, as callbacks that hold ctx by reference.
struct edge_site {
    int d = 0;  // direction 0 i, 1 j, 2 k
    // Reduced indices of the lower end; the upper end is one reduced step further along d.
    std::array<int32_t, 3> r{};
    // Full indices, lower end in 0 to 2 and upper end in 3 to 5, so the two halves differ in
    // direction d alone.
    edge_bounds e{};
};

// Calls visit for every live edge of the reduced index space whose full
// bounds exist and span at least 2.
template <class Visit>
void for_each_edge(projection_pass& pass, Visit visit) {
    for (int d = 0; d < 3; ++d) {
        // An edge runs from one reduced index to the next, so its own direction has one start
        // fewer: 5 reduced i-indices give i-edges starting at 1 to 4.
        const int32_t nri = pass.reduced_count(0) - (d == 0 ? 1 : 0);
        const int32_t nrj = pass.reduced_count(1) - (d == 1 ? 1 : 0);
        const int32_t nrk = pass.reduced_count(2) - (d == 2 ? 1 : 0);
        for (int32_t ri = 1; ri <= nri; ++ri) {
            for (int32_t rj = 1; rj <= nrj; ++rj) {
                for (int32_t rk = 1; rk <= nrk; ++rk) {
                    int32_t code = 0;
                    if (pass.attributes().edge_attribute_set(d + 1, ri, rj, rk, code) == 0) continue;
                    edge_site s{d, {ri, rj, rk}, {}};
                    for (int q = 0; q < 3; ++q) {
                        const std::size_t Q = static_cast<std::size_t>(q);
                        s.e[Q] = pass.full_index(q, s.r[Q]);
                        s.e[Q + 3] = pass.full_index(q, s.r[Q] + (q == d ? 1 : 0));
                    }
                    bool usable = true;
                    // full_index answers 0 for a reduced index outside the map, and a single zero
                    // bound rules the edge out.
                    for (int32_t v : s.e) usable = usable && v != 0;
                    const std::size_t D = static_cast<std::size_t>(d);
                    // With a smaller span there is no node between the ends: bounds 5 and 6 are
                    // passed over, while 5 and 7 leave node 6.
                    if (!usable || s.e[D + 3] - s.e[D] < 2) continue;
                    visit(s);
                }
            }
        }
    }
}

std::array<int32_t, 3> start_of(const edge_bounds& e) { return {e[0], e[1], e[2]}; }
std::array<int32_t, 3> end_of(const edge_bounds& e) { return {e[3], e[4], e[5]}; }

}  // namespace

// The surfaces are gathered once for the whole edge, because a region that holds both ends holds
// every node between them. Without a surface the nodes stay where they are.
void project_edge_vertex_nodes(projection_pass& pass, const region_bound_block& edge) {
    surface_candidate_table table;
    const int32_t count = pass.gather_surfaces(start_of(edge), end_of(edge), table);
    if (count == 0) return;
    // Finds the first direction in which the bounds grow. The search stops at 2 without testing
    // it, so an edge with no extent in i or j is taken as a k-edge.
    int d = 0;
    while (d < 2 && edge[static_cast<std::size_t>(d) + 3] <= edge[static_cast<std::size_t>(d)]) ++d;
    const std::size_t D = static_cast<std::size_t>(d);
    const int32_t o = pass.element_order();
    int32_t warnings = 0;
    // Both ends are left out, and the step of o passes over mid-side nodes: with o = 2 and bounds
    // 1 to 7, f takes 3 and 5.
    for (int32_t f = edge[D] + o; f <= edge[D + 3] - o; f += o) {
        std::array<int32_t, 3> q = start_of(edge);
        q[D] = f;
        std::array<float, 3> store{};
        geometry::point3 p = pass.to_cartesian(q[0], q[1], q[2], store);
        // The node handed to the solvers is counted in vertices: full index 5 stays 5 for o = 1
        // and becomes 3 for o = 2.
        const geometry::projection_node node{(q[0] - 1) / o + 1, (q[1] - 1) / o + 1, (q[2] - 1) / o + 1};
        project_to_gathered_surfaces(pass, p, table, count, 1, node, warnings);
        pass.from_cartesian(q[0], q[1], q[2], p, store);
    }
}

void project_face_line_nodes(projection_pass& pass, const region_bound_block& r) {
    const int32_t o = pass.element_order();
    // Per edge direction d: the fixed direction of the face and the
    // direction whose interior lines are walked.
    for (int d = 0; d < 3; ++d) {
        const std::size_t D = static_cast<std::size_t>(d);
        // A direction without extent has no edges in the region, so a face is worked through in
        // its two running directions.
        if (r[D] == r[D + 3]) continue;
        const int a = d == 2 ? 0 : 2;  // the normal tested first: k for i- and j-edges, i for k-edges
        const int b = d == 0 ? 1 : d == 1 ? 0 : 1;
        const bool normal_to_a = r[static_cast<std::size_t>(a)] == r[static_cast<std::size_t>(a) + 3];
        // In every case d, fixed and walked are three different directions. For i-edges, a region
        // flat in k gives fixed = 2 and walked = 1; otherwise fixed = 1 and walked = 2. The second
        // choice is not tested for flatness, which is why the lower bound r[F] selects the plane.
        const int fixed = normal_to_a ? a : (d == 2 ? 1 : d == 0 ? 1 : 0);
        const int walked = normal_to_a ? b : a;
        const std::size_t F = static_cast<std::size_t>(fixed), W = static_cast<std::size_t>(walked);
        const int32_t ff = pass.full_index(fixed, r[F]);
        if (ff == 0) continue;
        for (int32_t rd = r[D]; rd <= r[D + 3] - 1; ++rd) {
            const int32_t f1 = pass.full_index(d, rd), f2 = pass.full_index(d, rd + 1);
            if (f1 == 0 || f2 == 0 || f2 - f1 < 2) continue;
            for (int32_t rw = r[W] + 1; rw <= r[W + 3] - 1; ++rw) {
                std::array<int32_t, 3> red{};
                red[D] = rd;
                red[F] = r[F];
                red[W] = rw;
                int32_t code = 0;
                if (pass.attributes().edge_attribute_set(d + 1, red[0], red[1], red[2], code) == 0) continue;
                const int32_t fw = pass.full_index(walked, rw);
                if (fw == 0) continue;
                region_bound_block e{};
                e[F] = e[F + 3] = ff;
                e[W] = e[W + 3] = fw;
                e[D] = f1;
                e[D + 3] = f2;
                std::array<int32_t, 3> first = start_of(e);
                // The first vertex after the start speaks for the whole edge. If the span equals
                // o, this is already the end node, and project_edge_vertex_nodes then finds
                // nothing to move.
                first[D] += o;
                const int32_t s = pass.status(first[0], first[1], first[2]);
                if (status_is_dead(pass.status(e[0], e[1], e[2])) || status_is_dead(pass.status(e[3], e[4], e[5])) ||
                    s == node_status::fixed || s <= node_status::marked_offset) {
                    continue;
                }
                project_edge_vertex_nodes(pass, e);
            }
        }
    }
}

void place_edges_on_surfaces(const end_of_part_pass_context& ctx, const edge_spacing_ratio_tables& ratios) {
    projection_pass pass(ctx);
    if (pass.records().empty()) return;
    const int32_t o = pass.element_order();
    // One table serves all edges; gather_surfaces clears it before each filling.
    surface_candidate_table table;
    for_each_edge(pass, [&](const edge_site& s) {
        const std::size_t D = static_cast<std::size_t>(s.d);
        const std::array<int32_t, 3> a = start_of(s.e), b = end_of(s.e);
        std::array<int32_t, 3> first = a;
        first[D] += o;
        if (status_is_dead(pass.status(a[0], a[1], a[2])) || status_is_dead(pass.status(b[0], b[1], b[2]))) return;
        const int32_t fs = pass.status(first[0], first[1], first[2]);
        if (!(fs >= node_status::interpolated || fs == node_status::on_curve || fs == node_status::on_surface)) return;
        float ratio = 0.0f;
        // An edge whose ratio cannot be read is treated like one with ratio 0.
        if (!ratios.read(s.d, s.r[0], s.r[1], s.r[2], ratio)) ratio = 0.0f;
        // Leaving here also passes over the mid-edge reset at the end of the visitor.
        if (ratio == -1.0f) return;
        // These nodes are projected one by one from their present positions. The branch has to
        // gather its own surfaces, because the table is filled only when the next condition is
        // evaluated.
        if ((ratio == 0.0f) && pass.state().lists.region_skip_threshold > 0 && fs == node_status::interpolated) {
            project_edge_vertex_nodes(pass, s.e);
        } else if (const int32_t n = pass.gather_surfaces(a, b, table); n >= 2) {
            place_edge_on_surface_intersection(pass, s.e, table, n, ratio);
        } else if (n == 1) {
            // The section kernel is tried only in a part that is not curvilinear and when the
            // first node is not on a curve. The order of the tests matters: either exclusion, or a
            // false answer from the section kernel, leads to place_edge_on_surface.
            if (pass.is_curvilinear() || fs == node_status::on_curve ||
                !place_edge_on_surface_section(pass, s.e, table, ratio)) {
                place_edge_on_surface(pass, s.e, table, ratio);
            }
        }
        // The mid-edge reset around the edge's own bounds: one step inwards
        // along it, one outwards across it.
        std::array<int32_t, 6> shift{-1, -1, -1, 1, 1, 1};
        // For an i-edge the shifts become 1, -1, -1 at the lower end and -1, 1, 1 at the upper
        // end.
        shift[D] = 1;
        shift[D + 3] = -1;
        pass.reset_mid_edges(s.e[0], shift[0], s.e[1], shift[1], s.e[2], shift[2], s.e[3], shift[3], s.e[4], shift[4],
                             s.e[5], shift[5]);
    });
}

void project_quadratic_midside_nodes(const end_of_part_pass_context& ctx) {
    projection_pass pass(ctx);
    if (pass.element_order() != 2 || pass.records().empty()) return;
    surface_candidate_table table;
    run::command_io& io = pass.rc().io;
    for_each_edge(pass, [&](const edge_site& s) {
        const std::size_t D = static_cast<std::size_t>(s.d);
        const std::array<int32_t, 3> a = start_of(s.e), b = end_of(s.e);
        std::array<int32_t, 3> next = a;
        // The next vertex along the edge decides for all its mid-side nodes; with a span of 2 it
        // is the upper end itself.
        next[D] += 2;
        const int32_t ns = pass.status(next[0], next[1], next[2]);
        if (status_is_dead(pass.status(a[0], a[1], a[2])) || status_is_dead(pass.status(b[0], b[1], b[2]))) return;
        if (!(ns > node_status::fixed || ns == node_status::on_surface)) return;
        // The first region holding the edge, and the first other surface.
        table.clear();
        int32_t count = 0;
        for (const projection_record& r : pass.records()) {
            bool holds = true;
            for (std::size_t d = 0; d < 3 && holds; ++d) holds = r.bounds[d] <= a[d] && b[d] <= r.bounds[d + 3];
            if (!holds) continue;
            if (count == 0) {
                // The first region that holds the edge fills slot 1 directly, so the order of list
                // 8 decides which surface leads.
                table.entry(1) = r.surface;
                table.count = count = 1;
                continue;
            }
            // Slot 2 is provisional: unless the merge answers 1, count stays 1 and the next
            // holding record overwrites the slot.
            table.entry(2) = r.surface;
            if (merge_surface_candidate(table, pass.rc().ws, 1) == 1) {
                table.count = count = 2;
                break;
            }
        }
        if (count == 0) return;
        // The flag belongs to the shared io, so it is raised only for this edge's projections and
        // put back after the loop. A return added in between would leave it set.
        const int32_t quiet = io.messages.quiet_flag;
        io.messages.quiet_flag = 1;
        int32_t warnings = 0;
        // Mid-side nodes lie at odd distances from the start: bounds 3 to 7 give f = 4 and 6.
        for (int32_t f = a[D] + 1; f < b[D]; f += 2) {
            std::array<int32_t, 3> q = a;
            q[D] = f;
            std::array<float, 3> store{};
            point3 p = pass.to_cartesian(q[0], q[1], q[2], store, node_status::interpolated);
            // The node is named by its full indices here, since a mid-side node has no vertex
            // number. The budget is 15, against 1 for vertex nodes.
            project_to_gathered_surfaces(pass, p, table, count, 15, {q[0], q[1], q[2]}, warnings);
            pass.from_cartesian(q[0], q[1], q[2], p, store, node_status::interpolated);
            pass.status(q[0], q[1], q[2]) = node_status::on_surface;
        }
        io.messages.quiet_flag = quiet == 1 ? 1 : 0;
    });
}

// Both callbacks ignore the node arrays and the float they receive and work through ctx. Each call
// builds its own projection_pass, so list 8 is read afresh and changes made between calls are
// seen.
lin_follow_up_projections lin_projections_of(const end_of_part_pass_context& ctx) {
    lin_follow_up_projections p;
    p.grid_to_surfaces = [&ctx](part_node_arrays&, const region_bound_block& reduced, float) {
        projection_pass pass(ctx);
        if (!pass.records().empty()) project_grid_to_surfaces(pass, reduced);
    };
    p.face_line_nodes = [&ctx](part_node_arrays&, const region_bound_block& reduced, float) {
        projection_pass pass(ctx);
        if (!pass.records().empty()) project_face_line_nodes(pass, reduced);
    };
    return p;
}

surface_projection_services edge_line_projectors_of(const end_of_part_pass_context& ctx) {
    // The contexts are rebuilt at each projection, so accuracy and part number are those in force
    // at the call, not when the services were made. An accuracy of 0 or less is replaced by 1.
    const auto solvers = [&ctx] {
        const float accuracy = ctx.rc.settings.import_options.accuracy_level;
        const geometry::projection_context projection{ctx.rc.ws, ctx.rc.io, 30, ctx.st.revolved_profiles};
        return geometry::intersection_context{projection,
                                              accuracy > 0.0f ? accuracy : 1.0f,
                                              ctx.rc.state.get_state_word(run::state_word::parts_started)};
    };
    surface_projection_services s;
    s.to_surfaces_averaged = [solvers](float& x, float& y, float& z, int32_t passes,
                                       const surface_candidate_table& table, int32_t count) {
        std::array<geometry::surface_entry, surface_candidate_capacity> entries{};
        // The count is capped at the size of the local array, and a count below 1 leaves the point
        // unchanged. Table entries count from 1, array entries from 0.
        const int32_t n = std::min(count, surface_candidate_capacity);
        if (n < 1) return;
        for (int32_t e = 0; e < n; ++e) entries[static_cast<std::size_t>(e)] = entry_of(table.entry(e + 1));
        point3 p{x, y, z};
        (void)geometry::project_to_surfaces_averaged(solvers().projection, p, passes,
                                                     std::span(entries.data(), static_cast<std::size_t>(n)));
        x = p[0], y = p[1], z = p[2];
    };
    s.to_two_surfaces = [solvers](float& x, float& y, float& z, const surface_description& first,
                                  const surface_description& second, int32_t base, float h, int32_t i, int32_t j,
                                  int32_t k, int32_t& warn, int32_t& failure) {
        point3 p{x, y, z};
        int32_t at_edge = 0;
        geometry::project_to_two_surfaces(solvers(), p, entry_of(first), entry_of(second), base, h, {i, j, k}, warn,
                                          at_edge);
        failure = 0;
        x = p[0], y = p[1], z = p[2];
    };
    s.to_three_surfaces = [solvers](float& x, float& y, float& z, const surface_description& first,
                                    const surface_description& second, const surface_description& third, int32_t base,
                                    float h, int32_t i, int32_t j, int32_t k, int32_t& warn) {
        point3 p{x, y, z};
        geometry::project_to_three_surfaces(solvers(), p, entry_of(first), entry_of(second), entry_of(third), base, h,
                                            {i, j, k}, warn);
        x = p[0], y = p[1], z = p[2];
    };
    return s;
}

// Runs the quadratic mid-side pass and nothing else, so a part of element order 1 is left as it
// is.
void project_edges_to_surface_pairs(const end_of_part_pass_context& ctx) { project_quadratic_midside_nodes(ctx); }

}  // namespace hf::part
