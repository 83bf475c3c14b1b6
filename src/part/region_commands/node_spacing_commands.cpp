// Node spacing commands res, as, das, drs and nds.
#include "part/region_commands/node_spacing_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/part_history.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/linear_interpolation_commands.h"
#include "part/region_commands/region_deletion.h"
#include "part/spacing/spacing_laws.h"
#include "part/region_commands/region_command_support.h"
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
constexpr std::size_t field_7 = 6;
constexpr std::size_t field_8 = 7;
constexpr std::size_t field_9 = 8;
constexpr std::size_t field_10 = 9;
constexpr std::size_t field_11 = 10;

constexpr int32_t res_kind = 1;
constexpr int32_t as_kind = 2;
constexpr int32_t das_kind = 3;
constexpr int32_t drs_kind = 1;
constexpr int32_t nds_kind = 2;

constexpr std::string_view illegal_ratio = " error - illegal ratio, must be greater than 0.0";
// An element shorter than this fraction of its line is lost in the single
// precision coordinates of its nodes.
constexpr double collapsed_element_fraction = 1.0e-6;

constexpr std::string_view illegal_gap = " error - illegal gap, must be greater than 0.0";

void set_real(part_index_space& space, std::size_t field, float value) {
    space.current_region[field] = std::bit_cast<int32_t>(value);
}

// Reads the region in ascending order; a single node is refused with the
// command's message.
bool read_spacing_region(run::command_io& io, part_index_space& space, std::string_view node_message) {
    if (read_region(io, space, 0) != 0) return false;
    if (classify_region_dimension(space.region_bounds).point) return refuse_reading(io, node_message);
    return true;
}

// The direction word: 0 i, 1 j, 2 k.
bool read_index_direction(run::command_io& io, int& direction) {
    std::string word;
    if (run::read_keyword(io, " i,j, or k-direction:", word) != 0) return false;
    constexpr std::string_view names[3][2] = {{"1", "i"}, {"2", "j"}, {"3", "k"}};
    for (int d = 0; d < 3; ++d) {
        if (run::keyword_is(word, names[d][0]) || run::keyword_is(word, names[d][1])) {
            direction = d;
            return true;
        }
    }
    return refuse_reading(io, " error - illegal index direction");
}

// A real that must be above 0.0.
bool read_positive(run::command_io& io, std::string_view prompt, std::string_view message, float& value) {
    if (!run::read_real_value(io, prompt, value)) return false;
    if (!(value > 0.0f)) return refuse_reading(io, message);
    return true;
}

// Logs the region with one history entry, then appends to the list one
// record for each index line of the region in direction d (i outermost,
// then j, then k). The records appended before a refusal stay.
bool store_index_lines(region_list_context ctx, run::command_io& io, const region_bound_block& region, int d,
                       region_list list, int nf) {
    part_index_space& space = ctx.space;
    int64_t lines = 1;  // at most 103 * 103: the region lies inside the index space
    for (int e = 0; e < 3; ++e) {
        if (e != d) lines *= int64_t{region[as_index(e + 3)]} - region[as_index(e)] + 1;
    }
    reserve_region_records(ctx, static_cast<int32_t>(lines), 1, nf + 2);

    std::copy(region.begin(), region.end(), space.current_region.begin());
    if (record_history_entry(ctx, static_cast<int32_t>(history_kind::region)) != history_status::ok) {
        report_store_refusal(io, " error - part history could not be extended");
        return false;
    }
    region_bound_block line = region;
    const auto last = [&region, d](int e) { return e == d ? region[as_index(e)] : region[as_index(e + 3)]; };
    for (int32_t i = region[0]; i <= last(0); ++i) {
        if (d != 0) line[0] = line[3] = i;
        for (int32_t j = region[1]; j <= last(1); ++j) {
            if (d != 1) line[1] = line[4] = j;
            for (int32_t k = region[2]; k <= last(2); ++k) {
                if (d != 2) line[2] = line[5] = k;
                std::copy(line.begin(), line.end(), space.current_region.begin());
                const region_list_status st = append_region_record(ctx, list, nf);
                if (st != region_list_status::ok) {
                    report_store_refusal(io, region_list_status_message(st));
                    return false;
                }
            }
        }
    }
    return true;
}

// Writes ratio into section d of ws_slot::edge_ratios for every edge of the region along
// direction d; entries that the slot does not hold are left out.
void write_edge_ratios(run::work_space& ws, const part_index_space& space, const region_bound_block& region, int d,
                       float ratio) {
    const std::span<int32_t> words = ws.array(run::ws_slot::edge_ratios);
    const int64_t ni = space.reduced_index_counts[0];
    const int64_t nj = space.reduced_index_counts[1];
    const int64_t nk = space.reduced_index_counts[2];
    const int64_t section = ni * nj * nk;
    std::array<int32_t, 3> high{region[3], region[4], region[5]};
    high[as_index(d)] -= 1;
    for (int32_t k = region[2]; k <= high[2]; ++k) {
        for (int32_t j = region[1]; j <= high[1]; ++j) {
            for (int32_t i = region[0]; i <= high[0]; ++i) {
                if (i < 1 || j < 1 || k < 1 || i > ni || j > nj || k > nk) continue;
                const int64_t w = d * section + (i - 1) + ni * ((j - 1) + nj * (k - 1));
                if (w >= static_cast<int64_t>(words.size())) continue;
                words[static_cast<std::size_t>(w)] = std::bit_cast<int32_t>(ratio);
            }
        }
    }
}

