// The free faces of the merged mesh on the view picture (picture kind 66):
// each face that reaches the raster filled red and lit, outlined in grey.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_overlays.h"

namespace hf::graphics {

inline constexpr int32_t free_face_words = 4;

// faces: 4 merged node numbers a face (a triangle repeats its third corner);
// projection: the raster row, column and depth of merged node m at m - 1.
// Mode 0 fills through the grid-line rasteriser and draws the outline; any
// other mode fills smooth-shaded without outline. Faces naming a node
// outside the projection are skipped.
void view_free_faces(render_state& rs, const view_raster& v, const projected_nodes& projection,
                     std::span<const int32_t> faces, int32_t face_count, int32_t mode);

}  // namespace hf::graphics
