// Linear interpolation commands lin, lini and hyr, and the uniform spacing
// command cpl.
#include "part/region_commands/linear_interpolation_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// Turns region input into records for linear interpolation and uniform node spacing. All records
// are assembled in the shared current_region: the constant spacing fields are set once, the bounds
// are replaced for each record, and the store call follows. The constant fields must therefore
// survive from one store to the next. hyr and cpl derive many records from an unchanged copy of
// the region and stop at the first refused store.
constexpr int32_t lini_progression_threshold = 50;
constexpr int32_t lini_words_per_region = 9;
constexpr int32_t uniform_spacing_kind = 1;

// current_region positions (fields from 1 at [n - 1]).
constexpr std::size_t ratio_field = 6;
constexpr std::size_t direction_field = 7;
constexpr std::size_t kind_field = 8;

// Fills fields 7 and 9 only. The direction in field 8 is left to the caller, because it differs
// between edges. The ratio is a real bit pattern, the kind a plain integer.
void set_uniform_spacing(part_index_space& space) {
    space.current_region[ratio_field] = std::bit_cast<int32_t>(1.0f);
    space.current_region[kind_field] = uniform_spacing_kind;
}

// Touches the bounds alone, so spacing fields set earlier remain valid for the next record.
void set_bounds(part_index_space& space, const region_bound_block& b) {
    std::copy(b.begin(), b.end(), space.current_region.begin());
}

// The region with direction d (0 i, 1 j, 2 k) fixed at index v.
region_bound_block fixed_at(region_bound_block b, std::size_t d, int32_t v) {
    // Works on a copy, so the caller's block is unchanged and calls can be nested to fix two
    // directions. With bounds 1 1 1 4 5 6, d = 1 and v = 5 the result is 1 5 1 4 5 6.
    b[d] = v;
    b[d + 3] = v;
    return b;
}

// Relies on each pair being ascending; equal bounds such as 2 and 2 mean no extent.
bool has_extent(const region_bound_block& b, std::size_t d) { return b[d] < b[d + 3]; }

// An edge of the region for uniform spacing, with its own history entry.
[[nodiscard]] bool store_edge(region_list_context ctx, run::command_io& io, const region_bound_block& edge,
                              std::size_t direction) {
    set_bounds(ctx.space, edge);
    ctx.space.current_region[direction_field] = static_cast<int32_t>(direction + 1);
    return store_logged_region(ctx, io, region_list::node_spacing, node_spacing_record_fields);
}

[[nodiscard]] bool store_interpolated(region_list_context ctx, run::command_io& io, const region_bound_block& b) {
    // Fields 8 and 9 may still hold values from earlier edges, but this record ends at field 7 and
    // does not include them.
    set_bounds(ctx.space, b);
    return store_logged_region(ctx, io, region_list::linear_interpolation, linear_interpolation_record_fields);
}

// hyr over a block: its 12 edges, its six faces, then the block.
[[nodiscard]] bool store_hyper_block(region_list_context ctx, run::command_io& io, const region_bound_block& b) {
    constexpr std::size_t i = 0, j = 1, k = 2;
    // The offset 3 * side picks the lower bound for side 0 and the upper one for side 1. Each i
    // side gives two edges along k and two along j, eight in all.
    for (std::size_t side = 0; side < 2; ++side) {
        const region_bound_block at_i = fixed_at(b, i, b[i + 3 * side]);
        if (!store_edge(ctx, io, fixed_at(at_i, j, b[j]), k) || !store_edge(ctx, io, fixed_at(at_i, j, b[j + 3]), k) ||
            !store_edge(ctx, io, fixed_at(at_i, k, b[k]), j) || !store_edge(ctx, io, fixed_at(at_i, k, b[k + 3]), j)) {
            return false;
        }
    }
    // The four remaining edges run along i, one for each pairing of a j bound with a k bound.
    // Bounds 1 1 1 4 5 6 put them at (j, k) = (1, 1), (1, 6), (5, 1) and (5, 6).
    for (std::size_t side_j = 0; side_j < 2; ++side_j) {
        const region_bound_block at_j = fixed_at(b, j, b[j + 3 * side_j]);
        for (std::size_t side_k = 0; side_k < 2; ++side_k) {
            if (!store_edge(ctx, io, fixed_at(at_j, k, b[k + 3 * side_k]), i)) return false;
        }
    }
    for (std::size_t d = 0; d < 3; ++d) {
        for (std::size_t side = 0; side < 2; ++side) {
            if (!store_interpolated(ctx, io, fixed_at(b, d, b[d + 3 * side]))) return false;
        }
    }
    return store_interpolated(ctx, io, b);
}

// hyr over a face with extent in directions d1 < d2: its four edges, then the face.
[[nodiscard]] bool store_hyper_face(region_list_context ctx, run::command_io& io, const region_bound_block& b,
                                    std::size_t d1, std::size_t d2) {
    // Fixing d1 leaves an edge that runs along d2, hence the crossed arguments. The && chain stops
    // at the first refused store, so the face is written only after all four edges.
    return store_edge(ctx, io, fixed_at(b, d1, b[d1]), d2) && store_edge(ctx, io, fixed_at(b, d1, b[d1 + 3]), d2) &&
           store_edge(ctx, io, fixed_at(b, d2, b[d2]), d1) && store_edge(ctx, io, fixed_at(b, d2, b[d2 + 3]), d1) &&
           store_interpolated(ctx, io, b);
}

