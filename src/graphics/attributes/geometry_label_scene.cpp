// What the geometry label pictures read: the shown surfaces with their edge
// chains, the composite surfaces whose components are all shown, and the
// shown 3D curves, projected through the physical view; and the frame over
// the pen and label store of the graphics state.
#include <bit>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "graphics/attributes/geometry_label_pictures.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "merge/commands/display_state.h"
#include "merge/merge_context.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {
namespace geometry_label_scene_detail {

constexpr int32_t composite_surface_type = 10;

// A count stored as a real, rounded; -1 when it is no count.
int32_t count_of(int32_t word) {
  // The word carries the bits of a float. A negative value, a NaN and anything from 1.0e8 up fail
  // the comparisons and give -1, which also keeps the cast within int32_t; 3.9999 becomes 4.4999
  // and gives 4.
  const float v = std::bit_cast<float>(word);
  return v >= 0.0f && v < 1.0e8f ? static_cast<int32_t>(v + 0.5f) : -1;
}

// A position outside the index reads as 0 instead of running off the span; taken as a real, that
// word is a count of 0, not the -1 of a bad one.
int32_t word_at(std::span<const int32_t> index, int64_t at) {
  return at >= 0 && at < static_cast<int64_t>(index.size()) ? index[static_cast<std::size_t>(at)] : 0;
}

// The index words from the first edge chain on; empty when its position
// lies outside the index.
std::vector<int32_t> chains_from(std::span<const int32_t> index, int64_t first) {
  if (first < 0 || first >= static_cast<int64_t>(index.size())) return {};
  // Copies everything up to the end of the index, because the chains carry their own end mark and
  // their total length is not known here.
  return {index.begin() + first, index.end()};
}

// Trimmed surfaces hold the position of their chains in a word of the record, polygon surfaces
// need it worked out from two counts, and other types have no chains. d is the record's zero-based
// position in the index.
std::vector<int32_t> edge_chains_of(std::span<const int32_t> index, const view_surface_shape& s, int32_t d) {
  if (is_trimmed_surface(s.type_code)) return chains_from(index, word_at(index, int64_t{d} + 22));
  if (!is_polygon_surface(s.type_code)) return {};
  const int32_t polygons = count_of(word_at(index, d)), points = count_of(word_at(index, int64_t{d} + 8));
  if (polygons < 0 || points < 0) return {};
  // With d = 100, 6 polygons and 8 points this is 100 + 26 + 24 + 8 = 158; if word 158 holds 5,
  // the chains start at 158 + 4 + 5 = 167. The sums are 64-bit, so large counts reach the range
  // test without wrapping.
  const int64_t w_at = int64_t{d} + 26 + 4 * int64_t{polygons} + points;
  if (w_at >= static_cast<int64_t>(index.size())) return {};
  return chains_from(index, w_at + 4 + word_at(index, w_at));
}

// True when every component of composite surface n has a type above 0 and
// is shown.
bool components_shown(const run::work_space& ws, int32_t n) {
  // Member position and member count come as reals, and each failed read or range test answers
  // false. A composite with a count of 0 passes, since the loop then finds nothing to refuse.
  geometry::surface_parameter_reader p;
  if (!geometry::surface_parameters_of(ws, n, p)) return false;
  const float first_real = p.real(geometry::composite_word::first_member);
  const float count_real = p.real(geometry::composite_word::member_count);
  // Tested before the casts, and written as a negated condition so that a NaN is refused as well.
  if (!(first_real >= 0.0f && first_real < 1.0e9f && count_real >= 0.0f && count_real < 1.0e9f)) return false;
  const auto first = static_cast<int64_t>(first_real + 0.5f), count = static_cast<int64_t>(count_real + 0.5f);
  const std::span<const int32_t> members = ws.array(run::ws_slot::composite_surface_members);
  // This one test covers the whole member range, so the loop can index without checking again.
  if (first + count > static_cast<int64_t>(members.size())) return false;
  for (int64_t k = first; k < first + count; ++k) {
    geometry::surface_header_reader h;
    if (!geometry::surface_header_of(ws, members[static_cast<std::size_t>(k)], h)) return false;
    if (h.type_code() <= 0 || h.display_flag() != 1) return false;
  }
  return true;
}

}  // namespace geometry_label_scene_detail

