// The window layer of the program on a real (virtual) X server: the main
// window and a graphics window opened through the window table, a picture
// drawn with the drawing calls, compared with an xwd screenshot, and a key
// typed with xdotool read back from the event ring.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/display/x11_backend.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/win_main.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "xwd_screenshot.h"

namespace hf::platform::window {
namespace {

using namespace std::chrono_literals;

class X11WindowLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_window_state();
    reset_event_ring();
    reset_window_procedure();
    draw::reset_font_state();
    display::display_options options;
    options.backend = display::backend_kind::x11;
    ASSERT_TRUE(display::open_display(options)) << "no X server at DISPLAY";
    ASSERT_NE(create_main_window(), 0u);
    init_main_window_record();
  }
  void TearDown() override {
    display::close_display();
    reset_window_state();
    reset_event_ring();
  }
};

TEST_F(X11WindowLayer, PictureOnTheScreenIsTheRasterAndTypedKeysReachTheRing) {
  const int number = claim_window_record("picture");
  ASSERT_EQ(number, 1);
  set_window_corners(60, 259, 200, 349);  // 200 x 150 client pixels
  open_window();
  window_record* record = find_window_record(number);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->handle, 0u);
  ASSERT_EQ(record->width, 200);
  ASSERT_EQ(record->height, 150);

  draw::clear_window();
  draw::c3i({255, 64, 0});
  draw::fill_rectangle_int(10, 10, 120, 70);
  draw::c3i({0, 200, 255});
  draw::set_line_width(3);
  draw::begin_polygon();
  draw::add_vertex_int({5, 140});
  draw::add_vertex_int({190, 80});
  draw::add_vertex_int({150, 20});
  draw::draw_polyline();
  draw::c3i({255, 255, 255});
  draw::move_text_int(20, 110);
  draw::draw_text("Hexforge", 8);
  draw::flush_gdi();

  display::point origin{0, 0};
  ASSERT_TRUE(display::client_to_screen(record->handle, origin));
  const display::raster* pixels = display::window_raster(record->handle);
  ASSERT_NE(pixels, nullptr);
  // Something of each colour was drawn, and the screen shows exactly it.
  int coloured = 0;
  for (std::uint32_t p : pixels->pixels()) coloured += p != 0;
  EXPECT_GT(coloured, 6000);
  display::raster screen;
  ASSERT_TRUE(display::take_screenshot(screen));
  EXPECT_EQ(display::count_differences(screen, *pixels, origin.x, origin.y), 0);

  // The key goes to the graphics window; the ring delivers its character.
  const unsigned long id = display::x11_window_id(record->handle);
  ASSERT_NE(id, 0ul);
  ASSERT_TRUE(display::run("xdotool key --window " + std::to_string(id) + " a"));
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  bool typed = false;
  while (!typed && std::chrono::steady_clock::now() < deadline) {
    const std::int32_t head = test_event();
    ASSERT_NE(head, event::quit_seen);
    if (head == 0) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    std::int16_t value = 0;
    std::int32_t x = 0, y = 0;
    if (read_event(value, x, y) == event::character) {
      EXPECT_EQ(value, 'a');
      typed = true;
    }
  }
  EXPECT_TRUE(typed) << "no character event in the ring";
}

}  // namespace
}  // namespace hf::platform::window

namespace hf::platform::display {
namespace {

// The modal forms on a real display answer the keyboard: Enter takes the
// default button, Escape cancels, or answers No where the box has no Cancel.
TEST(X11ModalForms, MessageBoxAnswersEnterWithItsFirstButtonAndEscapeWithCancel) {
  display_options options;
  options.backend = backend_kind::x11;
  ASSERT_TRUE(open_display(options));
  struct typed_case {
    const char* key;
    std::uint32_t type;
    int answer;
  };
  const typed_case cases[] = {{"Return", mb::yes_no, id::yes},
                              {"Escape", mb::ok_cancel, id::cancel},
                              {"Escape", mb::yes_no, id::no}};
  for (const typed_case& c : cases) {
    SCOPED_TRACE(c.key);
    // The key is typed into the box once it is on the screen.
    const std::string typist = std::string("(xdotool search --sync --name 'Hexforge Question' key "
                                           "--window %1 ") + c.key + " >/dev/null 2>&1 &)";
    ASSERT_EQ(std::system(typist.c_str()), 0);
    EXPECT_EQ(message_box(0, "Go on?", "Hexforge Question", c.type | mb::icon_question), c.answer);
  }
  close_display();
}

}  // namespace
}  // namespace hf::platform::display
