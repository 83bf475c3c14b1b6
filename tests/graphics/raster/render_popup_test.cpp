// The render control popup with scripted answers: the codes of its items,
// the ticks and dimmed items of a reopened popup, a dimmed resolution that
// cannot be chosen on the headless display, the menus made again in a new
// run, and the turning of a light source.
#include "graphics/raster/render_popup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/draw/image_buffer.h"
#include "platform/window/popup_menu_definitions.h"
#include "platform/window/window_record.h"

namespace hf::graphics::render_popup_test {

namespace window = platform::window;

// The state byte of the item with `ordinal` in menu `menu`; -1 when none.
int item_state(int32_t menu, int ordinal) {
  // The store is one byte array of linked item records. From a record's start p, byte 0 is
  // non-zero for a live record, byte 1 is the state, byte 5 the ordinal, bytes 6 and 7 the link to
  // the next record, and the label runs from byte 8.
  const window::popup_menu_store& s = window::popup_menus();
  auto byte = [&s](int q) { return static_cast<int>(s.bytes[static_cast<std::size_t>(q)]); };
  // A start of 0 means that the menu has no items; the loop is then skipped and the result is -1.
  int p = window::popup_menu_starts()[static_cast<std::size_t>(menu)];
  // The step limit ends the walk even when links form a ring; a menu of more than 50 records would
  // be cut short.
  for (int step = 0; p != 0 && byte(p) != 0 && step < 50; ++step) {
    if (byte(p + 5) == ordinal) return byte(p + 1);
    // Links are written in base 128, high digit first: bytes 2 and 5 lead to offset 2 x 128 + 5 =
    // 261, bytes 0 and 0 end the chain.
    p = byte(p + 6) * 128 + byte(p + 7);
  }
  // No state expected in these tests is -1, so a missing item fails its comparison and cannot pass
  // for an unticked one.
  return -1;
}

// Walks the same chain as item_state but keeps the text. A menu's title is a record too, so it
// comes out as the first label.
std::vector<std::string> menu_labels(int32_t menu) {
  const window::popup_menu_store& s = window::popup_menus();
  auto byte = [&s](int q) { return static_cast<int>(s.bytes[static_cast<std::size_t>(q)]); };
  std::vector<std::string> out;
  int p = window::popup_menu_starts()[static_cast<std::size_t>(menu)];
  for (int step = 0; p != 0 && byte(p) != 0 && step < 50; ++step) {
    std::string label;
    // The label has no stored length; it ends at its zero byte.
    for (int q = p + 8; byte(q) != 0; ++q) label.push_back(static_cast<char>(byte(q)));
    out.push_back(label);
    p = byte(p + 6) * 128 + byte(p + 7);
  }
  return out;
}

// One call of append_history_text. The text arrives as a string_view, so it is copied here to
// outlive the call.
struct history_call {
  std::string text;
  int reset, line_feed, group;
};

// A render set-up, grid-lines switch, panel and window layer that record
// what the popup asks of them; the popup's answers come from `answers`.
class RenderPopup : public ::testing::Test {
 protected:
  // Menu store, image mode and image size live outside the fixture and would carry over from the
  // test before, so they are put back first. The image setters take their arguments by reference,
  // hence the named variables.
  void SetUp() override {
    window::mark_popup_menus_uninitialised();
    int32_t mode = 0, side = 0, height = 0;
    platform::draw::set_image_mode(mode);
    platform::draw::set_image_size(side, height);
    // Mode 0 sets up a state that has no colour model yet and leaves any other alone, so opening
    // the popup again does not switch lighting back on. Modes -1, -2 and -3 change the model
    // whatever it was: to the window's, to 3 or to 4.
    services.init_render_state = [this](int32_t m) {
      init_calls.push_back(m);
      if (m == 0 && rs.image.colour_model == 0 && window_colour_model != 0) {
        rs.image.colour_model = window_colour_model;
        rs.lighting.lighting_switch = 2;
      }
      if (m == -1) rs.image.colour_model = window_colour_model;
      if (m == -2) rs.image.colour_model = 3;
      if (m == -3) rs.image.colour_model = 4;
    };
    // Answers with the switch as it was before the call. A request other than 0 or 1 changes
    // nothing and so serves as a plain query.
    services.software_graphics_flag = [this](int32_t request) {
      const int32_t was = grid_switch;
      if (request == 0 || request == 1) grid_switch = request;
      return was;
    };
    services.query_graphics_option = [this](int32_t code) { return code == 7 ? picture_choice : 0; };
    services.window_control_menu = [this] {
      window_menu = window::new_popup_menu();
      // The number after %x is the code that choosing the item returns; the text before it is the
      // label.
      window::add_to_popup_menu(window_menu, "Clone Window%x81|Free Child%x83", 31, 0);
      return window_menu;
    };
    services.window_control_action = [this](int32_t code) { window_actions.push_back(code); };
    services.append_history_text = [this](std::string_view text, int reset, int line_feed, int group) {
      history.push_back({std::string(text), reset, line_feed, group});
    };
    // The menu is recorded before an answer is looked for, so shown_menus tells whether the popup
    // appeared at all. With no answer left it returns 0, the same as choosing nothing.
    services.show_popup_menu = [this](int32_t menu) {
      shown_menus.push_back(menu);
      if (answers.empty()) return 0;
      const int32_t code = answers.front();
      answers.erase(answers.begin());
      return code;
    };
  }

