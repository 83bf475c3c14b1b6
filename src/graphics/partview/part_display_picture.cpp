// The display picture of the current part: the text rectangles kept free,
// the depth pass of the part, surfaces and point-set fit, then the line pass
// (triad, part mesh, elm faces, surfaces, curves, finished outlines), labels,
// the reference grid, title and caption.
#include "graphics/partview/part_display_picture.h"

#include <algorithm>
#include <string_view>

#include "graphics/attributes/geometry_label_pictures.h"
#include "graphics/attributes/part_label_pictures.h"
#include "graphics/display/hidden_annotations.h"
#include "graphics/display/raster_rectangles.h"
#include "graphics/hidden/face_list_outlines.h"
#include "graphics/hidden/hidden_polylines.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/window_labels.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/view/view_projection.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {
namespace part_display_picture_detail {

constexpr int32_t outline_colour = 6;
constexpr int32_t text_colour = 1;

// Label options and the captions their label pictures write.
struct label_caption_row {
  int32_t option;
  // Sets the width of the strip reserved for the caption. It must equal the length of the text
  // written: if shorter, lines could run through the caption's end; if longer, picture area is
  // lost.
  int32_t caption_length;
};
constexpr label_caption_row label_caption_rows[] = {
    {47, 33},  // "Hexforge DISPLAY Defined Surfaces"
    {48, 32},  // "Hexforge Defined Surfaces Points"
    {49, 38},  // "Hexforge DISPLAY Defined Surface edges"
    {51, 31},  // "Hexforge DISPLAY Defined Curves"
    {53, 37},  // "Hexforge DISPLAY Defined Curve Points"
    {57, 22},  // "Hexforge display parts"
};
// Its 16 characters also set the reserved width for every option without a row above, including
// option 0.
constexpr std::string_view own_caption = "Hexforge display";

raster_depth_scaling scaling_of(const part_picture_state& s) {
  // These are the four values stored by scale_part_display_depth. Both passes take them from here,
  // so that surfaces and lines are compared on one depth scale.
  return {s.picture_depth_offset, s.picture_depth_scale, s.eye_depth_level, s.eye_depth_level_real};
}

// The mask of the raster as the rectangle fill reads it (32-bit words).
std::span<int32_t> mask_words(display_raster& d) {
  // The element count is passed on unchanged, so a mask element has to be 32 bits wide.
  return {reinterpret_cast<int32_t*>(d.mask.data()), d.mask.size()};
}

// Keeps the title, caption and grid legend rectangles free of the picture:
// depth 32766 hides every line there, their mask bits are cleared.
void reserve_text_rectangles(display_raster& d, bool captions, int32_t title_length, int32_t caption_length,
                             bool legend, float cw, float ch) {
  const int32_t w = d.width, h = d.height;
  const float wf = static_cast<float>(w), hf = static_cast<float>(h);
  // Each rectangle starts at the left edge. Corners are truncated to whole pixels and limited to w
  // - 1 and h - 1, since w and h themselves lie one past the last column and row.
  const auto fill = [&](float c2, float r1, float r2) {
    fill_raster_rectangle(mask_words(d), d.depth, reserved_depth_code, 0,
                          std::min(static_cast<int32_t>(c2), w - 1), static_cast<int32_t>(r1),
                          std::min(static_cast<int32_t>(r2), h - 1), 0, w, h);
  };
  if (captions) {
    // Row 0 is the top of the picture. Width is a fraction of the window, at most 1: 32 characters
    // of width 1/64 give 0.5 + 0.01, which on 1024 columns ends at column 522.
    fill(wf * std::min(1.0f, static_cast<float>(title_length) * cw + 0.01f), 0.0f, hf * ch);
    // The caption strip begins where the title's ends and runs two rows past the second text line.
    // With 640 rows and a character height of 1/64 it covers rows 10 to 22.
    fill(wf * std::min(1.0f, static_cast<float>(caption_length) * cw + 0.01f), hf * ch, 2.0f * hf * ch + 2.0f);
  }
  // The legend strip is 23 characters wide and reaches down to the last row. With 640 rows and a
  // character height of 1/64 it starts at row 593, from 640 times 0.9275.
  if (legend) fill(wf * (23.0f * cw + 0.01f), hf * (0.99f - 4.0f * ch), hf - 1.0f);
}

void draw_labels(part_picture_call& c, const part_display_input& in, const display_raster& d,
                 const raster_depth_scaling& s) {
  graphics_state& g = c.pc.g;
  const int32_t option = c.state.label_option;
  const bool caption = c.rc.pictures.caption_flag != 0;
  // Part labels work from the run context and need no geometry scene, so they are handled before
  // the scene is read.
  if (option == 57) {
    const overlay_raster r{&d, s.depth_offset, s.depth_scale, s.depth_limit, s.depth_limit_real};
    display_parts_in_part_phase(g, c.rc, r);
    return;
  }
  // Option 0 and unknown options leave here, before the label scene is read from the work space.
  if (option != 47 && option != 48 && option != 49 && option != 51 && option != 53) return;
  const geometry_label_scene scene = read_geometry_label_scene(g, c.rc.ws, in.surface_count);
  const geometry_label_frame f = geometry_label_frame_of(g, &d, &s, caption);
  if (option == 47) display_surfaces(f, scene);
  if (option == 48) display_surface_points(f, scene);
  if (option == 49) display_surface_edges(f, scene);
  if (option == 51) display_curves(f, scene);
  if (option == 53) display_curve_points(f, scene);
}

}  // namespace part_display_picture_detail

