/*
 * Lays out the computational and physical windows on a headless screen and checks the panes stored
 * in picture_layout. get_picture_area then reads those panes, so the layout calls must come first.
 * The phase word selects its answer: zeros in phase 2, the physical pane in phase 3, and in phase
 * 4 whatever picture_choice asks for.
 */
#include "ui/windows/picture_window_layout.h"

#include <gtest/gtest.h>

#include "headless_screen.h"
#include "ui/pick_services/computational_window_layout.h"

namespace hf::ui {
namespace {

class PictureWindowLayout : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    wi_.windows_exist = true;
    wi_.registry.gui_flag = 1;
    for (int k = 1; k <= standard_window_kinds; ++k) wi_.registry.min_size[static_cast<std::size_t>(k)] = {50, 50};
  }
  window_interface wi_;
};

TEST_F(PictureWindowLayout, PanesOfWindowsDrawnAtTheirPixelSize) {
  const window_corners c{628, 1018, 353, 743};
  layout_computational_window(wi_, c, 1);
  layout_physical_window(wi_, {4, 623, 4, 623}, 1);
  const picture_window_layouts& pl = wi_.picture_layout;
  ASSERT_NE(wi_.registry.kind_window_id[8], 0);
  ASSERT_NE(wi_.registry.kind_window_id[9], 0);
  EXPECT_EQ(wi_.pictures.records[1].window_id, wi_.registry.kind_window_id[9]);
  EXPECT_FLOAT_EQ(pl.computational.scale_x, 1.0f);
  EXPECT_FLOAT_EQ(pl.computational.scale_y, 1.0f);
  // Corners are inclusive pixels: 1018 - 628 + 1 = 391.
  EXPECT_EQ(pl.computational.extent_width, 391);
  EXPECT_FLOAT_EQ(pl.computational_pane.left, 8.0f);
  EXPECT_FLOAT_EQ(pl.computational_pane.right, 390.0f - 1.5f - 6.5f);
  EXPECT_FLOAT_EQ(pl.physical_pane.left, 4.0f);
  // Rows 4 to 623 make 620 pixels, so the top one is 619 and the pane ends at 619 - 1.5 - 2.5 =
  // 615.
  EXPECT_FLOAT_EQ(pl.physical_pane.top, 619.0f - 1.5f - 2.5f);

  // Nonzero values show that phase 2 writes zeros instead of leaving the area untouched.
  picture_area area{1, 2, 3, 4};
  wi_.interface_phase_word = 2;
  get_picture_area(wi_, area);
  EXPECT_FLOAT_EQ(area.width, 0.0f);
  EXPECT_FLOAT_EQ(area.x, 0.0f);
  wi_.interface_phase_word = 3;
  get_picture_area(wi_, area);
  EXPECT_FLOAT_EQ(area.x, 4.0f);
  EXPECT_FLOAT_EQ(area.width, pl.physical_pane.right - 4.0f);
  // Merge phase: "Fill" takes the whole window, no choice leaves the area.
  wi_.interface_phase_word = 4;
  wi_.picture_layout.picture_choice = 0;
  area = {1, 2, 3, 4};
  get_picture_area(wi_, area);
  EXPECT_FLOAT_EQ(area.height, 4.0f);
  wi_.picture_layout.picture_choice = 9;
  get_picture_area(wi_, area);
  EXPECT_FLOAT_EQ(area.width, 620.0f);
}

TEST_F(PictureWindowLayout, AMissingWindowKeepsOnlyTheExtent) {
  // Marker values: left still being 1 afterwards shows that the pane was not recomputed, although
  // the extent was.
  wi_.picture_layout.computational_pane = {1, 2, 3, 4};
  layout_computational_window(wi_, {0, 99, 0, 49}, 0);
  EXPECT_EQ(wi_.picture_layout.computational.extent_width, 100);
  EXPECT_EQ(wi_.picture_layout.computational.extent_height, 50);
  EXPECT_FLOAT_EQ(wi_.picture_layout.computational_pane.left, 1.0f);
}

}  // namespace
}  // namespace hf::ui
