// The bb and trbb commands.
#include "part/region_commands/interface_commands.h"

#include <algorithm>
#include <array>
#include <bit>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

using region_command_support::refuse;

// Gathers a region, an interface number and one transformation for both commands in a local
// struct, and lays them out in current_region once everything has been read. bb also consults the
// interface table in the work space: its length and the first word of an entry decide the side.
// The number has to be compared with that length before the table grows, because growing raises
// it. trbb shares the reading step but does not touch the table.
struct interface_input {
    int32_t number = 0;
    std::array<float, matrix_words_per_transformation> r{};
    std::array<float, translation_words_per_transformation> t{};
    std::array<float, normal_offset_words> normal{};
};

// The common start of bb and trbb: the region (not a block), the number and
// one transformation. False when refused or abandoned (reported).
[[nodiscard]] bool read_interface(region_list_context ctx, run::command_io& io,
                                  const transformation_services& services, interface_input& in) {
    if (read_region(io, ctx.space, 0) != 0) return false;
    if (classify_region_dimension(ctx.space.region_bounds).block) {
        refuse(io, " error - interface can not be volume");
        return false;
    }
    if (!run::read_integer_value(io, " block boundary interface number:", in.number)) return false;
    if (in.number < 1) {
        refuse(io, " error - interface number must be positive");
        return false;
    }
    int32_t count = 1;
    const transformation_read_status status =
        read_transformation_sequence(io, services, in.r, in.t, count, in.normal);
    // The record has room for one matrix and one translation, so a sequence that yields any other
    // count fails even when its status is acceptable.
    return status != transformation_read_status::no_room && count == 1;
}

void put_reals(auto& region, int first_field, std::span<const float> values) {
    // Fields count from 1 and the array from 0: nine matrix values with first_field 12 land in
    // region[11] to region[19].
    for (std::size_t n = 0; n < values.size(); ++n) {
        region[static_cast<std::size_t>(first_field - 1) + n] = std::bit_cast<int32_t>(values[n]);
    }
}

// Grows the interface table to `number` entries, the new words 0. False, with
// an error, when the work space cannot hold it.
[[nodiscard]] bool grow_interface_table(run::work_space& ws, run::command_io& io, int32_t number) {
    // Computed in 64 bits because the product can pass the int32 range: number 100000000 needs
    // 2700000000 words.
    const int64_t words = int64_t{interface_table_words} * number;
    const int64_t old_length = ws.get_ws_array_length(run::ws_slot::block_interfaces);
    if (words > ws.reserved_length() || !ws.resize_ws_array(run::ws_slot::block_interfaces, words)) {
        refuse(io, " error - interface number too large for the work space");
        return false;
    }
    std::span<int32_t> table = ws.array(run::ws_slot::block_interfaces);
    // Clears only the added words, so existing entries are kept. Growing from 2 to 5 entries
    // clears words 54 to 134; the skipped entries 3 and 4 then read as undefined.
    std::fill(table.begin() + std::min<int64_t>(old_length, words), table.end(), 0);
    return true;
}

}  // namespace

int32_t highest_interface_number(const run::work_space& ws) {
    return static_cast<int32_t>(ws.get_ws_array_length(run::ws_slot::block_interfaces) / interface_table_words);
}

int32_t parse_bb_command(region_list_context ctx, run::command_io& io, const transformation_services& services,
                         int32_t& side) {
    interface_input in;
    if (!read_interface(ctx, io, services, in)) return 1;
    run::work_space& ws = ctx.ws;
    if (in.number > highest_interface_number(ws)) {
        if (!grow_interface_table(ws, io, in.number)) return 1;
        side = 1;
    } else {
        const std::span<const int32_t> table = ws.array(run::ws_slot::block_interfaces);
        const float defined = std::bit_cast<float>(table[static_cast<std::size_t>(in.number - 1) * interface_table_words]);
        // The first word of the entry is tested as a real. Number 3 looks at word 54; if that is
        // 0, the side is 1 although the number is not above the highest. This function does not
        // write the word, so a repeated number stays side 1 until the entry is filled elsewhere.
        side = defined > 0.0F ? 2 : 1;
    }
    auto& r = ctx.space.current_region;
    std::copy(ctx.space.region_bounds.begin(), ctx.space.region_bounds.end(), r.begin());
    r[bb_field::number - 1] = in.number;
    r[bb_field::side - 1] = side;
    put_reals(r, bb_field::translation, in.t);
    put_reals(r, bb_field::matrix, in.r);
    put_reals(r, bb_field::normal_offset, in.normal);
    return store_logged_region(ctx, io, region_list::block_interfaces, bb_record_fields) ? 0 : 1;
}

int32_t parse_trbb_command(region_list_context ctx, run::command_io& io, const transformation_services& services) {
    interface_input in;
    if (!read_interface(ctx, io, services, in)) return 1;
    auto& r = ctx.space.current_region;
    std::copy(ctx.space.region_bounds.begin(), ctx.space.region_bounds.end(), r.begin());
    // Without a side field the translation starts at 8, not 9, so the trbb_field positions must be
    // used here. The normal offset that read_interface filled in is dropped.
    r[trbb_field::number - 1] = in.number;
    put_reals(r, trbb_field::translation, in.t);
    put_reals(r, trbb_field::matrix, in.r);
    return store_logged_region(ctx, io, region_list::transition_interfaces, trbb_record_fields) ? 0 : 1;
}

}  // namespace hf::part
