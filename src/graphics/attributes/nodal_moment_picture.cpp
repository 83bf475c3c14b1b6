// Nodal moment picture: two passes over the moment records of one curve,
// the first for the largest magnitude, the second drawing each arrow on the
// side of its node that is seen, pointing along the component's sign.
#include "graphics/attributes/nodal_moment_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "graphics/raster/segment_walk.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace nodal_moment_picture_detail {

// Collects the nodal moment records from the model and draws one component of one curve as arrows
// with hidden lines removed. The display_item_call overload gathers the records, builds the
// projection callbacks and the line drawing, and passes them to the other overload. That one
// checks the curve, finds the amplitude over the curve's records, writes the caption and then
// draws. The amplitude must be known first, because both arrow length and head size are fractions
// of it.
constexpr int32_t moment_kind = 25;
constexpr float vanishing_amplitude = 3.16e-18f;

std::string exponent_text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%10.3E", static_cast<double>(value));
  return buffer;
}

// An arrow end is clear when it lies on the raster in front of what is
// rendered there; an end off the raster is never clear.
bool end_is_clear(const node_picture_frame& f, const screen_point& p, int32_t& depth) {
  node_pixel px = point_pixel_of(f, p.u, p.v, p.depth);
  // Clamped before the conversion, since a float outside the int32_t range has no defined integer
  // value.
  const float scaled = std::clamp((p.depth - f.scaling.depth_offset) * f.scaling.depth_scale, -2.0e9f, 2.0e9f);
  // The depth is handed back even when the end is not clear; the caller uses it to choose between
  // two clear ends.
  depth = static_cast<int32_t>(scaled);
  if (depth > f.scaling.depth_limit) depth = f.scaling.depth_limit - 1;
  return px.on_raster && px.stored < depth;
}

}  // namespace nodal_moment_picture_detail

void display_moments(const node_picture_frame& f, std::span<const moment_record> records, int32_t curve,
                     int32_t axis, int32_t load_curve_count, const moment_view& view, const hidden_line_drawing& d) {
  using namespace nodal_moment_picture_detail;
  if (curve > load_curve_count || curve < 0) {
    f.say(" warning - load surface " + right_aligned(curve, 3) + " does not exist");
    return;
  }
  // The axis indexes both the letters and the components as axis - 1, so other values must stop
  // here.
  if (axis < 1 || axis > 3) return;
  bool any = false;
  float largest = 0, smallest = 0;
  for (const moment_record& r : records) {
    if (r.curve != curve) continue;
    const auto& c = r.components;
    // The factor carries its sign into the magnitude, which is why the smallest value is tracked
    // too. Components (3, 4, 0) with factor -2 give -10; beside a record of 6 the amplitude is
    // max(6, 10) = 10.
    const float m = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) * r.factor;
    largest = any ? std::max(largest, m) : m;
    smallest = any ? std::min(smallest, m) : m;
    any = true;
  }
  if (!any) {
    f.say(" warning - load curve " + right_aligned(curve, 3) + " not used");
    return;
  }
  const float amplitude = std::max(std::fabs(largest), std::fabs(smallest));
  // The amplitude is a divisor below, so a vanishing one ends the picture with a warning.
  if (!(amplitude > vanishing_amplitude)) {
    f.say(" warning - load surface " + right_aligned(curve, 3) + " amplitude zero");
    return;
  }
  const char letter = "xyz"[axis - 1];
  f.draw_caption(std::string("Hexforge display ") + letter + "-moments " + right_aligned(curve, 2) + " at " +
                 exponent_text(amplitude));
  if (f.set_colour) f.set_colour(f.marker_colour);
  // The caption is already drawn here, so a missing projection or raster leaves it standing
  // without arrows.
  if (!view.project || !view.centred || f.raster == nullptr) return;
  const float view_length = view.zoom * view.view_scale;
  if (!(view_length != 0.0f) || !std::isfinite(view_length)) return;
  // Indexed by the merged number itself, unlike the position arrays of the frame, which use the
  // number less one.
  const std::vector<uint8_t> shown_numbers = shown_merged_numbers(f);
  const depth_mapping mapping{f.scaling.depth_offset, f.scaling.depth_scale};
  const float raster_w = static_cast<float>(f.raster->width), raster_h = static_cast<float>(f.raster->height);
  for (const moment_record& r : records) {
    if (r.curve != curve) continue;
    const int32_t n = r.node;
    const int32_t m = f.merged_of(n);
    if (m == 0 || static_cast<std::size_t>(n) > f.node_x.size() || static_cast<std::size_t>(n) > f.node_y.size() ||
        static_cast<std::size_t>(n) > f.node_z.size())
      continue;
    const float c = r.components[static_cast<std::size_t>(axis - 1)];
    if (c == 0.0f) continue;
    // A node is skipped only if neither it nor its merged number counts as shown.
    if (!f.shown(n) && shown_numbers[static_cast<std::size_t>(m)] == 0) continue;
    const node_pixel at = node_pixel_of(f, m);
    // The node must be visible itself: its own depth may differ by at most 1 from the one stored
    // at its pixel, which allows for rounding.
    if (!at.on_raster || std::abs(at.stored - at.depth) > 1) continue;
    // Dividing by the view length cancels the zoom, so arrows do not grow with it. With c = 5,
    // factor 1, amplitude 10, token scale 1 and view length 2, the offset is 5 * 0.002 / 2 = 0.005
    // in model units.
    const float arrow = c * (r.factor * 0.02f / amplitude) * f.token_scale / view_length;
    const auto k = static_cast<std::size_t>(n - 1);
    std::array<float, 3> plus{f.node_x[k], f.node_y[k], f.node_z[k]}, minus = plus;
    plus[static_cast<std::size_t>(axis - 1)] += arrow;
    minus[static_cast<std::size_t>(axis - 1)] -= arrow;
    const screen_point p_plus = view.project(plus[0], plus[1], plus[2]);
    const screen_point p_minus = view.project(minus[0], minus[1], minus[2]);
    int32_t d_plus = 0, d_minus = 0;
    const bool plus_clear = end_is_clear(f, p_plus, d_plus);
    const bool minus_clear = end_is_clear(f, p_minus, d_minus);
    // The minus end wins if it alone is clear, or if both are and its depth is greater. Equal
    // depths, or no clear end, leave the plus end.
    const bool minus_side = (plus_clear && minus_clear && d_minus > d_plus) || (minus_clear && !plus_clear);
    // The sign of c is already in the offset. With c = -4 and factor 1 the plus end lies towards
    // the negative axis and takes the head; on the minus side the node takes it. Both arrows point
    // the same way.
    const float head = std::fabs(c) * r.factor / amplitude;
    const auto mi = static_cast<std::size_t>(m - 1);
    const screen_point node{f.x[mi], f.y[mi], f.depth[mi]};
    const screen_point& end = minus_side ? p_minus : p_plus;
    // The head sits at the end the component's sign points to.
    const bool head_at_end = minus_side ? head <= 0.0f : head > 0.0f;
    // The choice of side works on projected points; only the two chosen ends then go through
    // view.centred.
    const screen_point tip = view.centred((head_at_end ? end : node).u, (head_at_end ? end : node).v,
                                          (head_at_end ? end : node).depth);
    const screen_point tail = view.centred((head_at_end ? node : end).u, (head_at_end ? node : end).v,
                                           (head_at_end ? node : end).depth);
    // The last argument is the component's share of the amplitude, at most 1 apart from rounding,
    // since no component exceeds its record's magnitude.
    draw_arrow_hidden(d, tip.u, tip.v, tip.depth, tail.u, tail.v, tail.depth, mapping, raster_w, raster_h,
                      f.token_scale, std::fabs(head));
  }
}

