// Mesh sequence modification: the dialogue of "mseq" and the shift of the
// full indices of one direction.
#include "part/partitions/mesh_sequence.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::part {

// Works in three stages: read and check each change, compute the moved indices and test the node
// limit, then store. Every return of 0 comes before the first store, so a refused or interrupted
// command leaves both maps as they were.
int32_t parse_mseq_command(part_index_space& space, run::command_io& io, int32_t element_order,
                           const std::array<int32_t, 3>& full_counts, int64_t node_limit) {
    std::string keyword;
    if (run::read_keyword_status(io, " I,J, or K-direction:", keyword)) return 0;
    keyword = run::pad_right(keyword, 8);
    constexpr std::array<std::string_view, 3> letters{"i", "j", "k"};
    // The value 3 means that no letter matched.
    std::size_t d = 3;
    for (std::size_t e = 0; e < 3; ++e) {
        if (run::keyword_is(keyword, letters[e])) d = e;
    }
    if (d == 3) {
        run::write_message(io, " error - " + keyword.substr(0, 8) + " invalid direction");
        run::report_input_error(io);
        return 0;
    }
    const std::string letter(letters[d]);
    const int32_t count = std::min(space.reduced_index_counts[d], max_indices_per_direction);
    if (count < 2) {
        run::write_message(io, " error - no regions in the " + letter + " to modify");
        run::discard_rest_of_line(io);
        return 0;
    }
    index_map& live = space.reduced_index_maps[d];
    index_map& saved = space.signed_index_maps[d];
    // Reads the live map, which stays unchanged until the final loop, so all checks see the old
    // indices.
    const auto full = [&](int32_t r) { return live[static_cast<std::size_t>(r - 1)]; };
    std::array<int64_t, max_indices_per_direction> change{};
    const std::string prompt = " modification to next " + letter + "-region:";
    for (int32_t r = 1; r < count; ++r) {
        int32_t typed = 0;
        if (!run::read_integer_value(io, prompt, typed)) return 0;
        // Widened before multiplying, so a large typed value cannot overflow.
        const int64_t step = int64_t{typed} * element_order;
        // The interval must keep a positive length. With full indices 1 and 5 and element_order 2,
        // a change of -1 leaves 4 - 2 = 2 and passes, while -2 leaves 0 and is refused. Where the
        // next index is 0, only a change of 0 is accepted.
        const bool allowed = full(r + 1) == 0 ? typed == 0 : int64_t{full(r + 1)} - full(r) + step > 0;
        if (!allowed) {
            run::write_message(io, " warning - modification in " + letter + " in region " + run::format_integer(r, 3) +
                                       " not allowed");
            // The rest of the command's answers are not commands of their own.
            run::discard_rest_of_line(io);
            return 0;
        }
        change[static_cast<std::size_t>(r - 1)] = step;
    }
    // The new full indices, checked whole before any is stored.
    std::array<int64_t, max_indices_per_direction> moved{};
    int64_t shift = 0;
    for (int32_t s = 1; s <= count; ++s) {
        // The shift accumulates: index s moves by the sum of the changes in all intervals before
        // it. Indices 1, 5, 9 with steps 2 and -1 become 1, 7, 10. Entries that are not positive
        // stay put.
        if (s > 1) shift += change[static_cast<std::size_t>(s - 2)];
        moved[static_cast<std::size_t>(s - 1)] = full(s) > 0 ? full(s) + shift : full(s);
    }
    // The last moved index is taken as the new extent of this direction and multiplied by the
    // other two, each counted as at least 1. A node_limit of 0 or less turns the test off.
    int64_t nodes = std::abs(moved[static_cast<std::size_t>(count - 1)]);
    for (std::size_t e = 0; e < 3; ++e) {
        if (e != d) nodes *= std::max(full_counts[e], 1);
    }
    if (node_limit > 0 && nodes > node_limit) {
        run::write_message(io,
                           " error - a part cannot have more than " + run::format_integer(node_limit, 10) + " nodes");
        return 0;
    }
    // Summed afresh because the signed map takes the shift itself, not the moved live values. Its
    // negative entries move away from zero and keep their sign, so -5 with a shift of 2 becomes
    // -7; zeros stay.
    shift = 0;
    for (int32_t s = 1; s <= count; ++s) {
        if (s > 1) shift += change[static_cast<std::size_t>(s - 2)];
        const auto m = static_cast<std::size_t>(s - 1);
        if (live[m] > 0) live[m] = static_cast<int32_t>(moved[m]);
        if (saved[m] > 0)
            saved[m] = static_cast<int32_t>(saved[m] + shift);
        else if (saved[m] < 0)
            saved[m] = static_cast<int32_t>(saved[m] - shift);
    }
    return static_cast<int32_t>(d + 1);
}

}  // namespace hf::part