// Copies one way, from the picture state to the window words. Later changes to the state do not
// show in p until this is called again.
void take_part_window_words(const part_picture_state& s, part_window_pictures& p) {
  p.part_picture_kind = s.last_picture_kind_physical;
  p.index_picture_kind = s.last_picture_kind_computational;
  p.part_display_item_count = s.drawn_item_count;
  p.draw_picture_kind = s.label_option;
  p.current_part_shown = s.part_shown_flag;
}

// Option 51 gives 31; an option without a row gives 16, the length of the picture's own caption.
int32_t part_display_caption_length(int32_t label_option) {
  using namespace part_display_picture_detail;
  for (const label_caption_row& row : label_caption_rows) {
    if (row.option == label_option) return row.caption_length;
  }
  return static_cast<int32_t>(own_caption.size());
}

// Fills the items that come from the work space and the graphics state. The projected faces, the
// region, the raster and the pen are not set here, though the depth scaling and drawing functions
// read them, so the caller has to supply those.
void read_part_display_items(part_picture_call& call, int32_t surface_count, part_display_input& in) {
  run::run_context& rc = call.rc;
  // A negative count is taken as 0 here and for the elm faces below, so later code can treat 0 as
  // nothing to show.
  in.surface_count = std::max(surface_count, 0);
  in.elm_faces = rc.ws.array(run::ws_slot::picture_items);
  in.elm_found_count = std::max(call.st.elm_selection_count, 0);
  in.shown = read_display_shown_items(call.pc.g, rc.ws, in.surface_count);
  merged_node_columns columns = merged_node_columns_of(rc);
  in.node_x = std::move(columns.x);
  in.node_y = std::move(columns.y);
  in.node_z = std::move(columns.z);
  in.outlines = rc.ws.array(run::ws_slot::boundary_face_nodes);
  in.part_display = rc.ws.array(run::ws_slot::part_ranges);
}

// Must run before draw_part_display_picture, which reads the resulting scaling back from the
// picture state. The range r is widened by each kind of item in turn; an item left out here could
// fall outside the depths the scaling was made for.
void scale_part_display_depth(part_picture_call& call, const part_display_input& in) {
  graphics_state& g = call.pc.g;
  part_picture_state& st = call.state;
  const screen_window window;
  depth_range r;
  // The grid fills 16 values for each tick group and 8 more: 3 groups give 56. The count is
  // limited to the array's size, and a negative one becomes 0.
  const auto values = static_cast<std::size_t>(
      std::clamp(16 * g.picture.grid.tick_group_count + 8, 0, static_cast<int32_t>(g.picture.grid.z.size())));
  depth_range_of_values(std::span<const float>(g.picture.grid.z.data(), values), r);
  if (in.elm_found_count > 0) {
    depth_range_quads(in.faces.node_x, in.faces.node_y, in.faces.node_depth, in.elm_faces, in.elm_found_count,
                      window, r);
  }
  depth_range_of_part_outlines(in.node_x, in.node_y, in.node_z, in.outlines, in.part_display, g.view, g.matrix,
                               window, r);
  depth_range_shown_items(in.shown, window, r);
  // The same condition decides in draw_part_display_picture whether the part is drawn, so a hidden
  // part does not stretch the depth range. The two tests have to stay alike.
  if (in.region != nullptr && st.part_shown_flag == 1) {
    part_region_depth_range(*in.region, in.faces.node_x, in.faces.node_y, in.faces.node_depth, {}, 0, window, r);
  }
  const raster_depth_scaling s = scale_depth_range(r.minimum, r.maximum, start_eye_plane_depth);
  st.picture_depth_offset = s.depth_offset;
  st.picture_depth_scale = s.depth_scale;
  st.eye_depth_level = s.depth_limit;
  st.eye_depth_level_real = s.depth_limit_real;
}

