// The repaint that keeps unchanged rows must leave the same pixels as a
// repaint of every row.
#include <gtest/gtest.h>

#include <string>

#include "command_window_fixture.h"
#include "platform/display/core_access.h"
#include "platform/window/window_record.h"
#include "ui/command_window/command_window_layout.h"

namespace hf::ui {
namespace {

class CommandWindowRepaint : public test_support::CommandWindow {
 protected:
  platform::display::raster pixels() {
    const int32_t id = wi_.registry.kind_window_id[1];
    const auto handle = platform::window::windows().table[static_cast<std::size_t>(id)].handle;
    const platform::display::raster* r = platform::display::internal::client_raster(handle);
    return r != nullptr ? *r : platform::display::raster{};
  }
  void check_against_full_repaint() {
    const platform::display::raster kept = pixels();
    repaint_command_window(wi_, true);
    EXPECT_TRUE(kept == pixels());
  }
};

TEST_F(CommandWindowRepaint, KeptRowsMatchAFullRepaint) {
  console_text_ring& ring = wi_.console;
  ASSERT_GT(ring.console_rows, 3);
  repaint_command_window(wi_);
  // Short lines, lines that wrap, prompts and typed text, past the bottom row.
  for (int k = 0; k < 3 * ring.console_rows; ++k) {
    if (ring.console_fill > console_line_start(ring)) console_new_line(ring, 1);
    if (k % 7 == 3) {
      console_write_prompt(ring, " block>");
      console_write_line(ring, "1 3;1 3;1 3;0 1;0 1;0 1;", 0, -1);
    } else {
      const std::string text = " line " + std::to_string(k) + std::string(static_cast<std::size_t>(k % 5) * 40, '.');
      console_write_line(ring, text, 1, 1);
    }
    repaint_command_window(wi_);
    if (k % 9 == 0) {
      SCOPED_TRACE(k);
      check_against_full_repaint();
    }
  }
  check_against_full_repaint();
  // An erase at the prompt changes the open line only.
  console_write_prompt(ring, " merge>");
  console_write_line(ring, "tolerance", 0, -1);
  repaint_command_window(wi_);
  console_erase_back(ring, 3, 1);
  console_write_line(ring, "xyz", 0, -1);
  repaint_command_window(wi_);
  check_against_full_repaint();
}

TEST_F(CommandWindowRepaint, TheStripAndFrameAreDrawn) {
  repaint_command_window(wi_, true);
  const platform::display::raster r = pixels();
  ASSERT_GT(r.width(), 0);
  const command_line_state& st = wi_.command;
  // Window units from the bottom left; raster rows from the top.
  const auto at = [&](float x, float y) {
    return r.pixel(static_cast<int>(x), r.height() - 1 - static_cast<int>(y));
  };
  const float cx = (st.strip_inner_left + st.strip_inner_right) / 2;
  EXPECT_EQ(at(cx, st.strip_middle), 0xff0000u);  // the arrow
  const uint32_t strip = at(cx, st.input_bottom + 2 * wi_.console.line_height);
  EXPECT_EQ(strip >> 16, (strip >> 8) & 0xff);  // grey
  EXPECT_GT(strip & 0xff, 0x30u);
  EXPECT_LT(strip & 0xff, 0x60u);
  EXPECT_EQ(at(st.strip_left, st.strip_middle + wi_.console.line_height), 0xffff00u);  // the strip's edge
  check_against_full_repaint();
}

}  // namespace
}  // namespace hf::ui
