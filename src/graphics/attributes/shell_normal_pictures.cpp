// Shell normals over the rendered model: a shell seen at all four corners
// gets its glyph at the label point of its projected face, arrows drawn
// with the hidden-line test on the viewer's side of the face.
#include "graphics/attributes/shell_normal_pictures.h"

#include <algorithm>
#include <cmath>

#include "graphics/display/display_item_call.h"
#include "graphics/raster/raster_symbols.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace {

// The borders count as inside, so a point at exactly 0 or 1 is kept.
bool on_unit_square(float x, float y) { return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f; }

// A stroke is drawn whole or not at all. Nothing is cut at the border, so a symbol near the edge
// of the picture can lose single sides.
void stroke(const attribute_picture_pen& pen, float x1, float y1, float x2, float y2) {
  if (on_unit_square(x1, y1) && on_unit_square(x2, y2)) pen.segments.line(x1, y1, x2, y2);
}

}  // namespace

void draw_face_on_symbol(const attribute_picture_pen& pen, float x, float y, float size, int32_t kind) {
  // Half sides of the square and of its dot. At size 1 around (0.5, 0.5) the square runs from
  // 0.494 to 0.506 and the dot from 0.4985 to 0.5015.
  const float r = 0.006f * size, q = 0.0015f * size;
  const std::array<std::array<float, 2>, 5> square{{{-r, -r}, {r, -r}, {r, r}, {-r, r}, {-r, -r}}};
  for (std::size_t i = 0; i + 1 < square.size(); ++i)
    stroke(pen, x + square[i][0], y + square[i][1], x + square[i + 1][0], y + square[i + 1][1]);
  if (kind == 0) {
    // The dot: a small square at the centre.
    const std::array<std::array<float, 2>, 5> dot{{{-q, -q}, {q, -q}, {q, q}, {-q, q}, {-q, -q}}};
    for (std::size_t i = 0; i + 1 < dot.size(); ++i)
      stroke(pen, x + dot[i][0], y + dot[i][1], x + dot[i + 1][0], y + dot[i + 1][1]);
  } else {
    stroke(pen, x - r, y - r, x + r, y + r);
    stroke(pen, x - r, y + r, x + r, y - r);
  }
}