void display_moments(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  std::vector<moment_record> records;
  // The callback returns 0 for each record, whether kept or not; a nonzero status from the pass
  // abandons the picture before any caption.
  const int status = merge::for_each_boundary_record(mc.rc, [&](auto, const merge::nodal_load_record& r) {
    if (r.kind() == nodal_moment_picture_detail::moment_kind) {
      records.push_back({r.node(), r.identifier(), {r.real_word(3), r.real_word(4), r.real_word(5)}, r.real_word(6)});
    }
    return 0;
  });
  if (status != 0) return;
  // Without the service the count is 0, so a request for any curve above 0 ends in the "does not
  // exist" warning.
  const int32_t curves = mc.phase.load_services.load_curve_count ? mc.phase.load_services.load_curve_count() : 0;
  const physical_view_state& v = g.view;
  const physical_view_matrix& matrix = g.matrix;
  moment_view view;
  view.project = [&v, &matrix](float x, float y, float z) {
    return project_point_to_screen(v, matrix, x, y, z, v.perspective_angle, v.zoom_factor);
  };
  view.centred = [&v](float x, float y, float depth) { return perspective_scale_2d(v, x, y, depth); };
  view.view_scale = v.model_to_view_scale;
  view.zoom = v.zoom_factor;
  const stretch_pen pen = picture_pen(g);
  const node_picture_frame f = display_node_frame(g, call);
  // Must come before the next statement, which dereferences the raster.
  if (f.raster == nullptr) return;
  const hidden_line_drawing d = display_hidden_line_drawing(pen, *f.raster, [&v](float& x, float& y, float& z) {
    const screen_point p = perspective_scale_3d(v, x, y, z);
    x = p.u, y = p.v, z = p.depth;
  });
  const merge::condition_picture_words& w = mc.phase.conditions.words;
  display_moments(f, records, w.condition_parameter, w.condition_direction, curves, view, d);
}

}  // namespace hf::graphics
