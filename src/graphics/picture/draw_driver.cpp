// Draw driver and mesh lines of the merged model's line picture.
#include "graphics/picture/draw_driver.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "graphics/attributes/draw_item_pictures.h"
#include "graphics/display/display_item_dispatch.h"
#include "graphics/display/point_set_fit_pictures.h"
#include "graphics/picture/exploded_mesh_lines.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/shown_surface_lines.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/exploded_elements_view.h"
#include "graphics/view/reference_grid.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/utilities/word_arrays.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Draws the merged model as a line picture in display modes 1 and 5. draw_merged_model_picture
// runs build_reference_grid first and then takes the projected columns from g.picture, so nothing
// may read them earlier. The mesh passes share one mesh_line_tables: a record passes shown_code,
// its node numbers go through the node map to projected points, and segments join those points.
// The exploded item uses the same record tables but has its nodes projected by its own passes.
// Scale, triad, item picture and annotations follow the mesh, and end_picture closes the picture.
constexpr int32_t picture_item_exploded = 36;

// The default value stands for a node that cannot be drawn: exists is false, so the front test in
// draw_mesh_lines rejects it whatever its depth.
struct projected {
  float u = 0, v = 0, w = far_depth;
  bool exists = false;
};

// Two look-ups, both counted from 1: with node_map[6] = 4, node 7 reads u[3], v[3] and w[3].
// Either number out of range gives the default point. The tests for values below 1 come before the
// casts, because a negative number would turn into a huge index.
projected node_point(const mesh_line_tables& t, int32_t node) {
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return {};
  const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
  if (k < 1 || static_cast<std::size_t>(k) > t.u.size() || static_cast<std::size_t>(k) > t.v.size() ||
      static_cast<std::size_t>(k) > t.w.size()) {
    return {};
  }
  const auto s = static_cast<std::size_t>(k - 1);
  return {t.u[s], t.v[s], t.w[s], true};
}

void segment(graphics_state& g, const projected& a, const projected& b) { draw_clipped_segment(g, a.u, a.v, b.u, b.v); }

}  // namespace

// Material and part numbers and the word positions count from 1, hence the two kinds of -1 in the
// indices. For a number below 1 the index wraps, which does no harm because the range test returns
// -1 before either table is read. With switches 2 and 1 the result is 0 when both_one is set and 1
// otherwise. The passes compare with 1, so -1 skips a record just as 0 does.
int32_t shown_code(const mesh_line_tables& t, int32_t packed, bool both_one) {
  const int32_t material = merge::packed_material(packed);
  const int32_t part = merge::packed_part(packed);
  const std::size_t m_at = static_cast<std::size_t>(material - 1) * run::material_header_words + run::material_display_word - 1;
  const std::size_t p_at = static_cast<std::size_t>(part - 1) * run::part_range_words + run::part_display_word - 1;
  if (material < 1 || part < 1 || m_at >= t.material_headers.size() || p_at >= t.part_ranges.size()) return -1;
  const int32_t ms = t.material_headers[m_at], ps = t.part_ranges[p_at];
  return both_one ? (ms == 1 && ps == 1) : (ms != 0 && ps != 0);
}

// Compares the two products of the cross product at the second corner. For (0,0), (1,0), (1,1),
// which runs counter-clockwise, away is -1 and toward is 0, so the face is facing; with the last
// two corners swapped away is 1 and it is turned away. Three points on one line, or two equal
// ones, give edge_on.
face_side solid_face_side(float u1, float v1, float u2, float v2, float u3, float v3) {
  const float away = (u1 - u2) * (v3 - v2), toward = (u3 - u2) * (v1 - v2);
  if (away > toward) return face_side::turned_away;
  return away < toward ? face_side::facing : face_side::edge_on;
}

// Corners 5,5,6,7 become 5,6,7,5 and 5,6,6,7 become 6,7,5,6; the cyclic order stays. A pair
// already at the end, as in 5,6,7,7, needs no move. Without this a repeated corner among the first
// three would make solid_face_side answer edge_on, and the back-face test would never drop that
// triangle.
std::array<int32_t, 4> face_record_corners(std::span<const int32_t> f) {
  std::array<int32_t, 4> n{f[0], f[1], f[2], f[3]};
  if (n[0] == n[1]) {
    n = {n[0], n[2], n[3], n[0]};
  } else if (n[1] == n[2]) {
    n = {n[2], n[3], n[0], n[1]};
  }
  return n;
}

