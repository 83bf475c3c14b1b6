// The whole-part pass of the sub-block corners onto their surfaces and
// intersections, the blending of a corner's move along its grid lines, and
// the projection of the corners inside one region.
#include "part/projection/corner_intersection_pass.h"

#include <algorithm>
#include <cmath>

#include "part/completion/later_subsystem_passes.h"
#include "part/interpolation/region_node_flags.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::part {
namespace {

using run::distance;

using geometry::point3;

// The budget for a corner on two surfaces; other counts, and the triples below, take the smaller
// one.
constexpr int32_t corner_budget_two = 90;
constexpr int32_t corner_budget_three = 15;
// Eight surfaces give 8 * 7 * 6 / 6 = 56 triples.
constexpr int max_triples = 56;

// Four or more surfaces: the common point of every triple, weighted by how
// close each lies to all the surfaces. Only the last triple may speak.
point3 weighted_triple_point(projection_pass& pass, const point3& p, const surface_candidate_table& table,
                             int32_t count, const geometry::projection_node& node, int32_t& warnings) {
    // A zero-based copy of the candidates, whose own numbering starts at 1.
    std::array<geometry::surface_entry, surface_candidate_capacity> e{};
    for (int32_t n = 0; n < count; ++n) e[static_cast<std::size_t>(n)] = entry_of(table.entry(n + 1));
    run::command_io& io = pass.rc().io;
    // Saved here and put back after the triples, so that the silence ends with this search.
    const int32_t quiet = io.messages.quiet_flag;
    std::array<point3, max_triples> trials{};
    int t = 0;
    for (int32_t a = 0; a < count - 2; ++a) {
        for (int32_t b = a + 1; b < count - 1; ++b) {
            for (int32_t c = b + 1; c < count; ++c) {
                // Silent unless a and b are both at their highest values, which leaves one c. With
                // four surfaces the triples starting at 0 are silent and 1, 2, 3 runs with the
                // caller's own flag.
                io.messages.quiet_flag = a < count - 3 || b < count - 2 ? 1 : quiet;
                // Each trial starts from the corner itself, not from the result of the triple
                // before, so the order of the surfaces does not carry over from trial to trial.
                point3 q = p;
                geometry::project_to_three_surfaces(pass.intersection(), q, e[static_cast<std::size_t>(a)],
                                                    e[static_cast<std::size_t>(b)], e[static_cast<std::size_t>(c)],
                                                    corner_budget_three, pass.characteristic_length(), node, warnings);
                if (t < max_triples) trials[static_cast<std::size_t>(t++)] = q;
            }
        }
    }
    io.messages.quiet_flag = quiet;
    std::array<float, max_triples> w{};
    float least = 3.16e18f;
    for (int n = 0; n < t; ++n) {
        float sum = 0.0f;
        for (int32_t s = 0; s < count; ++s) {
            // A copy of the trial point is projected onto one surface at a time. The distance it
            // moves is that surface's share of the sum, so a point lying on all the surfaces sums
            // to about 0.
            point3 f = trials[static_cast<std::size_t>(n)];
            (void)geometry::project_to_surfaces_averaged(pass.projection(), f, 1,
                                                         std::span(&e[static_cast<std::size_t>(s)], 1));
            sum += distance(f, trials[static_cast<std::size_t>(n)]);
        }
        w[static_cast<std::size_t>(n)] = sum;
        least = std::fmin(least, sum);
    }
    point3 mean{};
    float total = 0.0f;
    for (int n = 0; n < t; ++n) {
        // The closest trial weighs 1 and the others less in proportion: sums 0.1, 0.2 and 0.4 give
        // weights 1, 0.5 and 0.25, and a total of 1.75. The comparison also keeps a zero sum out
        // of the division, since a sum above the least is above 0.
        const float weight = w[static_cast<std::size_t>(n)] > least ? least / w[static_cast<std::size_t>(n)] : 1.0f;
        for (std::size_t k = 0; k < 3; ++k) mean[k] += weight * trials[static_cast<std::size_t>(n)][k];
        total += weight;
    }
    for (std::size_t k = 0; k < 3; ++k) mean[k] /= total;
    return mean;
}

// Carries the move d of corner (i, j, k) (its reduced indices r) along
// every grid line whose first node follows it (status -6).
void blend_into_neighbours(projection_pass& pass, const std::array<int32_t, 3>& node,
                           const std::array<int32_t, 3>& r, const point3& d) {
    for (int dir = 0; dir < 3; ++dir) {
        for (int side = -1; side <= 1; side += 2) {
            // The line runs to the neighbouring reduced index on this side; at the border of the
            // index space, or where that index has no full index, there is no line to move.
            const int32_t rn = r[static_cast<std::size_t>(dir)] + side;
            if (rn < 1 || rn > pass.reduced_count(dir)) continue;
            const int32_t corner = pass.full_index(dir, rn);
            if (corner == 0) continue;
            std::array<int32_t, 3> next = node;
            next[static_cast<std::size_t>(dir)] += side;
            // The node next to the corner decides for the whole line: without the following status
            // the line stays as it is.
            if (pass.status(next[0], next[1], next[2]) != node_status::on_curve) continue;
            std::array<int32_t, 3> end = node;
            end[static_cast<std::size_t>(dir)] = corner;
            const int32_t s = pass.element_order();
            const int32_t span = std::abs(corner - node[static_cast<std::size_t>(dir)]);
            // The line starts one element step from the corner and includes the far end. From i =
            // 1 to 9 with order 2 the span is 8, which makes 4 steps: 3, 5, 7 and 9.
            grid_line line{node[0], node[1], node[2], 0, 0, 0, span / s};
            (dir == 0 ? line.di : dir == 1 ? line.dj : line.dk) = side * s;
            std::array<int32_t, 3> first = node;
            first[static_cast<std::size_t>(dir)] += side * s;
            line.i0 = first[0];
            line.j0 = first[1];
            line.k0 = first[2];
            std::vector<float> store;
            // The displacement is Cartesian, so the line is converted before it is added and
            // converted back from the same store afterwards.
            pass.line_to_cartesian_store(line, store);
            blend_line_displacement(pass, node, end, d);
            pass.line_from_cartesian_store(line, store);
        }
    }
}

}  // namespace

