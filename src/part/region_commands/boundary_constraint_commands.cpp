// Boundary constraint commands b, bi, lb and lbi and the reader of their
// constraint options; the records go to region list 3.
#include "part/region_commands/boundary_constraint_commands.h"

#include <algorithm>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;

constexpr int32_t boundary_constraint_progression_reserve_threshold = 30;
constexpr int32_t boundary_constraint_progression_words_per_region = 17;

// An option's position in the table below is also its index in constraint_flags, so the two orders
// must stay the same.
struct flag_option {
    std::string_view word;
    std::string_view prompt;
};
constexpr flag_option flag_options[6] = {
    {"dx", " 0 or 1 x-displacement flag:"}, {"dy", " 0 or 1 y-displacement flag:"},
    {"dz", " 0 or 1 z-displacement flag:"}, {"rx", " 0 or 1 x-rotation flag:"},
    {"ry", " 0 or 1 y-rotation flag:"},     {"rz", " 0 or 1 z-rotation flag:"},
};

}  // namespace

// Options may come in any order until the semicolon, and a repeated one overwrites its earlier
// value. Options not named keep flag_not_given. After a return of 1 the flags may be partly filled
// and must not be used.
int32_t read_constraint_flags(run::command_io& io, constraint_flags& flags) {
    flags.fill(flag_not_given);
    for (;;) {
        std::string word;
        if (run::read_keyword(io, " boundary constraint option or ; :", word) != 0) return 1;
        if (run::keyword_is(word, ";")) return 0;
        const auto* option = std::find_if(std::begin(flag_options), std::end(flag_options),
                                          [&](const flag_option& o) { return run::keyword_is(word, o.word); });
        if (option == std::end(flag_options)) {
            refuse(io, " error - illegal boundary constraint option");
            return 1;
        }
        int32_t value = 0;
        if (!run::read_integer_value(io, option->prompt, value)) return 1;
        if (value != 0 && value != 1) {
            refuse(io, " error - illegal displacement of rotation flag");
            return 1;
        }
        // The distance from the start of the table is the flag index: ry, the fifth entry, sets
        // flags[4].
        flags[static_cast<std::size_t>(option - std::begin(flag_options))] = value;
    }
}

// Returns 0 when stored. Both forms share the option reading and differ in how the region is read
// and how the record is stored.
int32_t parse_b_command(region_list_context ctx, run::command_io& io, std::string_view keyword) {
    while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
    const bool local = !keyword.empty() && keyword.front() == 'l';
    // The length test comes first, so back() is not called on an empty keyword. The i must follow
    // the b: "bi" has 2 letters, more than 1, and "lbi" has 3, more than 2.
    const bool progression = keyword.size() > (local ? 2u : 1u) && keyword.back() == 'i';
    part_index_space& space = ctx.space;
    if (!progression) {
        if (const int32_t st = read_region(io, space, 0); st != 0) return st;
    } else {
        if (const int32_t st = read_index_progression(io, space); st != progression_ready) return st;
        // Room is reserved from the number of regions in the progression, before the options are
        // read and the records stored.
        reserve_region_records(ctx, count_progression_regions(space), boundary_constraint_progression_reserve_threshold,
                               boundary_constraint_progression_words_per_region);
    }
    // Stays 0 for the global forms, which are not asked for a system.
    int32_t system = 0;
    if (local && !run::read_integer_value(io, " system definition number:", system)) return 1;
    constraint_flags flags{};
    if (read_constraint_flags(io, flags) != 0) return 1;

    // A single region was read into region_bounds, while the record is built in current_region, so
    // its bounds are copied over first.
    if (!progression) std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    // The six flags fill fields 7 to 12: dx, index 0, goes to field 7 and rz, index 5, to field
    // 12.
    for (std::size_t c = 0; c < flags.size(); ++c) field(space, 7 + static_cast<int>(c)) = flags[c];
    field(space, 13) = static_cast<int32_t>(local ? constraint_frame::local : constraint_frame::global);
    field(space, 14) = system;
    field(space, 15) = 0;
    if (!progression) {
        // This store reports success as true, so it is turned into the 0 or 1 status; the
        // progression store already returns a status.
        return store_logged_region(ctx, io, region_list::boundary_conditions, boundary_record_fields) ? 0 : 1;
    }
    return store_progression_records(ctx, io, region_list::boundary_conditions, boundary_record_fields);
}

}  // namespace hf::part
