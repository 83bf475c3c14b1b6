// The lookup of the ssf surface that holds a box of the part.
#include "part/projection/ssf_face_surfaces.h"

#include <bit>

#include "part/index_space/region_readers.h"
#include "part/surface_candidates/surface_curve_tables.h"

namespace hf::part {

// Walks the surface_face_tags list from its start to the first kind 21 or 61 record whose bounds
// enclose the box, equal bounds counting as inside. Each step overwrites the shared
// current_region, so it is saved before the walk and put back at the single exit. The list's own
// read position is not put back.
int32_t find_ssf_surface_number(region_list_context lists, const region_bound_block& box) {
    part_index_space& space = lists.space;
    const auto kept = space.current_region;
    int32_t surface = 0;
    rewind_region_list(lists.lists, region_list::surface_face_tags);
    for (;;) {
        int32_t end = 0;
        if (next_region(lists, region_list::surface_face_tags, end) != region_list_status::ok || end != 0) break;
        const int32_t kind = space.current_region[6];
        if (kind != 21 && kind != 61) continue;
        region_to_full_indices(space);
        bool holds = true;
        for (std::size_t d = 0; d < 3 && holds; ++d) {
            holds = space.current_region[d] <= box[d] && box[d + 3] <= space.current_region[d + 3];
        }
        if (!holds) continue;
        // Word 10 carries the bits of a 32-bit real, so they are reinterpreted, not converted.
        surface = whole_number_of(std::bit_cast<float>(space.current_region[10]));
        break;
    }
    space.current_region = kept;
    return surface;
}

}  // namespace hf::part
