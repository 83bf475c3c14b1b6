// A headless window for the drawing tests: slot 1 of the window table with
// its own context and the bottom-left mapping that the window table gives
// (logical (x, y) on column x, row height - y), made the current window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/display/display.h"
#include "platform/window/window_record.h"

namespace hf::platform::draw::test_support {

inline std::intptr_t plain_procedure(display::window_handle w, std::uint32_t message,
                                     std::uintptr_t wparam, std::intptr_t lparam) {
  return display::def_window_proc(w, message, wparam, lparam);
}

// The display must be open; the class name is registered once per display.
inline window::window_record& make_mapped_window(const char* class_name, int width, int height) {
  namespace d = display;
  d::window_class cls;
  cls.name = class_name;
  cls.style = d::cs::own_dc;
  cls.procedure = plain_procedure;
  EXPECT_TRUE(d::register_window_class(cls));
  window::window_record& rec = window::windows().table[1];
  rec.number = 1;
  rec.handle = d::create_window(cls.name, class_name, d::ws::popup | d::ws::visible, 0, 0, width,
                                height, 0, 0);
  EXPECT_NE(rec.handle, 0u);
  rec.dc = d::get_dc(rec.handle);
  d::rect client;
  EXPECT_TRUE(d::get_client_rect(rec.handle, client));
  rec.width = client.right - client.left;
  rec.height = client.bottom - client.top;
  d::set_map_mode(rec.dc, d::mm::anisotropic);
  d::set_window_ext(rec.dc, rec.width, rec.height);
  d::set_viewport_ext(rec.dc, rec.width, -rec.height);
  d::set_viewport_org(rec.dc, 0, rec.height);
  window::windows().current = &rec;
  return rec;
}

}  // namespace hf::platform::draw::test_support
