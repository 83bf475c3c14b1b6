// Shell normals on the view picture: at the interior point of each visible
// displayed shell, an arrow along its unit normal on the viewer's side, or a
// turning arrow whose sense tells a shell facing the viewer from one seen
// from behind.
#include "graphics/raster/shell_normals_view.h"

#include <cmath>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/raster_label.h"

namespace hf::graphics {

namespace shell_normals_detail {

// Arrow length in screen units for a token scale of 1.
constexpr float normal_length_share = 0.02f;
constexpr float circle_unit = 0.001f;
// Replaces the shell's own depth for the turning arrow, so the whole symbol lies at one code just
// below the greatest.
constexpr float circle_depth_code = static_cast<float>(max_depth_code - 2);

struct offset {
  float u, v;
};
// Offsets from the centre in circle units. The arc is open between its last point (6, -2) and its
// first (-2, 6), which leaves room for a head at either end.
constexpr std::array<offset, 6> circle_arc{{{-2, 6}, {-6, 2}, {-6, -2}, {-2, -6}, {2, -6}, {6, -2}}};
// The heads of sense 1 (at the arc's first point) and sense 0 (at its last).
constexpr std::array<offset, 3> head_first{{{-6, 6}, {-2, 6}, {-2, 2}}};
constexpr std::array<offset, 3> head_last{{{2, -2}, {6, -2}, {6, -6}}};

// Numbers count from 1. Zero or a number beyond the list reads as not set, so such a material or
// part hides its shells.
bool flag_set(std::span<const int32_t> flags, int32_t number) {
  return number >= 1 && static_cast<std::size_t>(number) <= flags.size() &&
         flags[static_cast<std::size_t>(number - 1)] != 0;
}

using vec3 = std::array<float, 3>;
vec3 cross(const vec3& a, const vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The normalised sum of the unit cross products of the two edges at each
// corner; zero when every corner is degenerate.
vec3 corner_normal_sum(const std::array<screen_xyz, 4>& p) {
  vec3 sum{};
  for (std::size_t k = 0; k < 4; ++k) {
    const screen_xyz& a = p[k];
    const screen_xyz& next = p[(k + 1) % 4];
    const screen_xyz& prev = p[(k + 3) % 4];
    const vec3 n =
        cross({next.u - a.u, next.v - a.v, next.depth - a.depth}, {prev.u - a.u, prev.v - a.v, prev.depth - a.depth});
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The repeated node of a triangle has a zero edge and is skipped here. The other corners count
    // equally, whatever the length of their edges.
    if (!(len > 0.0f) || !std::isfinite(len)) continue;
    for (std::size_t i = 0; i < 3; ++i) sum[i] += n[i] / len;
  }
  const float len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  // The sum can also vanish when corner normals cancel each other.
  if (!(len > 0.0f)) return {};
  return {sum[0] / len, sum[1] / len, sum[2] / len};
}

// Compares neighbours around the ring only: 1, 2, 3, 3 gives 3 and 1, 1, 2, 2 gives 2, but 1, 2,
// 1, 3 still gives 4.
int32_t distinct_corners(std::span<const int32_t> n) {
  int32_t count = n[0] == n[1] ? 3 : 4;
  if (n[1] == n[2]) --count;
  if (n[2] == n[3]) --count;
  if (n[3] == n[0]) --count;
  return count;
}

template <std::size_t N>
void draw_symbol_polyline(const render_image_state& im, const view_raster& v, const raster_mapping& m,
                          float perspective, float scale, const screen_xyz& c, const std::array<offset, N>& pts) {
  for (std::size_t i = 1; i < N; ++i) {
    const screen_xyz a{c.u + pts[i - 1].u * scale, c.v + pts[i - 1].v * scale, c.depth};
    const screen_xyz b{c.u + pts[i].u * scale, c.v + pts[i].v * scale, c.depth};
    const auto inside = [](const screen_xyz& p) { return std::fabs(p.u) <= 0.5f && std::fabs(p.v) <= 0.5f; };
    // A stroke with an end outside the half-unit square is dropped whole, not clipped.
    if (!inside(a) || !inside(b)) continue;
    overlay_point ra = to_raster(m, perspective_scale_3d(perspective, a));
    overlay_point rb = to_raster(m, perspective_scale_3d(perspective, b));
    ra.depth = rb.depth = circle_depth_code;
    draw_edge_segment(v, im, ra, rb);
  }
}

}  // namespace shell_normals_detail

void draw_normal_arrow(const render_image_state& im, const view_raster& v, const raster_mapping& m, float perspective,
                       float token_scale, const screen_xyz& s, const screen_xyz& e) {
  draw_view_arrow(im, v, m, perspective, token_scale, s, e, normal_arrow_style);
}

void draw_orientation_circle(const render_image_state& im, const view_raster& v, const raster_mapping& m,
                             float perspective, float token_scale, const screen_xyz& c, int32_t sense) {
  using namespace shell_normals_detail;
  const float scale = circle_unit * token_scale;
  draw_symbol_polyline(im, v, m, perspective, scale, c, circle_arc);
  // Any sense other than 1 gets the head at the arc's last point.
  draw_symbol_polyline(im, v, m, perspective, scale, c, sense == 1 ? head_first : head_last);
}

void view_shell_normals(render_image_state& im, const view_raster& v, const shell_normal_inputs& in) {
  using namespace shell_normals_detail;
  // The cosine is compared with the depth part of a unit normal. An angle of 0.2 gives 0.98, so
  // only normals nearly along the line of sight get a turning arrow. The value 10 can never be
  // exceeded, so without an angle every symbol is a straight arrow.
  const float t = in.normal_cone_angle > 0.0f ? std::cos(in.normal_cone_angle) : 10.0f;
  // The line colour in im stays red after the call.
  set_line_colour(im, 255, 0, 0);
  const auto entries = static_cast<int32_t>(in.elements.size() / picture_element_words);
  const int32_t last = std::min(in.last_shell, entries);
  const float s = normal_length_share * in.token_scale;
  // Elements count from 1, and shells follow the solid faces. With last_solid_face 40, last_shell
  // 100 and a table of 90 entries, 41 to 90 are visited.
  for (int32_t e = std::max(in.last_solid_face, 0) + 1; e <= last; ++e) {
    const auto w = in.elements.subspan(static_cast<std::size_t>(e - 1) * picture_element_words, picture_element_words);
    // The fifth word packs the material in its low 12 bits and the part in the next 12: 0x3007 is
    // material 7 of part 3.
    const int32_t material = w[4] & 0xFFF, part = (w[4] >> 12) & 0xFFF;
    if (!flag_set(in.material_shown, material) || !flag_set(in.part_shown, part)) continue;
    const int32_t corners = distinct_corners(w);
    if (corners <= 2) continue;
    std::array<float, 4> rows{}, columns{}, depths{};
    std::array<screen_xyz, 4> screen{};
    bool visible = true;
    for (std::size_t k = 0; k < 4 && visible; ++k) {
      // A merged number of 0 leaves the shell without a symbol.
      const int32_t m = in.nodes.merged_of(w[k]);
      if (m == 0) {
        visible = false;
        break;
      }
      const overlay_point p = in.nodes.at(m);
      const int32_t r = truncate_code(p.row), c = truncate_code(p.column);
      const int16_t* stored = v.inside(r, c) ? v.depth_at(r, c) : nullptr;
      // Greater codes are nearer. One code of slack keeps a shell from being hidden by its own
      // stored depth: a node at 499.6 passes against a stored 500, not against 501. All four
      // corners must pass.
      visible = p.depth < static_cast<float>(max_depth_code) && stored != nullptr &&
                int32_t{*stored} <= truncate_code(p.depth) + 1;
      rows[k] = p.row;
      columns[k] = p.column;
      depths[k] = p.depth;
      screen[k] = perspective_scale_2d(in.perspective, to_screen(in.mapping, p));
    }
    if (!visible) continue;
    int32_t triangle = corners == 3 ? 1 : 0;
    const face_label point = view_face_point(triangle, rows, columns, depths);
    // A shell without an interior point gets no symbol.
    if (point.izo < 0) continue;
    // Brought to the screen just like the corners, so that the normal can be added to it directly.
    const screen_xyz c =
        perspective_scale_2d(in.perspective, to_screen(in.mapping, overlay_point{point.xo, point.yo, point.zo}));
    const vec3 n = corner_normal_sum(screen);
    // A positive depth part points towards the viewer, so sense 0 marks a shell whose normal faces
    // the viewer and sense 1 one seen from behind.
    if (n[2] > t) {
      draw_orientation_circle(im, v, in.mapping, in.perspective, in.token_scale, c, 0);
    } else if (-n[2] > t) {
      draw_orientation_circle(im, v, in.mapping, in.perspective, in.token_scale, c, 1);
    } else if (n[2] > 0.0f) {
      const screen_xyz tip{c.u + s * n[0], c.v + s * n[1], c.depth + s * n[2]};
      draw_normal_arrow(im, v, in.mapping, in.perspective, in.token_scale, tip, c);
    } else {
      // The normal points away, so going back along it puts the arrow on the viewer's side, ending
      // at the shell. In both arrow calls the first point passed lies further along the normal.
      const screen_xyz tail{c.u - s * n[0], c.v - s * n[1], c.depth - s * n[2]};
      draw_normal_arrow(im, v, in.mapping, in.perspective, in.token_scale, c, tail);
    }
  }
}

}  // namespace hf::graphics
