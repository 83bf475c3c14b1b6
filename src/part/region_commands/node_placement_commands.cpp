// Node placement commands pa, pb, pas, pbs, ma, mb and mbi, and the
// coordinate mask reader.
#include "part/region_commands/node_placement_commands.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "part/index_space/index_lists.h"
#include "part/index_space/index_progression.h"
#include "part/index_space/part_history.h"
#include "part/index_space/region_readers.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_deletion.h"
#include "part/region_commands/region_command_support.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using region_command_support::refuse_reading;

using run::as_index;

// current_region positions (field n at [n - 1]).
constexpr std::array<std::size_t, 3> flag_fields{7, 9, 11};   // fields 8, 10, 12
// Flags and values alternate in the record: coordinate c has its flag at position 7 + 2c and its
// value at 8 + 2c. For z that is 11 and 12, which are fields 12 and 13.
constexpr std::array<std::size_t, 3> value_fields{8, 10, 12};  // fields 9, 11, 13

constexpr std::string_view value_prompts[] = {" x-direction:", " y-direction:", " z-direction:"};

// Removes trailing blanks only, so "xy  " becomes "xy" and a word of blanks becomes empty. The
// mask table is compared for exact equality and would not match a padded word.
std::string trimmed(std::string_view word) {
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    return std::string(word);
}

// The full index of reduced index m of direction d; 0 for a break, an index
// outside the direction or a node outside the node arrays.
int32_t full_index(const part_index_space& space, const std::array<int32_t, 3>& full_counts, int d, int32_t m) {
    // The range tests come before the map is read, since m - 1 is used as a subscript in the next
    // statement.
    if (m < 1 || m > space.reduced_index_counts[as_index(d)] || m > max_indices_per_direction) return 0;
    // Map entries can carry a sign, and only the magnitude is the full index. An entry of -4 gives
    // 4 when the direction has at least four full indices and 0 when it has three; an entry of 0
    // stays 0, which callers take as "no node here".
    const int32_t f = std::abs(space.reduced_index_maps[as_index(d)][static_cast<std::size_t>(m - 1)]);
    return f <= full_counts[as_index(d)] ? f : 0;
}

// Sets (code 0) or adds to (code 1) the given coordinates of the node at
// word `position`; a position outside the arrays is left.
void place_node(part_node_arrays& nodes, std::size_t position, const coordinate_mask& mask,
                const std::array<float, 3>& values, bool add) {
    std::array<real_words*, 3> arrays{&nodes.x, &nodes.y, &nodes.z};
    for (int c = 0; c < 3; ++c) {
        real_words& a = *arrays[as_index(c)];
        if (!mask.is_given(c) || position >= a.size()) continue;
        // Adding uses the stored coordinate: 2.5 with an offset of 0.5 becomes 3.0, while setting
        // gives 0.5 whatever was there. Coordinates outside the mask never reach this line.
        a.set(position, add ? a[position] + values[as_index(c)] : values[as_index(c)]);
    }
}

// Reads the values or offsets of the given coordinates.
bool read_mask_values(run::command_io& io, const coordinate_mask& mask, std::array<float, 3>& values) {
    // Only the coordinates in the mask are prompted for, in x, y, z order, so a mask of xz reads
    // two numbers. The entry of a coordinate not given keeps what the caller put in it.
    for (int c = 0; c < 3; ++c) {
        if (!mask.is_given(c)) continue;
        if (!run::read_real_value(io, value_prompts[c], values[as_index(c)], coordinate_limit)) return false;
        if (refuse_undefined_coordinate(io, values[as_index(c)])) return false;
    }
    return true;
}

// The three flags are always written, but a value only where its coordinate is given. For mask y
// with 2.0, fields 8, 10 and 12 become 1, 0, 1 and field 11 holds the bits of 2.0; fields 9 and 13
// keep their old words, so a reader must look at the flag first.
void set_mask_fields(part_index_space& space, const coordinate_mask& mask, const std::array<float, 3>& values) {
    for (int c = 0; c < 3; ++c) {
        space.current_region[flag_fields[as_index(c)]] = mask.flags[as_index(c)];
        if (mask.is_given(c)) space.current_region[value_fields[as_index(c)]] = std::bit_cast<int32_t>(values[as_index(c)]);
    }
}

