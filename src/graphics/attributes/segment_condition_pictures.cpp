// The display pictures of boundary segments: each segment record of its
// type is projected, kept only when all four corners lie on the raster and
// on the rendered surface, and marked by a normal glyph, an octagon or a
// stress cross.
#include "graphics/attributes/segment_condition_pictures.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/attributes/label_placement.h"
#include "graphics/attributes/segment_picture_frame.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/hidden_line_segments.h"
#include "graphics/view/view_projection.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/interfaces/slide_node_lists.h"
#include "merge/merge_context.h"
#include "run/messages/messages.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {

// Marks boundary segments from the shell record file over the rendered model. The display
// functions share one course: build a segment_picture_frame and stop unless it is ready, write the
// caption, then pass over the records, filter by type, project the corners and test them against
// the raster before marking. They differ in the record type, the depth test and the mark, which is
// a normal glyph, an octagon or a cross sized by stress. Slide surfaces may also mark single slave
// nodes, and the failure picture passes over the records twice.
int32_t slide_side_of_keyword(std::string_view keyword) {
  while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
  if (keyword == "m" || keyword == "msr" || keyword == "mast" || keyword == "master") return 1;
  if (keyword == "b" || keyword == "both") return 2;
  return 0;
}

namespace {

// Each row gives the item number, the type looked for in word 5 of a record, and the caption.
constexpr std::array<segment_picture_row, 6> thermal_rows{{
    {4, -7, "Hexforge display electric flux"},
    {8, -5, "Hexforge display radiation boundary"},
    {9, -6, "Hexforge display radiation enclosure"},
    {10, -3, "Hexforge display flux"},
    {11, -4, "Hexforge display convection boundary"},
    {63, -17, "Hexforge display thermal boundary convection"},
}};
constexpr std::array<segment_picture_row, 2> boundary_rows{{
    {22, -12, "Hexforge display nonreflecting boundary"},
    {46, -16, "Hexforge display interface segments"},
}};

template <std::size_t N>
segment_picture_row row_of(const std::array<segment_picture_row, N>& rows, int32_t code) {
  for (const segment_picture_row& r : rows) {
    if (r.code == code) return r;
  }
  // Type 0 stands for an unknown item; the display functions return on it before drawing.
  return {code, 0, {}};
}

// The normal glyph of a segment that passed: the face-on symbol when the
// normal lies within the cone about the view direction, else an arrow of
// length 0.02 token_scale on the viewer's side.
void draw_normal_glyph(segment_picture_frame& f, const projected_segment& s) {
  graphics_state& g = f.g;
  int32_t mode = s.triangle ? 1 : 0;
  std::array<float, 4> x = s.column, y = s.row, z = s.raster_depth;
  const face_label p = face_label_point(mode, x, y, z, f.scaling.depth_limit);
  // A negative izo means no label point was found on the face, so it gets no glyph.
  if (p.izo < 0) return;
  const float zoom = g.view.zoom_factor;
  // Undoes the raster's depth scaling, then applies the zoom, so that the centre has the same
  // depth measure as the corners below.
  const float depth = (p.zo / f.scaling.depth_scale + f.scaling.depth_offset) * zoom;
  // The label point is in pixels. Dividing by width and height gives picture fractions, and the
  // subtraction turns the row count, which runs downwards, into an upward y.
  const screen_point c = perspective_scale_2d(g.view, p.xo / f.width(), 1.0f - p.yo / f.height(), depth);
  std::array<float, 4> cx{}, cy{}, cz{};
  for (std::size_t k = 0; k < 4; ++k) {
    const screen_point q = perspective_scale_2d(g.view, s.u[k], s.v[k], s.depth[k] * zoom);
    cx[k] = q.u;
    cy[k] = q.v;
    cz[k] = q.depth;
  }
  // Taken from the corners after perspective, so the normal is judged as the face appears on the
  // screen.
  const std::array<float, 3> n = quadrilateral_normal(cx, cy, cz);
  const float cone = f.model().phase.picture.cone_angle;
  // A component of a unit normal cannot reach 10, so a cone angle of 0 or less turns the face-on
  // symbol off. An angle of 0.1 radians gives a limit of about 0.995.
  const float limit = cone > 0.0f ? std::cos(cone) : 10.0f;
  const float size = f.token_scale();
  if (n[2] > limit || n[2] < -limit) {
    draw_constraint_symbol(g, p.xo / f.width(), 1.0f - p.yo / f.height(), size, n[2] > limit ? 0 : 1);
    return;
  }
  const float len = 0.02f * size;
  // The sign flips a normal that points away, so the free end lies on the viewer's side in both
  // cases.
  const float sign = n[2] > 0.0f ? 1.0f : -1.0f;
  const centred_point e{c.u + sign * len * n[0], c.v + sign * len * n[1], c.depth + sign * len * n[2]};
  const centred_point pc{c.u, c.v, c.depth};
  // The head sits at the end on the viewer's side when the normal faces
  // the viewer, and at the segment otherwise.
  if (n[2] > 0.0f) {
    f.arrow(e, pc, size);
  } else {
    f.arrow(pc, e, size);
  }
}

}  // namespace

