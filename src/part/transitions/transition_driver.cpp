// The transition driver: for one sub-block, every trbb region of list 26
// that covers a whole face of it and passes the checks of ratio, parity and
// neighbouring faces has its first element layer replaced by transition
// elements. A refused face gets its warning and the face line, and keeps its
// regular elements.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "part/completion/later_subsystem_passes.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/interface_commands.h"
#include "part/transitions/transition_faces.h"
#include "part/transitions/transition_records.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// The refusals that are reported. A region that does not cover the sub-block, or whose face
// adjoins one already flagged, is passed over without a message and so has no value here.
enum class transition_warning { even_number, multiple, illegal, opposite };

// The box holds the three lower bounds in words 0 to 2 and the upper bounds in words 3 to 5, hence
// the pairs 0/3, 1/4 and 2/5. With indices of up to four digits the line is 46 characters;
// snprintf would cut a longer one at 63.
std::string face_line(const region_bound_block& box) {
    char text[64];
    std::snprintf(text, sizeof text, "   face: i=%4d,%4d, j=%4d,%4d, k=%4d,%4d", static_cast<int>(box[0]),
                  static_cast<int>(box[3]), static_cast<int>(box[1]), static_cast<int>(box[4]),
                  static_cast<int>(box[2]), static_cast<int>(box[5]));
    return text;
}

void warn(run::command_io& io, transition_warning w, const region_bound_block& box) {
    switch (w) {
        case transition_warning::even_number:
            run::write_message(io, " warning - 1 to 2 transitions require even number of elements");
            break;
        case transition_warning::multiple:
            run::write_message(io, " warning - illegal multiple transitions on the same face");
            break;
        case transition_warning::illegal:
            run::write_message(io, " warning - illegal transition specification");
            break;
        case transition_warning::opposite:
            run::write_message(io, " warning - transitions along opposite faces requires at least 2 elements");
            break;
    }
    run::write_message(io, face_line(box));
}

float real_at(std::span<const int32_t> words, std::size_t n) { return std::bit_cast<float>(words[n]); }

// Works on the region that next_region has just made current. The six bounds are copied only after
// region_to_full_indices has run on the same space, so the order of these steps matters.
transition_region read_region(part_index_space& space) {
    const auto& r = space.current_region;
    transition_region t;
    t.number = r[trbb_field::number - 1];
    for (std::size_t n = 0; n < 3; ++n) t.transform.t[n] = std::bit_cast<float>(r[trbb_field::translation - 1 + n]);
    for (std::size_t n = 0; n < 9; ++n) t.transform.m[n] = std::bit_cast<float>(r[trbb_field::matrix - 1 + n]);
    region_to_full_indices(space);
    std::copy_n(space.current_region.begin(), 6, t.full.begin());
    return t;
}

int32_t lo(const std::array<int32_t, 6>& b, int d) { return b[static_cast<std::size_t>(d)]; }
int32_t hi(const std::array<int32_t, 6>& b, int d) { return b[static_cast<std::size_t>(d + 3)]; }
// Counts nodes, both ends included: bounds 1 and 5 give 5 nodes, which are 4 elements.
int32_t count(const std::array<int32_t, 6>& b, int d) { return hi(b, d) - lo(b, d) + 1; }

// Entry 2d is the face at the lower bound of direction d and 2d + 1 the one at the upper bound.
// For the box 1,1,1 to 5,5,3, entry 5 is 1,1,3 to 5,5,3. Entry 6 stays zero and entry 7 is the
// whole box.
std::array<transition_key, 8> face_boxes_of(const region_bound_block& box) {
    std::array<transition_key, 8> f{};
    for (int d = 0; d < 3; ++d) {
        transition_key low = box, high = box;
        low[static_cast<std::size_t>(d + 3)] = box[static_cast<std::size_t>(d)];
        high[static_cast<std::size_t>(d)] = box[static_cast<std::size_t>(d + 3)];
        f[static_cast<std::size_t>(2 * d)] = low;
        f[static_cast<std::size_t>(2 * d + 1)] = high;
    }
    f[7] = box;
    return f;
}

