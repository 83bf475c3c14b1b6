// The picture windows' panel choices: saved at a switch, applied to the
// panel's buttons and run as the presses would run them.
#include "ui/graphics_panel/picture_panel_options.h"

#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/panel_actions.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace {

// Carries the panel's choices between its buttons and a picture window's record. Applying a choice
// takes two steps in order: the button is set, then its code goes to panel_action_to_command so
// that the setting follows the button. With the panel closed, neither the record nor the settings
// are touched.
bool panel_open(window_interface& wi) { return get_window_handle(wi.registry, graphics_panel_kind) != 0; }

bool option_disabled(window_interface& wi, int32_t code) {
  const int32_t w = option_widget(wi, code);
  // An option without a widget counts as disabled, so callers never try to turn on widget 0.
  return w == 0 || is_widget_disabled(wi.widgets, w);
}

void turn_option(window_interface& wi, int32_t code, bool on) {
  set_widget_on(wi, option_widget(wi, panel_code::root_panel), option_widget(wi, code), on);
}

}  // namespace

void save_panel_options(window_interface& wi, picture_window_record& r) {
  if (!panel_open(wi)) return;
  r.option_10 = query_graphics_option(wi, panel_code::hardware) == panel_code::hardware ? panel_code::hardware : 0;
  r.option_11_to_14 = query_graphics_option(wi, panel_code::rotate);
  r.option_7_to_9 = query_graphics_option(wi, panel_code::wire);
}

void apply_panel_options(window_interface& wi, const picture_window_record& r) {
  if (!panel_open(wi)) return;
  if (!option_disabled(wi, panel_code::hardware)) {
    turn_option(wi, panel_code::hardware, r.option_10 == panel_code::hardware);
    panel_action_to_command(wi, panel_code::hardware);
  }
  int32_t mode = r.option_7_to_9;
  // A record without a valid picture mode, such as one holding 0, leaves the panel's present mode
  // in force; H.W. has already been handled by then.
  if (mode < panel_code::wire || mode > panel_code::fill) return;
  if (mode == panel_code::fill && option_disabled(wi, panel_code::fill)) mode = panel_code::hide;
  turn_option(wi, mode, true);
  panel_action_to_command(wi, mode);
}

void reapply_window_panel_options(window_interface& wi) {
  if (wi.pictures.current_picture_window == 0) return;
  apply_panel_options(wi, wi.pictures.records[1]);
}

}  // namespace hf::ui
