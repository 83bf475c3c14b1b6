// The Graphics Environment panel's window made current for drawing its
// widgets: the toolkit draws into the current window, so whatever changes a
// widget of the panel from outside the panel's own events (a pick in a
// picture window writing the readout) draws through this scope.
#pragma once

#include <cstdint>

#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

// The panel's window is current for the scope; the window current before is
// current again afterwards (when it is still open).
class panel_drawing_scope {
 public:
  explicit panel_drawing_scope(window_interface& wi)
      : wi_(wi), previous_(wi.registry.current_kind_window_id),
        panel_(get_window_handle(wi.registry, -graphics_panel_kind)) {}
  ~panel_drawing_scope() {
    if (panel_ != 0 && previous_ != 0 && previous_ != panel_ && is_registered_window(wi_.registry, previous_))
      make_window_current(wi_.registry, previous_);
  }
  panel_drawing_scope(const panel_drawing_scope&) = delete;
  panel_drawing_scope& operator=(const panel_drawing_scope&) = delete;

  // False when the panel has no window (nothing is drawn then).
  bool has_panel() const { return panel_ != 0; }

 private:
  window_interface& wi_;
  int32_t previous_;
  int32_t panel_;
};

}  // namespace hf::ui