// Three independent passes fill the scene: projected surface shapes with their edge chains,
// composites, then curves. Surface and curve numbers count from 1.
geometry_label_scene read_geometry_label_scene(const graphics_state& g, const run::work_space& ws,
                                               int32_t surface_count) {
  using namespace geometry_label_scene_detail;
  geometry_label_scene scene;
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  // The shapes are taken by non-const reference so that each can be moved into the scene instead
  // of copied.
  for (view_surface_shape& shape : read_view_surface_shapes(ws, surface_count, g.view, g.matrix)) {
    geometry::surface_header_reader h;
    if (!geometry::surface_header_of(ws, shape.number, h)) continue;
    labelled_surface s;
    // Must come before the move below, because the chains are chosen by the type code still held
    // in shape.
    s.edge_chains = edge_chains_of(index, shape, h.grid_position());
    s.shape = std::move(shape);
    scene.surfaces.push_back(std::move(s));
  }
  for (int32_t n = 1; n <= surface_count; ++n) {
    geometry::surface_header_reader h;
    // The first number without a header ends this pass, whereas the pass above only skips such a
    // surface.
    if (!geometry::surface_header_of(ws, n, h)) break;
    // Composites with hidden components are listed too; the flag carries the difference to the
    // pictures.
    if (h.type_code() == composite_surface_type) scene.composites.push_back({n, components_shown(ws, n)});
  }
  const std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
  for (int32_t c = 1; c <= geometry::curve3d_table_count(ws); ++c) {
    geometry::curve3d_reader curve;
    if (!geometry::curve3d_record_of(ws, c, curve) || curve.point_count() <= 0 || curve.display_flag() != 1) continue;
    const int64_t first = curve.point_position(), n = curve.point_count();
    // Three words a point: a curve of 10 points at position 300 needs at least 330 words. A curve
    // that does not fit is left out whole, not cut short.
    if (first < 0 || first + 3 * n > static_cast<int64_t>(points.size())) continue;
    labelled_curve l;
    l.number = c;
    for (int64_t p = 0; p < n; ++p) {
      const auto at = [&](int64_t d) { return std::bit_cast<float>(points[static_cast<std::size_t>(first + 3 * p + d)]); };
      const screen_point q =
          project_point_to_screen(g.view, g.matrix, at(0), at(1), at(2), g.view.perspective_angle, g.view.zoom_factor);
      // The three vectors grow together, so one index serves x, y and depth of a point.
      l.x.push_back(q.u), l.y.push_back(q.v), l.depth.push_back(q.depth);
    }
    scene.curves.push_back(std::move(l));
  }
  return scene;
}

// The callbacks hold g by reference and the raster is kept as a pointer, so both must outlive the
// frame. The scaling and character sizes are copied, and later changes to them do not reach it.
geometry_label_frame geometry_label_frame_of(graphics_state& g, const display_raster* raster,
                                             const raster_depth_scaling* scaling, bool caption) {
  geometry_label_frame f;
  f.raster = raster;
  // Without a scaling the frame keeps its default one.
  if (scaling != nullptr) f.scaling = *scaling;
  f.caption = caption;
  f.char_width = g.text.char_width;
  f.char_height = g.text.char_height;
  f.set_colour = [&g](int32_t colour) { set_pen_colour(g, colour); };
  f.text = [&g](float x, float y, std::string_view t) { draw_text_at(g, x, y, t, 0); };
  f.segment = [&g](float x1, float y1, float x2, float y2) { draw_viewport_segment(g, x1, y1, x2, y2); };
  f.store = [&g](float x, float y, std::string_view t, label_kind kind) {
    return store_window_label(g, x, y, t, 0, kind);
  };
  return f;
}

void display_geometry_labels(graphics_state& g, display_item_operation operation, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  const auto& count = mc.display.services.surface_count;
  // The scene is read anew at each call, before the operation is looked at. With no surface
  // counter set the count is 0, and curves can still be drawn.
  const geometry_label_scene scene = read_geometry_label_scene(g, mc.rc.ws, count ? count() : 0);
  const geometry_label_frame f = geometry_label_frame_of(g, call.raster, call.scaling, mc.rc.pictures.caption_flag != 0);
  using op = display_item_operation;
  switch (operation) {
    case op::surfaces: display_surfaces(f, scene); break;
    case op::surface_points: display_surface_points(f, scene); break;
    case op::surface_edges: display_surface_edges(f, scene); break;
    case op::curves: display_curves(f, scene); break;
    case op::curve_points: display_curve_points(f, scene); break;
    default: break;
  }
}

}  // namespace hf::graphics
