// Recording of the display pictures of the current part: after the faces
// of the picture are in the window's raster, the mesh lines of the shown
// faces and edges and the node marks are cut into their visible runs and
// kept as the window's stored part picture, range by range, so that the
// highlight and an expose replay them without a new hidden-line pass.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/display/part_mesh_lines.h"
#include "graphics/picture/window_segments.h"
#include "graphics/raster/display_depth.h"
#include "graphics/wireframe/highlight_state.h"

namespace hf::graphics {

// The raster of the picture, its depth mapping (raster depth = (w - lowest)
// x scale) and the current viewport that maps picture u, v to pixels.
struct recording_raster {
  const display_raster& raster;
  float depth_lowest = 0, depth_scale = 1;
  viewport frame;
  float front_clip = 32762;  // physical window: raster depth of the front clip
  float eye_limit = 32762;   // physical window: raster depth of the eye plane
};

// The physical window from the part's projected full-index nodes (face bits
// three sections, edge bits nine, sections 7 to 9 the displayed edges):
// the interior lines of the shown faces, then the lines of the shown edges,
// every record colour code 1. The store is laid out afresh for the part;
// status 1 when it filled (the count words are then not written).
void store_physical_mesh_segments(const part_picture& p, int32_t element_order, const recording_raster& r,
                                  stored_part_picture& store);
// The computational window from the projected reduced lattice (v, u, w over
// ni nj nk): one segment a shown reduced edge.
void store_index_mesh_segments(const highlight_space& s, std::span<const float> v, std::span<const float> u,
                               std::span<const float> w, const recording_raster& r, stored_part_picture& store);

// After the lines: a node range for every reduced node (k outermost, i
// innermost) with short stubs along the live marked edges that leave a live
// node, toward the next full node (physical) or reduced lattice node
// (computational): 0.01 of the window, kept within 2.5 % and 20 % of the
// way. A full store returns at once with status 1.
void store_physical_node_marks(const part_picture& p, const recording_raster& r, stored_part_picture& store);
void store_index_node_marks(const highlight_space& s, std::span<const float> v, std::span<const float> u,
                            std::span<const float> w, const recording_raster& r, stored_part_picture& store);

// The fraction of the way to a neighbour that a node stub takes, for the
// screen length of the way (0 when the way has no length).
float node_stub_fraction(float screen_length);

}  // namespace hf::graphics
