// Edge spacing ratio tables: the rebuild of ws_slot::edge_ratios from the spacing-ratio
// records of region list 12.
#include "part/completion/edge_ratio_tables.h"

#include <algorithm>
#include <bit>

#include "part/region_commands/linear_interpolation_commands.h"

namespace hf::part {
namespace {

// current_region positions (field n at [n - 1]).
constexpr std::size_t ratio_field = 6;  // field 7
constexpr std::size_t ratio_record_kind_field = 8;   // field 9

void clear_sections(edge_spacing_ratio_tables& ratios, int section_count) {
    for (int d = 0; d < section_count; ++d) {
        const std::span<int32_t> words = ratios.sections[static_cast<std::size_t>(d)].words();
        std::fill(words.begin(), words.end(), 0);
    }
}

// Stores q on the segments from reduced index lo to hi - 1 of direction d,
// the other two indices fixed at (a, b) in i, j, k order without d.
void store_line(edge_spacing_ratio_tables& ratios, int d, int32_t lo, int32_t hi, int32_t a, int32_t b, float q) {
    for (int32_t r = lo; r < hi; ++r) {
        if (d == 0) (void)ratios.write(0, r, a, b, q);
        if (d == 1) (void)ratios.write(1, a, r, b, q);
        if (d == 2) (void)ratios.write(2, a, b, r, q);
    }
}

// The walk of both forms; section_count 3 or 2.
region_list_status load_ratios(region_list_context ctx, edge_spacing_ratio_tables& ratios, int section_count) {
    clear_sections(ratios, section_count);
    rewind_region_list(ctx.lists, region_list::node_spacing);
    const auto& f = ctx.space.current_region;
    for (;;) {
        int32_t end_flag = 0;
        const region_list_status st = next_region(ctx, region_list::node_spacing, end_flag);
        if (st != region_list_status::ok) return st;
        if (end_flag != 0) return region_list_status::ok;
        if (f[ratio_record_kind_field] != spacing_ratio_record_kind) continue;
        const float q = std::bit_cast<float>(f[ratio_field]);
        const int32_t imin = f[0], jmin = f[1], kmin = f[2], imax = f[3], jmax = f[4], kmax = f[5];
        if (imin < imax) {
            store_line(ratios, 0, imin, imax, jmin, section_count == 3 ? kmin : 1, q);
        } else if (section_count == 2 || jmin < jmax) {
            store_line(ratios, 1, jmin, jmax, imin, section_count == 3 ? kmin : 1, q);
        } else {
            store_line(ratios, 2, kmin, kmax, imin, jmin, q);
        }
    }
}

}  // namespace

region_list_status load_edge_spacing_ratios(region_list_context ctx, edge_spacing_ratio_tables& ratios) {
    return load_ratios(ctx, ratios, 3);
}

region_list_status load_edge_spacing_ratios_2d(region_list_context ctx, edge_spacing_ratio_tables& ratios) {
    return load_ratios(ctx, ratios, 2);
}

}  // namespace hf::part
