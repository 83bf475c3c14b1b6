// Panel events with scripted pointer input: push buttons, group buttons and
// lone toggles followed to their release, check boxes, hit tests, Tab and
// Enter in text fields, the second button's paste target and exposes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "panel_window_fixture.h"
#include "ui/widgets/list_editor.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {
namespace {

using namespace test_support::panel_pixels;

using results = std::vector<panel_event_result>;

// The tests start with one empty panel at 10, 10, large enough for the widgets they place in it.
class PanelEvents : public test_support::PanelWindowTest {
 protected:
  void SetUp() override {
    // The base class has to set up first, because add_panel works on what it prepares.
    PanelWindowTest::SetUp();
    panel_ = add_panel(10, 10, 380, 200);
  }
  int32_t panel_ = 0;
};

TEST_F(PanelEvents, PushButtonClickedOnlyWhenReleasedInside) {
  const int32_t b = add_button("Draw", 20, 20);
  draw_all_widgets(wi_, panel_);
  click_at(40, 30);
  EXPECT_EQ(run_events(panel_), (results{{panel_, b, panel_button_clicked}}));
  EXPECT_FALSE(is_widget_on(wi_.widgets, b));
  // This pixel lies just inside the button's left edge, where grey_06 shows a released button and
  // grey_02 a pressed one.
  EXPECT_EQ(pixel(22, 30), grey_06);

  // Pressed, moved out and released outside: nothing, and drawn released.
  drag_along({{40, 30}, {44, 31}, {150, 120}});
  EXPECT_TRUE(run_events(panel_).empty());
  EXPECT_FALSE(is_widget_on(wi_.widgets, b));
  EXPECT_EQ(pixel(22, 30), grey_06);

  // Pressed, out and back in: clicked.
  drag_along({{40, 30}, {150, 120}, {41, 29}});
  EXPECT_EQ(run_events(panel_), (results{{panel_, b, panel_button_clicked}}));

  // A disabled button is hit but does nothing.
  set_widget_disabled(wi_, panel_, b, true);
  // The hit test still finds a disabled button; it is the event handling that ignores the press.
  EXPECT_EQ(find_widget_at(wi_, panel_, 40, 30), b);
  click_at(40, 30);
  EXPECT_TRUE(run_events(panel_).empty());
}

TEST_F(PanelEvents, GroupButtonsStayExclusiveAndLoneTogglesSwitchBothWays) {
  const int32_t a = add_button("Wire", 20, 20);
  const int32_t b = add_button("Fill", 80, 20);
  const int32_t t = add_button("Auto", 140, 20);
  // Both buttons join one group, in which turning one on turns the other off.
  group_toggle_buttons(wi_.widgets, a, b);
  // Given the same button twice, the call makes a group of one, which may also be switched off by
  // a click.
  group_toggle_buttons(wi_.widgets, t, t);
  // The flag is set before the drawing, so that the button first appears pressed.
  flags(a) |= widget_flag_on;
  draw_all_widgets(wi_, panel_);

  click_at(40, 30);  // the pressed member cannot be released by clicking it
  EXPECT_TRUE(run_events(panel_).empty());
  EXPECT_TRUE(is_widget_on(wi_.widgets, a));

  click_at(100, 30);
  // Only the button that went on is reported. The release of the other one has no result of its
  // own, so the owner must infer it.
  EXPECT_EQ(run_events(panel_), (results{{panel_, b, panel_button_on}}));
  EXPECT_TRUE(is_widget_on(wi_.widgets, b));
  EXPECT_FALSE(is_widget_on(wi_.widgets, a));
  EXPECT_EQ(pixel(22, 30), grey_06);  // a drawn released
  EXPECT_EQ(pixel(82, 30), grey_02);  // b drawn pressed

  click_at(160, 30);
  click_at(160, 30);
  EXPECT_EQ(run_events(panel_), (results{{panel_, t, panel_button_on}, {panel_, t, panel_toggle_off}}));
  EXPECT_FALSE(is_widget_on(wi_.widgets, t));
}

TEST_F(PanelEvents, CheckBoxTicksOnItsSquareOnly) {
  const int32_t box = create_widget(wi_.widgets, 5);
  set_widget_text(wi_.widgets, box, "Insert Mode", 11, 1);
  set_widget_position(wi_.widgets, box, 20, 60);
  draw_all_widgets(wi_, panel_);
  // The clicks wait until run_events handles them in order, so the first ticks the box and the
  // second unticks it.
  click_at(30, 70);
  click_at(30, 70);
  click_at(60, 70);  // on the label: nothing is hit
  EXPECT_EQ(run_events(panel_), (results{{panel_, box, panel_box_ticked}, {panel_, box, panel_box_unticked}}));
  // -1 means inside the panel but on no widget, while 0 means outside the panel.
  EXPECT_EQ(find_widget_at(wi_, panel_, 60, 70), -1);
  EXPECT_EQ(find_widget_at(wi_, panel_, 400, 70), 0);  // outside the panel
}

TEST_F(PanelEvents, TabAndEnterMoveTheCaretAlongTheGroup) {
  const int32_t f1 = add_field("ab", 20, 100);
  const int32_t f2 = add_field("cd", 20, 140);
  const int32_t lone = add_field("ef", 200, 100);
  // Only these two share a group; the third field stays alone, so that moving along a group can be
  // seen to leave it out.
  link_text_fields(wi_.widgets, f1, f2);
  draw_all_widgets(wi_, panel_);
  edit_text_field(wi_, f1, true);

  EXPECT_EQ(send(panel_, 8, 'x'), panel_event_result{});  // an ordinary character
  // The value 9 is Tab and 13 below is Enter. The result names the field that was left, not the
  // one that now has the caret.
  EXPECT_EQ(send(panel_, 8, 9), (panel_event_result{panel_, f1, panel_field_enter}));
  // Word 11 of a field is 1 while it holds the caret and 0 otherwise.
  EXPECT_EQ(wi_.widgets.word(f2 + 11), 1);
  EXPECT_EQ(wi_.widgets.word(f1 + 11), 0);
  // From the last field of the group the move goes round to the first.
  EXPECT_EQ(send(panel_, 8, 13), (panel_event_result{panel_, f2, panel_field_enter}));
  EXPECT_EQ(wi_.widgets.word(f1 + 11), 1);

  // Tab from the only visible, enabled field of its group: nothing, the caret stays.
  set_widget_disabled(wi_, panel_, f2, true);
  EXPECT_EQ(send(panel_, 8, 9), panel_event_result{});
  EXPECT_EQ(wi_.widgets.word(f1 + 11), 1);
  // A field without partners has no next field, which is reported as 0.
  EXPECT_EQ(next_linked_field(wi_, panel_, panel_, lone), 0);
}

TEST_F(PanelEvents, SecondButtonOnAFieldPastesIntoTheCaretField) {
  const int32_t f1 = add_field("ab", 20, 100);
  add_field("cd", 20, 140);
  draw_all_widgets(wi_, panel_);
  edit_text_field(wi_, f1, true);
  int32_t caret_panel = 0;
  EXPECT_EQ(find_active_text_field(wi_, panel_, caret_panel), f1);
  EXPECT_EQ(caret_panel, panel_);
  // The press lands on the second field, but the result names f1, because a paste goes where the
  // caret is.
  click_at(40, 150, 2);
  EXPECT_EQ(run_events(panel_), (results{{panel_, f1, 0}}));
}

TEST_F(PanelEvents, ListCellKeysAndButtonsBecomeRequests) {
  auto& tk = wi_.widgets;
  const int32_t first = build_list_panel(wi_, 4, 1, 1, 3, 4, 12, 18);
  ASSERT_NE(first, 0);
  append_to_panel(tk, panel_, first);
  const list_record list = list_record_of(tk, first);
  // The three request words are read anew at each call, since every request overwrites the one
  // before.
  const auto request = [&] { return std::array{list.request(1), list.request(2), list.request(3)}; };
  const int32_t middle = list_cell_field(tk, first, 1, 2), bottom = list_cell_field(tk, first, 1, 3);
  draw_all_widgets(wi_, panel_);
  // The caret starts in the bottom row, where Down has no row left to go to and must scroll.
  edit_text_field(wi_, bottom, true);

  struct row {
    const char* name;
    int32_t type;
    int32_t value;
    panel_event_result result;
    std::array<int32_t, 3> request;
  };
  // The order matters, as each row starts from the caret the one before left: Down scrolls and
  // keeps it in row 3, Up takes it to row 2, and the later rows expect it there. A page is the 3
  // visible rows, hence the 3 in its request.
  const row rows[] = {
      {"Down in the bottom row scrolls", panel_event_down, 1, {first, bottom, panel_list_request}, {128, 1, 0}},
      {"Up moves the caret a row up", panel_event_up, 1, {first, 0, panel_list_request}, {64, -1, -1}},
      {"Page Down scrolls a page", panel_event_page_down, 1, {first, first, panel_list_request}, {128, 3, 0}},
      {"Enter in a cell", 8, 13, {first, middle, panel_list_request + panel_field_enter}, {32, 1, 2}},
      {"a paste into a cell", 7, 1, {first, middle, panel_list_request + panel_field_enter}, {1024, 1, 2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(send(panel_, r.type, r.value), r.result);
    EXPECT_EQ(request(), r.request);
  }
  EXPECT_EQ(tk.word(middle + 11), 1);

  // Down into a disabled cell: nothing.
  set_widget_disabled(wi_, list.panel(), bottom, true);
  // The caret is in the middle row and the cell below it is now disabled, so Down gives neither a
  // move nor a request.
  EXPECT_EQ(send(panel_, panel_event_down, 1), panel_event_result{});

  // Clear asks for the clearing; Insert also turns Insert Mode on.
  for (const int32_t button : {list.clear_button(), list.insert_button()}) {
    click_at(tk.word(button + 3) + 4, tk.word(button + 4) + 4);
  }
  EXPECT_EQ(run_events(panel_), (results{{first, list.clear_button(), panel_list_request + panel_button_clicked},
                                         {first, list.insert_button(), panel_list_request + panel_button_clicked}}));
  // Both clicks were handled before this line, so the words hold only the later request, that of
  // Insert. An owner has to carry out a request before the next one replaces it.
  EXPECT_EQ(request(), (std::array{2, -1, 1}));
  // The box is ticked by the click itself; no list operation has run here.
  EXPECT_TRUE(is_widget_on(tk, list.insert_mode_box()));
}

TEST_F(PanelEvents, ExposeRedrawsTheChain) {
  add_button("Draw", 20, 20);
  // Nothing has been drawn yet, so this is the bare background. Comparing with it shows that the
  // expose did the drawing.
  const uint32_t before = pixel(22, 30);
  EXPECT_EQ(send(panel_, panel_event_expose, window_), panel_event_result{});
  EXPECT_NE(pixel(22, 30), before);
  EXPECT_EQ(pixel(22, 30), grey_06);
}

}  // namespace
}  // namespace hf::ui
