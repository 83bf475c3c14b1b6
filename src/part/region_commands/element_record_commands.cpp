// The element record commands epb, mdep and csf: a region and the command's
// values, stored for the element record passes of the end of the part.
#include "part/region_commands/element_record_commands.h"

#include <algorithm>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/records/element_records.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/prompted_readers.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;
using region_command_support::set_real;

// Puts the bounds just read into the leading fields of the shared current_region; the values of a
// command follow from field 7. The three parsers call it only after their own tests have passed,
// and they fill the value fields afterwards, directly before the store.
void take_region(part_index_space& space) {
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
}

}  // namespace

int32_t parse_epb_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    if (read_region(io, space, 0) != 0) return 1;
    const progression_kind kind = classify_region_dimension(space.region_bounds);
    // Either flag is enough, so a shell face and a solid block both pass, while a single node or
    // an edge is refused.
    if (!kind.face && !kind.block) {
        refuse(io, " error - there are no elements in the selection");
        return 1;
    }
    take_region(space);
    // current_region is shared by the region commands and is not cleared here, so a value field
    // without input is set explicitly. Otherwise the record could carry a number from an earlier
    // command.
    field(space, 7) = 0;
    return store_logged_region(ctx, io, region_list::output_elements, epb_record_fields) ? 0 : 1;
}

int32_t parse_mdep_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    if (read_region(io, space, 0) != 0) return 1;
    if (!classify_region_dimension(space.region_bounds).block) {
        refuse(io, " error - there are no elements in the selection");
        return 1;
    }
    float values[4] = {};
    // The prompts run in input order and the chain stops at the first failed read, before
    // current_region has been touched by the values.
    if (!run::read_real_value(io, " x-direction momentum:", values[0]) ||
        !run::read_real_value(io, " y-direction momentum:", values[1]) ||
        !run::read_real_value(io, " z-direction momentum:", values[2]) ||
        !run::read_real_value(io, " time of deposition:", values[3])) {
        return 1;
    }
    take_region(space);
    // Momentum x, y and z go to fields 7, 8 and 9 and the time to field 10, all as reals.
    for (int n = 0; n < 4; ++n) set_real(space, 7 + n, values[n]);
    field(space, 11) = 0;
    return store_logged_region(ctx, io, region_list::momentum_deposits, mdep_record_fields) ? 0 : 1;
}

int32_t parse_csf_command(run::run_context& rc, region_list_context ctx) {
    run::command_io& io = rc.io;
    part_index_space& space = ctx.space;
    if (read_region(io, space, 0) != 0) return 1;
    int32_t section = 0;
    if (!run::read_integer_value(io, " cross section number:", section)) return 1;
    if (section < 1) {
        refuse(io, " error - cross section number must be positive");
        return 1;
    }
    int32_t side = 0;
    if (!run::read_integer_value(io, " before (0) or after (1):", side)) return 1;
    if (side != 0 && side != 1) {
        refuse(io, " error - illegal cross section number");
        return 1;
    }
    // Room for the section's counts, taken before the record is stored so
    // that the end of the part never has to grow the table.
    const int64_t words = 2 * int64_t{section};
    // Section 5 needs 10 words: a table of 8 is lengthened to 10, one of 12 is left alone, so a
    // small section number never shortens it. The product is formed in 64 bits because twice a
    // large section number would overflow 32 bits.
    if (words > rc.ws.get_ws_array_length(run::ws_slot::cross_sections) &&
        !rc.ws.resize_ws_array(run::ws_slot::cross_sections, words)) {
        refuse(io, " error - cross section number too large for the work space");
        return 1;
    }
    take_region(space);
    field(space, 7) = section;
    field(space, 8) = side;
    field(space, 9) = 0;
    // The store reports success as true, while the parsers answer 0 for success, hence the
    // inversion.
    return store_logged_region(ctx, io, region_list::cross_sections, cross_section_record_fields) ? 0 : 1;
}

}  // namespace hf::part

namespace hf::part::block_commands {

// The loop does not act on the parsers' status: a refusal has been reported.
part_command_answer epb_command(part_loop_context& ctx, const std::string&, int32_t) {
    (void)parse_epb_command(lists_of(ctx), ctx.rc.io);
    // The answer is the same for a stored and a refused command.
    return part_command_answer::taken;
}

part_command_answer mdep_command(part_loop_context& ctx, const std::string&, int32_t) {
    (void)parse_mdep_command(lists_of(ctx), ctx.rc.io);
    return part_command_answer::taken;
}

part_command_answer csf_command(part_loop_context& ctx, const std::string&, int32_t) {
    (void)parse_csf_command(ctx.rc, lists_of(ctx));
    return part_command_answer::taken;
}

}  // namespace hf::part::block_commands