  // Opens the popup once for each scripted code.
  void choose(const std::vector<int32_t>& codes) {
    // The list is replaced, not extended: when the popup is not shown its answer stays unused, and
    // it must not be given to the next opening.
    for (const int32_t code : codes) {
      answers = {code};
      window_control_popup(popup, rs, services);
    }
  }

  int32_t image_mode() const {
    // -1 asks without setting: the call writes the current mode back through the reference.
    // image_width reads the size the same way.
    int32_t mode = -1;
    platform::draw::set_image_mode(mode);
    return mode;
  }
  int32_t image_width() const {
    int32_t width = -1, height = -1;
    platform::draw::set_image_size(width, height);
    return width;
  }

  // The service lambdas capture this fixture, so a test can change the fields below in mid-course
  // and the popup sees the new values at its next call.
  render_state rs = default_render_state();
  render_popup_state popup;
  render_popup_services services;
  // The model that mode 0 or -1 hands to the render state; 0 stands for a window without one, on
  // which the popup is not shown.
  int32_t window_colour_model = 1;
  int32_t grid_switch = 1;
  int32_t picture_choice = 9;  // Fill
  int32_t window_menu = 0;
  std::vector<int32_t> answers, init_calls, window_actions, shown_menus;
  std::vector<history_call> history;
};

// In these cases a specular code 70 + n sets the power to 2 to the n: 71 gives 2, 74 gives 16, 76
// gives 64. Cases that leave the power alone keep the default 8.
TEST_F(RenderPopup, LightingAndSpecularCodes) {
  const struct {
    std::vector<int32_t> codes;
    int32_t lighting_switch, selector, power;
  } cases[] = {
      {{22}, 0, 0, 8},          {{22, 21}, 2, 0, 8},       {{23}, 2, 1, 8},      {{24}, 2, 2, 8},
      {{24, 25}, 2, 0, 8},      {{71}, 2, 0, 2},           {{74}, 2, 0, 16},     {{76}, 2, 0, 64},
      {{0, -1, 26, 77}, 2, 0, 8},  // nothing chosen, or codes of no item
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codes.front());
    // Render state, popup and menu store are renewed together so that a case starts as a first
    // use. The state has no colour model again, so the first opening sets lighting_switch to 2,
    // which is what cases without code 22 expect.
    rs = default_render_state();
    popup = {};
    window::mark_popup_menus_uninitialised();
    choose(c.codes);
    EXPECT_EQ(rs.lighting.lighting_switch, c.lighting_switch);
    EXPECT_EQ(rs.lighting.rotation_selector, c.selector);
    EXPECT_EQ(rs.lighting.specular_power, c.power);
    EXPECT_EQ(popup.output_state, 0);
  }
}

