// Element records of the end of a part: vhg, epb, mdep and csf regions
// become unit-18 records naming elements and nodes, for the regular elements
// of each sub-block and, through unit 87, for the transition elements.
#include "part/records/boundary_record_output.h"
#include "part/records/element_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "part/completion/later_subsystem_passes.h"
#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/transitions/transition_records.h"
#include "run/messages/file_error_reports.h"
#include "run/scratch/scratch_record_files.h"
#include "run/units/unit_files.h"

namespace hf::part {
namespace {

// The unit that read_keys rewinds and names in its error reports; the records themselves come
// through read_transition_record.
constexpr int32_t element_key_unit = run::unit_number(run::run_unit::scratch_a);
constexpr int32_t heat_generation_kind = 4;

// Field numbers count from 1, as in the header's record tables, so field(r, 7) is r[6]. Code that
// subscripts a record directly counts from 0: record[9] in the vhg writer is field 10.
int32_t field(std::span<const int32_t> r, int n) { return r[static_cast<std::size_t>(n - 1)]; }

// The region of the record just fetched, in full indices; the fields above
// 6 are kept as stored.
std::array<int32_t, 12> fetched_full(part_index_space& space) {
    // The conversion works in place on current_region, so it has to come before the copy. The copy
    // gives the visitor a record that stays put while the walk's buffer is reused.
    region_to_full_indices(space);
    std::array<int32_t, 12> r{};
    std::copy_n(space.current_region.begin(), r.size(), r.begin());
    return r;
}

// True when the box lies wholly inside r, shared bounds included. With r 1..5 in a direction, a
// box 3..5 passes and a box 5..9 fails, since 9 > 5. Both boxes need ascending bounds.
bool contains(std::span<const int32_t> r, const region_bound_block& box) {
    for (std::size_t d = 0; d < 3; ++d) {
        if (r[d] > box[d] || box[d + 3] > r[d + 3]) return false;
    }
    return true;
}

// Walks list l; visit gets each record (fields 1-12, the box in full
// indices) and returns false to stop on a failed write.
template <typename Visit>
bool for_each_element_record(region_list_context lists, region_list l, Visit&& visit) {
    // The visitor's answer steers the walk: true goes on to the next record, false stops it. A
    // caller may therefore also stop early on success, as write_vhg_records does, and must then
    // ignore the result.
    return walk_region_list(lists, l, [&] {
        const std::array<int32_t, 12> r = fetched_full(lists.space);
        return visit(std::span<const int32_t>(r));
    });
}

// Bounded lookup at full indices. Anything outside the part or past the end of e reads as 0, the
// same value as "no element", so callers need one test. The sign is passed on as stored, so shells
// come back negative.
int32_t element_at(std::span<const int32_t> e, const part_node_arrays& nodes, int32_t i, int32_t j, int32_t k) {
    if (i < 1 || j < 1 || k < 1 || i > nodes.ni || j > nodes.nj || k > nodes.nk) return 0;
    const std::size_t at = nodes.node_position(i, j, k);
    return at < e.size() ? e[at] : 0;
}

// The key records of unit 87, read once from the start. A rewind failure is
// reported and the reading goes on; a read failure is reported and ends the
// run (false).
bool read_keys(run::command_io& io, int32_t count, std::vector<transition_key_record>& keys) {
    // A negative count is taken as 0 and leaves the list empty; otherwise the list has exactly
    // count entries, and the loop below reads one record into each.
    keys.assign(static_cast<std::size_t>(std::max(count, 0)), transition_key_record{});
    if (const int s = io.units.rewind(element_key_unit); s != run::io_ok) run::report_rewind_error(io, element_key_unit, s, 0);
    for (transition_key_record& k : keys) {
        if (const int s = read_transition_record(io, k); s != run::io_ok) {
            run::report_read_error(io, element_key_unit, s, 1);
            return false;
        }
    }
    return true;
}

// Closed intervals: sharing a single index is enough. Key 3..5 and record 5..9 overlap at 5; key
// 3..4 and record 5..9 do not.
bool overlaps_inclusive(const transition_key& key, std::span<const int32_t> r, std::size_t d) {
    return key[d] <= r[d + 3] && r[d] <= key[d + 3];
}

// The number of directions whose two bounds coincide: 0 for a volume, 1 for a face, 2 for a line,
// 3 for a point. The transition epb writer picks its element type from this.
int32_t flat_count(std::span<const int32_t> r) {
    int32_t c = 0;
    for (std::size_t d = 0; d < 3; ++d) c += r[d] == r[d + 3] ? 1 : 0;
    return c;
}

}  // namespace

// Works in two stages: find the first matching record and copy it, then number the elements by
// arithmetic from base. The element arrays are not consulted, so base, step and box must describe
// the same sub-block that was numbered.
bool write_vhg_records(run::run_context& rc, region_list_context lists, const region_bound_block& box, int32_t step,
                       int32_t base, int32_t mode) {
    const int32_t sign = mode == 2 ? -1 : 1;
    // A step of 0 or less becomes 1, which keeps the divisions below defined.
    const int32_t s = std::max(step, 1);
    bool found = false;
    std::array<int32_t, 12> record{};
    (void)for_each_element_record(lists, region_list::properties, [&](std::span<const int32_t> r) {
        // The properties list holds other kinds as well, so field 7 is tested along with the box.
        if (field(r, 7) != heat_generation_kind || !contains(r, box)) return true;
        // Keep the fields past the visit, because r refers to a local copy that is gone once the
        // visitor returns. Returning false then ends the walk at the first match, which is why the
        // walk's result is discarded.
        std::copy(r.begin(), r.end(), record.begin());
        found = true;
        return false;
    });
    // A sub-block without heat generation is the ordinary case and counts as success.
    if (!found) return true;
    // Elements per direction are the index span over the step: 1..9 with step 2 gives 4. A flat
    // direction has span 0 and is raised to 1, so a shell box still yields its one layer.
    const int32_t ni = std::max(1, (box[3] - box[0]) / s);
    const int32_t nj = std::max(1, (box[4] - box[1]) / s);
    const int32_t nk = std::max(1, (box[5] - box[2]) / s);
    for (int32_t ek = 0; ek < nk; ++ek) {
        for (int32_t ej = 0; ej < nj; ++ej) {
            for (int32_t ei = 0; ei < ni; ++ei) {
                // Same order as the loops, i fastest. With base 100, ni 4 and nj 3, the element at
                // ei 1, ej 2, ek 0 is 100 + 1 + 1 + 2 * 4 = 110.
                const int32_t element = base + 1 + ei + ej * ni + ek * ni * nj;
                // record[7] is the load curve. record[9] is the multiplier, moved as the stored
                // bit pattern of the real without conversion.
                if (!append_boundary_record(rc, {element, record[7], record[9], 0, 0, 0, vhg_record_kind, 0, sign * element, 0})) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool write_epb_records(run::run_context& rc, region_list_context lists, std::span<const int32_t> e,
                       const part_node_arrays& nodes, const region_bound_block& box, int32_t material, int32_t flag) {
    const int32_t kind = flag == 0 ? solid_epb_record_kind : shell_epb_record_kind;
    // The cells of the box: up to the last but one index, the only index of a flat direction.
    std::array<int32_t, 3> last{};
    // Elements sit at their low corner, so a direction 1..5 has cells 1..4. A flat direction 3..3
    // keeps index 3; without that case its loop would run zero times and shells would be lost.
    for (std::size_t d = 0; d < 3; ++d) last[d] = box[d] < box[d + 3] ? box[d + 3] - 1 : box[d];
    return for_each_element_record(lists, region_list::output_elements, [&](std::span<const int32_t> r) {
        // Every containing record writes its own set, so two epb records around the same box give
        // each element two records.
        if (!contains(r, box)) return true;
        for (int32_t k = box[2]; k <= last[2]; ++k) {
            for (int32_t j = box[1]; j <= last[1]; ++j) {
                for (int32_t i = box[0]; i <= last[0]; ++i) {
                    // Shells are stored negated while the record wants the plain number; the kind
                    // word tells the two apart.
                    const int32_t n = std::abs(element_at(e, nodes, i, j, k));
                    if (n != 0 && !append_boundary_record(rc, {n, material, 0, 0, 0, 0, kind, 0, 0, 0})) return false;
                }
            }
        }
        return true;
    });
}

bool write_mdep_records(run::run_context& rc, region_list_context lists, std::span<const int32_t> a,
                        const part_node_arrays& nodes, const region_bound_block& box, int32_t material) {
    return for_each_element_record(lists, region_list::momentum_deposits, [&](std::span<const int32_t> r) {
        if (!contains(r, box)) return true;
        // Half-open in all three directions, unlike the epb loops: a box flat in any direction
        // gives no records here, which restricts the output to solids.
        for (int32_t k = box[2]; k < box[5]; ++k) {
            for (int32_t j = box[1]; j < box[4]; ++j) {
                for (int32_t i = box[0]; i < box[3]; ++i) {
                    const int32_t n = std::abs(element_at(a, nodes, i, j, k));
                    if (n == 0) continue;
                    // Fields 7 to 10 are reals carried as their stored bits, three momentum
                    // components and then the time.
                    if (!append_boundary_record(rc, {n, material, field(r, 7), field(r, 8), field(r, 9), field(r, 10),
                                     mdep_record_kind, 0, 0, 0})) {
                        return false;
                    }
                }
            }
        }
        return true;
    });
}

bool write_transition_epb_records(run::run_context& rc, region_list_context lists, int32_t key_count) {
    if (key_count <= 0) return true;
    std::vector<transition_key_record> keys;
    bool read = false;
    return for_each_element_record(lists, region_list::output_elements, [&](std::span<const int32_t> r) {
        // Lines and points select nothing. They are passed over before the key read, so a list
        // holding nothing else leaves unit 87 untouched.
        const int32_t c = flat_count(r);
        if (c >= 2) return true;
        // The keys are read at the first record that needs them and kept for the rest of the walk,
        // so the unit is rewound and read at most once per call.
        if (!read && !read_keys(rc.io, key_count, keys)) return false;
        read = true;
        for (const transition_key_record& k : keys) {
            bool taken = false;
            // A volume record takes solids, whose entity is positive, as soon as they touch the
            // box in all three directions; they need not lie inside it.
            if (c == 0) {
                taken = k.entity > 0 && overlaps_inclusive(k.key, r, 0) && overlaps_inclusive(k.key, r, 1) &&
                        overlaps_inclusive(k.key, r, 2);
            } else if (k.entity < 0) {
                taken = true;
                // A face record takes shells, whose entity is negative, that lie in its plane. For
                // a record flat at 4, a key 4..4 in that direction matches and a key 4..6 does
                // not; in the other two directions touching is enough.
                for (std::size_t d = 0; d < 3 && taken; ++d) {
                    taken = r[d] == r[d + 3] ? k.key[d] == r[d] && k.key[d + 3] == r[d]
                                             : overlaps_inclusive(k.key, r, d);
                }
            }
            if (!taken) continue;
            const int32_t kind = c == 0 ? solid_epb_record_kind : shell_epb_record_kind;
            // The material comes from the key record, since these elements belong to no sub-block
            // box that the caller could name.
            if (!append_boundary_record(rc, {std::abs(k.entity), k.material, 0, 0, 0, 0, kind, 0, 0, 0})) return false;
        }
        return true;
    });
}

bool write_transition_mdep_records(run::run_context& rc, region_list_context lists, int32_t key_count) {
    if (key_count <= 0) return true;
    std::vector<transition_key_record> keys;
    bool read = false;
    return for_each_element_record(lists, region_list::momentum_deposits, [&](std::span<const int32_t> r) {
        if (!read && !read_keys(rc.io, key_count, keys)) return false;
        read = true;
        for (const transition_key_record& k : keys) {
            if (k.entity <= 0) continue;
            bool inside = true;
            // The whole key must lie inside the record, which is stricter than the overlap test
            // for epb: with a record 1..5, a solid with key 4..6 is selected for epb output but
            // receives no momentum.
            for (std::size_t d = 0; d < 3 && inside; ++d) inside = r[d] <= k.key[d] && k.key[d + 3] <= r[d + 3];
            if (!inside) continue;
            if (!append_boundary_record(rc, {k.entity, k.material, field(r, 7), field(r, 8), field(r, 9), field(r, 10),
                             mdep_record_kind, 0, 0, 0})) {
                return false;
            }
        }
        return true;
    });
}

namespace {

// The pair of counts of section s in ws_slot::cross_sections, raised when
// the table holds it (word 1 nodes, word 2 elements).
void count_cross_section(run::work_space& ws, int32_t s, int word) {
    const std::span<int32_t> t = ws.array(run::ws_slot::cross_sections);
    // Pairs lie one after another from section 1, so section 3, word 2 is at 2 * 2 + 2 - 1 = 5.
    // The product is formed in 64 bits so that a large section number fails the size test instead
    // of overflowing.
    const int64_t at = 2 * (int64_t{s} - 1) + word - 1;
    if (s >= 1 && at < static_cast<int64_t>(t.size())) t[static_cast<std::size_t>(at)] += 1;
}

// The full index of reduced index m of direction d; 0 outside the direction.
int32_t full_of(const part_index_space& space, std::size_t d, int32_t m) {
    if (m < 1 || m > space.reduced_index_counts[d] || m > max_indices_per_direction) return 0;
    // Map entries can carry a sign, which is dropped here; the index is the magnitude. Reduced
    // indices count from 1, hence m - 1.
    return std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)]);
}

// One cross-section face in both index systems: the sub-blocks of list 2 are compared in reduced
// indices, while nodes and elements are addressed in full ones.
struct csf_face {
    std::array<int32_t, 6> reduced{}, full{};
    std::size_t d = 0;  // the fixed direction
    int32_t section = 0, side = 0;
};

// The shells of the flat sub-blocks of list 2 on the record's side of the face.
bool write_cross_section_shells(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes,
                                const std::array<std::span<const int32_t>, 3>& shells, const csf_face& f) {
    const std::size_t d = f.d;
    // The block wanted spans the one reduced interval that ends (side 0) or starts (otherwise) at
    // the face, and its element layer touches the face. For a face at reduced 3, full 11: side 0
    // looks for blocks 2..3 and elements at 10, side 1 for blocks 3..4 and elements at 11.
    const int32_t lo = f.side == 0 ? f.reduced[d] - 1 : f.reduced[d];
    const int32_t hi = f.side == 0 ? f.reduced[d] : f.reduced[d] + 1;
    const int32_t element_index = f.side == 0 ? f.full[d] - 1 : f.full[d];
    std::vector<std::array<int32_t, 6>> blocks;
    walk_region_list(lists, region_list::sub_blocks, [&] {
        std::array<int32_t, 6> r{};
        std::copy_n(lists.space.current_region.begin(), 6, r.begin());
        if (r[d] != lo || r[d + 3] != hi) return true;
        int flats = 0;
        std::size_t flat = 0;
        for (std::size_t e = 0; e < 3; ++e) {
            if (r[e] == r[e + 3]) {
                ++flats;
                flat = e;
            }
        }
        // Exactly one flat direction makes the block a shell surface, and that direction must
        // differ from d, so the surface meets the face edge-on.
        if (flats != 1 || flat == d) return true;
        bool overlap = true;
        for (std::size_t e = 0; e < 3 && overlap; ++e) {
            if (e != d) overlap = r[e] <= f.reduced[e + 3] && f.reduced[e] <= r[e + 3];
        }
        if (!overlap) return true;
        std::array<int32_t, 6> full{};
        // e % 3 maps the low and high bound of a direction to the same index map. All comparisons
        // above are done by now, so r can stay in reduced indices.
        for (std::size_t e = 0; e < 6; ++e) full[e] = full_of(lists.space, e % 3, r[e]);
        blocks.push_back(full);
        return true;
    });
    for (const std::array<int32_t, 6>& b : blocks) {
        std::size_t flat = 0;
        for (std::size_t e = 0; e < 3; ++e) {
            if (b[e] == b[e + 3]) flat = e;
        }
        // The three directions sum to 0 + 1 + 2 = 3, so the difference leaves the third one: d 0
        // and flat 2 give 1.
        const std::size_t run = 3 - d - flat;  // the remaining free direction
        for (int32_t t = b[run]; t < b[run + 3]; ++t) {
            std::array<int32_t, 3> at{};
            at[d] = element_index;
            at[flat] = b[flat];
            at[run] = t;
            // The flat direction selects the array that holds such shells. They are stored
            // negated, and the minus sign restores the number.
            const int32_t n = -element_at(shells[flat], nodes, at[0], at[1], at[2]);
            if (n == 0) continue;
            if (!append_boundary_record(rc, {std::abs(n), f.section, 0, 0, 0, 0, cross_section_element_record_kind, 0, 0, 0})) {
                return false;
            }
            count_cross_section(rc.ws, f.section, 2);
        }
    }
    return true;
}

}  // namespace

bool write_cross_section_records(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes,
                                 std::span<const int32_t> a, std::span<const int32_t> b,
                                 std::span<const int32_t> c) {
    // The records first: the sub-block walk reuses the record buffer.
    std::vector<csf_face> faces;
    // Each face is copied out with both index forms, section and side. The visitor returns true
    // throughout, so the walk's result carries no news and is ignored.
    walk_region_list(lists, region_list::cross_sections, [&] {
        csf_face f;
        std::copy_n(lists.space.current_region.begin(), 6, f.reduced.begin());
        f.section = lists.space.current_region[6];
        f.side = lists.space.current_region[7];
        for (std::size_t e = 0; e < 6; ++e) f.full[e] = full_of(lists.space, e % 3, f.reduced[e]);
        int flats = 0;
        for (std::size_t e = 0; e < 3; ++e) {
            if (f.full[e] == f.full[e + 3]) {
                ++flats;
                f.d = e;
            }
        }
        // Volumes, lines and points are dropped; f.d is meaningful only when exactly one direction
        // is flat.
        if (flats == 1) faces.push_back(f);
        return true;
    });
    // Ordered by flat direction i, j, k, because write_cross_section_shells subscripts this with
    // the flat direction.
    const std::array<std::span<const int32_t>, 3> shells{a, b, c};
    for (const csf_face& f : faces) {
        for (int32_t k = f.full[2]; k <= f.full[5]; ++k) {
            for (int32_t j = f.full[1]; j <= f.full[4]; ++j) {
                for (int32_t i = f.full[0]; i <= f.full[3]; ++i) {
                    // element_at serves here as a bounds-checked read of the status array, so an
                    // index of 0 from full_of yields 0 and is skipped. The loops include both
                    // ends, as nodes sit on both borders of the face.
                    const int32_t n = element_at(nodes.status, nodes, i, j, k);
                    if (!is_numbered_node(n)) continue;
                    if (!append_boundary_record(rc, {n, f.section, 0, 0, 0, 0, cross_section_node_record_kind, 0, 0, 0})) return false;
                    count_cross_section(rc.ws, f.section, 1);
                }
            }
        }
        if (!write_cross_section_shells(rc, lists, nodes, shells, f)) return false;
    }
    return true;
}

// The hooks of the end of a part. A failed write or read has been reported
// and has ended the run.

void write_vhg_records(const end_of_part_pass_context& ctx, const region_bound_block& box, int32_t element_order,
                       int32_t element_count, int32_t kind) {
    (void)write_vhg_records(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, box, element_order, element_count, kind);
}

// Calls the overload that takes the run context and drops its result, since the caller has nothing
// left to do after a failure.
void write_epb_records(const end_of_part_pass_context& ctx, std::span<const int32_t> element_numbers,
                       const region_bound_block& box, int32_t material, int32_t code) {
    (void)write_epb_records(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, element_numbers, ctx.nodes, box,
                            material, code);
}

// scratch_a has to hold element array A, the solids, when this hook is called.
void write_mdep_records(const end_of_part_pass_context& ctx, const region_bound_block& box, int32_t material) {
    (void)write_mdep_records(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, ctx.scratch_a, ctx.nodes, box,
                             material);
}

// The three scratch arrays must hold A, B and C in that order, as the shell lookup picks one by
// flat direction.
void write_csf_records(const end_of_part_pass_context& ctx) {
    (void)write_cross_section_records(ctx.rc, {ctx.rc.ws, ctx.st.lists, ctx.st.space}, ctx.nodes, ctx.scratch_a,
                                      ctx.scratch_b, ctx.scratch_c);
}

}  // namespace hf::part
