// Graphics Environment panel state: the widget handle of every option code,
// the build counter, the recorded window origin, the shown ID field of the
// Pick page, the count of panels offering a list of points, the hooks
// through which the panel reaches the picking layer, and the choices the
// picture windows keep for it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace hf::ui {

struct picture_window_record;

inline constexpr int32_t graphics_option_count = 106;

// Words of the option table that hold no widget handle.
inline constexpr int32_t readout_width_word = 85;  // the pick readout's width in characters
inline constexpr int32_t resume_word = 86;         // Resume is enabled only while non-zero; nothing sets it

// Actions of the picking layer that panel buttons start; unset: nothing.
struct graphics_panel_hooks {
  // Attach (17): the interactive attach of picked mesh points.
  std::function<void()> attach_picked_points;
  // Project (18): the interactive projection of picked mesh points.
  std::function<void()> project_picked_points;
  // Applies the graphics state saved for the current picture window to the
  // picture-mode buttons (restore_panel_from_current_window).
  std::function<void()> restore_from_current_window;
};

// The panel's choices that each picture window keeps (H.W., the motion and
// the picture mode): saved into the window left at a switch and applied
// from the window made current. The panel sets them when it opens; unset,
// a switch leaves the panel alone.
struct panel_window_choices {
  std::function<void(picture_window_record& r)> save;
  std::function<void(const picture_window_record& r)> apply;
};

struct graphics_panel_state {
  // Entry k: the widget handle of option code k (0 none; code 15 names no
  // element); entries 85 and 86 are the readout width and the resume word.
  std::array<int32_t, graphics_option_count + 1> option_widgets{};
  int32_t separator = 0;        // the tab panel's separator (no option code)
  // 0 never built, 1 built, 2 initial states set and drawn once.
  int32_t build_count = 0;
  int32_t opened_once = 0;      // the window was opened at least once
  int32_t origin_recorded = 0;  // the event handler has recorded the origin
  // The panel window's origin in screen pixels (also the run_panel origin).
  int32_t origin_x = 0, origin_y = 0;
  int32_t shown_id_field = 0;   // 69 ... 79 odd, 0 none
  int32_t list_point_users = 0; // panels currently offering a list of points
  graphics_panel_hooks hooks;
  panel_window_choices window_choices;
};

}  // namespace hf::ui
