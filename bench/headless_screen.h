// A headless screen with the program's window class and a main window
// covering it, as program entry sets them up, for the benches of the window
// interface.
#pragma once

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::bench_support {

inline bool open_headless_screen(int width, int height) {
  namespace pw = hf::platform::window;
  namespace display = hf::platform::display;
  display::display_options options;
  options.screen_width = width;
  options.screen_height = height;
  if (!display::open_display(options)) return false;
  display::script::clear();
  pw::reset_window_state();
  pw::reset_event_ring();
  pw::reset_window_procedure();
  hf::platform::draw::reset_font_state();
  display::window_class cls;
  cls.name = "Hexforge by QNS";
  cls.style = display::cs::own_dc | display::cs::double_clicks;
  cls.procedure = pw::window_procedure;
  if (!display::register_window_class(cls)) return false;
  const display::window_handle main =
      display::create_window("Hexforge by QNS", "main", display::ws::popup, 0, 0, width, height, 0, 0);
  if (main == 0) return false;
  pw::windows().main_window = main;
  pw::init_main_window_record();
  return true;
}

}  // namespace hf::bench_support
