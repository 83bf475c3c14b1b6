// Surfaces of spaced lines: the walk of region list 8 that collects the
// surfaces holding a node or interval, and the choice of projector by the
// number of surfaces collected.
#include "part/spacing/line_surface_projection.h"

#include <span>

#include "part/index_space/region_readers.h"

namespace hf::part {
namespace {

// Both bounds are inclusive, the lower ones in words 0 to 2 of the region and the upper ones in
// words 3 to 5. The node is in full indices, so current_region must have gone through
// region_to_full_indices first, or two different numberings would be compared.
bool region_holds(const part_index_space& space, const full_node& node) {
    const auto& r = space.current_region;
    for (std::size_t d = 0; d < 3; ++d) {
        if (node[d] < r[d] || node[d] > r[d + 3]) return false;
    }
    return true;
}

}  // namespace

// An element order below 1 is raised to 1 because project divides node indices by it.
line_surface_projector::line_surface_projector(region_list_context lists, run::command_io& io,
                                               const surface_projection_services* services,
                                               float characteristic_length, int32_t element_order)
    : lists_(lists),
      io_(io),
      services_(services),
      characteristic_length_(characteristic_length),
      element_order_(element_order < 1 ? 1 : element_order) {
    // A record must carry the whole surface description to be used.
    active_ = services_ != nullptr && services_->is_complete() &&
              lists_.lists.head(region_list::surface_projections) != 0 &&
              lists_.lists.record_length(region_list::surface_projections) > surface_projection_record_fields;
}

int32_t line_surface_projector::collect(const full_node& a, const full_node& b, const full_node& c) {
    // Emptied before the activity test, so that a line or interval without surfaces cannot be
    // projected onto those of the previous one.
    table_.clear();
    if (!active_) return 0;
    rewind_region_list(lists_.lists, region_list::surface_projections);
    for (;;) {
        int32_t end_flag = 1;
        // Surfaces gathered before a refusal stay in the table and are still counted in the return
        // value, but project ignores them once active_ is false.
        if (next_region(lists_, region_list::surface_projections, end_flag) != region_list_status::ok) {
            active_ = false;
            break;
        }
        if (end_flag == 1) break;
        region_to_full_indices(lists_.space);
        const part_index_space& space = lists_.space;
        if (!region_holds(space, a) || !(region_holds(space, b) || region_holds(space, c))) continue;
        // The offset 6 skips the region bounds. The span looks into current_region itself, so the
        // description has to be taken up before the next step of the walk replaces that record.
        const std::span<const int32_t, surface_description_words> description(space.current_region.data() + 6,
                                                                              surface_description_words);
        (void)add_surface_candidate(table_, lists_.ws, io_, description);
    }
    return table_.count;
}

void line_surface_projector::project(float& x, float& y, float& z, projection_stage stage, const full_node& node) {
    const int32_t n = table_.count;
    if (!active_ || n < 1) return;
    const bool settling = stage == projection_stage::settle;
    if (n == 1 || n > 3) {
        const int32_t passes = n > 3 && settling ? 20 : 1;
        services_->to_surfaces_averaged(x, y, z, passes, table_, n);
        return;
    }
    const int32_t base = settling ? 15 : 1;
    full_node shown = node;
    if (!settling) {
        // Warnings of the gather stage name corner nodes: with element order 2, full index 5 is
        // shown as (5 - 1) / 2 + 1 = 3.
        for (auto& index : shown) index = (index - 1) / element_order_ + 1;
    }
    if (n == 2) {
        int32_t failure = 0;
        services_->to_two_surfaces(x, y, z, table_.entry(1), table_.entry(2), base, characteristic_length_, shown[0],
                                   shown[1], shown[2], warnings_, failure);
        return;
    }
    services_->to_three_surfaces(x, y, z, table_.entry(1), table_.entry(2), table_.entry(3), base,
                                 characteristic_length_, shown[0], shown[1], shown[2], warnings_);
}

}  // namespace hf::part