// The angle of a point taken on the turn of a node's angle: within half a
// turn of it.
float on_turn_of(float angle, float node_angle) {
    // Whole turns are removed until the difference is at most 180 degrees. For a point at 10 and a
    // node at 350, (10 - 350) / 360 is about -0.94 and rounds to -1, so the result is 370, which
    // is 20 from the node and not 340.
    return angle - 360.0f * std::round((angle - node_angle) / 360.0f);
}

// The identified Cartesian point in the part's coordinates, its angle on the
// turn of the angle of the region's first node.
std::array<float, 3> to_part_coordinates(region_list_context ctx, const part_node_geometry& part,
                                         std::array<float, 3> p) {
    if (!is_cylindrical(part.coordinate_kind) && !is_spherical(part.coordinate_kind)) return p;
    // The conversions work in place on p. The cylindrical one takes only x and y, so z passes
    // through unchanged.
    if (is_cylindrical(part.coordinate_kind)) {
        cartesian_to_cylindrical(p[0], p[1]);
    } else {
        cartesian_to_spherical(p[0], p[1], p[2]);
    }
    const part_index_space& space = ctx.space;
    // The first three region bounds name the region's first node, so the node or region must have
    // been read into region_bounds before this call.
    const int32_t I = full_index(space, part.full_counts, 0, space.region_bounds[0]);
    const int32_t J = full_index(space, part.full_counts, 1, space.region_bounds[1]);
    const int32_t K = full_index(space, part.full_counts, 2, space.region_bounds[2]);
    // Without a usable first node the reference angle is 0, and the point's angle then ends
    // between -180 and 180 degrees.
    float node_angle = 0.0f;
    if (I != 0 && J != 0 && K != 0) {
        const part_node_arrays nodes = node_arrays_of(ctx.ws, part.full_counts[0], part.full_counts[1],
                                                      part.full_counts[2]);
        const std::size_t w = nodes.node_position(I, J, K);
        // The y array holds the angle theta in both curvilinear systems, which is why it is the
        // only array read and checked here, and why p[1] is the entry adjusted below.
        if (w < nodes.y.size()) node_angle = nodes.y[w];
    }
    p[1] = on_turn_of(p[1], node_angle);
    return p;
}

// Shows the given values in place of the identifier in the input line.
void show_values_for_identifier(run::command_io& io, const coordinate_mask& mask, const std::array<float, 3>& p) {
    // Values are joined in x, y, z order with a blank after each, the order in which
    // read_mask_values would ask for them, so the shown line reads as a pa or pb command.
    std::string text;
    for (int c = 0; c < 3; ++c) {
        if (mask.is_given(c)) text += run::format_real_text(p[as_index(c)]) + " ";
    }
    run::replace_current_item(io, text);
}

// Logs current_region fields 1-6 and stores the list 5 record.
bool store_placement(region_list_context ctx, run::command_io& io) {
    return store_logged_region(ctx, io, region_list::node_positions, node_placement_record_fields);
}

}  // namespace

bool coordinate_mask_of(std::string_view word, coordinate_mask& mask) {
    struct mask_row {
        std::string_view letters, digits;
        std::array<int32_t, 3> flags;
    };
    // A 0 marks a given coordinate, so the row for x is 0, 1, 1. Letters and digits must stand in
    // the listed order: "xy" and "12" match, "yx" and "21" do not.
    constexpr mask_row rows[] = {
        {"x", "1", {0, 1, 1}},   {"y", "2", {1, 0, 1}},   {"z", "3", {1, 1, 0}},       {"xy", "12", {0, 0, 1}},
        {"yz", "23", {1, 0, 0}}, {"xz", "13", {0, 1, 0}}, {"xyz", "123", {0, 0, 0}},
    };
    const std::string w = trimmed(word);
    for (const mask_row& row : rows) {
        if (w == row.letters || w == row.digits) {
            mask.flags = row.flags;
            return true;
        }
    }
    return false;
}

int32_t parse_coordinate_mask(run::command_io& io, coordinate_mask& mask) {
    std::string word;
    // A failed read returns 2 and an unknown word 1; the placement commands pass either status on
    // unchanged.
    if (run::read_keyword(io, " x, y, z, xy, yz, xz, or xyz:", word) != 0) return 2;
    if (coordinate_mask_of(word, mask)) return 0;
    (void)refuse_reading(io, " error - coordinate(s) " + trimmed(word) + " are illegal");
    return 1;
}

