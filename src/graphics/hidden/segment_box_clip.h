// A segment carrying a depth clipped in place to a caller's rectangle; it
// draws nothing.
#pragma once

#include <cstdint>

namespace hf::graphics {

// The box is [xmin, xmax] x [ymin, ymax]; z is carried along linearly.
// Returns hidden: 1 when nothing of the segment lies in the box, 0 when the
// (possibly shortened) segment is left in the six values. A segment clipped
// in x comes back ordered by y (point 1 the lower), even when it is then
// found outside the box in y.
int32_t clip_segment_to_box(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2, float xmin,
                            float xmax, float ymin, float ymax);

}  // namespace hf::graphics
