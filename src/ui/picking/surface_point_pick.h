// The surface-point pick of the pick choice "Z-Buffer": a click on a
// hidden-line or shaded picture picks the point of the visible surface under
// the cursor from the picture's depth raster, marks it, shows it in the
// readout and records it as the last pick.
#pragma once

#include <cstdint>

namespace hf::ui {

struct pick_context;

// px, py the cursor in pixels, fx, fy window units per pixel, kind the
// window kind (9 the physical window).
void pick_surface_point_at_cursor(pick_context& pc, int32_t px, int32_t py, float fx, float fy, int32_t kind);

}  // namespace hf::ui