// n3d, n2d and n1d are end positions in one table, not separate counts: with 10, 14 and 17 the
// solids are records 1 to 10, the shells 11 to 14 and the beams 15 to 17.
void draw_mesh_lines(graphics_state& g, const run::common_settings& settings, const mesh_line_tables& t,
                     int32_t backface) {
  const auto record = [&](int32_t r) { return t.faces.subspan(static_cast<std::size_t>(r - 1) * 6, 6); };
  // Whole records the table really holds; each loop stops here even if the counts run further, so
  // record never cuts a span past the end.
  const int32_t available = static_cast<int32_t>(t.faces.size() / 6);
  const auto front = [&](const projected& p) { return p.exists && p.w < t.front_clip_depth; };
  if (t.kinds[2]) {
    for (int32_t r = 1; r <= std::min(t.n3d, available); ++r) {
      const auto f = record(r);
      // Solid faces need both switches to be exactly 1, while the shells and beams below accept
      // any non-zero value.
      if (shown_code(t, f[4], true) != 1) continue;
      const std::array<int32_t, 4> n = face_record_corners(f);
      std::array<projected, 4> p;
      bool all_front = true;
      for (std::size_t c = 0; c < 4; ++c) {
        p[c] = node_point(t, n[c]);
        all_front = all_front && front(p[c]);
      }
      if (!all_front) continue;
      if (backface == 0 && solid_face_side(p[0].u, p[0].v, p[1].u, p[1].v, p[2].u, p[2].v) == face_side::turned_away) {
        continue;
      }
      // The modulo closes the outline. For a triangle such as 5,6,7,5 the fourth segment runs from
      // node 5 to itself and adds nothing.
      for (std::size_t c = 0; c < 4; ++c) segment(g, p[c], p[(c + 1) % 4]);
    }
  }
  if (t.kinds[1]) {
    for (int32_t r = t.n3d + 1; r <= std::min(t.n2d, available); ++r) {
      const auto f = record(r);
      if (shown_code(t, f[4], false) != 1) continue;
      const projected p1 = node_point(t, f[0]), p2 = node_point(t, f[1]);
      // Each further corner is tested just before the edge that needs it, so an outline stops at
      // the first node that is absent or not in front, and the edges already drawn stay. The
      // closing edge is drawn only along with the fourth corner.
      if (f[0] <= 0 || f[1] <= 0 || !front(p1) || !front(p2)) continue;
      segment(g, p1, p2);
      const projected p3 = node_point(t, f[2]);
      if (f[2] <= 0 || !front(p3)) continue;
      segment(g, p2, p3);
      const projected p4 = node_point(t, f[3]);
      if (f[3] <= 0 || !front(p4)) continue;
      segment(g, p3, p4);
      segment(g, p4, p1);
    }
  }
  // Tested here so that the pen changes only when there are beam records; the mesh colour is put
  // back after the loop.
  if (t.kinds[0] && t.n1d > t.n2d) {
    set_pen_colour(g, 5);
    for (int32_t r = t.n2d + 1; r <= std::min(t.n1d, available); ++r) {
      const auto f = record(r);
      if (shown_code(t, f[4], false) != 1) continue;
      const projected p1 = node_point(t, f[0]), p2 = node_point(t, f[1]);
      if (front(p1) && front(p2)) segment(g, p1, p2);
    }
    set_pen_colour(g, settings.get_graphics_parameter(1));
  }
}