TEST_F(RenderPopup, GridLinesAndWindowControlCodes) {
  choose({42});
  EXPECT_EQ(grid_switch, 0);
  choose({41});
  EXPECT_EQ(grid_switch, 1);
  // 80 and 90 lie just outside the window control codes and must not reach window_control_action.
  choose({81, 85, 89, 80, 90});
  EXPECT_EQ(window_actions, (std::vector<int32_t>{81, 85, 89}));
  EXPECT_EQ(shown_menus.front(), popup.main_popup);
}

TEST_F(RenderPopup, OutputGoesToTheScreenOrAPictureFileImage) {
  choose({61});  // colour image, 512 x 512
  EXPECT_EQ(popup.output_state, 2);
  EXPECT_EQ(image_mode(), 2);
  EXPECT_EQ(image_width(), 512);
  EXPECT_EQ(init_calls.back(), -3);
  EXPECT_EQ(rs.image.colour_model, 4);

  init_calls.clear();
  choose({62});  // already on the file: nothing, not even the size
  EXPECT_EQ(image_width(), 512);
  // Opening the popup makes one call with mode 0. A lone 0 therefore shows that the choice itself
  // set nothing up again.
  EXPECT_EQ(init_calls, (std::vector<int32_t>{0}));

  choose({31});  // grey scale turns the colour image into a grey one
  EXPECT_EQ(rs.lighting.grey_scale_flag, 1);
  EXPECT_EQ(image_mode(), 1);
  EXPECT_EQ(init_calls.back(), -2);
  EXPECT_EQ(rs.image.colour_model, 3);
  choose({32});  // and back
  EXPECT_EQ(image_mode(), 2);
  EXPECT_EQ(init_calls.back(), -3);
  // Changing between grey and colour replaces the image's kind but does not send the output back
  // to the screen.
  EXPECT_NE(popup.output_state, 0);

  choose({51});
  EXPECT_EQ(popup.output_state, 0);
  EXPECT_EQ(image_mode(), 0);
  EXPECT_EQ(init_calls.back(), -1);
  init_calls.clear();
  choose({51});  // on the screen already: nothing
  EXPECT_EQ(init_calls, (std::vector<int32_t>{0}));

  init_calls.clear();
  // Grey is chosen while the output is the screen, so that opening adds just its 0. The second
  // opening adds 0 and then -2, because the file image is made in grey from the start.
  choose({31, 63});  // grey on the screen, then the grey image at 2048
  EXPECT_EQ(image_mode(), 1);
  EXPECT_EQ(popup.output_state, 1);
  EXPECT_EQ(image_width(), 2048);
  EXPECT_EQ(init_calls, (std::vector<int32_t>{0, 0, -2}));
}

TEST_F(RenderPopup, ShownOnlyWithAColourModelAndTheFillPicture) {
  window_colour_model = 0;  // no colour model: no popup
  choose({22});
  EXPECT_TRUE(shown_menus.empty());
  // The popup gives up before making its menus, so they are not built for a window that cannot use
  // them.
  EXPECT_EQ(popup.built, 0);
  window_colour_model = 1;
  for (const int32_t choice : {7, 8}) {  // Wire and Hide
    picture_choice = choice;
    choose({22});
    EXPECT_TRUE(shown_menus.empty());
  }
  services.query_graphics_option = nullptr;  // the panel's first states: Wire
  choose({22});
  EXPECT_TRUE(shown_menus.empty());
  // The switch is 2 although the popup has not been shown since the model became available: the
  // set-up with mode 0 runs before the picture is looked at, and the scripted 22 was not taken.
  EXPECT_EQ(rs.lighting.lighting_switch, 2);
  picture_choice = 9;
  services.query_graphics_option = [this](int32_t code) { return code == 7 ? picture_choice : 0; };
  choose({22});
  EXPECT_EQ(shown_menus.size(), 1u);
  EXPECT_EQ(rs.lighting.lighting_switch, 0);
}