void display_shell_normals(const number_label_frame& f, const attribute_picture_pen& pen, float cone_angle) {
  if (f.raster == nullptr) return;
  const int32_t wi = f.raster->width, hi = f.raster->height;
  const auto w = static_cast<float>(wi), h = static_cast<float>(hi);
  // The limit is compared with the z component of a unit normal. A cone of 0.5 radians gives about
  // 0.878, so 0.9 takes the symbol and 0.8 an arrow. Without a cone, 10 is out of reach and every
  // normal becomes an arrow.
  const float limit = cone_angle > 0.0f ? std::cos(cone_angle) : 10.0f;
  draw_picture_caption(f, pen, "Hexforge display shell normals");
  pen.colour(f.marker_colour);
  const mesh_line_tables& t = f.t;
  symbol_raster_mapping m;
  m.depth_offset = f.depth_offset;
  m.depth_scale = f.depth_scale;
  // A zero zoom is replaced by 1 so that the mapping is not given a zero divisor.
  m.depth_divisor = f.zoom != 0.0f ? f.zoom : 1.0f;
  m.width = w, m.height = h;
  const auto held = static_cast<int32_t>(t.faces.size() / 6);
  // The records after n3d up to n2d are visited, but no further than the complete six-word records
  // held: n3d 10, n2d 14 and 12 records held visit 11 and 12.
  for (int32_t r = std::max(t.n3d + 1, 1); r <= std::min(t.n2d, held); ++r) {
    const std::span<const int32_t> rec = t.faces.subspan(static_cast<std::size_t>((r - 1) * 6), 6);
    if (!record_shown(t, rec[4])) continue;
    std::array<int32_t, 4> k{};
    std::array<float, 4> px{}, py{}, d{}, cx{}, cy{}, cz{};
    bool seen = true;
    for (std::size_t j = 0; j < 4 && seen; ++j) {
      k[j] = merged_node_of(t, rec[j]);
      if (k[j] == 0) {
        seen = false;
        break;
      }
      const auto i = static_cast<std::size_t>(k[j] - 1);
      px[j] = w * t.u[i];
      // v grows upward while raster rows grow downward: with a height of 600, v = 0.25 lands on
      // row 450.
      py[j] = (1.0f - t.v[i]) * h;
      d[j] = (t.w[i] - f.depth_offset) * f.depth_scale;
      const auto column = static_cast<int32_t>(px[j]), row = static_cast<int32_t>(py[j]);
      // The order matters: the pixel must be inside the raster before buffer_at reads it. px and
      // py are tested as floats because -0.5 would truncate to column 0. The added 1 allows for
      // truncation, so a corner at depth 41.7 is seen over a buffer value of 42 but not 43.
      seen = d[j] < static_cast<float>(f.eye_depth_limit) && px[j] >= 0.0f && py[j] >= 0.0f && column < wi &&
             row < hi && buffer_at(f, column, row) <= static_cast<int32_t>(d[j]) + 1;
      cx[j] = t.u[i], cy[j] = t.v[i], cz[j] = f.zoom * t.w[i];
    }
    if (!seen) continue;
    // Two neighbouring corners on the same merged node mean a triangle, which face_label_point is
    // told through mode 1.
    int32_t mode = (k[0] == k[1] || k[0] == k[3] || k[1] == k[2] || k[2] == k[3]) ? 1 : 0;
    const face_label p = face_label_point(mode, px, py, d, f.eye_depth_limit);
    if (p.izo == -1) continue;
    // Turns the pixel position back into picture coordinates, the inverse of the corner mapping
    // above. The next line does the same for the depth and multiplies by the zoom, so that the
    // label point and the corners enter to_centred on the same scale.
    const float xm = p.xo / w, ym = 1.0f - p.yo / h;
    float xc = xm, yc = ym, zc = (p.zo / f.depth_scale + f.depth_offset) * f.zoom;
    if (f.to_centred) f.to_centred(xc, yc, zc);
    for (std::size_t j = 0; j < 4; ++j)
      if (f.to_centred) f.to_centred(cx[j], cy[j], cz[j]);
    // The normal of the quadrilateral from its diagonals.
    const float ax = cx[2] - cx[0], ay = cy[2] - cy[0], az = cz[2] - cz[0];
    const float bx = cx[3] - cx[1], by = cy[3] - cy[1], bz = cz[3] - cz[1];
    // Cross product of the diagonals, which also serves a triangle with a repeated corner. The
    // unit square (0,0), (1,0), (1,1), (0,1) has diagonals (1,1) and (-1,1), giving (0, 0, 2) and,
    // once normalised, (0, 0, 1).
    float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0.0f) {
      nx /= length, ny /= length, nz /= length;
    } else {
      // Corners that span no area have no direction. The zero normal avoids a division by zero.
      nx = ny = nz = 0.0f;
    }
    if (nz > limit) {
      draw_face_on_symbol(pen, xm, ym, f.token_scale, 0);
    } else if (-nz > limit) {
      draw_face_on_symbol(pen, xm, ym, f.token_scale, 1);
    } else {
      const float s = 0.02f * f.token_scale;
      const centred_point middle{xc, yc, zc};
      // Both calls keep the arrow on the viewer's side. A normal with positive z starts from the
      // middle outward. Otherwise the middle is the first point and the second lies against the
      // normal, so the step from second to first point is s times the normal either way.
      if (nz > 0.0f) {
        draw_arrow_3d(pen.segments, *f.raster, f.to_picture, m, {xc + s * nx, yc + s * ny, zc + s * nz}, middle,
                      f.token_scale);
      } else {
        draw_arrow_3d(pen.segments, *f.raster, f.to_picture, m, middle, {xc - s * nx, yc - s * ny, zc - s * nz},
                      f.token_scale);
      }
    }
  }
}

void display_shell_normals(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  const number_label_frame f = number_frame_of(g, *call.model, &call);
  display_shell_normals(f, attribute_pen(g), call.model->phase.picture.cone_angle);
}

}  // namespace hf::graphics
