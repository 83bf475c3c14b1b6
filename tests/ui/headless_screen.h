// A headless screen of 1024 x 768 with the program's window class and a main
// window covering it, as program entry sets them up, for the tests of the
// window interface.
#pragma once

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/draw/fonts.h"
#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::ui::test_support {

inline constexpr int screen_width = 1024;
inline constexpr int screen_height = 768;

// Base for fixtures that need a display; a derived SetUp calls this one first, since the window
// calls rely on the screen and main window made here.
class HeadlessScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace pw = platform::window;
    namespace display = platform::display;
    display::display_options options;
    options.screen_width = screen_width;
    options.screen_height = screen_height;
    ASSERT_TRUE(display::open_display(options));
    display::script::clear();
    // These resets take no object: the state is global to the process and would otherwise carry
    // over from the previous test.
    pw::reset_window_state();
    pw::reset_event_ring();
    pw::reset_window_procedure();
    pw::reset_clipboard_state();
    platform::draw::reset_font_state();
    display::window_class cls;
    // The name must match the one given to create_window below, which finds the class by it.
    cls.name = "Hexforge by QNS";
    cls.style = display::cs::own_dc | display::cs::double_clicks;
    cls.procedure = pw::window_procedure;
    ASSERT_TRUE(display::register_window_class(cls));
    main_ = display::create_window("Hexforge by QNS", "main", display::ws::popup, 0, 0, screen_width,
                                   screen_height, 0, 0);
    ASSERT_NE(main_, 0u);
    // The handle is stored before init_main_window_record, which takes no argument, and after
    // reset_window_state.
    pw::windows().main_window = main_;
    pw::init_main_window_record();
  }
  // Drops input a test left unread; the remaining state is reset by the next SetUp.
  void TearDown() override { platform::display::script::clear(); }

  platform::display::window_handle main_ = 0;
};

}  // namespace hf::ui::test_support
