// The picture windows' records follow their windows: a window moved or sized
// by the user, current or not, is saved by F4 where it lies, and the child
// windows saved in the layout file open again with the next physical window.
#include "ui/windows/picture_window_switching.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"
#include "ui/phase/phase_interface.h"
#include "ui/phase/window_startup.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace display = platform::display;
namespace script = platform::display::script;

class PictureWindowRecords : public test_support::CommandWindow {
 protected:
  // The reader's steps until nothing is left (at least one: a superseded
  // event at the head of the ring keeps the new ones behind it).
  void run_reader() {
    int steps = 0;
    do {
      command_line_text line;
      line.fill(' ');
      int32_t length = 0;
      ASSERT_NE(read_command_line(wi_, line, length, 1, " merge>"), 1);
    } while (++steps < 1000 && !reader_idle());
  }
  static const pw::window_record& record_of(int32_t id) { return pw::windows().table[static_cast<std::size_t>(id)]; }
  // The client corners where window id lies now.
  static window_corners placed(int32_t id) {
    const pw::window_record& r = record_of(id);
    return {r.x, r.x + r.width - 1, r.y_bottom, r.y_bottom + r.height - 1};
  }
  // A picture window's line of the layout file for those corners.
  static std::string picture_line(const std::string& label, const window_corners& c) {
    char text[128];
    std::snprintf(text, sizeof text, "%-15s%6d%6d%6d%6d%6d%6d 00000010110", label.c_str(), c.x1, c.x2, c.y1, c.y2,
                  180, 180);
    return text;
  }
  // F4 over the command window, then the lines of the file it wrote.
  std::vector<std::string> saved_lines() {
    script::press_key(display::vk::f1 + 3);
    run_reader();
    std::ifstream in(folder_ / ".hfwindowsizes");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  picture_window_record& picture(int32_t n) { return wi_.pictures.records[static_cast<std::size_t>(n)]; }
};

TEST_F(PictureWindowRecords, WindowsMovedOrSizedAreSavedWhereTheyLie) {
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  const int32_t physical = picture(1).window_id;
  const window_corners first = placed(physical);
  // Physical dragged by its caption, then its corner dragged inward.
  script::drag_caption(record_of(physical).handle, 60, 150);
  run_reader();
  display::rect outer{};
  ASSERT_TRUE(display::get_window_rect(record_of(physical).handle, outer));
  script::drag_frame(record_of(physical).handle, display::wmsz_bottom_right,
                     {outer.left, outer.top, outer.right - 120, outer.bottom - 120});
  run_reader();
  const window_corners moved = placed(physical);
  ASSERT_NE(moved.x1, first.x1);
  ASSERT_LT(moved.x2 - moved.x1, first.x2 - first.x1);
  std::vector<std::string> lines = saved_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], picture_line("Physical      =", moved));

  // A clone, moved while current and again while Physical is current.
  int32_t status = 0;
  const int32_t clone = create_child_window(wi_, 600, 100, 200, 200, 0, status);
  ASSERT_NE(clone, 0);
  script::drag_caption(record_of(clone).handle, 640, 200);
  run_reader();
  update_window_view(wi_, 1, status);  // as a click in Physical makes it current
  set_drawing_window(wi_, 1);
  ASSERT_EQ(wi_.pictures.current_picture_window, 1);
  EXPECT_EQ(wi_.registry.geometry[9], moved);  // the physical kind's corners are Physical's again
  script::drag_caption(record_of(clone).handle, 700, 260);
  run_reader();
  const window_corners clone_at = placed(clone);
  lines = saved_lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], picture_line("Physical      =", moved));
  EXPECT_EQ(lines[1], picture_line("Physical2     =", clone_at));
  EXPECT_EQ(wi_.registry.geometry[9], moved);
}

TEST_F(PictureWindowRecords, SavedClonesOpenAgainWithThePhysicalWindow) {
  const window_corners physical{44, 443, 100, 499}, clone{600, 799, 150, 349};
  std::ofstream(folder_ / ".hfwindowsizes") << picture_line("Physical      =", physical) << "\n"
                                             << picture_line("Physical2     =", clone) << "\n";
  window_layout layout = wi_.layout();
  ASSERT_TRUE(read_window_layout_file(layout, (folder_ / ".hfwindowsizes").string()));
  // The run starts in the control phase; a part's picture opens Physical.
  wi_.interface_phase_word = 2;
  switch_phase_interface(wi_);
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  run_reader();
  ASSERT_NE(picture(2).window_id, 0);
  EXPECT_EQ(placed(picture(1).window_id), physical);
  EXPECT_EQ(placed(picture(2).window_id), clone);
  EXPECT_EQ(wi_.pictures.current_picture_window, 1);
}

}  // namespace
}  // namespace hf::ui
