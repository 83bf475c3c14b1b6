// The picture layer handed to the merge phase: the process's graphics state
// and the picture, view and PostScript family calls of the merge-phase
// picture commands.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "commands/command_context.h"
#include "graphics/graphics_state.h"
#include "graphics/part_pictures/plate_pictures.h"
#include "merge/merge_context.h"
#include "merge/picture_hooks.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

struct picture_layer {
  graphics::graphics_state graphics;
  merge::merge_picture_hooks hooks;
  // The merge phase of the last picture, for the redraw after an expose;
  // used only while the merge phase reads its commands, cleared at every run.
  std::optional<merge::merge_context> last_merge;
  // The view of each picture window (1 to 8) while another one is current;
  // a window never left keeps the live view when it becomes current.
  // What each picture window keeps of its own: the view, and the lighting
  // with its grey-scale flag and the Grid Lines switch of the render popup.
  // Lighting kept before the render state was first fitted to a window (a
  // clone made in the part phase before any shaded picture) is off, with no
  // terms: it is not the window's own and is never taken back.
  struct window_view {
    bool saved = false;
    graphics::physical_view_state view;
    graphics::physical_view_matrix matrix;
    graphics::lighting_parameters lighting;
    int32_t software_graphics_switch = 1;
    bool lighting_fitted = false;
  };
  std::array<window_view, 9> window_views{};
  // The picture settings of the plate and disk parts, kept for the run.
  graphics::plate_picture_settings plate_pictures;
  // The redraw of an exposed computational (8) or physical (9) window in
  // the part phase, filled by the part pictures; unset: nothing is drawn.
  std::function<void(int32_t kind)> redraw_part_window;
};

// Fills layer.hooks with calls on layer.graphics and cc, and hands them to
// cc; pictures draw on the screen in the windows of wi (headless without
// windows on the screen). All three must outlive every run.
void install_picture_hooks(commands::command_context& cc, picture_layer& layer, ui::window_interface& wi);

}  // namespace hf::app
