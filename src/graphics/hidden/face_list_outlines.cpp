// Face-list outlines of the part picture: the corners plotted into the
// raster, the edges drawn with their hidden stretches dashed.
#include "graphics/hidden/face_list_outlines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/hidden/quad_fill_family.h"
#include "graphics/raster/dashed_edges.h"

namespace hf::graphics {

// Depths 3000 and 1000 over an extent of 101 pixels give 2000 / 100 = 20 a pixel and an allowance
// of 40. An extent of 2 or less divides by 1, so a face seen edge-on gets the whole difference,
// here 2020. The result stays between 25 and 1,000,020.
int32_t face_outline_allowance(float near_depth, float far_depth, float pixel_extent) {
  const float q = pixel_extent - 1.0f > 1.0f ? pixel_extent - 1.0f : 1.0f;
  const float per_pixel = (near_depth - far_depth) / q;
  // Converting a float beyond the int32_t range is undefined, so the size is checked before the
  // cast; the cap below then applies.
  const int32_t steps = per_pixel < 2.0e9f ? static_cast<int32_t>(per_pixel) : 2'000'000'000;
  return 20 + std::max(5, std::min(steps, 1'000'000));
}

void draw_face_list_outlines(std::span<const float> node_y, std::span<const float> node_x,
                             std::span<const float> node_depth, std::span<const int32_t> faces, int32_t count,
                             display_raster& d, const part_depth_scaling& s, const stretch_pen& pen,
                             const std::function<void(int32_t)>& set_colour) {
  if (count <= 0 || !raster_buffers_fit(d)) return;
  if (set_colour) set_colour(face_list_outline_colour);
  // The shortest of the three arrays decides which node numbers are usable.
  const auto nodes = static_cast<int64_t>(std::min({node_y.size(), node_x.size(), node_depth.size()}));
  const int64_t records = std::min<int64_t>(count, static_cast<int64_t>(faces.size() / 4));
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  for (int64_t f = 0; f < records; ++f) {
    std::array<std::size_t, 4> n{};
    bool named = true;
    for (std::size_t k = 0; k < 4; ++k) {
      const int32_t v = faces[static_cast<std::size_t>(4 * f) + k];
      // Once one number fails, named stays false for the remaining corners, so v - 1 is only taken
      // for a number inside the arrays.
      named = named && v >= 1 && v <= nodes;
      n[k] = named ? static_cast<std::size_t>(v - 1) : 0;
    }
    if (!named) continue;
    std::array<part_screen_node, 4> p{};
    for (std::size_t k = 0; k < 4; ++k) p[k] = part_node_on_raster(node_x[n[k]], node_y[n[k]], node_depth[n[k]], d.width, d.height, s);
    const auto [x0, x1] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
    if (x1 <= 1.0f || x0 >= w) continue;
    const auto [y0, y1] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
    if (y1 <= 1.0f || y0 >= h) continue;
    // The negated comparison also drops a corner whose depth is not a number. A corner exactly at
    // the limit is kept.
    if (std::any_of(p.begin(), p.end(), [&](const part_screen_node& q) { return !(q.z <= s.depth_limit_real); })) continue;
    // Greater scaled depth means nearer to the eye. With equal depths both indices stay at the
    // first corner, the extent is 0 and the allowance is 25.
    std::size_t nearest = 0, farthest = 0;
    for (std::size_t k = 1; k < 4; ++k) {
      if (p[k].z > p[nearest].z) nearest = k;
      if (p[k].z < p[farthest].z) farthest = k;
    }
    const float extent = std::max(std::fabs(p[nearest].x - p[farthest].x), std::fabs(p[nearest].y - p[farthest].y));
    const int32_t allowance = face_outline_allowance(p[nearest].z, p[farthest].z, extent);
    // The corners go into the raster before this face's edges are tested against it. Corners of
    // later faces in the list are not there yet.
    for (const auto& q : p) write_point_depth(d, q.x, q.y, q.z);
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t m = (k + 1) % 4;
      // Each edge gets fresh copies of its ends and of the unscaled view depths, so nothing done
      // to them while drawing reaches the next edge, which shares a corner.
      scan_end e1{p[k].x, p[k].y, p[k].z, p[k].nx, p[k].ny}, e2{p[m].x, p[m].y, p[m].z, p[m].nx, p[m].ny};
      float w1 = node_depth[n[k]], w2 = node_depth[n[m]];
      draw_element_outline_hidden(pen, d, e1, w1, e2, w2, allowance);
    }
  }
}

}  // namespace hf::graphics
