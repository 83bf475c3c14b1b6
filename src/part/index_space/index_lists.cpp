// Part index lists: the index and coordinate lists of the part command become
// the reduced index maps. Every list is bounded by its map (103 entries), and
// values are limited so that the renumbering cannot overflow.
#include "part/index_space/index_lists.h"

#include <cmath>
#include <string>
#include <string_view>

#include "run/input/input_line.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"

namespace hf::part {

namespace {

constexpr std::array<std::string_view, 3> index_prompts = {" i-index:", " j-index:", " k-index:"};

// Cartesian shares the final return with a kind that matches no case, so the function gives a full
// set of prompts for whatever value the enum holds.
std::array<std::string_view, 3> coordinate_prompts(part_coordinate_kind kind) {
    switch (kind) {
        case part_coordinate_kind::cylindrical:
            return {" radial-coordinate:", " theta angular-coordinate:", " z-coordinate:"};
        case part_coordinate_kind::spherical:
            return {" radial-coordinate:", " theta angular-coordinate:", " phi angular-coordinate:"};
        case part_coordinate_kind::cartesian:
            break;
    }
    return {" x-coordinate:", " y-coordinate:", " z-coordinate:"};
}

// Writes the message before raising the input error and hands the status back, so that a check can
// end with one return statement. Callers that report but answer in another way discard the result.
index_list_status refuse(run::command_io& io, std::string_view message, index_list_status status) {
    run::write_message(io, message);
    run::report_input_error(io);
    return status;
}

// The 1-based number is not checked against the list. Callers compare the count with the list size
// first, and m = 0 would wrap to a huge position.
int32_t& entry(std::span<int32_t> list, int32_t m) {  // m from 1
    return list[static_cast<std::size_t>(m - 1)];
}

// Works in 64 bits because the negative of the lowest 32-bit integer does not fit in 32 bits. An
// entry typed as -2147483648 becomes 2147483648 here and is then refused by the max_full_index
// test.
int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

void report_too_many_indices(run::command_io& io, int direction) {
    std::string text = " error - too many ";
    text += direction_letters[static_cast<std::size_t>(direction)];
    text += " indices - must not exceed" + run::format_integer(max_indices_per_direction, 4);
    (void)refuse(io, text, index_list_status::too_many);
}

index_list_status refuse_list_overrun(run::command_io& io, std::span<int32_t> list) {
    return refuse(io,
                  " error - too many reduced indices - must not exceed" +
                      run::format_integer(static_cast<int64_t>(list.size()), 4),
                  index_list_status::too_many);
}

// A count that the list cannot hold is refused before any entry is touched.
bool count_fits(std::span<int32_t> list, int32_t count) {
    // A negative count is turned away as well, so the loops from 1 to count in the callers stay
    // inside the list.
    return count >= 0 && static_cast<std::size_t>(count) <= list.size();
}

index_list_status refuse_too_large(run::command_io& io) {
    return refuse(io, " error - index exceeds the maximum of" + run::format_integer(max_full_index, 11),
                  index_list_status::bad_list);
}

// Integers up to ";" or ":" with the list prompts (" first" + prompt, then
// " ; or next" + prompt). The item that does not fit in the map is refused
// with the direction's message before it is taken.
index_list_status read_index_list(run::command_io& io, int direction, std::span<int32_t> list, int32_t& count) {
    // Each round first looks at the next item without taking it, then reads it as an integer. The
    // end of the list is tested before the room in the map, so a list of exactly 103 entries can
    // still be closed, and only a 104th item is refused.
    const std::string_view prompt = index_prompts[static_cast<std::size_t>(direction)];
    const std::string first_prompt = " first" + std::string(prompt);
    const std::string next_prompt = " ; or next" + std::string(prompt);
    count = 0;
    for (;;) {
        std::string word;
        float real = 0.0f;
        int32_t integer = 0;
        int kind = run::decode_look_ahead;
        if (run::decode_number(io, count == 0 ? first_prompt : next_prompt, word, integer, real, kind) != 0) {
            return index_list_status::input_failed;
        }
        if (kind == run::decode_list_end) {
            // The look-ahead leaves the terminator in place. Moving the column past it lets the
            // next list start at its own first item instead of ending at once on the same
            // character.
            io.input.next_column = io.input.item_last + 1;
            return index_list_status::ok;
        }
        if (count >= static_cast<int32_t>(list.size())) {
            report_too_many_indices(io, direction);
            return index_list_status::too_many;
        }
        kind = run::decode_integer;
        if (run::decode_number(io, next_prompt, word, integer, real, kind) != 0) {
            return index_list_status::input_failed;
        }
        entry(list, ++count) = integer;
    }
}

// A number item starts with a digit, a sign, a point, "[" (an expression) or
// "%" (a parameter); anything else is a word.
bool next_item_is_number(const run::command_io& io) {
    // Looks at the first character of the current item, so it depends on the look-ahead in
    // read_coordinate_list having located that item.
    const char c = io.input.col(io.input.item_first);
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '[' || c == '%';
}

// The coordinate list of one direction, or the word that stands for none.
index_list_status read_coordinate_list(run::command_io& io, part_index_space& space, int direction,
                                       std::string_view prompt) {
    // The order of the tests matters: a non-finite number is refused first, then a terminator or
    // word is consumed and means that the direction has no coordinates, and what remains is read
    // as a list. The flag becomes 1 only after the count and every value have passed, so a refused
    // list leaves its flag as it was.
    const auto d = static_cast<std::size_t>(direction);
    std::string word;
    float real = 0.0f;
    int32_t integer = 0;
    int kind = run::decode_look_ahead;
    if (run::decode_number(io, prompt, word, integer, real, kind) != 0) return index_list_status::input_failed;
    // inf or nan would otherwise be the word that stands for no list, and
    // the numbers after it would fill the next direction's list.
    const std::string_view item = run::current_item(io.input);
    if (kind != run::decode_list_end && run::names_not_finite_number(item)) {
        run::report_not_finite_number(io, item);
        return index_list_status::bad_list;
    }
    if (kind == run::decode_list_end || !next_item_is_number(io)) {
        kind = run::decode_word;
        if (run::decode_number(io, prompt, word, integer, real, kind) != 0) return index_list_status::input_failed;
        space.coordinate_list_flags[d] = 0;
        return index_list_status::ok;
    }
    int32_t count = 0;
    if (run::read_number_list(io, prompt, std::span<float>(space.reduced_index_coordinates[d]), count,
                              coordinate_limit) != run::list_ok) {
        return index_list_status::input_failed;
    }
    // One coordinate per reduced index: any other number would leave the
    // index space and its coordinates out of step.
    if (count != space.reduced_index_counts[d]) {
        // Breaks take part in this count. A map 1 5 0 7 9 has the reduced count 5 and therefore
        // needs five coordinates, one of them standing at the break.
        std::string text = " error - number of ";
        text += direction_letters[d];
        text += " coordinates must equal the number of ";
        text += direction_letters[d];
        text += " indices";
        return refuse(io, text, index_list_status::bad_list);
    }
    for (int32_t n = 0; n < count; ++n) {
        if (refuse_undefined_coordinate(io, space.reduced_index_coordinates[d][static_cast<std::size_t>(n)])) {
            return index_list_status::bad_list;
        }
    }
    space.coordinate_list_flags[d] = 1;
    return index_list_status::ok;
}

}  // namespace

bool refuse_undefined_coordinate(run::command_io& io, float value) {
    // The test asks whether the value is below the mark, not whether it is above it. A NaN
    // compares false with everything, so it falls through to the refusal together with the
    // infinities.
    if (std::fabs(value) < undefined_point_mark) return false;
    (void)refuse(io, run::beyond_limit_message(coordinate_limit, value), index_list_status::bad_list);
    return true;
}

// Runs between reading and normalise_index_list, which relies on magnitudes that rise within the
// limit. Interval mode rewrites the list as positions, so both modes hand the same form to the
// renumbering.
index_list_status check_index_list(run::command_io& io, std::span<int32_t> list, int32_t& count,
                                   run::part_index_mode mode) {
    if (!count_fits(list, count)) return refuse_list_overrun(io, list);
    if (mode == run::part_index_mode::standard) {
        int64_t previous = 0;
        for (int32_t m = 1; m <= count; ++m) {
            const int64_t value = magnitude(entry(list, m));
            // A break is skipped without resetting previous, so the order holds across blocks: 1 5
            // 0 7 9 passes, while 1 5 0 3 is refused. Signs are ignored, so 3 followed by -3
            // counts as a repeat and is refused too.
            if (value == 0) continue;
            if (value > max_full_index) return refuse_too_large(io);
            if (value <= previous) {
                return refuse(io, " error - reduced index list out of order", index_list_status::bad_list);
            }
            previous = value;
        }
        return index_list_status::ok;
    }

    for (int32_t m = 1; m <= count; ++m) {
        if (entry(list, m) < 1) {
            return refuse(io, " error - illegal reduced index interval", index_list_status::bad_list);
        }
    }
    if (!count_fits(list, count + 1)) return refuse_list_overrun(io, list);
    // Positions from the back, so that every interval is read before its
    // place is overwritten.
    int64_t total = 1;
    // The sum is taken in 64 bits and compared with the limit before any entry is written, so the
    // casts below cannot lose digits and a refusal leaves the intervals as typed.
    for (int32_t m = 1; m <= count; ++m) total += entry(list, m);
    if (total > max_full_index) return refuse_too_large(io);
    // Intervals 2 3 4 give the total 10. The loop writes 10, 6 and 3 into entries 4, 3 and 2, and
    // the 1 goes in front: 1 3 6 10. With no intervals the list becomes the single position 1.
    for (int32_t m = count; m >= 1; --m) {
        const int32_t interval = entry(list, m);
        entry(list, m + 1) = static_cast<int32_t>(total);
        total -= interval;
    }
    entry(list, 1) = 1;
    ++count;
    return index_list_status::ok;
}

// Works in place in a fixed order: compact, renumber, look for blocks without extent, make
// quadratic, mark a single entry. The later steps count on breaks being single and lying strictly
// between non-zero entries.
index_list_status normalise_index_list(run::command_io& io, int32_t& count, int32_t& full_count,
                                       std::span<int32_t> list, int32_t element_order) {
    if (!count_fits(list, count)) return refuse_list_overrun(io, list);
    // Compact: no leading zeros, one zero per run, no trailing zero.
    int32_t kept = 0;
    // kept never passes m, so an entry is read before its place can be overwritten. The list 0 1 5
    // 0 0 7 9 0 is cut to 1 5 0 7 9.
    for (int32_t m = 1; m <= count; ++m) {
        const int32_t value = entry(list, m);
        if (value == 0 && (kept == 0 || entry(list, kept) == 0)) continue;
        entry(list, ++kept) = value;
    }
    if (kept > 0 && entry(list, kept) == 0) --kept;
    for (auto m = static_cast<std::size_t>(kept); m < list.size(); ++m) list[m] = 0;
    count = kept;
    if (count == 0) return refuse(io, " error - index sequence is empty", index_list_status::empty);

    // Renumber from full index 1; a break takes one full index.
    int32_t previous_user = 0;
    // Steps inside a block keep the typed distance, while the distance typed across a break is
    // lost. The list 3 7 0 20 25 becomes 1 5 0 7 12: 7 is 5 + 2 after the break, and 12 is 7 + 25
    // - 20. previous_user holds the typed number, since the entry itself has already been
    // replaced. The sign of each entry is kept.
    int32_t previous_new = 0;
    bool after_break = false;
    for (int32_t m = 1; m <= count; ++m) {
        const int32_t user = entry(list, m);
        if (user == 0) {
            after_break = true;
            continue;
        }
        int64_t value = 1;
        if (m > 1) {
            value = after_break ? magnitude(previous_new) + 2
                                : magnitude(previous_new) + magnitude(user) - magnitude(previous_user);
        }
        after_break = false;
        previous_user = user;
        previous_new = static_cast<int32_t>(user < 0 ? -value : value);
        entry(list, m) = previous_new;
    }

    // A positive entry between breaks (or a break and the end) has no extent.
    if (count > 1) {
        // In 1 5 0 7 the 7 stands alone and is refused, whereas 1 5 0 -7 passes because a negative
        // entry marks a single index. A list of one entry is exempt and gets its minus sign below.
        for (int32_t m = 1; m <= count; ++m) {
            const bool break_before = m == 1 || entry(list, m - 1) == 0;
            const bool break_after = m == count || entry(list, m + 1) == 0;
            if (entry(list, m) > 0 && break_before && break_after) {
                return refuse(io, " error - null interval in index progression", index_list_status::null_interval);
            }
        }
    }

    if (element_order == 2) {
        for (int32_t m = 1; m <= count; ++m) {
            int32_t& value = entry(list, m);
            // Both signs move away from zero by the same rule: 5 becomes 9 and -5 becomes -9. A
            // positive result is at least 1, so the second test cannot touch it again, and breaks
            // stay 0.
            if (value > 0) value = 2 * value - 1;
            if (value < 0) value = 2 * value + 1;
        }
    }
    if (count == 1 && entry(list, 1) > 0) entry(list, 1) = -entry(list, 1);
    // The trailing zero was dropped above, so the last entry is a real index. For 3 7 0 20 25 the
    // count is 12, or 23 with element_order 2.
    full_count = static_cast<int32_t>(magnitude(entry(list, count)));
    return index_list_status::ok;
}

// Every index list is read and normalised before the first coordinate list, because
// read_coordinate_list compares its count with the finished reduced count. The first status other
// than ok ends the whole read.
index_list_status read_part_index_lists(run::command_io& io, part_index_space& space, int dimensions,
                                        std::array<int32_t, 3>& full_counts, const index_list_settings& settings) {
    const int directions = dimensions == 2 ? 2 : 3;
    for (int d = 0; d < directions; ++d) {
        const auto du = static_cast<std::size_t>(d);
        space.reduced_index_counts[du] = 0;
        space.reduced_index_maps[du].fill(0);
        space.reduced_index_coordinates[du].fill(0.0f);
        space.coordinate_list_flags[du] = 0;
    }

    for (int d = 0; d < directions; ++d) {
        const auto du = static_cast<std::size_t>(d);
        const std::span<int32_t> list(space.reduced_index_maps[du]);
        int32_t& count = space.reduced_index_counts[du];
        index_list_status status = read_index_list(io, d, list, count);
        if (status != index_list_status::ok) return status;
        // Interval mode adds one index: 103 intervals do not fit.
        if (settings.mode == run::part_index_mode::interval && count >= max_indices_per_direction) {
            report_too_many_indices(io, d);
            return index_list_status::too_many;
        }
        status = check_index_list(io, list, count, settings.mode);
        if (status != index_list_status::ok) return status;
        status = normalise_index_list(io, count, full_counts[du], list, settings.element_order);
        if (status != index_list_status::ok) return status;
    }
    if (directions == 2) {
        space.reduced_index_counts[2] = 1;
        space.reduced_index_maps[2].fill(0);
        space.reduced_index_maps[2][0] = -1;
    }

    const std::array<std::string_view, 3> prompts = coordinate_prompts(settings.coordinate_kind);
    for (int d = 0; d < directions; ++d) {
        const index_list_status status = read_coordinate_list(io, space, d, prompts[static_cast<std::size_t>(d)]);
        if (status != index_list_status::ok) return status;
    }
    if (directions == 2) {
        space.coordinate_list_flags[2] = 1;
        space.reduced_index_coordinates[2].fill(0.0f);
    }
    return index_list_status::ok;
}

}  // namespace hf::part
