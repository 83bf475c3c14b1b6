/*
 * Scripted pointer, button and key input is run through the interface, and the calls, window state
 * or open command line that result are compared with what is expected. The fixture lays out the
 * physical window, moves the pointer to its centre and has that motion handled, so the window
 * under the pointer is known before a test presses a button. Input is scripted first and takes
 * effect in the next_line call that follows; the stubs leave their trace in log_ and press_.
 */
#include "ui/mouse/graphics_window_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_window/command_window_fixture.h"
#include "../ruler_table_fixture.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/picture_window_switching.h"

namespace hf::ui {
namespace {

namespace display = platform::display;
namespace ev = platform::window::event;

// The reader with the physical window open and the pointer over it; the
// view drags and the menu record what reaches them.
class GraphicsWindowEvents : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    layout_physical_window(wi_, wi_.registry.geometry[9], 1);
    ASSERT_NE(wi_.registry.kind_window_id[9], 0);
    wi_.interface_phase_word = 4;
    mouse_action_services& s = wi_.mouse_actions;
    // Codes 11 to 14 give the same answer, 11, as they ask for one shared choice; with it a
    // second-button drag rotates the view.
    s.query_graphics_option = [](int32_t code) { return code >= 11 && code <= 14 ? 11 : code == 7 ? 7 : 0; };
    s.rotate_view_by_drag = [this](int32_t view, int32_t x, int32_t y, int32_t type) {
      log_.push_back("rotate " + std::to_string(view) + " " + std::to_string(type));
      press_ = {x, y};
    };
    s.show_window_control_menu = [this] { log_.push_back("menu"); };
    const window_corners& c = wi_.registry.geometry[9];
    centre_ = {(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2};
    // The scripted pointer counts y from the top and the window geometry from the bottom, so y is
    // mirrored: 0 becomes screen_height - 1.
    display::script::move_pointer(centre_[0], test_support::screen_height - 1 - centre_[1]);
    (void)next_line("HEXFORGE>");
    ASSERT_EQ(find_window_kind(wi_.registry, wi_.registry.pointer_window_id), 9);
  }
  std::vector<std::string> log_;
  std::array<int32_t, 2> centre_{}, press_{};
};

TEST_F(GraphicsWindowEvents, MiddlePressInThePhysicalWindowTurnsItsView) {
  display::script::press_button(2);
  display::script::release_button(2);
  EXPECT_EQ(next_line("HEXFORGE>"), "<none>");
  EXPECT_EQ(log_, std::vector<std::string>{"rotate 1 2"});
  EXPECT_EQ(press_, centre_);
}

TEST_F(GraphicsWindowEvents, RightOrControlClickShowsTheWindowControlMenu) {
  display::script::press_button(3);
  display::script::release_button(3);
  display::script::press_button(1, display::mk_control);
  display::script::release_button(1, display::mk_control);
  EXPECT_EQ(next_line("HEXFORGE>"), "<none>");
  EXPECT_EQ(log_, (std::vector<std::string>{"menu", "menu"}));
}

TEST_F(GraphicsWindowEvents, ControlPTogglesTheHoverMark) {
  display::script::type_text("\x10");
  (void)next_line("HEXFORGE>");
  // Control-P is character 16, hex 10; the first one sets the flag and the second clears it again.
  EXPECT_EQ(wi_.index_hover_off, 1);
  display::script::type_text("\x10");
  (void)next_line("HEXFORGE>");
  EXPECT_EQ(wi_.index_hover_off, 0);
}

TEST_F(GraphicsWindowEvents, ThePickedRegionIsTypedOnlyInThePartPhase) {
  test_support::ruler_table table;  // the part's highlight, i = 2 marked
  table.attach(wi_);
  table.mark(0, 2);
  wi_.mouse_actions.part_index_counts = [] { return ruler_triple{3, 1, 1}; };
  const std::string before = open_line();
  type_picked_region_text(wi_);  // the merge phase: nothing
  EXPECT_EQ(open_line(), before);
  wi_.interface_phase_word = 3;
  display::script::press_key(display::vk::f1);
  (void)next_line("HEXFORGE>");
  EXPECT_EQ(open_line(), before + wi_.index_rulers.picked_region_text);
  // Without this check the comparison above would also pass if nothing had been typed.
  EXPECT_FALSE(wi_.index_rulers.picked_region_text.empty());
  // The table ends with this test body while wi_ lives on in the fixture, so the flags are reset
  // first.
  wi_.index_highlight.current_part_flags = {};
}

TEST_F(GraphicsWindowEvents, AChildWindowHandsItsSecondButtonToThePhysicalWindowsDispatcher) {
  int32_t status = 0;
  const int32_t id = create_child_window(wi_, 100, 100, 200, 200, 0, status);
  ASSERT_NE(id, 0) << status;
  const int32_t n = find_picture_window(wi_, id);
  ASSERT_GT(n, 1);
  int32_t s = 0;
  // Creating the child may have changed the current window; going back to 1 lets the later checks
  // prove that the handler itself switches to n.
  update_window_view(wi_, 1, s);  // the physical window current again
  wi_.mouse_actions.erase_window_highlight = [this] { log_.push_back("erase"); };
  wi_.mouse_actions.clear_index_selection = [this] { log_.push_back("clear"); };
  // The return value 1 marks the event as used up here, whereas the character below returns 0. The
  // press lies in window n, yet the rotation is logged for view 1, at the unchanged point 150,
  // 160.
  EXPECT_EQ(handle_child_window_event(wi_, ev::middle_button, 1, n, 150, 160), 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"erase", "clear", "rotate 1 2"}));
  EXPECT_EQ(press_, (std::array<int32_t, 2>{150, 160}));
  EXPECT_EQ(wi_.pictures.current_picture_window, n);
  EXPECT_EQ(wi_.pictures.drawing_picture_window, n);
  // A character also reaches the command line.
  EXPECT_EQ(handle_child_window_event(wi_, ev::character, 'a', n, 150, 160), 0);
}

}  // namespace
}  // namespace hf::ui