TEST_F(RenderPopup, TicksAndDimmedItemsFollowTheState) {
  // A value that the first use must overwrite; with 0 here the check below would prove nothing.
  rs.lighting.rotation_selector = 2;
  choose({0});  // first use: the modes of a new popup, selector 0
  EXPECT_EQ(rs.lighting.rotation_selector, 0);
  // State 4 is a ticked item, 2 an available item without a tick and 1 a dimmed one. Lighting
  // items 1 to 5 belong to codes 21 to 25, so lighting on and no source selected tick items 1 and
  // 5.
  const struct {
    int32_t render_popup_state::*menu;
    std::vector<int> states;  // items 1, 2, ...
  } first[] = {
      {&render_popup_state::lighting_menu, {4, 2, 2, 2, 4, 0}},
      {&render_popup_state::specular_menu, {2, 2, 4, 2, 2, 2}},
      {&render_popup_state::grey_scale_menu, {2, 4}},
      {&render_popup_state::grid_lines_menu, {4, 2}},
      {&render_popup_state::output_menu, {4, 2}},
      {&render_popup_state::resolution_menu, {2, 2, 1}},  // 2048 dimmed
  };
  for (const auto& m : first) {
    for (std::size_t i = 0; i < m.states.size(); ++i) {
      // The member access m.menu binds tighter than .*, so this reads the popup's field that the
      // row points to.
      SCOPED_TRACE(testing::Message() << popup.*m.menu << " item " << i + 1);
      EXPECT_EQ(item_state(popup.*m.menu, static_cast<int>(i) + 1), m.states[i]);
    }
  }
  EXPECT_EQ(menu_labels(popup.main_popup),
            (std::vector<std::string>{"Software Graphics", "Lighting", "Grey Scale", "Grid Lines", "Output To",
                                      "Window Control"}));

  choose({23, 22, 74, 42, 31, 62});  // source 1, lighting off, 16, no grid, grey, 1024
  // Code 0 changes no setting; this opening just lets the menus follow the six choices before it.
  choose({0});
  const int32_t l = popup.lighting_menu;
  EXPECT_EQ((std::vector<int>{item_state(l, 1), item_state(l, 2), item_state(l, 3), item_state(l, 4),
                              item_state(l, 5), item_state(l, 6)}),
            (std::vector<int>{2, 4, 4, 2, 1, 1}));  // source 1 stays ticked; 5 and 6 dimmed
  EXPECT_EQ(item_state(popup.specular_menu, 4), 4);
  EXPECT_EQ(item_state(popup.specular_menu, 3), 2);
  EXPECT_EQ(item_state(popup.grey_scale_menu, 1), 4);
  EXPECT_EQ(item_state(popup.grid_lines_menu, 2), 4);
  EXPECT_EQ(item_state(popup.output_menu, 2), 4);
  EXPECT_EQ(item_state(popup.output_menu, 1), 2);
  EXPECT_EQ(item_state(popup.resolution_menu, 2), 4);
  EXPECT_EQ(item_state(popup.resolution_menu, 3), 2);  // available with grey scale

  // The screen is chosen before grey scale goes off. In the other order code 32 would first turn
  // the file image into a colour one.
  choose({21, 51, 32});  // lighting on, screen, grey off
  set_specular_power(rs, 6);  // as "spow" may leave it: no power of two
  // The power was changed behind the popup's back, so the menus can learn of it only by being
  // opened again. 6 matches no item, and the old tick on 16 must go without another taking its
  // place.
  choose({0});
  EXPECT_EQ((std::vector<int>{item_state(l, 1), item_state(l, 2), item_state(l, 3), item_state(l, 5),
                              item_state(l, 6)}),
            (std::vector<int>{4, 2, 4, 2, 0}));
  for (int item = 1; item <= 6; ++item) EXPECT_EQ(item_state(popup.specular_menu, item), 2);
  EXPECT_EQ(item_state(popup.resolution_menu, 3), 1);  // dimmed again
  EXPECT_EQ(item_state(popup.output_menu, 1), 4);
}