// Ratios of one in-face direction: region count n against master count m.
// False for an odd coarse element count under ratio 2. A count of 1 against
// more gives ratios 0, which the ratio product refuses.
bool direction_ratios(int32_t n, int32_t m, int32_t& master_ratio, int32_t& slave_ratio) {
    master_ratio = slave_ratio = 1;
    if (n == m) return true;
    if (n < 2 || m < 2) {
        master_ratio = slave_ratio = 0;
        return true;
    }
    if (n < m) {
        // The division truncates, so a ratio here is only a candidate: n = 3 and m = 6 give 5 / 2
        // = 2, which exact_ratio then rejects because 5 is not 2 * 2. With n = 4 and m = 7 the
        // ratio is 2 over 3 coarse elements, an odd number, and the result is false.
        master_ratio = (m - 1) / (n - 1);
        return !(master_ratio == 2 && (n - 1) % 2 != 0);
    }
    slave_ratio = (n - 1) / (m - 1);
    return !(slave_ratio == 2 && (m - 1) % 2 != 0);
}

// Along the coarsening direction the fine count must be a whole ratio of the coarse one.
bool exact_ratio(int32_t n, int32_t m, int32_t master_ratio, int32_t slave_ratio) {
    if (master_ratio > 1) return m - 1 == master_ratio * (n - 1);
    if (slave_ratio > 1) return n - 1 == slave_ratio * (m - 1);
    return true;
}

}  // namespace

