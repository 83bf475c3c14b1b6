// Drawing panels and widgets: the button looks and size, panel frames and
// fills, separators, check boxes and their tick, hidden panels, and the
// interface print of buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_window_fixture.h"
#include "platform/draw/drawing.h"
#include "ui/widgets/widget_drawing.h"

namespace hf::ui {
namespace {

using namespace test_support::panel_pixels;

class WidgetDrawing : public test_support::PanelWindowTest {};

TEST_F(WidgetDrawing, ButtonLooksFollowTheFlagWord) {
  // A 4 + 1-cell button at (20, 20) with steps (5, 4) and 8 x 16 cells is
  // 54 x 28: (20, 20) to (73, 47). Its inner frame lies 3 and 2 pixels inside
  // the inner edges, at x = 24.
  struct row {
    const char* name;
    int32_t flags;
    uint32_t face, outer_left, outer_right, inner_frame;
  };
  const row rows[] = {
      {"push button, off", 0, grey_06, white, black, red},
      {"on", widget_flag_on, grey_02, black, white, red},
      {"disabled and on: raised, no inner frame", widget_flag_on | widget_flag_disabled, grey_06, white, black,
       grey_06},
      {"group member, off: no inner frame", widget_flag_variant, grey_06, white, black, grey_06},
      {"group member, on", widget_flag_variant | widget_flag_on, grey_02, black, white, grey_02},
  };
  const uint32_t outside_right = pixel(74, 30), outside_top = pixel(40, 48);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    draw_button(wi_, 20, 20, "Draw", 4, 5, r.flags);
    EXPECT_EQ(pixel(22, 30), r.face);
    EXPECT_EQ(pixel(20, 30), r.outer_left);
    EXPECT_EQ(pixel(73, 30), r.outer_right);
    EXPECT_EQ(pixel(24, 30), r.inner_frame);
    EXPECT_EQ(pixel(74, 30), outside_right);
    EXPECT_EQ(pixel(40, 48), outside_top);
  }
  // A hidden button draws nothing.
  draw_button(wi_, 120, 20, "Draw", 4, 5, widget_flag_hidden);
  EXPECT_EQ(pixel(122, 30), outside_right);
}

TEST_F(WidgetDrawing, PanelFramesFillsAndSeparators) {
  // Panel (10, 10) to (109, 69); the pixels read: outer and inner left and
  // right edges at y = 40 and a point of the face.
  struct row {
    const char* name;
    bool frame, raised, filled, light;
    int32_t fill;
    uint32_t outer_left, inner_left, inner_right, outer_right, face;
  };
  const uint32_t bg = pixel(60, 55);
  const row rows[] = {
      {"raised, default fill", true, true, true, false, -1, white, grey_06, grey_02, black, grey_04},
      {"raised light, default fill", true, true, true, true, -1, white, white, grey_02, black, grey_06},
      {"sunken, yellow fill", true, false, true, false, 8, grey_02, black, white, grey_06, 0xffff00},
      {"sunken light, no fill", true, false, false, true, 8, grey_04, grey_02, white, white, bg},
      {"no frame: neither frame nor fill", false, true, true, false, 8, bg, bg, bg, bg, bg},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    platform::draw::clear_window();
    const int32_t p = create_widget(wi_.widgets, 1);
    set_panel_size(wi_.widgets, p, 100, 60);
    set_widget_position(wi_.widgets, p, 10, 10);
    set_widget_style(wi_.widgets, p, 1, r.fill, r.frame, r.raised, r.filled, r.light);
    draw_all_widgets(wi_, p);
    EXPECT_EQ(pixel(10, 40), r.outer_left);
    EXPECT_EQ(pixel(11, 40), r.inner_left);
    EXPECT_EQ(pixel(108, 40), r.inner_right);
    EXPECT_EQ(pixel(109, 40), r.outer_right);
    EXPECT_EQ(pixel(60, 55), r.face);
  }

  // Separators: vertical 30 from the left edge (black, then white to its
  // right), horizontal 20 from the bottom (white, then black above).
  platform::draw::clear_window();
  const int32_t p = add_panel(10, 10, 100, 60);
  define_separator(wi_.widgets, create_widget(wi_.widgets, 8), 1, 30);
  define_separator(wi_.widgets, create_widget(wi_.widgets, 8), 2, 20);
  draw_panel(wi_, p);
  EXPECT_EQ(pixel(40, 50), black);
  EXPECT_EQ(pixel(41, 50), white);
  EXPECT_EQ(pixel(80, 30), white);
  EXPECT_EQ(pixel(80, 31), black);
  EXPECT_EQ(pixel(80, 50), grey_06);
}

TEST_F(WidgetDrawing, HiddenPanelDrawsNothingAndAChainIsDrawnWhole) {
  const uint32_t bg = pixel(50, 40);
  const int32_t first = add_panel(10, 10, 100, 60);
  add_button("OK", 20, 20);
  const int32_t second = add_panel(150, 10, 100, 60);
  add_button("Go", 160, 20);
  append_to_panel(wi_.widgets, first, second);
  flags(first) |= widget_flag_hidden;
  draw_all_widgets(wi_, first);
  EXPECT_EQ(pixel(50, 65), bg);
  EXPECT_EQ(pixel(22, 30), bg);    // the visible button of the hidden panel
  EXPECT_EQ(pixel(162, 30), grey_06);  // the button of the next panel
  EXPECT_EQ(pixel(200, 65), grey_06);  // and that panel's face
  // One child of a hidden panel is not drawn either.
  draw_panel_child(wi_, first, wi_.widgets.word(first + 1));
  EXPECT_EQ(pixel(22, 30), bg);
}

TEST_F(WidgetDrawing, CheckBoxTickAndRedraw) {
  const int32_t p = add_panel(10, 10, 200, 60);
  const int32_t box = create_widget(wi_.widgets, 5);
  set_widget_position(wi_.widgets, box, 20, 20);
  const int32_t bare = create_widget(wi_.widgets, 5);
  set_widget_position(wi_.widgets, bare, 100, 20);
  set_widget_text(wi_.widgets, box, "Insert", 6, 1);
  draw_panel(wi_, p);
  const uint32_t face = pixel(180, 40);
  // (25, 28) lies in the tick's first triangle.
  EXPECT_EQ(pixel(25, 28), grey_06);
  EXPECT_EQ(pixel(20, 30), white);  // outline of the square
  EXPECT_EQ(pixel(21, 30), black);  // its first inset
  // A box without a label draws only its square.
  EXPECT_EQ(pixel(130, 30), face);

  flags(box) |= widget_flag_on;
  redraw_check_box(wi_, box);
  EXPECT_EQ(pixel(25, 28), red);
  flags(box) &= ~widget_flag_on;
  redraw_check_box(wi_, box);  // off: the square again, which erases the tick
  EXPECT_EQ(pixel(25, 28), grey_06);
}

TEST_F(WidgetDrawing, ErasingFillsTheWidgetInThePanelColour) {
  const int32_t p = add_panel(10, 10, 200, 60);
  set_widget_style(wi_.widgets, p, 1, 8, true, true, true, false);  // yellow fill
  const int32_t b = add_button("Draw", 20, 20);
  draw_panel(wi_, p);
  EXPECT_EQ(pixel(22, 30), grey_06);
  erase_widget(wi_, p, b);
  EXPECT_EQ(pixel(22, 30), 0xffff00);
  EXPECT_EQ(pixel(20, 20), 0xffff00);
  // The panel itself is erased in its own background colour (black here).
  erase_widget(wi_, p, p);
  EXPECT_EQ(pixel(100, 40), black);
}

TEST_F(WidgetDrawing, ButtonsGoToTheInterfacePrintWhileItIsActive) {
  struct printed {
    int32_t x0, x1, y0, y1, tx, ty;
    std::string label;
    int32_t state;
    bool operator==(const printed&) const = default;
  };
  std::vector<printed> out;
  wi_.interface_print.print_interface_button = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t tx,
                                                    int32_t ty, std::string_view label, int32_t n, int32_t state) {
    out.push_back({x0, x1, y0, y1, tx, ty, std::string(label.substr(0, static_cast<std::size_t>(n))), state});
  };
  draw_button(wi_, 20, 20, "Draw", 4, 5, 0);
  EXPECT_TRUE(out.empty());
  wi_.interface_print.active = true;
  draw_button(wi_, 20, 20, "Draw", 4, 5, 0);
  draw_button(wi_, 20, 20, "Draw", 4, 5, widget_flag_on);
  draw_button(wi_, 20, 20, "Draw", 4, 5, widget_flag_on | widget_flag_disabled);
  // Text position: tx = 20 + (8 x 1 + 10 + 4) / 2 = 31, ty + 1 = 20 + 2 + 4 + 3 + 1.
  const std::vector<printed> expected{{20, 73, 20, 47, 31, 30, "Draw", 1},
                                      {20, 73, 20, 47, 31, 30, "Draw", 0},
                                      {20, 73, 20, 47, 31, 30, "Draw", -1}};
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace hf::ui
