// Centring of the merged model's picture and the rotation about the visible
// depth, from the merged model's node, face, surface and curve tables.
#include "graphics/view/picture_centring.h"

#include <bit>
#include <cmath>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/exploded_mesh_lines.h"
#include "graphics/view/centre_depth.h"
#include "graphics/view/reference_grid.h"
#include "graphics/view/screen_extents.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace {

// Fits the merged model's picture to the window, and moves the rotation centre to the visible
// depth before a turn. For the fit, centre_picture widens one screen box by the mesh, the picture
// items, the surfaces and the curves, all projected with a copy of the view that has no
// perspective; fit_view_to_screen_box then writes centre and zoom into the real view. For the
// turn, rotate_view_recentred collects a depth range under the picture centre, passes its middle
// to move_centre_to_depth and rotates last. Both paths project through g.matrix, which has to
// match the view before a point is taken.
constexpr int32_t centring_exploded_code = 36;
constexpr float centring_face_reach = 0.7f;
constexpr float centring_surface_reach = 0.5f;
constexpr float centring_fill = 0.95f;
// Multiplied by centring_fill and the zoom, this gives the smallest box side that still sets the
// zoom by division.
constexpr float centring_smallest_fill = 0.00001f;
constexpr float centring_largest_zoom = 100000.0f;
// Of the five words the walk reads three: word 0 is the type, word 1 the shown flag and word 2 the
// start of the record in the surface index, counted from 0.
constexpr std::size_t centring_surface_header_words = 5;

// Entry n - 1 belongs to node n. The coordinates are held here, while merged is only a span over
// the node table's own words and stays empty when the table has no nodes, so loops are bounded by
// the shorter of the two.
struct centring_node_columns {
  std::vector<float> x, y, z;
  std::span<const int32_t> merged;
};

centring_node_columns centring_node_columns_of(merge::merge_context& mc) {
  const merge::node_table_view nodes = merge::global_node_table(mc.rc);
  const auto count = static_cast<std::size_t>(nodes.node_count);
  centring_node_columns c{std::vector<float>(count), std::vector<float>(count), std::vector<float>(count), {}};
  for (std::size_t n = 0; n < count; ++n) {
    c.x[n] = nodes.x(static_cast<int64_t>(n) + 1);
    c.y[n] = nodes.y(static_cast<int64_t>(n) + 1);
    c.z[n] = nodes.z(static_cast<int64_t>(n) + 1);
  }
  if (count > 0) c.merged = nodes.block(3);
  return c;
}

// Points through the view as the pictures project them (perspective, the
// screen shift of a fixed view); the matrix must be current.
struct centring_points {
  // The three arrays grow together, one entry per projected point.
  std::vector<float> x, y, d;
  projected_list list() const { return {x, y, d}; }
};
void project_centring_point(const physical_view_state& view, const physical_view_matrix& matrix, float px, float py,
                         float pz, centring_points& out) {
  screen_point p = project_point_to_screen(view, matrix, px, py, pz, view.perspective_angle, view.zoom_factor);
  // The shift is taken off after the projection because it is measured on the screen; in any other
  // mode u and v stay as projected.
  if (view.shift_mode == 1) {
    p.u -= view.screen_shift[0];
    p.v -= view.screen_shift[1];
  }
  out.x.push_back(p.u);
  out.y.push_back(p.v);
  out.d.push_back(p.depth);
}

// The word holds the bit pattern of a float, so it is reinterpreted and not converted: word
// 1065353216 reads as 1.0. The position is not tested here; callers have to do that first.
float centring_real_at(std::span<const int32_t> w, int64_t at) { return std::bit_cast<float>(w[static_cast<std::size_t>(at)]); }
int32_t centring_count_at(std::span<const int32_t> w, int64_t at) {
  // Counts are stored as reals and cut towards zero. A NaN, an infinity or a magnitude from 2.0e9
  // up gives -1, since converting a float outside the integer's range is undefined; the callers'
  // sign tests then pass the record over.
  const float v = centring_real_at(w, at);
  return std::fabs(v) < 2.0e9f ? static_cast<int32_t>(v) : -1;
}