void draw_quadratic_mesh_lines(graphics_state& g, const mesh_line_tables& t) {
  const int32_t available = static_cast<int32_t>(t.quadratic_faces.size() / 10);
  // Positions in the record, counted from 1. Neighbouring triples share an end, so together they
  // form the closed ring 8-1-2 to 6-7-8. A node that fails the depth test removes only the triples
  // that hold it: position 1 costs one triple, position 2 costs two.
  constexpr int triples[4][3] = {{8, 1, 2}, {2, 3, 4}, {4, 5, 6}, {6, 7, 8}};
  const auto pass = [&](int32_t first, int32_t last) {
    for (int32_t r = first; r <= std::min(last, available); ++r) {
      const auto f = t.quadratic_faces.subspan(static_cast<std::size_t>(r - 1) * 10, 10);
      // Words 0 to 7 hold the nodes, so the packed material and part word is at index 8 here, not
      // 4 as in the linear records.
      if (shown_code(t, f[8], false) != 1) continue;
      for (const auto& tr : triples) {
        std::array<projected, 3> p;
        bool ok = true;
        for (std::size_t i = 0; i < 3; ++i) {
          p[i] = node_point(t, f[static_cast<std::size_t>(tr[i] - 1)]);
          ok = ok && p[i].exists && p[i].w < t.front_clip_depth;
        }
        if (!ok) continue;
        segment(g, p[0], p[1]);
        segment(g, p[1], p[2]);
      }
    }
  };
  if (t.kinds[5]) pass(1, t.quadratic_3d);
  if (t.kinds[4]) pass(t.quadratic_3d + 1, t.quadratic_2d);
}

// The tables are views of work-space arrays, so they hold only as long as those arrays stay in
// place. Until the caller sets u, v and w they are empty, and node_point then rejects every node.
mesh_line_tables mesh_tables_of(merge::merge_context& mc, std::span<const int32_t> merged) {
  run::run_context& rc = mc.rc;
  mesh_line_tables t;
  t.faces = rc.ws.array(run::ws_slot::merge_face_table);
  t.n3d = mc.faces.solid_face_count;
  t.n2d = mc.faces.face_record_count;
  t.n1d = mc.faces.line_record_count;
  t.quadratic_faces = rc.ws.array(run::ws_slot::merge_quadratic_face_table);
  t.quadratic_3d = mc.faces.quadratic_shell_offset;
  t.quadratic_2d = mc.faces.quadratic_record_count;
  t.node_map = merged;
  t.material_headers = rc.ws.array(run::ws_slot::material_headers);
  t.part_ranges = rc.ws.array(run::ws_slot::part_ranges);
  for (int k = 0; k < merge::element_kind_count; ++k)
    t.kinds[static_cast<std::size_t>(k)] = mc.display.shows(static_cast<merge::element_kind>(k));
  return t;
}

// Coordinates are copied into new columns, but merged is only a view into the node table. The
// table counts nodes from 1, hence n + 1. With no nodes the block is not asked for and merged
// stays empty.
merged_node_columns merged_node_columns_of(run::run_context& rc) {
  const merge::node_table_view nodes = merge::global_node_table(rc);
  const auto count = static_cast<std::size_t>(nodes.node_count);
  merged_node_columns c{std::vector<float>(count), std::vector<float>(count), std::vector<float>(count), {}};
  for (std::size_t n = 0; n < count; ++n) {
    c.x[n] = nodes.x(static_cast<int64_t>(n) + 1);
    c.y[n] = nodes.y(static_cast<int64_t>(n) + 1);
    c.z[n] = nodes.z(static_cast<int64_t>(n) + 1);
  }
  if (count > 0) c.merged = nodes.block(3);
  return c;
}

