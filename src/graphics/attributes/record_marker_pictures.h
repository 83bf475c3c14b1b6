// The draw pictures that mark nodes and faces read from the record files:
// moments, nodal print blocks and temperature profiles from the load
// records, radiation enclosure segments, outlets and inlets from the
// condition records of the shell file.
#pragma once

#include <cstdint>

#include "graphics/attributes/draw_label_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// What the picture of an item asks: the load curve (0: all, for the
// temperature profile) and the axis 1 to 3 of the moments.
struct record_picture_request {
  int32_t item = 0;
  int32_t load_curve = 0;
  int32_t axis = 1;
};

// Whether the item is one of these pictures: 18, 40, 50, 55, 62, 70.
[[nodiscard]] bool is_record_marker_item(int32_t item);

// Draws the item's picture; an item of another picture draws nothing.
void draw_record_marker_picture(draw_label_frame& f, merge::merge_context& mc, const record_picture_request& r);

}  // namespace hf::graphics

namespace hf::graphics {

// 56 "ve": an arrow from each initial-velocity node (in front) along its
// velocity, the largest speed drawn 0.02 token_scale long; with no record
// the warning alone.
void draw_initial_velocities(draw_label_frame& f, merge::merge_context& mc);

// 71 "sc": a segment between the two nodes of each ALE smoothing
// constraint whose part is shown, a repeated pair drawn once.
void draw_ale_smoothing_constraints(draw_label_frame& f, merge::merge_context& mc);

}  // namespace hf::graphics
