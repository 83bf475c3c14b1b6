// Replay of the stored segments of a pane, and the part-phase redraw of the
// picture windows: the display kind replayed or computed again, the draw
// kind drawn in full.
#include "graphics/picture/window_segments.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "graphics/attributes/draw_label_frame.h"
#include "graphics/attributes/geometry_label_pictures.h"
#include "graphics/attributes/model_data_pictures.h"
#include "graphics/attributes/surface_curve_pictures.h"
#include "graphics/display/point_set_fit_pictures.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/shown_surface_lines.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/surface_points_view.h"
#include "graphics/selection/selection_geometry.h"
#include "graphics/view/part_region_walk.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {

// Makes room for n entries and drops what an earlier picture stored: n = 10 gives 60 face, 60 edge
// and 20 node values, all 0. Without faces the face table is empty, and a negative n or capacity
// counts as 0.
void stored_part_picture::lay_out(int64_t n, bool with_faces, int32_t record_capacity) {
  const auto pairs = static_cast<std::size_t>(std::max<int64_t>(n, 0));
  face_ranges.assign(with_faces ? 6 * pairs : 0, 0);
  edge_ranges.assign(6 * pairs, 0);
  node_ranges.assign(2 * pairs, 0);
  segments = {};
  capacity = std::max(record_capacity, 0);
  status = 0;
}

// A record is five floats used here: x and y of one end, x and y of the other, then a colour
// number. Frames are ordered left, right, bottom, top. Records are moved to the current frame in
// place before they are drawn.
void replay_window_segments(graphics_state& g, const run::common_settings& settings, pane_frame_pairs& frames,
                            window_segment_store& store) {
  // Both loops are held to the records that are really there, whatever the two counts say; a
  // partial record at the end is left out by the integer division.
  const auto available = static_cast<int32_t>(store.records.size() / window_segment_words);
  if (frames.stored != frames.current) {
    const auto& s = frames.stored;
    const auto& c = frames.current;
    const float kx = (c[1] - c[0]) / (s[1] - s[0]);
    const float ky = (c[3] - c[2]) / (s[3] - s[2]);
    for (int32_t r = 0; r < std::min(store.rescale_count, available); ++r) {
      float* w = store.records.data() + static_cast<std::ptrdiff_t>(r) * window_segment_words;
      // With a stored frame from 0 to 400 and a current one from 100 to 300, kx is 0.5 and x = 300
      // becomes 250.
      w[0] = (w[0] - s[0]) * kx + c[0];
      w[2] = (w[2] - s[0]) * kx + c[0];
      w[1] = (w[1] - s[2]) * ky + c[2];
      w[3] = (w[3] - s[2]) * ky + c[2];
    }
    // The records now belong to the current frame. Without this the next replay would scale them a
    // second time.
    frames.stored = frames.current;
  }
  // This test comes after the rescaling, so the stored records follow the frame even when nothing
  // can be drawn.
  if (!g.screen_ready) return;
  namespace draw = platform::draw;
  int32_t last = 0;
  for (int32_t r = 0; r < std::min(store.draw_count, available); ++r) {
    const float* w = store.records.data() + static_cast<std::ptrdiff_t>(r) * window_segment_words;
    // Adding a half before the cast rounds to the nearest number, so a colour held as 2.9999 is
    // read as 3. Records whose colour comes to 0 or less are not drawn.
    const auto c = static_cast<int32_t>(w[4] + 0.5f);
    if (c <= 0) continue;
    // The pen is set just when the colour changes: records coloured 2, 2, 3 set it twice. As last
    // begins at 0, which no drawn record has, the first one sets it too.
    if (c != last) {
      set_pen_colour(g, settings.get_graphics_parameter(std::min(c, graphics_parameter_count)));
      last = c;
    }
    draw::start_polyline();
    draw::add_vertex({w[0], w[1]});
    draw::add_vertex({w[2], w[3]});
    draw::draw_polyline();
  }
}

namespace window_segments_detail {

// The caption of a part-phase picture: the user caption one character
// height below the top, the program's caption one below that.
void draw_part_captions(graphics_state& g, const run::picture_options& options, std::string_view caption) {
  if (options.caption_flag == 0) return;
  const float ch = g.text.char_height;
  set_pen_colour(g, 1);
  // The title length is clamped to the title's columns, so a wrong count cannot read beyond the
  // stored text.
  const auto n = static_cast<std::size_t>(std::clamp(options.display_title_length, 0, run::picture_title_columns));
  if (n > 0) draw_text_at(g, 0.01f, 1.0f - ch, std::string_view(options.display_title.data(), n), 0);
  // The line is fixed: with a character height of 0.02 the program's caption stands at 0.96 even
  // when there is no user caption at 0.98.
  if (!caption.empty()) draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, caption, 0);
}

