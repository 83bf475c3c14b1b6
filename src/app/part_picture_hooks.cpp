// Fills the picture commands of block and cylinder parts: the driver of the
// part pictures with the view, setting and display-list commands, the view
// set-up from the part's extent and the hidden-line picture of the physical
// window.
#include "app/part_picture_hooks.h"

#include <array>
#include <cstdint>
#include <string>

#include "geometry/surfaces/surface_view_extent.h"
#include "graphics/partview/part_display_lists.h"
#include "graphics/partview/part_display_picture.h"
#include "graphics/partview/part_picture_highlight.h"
#include "graphics/partview/part_picture_settings.h"
#include "graphics/partview/part_view_commands.h"
#include "graphics/partview/part_window_redraw.h"
#include "graphics/picture/physical_redraw.h"
#include "graphics/picture/window_text.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/view/part_region_walk.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_display_commands.h"

namespace hf::app {
namespace {

// The display picture of the physical window from the part's projected
// nodes: its items, its depth range, then the picture itself.
void draw_block_display_picture(commands::command_context& cc, graphics::part_picture_call& call,
                                graphics::display_raster& raster) {
  run::run_context& rc = call.rc;
  part::part_phase_state& st = call.st;
  const std::array<int32_t, 3>& f = st.sizes.full_index_counts;
  const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, f[0], f[1], f[2]);
  const part::attribute_reader attributes(rc.ws, st.space, st.sizes.attribute_sections);
  const graphics::attribute_region_items items(attributes);
  const graphics::part_region region{{nodes.status, f[0], f[1], f[2], st.space}, items, rc.settings.element_order};
  const part::region_display_flags flags = part::part_region_display_flags(rc.ws, st);
  graphics::part_display_input in;
  const int64_t count = int64_t{f[0]} * f[1] * f[2];
  const graphics::part_picture_state& s = call.state;
  if (count > 0 && static_cast<int64_t>(s.physical_x.size()) >= count &&
      static_cast<int64_t>(nodes.status.size()) >= count) {
    in.region = &region;
  }
  in.faces = {s.physical_y, s.physical_x, s.physical_depth, flags.faces, flags.face_column_words, flags.edges,
              flags.edge_column_words};
  in.raster = raster;
  graphics::read_part_display_items(call, cc.surface_definitions.surface_count, in);
  graphics::scale_part_display_depth(call, in);
  graphics::draw_part_display_picture(call, in);
}

}  // namespace

void install_part_picture_hooks(commands::command_context& cc, picture_layer& pictures,
                                part_highlight_layer& highlight, part_picture_layer& layer) {
  graphics::part_picture_services& s = layer.services;
  s.view_command = graphics::run_part_view_command;
  s.picture_setting = graphics::run_part_picture_setting;
  s.display_list_command = graphics::run_part_display_list_command;
  s.set_view_from_extent = graphics::set_part_view_from_extent;
  s.draw_display_picture = [&cc](graphics::part_picture_call& call, graphics::display_raster& raster) {
    draw_block_display_picture(cc, call, raster);
  };
  // The highlight of the marked region is drawn again over a fresh picture:
  // a display picture recoloured from its records, a line picture over the
  // projected points.
  highlight.line_points = &layer.state;
  s.draw_current_part = [&highlight](graphics::part_picture_call& call, int32_t code) {
    if (code == -2) highlight.physical_kind = call.state.last_picture_kind_physical;
    if (code == -3) highlight.computational_kind = call.state.last_picture_kind_computational;
    (void)graphics::draw_part_highlight(call.pc.g, call.rc, call.st, highlight, &call.state, code);
  };
  s.surface_count = [&cc] { return cc.surface_definitions.surface_count; };
  // The surface count and the surface view extent that the display lists
  // and the view set-up read.
  layer.state.surface_count = s.surface_count;
  // With no fitted surface to give the extent, the surfaces are fitted to
  // the extent of the part's picture, so that those dsd and asd show (word 2)
  // are taken into the pictures (word 1).
  layer.state.compute_surface_view_extent = [&cc, &pictures](int32_t mode) {
    geometry::surface_definition_state& st = cc.surface_definitions;
    const std::array<float, 6>& m = pictures.graphics.view.model_extent;
    if (st.view_extent.is_empty() && m[0] <= m[3] && m[1] <= m[4] && m[2] <= m[5])
      st.view_extent = {{m[0], m[1], m[2]}, {m[3], m[4], m[5]}};
    (void)geometry::compute_surface_view_extent(cc.run.ws, cc.curves_2d, st.view_extent, {1.0f, 1.0f, 1.0f},
                                                st.surface_count, mode, st.view);
    return run::extent_box{st.view_extent.low, st.view_extent.high};
  };
  s.physical_store = &highlight.physical;
  s.computational_store = &highlight.computational;

  cc.block_picture_command = [&cc, &pictures, &layer](part::part_loop_context& ctx, const std::string& keyword,
                                                      part::part_picture_words& words) {
    const commands::presentation_state& p = cc.presentation;
    graphics::picture_context pc{pictures.graphics, cc.run.io, cc.run.settings,
                                 {p.eps_binary_header, static_cast<graphics::preview_byte_order>(p.eps_order),
                                  p.eps_preview_resolution}};
    graphics::part_picture_call call{pc, cc.run, ctx.state, layer.state};
    graphics::run_part_picture_command(call, layer.services, keyword, words);
    graphics::note_part_window_pictures(call, layer.services, layer.redraw);
  };
  // An exposed window of the part shows its last picture again; the picture
  // files were written when it was drawn: a redraw writes none.
  pictures.redraw_part_window = [&cc, &pictures, &layer](int32_t kind) {
    if ((kind != graphics::physical_kind && kind != graphics::computational_kind) || !cc.part) return;
    graphics::graphics_state& g = pictures.graphics;
    const graphics::window_pane before = g.physical_pane;
    if (!g.make_window_kind_current || !g.make_window_kind_current(kind)) return;
    const bool kept = before.width() == g.physical_pane.width() && before.height() == g.physical_pane.height();
    run::postscript_picture_state& family = cc.run.settings.postscript;
    const run::postscript_picture_state kept_family = family;
    family.family_name = run::no_postscript_family();
    const commands::presentation_state& p = cc.presentation;
    graphics::picture_context pc{g, cc.run.io, cc.run.settings,
                                 {p.eps_binary_header, static_cast<graphics::preview_byte_order>(p.eps_order),
                                  p.eps_preview_resolution}};
    graphics::part_picture_call call{pc, cc.run, *cc.part, layer.state};
    if (kind == graphics::physical_kind) {
      graphics::redraw_exposed_physical_window(
          g, kept, [&] { (void)graphics::redraw_part_window(call, layer.services, layer.redraw, 'p'); });
    } else {
      (void)graphics::redraw_part_window(call, layer.services, layer.redraw, 'c');
    }
    family = kept_family;
  };
  // The computational window of a part just opened shows its whole lattice.
  // Nothing of an earlier part is drawn again in its windows.
  cc.fit_index_window = [&layer, fit = cc.fit_index_window](const part::part_phase_state& st) {
    if (fit) fit(st);
    graphics::forget_part_window_pictures(layer.state, layer.redraw);
    graphics::index_view_state& view = layer.state.index_view;
    view.index_zoom_factor = 1.0f;
    graphics::set_index_window_scale(view, st.space.reduced_index_counts);
    layer.state.index_view_recentre_pending = 0;
  };
}

}  // namespace hf::app