void draw_merged_model_picture(picture_context& pc, merge::merge_context& mc, int32_t mode, int32_t backplane_switch) {
  if (mode != 1 && mode != 5) return;
  graphics_state& g = pc.g;
  run::run_context& rc = mc.rc;
  const auto [x, y, z, merged] = merged_node_columns_of(rc);
  build_reference_grid(g.view, g.matrix, g.picture, x, y, z, merged);
  const std::size_t count = x.size();

  // Without a viewport the function leaves before labels, display mode or the PostScript file are
  // touched, so end_picture is not called either.
  if (select_viewport(g, 1) == 0) {
    run::write_message(rc.io, " error - cannot open physical window for graphics");
    return;
  }
  begin_window_labels(g, 1);
  // The result is kept because it decides twice below: only at 0 are the title and caption
  // written, and otherwise an item picture that needs texts is left out.
  const int32_t suppressed = set_text_suppressed(g, 0);
  pc.display_mode = mode;
  open_postscript_family_file(pc);
  const float ch = g.text.char_height;
  const int32_t item = mc.phase.picture.merge_picture_code;
  const run::picture_options& options = rc.pictures;
  if (options.caption_flag != 0) {
    set_pen_colour(g, 1);
    if (suppressed == 0) {
      // The clamp keeps the length usable: -3 becomes 0, which leaves an empty title that is not
      // drawn, and 95 becomes 80.
      const std::string_view title(options.display_title.data(),
                                   static_cast<std::size_t>(std::clamp(options.display_title_length, 0, 80)));
      if (!title.empty()) draw_text_at(g, 0.01f, 1.0f - ch, title, 0);
      if (item == 0) draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, "Hexforge Draw", 0);
    }
  }
  set_pen_colour(g, rc.settings.get_graphics_parameter(1));

  if (item != picture_item_exploded) {
    mesh_line_tables t = mesh_tables_of(mc, merged);
    t.u = g.picture.u;
    t.v = g.picture.v;
    t.w = g.picture.w;
    t.front_clip_depth = g.picture.front_clip_depth;
    // Mode 5 passes 1, so no face is dropped for its direction; mode 1 drops the faces turned away
    // when the switch is 0.
    draw_mesh_lines(g, rc.settings, t, mode == 1 ? backplane_switch : 1);
    if (t.quadratic_2d > 0) {
      set_pen_colour(g, rc.settings.get_graphics_parameter(1));
      draw_quadratic_mesh_lines(g, t);
    }
  } else {
    // The exploded passes take the coordinates in merged order: merged node
    // k at the first node that merged into it.
    const first_node_coordinates m = merged_order_coordinates(x, y, z, merged, count);
    // u, v and w stay empty here on purpose: the exploded passes project each node after moving
    // it. The spans in e view the columns of m, so m must live until both passes are done.
    mesh_line_tables t = mesh_tables_of(mc, merged);
    t.front_clip_depth = g.picture.front_clip_depth;
    exploded_tables e{m.x, m.y, m.z, mc.phase.picture.explode_scale, rc.ws.array(run::ws_slot::part_values),
                      rc.ws.array(run::ws_slot::material_properties), &g.view, &g.matrix};
    draw_exploded_mesh_lines(g, t, e, mode == 1 ? backplane_switch : 1);
    if (t.quadratic_2d > 0) {
      set_pen_colour(g, rc.settings.get_graphics_parameter(1));
      draw_exploded_quadratic_mesh_lines(g, t, e);
    }
  }
  draw_point_set_fit(g, point_set_fit_scene_of(g, rc.ws));
  set_pen_colour(g, rc.settings.get_graphics_parameter(3));
  // The hook may be unset; the count passed on is then 0.
  const auto& surface_count = mc.display.services.surface_count;
  draw_shown_surfaces(g, rc.ws, surface_count ? surface_count() : 0,
                      mc.phase.picture_settings.surface_interiors_flag, true);
  set_pen_colour(g, 7);
  draw_shown_curves(g, rc.ws);
  if (options.triad_flag == 1) draw_axis_triad(g, rc.settings, g.view.view_rotation, "X", "Y", "Z");
  if (options.grid_flag > 0) {
    set_pen_colour(g, rc.settings.get_graphics_parameter(2));
    draw_reference_scale(g, {g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]},
                         {g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]});
  }
  // The kind of model data of the picture item word, in the marker colour.
  set_pen_colour(g, rc.settings.get_graphics_parameter(3));
  if (suppressed == 0 || !draw_item_needs_texts(item)) {
    // Inside this block the array's name hides the point type projected declared above.
    std::array<float, 60> projected{};
    draw_item_call call;
    call.item = item;
    call.mode = mode;
    call.backplane_switch = backplane_switch;
    call.marked_points = project_marked_item_points(marked_item_point_count(item),
                                                    mc.phase.labels.element_node_coordinates, g.view, g.matrix,
                                                    projected);
    call.model = &mc;
    call.joints = pc.joints;
    draw_item_picture(g, call);
  }
  set_pen_colour(g, rc.settings.get_graphics_parameter(3));
  draw_picture_annotations(g);
  end_picture(pc);
}

}  // namespace hf::graphics
