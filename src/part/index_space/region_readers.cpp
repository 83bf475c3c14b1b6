// Region readers and index conversions: the readers of regions, index
// triples and reduced cells with their "+" / "+o" repeats, and the lookups
// between reduced and full indices.
#include "part/index_space/region_readers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_index;

// Typed numbers land in space.region_bounds, minima in words 0-2 and maxima in words 3-5, and are
// checked there against reduced_index_counts while they are still reduced indices. read_region
// also keeps two copies of its result, from which a later "+" or "+o" starts, so the prefix must
// be set before it is called. Conversion to full indices is a separate step through
// reduced_index_maps that overwrites the bounds in place, so it has to follow the reader and run
// once per region. The lookups at the end go the other way and search the same maps for a given
// full index.
constexpr std::string_view index_out_of_range = " error - function index is out of range";

// Returns the readers' failure value, so a caller can report the fault and leave in one return
// statement.
int32_t refuse_out_of_range(run::command_io& io) {
    run::write_message(io, index_out_of_range);
    run::report_input_error(io);
    return 1;
}

// The full index of reduced index m of direction d; 0 outside the direction.
int32_t full_index_of(const part_index_space& space, int d, int32_t m) {
    const int32_t n = space.reduced_index_counts[as_index(d)];
    // m counts from 1. It is held to max_indices_per_direction as well as to the stored count, so
    // a larger count cannot carry the lookup past that limit.
    if (m < 1 || m > n || m > max_indices_per_direction) return 0;
    return space.reduced_index_maps[as_index(d)][static_cast<std::size_t>(m - 1)];
}

// w % 3 gives the direction of both halves: words 1 and 4 are the minimum and maximum of j, and
// both are held to the count of j.
bool bounds_in_space(const part_index_space& space, const region_bound_block& b, int32_t low) {
    for (int w = 0; w < region_bound_count; ++w) {
        const int32_t n = space.reduced_index_counts[as_index(w % 3)];
        if (b[as_index(w)] < low || b[as_index(w)] > n) return false;
    }
    return true;
}

// The offset or exchange after "+" or "+o", applied to region_bounds;
// region_bounds is left as it was when the read fails or is refused.
int32_t read_region_offsets(run::command_io& io, part_index_space& space) {
    std::string word;
    if (run::read_keyword(io, " i/j/k offset or ij/ik/jk switch:", word) != 0) return 1;
    region_bound_block b = space.region_bounds;
    // Swaps minimum and maximum together, since the maximum of direction d sits at d + 3; moving
    // one alone would mix the ranges of two directions.
    const auto exchange = [&b](int d1, int d2) {
        std::swap(b[as_index(d1)], b[as_index(d2)]);
        std::swap(b[as_index(d1 + 3)], b[as_index(d2 + 3)]);
    };
    // A word that matches no branch below leaves these flags false and the offsets zero, so the
    // region is repeated unchanged.
    std::array<bool, 3> shifted{};
    if (run::keyword_is(word, "sij") || run::keyword_is(word, "sji")) {
        exchange(0, 1);
    } else if (run::keyword_is(word, "sjk") || run::keyword_is(word, "skj")) {
        exchange(1, 2);
    } else if (run::keyword_is(word, "ski") || run::keyword_is(word, "sik")) {
        exchange(2, 0);
    } else if (run::keyword_is(word, "i")) {
        shifted = {true, false, false};
    } else if (run::keyword_is(word, "j")) {
        shifted = {false, true, false};
    } else if (run::keyword_is(word, "k")) {
        shifted = {false, false, true};
    } else if (run::keyword_is(word, "ij") || run::keyword_is(word, "ji")) {
        shifted = {true, true, false};
    } else if (run::keyword_is(word, "jk") || run::keyword_is(word, "kj")) {
        shifted = {false, true, true};
    } else if (run::keyword_is(word, "ik") || run::keyword_is(word, "ki")) {
        shifted = {true, false, true};
    } else if (run::keyword_is(word, "ijk")) {
        shifted = {true, true, true};
    }
    constexpr std::string_view offset_prompts[] = {" i:", " j:", " k:"};
    std::array<int64_t, region_bound_count> moved{};
    std::array<int32_t, 3> offsets{};
    for (int d = 0; d < 3; ++d) {
        // Asks for offsets in the flagged directions alone; the others keep the offset 0.
        if (shifted[as_index(d)] && run::read_number_status(io, offset_prompts[d], offsets[as_index(d)])) return 1;
    }
    // An exchange, too, must leave the region inside the index space: the
    // directions of a part seldom have equal counts.
    for (int w = 0; w < region_bound_count; ++w) {
        // The sum is formed in 64 bits, so a huge typed offset is refused by the range test
        // instead of wrapping round. With a count of 7, i bounds 2..5 and offset 2 give 4..7,
        // while offset 3 gives 5..8 and is refused.
        moved[as_index(w)] = int64_t{b[as_index(w)]} + offsets[as_index(w % 3)];
        const int32_t n = space.reduced_index_counts[as_index(w % 3)];
        if (moved[as_index(w)] < 1 || moved[as_index(w)] > n) return refuse_out_of_range(io);
    }
    // Stored after the six sums have passed, so a refusal at the last word cannot leave a
    // half-moved region.
    for (int w = 0; w < region_bound_count; ++w) space.region_bounds[as_index(w)] = static_cast<int32_t>(moved[as_index(w)]);
    return 0;
}

}  // namespace

