// The relax, tme and tf commands and their progression forms.
#include "part/region_commands/relaxation_commands.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

using region_command_support::refuse;

// Progressions of more regions than this reserve their records first.
constexpr int32_t relaxation_progression_reserve_threshold = 35;
constexpr int32_t words_per_progression_region = 13;

// current_region positions (fields from 1 at [n - 1]).
constexpr std::size_t kind_field = 6;
constexpr std::size_t iterations_field = 7;
constexpr std::size_t tolerance_field = 8;
constexpr std::size_t weight_field = 9;

// Reads the selection: a region (its bounds kept in region_bounds) or a
// progression. False when the read failed (the reader has reported).
[[nodiscard]] bool read_selection(region_list_context ctx, run::command_io& io, int32_t progression,
                                  progression_kind& kind) {
    return read_region_selection(io, ctx, progression != 0, relaxation_progression_reserve_threshold,
                                 words_per_progression_region, kind);
}

// Writes the record (fields 7 on already in current_region): one record of
// the region with its history entry, or one per region of the progression.
[[nodiscard]] int32_t store_selection(region_list_context ctx, run::command_io& io, int32_t progression) {
    return store_region_selection(ctx, io, progression != 0, region_list::relaxation, relaxation_record_fields);
}

}  // namespace

int32_t parse_relax_command(region_list_context ctx, run::command_io& io, relaxation_kind kind, int32_t progression) {
    const bool elliptic = kind == relaxation_kind::elliptic;
    progression_kind selection;
    if (!read_selection(ctx, io, progression, selection)) return 1;
    if (!selection.face && !selection.block) {
        refuse(io, elliptic ? " error - illegal selection for elliptic relaxation"
                            : " error - illegal selection for equipotential relaxation");
        return 1;
    }
    int32_t iterations = 0;
    if (!run::read_integer_value(io, elliptic ? " number of iterations:" : " number of relaxation iterations:",
                                 iterations)) {
        return 2;
    }
    if (iterations < 1) {
        refuse(io, " error - number of iterations must be positive");
        return 3;
    }
    float tolerance = 0.0F;
    if (!run::read_real_value(io, " minimum relative change:", tolerance)) return 2;
    if (tolerance < 0.0F) {
        refuse(io, " error - relaxation tolerance must be non-negative");
        return 4;
    }
    float weight = 0.0F;
    if (!run::read_real_value(io, " weight factor:", weight)) return 2;

    auto& r = ctx.space.current_region;
    r[kind_field] = static_cast<int32_t>(kind);
    r[iterations_field] = iterations;
    r[tolerance_field] = std::bit_cast<int32_t>(tolerance);
    r[weight_field] = std::bit_cast<int32_t>(weight);
    return store_selection(ctx, io, progression);
}

int32_t parse_tf_command(region_list_context ctx, run::command_io& io, int32_t progression) {
    progression_kind selection;
    if (!read_selection(ctx, io, progression, selection)) return 1;
    if (selection.point || selection.edge || selection.face == selection.block) {
        refuse(io, " error - illegal selection for transfinite interpolation");
        return 1;
    }
    ctx.space.current_region[kind_field] =
        static_cast<int32_t>(selection.face ? relaxation_kind::tf_face : relaxation_kind::tf_block);
    return store_selection(ctx, io, progression);
}

}  // namespace hf::part
