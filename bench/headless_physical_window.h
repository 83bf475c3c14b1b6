// The physical window of the benches that draw and pick in it: the window
// interface started with windows on the headless screen (which
// open_headless_screen has opened), the physical window laid out and made
// current, and the graphics state drawing into it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "graphics/graphics_state.h"
#include "graphics/picture/window_text.h"
#include "graphics/view/view_projection.h"
#include "ui/phase/window_startup.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/window_interface.h"

namespace hf::bench_support {

// folder/bin/hexforge stands for the program, folder for its start folder;
// wi and g must outlive the interface.
inline void start_headless_physical_window(hf::ui::window_interface& wi, hf::graphics::graphics_state& g,
                                           const std::filesystem::path& folder) {
  wi.windows_exist = true;
  wi.gui_flag = 1;
  wi.registry.gui_flag = 1;
  wi.services.beep = [] {};
  hf::ui::start_window_interface(wi, {{(folder / "bin" / "hexforge").string()}, folder.string()});
  hf::ui::layout_physical_window(wi, wi.registry.geometry[9], 1);
  wi.interface_phase_word = 4;
  g.make_window_kind_current = [&wi, &g](int32_t kind) {
    return hf::ui::activate_window_kind(wi, kind) == 1 && hf::graphics::attach_current_window(g, kind);
  };
  (void)g.make_window_kind_current(9);
}

// The view of the box low..high turned 20 degrees about axis 1 and 15 about
// axis 2, the picture filling width x height pixels from the window origin.
inline void show_tilted_view(hf::graphics::graphics_state& g, const std::array<float, 3>& low,
                             const std::array<float, 3>& high, int32_t width, int32_t height) {
  hf::graphics::set_view_extent(g.view, low, high);
  hf::graphics::rotate_view_about_axis(g.view.view_rotation, 1, 20.0f);
  hf::graphics::rotate_view_about_axis(g.view.view_rotation, 2, 15.0f);
  hf::graphics::rebuild_view_matrix(g.view, g.view.axis_scales, g.matrix);
  g.device.x_offset = 0;
  g.device.y_offset = 0;
  g.device.x_scale = static_cast<float>(width);
  g.device.y_scale = static_cast<float>(height);
}

}  // namespace hf::bench_support
