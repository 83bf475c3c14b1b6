// The panel's answers that the picks, drawing, editing and fits read.
#pragma once

#include <cstdint>

#include "ui/picking/point_set_state.h"

namespace hf::ui {

inline bool point_set_panel_open(const point_set_state& s) { return s.panel.window_id != 0; }

// 0..4 from "Object to Edit"; -1 when the panel is closed.
inline int32_t current_edited_object(const point_set_state& s) {
  return point_set_panel_open(s) ? s.panel.edited_object : -1;
}

// 0 with "Append/Edit Points", 1 with "Add", "Remove" or "Toggle"; -1 when closed.
inline int32_t append_mode_state(const point_set_state& s) {
  if (!point_set_panel_open(s)) return -1;
  return s.panel.edit_mode == 0 ? 0 : 1;
}

// The marker filter: "Filter View" on and the object the Surface.
inline bool point_filter_on(const point_set_state& s) { return s.panel.filter_view != 0 && s.panel.edited_object == 0; }

}  // namespace hf::ui
