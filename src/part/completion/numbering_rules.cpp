// Node numbering rules and solid element sweeps: the whole-part node and
// element sweeps of a non-zero numbering rule, and the box-by-box numbering
// and element loop of rule 0.
#include "part/completion/numbering_rules.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "part/completion/linear_box_bricks.h"
#include "part/node_arrays/region_containment.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

// Reduced intervals are counted from 1, which leaves 0 free to mark a position that lies in none.
constexpr int32_t no_interval = 0;

// A node beyond the end of the status words reads as 0, the code of an unset node:
// number_nodes_by_rule then passes over it, and number_box_nodes raises the missing-coordinate
// flag for it.
int32_t status_of(const part_node_arrays& n, int32_t i, int32_t j, int32_t k) {
    const std::size_t at = n.node_position(i, j, k);
    return at < n.status.size() ? n.status[at] : 0;
}

// The arguments are offsets from an element's first node, and an odd offset lies midway along a
// quadratic element. One odd offset is a mid-edge node and is kept, two make a face centre, three
// the body centre: (1, 0, 0) sums to 1 and stays, (1, 1, 0) sums to 2 and is left out. Offsets
// must be 0 or more, because -1 % 2 is -1 and would lower the sum.
bool is_centre_node(int32_t element_order, int32_t di, int32_t dj, int32_t dk) {
    if (element_order != 2) return false;
    return (di % 2) + (dj % 2) + (dk % 2) >= 2;
}

// The loop bounds of direction d in the sweep: first, last and step.
struct loop_range {
    int32_t first = 1, last = 0, step = 1;
};

// An empty range stays empty in both senses: 1..0 descending becomes first 0, last 1, step -1,
// which fails the loop test at once.
loop_range range_of(int32_t first, int32_t last, bool descending) {
    if (!descending) return {first, last, 1};
    return {last, first, -1};
}

// Per element position p (from 1) of one direction: the reduced interval q
// whose full bounds map(q) <= p < map(q + 1), both non-zero, hold it, or 0.
struct interval_table {
    std::vector<int32_t> of_position;
    int32_t positions = 0;
};

// Map entries 1, 5, 0, 9, 13 give positions 1-4 interval 1 and positions 9-12 interval 4.
// Intervals 2 and 3 touch the null partition, so positions 5-8 keep no_interval. Position 13 keeps
// it too, since no interval starts there.
void fill_interval_table(const part_index_space& space, int d, int32_t n, interval_table& t) {
    t.positions = std::max(n, 0);
    t.of_position.assign(static_cast<std::size_t>(t.positions), no_interval);
    const index_map& map = space.reduced_index_maps[static_cast<std::size_t>(d)];
    const int32_t count = std::min(space.reduced_index_counts[static_cast<std::size_t>(d)], max_indices_per_direction);
    for (int32_t q = 1; q < count; ++q) {
        const int32_t lo = std::abs(map[static_cast<std::size_t>(q - 1)]);
        const int32_t hi = std::abs(map[static_cast<std::size_t>(q)]);
        if (lo == 0 || hi == 0) continue;
        // The upper bound is exclusive because map(q + 1) is the first position of the next
        // interval; the clamps keep p inside the table when a map entry lies beyond the part.
        for (int32_t p = std::max(lo, 1); p < std::min(hi, t.positions + 1); ++p) {
            t.of_position[static_cast<std::size_t>(p - 1)] = q;
        }
    }
}

int32_t interval_at(const interval_table& t, int32_t p) {
    return p >= 1 && p <= t.positions ? t.of_position[static_cast<std::size_t>(p - 1)] : no_interval;
}

// There is no range check here: q must come from an interval table, whose filling stops one short
// of the map count, so that q + 1 is a valid entry as well.
int32_t map_entry(const part_index_space& space, int d, int32_t q) {
    return std::abs(space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(q - 1)]);
}

}  // namespace