// count points stored as count x values, then y, then z, from at.
bool project_centring_points(const physical_view_state& view, const physical_view_matrix& matrix,
                           std::span<const int32_t> w, int64_t at, int64_t count, centring_points& out) {
  // Emptied first because append is the only way points get in: a list reused from one surface to
  // the next would otherwise keep the earlier points.
  out = {};
  // With count 4 and at 10, x lies in words 10 to 13, y in 14 to 17 and z in 18 to 21, so at least
  // 22 words are needed. A count of -1 from an unreadable real also ends here.
  if (count <= 0 || at < 0 || at + 3 * count > static_cast<int64_t>(w.size())) return false;
  for (int64_t i = 0; i < count; ++i) {
    project_centring_point(view, matrix, centring_real_at(w, at + i), centring_real_at(w, at + count + i), centring_real_at(w, at + 2 * count + i),
                        out);
  }
  return true;
}

// The shown surfaces' display points; data running past the index is
// passed over.
void widen_by_shown_surfaces(const physical_view_state& view, const physical_view_matrix& matrix, run::work_space& ws,
                  screen_box& box) {
  const std::span<const int32_t> table = ws.array(run::ws_slot::surface_table);
  const std::span<const int32_t> words = ws.array(run::ws_slot::surface_index);
  const std::span<const int32_t> parameters = ws.array(run::ws_slot::surface_parameters);
  const auto size = static_cast<int64_t>(words.size());
  centring_points p;
  for (std::size_t k = 0; k < table.size() / centring_surface_header_words; ++k) {
    const std::span<const int32_t> h = table.subspan(k * centring_surface_header_words, centring_surface_header_words);
    const int32_t type = h[0];
    const int64_t s = h[2];
    // The first 34 words of the record must lie in the index whatever the type, which covers the
    // fixed reads below, the furthest of them at word 21.
    if (type <= 0 || h[1] != 1 || s < 0 || s + 34 > size) continue;
    const int32_t m = centring_count_at(words, s), n = centring_count_at(words, s + 1);
    if (geometry::is_polygon_surface(type)) {
      // A polygon surface has its point count as a real in word 8, but the position of its points
      // as a plain integer in word 9, counted from the start of the index and not from s.
      const int32_t count = centring_count_at(words, s + 8);
      if (project_centring_points(view, matrix, words, words[static_cast<std::size_t>(s + 9)], count, p)) {
        screen_extent_of_points(p.list(), count, box);
      }
    } else if (type == 27 || type == 28) {
      // Behind the 34 header words come m * n grid points and the extra points as one x, y, z run,
      // then the mask words, then 9 words per triangle. With m = 5, n = 7 and extra = 3 there are
      // 38 points, the mask starts at s + 148 and takes 2 words, and the triangles start at s +
      // 150.
      const int32_t extra = centring_count_at(words, s + 20), triangles = centring_count_at(words, s + 21);
      if (m < 1 || n < 1 || extra < 0 || triangles < 0) continue;
      const int64_t points = int64_t{m} * n + extra;
      if (!project_centring_points(view, matrix, words, s + 34, points, p)) continue;
      // The mask is sized at one bit per grid point, rounded up to whole words: 32 points take 1
      // word, 33 take 2. The extra points have no part in it.
      const int64_t mask_at = s + 34 + 3 * points, mask_words = (int64_t{m} * n - 1) / 32 + 1;
      const int64_t triangles_at = mask_at + mask_words;
      // The mask lies before the triangles, so testing the end of the triangles also proves that
      // the mask fits.
      if (triangles_at + 9 * int64_t{triangles} > size) continue;
      screen_extent_of_grid(p.list(), m, n, words.subspan(static_cast<std::size_t>(mask_at), static_cast<std::size_t>(mask_words)),
                            words.subspan(static_cast<std::size_t>(triangles_at), static_cast<std::size_t>(9 * triangles)),
                            triangles, box);
    } else {
      // The remaining types keep their m * n points from word 26 on.
      if (m < 1 || n < 1 || !project_centring_points(view, matrix, words, s + 26, int64_t{m} * n, p)) continue;
      if (type == 60) {
        // The index window of words 6-9 of the surface's parameter record.
        constexpr std::size_t parameter_words = 20;
        // Parameter records run parallel to the surface table, 20 words each. The second surface
        // (k = 1) reads words 25 to 28, hence the need for at + 9 words.
        const std::size_t at = k * parameter_words;
        if (at + 9 > parameters.size()) continue;
        std::array<int32_t, 4> window{};
        for (std::size_t q = 0; q < 4; ++q) {
          const float v = std::bit_cast<float>(parameters[at + 5 + q]);
          // Rounded and not cut, so that a stored 2.9999 gives 3; a value that fits no integer
          // gives 0.
          window[q] = std::fabs(v) < 2.0e9f ? static_cast<int32_t>(std::lround(v)) : 0;
        }
        screen_extent_of_grid_window(p.list(), m, n, window, box);
      } else {
        screen_extent_of_points(p.list(), int64_t{m} * n, box);
      }
    }
  }
}

