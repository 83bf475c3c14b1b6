// Boundary velocity arrows: the range pass that scales them, then one arrow
// a fully seen face, head at the tip or, when the tip is hidden, at the
// face centre.
#include "graphics/attributes/boundary_velocity_pictures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/attributes/condition_node_pictures.h"
#include "graphics/attributes/outlet_pictures.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/depth_segment.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/run_context.h"

namespace hf::graphics {

namespace {

// Draws an arrow for each qualifying shell record whose fifth word is the velocity type, by two
// routes that share the magnitude helper and the first-node table. Both make two passes over the
// records: the first finds the largest magnitude, which the caption shows, and the second draws
// lengths relative to it. The display route tests corners and arrow ends against a raster, while
// the draw route compares corner depths with a limit. Face centres are averaged in model
// coordinates and then projected with the view in g. The last function gathers the input from the
// model and the current picture for the display route.
constexpr float bv_undefined = 3.16e18f;

// Words count from 1, so word 7 is rec[6]; the integer's bits are reinterpreted as a real, not
// converted.
float record_real(std::span<const int32_t> rec, std::size_t word) { return std::bit_cast<float>(rec[word - 1]); }

float velocity_magnitude(std::span<const int32_t> rec) {
  const float vx = record_real(rec, 7), vy = record_real(rec, 8), vz = record_real(rec, 9);
  const float sum = vx * vx + vy * vy + vz * vz;
  // A sum that is not a number fails the comparison too and gives 0, so it cannot spoil the range
  // pass. Components 3, 4, 0 give 5.
  return sum > 0.0f ? std::sqrt(sum) : 0.0f;
}

// The centred perspective of a picture point back to the picture.
std::function<void(float&, float&, float&)> centred_to_picture_of(const physical_view_state& view) {
  // The view is captured by reference and must outlive the returned function. The scaled point is
  // computed in full before x, y and z are overwritten, since all three are inputs.
  return [&view](float& x, float& y, float& z) {
    const screen_point s = perspective_scale_3d(view, x, y, z);
    x = s.u;
    y = s.v;
    z = s.depth;
  };
}

// One digit before the point, three decimals, 10 columns: " 1.250E+01".
std::string exponent_text(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.3E", static_cast<double>(value));
  return text;
}

}  // namespace

// Nodes are visited in rising order, so the first hit on a merged number is its lowest qualifying
// node. The map {1, 3, 3} gives {1, 0, 3}: node 2 lies below its merged number 3 and is passed
// over, node 3 is taken.
std::vector<int32_t> first_nodes_of_merged(std::span<const int32_t> node_map) {
  std::vector<int32_t> first(node_map.size(), 0);
  for (std::size_t j = 1; j <= node_map.size(); ++j) {
    const int32_t m = node_map[j - 1];
    // Holding m to at most j also keeps the index m - 1 inside the table.
    if (m < 1 || static_cast<std::size_t>(m) > j) continue;
    int32_t& f = first[static_cast<std::size_t>(m - 1)];
    if (f == 0) f = static_cast<int32_t>(j);
  }
  return first;
}

// The result tells whether velocity records exist, not whether an arrow was drawn: it stays true
// when the raster is missing or every face is hidden.
bool draw_boundary_velocities(graphics_state& g, const stretch_pen& pen, const boundary_velocity_input& in) {
  const std::size_t words = run::shell_record_words;
  int32_t count = 0;
  float vmin = bv_undefined, vmax = -bv_undefined;
  // An incomplete record at the end is ignored: with 17 words a record, 40 words give records at 0
  // and 17 and leave 6 unread.
  for (std::size_t at = 0; at + words <= in.records.size(); at += words) {
    const std::span<const int32_t> rec = in.records.subspan(at, words);
    if (rec[4] != velocity_record_type) continue;
    ++count;
    const float a = velocity_magnitude(rec);
    vmin = std::min(vmin, a);
    vmax = std::max(vmax, a);
  }
  if (count == 0) return false;
  float big = std::max(std::fabs(vmin), std::fabs(vmax));
  // Velocities that are all practically zero would make the reciprocal below overflow or blow up;
  // the scale falls back to 1, which the caption then shows.
  if (big <= 3.16e-18f) big = 1.0f;
  const float f = 1.0f / big;
  if (in.caption) draw_attribute_caption(g, "Hexforge display boundary velocities at " + exponent_text(big), 50);
  set_pen_colour(g, in.marker_colour);
  if (in.raster.raster == nullptr) return true;

  const std::size_t n_nodes = in.node_map.size();
  const std::size_t points = std::min({in.u.size(), in.v.size(), in.w.size()});
  // Coordinates need three full blocks. When they are short, the drawing loop skips each record,
  // but the caption stays and the result is still true.
  const bool has_coordinates = in.coordinates.size() >= 3 * n_nodes;
  const std::vector<int32_t> first = first_nodes_of_merged(in.node_map);
  const auto coordinate = [&](int axis, int32_t n) {
    // The blocks follow each other by axis: with 100 nodes, y of node 5 is word 1 * 100 + 4 = 104.
    return std::bit_cast<float>(in.coordinates[static_cast<std::size_t>(axis) * n_nodes + static_cast<std::size_t>(n - 1)]);
  };
  const hidden_line_drawing drawing =
      display_hidden_line_drawing(pen, *in.raster.raster, centred_to_picture_of(g.view));
  const float width = static_cast<float>(in.raster.width()), height = static_cast<float>(in.raster.height());
  // A projected end shows when it lies on the raster and nothing nearer
  // covers its pixel; its depth is held below the eye limit.
  const auto end_shows = [&](const screen_point& s) {
    raster_place r = place_point(in.raster, s.u, s.v, s.depth);
    const float d = std::min(r.d, static_cast<float>(in.raster.limit - 1));
    const int32_t col = truncate_code(r.px), row = truncate_code(r.py);
    // Larger codes are nearer the eye. An end with code 500 shows over a stored 500 or 480, but
    // not over 501. The inside test must come first, as it guards the pixel read.
    return in.raster.inside(col, row) && in.raster.owner(col, row) <= truncate_code(d);
  };

  for (std::size_t at = 0; at + words <= in.records.size(); at += words) {
    const std::span<const int32_t> rec = in.records.subspan(at, words);
    if (rec[4] != velocity_record_type || !has_coordinates) continue;
    std::array<int32_t, 4> corner{};
    bool seen = true;
    for (std::size_t k = 0; k < 4 && seen; ++k) {
      const int32_t n = rec[k];
      const int32_t m = n >= 1 && static_cast<std::size_t>(n) <= n_nodes ? in.node_map[static_cast<std::size_t>(n - 1)] : 0;
      // The merged number indexes both the projected points and the first-node table, so it has to
      // fit the two sizes.
      if (m < 1 || static_cast<std::size_t>(m) > points || static_cast<std::size_t>(m) > n_nodes) {
        seen = false;
        break;
      }
      const auto i = static_cast<std::size_t>(m - 1);
      const raster_place r = place_point(in.raster, in.u[i], in.v[i], in.w[i]);
      const int32_t col = truncate_code(r.px), row = truncate_code(r.py);
      // A corner must itself be the surface at its pixel, give or take one code for rounding: code
      // 700 accepts a stored 699 to 701. This is stricter than the test of the arrow ends, which
      // may float in front of the surface.
      seen = r.d < in.raster.limit_real && in.raster.inside(col, row) &&
             std::abs(r.di - in.raster.owner(col, row)) <= 1 && first[i] != 0;
      // Coordinates come from the first node of the merged number, so nodes merged together
      // contribute one common position.
      corner[k] = first[i];
    }
    if (!seen) continue;
    std::array<float, 3> c{};
    // A node repeated in the record is added twice and pulls the centre towards itself.
    for (const int32_t n : corner)
      for (int axis = 0; axis < 3; ++axis) c[static_cast<std::size_t>(axis)] += coordinate(axis, n);
    for (float& e : c) e /= 4.0f;
    // Magnitude relative to the largest one, thus 1 for the fastest face unless the scale fell
    // back to 1.
    const float a = velocity_magnitude(rec) * f;
    // A view without zoom or scale gives no length rather than an infinite one.
    const float per_view = g.view.zoom_factor * in.model_scale;
    // Dividing by zoom and model scale keeps the arrow size steady on the picture. With largest
    // magnitude 5, token scale 1, zoom 2 and model scale 0.5, h is 0.02 * 0.2 / 1 = 0.004, and
    // velocity (3, 4, 0) reaches (0.012, 0.016, 0) from the centre, a length of 0.02.
    const float h = per_view != 0.0f ? 0.02f * f * in.token_scale / per_view : 0.0f;
    const std::array<float, 3> half{record_real(rec, 7) * h, record_real(rec, 8) * h, record_real(rec, 9) * h};
    const auto project = [&](float sign) {
      return project_point_to_screen(g.view, g.matrix, c[0] + sign * half[0], c[1] + sign * half[1],
                                     c[2] + sign * half[2], g.view.perspective_angle, g.view.zoom_factor);
    };
    const screen_point tip = project(1.0f), centre = project(0.0f), tail = project(-1.0f);
    // Visibility is tested on the plain projected points, while the drawing takes centred ones and
    // maps them back through the callback given to it above. Mixing the two would shift the arrow.
    const auto centred = [&g](const screen_point& s) { return perspective_scale_2d(g.view, s.u, s.v, s.depth); };
    const depth_mapping depth{in.raster.offset, in.raster.scale};
    const screen_point cc = centred(centre);
    // A visible tip gives centre to tip. Otherwise a visible tail gives tail to centre, so the
    // arrow still points along the velocity. With both ends hidden nothing is drawn.
    if (end_shows(tip)) {
      const screen_point t = centred(tip);
      draw_arrow_hidden(drawing, t.u, t.v, t.depth, cc.u, cc.v, cc.depth, depth, width, height, in.token_scale, a);
    } else if (end_shows(tail)) {
      const screen_point b = centred(tail);
      draw_arrow_hidden(drawing, cc.u, cc.v, cc.depth, b.u, b.v, b.depth, depth, width, height, in.token_scale, a);
    }
  }
  return true;
}

bool draw_boundary_velocity_arrows(graphics_state& g, const boundary_velocity_input& in, float depth_limit) {
  const std::size_t words = run::shell_record_words;
  bool any = false;
  float vmin = bv_undefined, vmax = -bv_undefined;
  for (std::size_t at = 0; at + words <= in.records.size(); at += words) {
    const std::span<const int32_t> rec = in.records.subspan(at, words);
    if (rec[4] != velocity_record_type) continue;
    any = true;
    vmin = std::min(vmin, velocity_magnitude(rec));
    vmax = std::max(vmax, velocity_magnitude(rec));
  }
  if (!any) return false;
  float big = std::max(std::fabs(vmin), std::fabs(vmax));
  if (big <= 3.16e-18f) big = 1.0f;
  set_pen_colour(g, 1);
  if (in.caption) draw_attribute_caption(g, "Hexforge draw boundary velocities at " + exponent_text(big), 47);
  set_pen_colour(g, in.marker_colour);
  const std::size_t n_nodes = in.node_map.size();
  const std::size_t points = std::min({in.u.size(), in.v.size(), in.w.size()});
  // Without coordinates only the caption appears; true keeps the caller from warning, since
  // records were found.
  if (in.coordinates.size() < 3 * n_nodes) return true;
  // A view without zoom or scale gives no length rather than an infinite one.
  const float per_view = g.view.zoom_factor * in.model_scale;
  // Same length rule as the display route, folded into one factor: largest magnitude 5 with the
  // other factors at 1 gives 0.004 per unit of velocity.
  const float f = per_view != 0.0f ? (0.02f / big) * in.token_scale / per_view : 0.0f;
  const std::vector<int32_t> first = first_nodes_of_merged(in.node_map);
  const auto coordinate = [&](int axis, int32_t n) {
    return std::bit_cast<float>(in.coordinates[static_cast<std::size_t>(axis) * n_nodes + static_cast<std::size_t>(n - 1)]);
  };
  for (std::size_t at = 0; at + words <= in.records.size(); at += words) {
    const std::span<const int32_t> rec = in.records.subspan(at, words);
    if (rec[4] != velocity_record_type) continue;
    std::array<float, 3> c{};
    bool front = true;
    for (std::size_t k = 0; k < 4 && front; ++k) {
      const int32_t n = rec[k];
      const int32_t m = n >= 1 && static_cast<std::size_t>(n) <= n_nodes ? in.node_map[static_cast<std::size_t>(n - 1)] : 0;
      // The range checks come first because they guard the two table reads after them. One corner
      // at or beyond the limit drops the whole face.
      front = m >= 1 && static_cast<std::size_t>(m) <= std::min(points, n_nodes) &&
              in.w[static_cast<std::size_t>(m - 1)] < depth_limit && first[static_cast<std::size_t>(m - 1)] != 0;
      if (!front) break;
      for (int axis = 0; axis < 3; ++axis)
        c[static_cast<std::size_t>(axis)] += coordinate(axis, first[static_cast<std::size_t>(m - 1)]) / 4.0f;
    }
    if (!front) continue;
    const screen_point centre = project_point_to_screen(g.view, g.matrix, c[0], c[1], c[2], g.view.perspective_angle,
                                                        g.view.zoom_factor);
    const screen_point tip =
        project_point_to_screen(g.view, g.matrix, c[0] + f * record_real(rec, 7), c[1] + f * record_real(rec, 8),
                                c[2] + f * record_real(rec, 9), g.view.perspective_angle, g.view.zoom_factor);
    // The tip goes first because the head is drawn at the first point. A velocity whose tip and
    // centre project to one point leaves no arrow.
    draw_arrow_2d(g, tip.u, tip.v, centre.u, centre.v, in.token_scale);
  }
  return true;
}

void display_boundary_velocities(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  // The input holds a span on these words, so this vector must live until the drawing call
  // returns.
  const std::vector<int32_t> records = read_shell_record_words(mc);
  const merge::node_table_view nodes = merge::global_node_table(mc.rc);
  boundary_velocity_input in;
  in.caption = mc.rc.pictures.caption_flag != 0;
  in.marker_colour = mc.rc.settings.get_graphics_parameter(3);
  in.token_scale = mc.phase.picture.token_scale_factor;
  // With 1 in place of a zero scale, only a zero zoom can still suppress the arrow length.
  in.model_scale = g.view.model_to_view_scale != 0.0f ? g.view.model_to_view_scale : 1.0f;
  in.records = records;
  // An empty node table leaves the spans empty; no corner then resolves, and at most the caption
  // is drawn.
  if (nodes.node_count > 0) {
    in.node_map = nodes.block(3);
    in.coordinates = nodes.words.subspan(0, 3 * static_cast<std::size_t>(nodes.node_count));
  }
  in.u = g.picture.u;
  in.v = g.picture.v;
  in.w = g.picture.w;
  in.raster = overlay_raster_of(call);
  if (!draw_boundary_velocities(g, picture_pen(g), in))
    run::write_message(mc.rc.io, " warning - no boundary velocities found");
}

}  // namespace hf::graphics
