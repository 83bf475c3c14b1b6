// The pen strokes of the drawing calls and the target each call draws on,
// shared by the shape files (shapes.cpp, rectangle_outlines.cpp). Internal
// to platform/display.
#pragma once

#include <vector>

#include "platform/display/gdi_state.h"

namespace hf::platform::display::gdi {

struct stroke_target {
  device_context* dc = nullptr;
  raster* image = nullptr;
};

// The context and raster for a drawing call, or nothing for a bad handle or
// a window without a raster.
bool drawing_target(dc_handle h, stroke_target& t);

// The pen selected into the context; nullptr for none.
const gdi_object* selected_pen(const device_context& dc);
// The pen's width in device pixels.
int pen_pixels(const device_context& dc, const gdi_object& pen);

// Strokes through device points with the selected pen; closed joins the
// last to the first.
void stroke_path(device_context& dc, raster& image, const std::vector<point>& pts, bool closed);

}  // namespace hf::platform::display::gdi
