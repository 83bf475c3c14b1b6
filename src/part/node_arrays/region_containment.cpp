// Containment of a box of full indices in the deletion regions and the
// material-2 regions of the current part.
#include "part/node_arrays/region_containment.h"

#include <cstdlib>

#include "part/index_space/region_readers.h"

namespace hf::part {

// Full indices keep the sign a map entry carries; containment compares node
// positions, so by magnitude.
bool region_contains_box(const region_bound_block& region, const region_bound_block& box) {
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t lo = std::abs(region[d]);
        const int32_t hi = std::abs(region[d + 3]);
        if (lo > std::abs(box[d]) || hi < std::abs(box[d + 3])) return false;
    }
    return true;
}

bool current_region_contains_box(const part_index_space& space, const region_bound_block& box) {
    const auto& f = space.current_region;
    return region_contains_box({f[0], f[1], f[2], f[3], f[4], f[5]}, box);
}

// Fetches the next record of the list in full indices; false at the end of the
// walk or when the store refuses it.
bool next_full_region(region_list_context ctx, region_list n) {
    int32_t end_flag = 1;
    if (next_region(ctx, n, end_flag) != region_list_status::ok || end_flag == 1) return false;
    region_to_full_indices(ctx.space);
    return true;
}

int32_t inside_deleted_region(region_list_context ctx, const region_bound_block& box) {
    rewind_region_list(ctx.lists, region_list::deleted_regions);
    while (next_full_region(ctx, region_list::deleted_regions)) {
        if (current_region_contains_box(ctx.space, box)) return 1;
    }
    return 0;
}

int32_t inside_material_two_region(region_list_context ctx, const region_bound_block& box) {
    rewind_region_list(ctx.lists, region_list::properties);
    while (next_full_region(ctx, region_list::properties)) {
        if (!current_region_contains_box(ctx.space, box)) continue;
        if (ctx.space.current_region[6] != material_assignment_kind) return 0;
        if (ctx.space.current_region[7] == second_material_number) return 1;
    }
    return 0;
}

}  // namespace hf::part