// The outline chains of the shown finished parts as polylines of their
// projected nodes; segments reaching the eye plane and nodes outside the
// table are left out.
void draw_finished_part_outlines(graphics_state& g, const part_window_scene& s) {
  const point_block table = make_point_block(s.nodes, 0, s.node_count, s.node_count);
  const float front = g.picture.front_clip_depth;
  for_each_shown_outline(s.outlines, s.part_display, [&](std::span<const int32_t> line) {
    bool have = false;
    screen_point last{};
    for (const int32_t n : line) {
      if (!table.has(n)) {
        // A missing node breaks the chain on both sides: of the nodes 1, 2, 3, 4 with 3 missing
        // from the table, just the segment from 1 to 2 is drawn, since 4 has no drawable
        // predecessor.
        have = false;
        continue;
      }
      const screen_point p = project_point_to_screen(g.view, g.matrix, table.x(n), table.y(n), table.z(n),
                                                     g.view.perspective_angle, g.view.zoom_factor);
      const bool drawable = p.depth < front;
      if (have && drawable) draw_clipped_segment(g, last.u, last.v, p.u, p.v);
      // A node at or beyond the front depth ends the line in the same way; the segment is dropped
      // whole, not cut at the plane.
      have = drawable;
      last = p;
    }
  });
}

// The labels of a label option over the shown surfaces, curves or finished
// parts; each label picture writes its own caption.
void draw_part_labels_of_kind(graphics_state& g, const run::picture_options& options, const part_window_scene& s,
                              int32_t kind) {
  draw_label_frame f(g, {});
  const int32_t caption = options.caption_flag;
  // Part numbers need the node table alone, so this option is served before the test for ws, which
  // the others depend on.
  if (kind == 57) {
    const point_block table = make_point_block(s.nodes, 0, s.node_count, s.node_count);
    const part_node_position position = [&table](int32_t n, float& x, float& y, float& z) {
      if (!table.has(n)) return false;
      x = table.x(n);
      y = table.y(n);
      z = table.z(n);
      return true;
    };
    draw_part_numbers_at_nodes(f, s.part_display, s.part_count, position, caption);
    return;
  }
  if (s.ws == nullptr) return;
  if (kind == 51 || kind == 53) {
    std::vector<screen_curve> curves;
    for (labelled_curve& c : read_geometry_label_scene(g, *s.ws, 0).curves) {
      screen_curve sc{c.number, {}};
      // The curve is copied point by point from separate x, y and depth arrays, which must be of
      // equal length.
      for (std::size_t p = 0; p < c.x.size(); ++p) sc.points.push_back({c.x[p], c.y[p], c.depth[p]});
      curves.push_back(std::move(sc));
    }
    if (kind == 51) draw_curves(f, curves, caption);
    if (kind == 53) draw_curve_points(f, curves, caption);
    return;
  }
  // Other options leave here, before the shapes of all the surfaces are read for nothing.
  if (kind != 47 && kind != 48 && kind != 49) return;
  const std::vector<view_surface_shape> surfaces = read_view_surface_shapes(*s.ws, s.surface_count, g.view, g.matrix);
  if (kind == 47) draw_surfaces(f, surfaces, caption);
  if (kind == 48) draw_surface_points(f, surfaces, caption);
  if (kind == 49) draw_surface_edges(f, surfaces, caption);
}

// The label options that a part redraw repeats. Option 57 is not among them, so
// draw_physical_part_window redraws such a picture as one without labels.
bool redraw_label_kind(int32_t kind) { return kind == 47 || kind == 48 || kind == 49 || kind == 51 || kind == 53; }

}  // namespace window_segments_detail