segment_picture_row thermal_boundary_row(int32_t code) { return row_of(thermal_rows, code); }
segment_picture_row boundary_segment_row(int32_t code) { return row_of(boundary_rows, code); }

std::string fixed_integer(int32_t n, int width) {
  char b[24];
  // The width is a minimum: 7 at width 3 gets two leading blanks, while 1234 is written in full.
  // The buffer holds 23 characters, so wider requests are cut.
  std::snprintf(b, sizeof b, "%*d", width, n);
  return b;
}

std::string fixed_exponent(float x, int decimals, int width) {
  char b[48];
  // The format takes the width before the decimals, the reverse of the parameter order. With 4
  // decimals and width 12, 1.5 becomes two blanks and 1.5000E+00.
  std::snprintf(b, sizeof b, "%*.*E", width, decimals, static_cast<double>(x));
  return b;
}

float failure_cross_fraction(float minimum, float stress, float token_scale) {
  // The result places the cross ends along a diagonal. At token scale 1 a stress equal to the
  // minimum gives 1, the full diagonal; twice the minimum gives 0.75, half of it; very large
  // stresses approach 0.5, where the cross shrinks to a point. Zero stress is drawn at full size
  // without dividing.
  const float f = stress == 0.0f ? 0.5f : ((minimum + stress) * 0.5f) / stress - 0.5f;
  return token_scale * f + 0.5f;
}

std::array<float, 3> quadrilateral_normal(const std::array<float, 4>& x, const std::array<float, 4>& y,
                                          const std::array<float, 4>& z) {
  std::array<float, 3> sum{};
  bool any = false;
  // Sums the unit normals of the four corners, so a warped face gets an average in which each
  // corner weighs the same.
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t nx = (k + 1) % 4, pv = (k + 3) % 4;
    const float ax = x[nx] - x[k], ay = y[nx] - y[k], az = z[nx] - z[k];
    const float bx = x[pv] - x[k], by = y[pv] - y[k], bz = z[pv] - z[k];
    const float cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const float l = std::sqrt(cx * cx + cy * cy + cz * cz);
    // A corner beside a repeated node has no normal. A triangle stored with its last node twice
    // skips two corners and uses the other two.
    if (l == 0.0f) continue;
    any = true;
    sum[0] += cx / l;
    sum[1] += cy / l;
    sum[2] += cz / l;
  }
  const float l = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  // A zero vector tells the caller that the face has no direction.
  if (!any || l == 0.0f) return {0, 0, 0};
  return {sum[0] / l, sum[1] / l, sum[2] / l};
}

void display_slide_surfaces(graphics_state& g, const display_item_call& call) {
  segment_picture_frame f(g, call);
  if (!f.ready()) return;
  merge::merge_context& mc = f.model();
  run::run_context& rc = mc.rc;
  const merge::condition_picture_words& w = mc.phase.conditions.words;
  const int32_t i = w.condition_interface_number;
  // The side is 0 for slave, 1 for master and 2 for both; it picks the caption and filters the
  // records.
  const int32_t side = slide_side_of_keyword(w.condition_side);
  static constexpr std::array<std::string_view, 3> captions{
      "Hexforge display  slave slide surface ", "Hexforge display master slide surface ",
      "Hexforge display slide surface "};
  f.caption(std::string(captions[static_cast<std::size_t>(side)]) + fixed_integer(i, 2));
  const int32_t count = merge::slide_interface_count(rc.ws);
  const float kind = merge::slide_interface_word(rc.ws, i, 1);
  if (i < 1 || i > count || kind == 0.0f) {
    run::write_message(rc.io, " warning - sliding interface " + fixed_integer(i, 3) + " does not exist (SID)");
  }
  // For these kinds the slave side is a list of nodes, so slave segments are skipped in the pass
  // and the nodes are marked after it.
  const bool node_slaves = kind >= 5.0f && kind <= 8.0f;
  const std::span<const int32_t> parts = rc.ws.array(run::ws_slot::part_ranges);
  const int32_t part_count = static_cast<int32_t>(parts.size() / run::part_range_words);
  // The display word of the first part whose node range holds node n.
  const auto part_shown = [&](int32_t n) {
    for (int32_t p = 0; p < part_count; ++p) {
      const std::size_t b = static_cast<std::size_t>(p) * run::part_range_words;
      if (n >= parts[b] && n <= parts[b + 1]) return parts[b + run::part_display_word - 1] != 0;
    }
    return false;
  };
  int32_t found = 0;
  f.for_each_segment([&](const run::shell_record& r) {
    if (r[4] != -2 || r[7] != i) return;
    if (side != 2 && r[8] != side) return;
    if (r[8] != 1 && node_slaves) return;
    // Counted before the visibility tests, so segments that exist but are hidden do not cause the
    // warning at the end.
    ++found;
    if (!part_shown(r[0])) return;
    projected_segment s;
    if (!f.project(r, s) || !f.corners_visible(s, segment_depth_test::within(25))) return;
    // Slave segments are drawn in colour 2 and master segments in colour 7, so both sides can be
    // told apart in one picture.
    set_pen_colour(g, r[8] == 0 ? 2 : 7);
    draw_normal_glyph(f, s);
  });
  // The range of i is tested before its node list is asked for.
  if (side != 1 && node_slaves && i >= 1 && i <= count) {
    const merge::slide_node_lists_view lists(rc.ws.array(run::ws_slot::slide_segments), count);
    set_pen_colour(g, 2);
    for (const int32_t n : lists.slave_nodes(i)) {
      if (!part_shown(n)) continue;
      ++found;
      const std::optional<picture_node> q = f.node_point(n);
      if (q && q->depth < start_eye_plane_depth) draw_hexagon_marker(g, q->u, q->v, f.token_scale());
    }
  }
  if (found == 0) run::write_message(rc.io, " warning - no sliding segements");
}