// The shown 3D curves' stored points.
void widen_by_shown_curves(const physical_view_state& view, const physical_view_matrix& matrix, const run::work_space& ws,
                screen_box& box) {
  const std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
  const int32_t curves = geometry::curve3d_table_count(ws);
  for (int32_t c = 1; c <= curves; ++c) {
    geometry::curve3d_reader r;
    if (!geometry::curve3d_record_of(ws, c, r) || r.point_count() <= 0 || r.display_flag() != 1) continue;
    const int64_t at = r.point_position(), count = r.point_count();
    // Curve points are stored point by point as x, y, z, unlike the surfaces' separate x, y and z
    // runs; the space needed is the same three words per point.
    if (at < 0 || at + 3 * count > static_cast<int64_t>(points.size())) continue;
    // A new list for each curve, since project_centring_point only appends.
    centring_points p;
    for (int64_t i = 0; i < count; ++i) {
      project_centring_point(view, matrix, centring_real_at(points, at + 3 * i), centring_real_at(points, at + 3 * i + 1),
                          centring_real_at(points, at + 3 * i + 2), p);
    }
    screen_extent_of_points(p.list(), count, box);
  }
}

// Coordinates in merged order: merged node k at the first node of its class.
void centring_merged_order(const centring_node_columns& c, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z) {
  const std::size_t count = c.x.size();
  x.assign(count, 0.0f);
  y.assign(count, 0.0f);
  z.assign(count, 0.0f);
  // Kept apart from the coordinates because 0 is a valid coordinate and cannot mark a free place.
  std::vector<bool> placed(count, false);
  for (std::size_t n = 0; n < std::min(count, c.merged.size()); ++n) {
    const int32_t k = c.merged[n];
    // With merged numbers 1, 2, 1 the first node fills place 1, the second place 2, and the third
    // is passed over because place 1 is taken; place 3 keeps its zeros.
    if (k < 1 || static_cast<std::size_t>(k) > count || placed[static_cast<std::size_t>(k - 1)]) continue;
    const auto s = static_cast<std::size_t>(k - 1);
    placed[s] = true;
    x[s] = c.x[n];
    y[s] = c.y[n];
    z[s] = c.z[n];
  }
}

}  // namespace

// The view passed in decides the projection: centre_picture runs the same walk on its copy without
// perspective.
void screen_extent_of_shown_surfaces(const physical_view_state& view, const physical_view_matrix& matrix,
                                     run::work_space& ws, screen_box& box) {
  widen_by_shown_surfaces(view, matrix, ws, box);
}

void screen_extent_of_shown_curves(const physical_view_state& view, const physical_view_matrix& matrix,
                                   const run::work_space& ws, screen_box& box) {
  widen_by_shown_curves(view, matrix, ws, box);
}

