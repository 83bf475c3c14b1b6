// The preview of a block or cylinder part that is still being built: the
// end-of-part coordinate passes on the part as it stands, the physical view
// set up from the part's extent for its first picture, and the part's nodes
// projected into the physical window; and the checkpoint "update".
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/partview/part_picture_state.h"

namespace hf::graphics {

// Runs the end-of-part coordinate passes (update_state 1 or 2); with
// update_state 1, or when the physical view's extent is empty on any axis,
// set_view_from_extent sets the view up (unset: the view is left) and the
// depth offset becomes the middle of the z extent; then the part's nodes are
// projected anew. skip_expressions: the coordinate expressions are left out.
void run_part_preview(part_picture_call& c, int32_t update_state,
                      const std::function<void(part_picture_call& c)>& set_view_from_extent,
                      bool skip_expressions = false);

// True when the model extent of the view is empty on an axis (a maximum
// below its minimum).
bool view_extent_empty(const physical_view_state& view);

// The reference grid of the part's extent and every shown node of the part
// projected through the physical view into state.physical_x, physical_y and
// physical_depth (node n at entry n - 1; the other entries 0). False when
// the node arrays do not hold the part (the arrays are then emptied).
bool project_part_nodes(part_picture_call& c);

// update
//
// The node arrays and spacing ratios as they stand become the start of every
// later preview: they are saved to the snapshot unit in records of 512 words,
// and the region lists skip the commands given so far. A failed write has
// been reported and changes nothing.
void save_part_checkpoint(part_picture_call& c);

}  // namespace hf::graphics