[[nodiscard]] int32_t parse_hyr_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    if (read_region(io, space, 0) != 0) return 1;
    // A copy, so that every edge and face is derived from the same bounds while current_region is
    // rewritten for each record.
    const region_bound_block b = space.region_bounds;
    std::array<std::size_t, 3> extents{};
    std::size_t extent_count = 0;
    for (std::size_t d = 0; d < 3; ++d) {
        // Filled in ascending order, which gives store_hyper_face its d1 < d2. A region with
        // extent in i and k yields 0 and 2.
        if (has_extent(b, d)) extents[extent_count++] = d;
    }
    if (extent_count == 0) {
        run::write_message(io, " error - illegal selection for the hyper region interpolation");
        run::report_input_error(io);
        return 1;
    }
    set_uniform_spacing(space);
    // Stays true when only one direction has extent: neither branch runs and the command succeeds
    // without a record.
    bool stored = true;
    if (extent_count == 3) {
        stored = store_hyper_block(ctx, io, b);
    } else if (extent_count == 2) {
        stored = store_hyper_face(ctx, io, b, extents[0], extents[1]);
    }
    return stored ? 0 : 1;
}

}  // namespace

int32_t parse_lin_command(region_list_context ctx, run::command_io& io, std::string_view keyword, int32_t i_flag) {
    part_index_space& space = ctx.space;
    // Tested before i_flag, so the flag has no influence on hyr.
    if (run::keyword_is(std::string(keyword), "hyr")) return parse_hyr_command(ctx, io);
    if (i_flag == 0) {
        if (read_region(io, space, 0) != 0) return 1;
        if (classify_region_dimension(space.region_bounds).point) {
            run::write_message(io, " error - interpolation cannot be done on a node");
            run::report_input_error(io);
            return 1;
        }
        set_bounds(space, space.region_bounds);
        return store_logged_region(ctx, io, region_list::linear_interpolation, linear_interpolation_record_fields) ? 0 : 1;
    }

    if (read_index_progression(io, space) != progression_ready) return 1;
    if (classify_progression(space.progression).point) {
        run::write_message(io, " error - interpolation cannot be done on a node");
        run::report_input_error(io);
        return 1;
    }
    // Comes after the point test, so a refused progression reserves nothing, and before the store
    // that needs the room.
    reserve_region_records(ctx, count_progression_regions(space), lini_progression_threshold, lini_words_per_region);
    // Passed on as it is, unlike the bool of store_logged_region above, which has to be turned
    // into 0 or 1.
    return store_progression_records(ctx, io, region_list::linear_interpolation, linear_interpolation_record_fields);
}

int32_t parse_cpl_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    set_uniform_spacing(space);
    if (read_region(io, space, 0) != 0) return 1;
    const region_bound_block b = space.region_bounds;
    set_bounds(space, b);
    int extent_count = 0;
    for (std::size_t d = 0; d < 3; ++d) {
        if (has_extent(b, d)) {
            ++extent_count;
            // Keeps the last direction with extent, which is the right one only when there is
            // exactly one. In the other cases the user's answer replaces it below.
            space.current_region[direction_field] = static_cast<int32_t>(d + 1);
        }
    }
    // A single node has no extent and does not leave here: it is asked for a direction too and
    // gives one record.
    if (extent_count == 1) {
        return store_logged_region(ctx, io, region_list::node_spacing, node_spacing_record_fields) ? 0 : 1;
    }

    std::string word;
    if (run::read_keyword(io, " i, j, or k-direction:", word) != 0) return 1;
    std::size_t direction = 0;
    if (run::keyword_is(word, "1") || run::keyword_is(word, "i")) {
        direction = 0;
    } else if (run::keyword_is(word, "2") || run::keyword_is(word, "j")) {
        direction = 1;
    } else if (run::keyword_is(word, "3") || run::keyword_is(word, "k")) {
        direction = 2;
    } else {
        // Without a direction the lines are undefined: refuse the word.
        run::write_message(io, " error - direction must be i, j or k");
        run::report_input_error(io);
        return 1;
    }
    space.current_region[direction_field] = static_cast<int32_t>(direction + 1);

    // One line for every index combination of the other directions, i outermost.
    region_bound_block line = b;
    bool first = true;
    // The chosen direction makes a single pass and keeps its full range in line, while the other
    // two step through their indices. Bounds 1 1 1 4 3 2 with direction i give 3 * 2 = 6 lines,
    // among them 1 2 1 4 2 1.
    for (int32_t n = b[0]; n <= (direction == 0 ? b[0] : b[3]); ++n) {
        if (direction != 0) line[0] = line[3] = n;
        for (int32_t m = b[1]; m <= (direction == 1 ? b[1] : b[4]); ++m) {
            if (direction != 1) line[1] = line[4] = m;
            for (int32_t p = b[2]; p <= (direction == 2 ? b[2] : b[5]); ++p) {
                if (direction != 2) line[2] = line[5] = p;
                set_bounds(space, line);
                // Only the first line goes through store_logged_region; the rest are appended
                // without a history entry. The whole command thus counts as one entry, whereas hyr
                // logs each record.
                if (first) {
                    if (!store_logged_region(ctx, io, region_list::node_spacing, node_spacing_record_fields)) return 1;
                    first = false;
                    continue;
                }
                const region_list_status st = append_region_record(ctx, region_list::node_spacing, node_spacing_record_fields);
                // append_region_record returns a status, so the refusal is reported here. Lines
                // appended before it are not taken back.
                if (st != region_list_status::ok) {
                    report_store_refusal(io, region_list_status_message(st));
                    return 1;
                }
            }
        }
    }
    return 0;
}

}  // namespace hf::part