void set_region_repeat_prefix(part_index_space& space, std::string_view word) {
    // The blanks go in first, so that a short word leaves no tail of a longer earlier prefix
    // behind it.
    space.region_repeat_prefix.fill(' ');
    std::copy_n(word.begin(), std::min(word.size(), space.region_repeat_prefix.size()),
                space.region_repeat_prefix.begin());
}

bool region_repeat_prefix_is(const part_index_space& space, std::string_view word) {
    // Trims a view and leaves the stored prefix alone; a prefix of blanks becomes empty and so
    // equals an empty word.
    std::string_view text(space.region_repeat_prefix.data(), space.region_repeat_prefix.size());
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text == word;
}

// A set prefix selects the repeat branch, which asks for no bounds; otherwise six bounds are read,
// completed, checked, sorted and remembered, in that order.
int32_t read_region(run::command_io& io, part_index_space& space, int32_t no_sort) {
    const bool repeat_last = region_repeat_prefix_is(space, "+");
    if (repeat_last || region_repeat_prefix_is(space, "+o")) {
        // "+" builds on the result of earlier repeats, "+o" on the last typed region. After a
        // typed 1..3, offset 2 given twice with "+" yields 3..5 and then 5..7; with "+o" it yields
        // 3..5 both times. region_bounds already holds this starting region if the offset is then
        // refused.
        space.region_bounds = repeat_last ? space.last_region_bounds : space.last_full_region_bounds;
        if (read_region_offsets(io, space) != 0) return 1;
        // last_full_region_bounds is left out here on purpose of the "+o" rule: it must go on
        // holding the region as typed.
        space.last_region_bounds = space.region_bounds;
        return 0;
    }
    constexpr std::string_view prompts[] = {" minimum i:", " minimum j:", " minimum k:",
                                            " maximum i:", " maximum j:", " maximum k:"};
    region_bound_block& b = space.region_bounds;
    for (int w = 0; w < region_bound_count; ++w) {
        if (run::read_number_status(io, prompts[w], b[as_index(w)])) return 1;
    }
    // Zeros are completed before the range test and the sort. With a count of 9, a typed 0 and 0
    // become 1..9; sorting first would put a maximum of 0 in the minimum's place.
    for (int d = 0; d < 3; ++d) {
        if (b[as_index(d)] == 0) b[as_index(d)] = 1;
        if (b[as_index(d + 3)] == 0) b[as_index(d + 3)] = space.reduced_index_counts[as_index(d)];
    }
    // Refuses negative bounds and bounds above the count. A direction with count 0 is refused too,
    // because its minimum is at least 1 by now.
    if (!bounds_in_space(space, b, 0)) return refuse_out_of_range(io);
    // A typed 5 and 2 become 2..5 here. With no_sort 1 the caller must be ready for a minimum
    // above its maximum.
    if (no_sort != 1) {
        for (int d = 0; d < 3; ++d) {
            if (b[as_index(d)] > b[as_index(d + 3)]) std::swap(b[as_index(d)], b[as_index(d + 3)]);
        }
    }
    // Remembered after the checks, so a refused region does not replace the one that a later
    // repeat starts from.
    space.last_region_bounds = b;
    space.last_full_region_bounds = b;
    return 0;
}

// Ignores the repeat prefix and leaves the remembered regions alone, so a later "+" still refers
// to the last result of read_region.
int32_t read_index_triple(run::command_io& io, part_index_space& space) {
    constexpr std::string_view prompts[] = {" i-index:", " j-index:", " k-index:"};
    region_bound_block& b = space.region_bounds;
    for (int d = 0; d < 3; ++d) {
        if (run::read_number_status(io, prompts[d], b[as_index(d)])) return 1;
    }
    for (int d = 0; d < 3; ++d) {
        if (b[as_index(d)] < 0 || b[as_index(d)] > space.reduced_index_counts[as_index(d)]) return refuse_out_of_range(io);
    }
    for (int d = 0; d < 3; ++d) {
        // The copy must come before the zero is replaced, or the maximum would become 1 instead of
        // the count. With a count of 7, a typed 0 gives 1..7 and a typed 4 gives 4..4.
        b[as_index(d + 3)] = b[as_index(d)];
        if (b[as_index(d)] == 0) b[as_index(d)] = 1;
        if (b[as_index(d + 3)] == 0) b[as_index(d + 3)] = space.reduced_index_counts[as_index(d)];
    }
    return 0;
}

