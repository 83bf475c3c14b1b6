/*
 * Checks the outline drawn over the whole screen, together with the frame measures and window
 * offsets used to place it. The tests call vrootoff first to measure the screen, then open the
 * overlay, choose a raster operation and draw, and compare composed screens before and after. The
 * overlay context and the current window are shared state: opening the overlay makes the main
 * window current, and selecting another window gives the context up.
 */
#include "platform/window/overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::platform::window {
namespace {

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display::open_display({}));  // 1280 x 1024
    reset_window_state();
    ASSERT_TRUE(display::register_window_class({"HfOverlayTest", 0, display::def_window_proc, 0, 0}));
    window_record& main = windows().table[0];
    main.style = display::ws::overlapped_window;
    main.handle = display::create_window("HfOverlayTest", "main", main.style, 100, 50, 640, 480, 0, 0);
    ASSERT_NE(main.handle, 0u);
    windows().main_window = main.handle;
    window_record& child = windows().table[1];
    child.number = 1;
    child.handle = display::create_window("HfOverlayTest", "one", main.style, 300, 300, 100, 100, 0, 0);
    // Window 1 starts as the current one, so a test can tell that opening the overlay switches to
    // window 0.
    windows().current = &child;
  }
  void TearDown() override {
    // The overlay and the capture are given up before the window table they relate to is reset.
    close_overlay_dc();
    release_pointer();
    reset_window_state();
  }
  static display::raster screen() {
    display::raster out;
    display::compose_screen(out);
    return out;
  }
};

TEST_F(Overlay, FrameMeasuresOfTheMainStyle) {
  int fx = 0, fy = 0;
  get_window_frame_size(fx, fy);
  EXPECT_EQ(fx, display::sizing_frame_pixels);
  EXPECT_EQ(fy, display::caption_pixels);

  int x = 9, y = 9;
  fx = fy = 0;
  // The height comes before the width in this argument list, the reverse of get_window_frame_size.
  get_frame_offsets(x, y, fy, fx, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(fx, 4);
  EXPECT_EQ(fy, 19);

  x = y = fx = fy = 77;
  get_frame_offsets(x, y, fy, fx, 1);  // any other flag changes nothing
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, 77);
  EXPECT_EQ(fx, 77);
  EXPECT_EQ(fy, 77);
}

TEST_F(Overlay, MainWindowOffset) {
  // Outer rectangle (100, 50) to (740, 530) on a screen 1024 high.
  int x = 0, y = 0;
  vrootoff(x, y);
  // With a frame of 4 and a caption of 19, x is 104 and y is 1023 - 510 = 513, counted up from the
  // bottom of the screen.
  EXPECT_EQ(x, 100 + 4);
  EXPECT_EQ(y, 1023 - (530 - 1 - 19));
  get_negated_window_offset(x, y);
  EXPECT_EQ(x, -104);
  EXPECT_EQ(y, -513);

  // Without a main window the call prints an error and overwrites both results with 0 rather than
  // leaving the old 5.
  windows().table[0].handle = 0;
  windows().main_window = 0;
  x = y = 5;
  ::testing::internal::CaptureStdout();
  vrootoff(x, y);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error: GetWindowPlacement Failed in vrootoff\n");
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(Overlay, InvertedOutlineDrawnTwiceLeavesNoTrace) {
  int ox = 0, oy = 0;
  vrootoff(ox, oy);  // measures the screen
  const display::raster before = screen();
  ASSERT_EQ(open_overlay_dc(), 1);
  EXPECT_EQ(get_current_window_number(), 0);
  EXPECT_EQ(windows().current, &windows().table[0]);
  // Operation 1 inverts the pixels below, so drawing the same outline again restores them.
  set_overlay_raster_op(1);
  overlay_noop(1);

  draw_overlay_rectangle(10, 0, 30, 20, 0, 0);
  const display::raster once = screen();
  // y1 = 0 is the bottom row of the display; y2 = 20 is row 1003.
  EXPECT_NE(once.pixel(20, 1023), before.pixel(20, 1023));
  EXPECT_NE(once.pixel(20, 1003), before.pixel(20, 1003));
  EXPECT_NE(once.pixel(10, 1013), before.pixel(10, 1013));
  EXPECT_NE(once.pixel(30, 1013), before.pixel(30, 1013));
  EXPECT_EQ(once.pixel(20, 1013), before.pixel(20, 1013));  // inside stays

  draw_overlay_rectangle(10, 0, 30, 20, 0, 0);
  EXPECT_TRUE(screen() == before);
}

TEST_F(Overlay, OffsetsShiftTheOutline) {
  int ox = 0, oy = 0;
  vrootoff(ox, oy);
  const display::raster before = screen();
  ASSERT_EQ(open_overlay_dc(), 1);
  set_overlay_raster_op(1);
  // The offsets move the outline to x 200 to 240 and y 100 to 140, which are rows 923 and 883.
  // Pixel (20, 1023) would lie on its lower edge without them.
  draw_overlay_rectangle(0, 0, 40, 40, 200, 100);
  const display::raster drawn = screen();
  EXPECT_NE(drawn.pixel(220, 1023 - 100), before.pixel(220, 1023 - 100));
  EXPECT_NE(drawn.pixel(220, 1023 - 140), before.pixel(220, 1023 - 140));
  EXPECT_EQ(drawn.pixel(20, 1023), before.pixel(20, 1023));
}

TEST_F(Overlay, CopyModeOutlineStaysWhenDrawnAgain) {
  int ox = 0, oy = 0;
  vrootoff(ox, oy);
  const display::raster before = screen();
  ASSERT_EQ(open_overlay_dc(), 1);
  // Operation 0 writes the pen colour itself, so a second drawing cannot undo the first.
  set_overlay_raster_op(0);
  draw_overlay_rectangle(10, 10, 30, 30, 0, 0);
  draw_overlay_rectangle(10, 10, 30, 30, 0, 0);
  EXPECT_NE(screen().pixel(20, 1013), before.pixel(20, 1013));
}

TEST_F(Overlay, SelectingAWindowReleasesTheOverlay) {
  int ox = 0, oy = 0;
  vrootoff(ox, oy);
  const display::raster before = screen();
  ASSERT_EQ(open_overlay_dc(), 1);
  set_overlay_raster_op(1);
  // Selecting a window drops the overlay context, and drawing then does nothing until
  // open_overlay_dc is called again.
  select_window(1);
  EXPECT_EQ(get_current_window_number(), 1);
  draw_overlay_rectangle(10, 10, 30, 30, 0, 0);  // no context: nothing drawn
  EXPECT_TRUE(screen() == before);
  close_overlay_dc();  // closing again is harmless

  ASSERT_EQ(open_overlay_dc(), 1);  // and it opens anew
  ASSERT_EQ(open_overlay_dc(), 1);  // a second opening replaces the first
  set_overlay_raster_op(1);
  draw_overlay_rectangle(10, 10, 30, 30, 0, 0);
  EXPECT_FALSE(screen() == before);
}

TEST_F(Overlay, CaptureFollowsTheCurrentWindow) {
  // The capture goes to window 1 because SetUp made it current; 0 is the result on success.
  EXPECT_EQ(capture_pointer(), 0);
  EXPECT_EQ(display::get_capture(), windows().table[1].handle);
  release_pointer();
  EXPECT_EQ(display::get_capture(), 0u);
}

}  // namespace
}  // namespace hf::platform::window
