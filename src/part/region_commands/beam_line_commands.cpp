// The beam commands ibm, jbm, kbm (and ibmi, jbmi, kbmi): region, beam counts,
// material, orientation, then options up to the section property number.
#include "part/region_commands/beam_line_commands.h"

#include <algorithm>
#include <array>

#include "part/index_space/index_progression.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;
using region_command_support::set_real;

constexpr int32_t beam_line_progression_reserve_threshold = 30;
constexpr int32_t beam_line_progression_words_per_region = 15;
// Compared for exact equality as a float, which is sound because 15 has an exact float form.
constexpr float beam_interface_kind = 15.0f;

// Indexed by direction minus 1. The names serve both as prompt text and as the words accepted for
// the orientation.
constexpr std::array<const char*, 3> direction_names{"i", "j", "k"};

// The two cross directions of beam direction d (1-3), lower one first.
std::array<int32_t, 2> cross_directions(int32_t d) {
    // The order matters to the caller: the first entry's beam count goes to field 8 and the
    // second's to field 9. For d = 2 the pair is {1, 3}, so i is asked before k.
    return d == 1 ? std::array<int32_t, 2>{2, 3} : d == 2 ? std::array<int32_t, 2>{1, 3} : std::array<int32_t, 2>{1, 2};
}

// Field n is written only after a successful read; on failure it keeps its value and the false
// ends the command.
bool read_real_field(run::command_io& io, part_index_space& space, std::string_view prompt, int n) {
    float v = 0.0f;
    if (!run::read_real_value(io, prompt, v)) return false;
    set_real(space, n, v);
    return true;
}

// si n: interfaces n .. n + lines - 1 must exist; the count is raised to them.
bool read_sliding_interfaces(run::run_context& rc, part_index_space& space, const face_condition_services& si) {
    // Needs the beam counts in fields 8 and 9, so it may run only after both have been read. A
    // false return makes the command stop before anything is stored in the list.
    run::command_io& io = rc.io;
    int32_t first = 0;
    if (!run::read_integer_value(io, " 1st sliding interface number:", first)) return false;
    if (first < 1) {
        refuse(io, " error - sliding interface number must be positive");
        return false;
    }
    field(space, 13) = first;
    // One interface is taken for each beam line, and at least one when a count is zero. The
    // product is formed in 64 bits so that two large counts cannot overflow. With 3 by 4 beams and
    // first = 5, lines is 12 and last is 16.
    const int64_t lines = std::max<int64_t>(int64_t{field(space, 8)} * field(space, 9), 1);
    const int64_t last64 = first + lines - 1;
    // Tested before the narrowing below: it keeps last, and also last times 68, within int32_t.
    if (last64 > INT32_MAX / 68) {
        refuse(io, " error - sliding interface number too large for the work space");
        return false;
    }
    const auto last = static_cast<int32_t>(last64);
    // The services are optional callbacks. Without a count callback the count is taken as 0, so
    // the raise is always attempted, and a missing raise callback is refused like a failed one.
    const int32_t count = si.sliding_interface_count ? si.sliding_interface_count(rc.ws) : 0;
    if (last > count) {
        if (!si.raise_sliding_interface_count || !si.raise_sliding_interface_count(rc.ws, last)) {
            refuse(io, " error - sliding interface number too large for the work space");
            return false;
        }
    }
    // Runs after the raise, so the kind is asked only for numbers up to the raised count. A wrong
    // kind gives a warning and the command goes on; without a kind callback each interface in the
    // range is warned about.
    for (int32_t n = first; n <= last; ++n) {
        const float kind = si.sliding_interface_kind_word ? si.sliding_interface_kind_word(rc.ws, n) : 0.0f;
        if (kind != beam_interface_kind) {
            run::write_message(io, " warning - sliding interface number " + run::format_integer(n, 8) +
                                       " improperly defined (SID)");
        }
    }
    return true;
}

}  // namespace

int32_t parse_beam_line_command(run::run_context& rc, region_list_context lists,
                                const face_condition_services& interfaces, const std::string& keyword,
                                int32_t progression_flag) {
    run::command_io& io = rc.io;
    part_index_space& space = lists.space;
    // Any first letter other than i or j is taken as k, so the caller must pass beam keywords
    // only.
    const int32_t d = keyword[0] == 'i' ? 1 : keyword[0] == 'j' ? 2 : 3;
    progression_kind kind;
    if (!read_region_selection(io, lists, progression_flag != 0, beam_line_progression_reserve_threshold,
                               beam_line_progression_words_per_region, kind)) {
        return 1;
    }
    // current_region is shared between commands. Clearing the fields behind the bounds makes
    // options that are not given come out as 0 instead of a value left by an earlier command; the
    // bounds just read stay untouched.
    std::fill(space.current_region.begin() + region_bound_count,
              space.current_region.begin() + beam_line_record_fields, 0);
    field(space, 7) = d;
    const std::array<int32_t, 2> cross = cross_directions(d);
    for (int c = 0; c < 2; ++c) {
        const std::string prompt =
            std::string(" #beams in ") + direction_names[static_cast<std::size_t>(cross[c] - 1)] + "-direction:";
        if (!run::read_integer_value(io, prompt, field(space, 8 + c))) return 1;
    }
    if (!run::read_integer_value(io, " material number:", field(space, 10))) return 1;
    std::string word;
    if (run::read_keyword(io, " orientation:", word) != 0) return 1;
    // 0 means no match. Only the two cross directions are tried, so for jbm the words i and k are
    // accepted and j is refused.
    int32_t orientation = 0;
    for (int32_t c : cross) {
        if (run::keyword_is(word, direction_names[static_cast<std::size_t>(c - 1)])) orientation = c;
    }
    if (orientation == 0) {
        refuse(io, " error - illegal beam orientation");
        return 1;
    }
    field(space, 11) = orientation;
    for (;;) {
        int32_t integer = 0;
        float real = 0.0f;
        std::string text;
        int item = 0;
        // Only item is used here; the integer, real and text results are ignored, and the input is
        // taken by the reader that fits it.
        if (run::read_number_or_name(io, " option or section property number:", integer, real, text, item) != 0) {
            return 1;
        }
        // The section property number ends the command, so all options have to come before it.
        if (item == 2) {
            if (!run::read_integer_value(io, " section property number:", field(space, 12))) return 1;
            break;
        }
        if (run::read_keyword(io, " option:", word) != 0) return 1;
        if (run::keyword_is(word, "si")) {
            if (!read_sliding_interfaces(rc, space, interfaces)) return 1;
        } else if (run::keyword_is(word, "csarea")) {
            if (!read_real_field(io, space, " beam cross section area:", 14)) return 1;
        } else if (run::keyword_is(word, "sharea")) {
            if (!read_real_field(io, space, " shear area:", 15)) return 1;
        } else if (run::keyword_is(word, "inertia")) {
            // The reads stop at the first failure, and their order fixes the fields: Iss in 16,
            // Itt in 17, Irr in 18.
            if (!read_real_field(io, space, " Iss moment:", 16) || !read_real_field(io, space, " Itt moment:", 17) ||
                !read_real_field(io, space, " Irr moment:", 18)) {
                return 1;
            }
        } else {
            refuse(io, " error - illegal beam option");
            return 1;
        }
    }
    // Done only once the whole command has been read, so a refused command does not raise the
    // highest material.
    rc.counts.highest_material = std::max(rc.counts.highest_material, field(space, 10));
    return store_region_selection(lists, io, progression_flag != 0, region_list::beam_lines, beam_line_record_fields);
}

}  // namespace hf::part