int32_t parse_point_command(region_list_context ctx, run::command_io& io, const part_node_geometry& part,
                            const point_identifier_tables& tables, std::string_view keyword) {
    part_index_space& space = ctx.space;
    const std::string kw = std::string(keyword);
    // The keyword is split into three separate choices: add or set, point or typed values, node or
    // region. For pbs, moves is false, from_point is true and one_node is false, so a region is
    // set from an identified point.
    const bool moves = run::keyword_is(kw, "ma") || run::keyword_is(kw, "mb");
    const bool from_point = run::keyword_is(kw, "pas") || run::keyword_is(kw, "pbs");
    const bool one_node = run::keyword_is(kw, "pa") || run::keyword_is(kw, "pas") || run::keyword_is(kw, "ma");
    const bool repeated = region_repeat_prefix_is(space, "+") || region_repeat_prefix_is(space, "+o");
    space.current_region[placement_code_field] =
        static_cast<int32_t>(moves ? node_placement_code::move : node_placement_code::set);
    // The keyword has to be replaced while it is still the current item, before the index reader
    // takes the next one. After a + or +o prefix the item is left as it is.
    if (from_point && !repeated) run::replace_current_item(io, one_node ? "pa" : "pb");

    // Either reader has to leave both corners in region_bounds, because the copy and the loops
    // below use six bounds for a single node as well.
    const int32_t read_status = one_node ? read_index_triple(io, space) : read_region(io, space, 0);
    if (read_status != 0) return read_status;
    coordinate_mask mask;
    if (const int32_t st = parse_coordinate_mask(io, mask); st != 0) return st;
    std::array<float, 3> values{};
    if (from_point) {
        std::string identifier;
        if (run::read_word(io, " surface or curve point identifier:", identifier) != 0) return 2;
        std::array<float, 3> point{};
        if (!find_identified_point(ctx.ws, io, tables, identifier, point)) return 2;
        // The point is converted with the region's first node as reference, so this depends on the
        // index read above. The identifier is replaced afterwards, so the line shows the converted
        // values that are placed.
        values = to_part_coordinates(ctx, part, point);
        show_values_for_identifier(io, mask, values);
    } else if (!read_mask_values(io, mask, values)) {
        return 2;
    }
    set_mask_fields(space, mask, values);
    // The record and the loops below use this one copy of the bounds, so the nodes changed are
    // those the record names.
    const region_bound_block region = space.region_bounds;
    std::copy(region.begin(), region.end(), space.current_region.begin());
    // Storing comes before the first change to a node, so that a refusal returns with the
    // coordinates untouched.
    if (!store_placement(ctx, io)) return 2;

    part_node_arrays nodes = node_arrays_of(ctx.ws, part.full_counts[0], part.full_counts[1], part.full_counts[2]);
    for (int32_t i = region[0]; i <= region[3]; ++i) {
        const int32_t I = full_index(space, part.full_counts, 0, i);
        for (int32_t j = region[1]; j <= region[4]; ++j) {
            const int32_t J = full_index(space, part.full_counts, 1, j);
            for (int32_t k = region[2]; k <= region[5]; ++k) {
                const int32_t K = full_index(space, part.full_counts, 2, k);
                // A zero in one direction is enough to skip the node. Reduced indices that are
                // breaks therefore drop out of the region without ending the loops.
                if (I == 0 || J == 0 || K == 0) continue;
                place_node(nodes, nodes.node_position(I, J, K), mask, values, moves);
            }
        }
    }
    return 0;
}

bool store_progression_record(region_list_context ctx, run::command_io& io) {
    const index_progression& p = ctx.space.progression;
    progression_lists lists;
    for (int d = 0; d < 3; ++d) {
        // The clamp keeps the span inside the list: a negative count gives an empty span, and one
        // above max_progression_read_entries is cut to that limit. The spans point into the
        // space's progression and copy nothing.
        const auto count = static_cast<std::size_t>(std::clamp(p.counts[as_index(d)], 0, max_progression_read_entries));
        lists.lists[as_index(d)] = std::span<const int32_t>(p.lists[as_index(d)].data(), count);
    }
    // The history entry comes first, and the record is appended only if it succeeded, since a
    // progression record holds no index lists itself and relies on the entry for them.
    if (record_history_entry(ctx, static_cast<int32_t>(history_kind::progression), lists) != history_status::ok) {
        report_store_refusal(io, " error - part history could not be extended");
        return false;
    }
    const region_list_status st = append_region_record(ctx, region_list::node_positions, node_placement_record_fields);
    if (st != region_list_status::ok) {
        report_store_refusal(io, region_list_status_message(st));
        return false;
    }
    return true;
}

