// Block interfaces at the end of a part: the slave and transition faces are
// mapped onto the masters that earlier parts recorded, and the part's own
// master faces are appended to the interface node file with their corners
// and counts in the interface table.
#include <algorithm>
#include <bit>
#include <vector>

#include "part/completion/later_subsystem_passes.h"
#include "part/index_space/region_readers.h"
#include "part/interfaces/normal_offset.h"
#include "part/interfaces/slave_interface_mapping.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/region_commands/interface_commands.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/units/unit_files.h"

namespace hf::part {
namespace {

// Both directions of work walk a region list with next_region, and read_record turns the shared
// current_region into a self-contained record before the next step overwrites it. Slave and
// transition records go to map_slave_interface_faces together with the interface table, and a
// mismatch becomes an input error. Master records are turned into transformed Cartesian nodes;
// mode 0 appends these to the node file and fills the table entry, while another mode stores just
// a second set of corners. Since list position and current_region are shared through ctx, one walk
// must end before another begins on the same list.
constexpr int32_t interface_unit = run::unit_number(run::run_unit::interface_records);
constexpr int number_columns = 6;

coordinate_frame frame_of(const end_of_part_pass_context& ctx) {
    return {coordinate_kind_of(ctx.st.copy.part_coordinate_kind), ctx.rc.constants.degrees_to_radians};
}

// Fields are numbered from 1 and hold the bits of a float, so they are reinterpreted, not
// converted: the integer 1065353216 reads as 1.0.
float real_at(const std::array<int32_t, current_region_fields>& r, int field) {
    return std::bit_cast<float>(r[static_cast<std::size_t>(field - 1)]);
}

// One interface record of list 24 or 26 as read into current_region.
struct interface_record {
    // The reduced bounds serve the test for live regions and the full bounds address nodes; the
    // two must not be exchanged.
    region_bound_block reduced{};
    std::array<int32_t, 6> full{};
    // In the block list, side 1 is handled as a master and side 2 as a slave. A transition record
    // leaves side and offset at 0.
    int32_t number = 0, side = 0;
    interface_transform transform;
    float offset = 0.0F;
    std::array<float, 4> orientation{};
};

// Converts current_region in place as a side effect, so it may be called once for a record
// delivered by next_region.
interface_record read_record(part_index_space& space, bool transition) {
    const auto& r = space.current_region;
    interface_record rec;
    // Must precede region_to_full_indices, which overwrites these same six fields.
    std::copy_n(r.begin(), region_bound_count, rec.reduced.begin());
    rec.number = r[bb_field::number - 1];
    // The two lists keep the translation and the matrix at different fields, so the wrong flag
    // would read other data as a transform.
    const int t = transition ? trbb_field::translation : bb_field::translation;
    const int m = transition ? trbb_field::matrix : bb_field::matrix;
    for (int n = 0; n < 3; ++n) rec.transform.t[static_cast<std::size_t>(n)] = real_at(r, t + n);
    for (int n = 0; n < 9; ++n) rec.transform.m[static_cast<std::size_t>(n)] = real_at(r, m + n);
    if (!transition) {
        rec.side = r[bb_field::side - 1];
        rec.offset = real_at(r, bb_field::normal_offset);
        for (int n = 0; n < 4; ++n) rec.orientation[static_cast<std::size_t>(n)] = real_at(r, bb_field::normal_offset + 1 + n);
    }
    region_to_full_indices(space);
    std::copy_n(space.current_region.begin(), region_bound_count, rec.full.begin());
    return rec;
}

std::string number_text(int32_t n) { return run::format_integer(n, number_columns); }

// A fault in one record is reported and the walk goes on, so a single run can name several bad
// interfaces.
void check_interfaces(const end_of_part_pass_context& ctx, region_list list, bool transition) {
    const region_list_context lists{ctx.rc.ws, ctx.st.lists, ctx.st.space};
    const attribute_reader attributes(ctx.rc.ws, ctx.st.space, ctx.st.sizes.attribute_sections);
    const coordinate_frame frame = frame_of(ctx);
    rewind_region_list(ctx.st.lists, list);
    for (;;) {
        int32_t end_flag = 0;
        // A status other than ok ends the walk just as the end of the list does.
        if (next_region(lists, list, end_flag) != region_list_status::ok || end_flag == 1) break;
        const interface_record rec = read_record(ctx.st.space, transition);
        // Master records share this list and are left to write_master_interfaces.
        if (!transition && rec.side != 2) continue;
        const region_bound_block& r = rec.reduced;
        // Takes reduced bounds, in the order of three minima and three maxima. An interface that
        // fails is skipped with a warning and does not count as an input error.
        if (!transition && attributes.region_is_live(r[0], r[1], r[2], r[3], r[4], r[5]) != 1) {
            run::write_message(ctx.rc.io, " warning - interface " + number_text(rec.number) +
                                              " has deleted regions - interface ignored");
            continue;
        }
        part_node_arrays nodes = ctx.nodes;
        const slave_region slave{rec.full, rec.number, rec.transform, 0};
        int64_t records_read = 0;
        const interface_failure f = map_slave_interface_faces(
            ctx.rc.io, ctx.rc.ws.array(run::ws_slot::block_interfaces), slave, frame, nodes, records_read);
        if (f != interface_failure::mapped) {
            run::write_message(ctx.rc.io, std::string(transition ? " error - master and transition sides of boundary "
                                                                 : " error - master and slave sides of boundary ") +
                                              number_text(rec.number) + " are incompatible");
            run::report_input_error(ctx.rc.io);
        }
        // The offset follows the mapping, so the comparison with the master sees the face before
        // this shift.
        if (!transition && rec.offset != 0.0F) {
            // The last argument is 2 for elements of order 2 and otherwise 1.
            offset_face_along_normal({nodes.x, nodes.y, nodes.z, nodes.ni, nodes.nj, nodes.nk}, rec.full, rec.offset,
                                     rec.orientation, ctx.rc.settings.element_order == 2 ? 2 : 1);
        }
    }
}

}  // namespace

void check_slave_interfaces(const end_of_part_pass_context& ctx) {
    check_interfaces(ctx, region_list::block_interfaces, false);
}

// These records are not filtered by side, not tested for deleted regions and not offset along the
// normal.
void check_transition_interfaces(const end_of_part_pass_context& ctx) {
    check_interfaces(ctx, region_list::transition_interfaces, true);
}

// Each round takes the first master number not yet done, lets the last record of that number
// replace it, and writes that one. For numbers 3, 5, 3 the first round writes the third record,
// the second round writes 5, and the next finds nothing and ends the loop.
void write_master_interfaces(const end_of_part_pass_context& ctx, int32_t mode) {
    run::work_space& ws = ctx.rc.ws;
    const region_list_context lists{ws, ctx.st.lists, ctx.st.space};
    const attribute_reader attributes(ws, ctx.st.space, ctx.st.sizes.attribute_sections);
    const coordinate_frame frame = frame_of(ctx);
    const int32_t highest = highest_interface_number(ws);
    // One element more than the highest number, so that the number itself is the index; element 0
    // stays unused.
    std::vector<bool> done(static_cast<std::size_t>(highest) + 1, false);
    int64_t file_end = 0;  // the record the next master node goes to, once found
    const int32_t threshold = ctx.st.lists.region_skip_threshold;
    // Held at 0 while the list is walked here. The old value is put back on both ways out, and a
    // new return must do the same.
    ctx.st.lists.region_skip_threshold = 0;
    // Leaves rec untouched at the end of the list, so the search for a later record cannot spoil
    // the one already kept.
    const auto next = [&](interface_record& rec) {
        int32_t end_flag = 0;
        if (next_region(lists, region_list::block_interfaces, end_flag) != region_list_status::ok || end_flag == 1) {
            return false;
        }
        rec = read_record(ctx.st.space, false);
        return true;
    };
    for (;;) {
        rewind_region_list(ctx.st.lists, region_list::block_interfaces);
        interface_record kept;
        bool found = false;
        while (next(kept)) {
            // The range test comes before the lookup in done and also ensures that a table entry
            // number is at least 1.
            if (kept.side == 1 && kept.number >= 1 && kept.number <= highest &&
                !done[static_cast<std::size_t>(kept.number)]) {
                found = true;
                break;
            }
        }
        if (!found) break;
        interface_record later;
        // Continues from where the first search stopped, so later records replace earlier ones.
        while (next(later)) {
            if (later.number == kept.number) kept = later;
        }
        // Marked before the tests below, because their continue statements return to a search from
        // the start; an unmarked number would be found again without end.
        done[static_cast<std::size_t>(kept.number)] = true;
        const region_bound_block& r = kept.reduced;
        if (attributes.region_is_live(r[0], r[1], r[2], r[3], r[4], r[5]) != 1) {
            // Mode 0 alone reports the holes; in another mode the interface is passed over
            // silently.
            if (mode == 0) {
                run::write_message(ctx.rc.io, " error - can not define interface " + number_text(kept.number) +
                                                  " with holes");
                run::report_input_error(ctx.rc.io);
            }
            continue;
        }
        const std::array<int32_t, 6>& b = kept.full;
        const part_node_arrays& nodes = ctx.nodes;
        // A minimum of 0 comes from a break or from an index outside its direction and is no node
        // number, so the interface is skipped without a message.
        if (b[0] < 1 || b[1] < 1 || b[2] < 1 || b[3] > nodes.ni || b[4] > nodes.nj || b[5] > nodes.nk) continue;
        std::vector<int32_t> fx, fy, fz;
        // i runs fastest, then j, then k. The order of the file records and the corner positions
        // below both depend on this.
        for (int32_t k = b[2]; k <= b[5]; ++k) {
            for (int32_t j = b[1]; j <= b[4]; ++j) {
                for (int32_t i = b[0]; i <= b[3]; ++i) {
                    const std::size_t n = nodes.node_position(i, j, k);
                    // The transform applies to Cartesian coordinates, so the conversion from the
                    // part's own frame has to come first.
                    const point3 q = kept.transform.apply(to_cartesian(frame, {nodes.x[n], nodes.y[n], nodes.z[n]}));
                    fx.push_back(std::bit_cast<int32_t>(q[0]));
                    fy.push_back(std::bit_cast<int32_t>(q[1]));
                    fz.push_back(std::bit_cast<int32_t>(q[2]));
                }
            }
        }
        const int32_t ni = b[3] - b[0] + 1, nj = b[4] - b[1] + 1, nk = b[5] - b[2] + 1;
        // The constant direction drops out and nu is the faster of the other two. For i 4..4, j
        // 1..3, k 2..6 the face has nu = 3, nv = 5 and 15 nodes. When neither i nor j is constant,
        // k is taken as the constant one.
        const auto [nu, nv] = b[0] == b[3] ? std::pair{nj, nk} : b[1] == b[4] ? std::pair{ni, nk} : std::pair{ni, nj};
        if (kept.offset != 0.0F) {
            // Works on the gathered coordinates as a face of nu x nv x 1, so the bounds restart at
            // 1 and the part's node arrays are not passed.
            offset_face_along_normal({real_words(fx), real_words(fy), real_words(fz), nu, nv, 1}, {1, 1, 1, nu, nv, 1},
                                     kept.offset, kept.orientation, ctx.rc.settings.element_order == 2 ? 2 : 1);
        }
        const real_words px(fx), py(fy), pz(fz);
        const std::size_t count = fx.size();
        if (mode == 0) {
            // Looked up once, for the first interface written; later interfaces continue from the
            // advanced position, so their records follow on without a gap.
            if (file_end == 0) file_end = interface_file_end(ctx.rc.io, ws.array(run::ws_slot::block_interfaces));
            for (std::size_t n = 0; n < count; ++n) {
                const int status = write_interface_node(ctx.rc.io, file_end++, {px[n], py[n], pz[n], kept.number});
                if (status != run::io_ok) {
                    run::report_write_error(ctx.rc.io, interface_unit, status, 1);
                    // A failed write ends the whole pass, and this exit needs its own restore.
                    ctx.st.lists.region_skip_threshold = threshold;
                    return;
                }
            }
        }
        std::span<int32_t> table = ws.array(run::ws_slot::block_interfaces);
        const std::size_t entry = static_cast<std::size_t>(kept.number - 1) * interface_table_words;
        // An entry that would not fit completely in the table is skipped, although in mode 0 its
        // nodes are already in the file.
        if (entry + interface_table_words > table.size()) continue;
        // Table words count from 1 within an entry and hold float bits, the node count included.
        const auto put = [&](int word, float v) { table[entry + static_cast<std::size_t>(word - 1)] = std::bit_cast<int32_t>(v); };
        // The corners go round the face: first node, end of the first row, last node, start of the
        // last row. For nu = 3 and nv = 5 these are positions 0, 2, 14 and 12.
        const std::array<std::size_t, 4> corner{0, static_cast<std::size_t>(nu - 1), static_cast<std::size_t>(nu * nv - 1),
                                                static_cast<std::size_t>((nv - 1) * nu)};
        // Four corners of three coordinates fill words 2-13 in mode 0 and words 16-27 otherwise,
        // so neither set overwrites the other.
        const int first_word = mode == 0 ? 2 : 16;
        for (std::size_t c = 0; c < 4; ++c) {
            put(first_word + 3 * static_cast<int>(c), px[corner[c]]);
            put(first_word + 3 * static_cast<int>(c) + 1, py[corner[c]]);
            put(first_word + 3 * static_cast<int>(c) + 2, pz[corner[c]]);
        }
        // Node count and spans belong to the mode 0 entry and stay as they are in another mode.
        if (mode != 0) continue;
        put(1, static_cast<float>(count));
        std::array<float, 2> spans{1.0F, 1.0F};
        std::size_t next_span = 0;
        for (const int32_t extent : {ni, nj, nk}) {
            // Takes the first two extents above 1 in the order i, j, k. Extents 1, 3, 5 give 3 and
            // 5; a single row 1, 1, 5 gives 5 and 1.
            if (extent > 1 && next_span < 2) spans[next_span++] = static_cast<float>(extent);
        }
        put(14, spans[0]);
        put(15, spans[1]);
    }
    ctx.st.lists.region_skip_threshold = threshold;
}

}  // namespace hf::part