void move_centre_to_depth(physical_view_state& view, float depth) {
  // Written as a negation so that a NaN scale returns as well. Dividing by the scale turns the
  // depth into model units: a depth of 2 at scale 0.5 is a step of 4 along the third view axis.
  if (!(view.model_to_view_scale > 0.0f)) return;
  // The depth is taken from the centre's in view units: the centre moves
  // along the view direction by it, the axis factors undone.
  const std::array<float, 3> move =
      solve_3x3_cramer(view.view_rotation, view.axis_scales, {0.0f, 0.0f, depth / view.model_to_view_scale});
  for (std::size_t a = 0; a < 3; ++a) view.rotation_centre[a] += move[a];
}

void rotate_view_recentred(graphics_state& g, merge::merge_context& mc, int32_t axis, float degrees) {
  physical_view_state& view = g.view;
  if (view.centre_moved_flag == 1 && view.shift_mode == 0) {
    // Rebuilt before the first projection, as the centre, the nodes and the surface search all
    // have to use the same matrix.
    rebuild_view_matrix(view, view.axis_scales, g.matrix);
    const float zoom = view.zoom_factor;
    // The middle of the model extent, projected without perspective, gives the picture centre and
    // the depth from which the others are measured.
    const screen_point c = project_point_to_screen(
        view, g.matrix, (view.model_extent[0] + view.model_extent[3]) / 2.0f,
        (view.model_extent[1] + view.model_extent[4]) / 2.0f, (view.model_extent[2] + view.model_extent[5]) / 2.0f,
        0.0f, zoom);
    const centring_node_columns nodes = centring_node_columns_of(mc);
    const std::size_t count = std::min(nodes.x.size(), nodes.merged.size());
    // Indexed by merged number. Places that no node maps to keep far_depth, and where several
    // nodes share a number the last one read stays.
    std::vector<float> u(count), v(count), w(count, far_depth);
    for (std::size_t i = 0; i < count; ++i) {
      const int32_t k = nodes.merged[i];
      if (k < 1 || static_cast<std::size_t>(k) > count) continue;
      const screen_point p = project_point_to_screen(view, g.matrix, nodes.x[i], nodes.y[i], nodes.z[i], 0.0f, zoom);
      const auto s = static_cast<std::size_t>(k - 1);
      u[s] = p.u;
      v[s] = p.v;
      w[s] = p.depth;
    }
    run::work_space& ws = mc.rc.ws;
    // With a positive scale the reach follows the zoom: at zoom 2 it is 1.4 for faces and 1.0 for
    // surfaces. Without one it is huge_real.
    const bool scaled = view.model_to_view_scale > 0.0f;
    depth_range range;
    const depth_face_tables faces{u, v, w, ws.array(run::ws_slot::merge_face_table), mc.faces.face_record_count,
                                  nodes.merged, ws.array(run::ws_slot::material_headers),
                                  ws.array(run::ws_slot::part_ranges)};
    face_depth_range(faces, {c.u, c.v, c.depth, scaled ? zoom * centring_face_reach : huge_real}, range);
    surface_depth_under_centre(view, g.matrix, ws.array(run::ws_slot::surface_table),
                               ws.array(run::ws_slot::surface_index),
                               {c.u, c.v, c.depth, scaled ? zoom * centring_surface_reach : huge_real}, range);
    // When only the minimum was set, the middle taken below becomes that minimum.
    if (range.maximum < range.minimum) range.maximum = range.minimum;
    // A minimum still at huge_real means that neither search found a depth, and the centre stays.
    // The flag is cleared in that case too, so the next turn does not search again.
    if (range.minimum < huge_real) move_centre_to_depth(view, (range.minimum + range.maximum) / 2.0f);
    view.centre_moved_flag = 0;
  }
  // The turn comes last: the depth was measured along the old view direction, and
  // move_centre_to_depth solves with the rotation as it stands.
  rotate_view_about_axis(view.view_rotation, axis, degrees);
}

