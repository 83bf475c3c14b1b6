// Fills the picture hooks of the merge phase: the draw picture of the merged
// model with the EPS and back-plane settings of the presentation commands,
// the view's extent, pans and zooms, and the shared PostScript family command;
// and the window a picture draws in.
#include "app/picture_hooks.h"

#include <array>
#include <memory>
#include <cstdint>

#include "app/window_interface_hooks.h"
#include "commands/command_sets/common_commands.h"
#include "geometry/surfaces/surface_view_extent.h"
#include "graphics/display/view_driver.h"
#include "graphics/display/display_driver.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/physical_redraw.h"
#include "graphics/picture/unseen_pictures.h"
#include "merge/merge_state.h"
#include "run/settings/picture_setting_words.h"
#include "graphics/picture/window_text.h"
#include "graphics/plots/xy_plots.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/view/picture_centring.h"
#include "graphics/view/view_commands.h"
#include "graphics/view/view_projection.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/windows/window_data_areas.h"
#include "ui/windows/window_data_slots.h"
#include "ui/phase/window_startup.h"

namespace hf::app {
namespace {

graphics::eps_settings eps_of(const commands::presentation_state& p) {
  return {p.eps_binary_header, static_cast<graphics::preview_byte_order>(p.eps_order), p.eps_preview_resolution};
}

// Without windows on the screen the interface is started once, headless, so
// that pictures draw into the in-memory windows as they would on the screen.
bool ensure_window_interface(commands::command_context& cc, ui::window_interface& wi) {
  if (wi.windows_exist) return true;
  if (cc.run.io.windows_enabled != 0) return false;
  start_window_interface_for_process(wi, 0);
  return true;
}

// The phase words of the part and merge phases: their commands are being read.
constexpr int32_t part_phase_word = 2;
constexpr int32_t merge_phase_word = 3;

// The view words of the picture parameter table; the rotation's nine words
// are the same in both (R by columns is the view rotation by rows).
merge::picture_view_words view_words_of(const graphics::physical_view_state& v) {
  return {v.view_rotation, v.shift_mode, v.perspective_angle, v.zoom_factor, v.axis_scales,
          v.rotation_centre, v.fixed_centre, v.centre_moved_flag};
}

void store_view_words(graphics::physical_view_state& v, const merge::picture_view_words& w) {
  v.view_rotation = w.rotation;
  v.shift_mode = w.fix_flag;
  v.perspective_angle = w.perspective;
  v.zoom_factor = w.zoom;
  v.axis_scales = w.axis_scales;
  v.rotation_centre = w.centre;
  v.fixed_centre = w.fixed_centre;
  v.centre_moved_flag = w.recentre_flag;
}

merge::picture_lighting_words lighting_words_of(const graphics::lighting_parameters& l) {
  return {l.light_direction, l.light_colour, l.specular_colour, l.specular_constant,
          l.ambient_constant, l.diffuse_constant, l.specular_power};
}

void apply_lighting(graphics::render_state& rs, merge::lighting_setter setter, const std::array<float, 3>& v,
                    int32_t number) {
  switch (setter) {
    case merge::lighting_setter::light_direction:
      graphics::set_light_direction(rs, v[0], v[1], v[2], number);
      break;
    case merge::lighting_setter::light_colour:
      graphics::set_light_colour(rs, v[0], v[1], v[2], number);
      break;
    case merge::lighting_setter::specular_colour:
      graphics::set_specular_colour(rs, v[0], v[1], v[2]);
      break;
    case merge::lighting_setter::specular_constant:
      graphics::set_specular_constant(rs, v[0]);
      break;
    case merge::lighting_setter::ambient_constant:
      graphics::set_ambient_constant(rs, v[0]);
      break;
    case merge::lighting_setter::light_intensity:
      graphics::set_light_intensity(rs, v[0]);
      break;
    case merge::lighting_setter::specular_power:
      graphics::set_specular_power(rs, number);
      break;
  }
}

// The view picture keeps its image in the current window's picture data.
graphics::view_picture_services view_services_of(commands::command_context& cc, ui::window_interface& wi) {
  graphics::view_picture_services s;
  s.window_record = [&cc, &wi](int64_t words) -> std::span<int32_t> {
    if (!wi.windows_exist) return {};
    ui::window_data_context c{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
    if (words > 0 && words <= INT32_MAX && ui::picture_data_capacity(c) < words) {
      ui::reserve_picture_data(c, static_cast<int32_t>(words));
    }
    const int64_t have = ui::picture_data_capacity(c);
    return cc.run.ws.word_range(ui::picture_data_offset(c), have);
  };
  return s;
}

// The boundary planes of the run for the condition pictures.
void wire_condition_tables(commands::command_context& cc, merge::merge_context& mc) {
  mc.phase.condition_tables.boundary_plane = [&cc](int32_t p) -> const solver::boundary_plane* {
    return p >= 1 && p <= solver::max_boundary_planes ? &cc.boundary_planes.planes[static_cast<std::size_t>(p - 1)]
                                                      : nullptr;
  };
  mc.phase.condition_tables.plane_count = [&cc] { return cc.boundary_planes.highest; };
}

}  // namespace

void install_picture_hooks(commands::command_context& cc, picture_layer& layer, ui::window_interface& wi) {
  graphics::graphics_state& g = layer.graphics;
  g.make_window_kind_current = [&cc, &wi, &g](int32_t kind) {
    if (!ensure_window_interface(cc, wi) || ui::activate_window_kind(wi, kind) != 1) return false;
    g.current_picture_window = wi.pictures.current_picture_window;
    // The curve window's plotting area, as its layout gives it.
    const ui::curve_window_layout& curve_window = wi.curve_window;
    if (kind == ui::curve_window_kind && curve_window.has_viewport) {
      graphics::define_viewport(g, curve_window.viewport_x1, curve_window.viewport_x2, curve_window.viewport_y1,
                                curve_window.viewport_y2, commands::curve_window_viewport, ui::curve_window_kind);
    }
    return graphics::attach_current_window(g, kind);
  };
  // The display picture's raster store lives in part 1 of the merge-phase
  // group of the current window's data slot, grown when the raster grew.
  g.current_raster_store = [&cc, &wi](int64_t words) -> std::span<int32_t> {
    if (words <= 0 || words > INT32_MAX - 2) return {};
    ui::window_data_context c{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
    if (ui::picture_data_capacity(c) < words) ui::reserve_picture_data(c, static_cast<int32_t>(words));
    if (ui::picture_data_capacity(c) < words) return {};
    const run::ws_slot slot = static_cast<run::ws_slot>(ui::current_window_data_slot(c));
    const int64_t start = ui::picture_data_offset(c) - cc.run.ws.get_ws_array_offset(slot);
    std::span<int32_t> a = cc.run.ws.array(slot);
    if (start < 0 || start + words > static_cast<int64_t>(a.size())) return {};
    return a.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(words));
  };
  // The picture commands of plate and disk parts draw in the physical window.
  cc.plate_picture_command = [&cc, &g, &layer](part::part_loop_context& ctx, const std::string& keyword,
                                               int32_t preview_request) {
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps_of(cc.presentation)};
    graphics::plate_picture_call call{.pc = pc,
                                      .rc = cc.run,
                                      .st = ctx.state,
                                      .settings = layer.plate_pictures,
                                      .preview = {},
                                      .coordinate_kind = ctx.coordinate_kind,
                                      .insertion_direction = &ctx.insertion_direction,
                                      .set_postscript_family = [&cc] {
                                        (void)commands::run_common_commands_a(cc, "postscri");
                                      }};
    call.preview.expressions = &cc.expressions;
    graphics::run_2d_picture_command(call, keyword, preview_request, ctx.state.index_picture_state, 0);
  };
  merge::merge_picture_hooks& h = layer.hooks;
  // The view keeps its own eye distance and clip offset: slice writes them
  // (set_view_distances below), the view commands scale and restore them.
  h.draw_picture = [&cc, &g, &layer, &wi](merge::merge_context& mc, int32_t mode) {
    layer.last_merge.emplace(mc);
    wire_condition_tables(cc, mc);
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps_of(cc.presentation), mode};
    if (cc.part) pc.joints = &cc.part->records.joints;
    if (mode == 6) {
      graphics::view_physical_picture(pc, mc, view_services_of(cc, wi), 0, cc.presentation.back_plane_switch);
      return;
    }
    const auto draw = [&] {
      graphics::draw_merged_model_picture(pc, mc, mode, cc.presentation.back_plane_switch);
      if (mode == 4) graphics::display_physical_picture(pc, mc, cc.presentation.back_plane_switch);
    };
    if (mode != 1 && mode != 5) {
      draw();
      return;
    }
    // Without a screen and a file the draw picture is painted only when its
    // pixels are needed, from the merge phase's model: a picture still owed
    // once the phase is over stays unpainted, as its model is gone with it.
    (void)graphics::draw_picture_unpainted_when_unseen(
        g, cc.run.settings, graphics::physical_kind, draw,
        [&cc, &layer, &wi, mode, backplane = cc.presentation.back_plane_switch](graphics::graphics_state& start) {
          if (!layer.last_merge || cc.run.io.phase_word != merge_phase_word) return;
          const int32_t kept_window_id = wi.registry.current_kind_window_id;
          // Its messages were given when the picture was drawn.
          const auto kept_messages = cc.run.io.messages;
          cc.run.io.messages.quiet_flag = 1;
          graphics::picture_context owed{start, cc.run.io, cc.run.settings, eps_of(cc.presentation), mode};
          if (cc.part) owed.joints = &cc.part->records.joints;
          graphics::draw_merged_model_picture(owed, *layer.last_merge, mode, backplane);
          cc.run.io.messages = kept_messages;
          wi.registry.current_kind_window_id = kept_window_id;
        });
  };
  h.set_view_extent = [&g](const std::array<float, 3>& min, const std::array<float, 3>& max) {
    graphics::set_view_extent(g.view, min, max);
  };
  h.pan_view = [&g](merge::picture_pan direction, float t) {
    return graphics::pan_view(g.view, static_cast<graphics::pan_direction>(direction), t);
  };
  h.zoom_view = [&g](float factor) { return run::zoom_within_limits(g.view.zoom_factor, factor, g.view.zoom_factor); };
  h.reset_view_for_run = [&g, &layer] {
    layer.last_merge.reset();
    layer.window_views = {};
    graphics::reset_view_for_run(g.view);
  };
  // The render popup sets up the render state, asks the Grid Lines switch
  // and records what it changes in the command history.
  graphics::render_popup_services& popup = g.popup_services;
  popup.init_render_state = [&g](int32_t mode) { graphics::init_render_state(g.render, mode); };
  popup.software_graphics_flag = [&g](int32_t request) { return graphics::software_graphics_flag(g.render, request); };
  popup.append_history_text = [&wi](std::string_view text, int reset, int line_feed, int group) {
    ui::append_history_text(wi, text, reset, line_feed, group);
  };
  // What a picture window keeps of the live view and lighting.
  const auto live_snapshot = [&g]() -> picture_layer::window_view {
    return {true, g.view, g.matrix, g.render.lighting, g.render.software_graphics_switch, g.render.initialised != 0};
  };
  // A switch of picture windows keeps the view and lighting of the window
  // left and takes up those of the window made current; the render state is
  // then fitted to that window.
  wi.switch_live_view = [&g, &layer, live_snapshot](int32_t from, int32_t to) {
    const auto valid = [](int32_t n) { return n >= 1 && n <= 8; };
    if (valid(from)) layer.window_views[static_cast<std::size_t>(from)] = live_snapshot();
    if (valid(to) && layer.window_views[static_cast<std::size_t>(to)].saved) {
      const picture_layer::window_view& w = layer.window_views[static_cast<std::size_t>(to)];
      g.view = w.view;
      g.matrix = w.matrix;
      if (w.lighting_fitted) g.render.lighting = w.lighting;
      g.render.software_graphics_switch = w.software_graphics_switch;
    }
    graphics::init_render_state(g.render, 0);
  };
  wi.save_live_view_into = [&layer, live_snapshot](int32_t n, const ui::view_rotation* keep) {
    if (n < 1 || n > 8) return;
    picture_layer::window_view& w = layer.window_views[static_cast<std::size_t>(n)];
    w = live_snapshot();
    // The stored words of a rotation are the view rotation's, row by row.
    if (keep != nullptr) {
      for (std::size_t k = 0; k < 9; ++k) w.view.view_rotation[k] = static_cast<float>((*keep)[k]);
    }
  };
  wi.copy_window_data_from = [&cc, &wi](int32_t source) {
    if (source < 1 || source > ui::picture_window_count) return;
    ui::window_data_context c{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
    ui::copy_window_data(c, source, wi.interface_phase_word);
  };
  // The extent words of a window's view: the live view's, or the snapshot of
  // window n, which a window never left takes from the live view.
  wi.window_view_extent = [&g, &layer, live_snapshot](int32_t n) -> ui::view_extent_words {
    if (n == 0) return {&g.view.model_extent, &g.view.model_to_view_scale};
    if (n < 1 || n > 8) return {};
    picture_layer::window_view& w = layer.window_views[static_cast<std::size_t>(n)];
    if (!w.saved) w = live_snapshot();
    return {&w.view.model_extent, &w.view.model_to_view_scale};
  };
  // An exposed physical window shows the merge phase's picture again: at its
  // old size with its kept texts, at a new size drawn anew.
  wi.redraw_picture_window = [&cc, &g, &layer, &wi](int32_t kind) {
    // The curve window repeats its last plot; the picture files were
    // written when the plot was drawn: a redraw writes none.
    if (kind == ui::curve_window_kind) {
      run::postscript_picture_state& family = cc.run.settings.postscript;
      const run::postscript_picture_state kept_family = family;
      family.family_name = run::no_postscript_family();
      commands::redraw_curve_window(cc, cc.curve_window);
      family = kept_family;
      return;
    }
    if (cc.run.io.phase_word == part_phase_word) {
      if (layer.redraw_part_window) layer.redraw_part_window(kind);
      return;
    }
    if (kind != graphics::physical_kind || !layer.last_merge || cc.run.io.phase_word != merge_phase_word) return;
    const graphics::window_pane before = g.physical_pane;
    if (!g.make_window_kind_current || !g.make_window_kind_current(kind)) return;
    const bool kept = before.width() == g.physical_pane.width() && before.height() == g.physical_pane.height();
    merge::merge_context& mc = *layer.last_merge;
    // The picture files were written when the picture was drawn: a redraw
    // writes none.
    run::postscript_picture_state& family = cc.run.settings.postscript;
    const run::postscript_picture_state kept_family = family;
    family.family_name = run::no_postscript_family();
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps_of(cc.presentation), mc.phase.display_mode_word};
    if (cc.part) pc.joints = &cc.part->records.joints;
    graphics::redraw_exposed_physical_window(g, kept, [&] {
      graphics::redraw_physical_picture(pc, mc, cc.presentation.back_plane_switch, view_services_of(cc, wi));
    });
    family = kept_family;
  };
  h.set_postscript_family = [&cc] { (void)commands::run_common_commands_a(cc, "postscri"); };
  // The surfaces the merge phase has just shown get display grids fitted to
  // the extent of the surface pictures.
  h.fit_shown_surface_grids = [&cc] {
    geometry::surface_definition_state& st = cc.surface_definitions;
    (void)geometry::compute_surface_view_extent(cc.run.ws, cc.curves_2d, st.view_extent, {1.0f, 1.0f, 1.0f},
                                                st.surface_count, 0, st.view);
  };
  // With no fitted surface to give the extent, the grids are fitted to the
  // extent of the model picture, so that the surfaces dsd and asd show are
  // drawn.
  h.fit_shown_surface_grids = [&cc, &g, fit = std::move(h.fit_shown_surface_grids)] {
    geometry::surface_view_box& box = cc.surface_definitions.view_extent;
    const std::array<float, 6>& m = g.view.model_extent;
    if (box.is_empty() && m[0] <= m[3] && m[1] <= m[4] && m[2] <= m[5]) box = {{m[0], m[1], m[2]}, {m[3], m[4], m[5]}};
    fit();
  };
  // The plots of the curve window: viewport 4, then the next file of the
  // PostScript family; a picture that no plot ends is ended empty.
  commands::curve_window_services& curves = cc.curve_window.services;
  curves.select_viewport = [&g](int viewport) { return graphics::select_viewport(g, viewport) != 0; };
  curves.open_postscript_family_file = [&cc, &g] {
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps_of(cc.presentation)};
    graphics::open_postscript_family_file(pc);
  };
  curves.end_picture = [&cc, &g] {
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps_of(cc.presentation)};
    graphics::end_picture(pc);
  };
  // The plot routines share one plot state (label cells, the last
  // distribution asked for); each ends the picture it draws.
  auto plots = std::make_shared<graphics::xy_plot_state>();
  const auto plot = [&cc, &g, plots](run::run_context& rc, const auto& draw) {
    graphics::picture_context pc{g, rc.io, rc.settings, eps_of(cc.presentation)};
    const commands::curve_window_services& s = cc.curve_window.services;
    graphics::xy_plot_call call{pc, rc.ws, *plots, s.plot_options ? s.plot_options() : nullptr};
    draw(call);
  };
  curves.plot_load_curve = [&cc, plot](run::run_context& rc, run::ws_slot, run::ws_slot, int32_t n) {
    plot(rc, [&](graphics::xy_plot_call& call) {
      graphics::plot_load_curve(call, n, cc.model_data.counts.load_curve_count);
    });
  };
  curves.plot_2d_curve_range = [plot](run::run_context& rc, int32_t first, int32_t last) {
    plot(rc, [&](graphics::xy_plot_call& call) { graphics::plot_2d_curve_range(call, 0.0f, 0.0f, 0.0f, first, last); });
  };
  curves.plot_2d_curve_list = [plot](run::run_context& rc, std::span<const int32_t> list) {
    plot(rc, [&](graphics::xy_plot_call& call) { graphics::plot_2d_curve_list(call, list); });
  };
  cc.definitions.services.plot_nodal_distribution = [&cc, plot](run::run_context& rc, int32_t n, int32_t m) {
    plot(rc, [&](graphics::xy_plot_call& call) {
      graphics::plot_node_distribution(call, n, m, cc.definitions.counts.nodal_distribution_count);
    });
  };
  // slice writes the distances of the physical view.
  cc.presentation.set_view_distances = [&g](float eye_offset, float slice_distance) {
    g.view.object_distance = eye_offset;
    g.view.slice_distance = slice_distance;
  };
  // The annotation commands write the table the pictures draw.
  cc.annotations.table = &g.annotations;
  h.get_view_words = [&g] { return view_words_of(g.view); };
  h.set_view_words = [&g](const merge::picture_view_words& w) { store_view_words(g.view, w); };
  h.get_lighting = [&g] { return lighting_words_of(g.render.lighting); };
  h.set_lighting = [&g](merge::lighting_setter setter, const std::array<float, 3>& v, int32_t number) {
    apply_lighting(g.render, setter, v, number);
  };
  h.set_picture_option = [&cc](merge::merge_context& mc) {
    commands::set_merge_picture_option(cc, mc.phase.picture_settings);
  };
  h.scale_view = [&g](int32_t axis, float factor) { graphics::scale_view(g.view, axis, factor); };
  h.rotate_view = [&g](merge::merge_context& mc, int32_t axis, float degrees) {
    graphics::rotate_view_recentred(g, mc, axis, degrees);
  };
  h.set_rotation_centre = [&g](int32_t axis, float value) {
    if (axis >= 0 && axis < 3) g.view.rotation_centre[static_cast<std::size_t>(axis)] = value;
  };
  h.fix_view = [&g] { graphics::fix_view(g.view); };
  h.unfix_view = [&g] { graphics::unfix_view(g.view); };
  h.restore_view = [&g] { return graphics::restore_view(g.view); };
  h.centre_picture = [&g](merge::merge_context& mc) { return graphics::centre_picture(g, mc); };
  h.set_view_frame = [&g](const merge::saved_view& v) {
    graphics::set_view_frame(g.view, v.rotation, v.centre, v.zoom, v.perspective);
  };
  // A larger raster: the current window's raster store is made to hold the
  // buffer words, and area 1 of both data groups is made afresh at that
  // size (a kept view image is gone with it: the next redraw renders anew).
  h.fit_window_rasters = [&cc, &wi](int32_t words) {
    ui::window_data_context c{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
    if (ui::picture_data_capacity(c) < words) ui::reserve_picture_data(c, words);
    for (int32_t group : {1, 2}) (void)ui::restore_window_data(c, 1, words, group);
  };
  cc.picture_hooks = &h;
}

}  // namespace hf::app