// The directions of each rule are a permutation of 0, 1, 2. The sweeps depend on that: they store
// each loop value under its direction, so i, j and k are all set whatever the nesting.
numbering_loop_order loop_order_of_rule(int32_t rule) {
    switch (rule) {
        case 1: return {{0, 1, 2}, false, true};
        case 2: return {{1, 2, 0}, false, true};
        case 3: return {{2, 0, 1}, false, true};
        case -1: return {{0, 2, 1}, true, true};
        case -2: return {{1, 0, 2}, true, true};
        case -3: return {{2, 1, 0}, true, true};
        default: return {};
    }
}

int number_nodes_by_rule(point_numbering& pn, int32_t rule, int32_t element_order,
                         int32_t& missing_coordinate_flag) {
    const numbering_loop_order order = loop_order_of_rule(rule);
    if (!order.is_sweep) return 0;
    const part_node_arrays& n = pn.nodes;
    const std::array<int32_t, 3> extent{n.ni, n.nj, n.nk};
    const auto extent_of = [&extent](int d) { return extent[static_cast<std::size_t>(d)]; };
    const loop_range outer = range_of(1, extent_of(order.directions[0]), order.descending);
    std::array<int32_t, 3> at{};
    for (int32_t a = outer.first; outer.step > 0 ? a <= outer.last : a >= outer.last; a += outer.step) {
        at[static_cast<std::size_t>(order.directions[0])] = a;
        for (int32_t b = 1; b <= extent_of(order.directions[1]); ++b) {
            at[static_cast<std::size_t>(order.directions[1])] = b;
            for (int32_t c = 1; c <= extent_of(order.directions[2]); ++c) {
                at[static_cast<std::size_t>(order.directions[2])] = c;
                const int32_t s = status_of(n, at[0], at[1], at[2]);
                if (s == 0 || s <= node_status::deleted_offset) continue;
                // Tested before the dead codes, so that a centre node without coordinates, which a
                // quadratic element does not use, cannot raise the missing-coordinate flag.
                if (is_centre_node(element_order, at[0] - 1, at[1] - 1, at[2] - 1)) continue;
                if (status_is_dead(s)) {
                    // The flag is only raised in the sweep and not cleared, so the caller must set
                    // it to 0 beforehand if it wants the answer for this part alone.
                    missing_coordinate_flag = 1;
                    continue;
                }
                if (const int w = append_part_node(pn, at[0], at[1], at[2]); w != 0) return w;
            }
        }
    }
    return 0;
}

int number_box_nodes(point_numbering& pn, const region_bound_block& box, int32_t element_order,
                     int32_t& missing_coordinate_flag) {
    const part_node_arrays& n = pn.nodes;
    const int32_t i1 = std::max(box[0], 1), j1 = std::max(box[1], 1), k1 = std::max(box[2], 1);
    const int32_t i2 = std::min(box[3], n.ni), j2 = std::min(box[4], n.nj), k2 = std::min(box[5], n.nk);
    // Past this test all three extents are at least 1, which makes the unsigned product below
    // valid.
    if (i1 > i2 || j1 > j2 || k1 > k2) return 0;
    const std::size_t full = static_cast<std::size_t>(n.ni) * static_cast<std::size_t>(n.nj) *
                             static_cast<std::size_t>(n.nk);
    const bool arrays_whole = n.status.size() >= full && n.x.size() >= full && n.y.size() >= full &&
                              n.z.size() >= full && n.boundary.size() >= full;
    if (arrays_whole) {
        // The unclamped box start goes along as the origin of the centre count. With box[0] = 0
        // and i1 = 1, the first node taken has offset 1, not 0, and counting from i1 would swap
        // mid-edge and corner nodes.
        return number_box_nodes_by_slabs(pn, {i1, j1, k1, i2, j2, k2}, {box[0], box[1], box[2]}, element_order,
                                         missing_coordinate_flag);
    }
    for (int32_t i = i1; i <= i2; ++i) {
        for (int32_t j = j1; j <= j2; ++j) {
            for (int32_t k = k1; k <= k2; ++k) {
                const int32_t s = status_of(n, i, j, k);
                // append_part_node leaves the new number, a positive value, in the status word. A
                // face shared by two boxes is therefore numbered with the first box and passed
                // over in the second.
                if (s > 0) continue;
                if (is_centre_node(element_order, i - box[0], j - box[1], k - box[2])) continue;
                if (s == 0 || status_is_dead(s)) {
                    missing_coordinate_flag = 1;
                    continue;
                }
                if (const int w = append_part_node(pn, i, j, k); w != 0) return w;
            }
        }
    }
    return 0;
}