// Draws in layers, later ones over earlier ones: captions, mesh, finished parts, point-set fit,
// surfaces and curves, labels, then triad, scale and annotations. The pen colour is shared state,
// so it is set again ahead of the line groups.
void draw_part_wireframe_picture(picture_context& pc, const run::picture_options& options,
                                 const part_window_scene& s, int32_t part_shown, int32_t label_option,
                                 const part_wireframe_rules& rules) {
  using namespace window_segments_detail;
  graphics_state& g = pc.g;
  open_postscript_family_file(pc);
  // begin_window_labels resets the text suppression as it reads it, so a second call for one
  // picture would take the emptying branch and lose the labels the first had moved. The rule lets
  // a caller that has already begun the labels leave this one out.
  if (rules.begin_labels) begin_window_labels(g, 1);
  // Label pictures write their own caption on the second line, so the program's caption is left
  // empty for them unless the rules ask for it; the user caption is drawn in both cases.
  draw_part_captions(g, options, label_option == 0 || rules.caption_under_labels ? "Hexforge draw" : "");
  set_pen_colour(g, pc.settings.get_graphics_parameter(1));
  if (s.mesh != nullptr) {
    if (part_shown == 1) {
      if (pc.settings.element_order == 2) {
        draw_part_mesh_lines_twin(g, *s.mesh);
      } else {
        draw_part_mesh_lines(g, *s.mesh);
      }
    }
    // These faces are drawn with the mesh's projected coordinates and clip depth, so they need a
    // mesh even when the rules show them for a hidden part.
    if (s.elm_face_count > 0 && (part_shown == 1 || rules.elm_faces_of_hidden_part)) {
      draw_visible_quads(g, s.mesh->v, s.mesh->u, s.mesh->w, s.elm_faces, s.elm_face_count, s.mesh->front_clip);
    }
  }
  set_pen_colour(g, 6);
  draw_finished_part_outlines(g, s);
  if (rules.point_set_surface && s.ws != nullptr) draw_point_set_fit(g, point_set_fit_scene_of(g, *s.ws));
  if (s.ws != nullptr) {
    set_pen_colour(g, pc.settings.get_graphics_parameter(3));
    draw_shown_surfaces(g, *s.ws, s.surface_count, s.surface_line_mode, true);
    set_pen_colour(g, 7);
    draw_shown_curves(g, *s.ws);
  }
  draw_part_labels_of_kind(g, options, s, label_option);
  if (options.triad_flag == 1) draw_axis_triad(g, pc.settings, g.view.view_rotation, "X", "Y", "Z");
  if (options.grid_flag > 0) {
    set_pen_colour(g, pc.settings.get_graphics_parameter(2));
    draw_reference_scale(g, {g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]},
                         {g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]});
  }
  if (rules.annotations) draw_picture_annotations(g);
  end_picture(pc);
}

namespace window_segments_detail {

// Kind 2 draws the wireframe again from the scene; kind 4 replays the stored segments, or has the
// display computed again when they do not hold all that is shown. False means that the kind is
// another one, viewport 1 was not selected, or the hook for computing is absent.
bool draw_physical_part_window(picture_context& pc, const run::picture_options& options,
                               part_window_pictures& parts) {
  graphics_state& g = pc.g;
  const int32_t kind = parts.part_picture_kind;
  if (kind != 2 && kind != 4) return false;
  if (select_viewport(g, 1) != 1) return false;
  begin_window_labels(g, 1);
  if (kind == 2) {
    const int32_t labels = redraw_label_kind(parts.draw_picture_kind) ? parts.draw_picture_kind : 0;
    draw_part_wireframe_picture(pc, options, parts.scene, parts.current_part_shown, labels, {});
  } else if (options.grid_flag > 0 || parts.part_display_item_count != 0 || parts.draw_picture_kind != 0) {
    // The grid, shown items and labels are not in the stored segments.
    if (!parts.scene.display_part_picture) return false;
    parts.scene.display_part_picture();
  } else {
    open_postscript_family_file(pc);
    draw_part_captions(g, options, "Hexforge display");
    if (options.triad_flag == 1) draw_axis_triad(g, pc.settings, g.view.view_rotation, "X", "Y", "Z");
    // A hidden current part leaves its segments unplayed, while the captions and the triad are
    // still drawn.
    if (parts.current_part_shown == 1) {
      replay_window_segments(g, pc.settings, parts.physical_frames, parts.physical_segments);
    }
    end_picture(pc);
  }
  // This runs after the picture has been ended, in all branches that drew one.
  if (parts.scene.draw_current_part) parts.scene.draw_current_part(-2);
  return true;
}

// The counterpart for viewport 2. It turns the triad by the rotation of the index window, not by
// the view's, and begins no labels. For kind 2 without an index grid the triad is all that is
// drawn.
bool draw_computational_part_window(picture_context& pc, part_window_pictures& parts) {
  graphics_state& g = pc.g;
  const int32_t kind = parts.index_picture_kind;
  if (kind != 2 && kind != 4) return false;
  if (select_viewport(g, 2) != 1) return false;
  open_postscript_family_file(pc);
  draw_axis_triad(g, pc.settings, parts.index_rotation, "I", "J", "K");
  if (kind == 4) {
    replay_window_segments(g, pc.settings, parts.computational_frames, parts.computational_segments);
  } else if (parts.scene.index_grid != nullptr) {
    set_pen_colour(g, pc.settings.get_graphics_parameter(1));
    draw_index_grid_lines(g, *parts.scene.index_grid, {});
  }
  end_picture(pc);
  if (parts.scene.draw_current_part) parts.scene.draw_current_part(-3);
  return true;
}

}  // namespace window_segments_detail

// 'p' selects the physical window and 'c' the computational one; another letter draws nothing and
// returns false, as does a window whose kind is neither 2 nor 4.
bool draw_physical_window(picture_context& pc, const run::picture_options& options, part_window_pictures& parts,
                          char window_letter) {
  using namespace window_segments_detail;
  if (window_letter == 'p') return draw_physical_part_window(pc, options, parts);
  if (window_letter == 'c') return draw_computational_part_window(pc, parts);
  return false;
}

}  // namespace hf::graphics
