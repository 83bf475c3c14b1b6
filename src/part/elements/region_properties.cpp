// Region property look-ups of the element writers: material, third property
// and thickness of the list-7 records, and the n records of list 15.
#include "part/elements/region_properties.h"

#include <bit>
#include <cstdlib>

#include "part/index_space/region_readers.h"

namespace hf::part {

// No early exit: the walk goes to the end of the list, so a later containing record overwrites an
// earlier one. With mt 3 and then mt 5 around the box, material ends as 5.
void lookup_region_properties(region_list_context ctx, const region_bound_block& box,
                              element_properties& properties) {
    const auto& f = ctx.space.current_region;
    // The walk resumes from a position kept in ctx.lists, so it has to be reset before the loop or
    // records passed by an earlier walk would be missed.
    rewind_region_list(ctx.lists, region_list::properties);
    while (next_full_region(ctx, region_list::properties)) {
        if (!current_region_contains_box(ctx.space, box)) continue;
        // f counts from 0 while the record tables count from 1: f[6] is field 7, the kind, and
        // f[9] is field 10, the thickness.
        switch (static_cast<property_record_kind>(f[6])) {
            case property_record_kind::material:
                properties.material = f[7];
                break;
            case property_record_kind::thickness:
                // Reals are stored as their bit pattern in integer words. A numeric conversion
                // would read a stored 1.0 as 1065353216.
                properties.thickness = std::bit_cast<float>(f[9]);
                break;
            case property_record_kind::third_property:
                properties.third = f[8];
                break;
            default:
                break;  // heat generation and unknown kinds set nothing here
        }
    }
}

// The order of the records matters here, unlike in lookup_region_properties: mt 3 followed by mt 2
// gives true, but th followed by mt 2 gives false.
bool box_has_material_2(region_list_context ctx, const region_bound_block& box) {
    const auto& f = ctx.space.current_region;
    rewind_region_list(ctx.lists, region_list::properties);
    while (next_full_region(ctx, region_list::properties)) {
        if (!current_region_contains_box(ctx.space, box)) continue;
        switch (static_cast<property_record_kind>(f[6])) {
            case property_record_kind::material:
                if (f[7] == 2) return true;
                break;
            case property_record_kind::thickness:
            case property_record_kind::third_property:
                return false;
            default:
                break;
        }
    }
    return false;
}

bool find_normal_orientation(region_list_context ctx, const region_bound_block& box,
                             normal_orientation& orientation) {
    const auto& f = ctx.space.current_region;
    bool found = false;
    rewind_region_list(ctx.lists, region_list::normal_orientations);
    while (next_full_region(ctx, region_list::normal_orientations)) {
        if (!current_region_contains_box(ctx.space, box)) continue;
        found = true;
        orientation.mode = std::bit_cast<float>(f[6]);
        for (std::size_t c = 0; c < 3; ++c) orientation.point[c] = std::bit_cast<float>(f[7 + c]);
    }
    return found;
}

}  // namespace hf::part