void display_thermal_boundaries(graphics_state& g, const display_item_call& call) {
  segment_picture_frame f(g, call);
  if (!f.ready()) return;
  const segment_picture_row row = thermal_boundary_row(call.item);
  if (row.record_type == 0) return;
  f.caption(row.caption);
  f.marker_colour();
  f.for_each_segment([&](const run::shell_record& r) {
    if (r[4] != row.record_type) return;
    projected_segment s;
    if (!f.project(r, s) || !f.corners_visible(s, segment_depth_test::within(2))) return;
    draw_normal_glyph(f, s);
  });
}

void display_boundary_segments(graphics_state& g, const display_item_call& call) {
  segment_picture_frame f(g, call);
  if (!f.ready()) return;
  const segment_picture_row row = boundary_segment_row(call.item);
  if (row.record_type == 0) return;
  f.caption(row.caption);
  f.marker_colour();
  f.for_each_segment([&](const run::shell_record& r) {
    if (r[4] != row.record_type) return;
    projected_segment s;
    if (!f.project(r, s) || !f.corners_visible(s, segment_depth_test::not_behind())) return;
    // The octagon goes to the mean of the four projected corners, not to a label point on the
    // raster.
    const float x = 0.25f * (s.u[0] + s.u[1] + s.u[2] + s.u[3]);
    const float y = 0.25f * (s.v[0] + s.v[1] + s.v[2] + s.v[3]);
    draw_octagon_marker(g, x, y, f.token_scale());
  });
}

void display_failure_symmetry_plane(graphics_state& g, const display_item_call& call) {
  segment_picture_frame f(g, call);
  if (!f.ready()) return;
  const int32_t plane = f.model().phase.conditions.words.condition_parameter;
  // The minimum is found for the plane asked at every picture, so that a
  // later picture of another plane does not scale by this one's stresses.
  float minimum = huge_real;
  f.for_each_segment([&](const run::shell_record& r) {
    if (r[4] != -15 || r[5] != plane) return;
    // The stress is stored as the bits of a float in an integer word, so it must be reinterpreted,
    // not converted.
    const float s = std::bit_cast<float>(r[6]);
    // Only positive stresses count; if there are none, the minimum is set to 0 after the pass.
    if (s > 0.0f && s < minimum) minimum = s;
  });
  if (minimum == huge_real) minimum = 0.0f;
  f.caption("symmetry plane w/failure " + fixed_integer(plane, 2) + ", min. stress " + fixed_exponent(minimum, 4, 12));
  f.marker_colour();
  const float zoom = g.view.zoom_factor;
  f.for_each_segment([&](const run::shell_record& r) {
    if (r[4] != -15 || r[5] != plane) return;
    projected_segment s;
    if (!f.project(r, s) || !f.corners_visible(s, segment_depth_test::not_behind())) return;
    for (float& d : s.depth) d *= zoom;
    int32_t mode = 0;
    std::array<float, 4> cx = s.column, cy = s.row, cz = s.raster_depth;
    (void)face_label_point(mode, cx, cy, cz, f.scaling.depth_limit);
    const float u = failure_cross_fraction(minimum, std::bit_cast<float>(r[6]), f.token_scale());
    // Corners 0 and 2, then 1 and 3, are joined. With u at 0.75 each line runs from one quarter to
    // three quarters of its diagonal, and at 0.5 both ends meet in the middle.
    for (std::size_t a = 0; a < 2; ++a) {
      const std::size_t b = a + 2;
      scan_end e1{u * cx[a] + (1 - u) * cx[b], u * cy[a] + (1 - u) * cy[b], u * cz[a] + (1 - u) * cz[b], 0, 0};
      scan_end e2{(1 - u) * cx[a] + u * cx[b], (1 - u) * cy[a] + u * cy[b], (1 - u) * cz[a] + u * cz[b], 0, 0};
      f.raise_and_draw(e1, e2);
    }
  });
}

}  // namespace hf::graphics
