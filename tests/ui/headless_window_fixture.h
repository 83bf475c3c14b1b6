// The window interface on the headless screen with its windows on: the run
// is interactive, the beep is counted, and the widget toolkit can be set up
// with a font of 8 x 16 cells and the steps (5, 4) of a wide screen.
#pragma once

#include <gtest/gtest.h>

#include "headless_screen.h"
#include "run/command_io.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_pool.h"
#include "ui/windows/window_interface.h"

namespace hf::ui::test_support {

class HeadlessWindowTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    wi_.windows_exist = true;
    wi_.gui_flag = 1;
    wi_.registry.gui_flag = 1;
    wi_.services.beep = [this] { ++beeps_; };
  }

  // The font of 8 x 16 cells (baseline 3), the pool's first use and the
  // button style, then the panel and field steps (5, 4).
  void set_up_widget_toolkit() {
    wi_.widgets.measure_font = [] { return widget_font_metrics{8, 16, 3}; };
    ensure_widget_pool(wi_.widgets);
    init_button_style(wi_.widgets);
    set_widget_steps();
  }
  void set_widget_steps() {
    set_panel_scale_steps(wi_.widgets, 5, 4);
    set_field_steps(wi_, 5, 4);
  }
  // The character cell of the screen, 8 x 16 pixels.
  void set_screen_cells() {
    wi_.screen.char_width = 8;
    wi_.screen.char_height = 16;
  }

  window_interface wi_;
  run::command_io io_;
  int beeps_ = 0;
};

}  // namespace hf::ui::test_support