// Adds a share of d to the nodes strictly between start and end, falling from nearly all of it
// beside the start to nearly none beside the end. Neither end node is written. The two ends must
// differ in one direction only, because the node count comes from the summed index differences.
void blend_line_displacement(projection_pass& pass, const std::array<int32_t, 3>& start,
                             const std::array<int32_t, 3>& end, const point3& d) {
    const int32_t s = pass.element_order();
    std::array<int32_t, 3> step{};
    int32_t delta = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const int32_t diff = end[k] - start[k];
        step[k] = diff > 0 ? s : diff < 0 ? -s : 0;
        delta += std::abs(diff);
    }
    // The interior nodes: from 1 to 9 in steps of 2 there are 8 / 2 - 1 = 3, namely 3, 5 and 7.
    // Adjacent ends leave none.
    const int32_t n = delta / s - 1;
    if (n <= 0) return;
    const auto node_at = [&](int32_t m) {
        return std::array<int32_t, 3>{start[0] + m * step[0], start[1] + m * step[1], start[2] + m * step[2]};
    };
    // Arc lengths from the start, for the start, the n interior nodes and the end. They are all
    // measured before a node moves, so the shares follow the old spacing.
    std::vector<float> t(static_cast<std::size_t>(n) + 2, 0.0f);
    point3 previous = pass.position(start[0], start[1], start[2]);
    for (int32_t m = 1; m <= n + 1; ++m) {
        const std::array<int32_t, 3> q = node_at(m);
        const point3 p = pass.position(q[0], q[1], q[2]);
        t[static_cast<std::size_t>(m)] = t[static_cast<std::size_t>(m - 1)] + distance(p, previous);
        previous = p;
    }
    const float length = t[static_cast<std::size_t>(n + 1)];
    for (int32_t m = 1; m <= n; ++m) {
        // The share falls with arc length: a node 2.5 along a line of length 10 has f = 0.25 and
        // takes 0.75 of d. When all nodes coincide the length is 0, and the position in the count
        // is used in place of a division by zero.
        const float f = length > 0.0f ? t[static_cast<std::size_t>(m)] / length
                                      : static_cast<float>(m) / static_cast<float>(n + 1);
        const std::array<int32_t, 3> q = node_at(m);
        point3 p = pass.position(q[0], q[1], q[2]);
        for (std::size_t k = 0; k < 3; ++k) p[k] += (1.0f - f) * d[k];
        pass.set_position(q[0], q[1], q[2], p);
    }
}

