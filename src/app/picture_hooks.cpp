// Fills the picture hooks of the merge phase: the draw picture of the merged
// model with the EPS and back-plane settings of the presentation commands,
// the view's extent, pans and zooms, and the shared PostScript family command;
// and the window a picture draws in.
#include "app/picture_hooks.h"

#include <array>

#include "app/window_interface_hooks.h"
#include "commands/command_sets/common_commands.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/physical_redraw.h"
#include "merge/merge_state.h"
#include "graphics/picture/window_text.h"
#include "graphics/view/picture_centring.h"
#include "graphics/view/view_commands.h"
#include "graphics/view/view_projection.h"
#include "ui/windows/window_startup.h"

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

// The phase word of the merge phase: its commands are being read.
constexpr int32_t merge_phase_word = 3;

}  // namespace

void install_picture_hooks(commands::command_context& cc, picture_layer& layer, ui::window_interface& wi) {
  graphics::graphics_state& g = layer.graphics;
  g.make_window_kind_current = [&cc, &wi, &g](int32_t kind) {
    if (!ensure_window_interface(cc, wi) || ui::activate_window_kind(wi, kind) != 1) return false;
    g.current_picture_window = wi.pictures.current_picture_window;
    return graphics::attach_current_window(g, kind);
  };
  merge::merge_picture_hooks& h = layer.hooks;
  // The view keeps its own eye distance and clip offset, which the view
  // commands scale and restore; a slice command given since the last picture
  // sets them anew.
  h.draw_picture = [&cc, &g, &layer, sliced = std::array<float, 2>{1.5f, 0.0f}](merge::merge_context& mc,
                                                                                 int32_t mode) mutable {
    layer.last_merge.emplace(mc);
    const std::array<float, 2> slice{cc.presentation.eye_offset, cc.presentation.slice_distance};
    if (slice != sliced) {
      g.view.object_distance = slice[0];
      g.view.slice_distance = slice[1];
      sliced = slice;
    }
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps_of(cc.presentation), mode};
    graphics::draw_merged_model_picture(pc, mc, mode, cc.presentation.back_plane_switch);
  };
  h.set_view_extent = [&g](const std::array<float, 3>& min, const std::array<float, 3>& max) {
    graphics::set_view_extent(g.view, min, max);
  };
  h.pan_view = [&g](merge::picture_pan direction, float t) {
    graphics::pan_view(g.view, static_cast<graphics::pan_direction>(direction), t);
  };
  h.zoom_view = [&g](float factor) { g.view.zoom_factor *= factor; };
  h.reset_view_for_run = [&g, &layer] {
    layer.last_merge.reset();
    layer.window_views = {};
    graphics::reset_view_for_run(g.view);
  };
  // A switch of picture windows keeps the view of the window left and takes
  // up the one of the window made current.
  wi.switch_live_view = [&g, &layer](int32_t from, int32_t to) {
    const auto valid = [](int32_t n) { return n >= 1 && n <= 8; };
    if (valid(from)) layer.window_views[static_cast<std::size_t>(from)] = {true, g.view, g.matrix};
    if (!valid(to) || !layer.window_views[static_cast<std::size_t>(to)].saved) return;
    g.view = layer.window_views[static_cast<std::size_t>(to)].view;
    g.matrix = layer.window_views[static_cast<std::size_t>(to)].matrix;
  };
  // The extent words of a window's view: the live view's, or the snapshot of
  // window n, which a window never left takes from the live view.
  wi.window_view_extent = [&g, &layer](int32_t n) -> ui::view_extent_words {
    if (n == 0) return {&g.view.model_extent, &g.view.model_to_view_scale};
    if (n < 1 || n > 8) return {};
    picture_layer::window_view& w = layer.window_views[static_cast<std::size_t>(n)];
    if (!w.saved) w = {true, g.view, g.matrix};
    return {&w.view.model_extent, &w.view.model_to_view_scale};
  };
  // An exposed physical window shows the merge phase's picture again: at its
  // old size with its kept texts, at a new size drawn anew.
  wi.redraw_picture_window = [&cc, &g, &layer](int32_t kind) {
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
    graphics::redraw_exposed_physical_window(g, kept, [&] {
      graphics::redraw_physical_picture(pc, mc, cc.presentation.back_plane_switch);
    });
    family = kept_family;
  };
  h.set_postscript_family = [&cc] { (void)commands::run_common_commands_a(cc, "postscri"); };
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
  cc.picture_hooks = &h;
}

}  // namespace hf::app