int32_t progression_kind_word(const index_progression& progression) {
    const progression_kind kind = classify_progression(progression);
    // Points are tested before edges, and whatever is neither gets 3, so faces and blocks share
    // one kind.
    return kind.point ? 1 : kind.edge ? 2 : 3;
}

void for_each_progression_node(const part_index_space& space, int32_t kind, const std::array<int32_t, 3>& full_counts,
                               const std::function<void(int32_t I, int32_t J, int32_t K)>& visit) {
    const index_progression& p = space.progression;
    std::array<std::span<const int32_t>, 3> lists{};
    std::array<int32_t, 3> low{};
    std::array<int32_t, 3> high{};
    for (int d = 0; d < 3; ++d) {
        const auto count = static_cast<std::size_t>(std::clamp(p.counts[as_index(d)], 0, max_progression_read_entries));
        lists[as_index(d)] = std::span<const int32_t>(p.lists[as_index(d)].data(), count);
        // These starting values make an empty range: a list with no non-zero entry leaves low
        // above high, and the loops do not run.
        low[as_index(d)] = std::numeric_limits<int32_t>::max();
        high[as_index(d)] = 0;
        for (const int32_t v : lists[as_index(d)]) {
            // Zeros separate parts of a list and are not indices, so they must not lower the
            // bound. The list 3 5 0 8 -10 gives low 3 and high 10; with a reduced count of 9, high
            // is then cut to 9.
            if (v == 0) continue;
            low[as_index(d)] = std::min(low[as_index(d)], std::abs(v));
            high[as_index(d)] = std::max(high[as_index(d)], std::abs(v));
        }
        high[as_index(d)] = std::min(high[as_index(d)], space.reduced_index_counts[as_index(d)]);
    }
    for (int32_t i = low[0]; i <= high[0]; ++i) {
        const int32_t I = full_index(space, full_counts, 0, i);
        for (int32_t j = low[1]; j <= high[1]; ++j) {
            const int32_t J = full_index(space, full_counts, 1, j);
            for (int32_t k = low[2]; k <= high[2]; ++k) {
                const int32_t K = full_index(space, full_counts, 2, k);
                if (I == 0 || J == 0 || K == 0) continue;
                // The box also covers positions between the listed parts, such as 6 and 7 in a
                // list 3 5 0 8 10, so membership is tested here, on reduced indices. Each position
                // is met once, so one shared by two regions of the progression is not moved twice.
                if (entity_in_progression(kind, i, j, k, 0, 0, 0, lists[0], lists[1], lists[2]) == 0) continue;
                visit(I, J, K);
            }
        }
    }
}

int32_t parse_mbi_command(region_list_context ctx, run::command_io& io, const part_node_geometry& part) {
    part_index_space& space = ctx.space;
    // Clears the region fields; field 1 gets the kind once the progression has been read, and 2-6
    // stay zero as the record requires.
    std::fill_n(space.current_region.begin(), region_bound_count, 0);
    space.current_region[placement_code_field] = static_cast<int32_t>(node_placement_code::move_progression);
    if (const int32_t st = read_index_progression(io, space); st != progression_ready) return st;
    const int32_t kind = progression_kind_word(space.progression);
    space.current_region[0] = kind;
    coordinate_mask mask;
    if (const int32_t st = parse_coordinate_mask(io, mask); st != 0) return st;
    std::array<float, 3> offsets{};
    if (!read_mask_values(io, mask, offsets)) return 2;
    set_mask_fields(space, mask, offsets);
    // As with the other placements, nodes move only after the record is stored. The offsets are
    // then added through the same mask that was written to it.
    if (!store_progression_record(ctx, io)) return 2;

    part_node_arrays nodes = node_arrays_of(ctx.ws, part.full_counts[0], part.full_counts[1], part.full_counts[2]);
    for_each_progression_node(space, kind, part.full_counts, [&](int32_t I, int32_t J, int32_t K) {
        place_node(nodes, nodes.node_position(I, J, K), mask, offsets, true);
    });
    return 0;
}

}  // namespace hf::part