void project_part_to_surface_intersections(const end_of_part_pass_context& ctx) {
    projection_pass pass(ctx);
    if (pass.records().empty()) return;
    // One counter for the whole pass, handed on from corner to corner.
    int32_t warnings = 0;
    surface_candidate_table table;
    for (int32_t ri = 1; ri <= pass.reduced_count(0); ++ri) {
        const int32_t i = pass.full_index(0, ri);
        if (i == 0) continue;
        for (int32_t rj = 1; rj <= pass.reduced_count(1); ++rj) {
            const int32_t j = pass.full_index(1, rj);
            if (j == 0) continue;
            for (int32_t rk = 1; rk <= pass.reduced_count(2); ++rk) {
                const int32_t k = pass.full_index(2, rk);
                if (k == 0) continue;
                const int32_t s = pass.status(i, j, k);
                // A corner takes part when its status is above fixed, or is one of the curve and
                // surface placements; the remaining statuses keep their position.
                if (!(s > node_status::fixed || s == node_status::on_curve || s == node_status::on_surface)) continue;
                int32_t code = 0;
                if (pass.attributes().corner_attribute_code(ri, rj, rk, code) == 0) continue;
                // The corner is given as both ends of the box, so surfaces are gathered for this
                // single node.
                const int32_t count = pass.gather_surfaces({i, j, k}, {i, j, k}, table);
                if (count == 0) continue;
                std::array<float, 3> store{};
                const point3 old = pass.to_cartesian(i, j, k, store);
                point3 p = old;
                const geometry::projection_node node{i, j, k};
                // One to three surfaces are projected onto together. From four on a common point
                // need not exist, so the weighted mean of the triples is taken.
                if (count >= 4) {
                    p = weighted_triple_point(pass, p, table, count, node, warnings);
                } else {
                    project_to_gathered_surfaces(pass, p, table, count,
                                                 count == 2 ? corner_budget_two : corner_budget_three, node, warnings);
                }
                const point3 d{p[0] - old[0], p[1] - old[1], p[2] - old[2]};
                if (s == node_status::on_curve) {
                    // Has to come before the corner's new position is stored: the blending
                    // measures its arc lengths from the corner's old place. The corner itself
                    // keeps the following status.
                    blend_into_neighbours(pass, {i, j, k}, {ri, rj, rk}, d);
                } else {
                    pass.status(i, j, k) = node_status::on_surface;
                }
                pass.set_position(i, j, k, p);
                pass.reset_mid_edges(i, -1, j, -1, k, -1, i, 1, j, 1, k, 1);
                // Uses the store filled when this corner was made Cartesian, so the two
                // conversions belong together and no other node may use the store between them.
                pass.from_cartesian(i, j, k, p, store);
            }
        }
    }
}

// The plane has no surface to meet: the corners that region list 8 assigns
// surfaces keep their positions (a disk's node would go to Cartesian form and
// back unchanged) and are only marked placed, with the mid-edge reset around
// them; a corner that follows its neighbours (-6) keeps its status.
void project_part_to_surface_intersections_2d(const end_of_part_pass_context& ctx) {
    projection_pass pass(ctx);
    const std::vector<projection_record>& records = pass.records();
    if (records.empty()) return;
    const node_flag_settings flags{pass.element_order(), ctx.st.lists.region_skip_threshold};
    for (int32_t ri = 1; ri <= pass.reduced_count(0); ++ri) {
        const int32_t i = pass.full_index(0, ri);
        if (i == 0) continue;
        for (int32_t rj = 1; rj <= pass.reduced_count(1); ++rj) {
            const int32_t j = pass.full_index(1, rj);
            if (j == 0) continue;
            // A reference into the status array, so the reset below can change the value that is
            // read through it.
            int32_t& s = pass.status(i, j, 1);
            if (!(s > node_status::fixed || s == node_status::on_curve || s == node_status::on_surface)) continue;
            int32_t code = 0;
            if (pass.attributes().corner_attribute_code(ri, rj, 1, code) == 0) continue;
            // The bounds are compared with full indices, and both ends belong to the range. The k
            // bounds play no part in the plane.
            const bool assigned = std::any_of(records.begin(), records.end(), [i, j](const projection_record& r) {
                return r.bounds[0] <= i && i <= r.bounds[3] && r.bounds[1] <= j && j <= r.bounds[4];
            });
            if (!assigned) continue;
            reset_region_node_flags_2d(flags, pass.nodes().status, pass.ni(), pass.nj(), 0, i, -1, j, -1, i, 1, j, 1);
            // Marked after the reset, so that the reset cannot overwrite the mark, and the test
            // sees the status the reset left.
            if (s != node_status::on_curve) s = node_status::on_surface;
        }
    }
}