TEST_F(RenderPopup, NewRunMakesTheMenusAgain) {
  choose({23, 22});
  const int32_t first_main = popup.main_popup;
  // The next run: another owner makes the first menu of the new store.
  window::mark_popup_menus_uninitialised();
  // This menu takes number 1 and shifts those made after it, so a popup that kept its numbers from
  // the first run would show or change the wrong menus.
  const int32_t other = window::new_popup_menu();
  window::add_to_popup_menu(other, "Other%x1", 8, 0);
  EXPECT_EQ(other, 1);
  choose({0});
  EXPECT_NE(popup.main_popup, other);
  EXPECT_NE(popup.main_popup, first_main);
  EXPECT_EQ(menu_labels(other), (std::vector<std::string>{"Other"}));
  EXPECT_EQ(menu_labels(popup.main_popup).size(), 6u);
  // Making the menus again differs from a first use, which would set the selector to 0. Items 2
  // and 3 are ticked from codes 22 and 23 of the run before.
  EXPECT_EQ(rs.lighting.rotation_selector, 1);  // kept across runs
  EXPECT_EQ(item_state(popup.lighting_menu, 2), 4);
  EXPECT_EQ(item_state(popup.lighting_menu, 3), 4);
  EXPECT_EQ(shown_menus.back(), popup.main_popup);
}

// Stands in for the program's window procedure on the headless display.
std::intptr_t render_popup_test_procedure(platform::display::window_handle w, std::uint32_t message,
                                          std::uintptr_t wparam, std::intptr_t lparam) {
  namespace display = platform::display;
  // The high word is 0 for a menu item and 1 for an accelerator; higher values are notifications
  // of controls and are no menu choice. The low word is the item's code.
  if (message == display::msg::command && (wparam >> 16) <= 1) window::record_menu_choice(wparam & 0xFFFF);
  // A non-zero wparam marks the end of a popup menu's loop, as against that of a window's menu
  // bar.
  if (message == display::msg::exit_menu_loop && wparam != 0) window::end_menu_loop();
  return display::def_window_proc(w, message, wparam, lparam);
}

TEST_F(RenderPopup, DimmedResolutionCannotBeChosenOnTheDisplay) {
  namespace display = platform::display;
  ASSERT_TRUE(display::open_display({}));
  window::reset_window_state();
  ASSERT_TRUE(display::register_window_class({"HfRenderPopupTest", 0, render_popup_test_procedure, 0, 0}));
  // The popup is shown on the current window, so record 1 needs its number and a live handle
  // before it is made current.
  window::window_record& r = window::windows().table[1];
  r.number = 1;
  r.handle = display::create_window("HfRenderPopupTest", "w", display::ws::overlapped_window, 50, 50, 300, 200, 0, 0);
  ASSERT_NE(r.handle, 0u);
  (void)display::show_window(r.handle, display::sw::show_normal);
  window::windows().current = &r;
  services.show_popup_menu = nullptr;  // the platform's menu, answered by the script

  // Places from 0: main 4 Output To, then 1 Postscript File, then 3 "2048 x 2048".
  display::script::choose_menu_path({4, 1, 3});
  // The 2048 item is dimmed while grey scale is off, so the path ends on an item that gives no
  // code and the output stays on the screen.
  window_control_popup(popup, rs, services);
  EXPECT_EQ(popup.output_state, 0);
  display::script::choose_menu_path({2, 0});  // Grey Scale: Enable
  window_control_popup(popup, rs, services);
  EXPECT_EQ(rs.lighting.grey_scale_flag, 1);
  // The same path as before, now with the item available: the result is the grey image, output
  // state 1.
  display::script::choose_menu_path({4, 1, 3});
  window_control_popup(popup, rs, services);
  EXPECT_EQ(popup.output_state, 1);
  EXPECT_EQ(image_width(), 2048);
  display::script::choose_menu_path({5, 1});  // Window Control: Free Child
  window_control_popup(popup, rs, services);
  EXPECT_EQ(window_actions, (std::vector<int32_t>{83}));

  // Script and window state outlive the fixture; an unused path would otherwise answer a menu of a
  // later test.
  display::script::clear();
  window::reset_window_state();
}

