// Clipping of a depth-carrying segment to a rectangle: first in x on the
// points ordered by x, then in y on the points ordered by y. A clip step runs
// only when the other end lies inside that bound, so no division by zero.
#include "graphics/hidden/segment_box_clip.h"

#include <algorithm>
#include <utility>

namespace hf::graphics {

namespace segment_box_clip_detail {
struct clip_point {
  float x, y, z;
};
}  // namespace segment_box_clip_detail

int32_t clip_segment_to_box(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2, float xmin,
                            float xmax, float ymin, float ymax) {
  using segment_box_clip_detail::clip_point;
  if (std::min(x1, x2) > xmax || std::max(x1, x2) < xmin || std::min(y1, y2) > ymax || std::max(y1, y2) < ymin)
    return 1;
  clip_point a{x1, y1, z1}, b{x2, y2, z2};
  if (b.x < a.x) std::swap(a, b);
  if (a.x < xmin) {
    const float r = (b.x - xmin) / (b.x - a.x);
    a.y = (1.0f - r) * b.y + r * a.y;
    a.z = (1.0f - r) * b.z + r * a.z;
    a.x = xmin;
  }
  if (b.x > xmax) {
    const float r = (b.x - xmax) / (b.x - a.x);
    b.y = (1.0f - r) * b.y + r * a.y;
    b.z = (1.0f - r) * b.z + r * a.z;
    b.x = xmax;
  }
  if (b.y < a.y) std::swap(a, b);
  x1 = a.x, y1 = a.y, z1 = a.z;
  x2 = b.x, y2 = b.y, z2 = b.z;
  if (y1 > ymax || y2 < ymin) return 1;
  if (y1 < ymin) {
    const float r = (y2 - ymin) / (y2 - y1);
    x1 = (1.0f - r) * x2 + r * x1;
    z1 = (1.0f - r) * z2 + r * z1;
    y1 = ymin;
  }
  if (y2 > ymax) {
    const float r = (y2 - ymax) / (y2 - y1);
    x2 = (1.0f - r) * x2 + r * x1;
    z2 = (1.0f - r) * z2 + r * z1;
    y2 = ymax;
  }
  return 0;
}

}  // namespace hf::graphics
