// Depth-tested arrows of the view picture and the boundary velocity
// overlay: one arrow a visible boundary-velocity face, scaled so that the
// largest velocity has a fixed length on the screen.
#include "graphics/raster/velocity_arrows.h"

#include <bit>
#include <cmath>
#include <vector>

#include "graphics/raster/depth_segment.h"
#include "graphics/view/view_projection.h"
#include "run/messages/messages.h"

namespace hf::graphics {

namespace velocity_arrows_detail {

// The barb size in picture units is this share times the token scale, whatever the velocity, so a
// short arrow keeps barbs of the same size as a long one.
constexpr float arrow_head_share = 0.005f;
// Distance from the face centre to one end for the largest velocity, before the token scale;
// view_boundary_velocities divides out zoom and view scale so that it holds on the screen.
constexpr float arrow_length_share = 0.02f;

// Perspective is applied before the raster mapping. With clamp set, a depth beyond either end is
// held within 0 to max_depth_code, so the segment still carries a drawable code.
overlay_point arrow_point(const raster_mapping& m, float perspective, const screen_xyz& p, bool clamp) {
  overlay_point r = to_raster(m, perspective_scale_3d(perspective, p));
  if (clamp) r.depth = std::clamp(r.depth, 0.0f, static_cast<float>(max_depth_code));
  return r;
}

// A boundary velocity record's words from 1.
int32_t record_word(std::span<const int32_t> rec, int word) { return rec[static_cast<std::size_t>(word - 1)]; }
float record_real(std::span<const int32_t> rec, int word) { return std::bit_cast<float>(record_word(rec, word)); }

// Word 5 is the kind of the record; the velocity components are read from words 7 to 9 only after
// this test.
bool is_velocity_record(std::span<const int32_t> rec) { return record_word(rec, 5) == boundary_velocity_code; }

// The truncated pixel of a raster point, and whether the depth buffer there
// is not above its depth code.
bool shows_at(const view_raster& v, const overlay_point& p) {
  // Written as a negated comparison so that a value that is not a number is refused too. The limit
  // 2e9 lies below the largest int32_t, which keeps the conversions below in range.
  if (!(std::fabs(p.row) < 2e9f && std::fabs(p.column) < 2e9f)) return false;
  const int32_t r = truncate_code(p.row), c = truncate_code(p.column);
  if (!v.inside(r, c)) return false;
  const int16_t* d = v.depth_at(r, c);
  return d != nullptr && *d <= truncate_code(p.depth);
}

}  // namespace velocity_arrows_detail

// All three segments end at s, the head. The barbs start from points set back from s towards e, so
// exchanging s and e turns the arrow round.
void draw_view_arrow(const render_image_state& im, const view_raster& v, const raster_mapping& m, float perspective,
                     float token_scale, const screen_xyz& s, const screen_xyz& e, const arrow_style& style) {
  float du = e.u - s.u, dv = e.v - s.v;
  const float dd = e.depth - s.depth;
  if (du == 0.0f && dv == 0.0f && dd == 0.0f) return;
  const float h = velocity_arrows_detail::arrow_head_share * token_scale;
  const float length = std::sqrt(du * du + dv * dv + dd * dd);
  // The squares can underflow to zero or overflow even when the differences themselves are not
  // zero, and length is a divisor below.
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  // From here du and dv are the screen part of a vector of length h along the shaft; they shrink
  // as the shaft tilts into the depth.
  du = du * h / length;
  dv = dv * h / length;
  const float q = du * du + dv * dv;
  const float barb_depth = s.depth + style.barb_depth_share * dd;
  // Barbs for a shaft that runs straight into the depth: it has no direction on the screen to be
  // perpendicular to, so they lie left and right of the head.
  screen_xyz b1{s.u + h, s.v, barb_depth}, b2{s.u - h, s.v, barb_depth};
  if (q > 0.0f) {
    // f stretches the perpendicular (-dv, du) to length h. A shaft along +u without depth has du =
    // h, dv = 0 and f = 1, which puts the barb ends at (s.u + h, s.v + h) and (s.u + h, s.v - h).
    const float f = h / std::sqrt(q);
    b1 = {s.u + du - dv * f, s.v + du * f + dv, barb_depth};
    b2 = {s.u + du + dv * f, s.v - du * f + dv, barb_depth};
  }
  using velocity_arrows_detail::arrow_point;
  const overlay_point head = arrow_point(m, perspective, s, style.clamp_depths);
  for (const screen_xyz& outer : {e, b1, b2}) {
    const overlay_point p = arrow_point(m, perspective, outer, style.clamp_depths);
    if (style.view_edges) {
      draw_edge_segment(v, im, p, head);
    } else {
      draw_stepped_segment(v, im, p, head);
    }
  }
}

void draw_depth_arrow(const render_image_state& im, const view_raster& v, const raster_mapping& m, float perspective,
                      float token_scale, const screen_xyz& s, const screen_xyz& e) {
  draw_view_arrow(im, v, m, perspective, token_scale, s, e, velocity_arrow_style);
}

void view_boundary_velocities(render_image_state& im, const view_raster& v, const velocity_arrow_inputs& in,
                              run::command_io& io, float& velocity_scale) {
  using namespace velocity_arrows_detail;
  // Whole records only: words left over after the last full record are ignored.
  const std::size_t record_count = in.records.size() / boundary_record_words;
  const auto record = [&](std::size_t i) {
    return in.records.subspan(i * boundary_record_words, boundary_record_words);
  };
  bool found = false;
  float vmax = 0.0f;
  for (std::size_t i = 0; i < record_count; ++i) {
    const auto rec = record(i);
    if (!is_velocity_record(rec)) continue;
    found = true;
    const float vx = record_real(rec, 7), vy = record_real(rec, 8), vz = record_real(rec, 9);
    // std::max keeps its first argument when the comparison fails, so a velocity that is not a
    // number leaves vmax as it was. An infinite one gets through and is caught after the loop.
    vmax = std::max(vmax, std::sqrt(vx * vx + vy * vy + vz * vz));
  }
  if (!found) {
    velocity_scale = 1.0f;
    run::write_message(io, " warning - no boundary velocities found");
    return;
  }
  set_line_colour(im, 255, 0, 0);
  // vmax is a divisor twice below; 1 replaces it when it is negligible or infinite.
  if (!(vmax > negligible_ratio) || !std::isfinite(vmax)) vmax = 1.0f;
  velocity_scale = 1.0f / vmax;
  // velocity_scale is already set here, so the caller gets it even when there is no view to draw
  // in.
  if (in.view == nullptr || in.matrix == nullptr) return;
  const std::vector<int32_t> first = first_node_table(in.nodes);
  const auto coordinate_count = static_cast<int32_t>(std::min({in.x.size(), in.y.size(), in.z.size()}));
  // Model length for one unit of velocity. With vmax 10, token scale 1, zoom 2 and view scale 1 it
  // is 0.02 / 10 / 2 = 0.001, so a velocity of 10 reaches 0.01 model units from the centre.
  const float length = arrow_length_share / vmax * in.token_scale / (in.zoom * in.view_scale);
  for (std::size_t i = 0; i < record_count; ++i) {
    const auto rec = record(i);
    if (!is_velocity_record(rec)) continue;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    bool visible = true;
    // One hidden or unusable corner drops the whole face, since the centre is the mean of all four
    // corners.
    for (int k = 1; k <= 4 && visible; ++k) {
      const int32_t m = in.nodes.merged_of(record_word(rec, k));
      if (m == 0) {
        visible = false;
        break;
      }
      const overlay_point p = in.nodes.at(m);
      const int32_t r = truncate_code(p.row), c = truncate_code(p.column);
      const int16_t* stored = v.inside(r, c) ? v.depth_at(r, c) : nullptr;
      // The corner counts as visible when its code differs from the stored one by at most 1, which
      // absorbs rounding: a depth of 1200.7 becomes 1200 and matches 1199, 1200 or 1201.
      visible = p.depth < static_cast<float>(max_depth_code) && stored != nullptr &&
                std::abs(truncate_code(p.depth) - int32_t{*stored}) <= 1;
      const int32_t n = first[static_cast<std::size_t>(m)];
      // The node number indexes the coordinate arrays, so it must lie within the shortest of the
      // three.
      if (!visible || n < 1 || n > coordinate_count) {
        visible = false;
        break;
      }
      const auto at = static_cast<std::size_t>(n - 1);
      cx += in.x[at];
      cy += in.y[at];
      cz += in.z[at];
    }
    if (!visible) continue;
    cx /= 4.0f;
    cy /= 4.0f;
    cz /= 4.0f;
    const float dx = record_real(rec, 7) * length, dy = record_real(rec, 8) * length, dz = record_real(rec, 9) * length;
    const auto project = [&](float x, float y, float z) {
      const screen_point p = project_point_to_screen(*in.view, *in.matrix, x, y, z, in.perspective, in.zoom);
      return screen_xyz{p.u, p.v, p.depth};
    };
    const screen_xyz tip = project(cx + dx, cy + dy, cz + dz);
    const screen_xyz centre = project(cx, cy, cz);
    const screen_xyz tail = project(cx - dx, cy - dy, cz - dz);
    const screen_xyz c_space = perspective_scale_2d(in.perspective, centre);
    // The tip along the velocity is preferred; the opposite end is used when the tip is hidden,
    // and nothing is drawn when both are. The centre is passed as s either way, so the barbs sit
    // there.
    if (shows_at(v, to_raster(in.mapping, tip))) {
      draw_depth_arrow(im, v, in.mapping, in.perspective, in.token_scale, c_space,
                       perspective_scale_2d(in.perspective, tip));
    } else if (shows_at(v, to_raster(in.mapping, tail))) {
      draw_depth_arrow(im, v, in.mapping, in.perspective, in.token_scale, c_space,
                       perspective_scale_2d(in.perspective, tail));
    }
  }
}

}  // namespace hf::graphics
