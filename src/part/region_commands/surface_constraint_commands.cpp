// The sfb and sfbi commands: surface-normal constraints of a region, stored
// in region list 40 for the end of the part.
#include "part/region_commands/surface_constraint_commands.h"

#include <algorithm>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/boundary_constraint_commands.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;
using region_command_support::set_real;

// Both values go straight to reserve_region_records for the sfbi form; sfb reads one region and
// reserves nothing here.
constexpr int32_t surface_constraint_progression_reserve_threshold = 26;
constexpr int32_t surface_constraint_progression_words_per_region = 19;

// The keyword read at the prompt; false when the input ended or was cancelled.
bool read_keyword_answer(run::command_io& io, std::string_view prompt, std::string& word) {
    // The reader's 0 means a word was read; every other status becomes false, so the callers drop
    // the command without telling the causes apart.
    return run::read_keyword(io, prompt, word) == 0;
}

bool is_one_of(const std::string& word, std::string_view a, std::string_view b) {
    return run::keyword_is(word, a) || run::keyword_is(word, b);
}

// Fields 13 to 17 and 7 to 12. False when the command is dropped.
bool read_constraint_fields(surface_constraint_command_context& ctx) {
    run::command_io& io = ctx.io;
    part_index_space& space = ctx.lists.space;
    std::string word;
    if (!read_keyword_answer(io, " Mesh or Surface constraint:", word)) return false;
    if (is_one_of(word, "m", "mesh")) {
        // The enumerator's number is what the record keeps: 1 for mesh here, 2 for surface below.
        field(space, 13) = static_cast<int32_t>(normal_source::mesh);
    } else if (is_one_of(word, "s", "surface")) {
        field(space, 13) = static_cast<int32_t>(normal_source::surface);
    } else {
        refuse(io, " error - illegal constraint type");
        return false;
    }

    if (!read_keyword_answer(io, " flow direction - None/I/J/K/Coordinates:", word)) return false;
    flow_direction flow = flow_direction::none;
    if (is_one_of(word, "n", "none")) {
        flow = flow_direction::none;
    } else if (run::keyword_is(word, "i")) {
        flow = flow_direction::i;
    } else if (run::keyword_is(word, "j")) {
        flow = flow_direction::j;
    } else if (run::keyword_is(word, "k")) {
        flow = flow_direction::k;
    } else if (is_one_of(word, "coor", "coordina")) {
        flow = flow_direction::vector;
    } else {
        refuse(io, " error - illegal flow direction");
        return false;
    }
    field(space, 14) = static_cast<int32_t>(flow);
    // current_region is a work area that outlives the command, so the vector fields are zeroed
    // first; otherwise a command without a vector would store one left from earlier input.
    for (int w = 15; w <= 17; ++w) field(space, w) = 0;
    if (flow == flow_direction::vector) {
        constexpr std::string_view prompts[3] = {" x-component of flow vector:", " y-component of flow vector:",
                                                 " z-component of flow vector:"};
        for (int c = 0; c < 3; ++c) {
            float v = 0.0f;
            if (!run::read_real_value(io, prompts[c], v)) return false;
            // Component c lands in field 15 + c, so x, y, z fill 15, 16, 17. A read that fails
            // part way leaves some of them set, but the caller then stores nothing.
            set_real(space, 15 + c, v);
        }
    }

    // Without a flow direction the tangent axes are not fixed, so only two constraints are
    // offered. Fields 7 to 12 become 0 0 1 0 0 0 for normal and 1 1 0 0 0 0 for tangent, and the
    // free list of flags is not read.
    if (flow == flow_direction::none) {
        if (!read_keyword_answer(io, " Normal or Tangent plane constraint:", word)) return false;
        for (int w = 7; w <= 12; ++w) field(space, w) = 0;
        if (is_one_of(word, "n", "normal")) {
            field(space, 9) = 1;
        } else if (is_one_of(word, "t", "tangent")) {
            field(space, 7) = 1;
            field(space, 8) = 1;
        } else {
            refuse(io, " error - illegal constraint");
            return false;
        }
        return true;
    }
    constraint_flags flags{};
    if (read_constraint_flags(io, flags) != 0) return false;
    // The flags keep their order: flags[0] goes to field 7, flags[1] to field 8, and so on.
    for (std::size_t c = 0; c < flags.size(); ++c) field(space, 7 + static_cast<int>(c)) = flags[c];
    // The member is a reference, so this reaches the part's option although parse_sfb_command
    // holds its context by value. It comes last, once every answer has been accepted.
    ctx.flow_direction_flag = 1;
    return true;
}

}  // namespace

// Trailing blanks are stripped so that a padded "sfbi  " still compares equal. Any keyword other
// than sfbi takes the single-region path.
int32_t parse_sfb_command(surface_constraint_command_context ctx, std::string_view keyword) {
    while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
    const bool progression = keyword == "sfbi";
    part_index_space& space = ctx.lists.space;
    if (!progression) {
        if (const int32_t st = read_region(ctx.io, space, 0); st != 0) return st;
    } else {
        if (const int32_t st = read_index_progression(ctx.io, space); st != progression_ready) return st;
        // The reservation needs the region count, so it has to follow the progression read; it
        // comes before the constraint prompts.
        reserve_region_records(ctx.lists, count_progression_regions(space), surface_constraint_progression_reserve_threshold,
                               surface_constraint_progression_words_per_region);
    }
    // A dropped command must leave the flag as it was.
    const int32_t flag_before = ctx.flow_direction_flag;
    if (!read_constraint_fields(ctx)) {
        ctx.flow_direction_flag = flag_before;
        return 1;
    }
    // Entry 0, the option, goes to field 18 and the point to 19 to 21, all as reals. The record
    // holds the values in force now, so a later change of the orientation point does not alter it.
    for (int w = 0; w < 4; ++w) set_real(space, 18 + w, ctx.orientation_point[static_cast<std::size_t>(w)]);
    field(space, 22) = 0;
    if (!progression) {
        // read_region leaves the bounds in region_bounds; they must be in fields 1 to 6 before the
        // record is stored.
        std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
        return store_logged_region(ctx.lists, ctx.io, region_list::surface_constraints,
                                   surface_constraint_record_fields)
                   ? 0
                   : 1;
    }
    return store_progression_records(ctx.lists, ctx.io, region_list::surface_constraints,
                                     surface_constraint_record_fields);
}

// sfb | sfbi  region  m|s  flow  constraint
part_command_answer block_commands::sfb_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    part_phase_state& st = ctx.state;
    // The orientation point and the flag are bound by reference to the part state, so the parser
    // sees the current point and can set the flag there.
    const surface_constraint_command_context c{{ctx.rc.ws, st.lists, st.space}, ctx.rc.io,
                                               st.services.orientation_point, st.options.flow_direction_flag};
    // Only a stored command touches the part state. The answer is taken in either case, so a
    // refused sfb is not offered on as an unknown command.
    if (parse_sfb_command(c, keyword) == 0) {
        st.index_picture_state = 1;
        st.mesh_stale_flag = 1;
        st.elm_selection_count = 0;
    }
    return part_command_answer::taken;
}

}  // namespace hf::part
