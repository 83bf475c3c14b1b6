// What the smoothing passes of the end of a part share: the walk over the
// records of region list 10, the sample nodes of the second face cycle, the
// second copy of the coordinates, and the bounds text of their warnings.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "part/completion/later_subsystem_passes.h"
#include "part/interpolation/node_difference_vector.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/region_commands/relaxation_commands.h"

namespace hf::part {

// A second copy of the coordinates: the three scratch arrays of the pass.
struct coordinate_copy {
    mutable real_words x, y, z;  // views: writing through them does not change the copy object
};
[[nodiscard]] coordinate_copy scratch_copy_of(const end_of_part_pass_context& ctx);
[[nodiscard]] coordinate_copy node_copy_of(const part_node_arrays& nodes);

// The settings every pass reads from the run and the part.
struct smoothing_settings {
    int32_t step = 1;  // element_order: 1 linear, 2 quadratic
    coordinate_frame frame;
    int32_t region_skip_threshold = 0;
};
[[nodiscard]] smoothing_settings smoothing_settings_of(const end_of_part_pass_context& ctx);

// One record of list 10 as the passes see it.
struct relaxation_record {
    region_bound_block reduced{};  // fields 1-6
    region_bound_block full{};     // the same in full indices
    relaxation_kind kind = relaxation_kind::relax;
    int32_t iterations = 0;
    float tolerance = 0.0F;
    float weight = 0.0F;
};

// Calls visit for every record of region list 10 in list order, from its
// head; the list's cursor ends at its end. visit may use current_region.
void for_each_relaxation_record(const end_of_part_pass_context& ctx,
                                const std::function<void(const relaxation_record&)>& visit);
// The same over any part's lists; planar (a plate or disk part) takes the k
// bounds as 1, reduced and full.
void for_each_relaxation_record(region_list_context lists, bool planar,
                                const std::function<void(const relaxation_record&)>& visit);

// The sample nodes of a region in the second face cycle: the first node
// inside each of its reduced cells (a direction without extent gives its
// single index). all_samples_filled: true when every sample carries -9 or
// -11. mark_samples: every sample not at -5 gets `code`. planar: a plate
// or disk part, whose samples lie in its one k layer.
[[nodiscard]] bool all_samples_filled(const part_index_space& space, const part_node_arrays& nodes,
                                      const region_bound_block& reduced, int32_t step, bool planar = false);
void mark_samples(const part_index_space& space, part_node_arrays& nodes, const region_bound_block& reduced,
                  int32_t step, int32_t code, bool planar = false);

// The fixed direction of a face (0 i, 1 j, 2 k, tested in that order); -1
// when no direction is flat.
[[nodiscard]] int flat_direction(const region_bound_block& b);
// The number of directions with extent.
[[nodiscard]] int region_dimension(const region_bound_block& b);

// The bounds, each in four columns followed by a blank; bounds_text_2d
// writes imin, jmin, imax, jmax only.
[[nodiscard]] std::string bounds_text(const region_bound_block& b);
[[nodiscard]] std::string bounds_text_2d(const region_bound_block& b);

// Copies the source coordinates of every node of the box (step `step`) into
// the destination.
void copy_box(const coordinate_copy& from, const coordinate_copy& to, const part_node_arrays& nodes,
              const region_bound_block& box, int32_t step);

// Runs body(first, last) over the interior k planes of the block (step
// `step`; plane 0 the first inner one, last excluded) on up to `threads`
// workers. For a sweep that reads one coordinate copy and writes only its
// plane's nodes of the other, so that the sweep is the same for any count.
void for_each_interior_plane_chunk(const region_bound_block& b, int32_t step, int32_t threads,
                                   const std::function<void(int32_t first, int32_t last)>& body);

// True for a code in -99 .. -1 (a placed node the passes may move or measure).
[[nodiscard]] inline bool is_placed_code(int32_t code) { return code <= -1 && code >= -99; }

// The face's re-projection after a sweep of the face's nodes, on the
// destination coordinates: its sub-block corners and the nodes of its grid
// lines onto their surfaces (reduced bounds), then the projections of list 8
// that meet it (full bounds, flag as project_edge_regions takes it).
void reproject_face(const end_of_part_pass_context& ctx, const region_bound_block& reduced,
                    const region_bound_block& full, int32_t flag, const coordinate_copy& destination);

}  // namespace hf::part