TEST_F(RenderPopup, LightRotationTurnsTheSelectedSource) {
  const struct {
    // Rotation is active when lighting is on and a source is selected; either one alone gives 0.
    int32_t lighting_switch, selector, active;
  } activity[] = {{2, 0, 0}, {2, 1, 1}, {2, 2, 1}, {0, 1, 0}, {0, 0, 0}};
  for (const auto& a : activity) {
    rs.lighting.lighting_switch = a.lighting_switch;
    rs.lighting.rotation_selector = a.selector;
    EXPECT_EQ(light_rotation_active(rs), a.active);
  }

  rs.lighting.lighting_switch = 2;
  rs.lighting.rotation_selector = 1;
  const colour_triple light_2 = rs.lighting.light_direction[1];
  // Both angles 0 put the source on the view axis whatever its direction was: the angles set a
  // direction and are not added to the old one.
  rotate_light_source(rs, services, 0.0f, 0.0f);
  EXPECT_EQ(rs.lighting.light_direction[0], (colour_triple{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(rs.lighting.light_direction[1], light_2);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].text, "tvv");
  EXPECT_EQ((std::vector<int>{history[0].reset, history[0].line_feed, history[0].group}),
            (std::vector<int>{1, 1, 1}));

  // Off-axis, skewed in both angles: source 2 follows, source 1 stays.
  rs.lighting.rotation_selector = 2;
  // With theta 30 and phi -45 degrees the expected direction is (sin theta, sin phi cos theta, cos
  // phi cos theta) = (0.5, -0.612, 0.612), which has length 1.
  const float theta = std::numbers::pi_v<float> / 6, phi = -std::numbers::pi_v<float> / 4;
  rotate_light_source(rs, services, theta, phi);
  const colour_triple d = rs.lighting.light_direction[1];
  EXPECT_NEAR(d[0], 0.5f, 1e-6f);
  EXPECT_NEAR(d[1], -std::sqrt(0.5f) * std::sqrt(0.75f), 1e-6f);
  EXPECT_NEAR(d[2], std::sqrt(0.5f) * std::sqrt(0.75f), 1e-6f);
  EXPECT_EQ(rs.lighting.light_direction[0], (colour_triple{0.0f, 0.0f, 1.0f}));

  rs.lighting.rotation_selector = 0;  // no source: nothing turns
  rotate_light_source(rs, services, 1.0f, 1.0f);
  EXPECT_EQ(rs.lighting.light_direction[1], d);
}

TEST(GraphicsOptionFirstStates, AnswerTheSelectedMemberOfEachGroup) {
  // Groups are not plain ranges of codes: 28, 39 and 65 answer 53, while 48 and 57 between them
  // answer 48 and 54. Codes in no group, negative ones included, answer 0. Code 7 answering 7,
  // Wire, is why a popup without a query service stays hidden.
  const struct {
    int32_t code, answer;
  } cases[] = {{4, 5}, {5, 5}, {6, 5}, {7, 7}, {9, 7}, {10, 0}, {11, 11}, {14, 11}, {28, 53}, {39, 53},
               {65, 53}, {40, 66}, {91, 66}, {82, 66}, {84, 0}, {48, 48}, {51, 48}, {57, 54}, {87, 87},
               {89, 89}, {1, 0}, {15, 0}, {106, 0}, {-7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(first_graphics_option_state(c.code), c.answer);
  }
}

}  // namespace hf::graphics::render_popup_test
