// Node record commands npb and sc: a region, and for sc the direction of
// the index lines whose interior nodes follow their end nodes.
#include "part/region_commands/node_record_commands.h"

#include <algorithm>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

using region_command_support::refuse;

}  // namespace

// Stores the box read by read_region with field 7 set to 0, so that a word left by an earlier
// command does not enter the record. Any failed region read returns 1, whatever status the reader
// gave.
int32_t parse_npb_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    if (read_region(io, space, 0) != 0) return 1;
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    space.current_region[6] = 0;
    return store_logged_region(ctx, io, region_list::output_nodes, output_node_record_fields) ? 0 : 1;
}

int32_t parse_sc_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    if (read_region(io, space, 0) != 0) return 1;
    // The region is classified before the orientation is asked for, so a point or an edge is
    // refused without reading further.
    const progression_kind kind = classify_region_dimension(space.region_bounds);
    if (!kind.face && !kind.block) {
        refuse(io, " error - illegal selection for ALE smoothing constraints");
        return 1;
    }
    std::string word;
    if (run::read_keyword(io, " orientation (i, j, or k):", word) != 0) return 1;
    // Another word gives 0, which is refused below. The test for 0 comes first there, because
    // direction - 1 is used as a subscript.
    const int32_t direction = run::keyword_is(word, "i") ? 1 : run::keyword_is(word, "j") ? 2 : run::keyword_is(word, "k") ? 3 : 0;
    const region_bound_block& b = space.region_bounds;
    // On a face the direction must vary over the face.
    const bool admitted = direction != 0 && (kind.block || b[static_cast<std::size_t>(direction - 1)] !=
                                                               b[static_cast<std::size_t>(direction + 2)]);
    // Bounds direction - 1 and direction + 2 are the low and high index of that direction. For the
    // face 1 1 4 to 5 6 4, k compares 4 with 4 and is refused, while i (1, 5) and j (1, 6) are
    // taken.
    if (!admitted) {
        refuse(io, " error - illegal orientation for ALEsmoothing constraints");
        return 1;
    }
    // The record is filled only after both checks, so a refused command leaves current_region
    // without these values.
    std::copy(b.begin(), b.end(), space.current_region.begin());
    space.current_region[6] = direction;
    space.current_region[7] = kind.block ? 3 : 2;
    space.current_region[8] = 0;
    return store_logged_region(ctx, io, region_list::smoothing_constraints, smoothing_constraint_record_fields) ? 0 : 1;
}

}  // namespace hf::part
