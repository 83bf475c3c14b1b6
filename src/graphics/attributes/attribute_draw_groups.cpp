// Reads the merged model's tables for the number and set pictures and
// calls the picture of the item.
#include "graphics/attributes/attribute_draw_groups.h"

#include <bit>
#include <vector>

#include "graphics/attributes/boundary_velocity_pictures.h"
#include "graphics/attributes/model_data_pictures.h"
#include "graphics/attributes/outlet_pictures.h"
#include "graphics/attributes/number_label_pictures.h"
#include "graphics/attributes/record_marker_pictures.h"
#include "graphics/attributes/set_pictures.h"
#include "graphics/attributes/shell_edge_pictures.h"
#include "graphics/attributes/surface_curve_pictures.h"
#include "graphics/picture/draw_driver.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "graphics/view/view_projection.h"
#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"

namespace hf::graphics {
namespace {

// Gives a view of block 3 of the global node table, the node numbers after merging. An empty node
// table gives an empty span, so the block is not asked for when there are no nodes.
std::span<const int32_t> merged_numbers_of(merge::merge_context& mc) {
  const merge::node_table_view nodes = merge::global_node_table(mc.rc);
  if (nodes.node_count <= 0) return {};
  return nodes.block(3);
}

// The shown 3D curves projected through the physical view, 3 words a point.
std::vector<screen_curve> shown_screen_curves(const graphics_state& g, const run::work_space& ws) {
  // The table holds 32-bit integer words, but these are coordinates stored as float bit patterns,
  // so each word has to be reinterpreted below and not converted.
  const std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
  std::vector<screen_curve> curves;
  // Curve numbers start at 1. The number c is stored with the projected curve, so a skipped curve
  // does not shift the numbers of those after it.
  for (int32_t c = 1; c <= geometry::curve3d_table_count(ws); ++c) {
    geometry::curve3d_reader curve;
    // The order of the tests matters: the point count and display flag are read only after the
    // record was found and has filled the reader.
    if (!geometry::curve3d_record_of(ws, c, curve) || curve.point_count() <= 0 || curve.display_flag() != 1) continue;
    const int64_t first = curve.point_position(), n = curve.point_count();
    // The range is checked in 64 bits, so 3 * n cannot overflow. With first = 6 and n = 2 the
    // curve needs words 6 to 11, and a table of 11 words makes it drop out as a whole.
    if (first < 0 || first + 3 * n > static_cast<int64_t>(points.size())) continue;
    screen_curve sc{c, {}};
    sc.points.reserve(static_cast<std::size_t>(n));
    for (int64_t p = 0; p < n; ++p) {
      // Coordinate d of point p is at first + 3p + d; the z of the second point (p = 1, d = 2) is
      // at first + 5.
      const auto at = [&](int64_t d) { return std::bit_cast<float>(points[static_cast<std::size_t>(first + 3 * p + d)]); };
      const screen_point q =
          project_point_to_screen(g.view, g.matrix, at(0), at(1), at(2), g.view.perspective_angle, g.view.zoom_factor);
      sc.points.push_back({q.u, q.v, q.depth});
    }
    curves.push_back(std::move(sc));
  }
  return curves;
}

}  // namespace

// Curve items are handled first and return, so the surface shapes are read only for the other
// items. An item outside both groups draws nothing. Without a model there is nothing to read and
// the call ends at once.
void draw_geometry_item_picture(graphics_state& g, const draw_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  run::run_context& rc = mc.rc;
  // This frame gets an empty list of merged numbers, because curves and surfaces are not addressed
  // by node.
  draw_label_frame f(g, {});
  const int32_t caption = rc.pictures.caption_flag;
  if (call.item == 51 || call.item == 53) {
    const std::vector<screen_curve> curves = shown_screen_curves(g, rc.ws);
    if (call.item == 51) draw_curves(f, curves, caption);
    else draw_curve_points(f, curves, caption);
    return;
  }
  // The surface count comes from a callable that may not be set; in that case zero surfaces are
  // asked for instead of calling an empty function.
  const auto& count = mc.display.services.surface_count;
  const std::vector<view_surface_shape> surfaces =
      read_view_surface_shapes(rc.ws, count ? count() : 0, g.view, g.matrix);
  switch (call.item) {
    case 47: draw_surfaces(f, surfaces, caption); break;
    case 48: draw_surface_points(f, surfaces, caption); break;
    case 49: draw_surface_edges(f, surfaces, caption); break;
    default: break;
  }
}

// The merged numbers are fetched once and serve both the label frame and the mesh tables, so the
// two agree on how nodes are renumbered.
void draw_number_item_picture(graphics_state& g, const draw_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  run::run_context& rc = mc.rc;
  const std::span<const int32_t> merged = merged_numbers_of(mc);
  draw_label_frame f(g, merged);
  mesh_line_tables t = mesh_tables_of(mc, merged);
  // Back faces are dropped only when mode is 1 and the backplane switch is 0; every other
  // combination keeps them. The flag has to be set before the switch, since the cases pass t on.
  t.back_faces_removed = call.mode == 1 && call.backplane_switch == 0;
  const int32_t caption = rc.pictures.caption_flag;
  switch (call.item) {
    case 23: {
      node_number_lists lists;
      const std::span<const int32_t> items = rc.ws.array(run::ws_slot::picture_items);
      // An interface item takes 4 words. A negative count is raised to 0 before the cast, which
      // would otherwise turn it into a huge unsigned size.
      const auto interface_words = static_cast<std::size_t>(std::max(mc.phase.labels.interface_item_count, 0)) * 4;
      // The length is capped at the words present, because first() must not exceed the span: 5
      // items ask for 20 words, but an array of 12 yields 12.
      lists.interface_segments = items.first(std::min(interface_words, items.size()));
      lists.point_masses = rc.ws.array(run::ws_slot::point_masses);
      lists.new_point_masses = rc.ws.array(run::ws_slot::new_point_masses);
      lists.part_ranges = rc.ws.array(run::ws_slot::part_ranges);
      lists.part_count = rc.state.get_state_word(run::state_word::parts_started);
      lists.token_scale = mc.phase.picture.token_scale_factor;
      draw_node_numbers(f, t, lists, caption);
      break;
    }
    // The selector falls as the item number rises: item 24 (1D) passes 3, item 25 (2D) passes 2
    // and item 26 (3D) passes 1. The quadratic items below use the same code, 1 for 3D and 2 for
    // 2D.
    case 24: draw_element_numbers(f, t, 3, caption); break;
    case 25: draw_element_numbers(f, t, 2, caption); break;
    case 26: draw_element_numbers(f, t, 1, caption); break;
    case 30: draw_quadratic_element_numbers(f, t, 1, caption); break;
    case 32: draw_quadratic_element_numbers(f, t, 2, caption); break;
    case 39:
      draw_shell_normals(f, t, rc.settings.get_graphics_parameter(3), mc.phase.picture.token_scale_factor, caption);
      break;
    default:
      // Items without a case of their own are drawn only if they are record marker items; the rest
      // leave the picture as it is.
      if (is_record_marker_item(call.item)) {
        const merge::condition_picture_words& w = mc.phase.conditions.words;
        draw_record_marker_picture(f, mc, {call.item, w.condition_parameter, w.condition_direction});
      }
      break;
  }
}

// Each case collects the tables its picture needs and hands them to one drawing function. Cases
// whose drawing function reports a result turn a false return into a message to the user.
void draw_set_item_picture(graphics_state& g, const draw_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  run::run_context& rc = mc.rc;
  draw_label_frame f(g, merged_numbers_of(mc));
  const int32_t caption = rc.pictures.caption_flag;
  const merge::label_picture_words& words = mc.phase.labels;
  switch (call.item) {
    case 59: draw_point_masses(f, mc, caption); break;
    case 65: {
      const merged_node_columns nodes = merged_node_columns_of(rc);
      draw_shell_thickness_edges(g, shell_slab_inputs_of(g, mc, nodes), rc.settings.get_graphics_parameter(3),
                                 caption);
      break;
    }
    case 54: {
      const std::vector<int32_t> records = read_shell_record_words(mc);
      const merge::node_table_view nodes = merge::global_node_table(rc);
      boundary_velocity_input in;
      in.caption = caption != 0;
      in.marker_colour = rc.settings.get_graphics_parameter(3);
      in.token_scale = mc.phase.picture.token_scale_factor;
      in.model_scale = g.view.model_to_view_scale;
      in.records = records;
      // With an empty node table the node map and coordinates keep their default values, and the
      // drawing function is still called.
      if (nodes.node_count > 0) {
        in.node_map = nodes.block(3);
        // The coordinates are the first three words per node of the table, so 100 nodes give the
        // first 300 words.
        in.coordinates = nodes.words.subspan(0, 3 * static_cast<std::size_t>(nodes.node_count));
      }
      in.u = g.picture.u, in.v = g.picture.v, in.w = g.picture.w;
      if (!draw_boundary_velocity_arrows(g, in, f.depth_limit))
        run::write_message(rc.io, " warning - no boundary velocities found");
      break;
    }
    case 58: {
      const spring_tables springs{rc.ws.array(run::ws_slot::spring_definitions),
                                  rc.ws.array(run::ws_slot::spring_elements),
                                  rc.ws.array(run::ws_slot::discrete_springs),
                                  rc.ws.array(run::ws_slot::new_point_masses)};
      if (!draw_springs_dampers(f, springs, mc.phase.conditions.words.condition_parameter,
                                rc.settings.get_graphics_parameter(3), mc.phase.picture.token_scale_factor, caption))
        run::write_message(rc.io, " warning - Springs/Dampers does not exist");
      break;
    }
    case 60: draw_node_set(f, mc, words.label_node_set_name, caption); break;
    // The flag separates the two free-boundary pictures: false draws shell free edges, true draws
    // brick free faces.
    case 64: draw_free_items(f, mc, false, caption); break;
    case 66: draw_free_items(f, mc, true, caption); break;
    // These four items share one path; the item number in the request tells them apart.
    case 18: case 55: case 62: case 70: {
      const merge::condition_picture_words& w = mc.phase.conditions.words;
      draw_record_marker_picture(f, mc, {call.item, w.condition_parameter, w.condition_direction});
      break;
    }
    case 57: draw_part_numbers(f, rc, caption); break;
    case 56: draw_initial_velocities(f, mc); break;
    case 71: draw_ale_smoothing_constraints(f, mc); break;
    case 19: case 61: case 67: {
      const std::vector<int32_t>& items = mc.phase.conditions.element_items;
      // Both counts start as the full item count, so for items 61 and 67 all items are treated as
      // solid items.
      condition_faces faces{items, words.picture_item_count, words.picture_item_count,
                            mc.phase.conditions.words.condition_parameter, call.mode == 1 && call.backplane_switch == 0};
      if (call.item == 19) {
        // The items of the shells and beams follow those of the solids.
        const std::array<int32_t, 3>& counts = mc.phase.conditions.words.boundary_kind_counts;
        // With 10 items, 3 of the second kind and 2 of the third, the first 5 are solids. Negative
        // kind counts are taken as 0 so they cannot enlarge the result, and the outer limit stops
        // it from going below 0.
        faces.solid_items = std::max(faces.count - std::max(counts[1], 0) - std::max(counts[2], 0), 0);
      }
      draw_condition_faces(f, rc, call.item, faces, caption);
      break;
    }
    case 68:
      // The marks must be sized before the ordered set is drawn; if that fails, the picture is
      // left out and only the message appears.
      if (!size_ordered_set_marks(mc)) {
        run::write_message(rc.io, " error - no room for the ordered node set picture");
        break;
      }
      draw_ordered_node_set(f, mc, words.label_node_set_name, words.picture_range_first, words.picture_range_last,
                            caption);
      break;
    default: break;
  }
}

}  // namespace hf::graphics
