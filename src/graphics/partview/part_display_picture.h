// The display picture of the part being built (picture kind 4 of the
// physical window): a hidden-line picture of the part's mesh with the shown
// surfaces, 3D curves, point-set fit, the faces the last "elm" found and the
// outlines of the shown finished parts, then labels, reference grid, title
// and caption "Hexforge display". Faces first fill the window's depth
// buffer, lines are then drawn where nothing nearer covers them; texts go
// into rectangles kept free of the picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/display/display_surface_passes.h"
#include "graphics/hidden/part_face_passes.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/window_segments.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// What the picture draws besides the state words of part_picture_state and
// run::picture_options. Spans point into the work space or the driver's
// arrays: valid until the next grow_ws_arrays.
struct part_display_input {
  // The current part: its region (index space, liveness, items) and its
  // projected nodes with the picture's face and edge bits. Null region: the
  // part draws nothing (as while part_shown_flag is 0).
  const part_region* region = nullptr;
  part_face_inputs faces;
  // The quadrilaterals the last "elm" found: four node numbers (from 1) of
  // the part's node arrays a record.
  std::span<const int32_t> elm_faces;
  int32_t elm_found_count = 0;
  // The shown surfaces, point-set fit and 3D curves, projected through the
  // physical view (read_display_shown_items); the surface count bounds the
  // surface labels.
  display_shown_items shown;
  int32_t surface_count = 0;
  // The finished parts: node coordinates of the merged node table, the
  // outline chains (boundary_face_nodes) and the 31-word part records.
  std::vector<float> node_x, node_y, node_z;
  std::span<const int32_t> outlines, part_display;
  // The physical window's raster, laid over the window's data.
  display_raster raster;
  // Where the lines go; unset members: the window and picture file pen.
  stretch_pen pen;
};

// Fills every member but region, faces and raster from the work space and
// the part phase: the elm faces, the shown items, the finished parts.
void read_part_display_items(part_picture_call& call, int32_t surface_count, part_display_input& in);

// The depth range of everything the picture shows (reference grid, elm
// faces, finished outlines, shown items, the part's faces and edges), widened
// by 0.5 per cent each side, into picture_depth_offset and
// picture_depth_scale; eye_depth_level is the eye plane 1.5 on that scale,
// at most 32762. An empty or flat range gives offset 0 and scale 32599.006.
void scale_part_display_depth(part_picture_call& call, const part_display_input& in);

// The caption width (characters) that the caption rectangle keeps free for
// a label option: the caption the label picture of that option writes.
int32_t part_display_caption_length(int32_t label_option);

// Draws the picture in viewport 1 and into the next file of the PostScript
// family when one is set. Sets drawn_item_count (the surfaces, curves and
// finished-part outlines drawn); without a physical window the raster is
// cleared, nothing is drawn and the count stays 0. A raster whose buffers
// do not hold its pixels draws the texts only.
void draw_part_display_picture(part_picture_call& call, const part_display_input& in);

// The words of the physical-window redraw that the part pictures keep: the
// kinds last drawn, the items of the last display, the label option and
// whether the current part is shown.
void take_part_window_words(const part_picture_state& s, part_window_pictures& p);

}  // namespace hf::graphics