void draw_part_display_picture(part_picture_call& call, const part_display_input& in) {
  using namespace part_display_picture_detail;
  graphics_state& g = call.pc.g;
  run::run_context& rc = call.rc;
  part_picture_state& st = call.state;
  const run::picture_options& options = rc.pictures;
  // Reset before the first early return, so a picture that is not drawn reports no items.
  st.drawn_item_count = 0;
  display_raster d = in.raster;
  // If the buffers do not fit, the depth pass, the hidden lines and the labels are left out;
  // title, caption and a plain reference scale are still drawn.
  const bool raster_ready = raster_buffers_fit(d);
  if (raster_ready) clear_raster_buffers(d);
  // Leaving here comes before the PostScript file is opened, so there is no picture to end.
  if (select_viewport(g, 1) != 1) return;

  const float cw = g.text.char_width, ch = g.text.char_height;
  const bool captions = options.caption_flag != 0;
  const bool legend = options.grid_flag > 0;
  // The limited length serves both the reserved strip and the title text, and keeps the text view
  // within the title's columns.
  const int32_t title_length = std::clamp(options.display_title_length, 0, run::picture_title_columns);
  const raster_depth_scaling s = scaling_of(st);
  const bool part_shown = st.part_shown_flag == 1 && in.region != nullptr;
  // The sum is limited before the conversion, so a huge count cannot turn negative.
  const auto shown_items =
      static_cast<int32_t>(std::min<std::size_t>(in.shown.surfaces.size() + in.shown.curves.size(), INT32_MAX));

  // Depth pass.
  if (raster_ready) {
    // The depth pass must be complete before the first line is drawn: each line is tested against
    // the buffer, and one drawn earlier would show through surfaces filled in later.
    reserve_text_rectangles(d, captions, title_length, part_display_caption_length(st.label_option), legend, cw, ch);
    if (part_shown) render_part_face_depth(*in.region, in.faces, d, s);
    fill_shown_items_depth(in.shown, d, s);
  }

  open_postscript_family_file(call.pc);
  begin_window_labels(g, 1);

  // Line pass, every line hidden by the depth buffer.
  const stretch_pen pen = in.pen.line ? in.pen : picture_pen(g);
  const display_edge_pen edge_pen{pen, [&g](int32_t colour) { set_pen_colour(g, colour); }};
  if (raster_ready) {
    if (options.triad_flag == 1) draw_axis_triad_hidden(g, rc.settings, g.view.view_rotation, "X", "Y", "Z", d);
    set_pen_colour(g, rc.settings.get_graphics_parameter(1));
    if (part_shown) render_part_face_lines(*in.region, in.faces, d, s, pen);
    if (in.elm_found_count > 0) {
      draw_face_list_outlines(in.faces.node_y, in.faces.node_x, in.faces.node_depth, in.elm_faces,
                              in.elm_found_count, d, s, pen, edge_pen.set_colour);
    }
    draw_shown_items_hidden(in.shown, edge_pen, d, s, rc.settings.get_graphics_parameter(3),
                            st.surface_interiors_off);
    // Surfaces plus curves, so 3 surfaces and 2 curves give 5. It is set before the outline call
    // below, which receives this count.
    st.drawn_item_count = shown_items;
    set_pen_colour(g, outline_colour);
    // Outline points go through the same view and matrix that scale_part_display_depth uses for
    // the outlines' depth range, so their depths fit the stored scaling.
    const chain_projector project = [&g](float x, float y, float z) {
      return project_point_to_screen(g.view, g.matrix, x, y, z, g.view.perspective_angle, g.view.zoom_factor);
    };
    draw_node_chains_hidden(pen, d, s, in.node_x, in.node_y, in.node_z, in.outlines, in.part_display, project,
                            st.drawn_item_count);
    draw_labels(call, in, d, s);
  }

  set_pen_colour(g, rc.settings.get_graphics_parameter(2));
  if (legend) {
    // The extent holds the three lower limits first and then the three upper ones.
    const std::array<float, 3> low{g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]};
    const std::array<float, 3> high{g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]};
    // The hidden grid needs the depth buffer; without usable buffers the reference scale takes its
    // place.
    if (raster_ready) {
      draw_reference_grid_hidden(g, pen, d, s, low, high);
    } else {
      draw_reference_scale(g, low, high);
    }
  }

  const float text_height = g.text.char_height;
  set_pen_colour(g, text_colour);
  if (captions) {
    // An empty title writes nothing, yet its reserved strip remains, 0.01 of the window wide.
    if (title_length > 0) {
      draw_text_at(g, 0.01f, 1.0f - text_height,
                   std::string_view(options.display_title.data(), static_cast<std::size_t>(title_length)), 0);
    }
    // With a label option set, this caption is left out, because the label pictures are given the
    // caption flag and write their own on that line.
    if (st.label_option == 0) draw_text_at(g, 0.01f, 1.0f - 2.0f * text_height, own_caption, 0);
  }
  draw_picture_annotations(g);
  // Comes last, after the annotations, because it closes the picture that the steps above were
  // drawing.
  end_picture(call.pc);
}

}  // namespace hf::graphics