// The sign chooses between an interval and a single index, and zero is refused here instead of
// meaning the whole direction. With a count of 7, 6 gives 6..7 and -7 gives 7..7, while 7 and -8
// are refused.
int32_t read_reduced_cell(run::command_io& io, part_index_space& space) {
    constexpr std::string_view prompts[] = {" i:", " j:", " k:"};
    region_bound_block& b = space.region_bounds;
    for (int d = 0; d < 3; ++d) {
        if (run::read_number_status(io, prompts[d], b[as_index(d)])) return 1;
    }
    for (int d = 0; d < 3; ++d) {
        const int32_t v = b[as_index(d)];
        const int32_t n = space.reduced_index_counts[as_index(d)];
        // No interval lies beyond the last index.
        if (v == 0 || v < -n || v >= n) return refuse_out_of_range(io);
    }
    // Runs after the three values have been accepted; the test against -n also guarantees that -v
    // cannot overflow.
    for (int d = 0; d < 3; ++d) {
        const int32_t v = b[as_index(d)];
        b[as_index(d)] = v > 0 ? v : -v;
        b[as_index(d + 3)] = v > 0 ? v + 1 : -v;
    }
    return 0;
}

// The six words are converted before the warning, so one zero does not stop the rest. A second
// call would take full indices for reduced ones.
int32_t region_bounds_to_full(run::command_io& io, part_index_space& space) {
    bool on_break = false;
    for (int w = 0; w < region_bound_count; ++w) {
        int32_t& word = space.region_bounds[as_index(w)];
        word = full_index_of(space, w % 3, word);
        if (word == 0) on_break = true;
    }
    if (!on_break) return 0;
    run::write_message(io, " warning - function applied to zero index");
    return 1;
}

void region_to_full_indices(part_index_space& space) {
    for (int w = 0; w < region_bound_count; ++w) {
        int32_t& field = space.current_region[as_index(w)];
        // Unlike region_bounds_to_full this gives no warning, so the caller has to look for zeros
        // itself.
        field = full_index_of(space, w % 3, field);
    }
}

namespace {

// The first reduced index of direction d whose full index is not below f; 0 when none.
int32_t first_reduced_not_below(const part_index_space& space, int d, int32_t f) {
    const int32_t n = std::min(space.reduced_index_counts[as_index(d)], max_indices_per_direction);
    // For f of at least 1 a break entry of 0 is passed over. With the map 1, 5, 0, 9, f = 5 gives
    // reduced index 2 and f = 6 gives 4.
    for (int32_t m = 1; m <= n; ++m) {
        // By magnitude: a two-dimensional part keeps its single k entry as -1.
        if (std::abs(space.reduced_index_maps[as_index(d)][static_cast<std::size_t>(m - 1)]) >= f) return m;
    }
    return 0;
}

}  // namespace

float reduced_value_at_full_index(const part_index_space& space, int32_t fi, int32_t fj, int32_t fk,
                                  std::span<const float> values, int32_t size_i, int32_t size_j, int32_t size_k) {
    const int32_t mi = first_reduced_not_below(space, 0, fi);
    const int32_t mj = first_reduced_not_below(space, 1, fj);
    const int32_t mk = first_reduced_not_below(space, 2, fk);
    // The size tests are needed besides the word test below: an i index above size_i would
    // otherwise land on a value of the next row.
    if (mi < 1 || mj < 1 || mk < 1 || mi > size_i || mj > size_j || mk > size_k) return 1.0F;
    // Computed in 64 bits before it is compared with the span. For sizes 4 x 5 and indices 2, 3, 1
    // the word is 1 + 4 * 2 = 9.
    const int64_t word = (mi - 1) + int64_t{size_i} * ((mj - 1) + int64_t{size_j} * (mk - 1));
    if (word >= static_cast<int64_t>(values.size())) return 1.0F;
    const float value = values[static_cast<std::size_t>(word)];
    // The comparison is false for a NaN as well, which therefore also reads as 1.0.
    return value > 0.0F ? value : 1.0F;
}

void reduced_interval_of_full(const part_index_space& space, int32_t fi, int32_t fj, int32_t fk, int32_t& ri,
                              int32_t& rj, int32_t& rk) {
    // The three directions are independent: one without a match keeps its old value while the
    // others are still set.
    if (const int32_t m = first_reduced_not_below(space, 0, fi); m != 0) ri = m;
    if (const int32_t m = first_reduced_not_below(space, 1, fj); m != 0) rj = m;
    if (const int32_t m = first_reduced_not_below(space, 2, fk); m != 0) rk = m;
}

bool is_reduced_index(const part_index_space& space, index_direction d, int32_t f) {
    const int dd = static_cast<int>(d);
    const int32_t n = std::min(space.reduced_index_counts[as_index(dd)], max_indices_per_direction);
    for (int32_t m = 1; m <= n; ++m) {
        const int32_t full = space.reduced_index_maps[as_index(dd)][static_cast<std::size_t>(m - 1)];
        if (full == f) return true;
        // The early exit relies on full indices that ascend along the map; break entries of 0 do
        // not end the scan for a positive f. The sign is kept here, so a k entry of -1 does not
        // match 1.
        if (full > f) return false;
    }
    return false;
}

}  // namespace hf::part
