// The mapping of normalised screen points to the raster of the view
// picture, shared by the renderers and the overlays.
#pragma once

namespace hf::graphics {

// raster = (screen - origin) x scale, for the column (screen x), the row
// (screen y) and the depth.
struct view_raster_mapping {
  float column_origin = 0, row_origin = 0, depth_origin = 0;
  float column_scale = 1, row_scale = 1, depth_scale = 1;
};

}  // namespace hf::graphics