bool write_solid_elements_by_rule(element_output_context& ctx, element_writer_state& state, int32_t rule,
                                  const element_properties& part_properties, int32_t element_order) {
    const numbering_loop_order order = loop_order_of_rule(rule);
    if (!order.is_sweep) return true;
    const part_index_space& space = ctx.lists.space;
    const part_node_arrays& n = ctx.nodes;
    const int32_t s = std::max(element_order, 1);
    const std::array<int32_t, 3> extent{n.ni, n.nj, n.nk};
    std::array<interval_table, 3> intervals;
    for (int d = 0; d < 3; ++d)
        fill_interval_table(space, d, extent[static_cast<std::size_t>(d)], intervals[static_cast<std::size_t>(d)]);
    const int32_t mbv = ctx.material_by_volume_flag;

    // The last element position of direction d: the largest 1 + m s that
    // leaves room for one element.
    const auto last_position = [&extent, s](int d) {
        // With extent 9 and s = 2, room is 7 and the last position 1 + (6 / 2) * 2 = 7, an element
        // over nodes 7-9. With extent 2 room is 0, and the result 0 makes the range empty.
        const int32_t room = extent[static_cast<std::size_t>(d)] - s;
        return room < 1 ? 0 : 1 + ((room - 1) / s) * s;
    };
    std::array<loop_range, 3> ranges{};
    for (int l = 0; l < 3; ++l) {
        const int d = order.directions[static_cast<std::size_t>(l)];
        loop_range r = range_of(1, last_position(d), l == 0 && order.descending);
        // Scaling keeps the sign of the step. A descending loop starts at the last element
        // position, so it lands on the same positions as an ascending one: 7, 5, 3, 1 against 1,
        // 3, 5, 7.
        r.step *= s;
        ranges[static_cast<std::size_t>(l)] = r;
    }
    const auto inside = [](const loop_range& r, int32_t v) { return r.step > 0 ? v <= r.last : v >= r.last; };

    // No interval number is negative, so the first element that lies in a sub-block counts as
    // entering a new one.
    std::array<int32_t, 3> last_block{-1, -1, -1};
    bool block_live = false;
    int32_t material = 0;
    std::array<int32_t, 3> at{};
    for (int32_t a = ranges[0].first; inside(ranges[0], a); a += ranges[0].step) {
        at[static_cast<std::size_t>(order.directions[0])] = a;
        for (int32_t b = ranges[1].first; inside(ranges[1], b); b += ranges[1].step) {
            at[static_cast<std::size_t>(order.directions[1])] = b;
            for (int32_t c = ranges[2].first; inside(ranges[2], c); c += ranges[2].step) {
                at[static_cast<std::size_t>(order.directions[2])] = c;
                std::array<int32_t, 3> q{};
                for (std::size_t d = 0; d < 3; ++d) q[d] = interval_at(intervals[d], at[d]);
                if (q[0] == no_interval || q[1] == no_interval || q[2] == no_interval) continue;
                const region_bound_block block{map_entry(space, 0, q[0]),     map_entry(space, 1, q[1]),
                                               map_entry(space, 2, q[2]),     map_entry(space, 0, q[0] + 1),
                                               map_entry(space, 1, q[1] + 1), map_entry(space, 2, q[2] + 1)};
                // Only the last sub-block is remembered. A row that crosses several sub-blocks
                // enters each of them again on the next row, and the look-ups must then be
                // repeated, because material and state.orientation hold the values of one
                // sub-block at a time.
                if (q != last_block) {
                    last_block = q;
                    block_live = inside_deleted_region(ctx.lists, block) == 0;
                    if (block_live) {
                        // A fresh copy for each sub-block, so that properties looked up for one
                        // region do not carry over into the next.
                        element_properties p = part_properties;
                        lookup_region_properties(ctx.lists, block, p);
                        material = p.material;
                        ctx.rc.counts.highest_material = std::max(ctx.rc.counts.highest_material, material);
                        state.orientation =
                            apply_element_orientation(ctx.lists, ctx.rc.io, block, element_order, state.offsets);
                    }
                }
                if (!block_live || material <= 0) continue;
                // The sweep comes from the lower plane of an ascending
                // direction and from the upper plane of a descending one.
                bool at_start = true;
                std::array<int32_t, 3> lower{}, upper{};
                for (std::size_t d = 0; d < 3; ++d) {
                    // In a sub-block over 1-5 with s = 2, the element at 1 has its lower flag 1
                    // and the one at 3 its upper flag 1, since 3 + 2 = 5. A sub-block one element
                    // thick has both set.
                    lower[d] = at[d] == block[d] ? 1 : mbv;
                    upper[d] = at[d] + s == block[d + 3] ? 1 : mbv;
                    // With i descending over that same sub-block, the element met first is the one
                    // at 3, so the outermost direction is compared at its upper plane.
                    const bool descends = order.descending && static_cast<int>(d) == order.directions[0];
                    at_start = at_start && (descends ? at[d] + s == block[d + 3] : at[d] == block[d]);
                }
                if (at_start) state.block_start_flag = 1;
                const element_face_words faces{.kmin = lower[2], .kmax = upper[2], .jmin = lower[1],
                                               .jmax = upper[1], .imin = lower[0], .imax = upper[0]};
                if (write_solid_element(ctx, state, at[0], at[1], at[2], faces, material) ==
                    element_write_result::write_failed) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool write_box_solid_elements(element_output_context& ctx, element_writer_state& state,
                              const region_bound_block& box, const transition_face_flags& transitions,
                              int32_t material, int32_t element_order) {
    if (element_order == 1 && can_write_linear_box_bricks(ctx, state, box)) {
        return write_linear_box_bricks(ctx, state, box, transitions, material,
                                       run::resolve_thread_count(ctx.rc.thread_count));
    }
    const int32_t s = std::max(element_order, 1);
    const std::array<int32_t, 3> end = element_bounds_end(box, element_order);
    const int32_t mbv = ctx.material_by_volume_flag;
    // Flags of one direction at position v: 0 skip the layer, else the pair.
    const auto flags_at = [&](std::size_t d, int32_t v, int32_t& lo, int32_t& hi) {
        lo = mbv;
        hi = mbv;
        // Both tests are made at every position: in a box one layer thick the layer is first and
        // last at once, and a transition on either side removes it.
        if (v == box[d]) {
            if (transitions[d] == 1) return false;
            lo = 1;
        }
        if (v >= end[d]) {
            if (transitions[d + 3] == 1) return false;
            hi = 1;
        }
        return true;
    };
    element_face_words faces;
    // The k and j flags stay in faces while the inner loops run, so each loop needs to set only
    // its own pair.
    for (int32_t k = box[2]; k <= end[2]; k += s) {
        if (!flags_at(2, k, faces.kmin, faces.kmax)) continue;
        for (int32_t j = box[1]; j <= end[1]; j += s) {
            if (!flags_at(1, j, faces.jmin, faces.jmax)) continue;
            for (int32_t i = box[0]; i <= end[0]; i += s) {
                if (!flags_at(0, i, faces.imin, faces.imax)) continue;
                if (write_solid_element(ctx, state, i, j, k, faces, material) == element_write_result::write_failed) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace hf::part
