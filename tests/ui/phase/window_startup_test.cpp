#include "ui/phase/window_startup.h"

#include <gtest/gtest.h>

#include "headless_screen.h"

namespace hf::ui {
namespace {

using test_support::HeadlessScreen;

TEST(WindowStartup, ScreenSizesAndProgramFolder) {
  EXPECT_EQ(default_physical_size(1024, 768), 585);
  EXPECT_EQ(default_physical_size(1600, 1200), 926);
  EXPECT_EQ(default_physical_size(640, 480), 352);
  EXPECT_EQ(program_folder_of("/opt/tools/bin/hexforge"), "/opt/tools/bin/");
  EXPECT_EQ(program_folder_of("hexforge"), "");
}

TEST(WindowStartup, BackingOption) {
  window_interface wi;
  int32_t mode = -1;
  set_backing_store_mode(wi, mode);
  EXPECT_EQ(mode, -1);
  read_display_options(wi, {"hexforge", "-backing", "always", "-font"});
  EXPECT_EQ(wi.backing_store_mode, -1);
  read_display_options(wi, {"hexforge", "-backing", "WhenMapped"});
  EXPECT_EQ(wi.backing_store_mode, 1);
}

class HeadlessStartup : public HeadlessScreen {};

TEST_F(HeadlessStartup, WithoutAConsoleWindowThePictureWindowsStillOpen) {
  window_interface wi;
  EXPECT_EQ(activate_window_kind(wi, 9), 0);  // no display at all
  wi.windows_exist = true;
  wi.gui_flag = 0;
  start_window_interface(wi, {{"/x/hexforge"}, "/nonexistent"});
  EXPECT_EQ(wi.registry.kind_window_id[1], 0);
  EXPECT_FALSE(wi.console.has_command_window);
  EXPECT_EQ(wi.registry.geometry[9], (window_corners{4, 612, 4, 612}));
  EXPECT_EQ(wi.pictures.records[1].defined, 1);
  EXPECT_EQ(activate_window_kind(wi, 9), 1);
  const int32_t id = wi.registry.kind_window_id[9];
  ASSERT_NE(id, 0);
  EXPECT_EQ(platform::window::get_current_window_number(), id);
  EXPECT_EQ(wi.pictures.records[1].window_id, id);
  EXPECT_EQ(activate_window_kind(wi, 9), 1);
  EXPECT_EQ(wi.registry.kind_window_id[9], id);  // opened once
  EXPECT_EQ(activate_window_kind(wi, 3), 1);
  EXPECT_EQ(wi.registry.kind_window_id[3], 0);
}

}  // namespace
}  // namespace hf::ui
