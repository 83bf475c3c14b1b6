/*
 * Drives an open panel together with a physical window and a child picture window, and checks what
 * a switch between pictures saves and restores. The fixture lends its own highlight flags through
 * a hook and logs one of them at each drawing, so a test can read the order of erase and redraw
 * from the log. One test follows the picture mode through the switches, the other the highlight
 * overlay.
 */
#include "ui/graphics_panel/picture_panel_options.h"

#include <gtest/gtest.h>

#include "graphics_panel/open_panel_fixture.h"
#include "ui/graphics_panel/panel_actions.h"
#include "ui/mouse/graphics_window_events.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/picture_overlays.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/picture_window_switching.h"

namespace hf::ui {
namespace {

namespace ev = platform::window::event;

class PictureWindowPanelChoices : public test_support::OpenPanelTest {
 protected:
  void SetUp() override {
    OpenPanelTest::SetUp();
    layout_physical_window(wi_, {400, 700, 100, 400}, 1);
    ASSERT_NE(get_window_handle(wi_.registry, 9), 0);
    // The code under test changes node_ through this view: an erase clears the flags for the
    // drawing and then restores them.
    wi_.index_highlight.current_part_flags = [this](index_highlight_view& v) {
      for (std::size_t d = 0; d < 3; ++d) {
        v.node[d] = node_[d];
        v.interval[d] = interval_[d];
      }
      v.counts = {4, 4, 4};
      return true;
    };
    // Samples the flag at the moment of drawing, so 0 means drawn without the highlight and 1
    // drawn with it.
    wi_.mouse_actions.draw_current_part = [this](int32_t, int32_t, int32_t) {
      drawn_flags_.push_back(node_[0][1]);
    };
  }
  std::string display_word() { return std::string(get_default_display_word(wi_).data(), 4); }

  std::array<std::array<int32_t, 103>, 3> node_{};
  std::array<std::array<int32_t, 102>, 3> interval_{};
  std::vector<int32_t> drawn_flags_;  // i node flag 2 at each drawing of the part
};

TEST_F(PictureWindowPanelChoices, EachWindowKeepsItsPictureMode) {
  choose(panel_code::hide);
  int32_t status = 0;
  const int32_t child = create_child_window(wi_, 50, 50, 200, 200, 0, status);
  ASSERT_NE(child, 0);
  EXPECT_EQ(get_current_window(wi_), 2);
  EXPECT_EQ(query_graphics_option(wi_, panel_code::wire), panel_code::hide);  // the child starts as its parent
  // Window 2 now has Wire while window 1 keeps Hide, so a mode shared between windows would fail
  // the checks below.
  choose(panel_code::wire);
  panel_action_to_command(wi_, panel_code::wire);

  EXPECT_EQ(handle_child_window_event(wi_, ev::left_button, 1, 1), 1);
  EXPECT_EQ(get_current_window(wi_), 1);
  // Asking by the Wire code returns the chosen option of its group, hence Hide here.
  EXPECT_EQ(query_graphics_option(wi_, panel_code::wire), panel_code::hide);
  EXPECT_EQ(display_word(), "disp");
  EXPECT_EQ(handle_child_window_event(wi_, ev::left_button, 1, 2), 1);
  EXPECT_EQ(query_graphics_option(wi_, panel_code::wire), panel_code::wire);
  EXPECT_EQ(display_word(), "poor");
  EXPECT_EQ(wi_.pictures.records[1].option_7_to_9, panel_code::hide);

  // A stored Fill that the part phase disables comes back as Hide.
  ASSERT_NE(get_option_flags(wi_, panel_code::fill) & 2, 0);
  // Written straight into the record, bypassing choose, so that reapply_window_panel_options
  // itself meets the disabled option.
  wi_.pictures.records[1].option_7_to_9 = panel_code::fill;
  reapply_window_panel_options(wi_);
  EXPECT_EQ(query_graphics_option(wi_, panel_code::wire), panel_code::hide);
  EXPECT_EQ(display_word(), "disp");
}

TEST_F(PictureWindowPanelChoices, OverlaysAreTakenOffAndPutBackAroundASwitch) {
  node_[0][1] = 1;
  interval_[2][0] = 1;
  int32_t status = 0;
  ASSERT_NE(create_child_window(wi_, 50, 50, 200, 200, 0, status), 0);
  // Erased (the part drawn without its highlight), then put back with the
  // redraws left to the reader.
  EXPECT_EQ(drawn_flags_, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(pending_refresh_word(wi_), refresh_request::edit_picked_points | refresh_request::node_set |
                                           refresh_request::point_set_points | refresh_request::window_highlight);
  // Emptied so that the next check sees only the drawings of the switch back to window 1.
  drawn_flags_.clear();
  EXPECT_EQ(handle_child_window_event(wi_, ev::left_button, 1, 1), 1);
  EXPECT_EQ(drawn_flags_, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(node_[0][1], 1);
  // The log covers only a node flag, so the interval flag needs its own check.
  EXPECT_EQ(interval_[2][0], 1);
  // Without a physical window nothing is touched.
  drawn_flags_.clear();
  close_window_of_kind(wi_.registry, get_window_handle(wi_.registry, 9));
  refresh_overlays(wi_, overlay_mode::erase);
  EXPECT_TRUE(drawn_flags_.empty());
  EXPECT_EQ(node_[0][1], 1);
}

}  // namespace
}  // namespace hf::ui