void generate_box_transitions(const end_of_part_pass_context& ctx, const region_bound_block& box,
                              const element_corner_offsets& offsets, transition_face_flags& flags,
                              transition_record_counts& counts) {
    // Words 0 to 2 stand for the lower faces and 3 to 5 for the upper ones. During the loop 0
    // means untouched, 1 accepted and -1 refused.
    flags = {0, 0, 0, 0, 0, 0};
    if (ctx.st.lists.head(region_list::transition_interfaces) == 0) return;
    run::command_io& io = ctx.rc.io;
    const region_list_context lists{ctx.rc.ws, ctx.st.lists, ctx.st.space};
    int32_t flatness = 0;
    // Becomes 1, 2 or 3 for the first direction in which the sub-block has a single node layer,
    // and stays 0 for a solid one.
    for (int d = 0; d < 3 && flatness == 0; ++d) {
        if (lo(box, d) == hi(box, d)) flatness = d + 1;
    }
    const coordinate_frame frame{coordinate_kind_of(ctx.st.copy.part_coordinate_kind), ctx.rc.constants.degrees_to_radians};
    const auto flag_of = [&flags](int d, bool max_side) -> int32_t& {
        return flags[static_cast<std::size_t>(d + (max_side ? 3 : 0))];
    };

    rewind_region_list(ctx.st.lists, region_list::transition_interfaces);
    for (;;) {
        int32_t end_flag = 0;
        if (next_region(lists, region_list::transition_interfaces, end_flag) != region_list_status::ok ||
            end_flag == 1) {
            break;
        }
        const transition_region r = read_region(ctx.st.space);
        const std::array<int32_t, 6>& rf = r.full;
        bool inside = true;
        for (int d = 0; d < 3; ++d) {
            // Where the region is one layer thick, that layer must lie within the sub-block;
            // elsewhere the region must span the sub-block and may reach beyond it.
            if (lo(rf, d) == hi(rf, d)) {
                inside = inside && lo(box, d) <= lo(rf, d) && lo(rf, d) <= hi(box, d);
            } else {
                inside = inside && lo(rf, d) <= lo(box, d) && hi(box, d) <= hi(rf, d);
            }
        }
        if (!inside) continue;

        const std::span<const int32_t> table = ctx.rc.ws.array(run::ws_slot::block_interfaces);
        const std::size_t column = static_cast<std::size_t>(r.number - 1) * interface_table_words;
        if (r.number < 1 || column + interface_table_words > table.size()) continue;
        // The master counts are held as reals; adding 0.5 before the truncation rounds them to the
        // nearest whole number.
        int32_t m1 = static_cast<int32_t>(real_at(table, column + 13) + 0.5F);
        int32_t m2 = static_cast<int32_t>(real_at(table, column + 14) + 0.5F);
        bool exchange = false;
        if (flatness == 0) {
            std::array<float, 12> corners{};
            for (std::size_t n = 0; n < 12; ++n) corners[n] = real_at(table, column + 15 + n);
            const int32_t o =
                transform_part_point(std::span<const float, 12>(corners), rf, 2, frame, ctx.nodes, r.transform)
                    .orientation;
            // These orientations have the master's two directions crossed against p and q, so the
            // counts are swapped to let m1 belong to p and m2 to q.
            exchange = o == 2 || o == 3 || o == 6 || o == 7;
        } else if (flatness == 1) {
            // In a flat sub-block one in-face direction has a single node, and the master count of
            // 1 must go with it. Flat in i, that direction is p, so a 1 in m2 is moved to m1; flat
            // in k it is q, and counts 1 and 5 become 5 and 1.
            exchange = m2 == 1;
        } else if (flatness == 2) {
            exchange = lo(rf, 0) == hi(rf, 0) ? m2 == 1 : m1 == 1;
        } else {
            exchange = m1 == 1;
        }
        if (exchange) std::swap(m1, m2);

        // The face normal is a direction in which the region is one layer thick, other than the
        // one in which the sub-block itself is flat. A region with no such direction describes no
        // face and is skipped.
        int d = -1;
        if (lo(rf, 0) == hi(rf, 0) && flatness != 1) {
            d = 0;
        } else if (lo(rf, 1) == hi(rf, 1) && flatness != 2) {
            d = 1;
        } else if (lo(rf, 2) == hi(rf, 2) && flatness != 3) {
            d = 2;
        }
        if (d < 0) continue;
        const int p = d == 0 ? 1 : 0;
        const int q = d == 2 ? 1 : 2;
        // The earlier test lets a region that is thin in a second direction through. A line i = 1,
        // j = 1 on a solid sub-block gets d = 0 and is dropped here, since it does not span j.
        if (lo(rf, p) > lo(box, p) || hi(box, p) > hi(rf, p) || lo(rf, q) > lo(box, q) || hi(box, q) > hi(rf, q)) {
            continue;
        }
        // The four faces sharing an edge with this one must be untouched. A refused neighbour
        // blocks as well, so the order of the list decides which face is taken.
        if (flag_of(p, false) != 0 || flag_of(p, true) != 0 || flag_of(q, false) != 0 || flag_of(q, true) != 0) {
            continue;
        }

        // A plane strictly inside the sub-block is no face of it.
        if (lo(rf, d) != lo(box, d) && lo(rf, d) != hi(box, d)) continue;

        transition_face_job job;
        job.region = r;
        job.d = d;
        job.p = p;
        job.q = q;
        job.m1 = m1;
        job.m2 = m2;
        job.flatness = flatness;
        job.corner_offsets = offsets;
        const bool ratios_even = direction_ratios(count(rf, p), m1, job.mp, job.sp) &&
                                 direction_ratios(count(rf, q), m2, job.mq, job.sq);
        if (!ratios_even) {
            warn(io, transition_warning::even_number, box);
            // The side is worked out in place because job.max_side is not set until the ratios
            // have passed.
            flag_of(d, lo(box, d) != lo(rf, d)) = -1;
            continue;
        }
        job.max_side = lo(rf, d) != lo(box, d);
        job.f = lo(rf, d);
        // F refers into flags, so each assignment below is seen by the regions read later; G is
        // only a copy of the opposite face's state.
        int32_t& F = flag_of(d, job.max_side);
        const int32_t G = flag_of(d, !job.max_side);
        if (F != 0) {
            warn(io, transition_warning::multiple, box);
            continue;
        }
        const int32_t product = job.mp * job.sp * job.mq * job.sq;
        const bool exact = exact_ratio(count(rf, p), m1, job.mp, job.sp) && exact_ratio(count(rf, q), m2, job.mq, job.sq);
        // Quadratic parts keep their regular elements: the patterns write 8-node hexahedra.
        if ((product != 2 && product != 3) || !exact || ctx.rc.settings.element_order == 2) {
            warn(io, transition_warning::illegal, box);
            F = -1;
            continue;
        }
        // The region's parity does not settle that of the sub-block: a region of 9 nodes may cover
        // a sub-block of 4, whose 3 elements cannot be taken in pairs.
        if ((job.mp * job.sp == 2 && count(box, p) % 2 == 0) || (job.mq * job.sq == 2 && count(box, q) % 2 == 0)) {
            warn(io, transition_warning::even_number, box);
            F = -1;
            continue;
        }
        // Two nodes along the normal are one element layer, which both faces would have to
        // replace. An opposite face that was refused also counts.
        if (count(box, d) == 2 && std::abs(G) == 1) {
            warn(io, transition_warning::opposite, box);
            F = -1;
            continue;
        }
        F = 1;
        job.face_boxes = face_boxes_of(box);
        const face_assembly a = assemble_transition_face(ctx, box, job, counts);
        // A failed write or an ended run stops the whole sub-block, and the remaining regions are
        // not read.
        if (a == face_assembly::write_failed || io.run_ended) return;
        if (a == face_assembly::refused) {
            warn(io, transition_warning::illegal, box);
            F = -1;
        }
    }
    // The mark -1 only serves the checks between regions; after the loop a refused face reads 0,
    // like one that no region touched.
    for (int32_t& f : flags) {
        if (f == -1) f = 0;
    }
}

}  // namespace hf::part