// The elements of the region's line in direction d, counted on the full
// indices of its ends.
int64_t line_elements(const part_index_space& space, const region_bound_block& region, int d,
                      int32_t element_order) {
    const index_map& map = space.reduced_index_maps[as_index(d)];
    const auto full = [&map](int32_t reduced) {
        return reduced >= 1 && reduced <= static_cast<int32_t>(map.size()) ? std::abs(map[as_index(reduced - 1)]) : reduced;
    };
    const int64_t nodes_between = int64_t{full(region[as_index(d + 3)])} - full(region[as_index(d)]);
    return std::max<int64_t>(nodes_between / std::max(element_order, 1), 1);
}

// A ratio whose powers over the line's elements leave the reals would put
// its nodes at NaN or onto one point: refused. One that fits but makes the
// shortest element a negligible part of the line is warned about, as a
// merge would join the nodes of such elements.
bool check_progression(run::command_io& io, const part_index_space& space, const region_bound_block& region, int d,
                       float ratio, int32_t element_order) {
    const int64_t elements = line_elements(space, region, d, element_order);
    char typed[24];
    std::snprintf(typed, sizeof typed, "%12.5E", static_cast<double>(ratio));
    const std::string over =
        std::string(typed) + " over " + run::format_integer(elements, 5) + " elements";
    if (!progression_fits_reals(ratio, elements)) {
        return refuse_reading(io, " error - ratio" + over + " leaves the range of reals");
    }
    if (shortest_progression_element(ratio, elements) < collapsed_element_fraction) {
        run::write_message(io, " warning - ratio" + over);
        run::write_message(io, "           gives elements shorter than 1.0E-06 of the line, which a merge joins");
    }
    return true;
}

}  // namespace

int32_t parse_res_command(region_list_context ctx, run::command_io& io, int32_t element_order) {
    part_index_space& space = ctx.space;
    if (!read_spacing_region(io, space, " error - cannot interpolate 1 element")) return 1;
    const region_bound_block region = space.region_bounds;
    int d = 0;
    float ratio = 0.0f;
    if (!read_index_direction(io, d) || !read_positive(io, " ratio:", illegal_ratio, ratio)) return 1;
    if (!check_progression(io, space, region, d, ratio, element_order)) return 1;
    set_real(space, field_7, ratio);
    space.current_region[field_8] = d + 1;
    space.current_region[field_9] = res_kind;
    if (!store_index_lines(ctx, io, region, d, region_list::node_spacing, node_spacing_record_fields)) return 1;
    write_edge_ratios(ctx.ws, space, region, d, ratio);
    return 0;
}

int32_t parse_as_command(region_list_context ctx, run::command_io& io, std::string_view keyword) {
    part_index_space& space = ctx.space;
    const bool both_ends = run::keyword_is(std::string(keyword), "das");
    if (!read_spacing_region(io, space, " error - cannot interpolate 1 elemet")) return 1;
    const region_bound_block region = space.region_bounds;
    int d = 0;
    if (!read_index_direction(io, d)) return 1;
    float first = 0.0f;
    float last = 0.0f;
    if (both_ends) {
        if (!read_positive(io, " first element thickness:", illegal_gap, first) ||
            !read_positive(io, " last element thickness:", illegal_gap, last)) {
            return 1;
        }
        set_real(space, field_7, first);
        set_real(space, field_10, last);
    } else {
        int32_t option = 0;
        float typed = 0.0f;
        if (run::read_number(io, " first (0) or last (1) element:", typed, option) != 0) return 1;
        // A large number reads as the integer 0: the typed value decides.
        if ((option != 0 && option != 1) || !(typed > -1.0f && typed < 2.0f)) {
            (void)refuse_reading(io, " error - illegal option for absolute spacing");
            return 1;
        }
        const std::string_view prompt = option == 0 ? " first element thickness:" : " last element thickness:";
        if (!read_positive(io, prompt, illegal_gap, first)) return 1;
        set_real(space, field_7, option == 0 ? first : -first);
    }
    space.current_region[field_8] = d + 1;
    space.current_region[field_9] = both_ends ? das_kind : as_kind;
    return store_index_lines(ctx, io, region, d, region_list::node_spacing, node_spacing_record_fields) ? 0 : 1;
}

int32_t parse_spacing_function_command(region_list_context ctx, run::command_io& io, std::string_view keyword) {
    part_index_space& space = ctx.space;
    const bool density = run::keyword_is(std::string(keyword), "nds");
    if (!read_spacing_region(io, space, " error - cannot interpolate 1 node")) return 1;
    const region_bound_block region = space.region_bounds;
    int d = 0;
    if (!read_index_direction(io, d)) return 1;
    if (density) {
        int32_t function = 0;
        if (!run::read_integer_value(io, " nodal density function number:", function)) return 1;
        if (function < 1) {
            (void)refuse_reading(io, " error - nodal density function number must be positive");
            return 1;
        }
        set_real(space, field_7, 0.0f);
        set_real(space, field_8, 0.0f);
        space.current_region[field_9] = nds_kind;
        space.current_region[field_10] = function;
    } else {
        float first = 0.0f;
        float second = 0.0f;
        if (!read_positive(io, " first ratio:", illegal_ratio, first) ||
            !read_positive(io, " second ratio:", illegal_ratio, second)) {
            return 1;
        }
        set_real(space, field_7, first);
        set_real(space, field_8, second);
        space.current_region[field_9] = drs_kind;
        space.current_region[field_10] = 0;
    }
    space.current_region[field_11] = d + 1;
    return store_index_lines(ctx, io, region, d, region_list::spacing_functions, spacing_function_record_fields) ? 0 : 1;
}

}  // namespace hf::part
