// The state words of the part-phase pictures of block and cylinder parts:
// which windows the commands act on, the pending redraw, the kinds last
// drawn, the computational window's view and the settings that only the
// part pictures read. One instance lives for the run (app/ owns it); the
// views of the physical window, the title, caption, grid and triad
// switches, the colours, the line thickness and the PostScript family are
// shared with the merge phase and live in graphics_state, run::picture_options
// and run::common_settings.
//
// Where the words live:
//   pending redraw (1 view changed, +2 content)  run::picture_options::picture_update_word
//   default picture command                      run::command_io::default_picture_word
//   physical view, fixed flag, saved rotation,   graphics_state::view (shift_mode,
//   recentre before the next rotation            fixed_rotation, fixed_centre,
//                                                centre_moved_flag)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/index_projection.h"
#include "run/run_context.h"
#include "part/part_loop/part_loop.h"

namespace hf::graphics {

struct part_picture_state {
  // ---- command driver
  int32_t picture_target_physical = 1;
  int32_t picture_target_computational = 0;
  int32_t part_picture_kind = 0;  // last asked for: 2 poor, 4 display, 5 draw
  int32_t last_picture_kind_physical = 0;       // 2 wireframe, 4 display
  int32_t last_picture_kind_computational = 0;  // 2 wireframe, 4 display
  int32_t graphics_window_opened = 0;
  int32_t index_axis_triad_flag = 1;
  int32_t eye_depth_level = 0;
  float eye_depth_level_real = 0.0f;
  // Projected nodes of the part in the physical window (node n at entry
  // n - 1: screen x, screen y, depth) and of the reduced index grid in the
  // computational window.
  std::vector<float> physical_x, physical_y, physical_depth;
  std::vector<float> index_x, index_y, index_depth;
  // The rasters of the two windows' display pictures (mask planes, then
  // 16-bit depths), sized to the raster when a display picture is drawn.
  std::vector<int32_t> physical_raster_store, index_raster_store;
  // A call that returned with a short work area: which display passes are
  // still to run (1 physical, 2 computational), the target words to restore
  // when the picture is done, and the records each mesh pass kept.
  int32_t pending_display_passes = 0;
  std::array<int32_t, 2> chosen_targets{1, 0};
  int32_t physical_mesh_records = 0;
  int32_t computational_mesh_records = 0;
  // What the calls did, for the record: previews run, pictures drawn in
  // each window (screen or file).
  int32_t previews_run = 0;
  int32_t physical_pictures_drawn = 0;
  int32_t computational_pictures_drawn = 0;

  // ---- view commands
  // The physical view's recentre flag is graphics_state::view.centre_moved_flag.
  index_view_state index_view;
  int32_t index_view_recentre_pending = 0;
  int32_t extent_defaulted_flag = 0;

  // ---- settings and display lists
  int32_t label_option = 0;  // 0, 47, 48, 49, 51, 53, 57
  int32_t surface_interiors_off = 0;
  int32_t part_shown_flag = 1;
  // Calls up the layers, filled in app/ (unset: there are no surface
  // definitions): the number of surface definitions, and the surface view
  // extent computed again with mode 0 (the surfaces just shown, display
  // word 2, get their display meshes and word 1) or mode 1 (every shown
  // surface is fitted again), giving the extent of the shown surfaces.
  std::function<int32_t()> surface_count;
  std::function<run::extent_box(int32_t mode)> compute_surface_view_extent;

  // ---- display picture
  float picture_depth_offset = 0.0f;
  float picture_depth_scale = 1.0f;
  int32_t drawn_item_count = 0;
};

// What a part picture command works on besides the graphics state.
struct part_picture_call {
  picture_context& pc;
  run::run_context& rc;
  part::part_phase_state& st;
  part_picture_state& state;
};

// How a command of the driver ends: at once, or through the redraw check
// (the pictures are drawn when a change is pending and nothing follows on
// the input line); not_mine: the keyword is not this command's.
enum class part_command_exit { redraw_check, end_call, not_mine };

}  // namespace hf::graphics