bool fit_view_to_screen_box(physical_view_state& view, const physical_view_matrix& matrix, const screen_box& box) {
  // Read before it is replaced, because the box was measured under this zoom and both results are
  // relative to it. The matrix is not rebuilt here, so it no longer matches the view after a
  // successful fit.
  const float zoom = view.zoom_factor;
  const float scale = view.model_to_view_scale;
  // A view without a scale or a zoom has no centre to give.
  if (box.is_empty() || !(scale > 0.0f) || !(zoom > 0.0f) || !std::isfinite(scale)) return false;
  // The window's middle is at 0.5. A box from 0.6 to 1.0 gives cx = 0.3, which at zoom 1 and scale
  // 0.1 is a step of 3 model units.
  const float cx = (box.xmin + box.xmax) / 2.0f - 0.5f;
  const float cy = (box.ymin + box.ymax) / 2.0f - 0.5f;
  // The move from the centre of the matrix, turned back to the model and
  // added to that centre in double: a model far from the origin is centred
  // as exactly as one at the origin.
  const std::array<float, 3> move =
      solve_3x3_cramer(view.view_rotation, view.axis_scales, {cx / zoom / scale, cy / zoom / scale, 0.0f});
  for (std::size_t a = 0; a < 3; ++a) {
    view.rotation_centre[a] = static_cast<float>(matrix.centre[a] + static_cast<double>(move[a]));
  }
  const float e = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  // This also keeps a box with no size, such as a single point, away from the division by e.
  if (e > zoom * centring_fill * centring_smallest_fill) {
    // At a perspective angle of 0 the allowance is 1, and a box side of 0.5 at zoom 1 gives a new
    // zoom of 1.9. A wider angle raises the allowance and with it the zoom.
    const float allowance = 1.0f + (4.0f / 3.0f) * view.object_distance * std::tan(view.perspective_angle / 2.0f);
    view.zoom_factor = allowance * centring_fill * zoom / e;
  } else {
    view.zoom_factor = centring_largest_zoom;
  }
  return true;
}

bool centre_picture(graphics_state& g, merge::merge_context& mc) {
  // The box is measured in parallel projection, as the part phase measures
  // it: the zoom's perspective allowance is for a box that perspective has
  // not yet made smaller, and a box measured in perspective would be
  // enlarged past the window's edges.
  physical_view_state flat = g.view;
  flat.perspective_angle = 0.0f;
  run::work_space& ws = mc.rc.ws;
  const centring_node_columns nodes = centring_node_columns_of(mc);
  screen_box box;
  mesh_line_tables t = mesh_tables_of(mc, nodes.merged);
  if (mc.phase.picture.merge_picture_code == centring_exploded_code) {
    // This branch projects from the coordinates itself, so it needs the matrix rebuilt for the
    // flat view and the nodes in merged order.
    rebuild_view_matrix(flat, flat.axis_scales, g.matrix);
    std::vector<float> mx, my, mz;
    centring_merged_order(nodes, mx, my, mz);
    const exploded_tables e{mx, my, mz, mc.phase.picture.explode_scale, ws.array(run::ws_slot::part_values),
                            ws.array(run::ws_slot::material_properties), &flat, &g.matrix};
    screen_extent_of_faces_exploded(t, e, box);
    if (t.quadratic_2d > 0) screen_extent_of_quadratic_faces_exploded(t, e, box);
  } else {
    // The picture's own projection stays that of the view until it is drawn.
    prepared_picture measured;
    build_reference_grid(flat, g.matrix, measured, nodes.x, nodes.y, nodes.z, nodes.merged);
    // The mesh walks below take their projected nodes from t, so these are set before the first
    // extent is measured.
    t.u = measured.u;
    t.v = measured.v;
    t.w = measured.w;
    screen_extent_of_faces(t, box);
    const int32_t items = mc.phase.labels.interface_item_count;
    if (items > 0) screen_extent_of_picture_items(t, ws.array(run::ws_slot::picture_items), items, box);
    if (t.quadratic_2d > 0) screen_extent_of_quadratic_faces(t, box);
  }
  // Surfaces and curves widen the box in the same way whether or not the mesh is exploded.
  widen_by_shown_surfaces(flat, g.matrix, ws, box);
  widen_by_shown_curves(flat, g.matrix, ws, box);
  // The fit goes to the real view and not to the flat copy, so that its perspective angle enters
  // the allowance.
  return fit_view_to_screen_box(g.view, g.matrix, box);
}

}  // namespace hf::graphics