// Handles a region that is a point, a line or a face: equal bounds fix a direction, and the rest
// become one or two loops over the reduced indices strictly inside. A region with extent in all
// three directions is left alone. Statuses are read here but not changed.
void project_grid_to_surfaces(projection_pass& pass, const region_bound_block& r) {
    const bool fi = r[0] == r[3], fj = r[1] == r[4], fk = r[2] == r[5];
    // Outer and inner varying directions (-1 none) and their ranges.
    int outer = -1, inner = -1;
    if (fi && fj && fk) {
    } else if (fj && fk) {
        inner = 0;
    } else if (fi && fk) {
        inner = 1;
    } else if (fi && fj) {
        inner = 2;
    } else if (fk) {
        // With two free directions both loops run: a region fixed in k steps j outside and i
        // inside.
        outer = 1, inner = 0;
    } else if (fj) {
        outer = 2, inner = 0;
    } else if (fi) {
        outer = 1, inner = 2;
    } else {
        return;
    }
    std::array<int32_t, 3> full{};
    for (int d = 0; d < 3; ++d) {
        if (d == outer || d == inner) continue;
        full[static_cast<std::size_t>(d)] = pass.full_index(d, r[static_cast<std::size_t>(d)]);
        // A fixed direction without a full index means that the region has no nodes on that plane.
        if (full[static_cast<std::size_t>(d)] == 0) return;
    }
    // Starts at the lower bounds, which remain right for the fixed directions. The loops below
    // overwrite the varying entries here and in the full indices, and visit reads both arrays by
    // reference.
    std::array<int32_t, 3> reduced{r[0], r[1], r[2]};
    surface_candidate_table table;
    const auto visit = [&] {
        int32_t code = 0;
        if (pass.attributes().corner_attribute_code(reduced[0], reduced[1], reduced[2], code) == 0) return;
        const int32_t s = pass.status(full[0], full[1], full[2]);
        // Dead and fixed nodes, and those at or below the marked offset status, must not move.
        if (status_is_dead(s) || s == node_status::fixed || s <= node_status::marked_offset) return;
        const int32_t count = pass.gather_surfaces(full, full, table);
        if (count == 0) return;
        // Starts at 0 for each corner, unlike the counter shared by the whole-part pass.
        int32_t warnings = 0;
        const int32_t o = pass.element_order();
        const geometry::projection_node node{(reduced[0] - 1) / o + 1, (reduced[1] - 1) / o + 1,
                                             (reduced[2] - 1) / o + 1};
        std::array<float, 3> store{};
        point3 p = pass.to_cartesian(full[0], full[1], full[2], store);
        project_to_gathered_surfaces(pass, p, table, count, 1, node, warnings);
        pass.from_cartesian(full[0], full[1], full[2], p, store);
    };
    const auto each_inner = [&] {
        if (inner < 0) {
            visit();
            return;
        }
        const std::size_t n = static_cast<std::size_t>(inner);
        // The bounds themselves are left out: a range of 2 to 5 visits 3 and 4, and a range of 2
        // to 3 visits nothing.
        for (int32_t v = r[n] + 1; v <= r[n + 3] - 1; ++v) {
            reduced[n] = v;
            full[n] = pass.full_index(inner, v);
            if (full[n] != 0) visit();
        }
    };
    // Without an outer direction a single call covers the line or the point; for a point the inner
    // direction is missing too and the one corner is visited directly.
    if (outer < 0) {
        each_inner();
        return;
    }
    const std::size_t o = static_cast<std::size_t>(outer);
    for (int32_t v = r[o] + 1; v <= r[o + 3] - 1; ++v) {
        reduced[o] = v;
        full[o] = pass.full_index(outer, v);
        // A reduced index without a full index is passed over with its whole inner line, so visit
        // never sees a zero index.
        if (full[o] != 0) each_inner();
    }
}

}  // namespace hf::part
