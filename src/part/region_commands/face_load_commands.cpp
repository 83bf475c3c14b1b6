// Face load commands ndl and ndli: the face, the load curve and the
// amplitude, with the orientation point in force, stored in region list 31.
#include "part/region_commands/face_load_commands.h"

#include <algorithm>
#include <bit>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;

// Reads a face selection, a curve number and an amplitude, completes the record in the shared
// current_region and hands it to store_region_selection. The store is the last step and every
// refusal or failed read returns before it, so bad input adds no record here. The orientation is
// not asked for: it is taken from the context as it stands when the command runs.
constexpr int32_t face_load_progression_reserve_threshold = 30;
constexpr int32_t face_load_progression_words_per_region = 16;

}  // namespace

int32_t parse_ndl_command(face_load_command_context& ctx, int32_t progression_flag) {
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    progression_kind kind;
    if (!read_region_selection(io, ctx.lists, progression_flag != 0, face_load_progression_reserve_threshold,
                               face_load_progression_words_per_region, kind)) {
        return 1;
    }
    if (!kind.face || kind.block) {
        refuse(io, " error - illegal selection for nodal distributed loads");
        return 1;
    }
    // Starts after the bounds, which must survive. Fields not written below, such as 9, and 10 to
    // 12 when the mode is 0, are then stored as 0 and not as leftovers of an earlier command.
    std::fill(space.current_region.begin() + region_bound_count,
              space.current_region.begin() + distributed_load_record_fields, 0);
    if (!run::read_integer_value(io, " load curve/set id #:", field(space, 7))) return 1;
    const int32_t curve = field(space, 7);
    if (curve < 0) {
        refuse(io, " error - load curve/set id  number must be non-negative");
        return 1;
    }
    const int32_t format = ctx.rc.state.get_state_word(run::state_word::output_format);
    if (curve > 0 && (format == 4 || format == 6 || format == 8 || format == 9)) {
        const material_command_services& lc = ctx.load_curves;
        const int32_t defined = lc.load_curve_count ? lc.load_curve_count() : 0;
        // Only a warning: the command goes on. The emptiness service is asked only for a number
        // within the count; without a count service, every positive curve is reported.
        if (curve > defined || (lc.load_curve_is_empty ? lc.load_curve_is_empty(curve) : true)) {
            run::write_message(io, " warning - load curve " + run::format_integer(curve, 8) + " not defined (see LCD, FLCD)");
        }
    }
    float amplitude = 0.0f;
    if (!run::read_real_value(io, " amplitude:", amplitude)) return 1;
    field(space, 8) = std::bit_cast<int32_t>(amplitude);
    const float mode = ctx.orientation_point[0];
    field(space, 13) = std::bit_cast<int32_t>(mode);
    // With mode 0 the coordinates stay 0 even if the context holds a point. Otherwise w = 1 to 3
    // fills fields 10 to 12.
    if (mode != 0.0f) {
        for (int w = 1; w <= 3; ++w) {
            field(space, 9 + w) = std::bit_cast<int32_t>(ctx.orientation_point[static_cast<std::size_t>(w)]);
        }
    }
    return store_region_selection(ctx.lists, io, progression_flag != 0, region_list::distributed_loads,
                                  distributed_load_record_fields);
}

}  // namespace hf::part
