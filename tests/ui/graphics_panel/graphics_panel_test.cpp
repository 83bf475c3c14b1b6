// The Graphics Environment panel on the headless screen: its window and
// first drawing, the query of its groups, presses on its buttons, the
// states of each phase and the upkeep of its buttons after commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_window_fixture.h"
#include "platform/display/core_access.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "run/command_io.h"
#include "ui/graphics_panel/graphics_panel_events.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/panel_actions.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui::graphics_panel_test {

namespace pc = panel_code;
namespace pw = platform::window;
namespace script = platform::display::script;

// Colours are written as 0xRRGGBB, the form that pixel() returns. The tests read blue_grey as the
// root panel's fill, grey_04 as a page, grey_06 as a raised button face and grey_02 as a pressed
// one.
constexpr uint32_t grey_02 = 0x333333, grey_04 = 0x666666, grey_06 = 0x999999, blue_grey = 0x7d9ec0;

// Opens the real panel on the headless screen and drives it from outside. open() sets the phase
// and shows the window, click() turns an element's code into scripted pointer steps, and pump()
// passes the events read back to the panel's handler and keeps its answers. The tests then look at
// the group queries, widget states, pixels, display word or command queue.
class GraphicsPanel : public test_support::HeadlessWindowTest {
 protected:
  // The base set-up comes first because the other steps work on the window state it prepares. The
  // display word starts as "poor", and the set panel's handler is replaced by a recorder that
  // keeps only the event type, so a test can see when that panel would be told to open or close.
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    set_screen_cells();
    wi_.dialogue_box.io = &io_;
    set_display_word("poor");
    set_widget_steps();
    wi_.dynamic_owners.handle_set_panel_event = [this](int32_t type, int32_t, int32_t, int32_t) {
      set_panel_events_.push_back(type);
    };
  }

  // The phase has to be stored before the opening, since the opening depends on it: in phase 2 no
  // window appears. The far corners come back inclusive, so a panel 300 wide opened at 100 ends at
  // 399. A failed ASSERT here leaves only this helper, not the test that called it.
  void open(int32_t phase = 3) {
    wi_.interface_phase_word = phase;
    int32_t x1 = 0, y1 = 0;
    open_graphics_panel(wi_, 100, x1, 200, y1);
    ASSERT_NE(get_window_handle(wi_.registry, graphics_panel_kind), 0);
    EXPECT_EQ(x1, 100 + graphics_panel_width(wi_) - 1);
    EXPECT_EQ(y1, 200 + graphics_panel_height(wi_) - 1);
  }

  // Blanks go in first so that a short word leaves nothing of a longer one behind: "tvv" after
  // "display" reads "tvv" and five blanks. The word must fit the array, because the copy is
  // bounded by the word alone.
  void set_display_word(std::string_view word) {
    io_.default_picture_word.fill(' ');
    std::copy(word.begin(), word.end(), io_.default_picture_word.begin());
  }
  // Returns the whole array with its trailing blanks, so expected texts must be padded to eight
  // characters, as in "disp    ".
  std::string display_word_text() const {
    return std::string(io_.default_picture_word.data(), io_.default_picture_word.size());
  }

  // Looks the window id up on each call, so after a closing and a new opening it gives the record
  // of the new window. A reference kept from before the closing should not be relied on for that.
  const pw::window_record& panel_record() const {
    return pw::windows().table[static_cast<std::size_t>(wi_.registry.kind_window_id[graphics_panel_kind])];
  }

  // The colour (0xRRGGBB) of panel pixel (x, y), y upward.
  uint32_t pixel(int x, int y) const {
    // Raster rows count downward from the top while the panel's y counts upward, so y 0 is read
    // from row height - 1. Without a raster the answer is 0xdeadbeef, which has bits above the 24
    // of a colour and so equals none of the expected values.
    const platform::display::raster* r = platform::display::internal::client_raster(panel_record().handle);
    if (r == nullptr) return 0xdeadbeef;
    return r->pixel(x, r->height() - 1 - y);
  }

  // The position is that of the element's lower left corner, relative to the window's own lower
  // left corner with y upward; click() and pixel() both build on that.
  void widget_box(int32_t code, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    get_widget_position(wi_.widgets, option_widget(wi_, code), x, y);
    get_widget_size(wi_, option_widget(wi_, code), width, height);
  }

  // Clicks the middle of the element of code and feeds the events to the
  // panel's handler as the reader does; the handler's answers.
  std::vector<int32_t> click(int32_t code) {
    // The element's middle is first found in screen coordinates from the bottom, then y is
    // flipped, because the pointer script counts from the top. An element at x 6 and 60 wide in a
    // window at x 100 is clicked at x 136. The element must be on a page that is showing, or the
    // press lands on whatever is there instead.
    int32_t x = 0, y = 0, width = 0, height = 0;
    widget_box(code, x, y, width, height);
    const pw::window_record& r = panel_record();
    script::move_pointer(r.x + x + width / 2, test_support::screen_height - 1 - (r.y_bottom + y + height / 2));
    script::press_button(1);
    script::release_button(1);
    return pump();
  }
  // Runs until the script has no steps left and no event waits, so a test sees the panel only
  // after a click has been worked through. A waiting cancelled_head does not count as an event to
  // read, and a quit ends the loop without an answer of its own. One answer is kept for each event
  // handed to the handler, in order.
  std::vector<int32_t> pump() {
    std::vector<int32_t> answers;
    while (script::pending_steps() != 0 ||
           (pw::test_event() != 0 && pw::test_event() != pw::event::cancelled_head)) {
      int16_t value = 0;
      int32_t x = 0, y = 0;
      const int32_t type = pw::read_event(value, x, y);
      if (type == pw::event::quit_seen) break;
      answers.push_back(handle_graphics_panel_event(wi_, type, value, x, y));
    }
    return answers;
  }

  // Half-open in both directions, so elements that merely touch do not overlap: one from 6 to 66
  // and its neighbour from 66 to 126 are apart.
  struct box {
    int32_t code, x0, y0, x1, y1;  // x1, y1 exclusive
  };
  box box_of(int32_t code) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    widget_box(code, x, y, width, height);
    return box{code, x, y, x + width, y + height};
  }
  // Every shown element of the panel lies inside it, no two overlapping.
  void expect_shown_apart_inside(int32_t panel) {
    // The trace names the panel in each failure below, since the same check runs for several
    // panels.
    SCOPED_TRACE(panel);
    const box outer = box_of(panel);
    std::vector<box> shown;
    // Walks the panel's children through the pool: the word after the panel's start leads to the
    // first child, and a child's own first word leads to the next, with 0 at the end. Separators
    // and hidden elements are passed over, as they may share space with others.
    for (int32_t w = wi_.widgets.word(option_widget(wi_, panel) + 1); w != 0; w = wi_.widgets.word(w)) {
      const widget_type t = widget_type_of(wi_.widgets, w);
      if (t == widget_type::separator || !is_widget_visible(wi_.widgets, w)) continue;
      int32_t code = 0;
      // The pool does not give a widget's code here, so the code is found by trying each one until
      // its widget matches. A shown child that belongs to no code fails the check.
      for (int32_t c = 1; c <= graphics_option_count && code == 0; ++c)
        if (option_widget(wi_, c) == w) code = c;
      ASSERT_NE(code, 0);
      shown.push_back(box_of(code));
    }
    // Guards against an empty pass: with no elements collected, the loops below would have nothing
    // to fail on.
    EXPECT_GT(shown.size(), 3u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const box& a = shown[i];
      SCOPED_TRACE(a.code);
      EXPECT_TRUE(a.x0 >= outer.x0 && a.y0 >= outer.y0 && a.x1 <= outer.x1 && a.y1 <= outer.y1);
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const box& b = shown[j];
        // Two boxes overlap only if their spans cross in both x and y. Starting j at i + 1 tests
        // each pair once.
        EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << "overlaps " << b.code;
      }
    }
  }
  bool visible(int32_t code) const { return is_widget_visible(wi_.widgets, option_widget(wi_, code)); }
  bool disabled(int32_t code) const { return is_widget_disabled(wi_.widgets, option_widget(wi_, code)); }

  // Types of the events sent to the set panel, in order of arrival. It is not cleared between
  // clicks, so expectations list the whole history of a test.
  std::vector<int32_t> set_panel_events_;
};

// Nothing is opened here, so the answers come from the first states alone. A query names the
// chosen button of the group that the code belongs to, not the code itself: 5 and 4 both answer 5,
// 39 and 65 both answer 53. The codes 0, 107 and -3 check that numbers with no option behind them
// answer 0.
TEST_F(GraphicsPanel, QueryBeforeTheFirstShowingAnswersTheFirstStates) {
  struct row {
    int32_t code, answer;
  };
  const row rows[] = {{5, 5},  {4, 5},   {7, 7},   {9, 7},   {10, 0},  {14, 11}, {39, 53},
                      {65, 53}, {40, 66}, {91, 66}, {84, 0},  {49, 48}, {59, 54}, {87, 87},
                      {1, 0},  {15, 0},  {22, 0},  {0, 0},   {107, 0}, {-3, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(query_graphics_option(wi_, r.code), r.answer);
  }
  // The three flag values match what the first drawing shows: Hardware (2) is disabled, Phys (1)
  // is pressed and the Pick page (4) is hidden.
  EXPECT_EQ(get_option_flags(wi_, pc::hardware), 2);
  EXPECT_EQ(get_option_flags(wi_, pc::phys), 1);
  EXPECT_EQ(get_option_flags(wi_, pc::pick_page), 4);
}

TEST_F(GraphicsPanel, ControlPhaseOpensNothing) {
  wi_.interface_phase_word = 2;
  // The -7 is a marker no real corner would give here, so finding it afterwards proves that a
  // refused opening leaves the output untouched.
  int32_t x1 = -7, y1 = -7;
  open_graphics_panel(wi_, 100, x1, 200, y1);
  EXPECT_EQ(get_window_handle(wi_.registry, graphics_panel_kind), 0);
  EXPECT_EQ(wi_.graphics_panel.build_count, 0);
  EXPECT_EQ(x1, -7);
}

TEST_F(GraphicsPanel, OpensAtTheRootPanelSizeAndCannotBeResized) {
  open();
  const int32_t width = graphics_panel_width(wi_), height = graphics_panel_height(wi_);
  const int32_t h = button_height(wi_.widgets);
  // The height is eleven button rows plus fixed gaps. The width is the larger of what two
  // different rows need, so a change of font or scaling may switch which row decides.
  EXPECT_EQ(height, 11 * h + 62);
  EXPECT_EQ(width, std::max(6 * button_width(wi_.widgets, 5) + 16, 9 * 8 + 4 * button_width(wi_.widgets, 6) + 16));
  int w = 0, ht = 0;
  // get_window_size takes no window, so each reading of the size in this test follows a lookup
  // with the negated kind.
  ASSERT_NE(get_window_handle(wi_.registry, -graphics_panel_kind), 0);
  pw::get_window_size(w, ht);
  EXPECT_EQ(w, width);
  EXPECT_EQ(ht, height);
  const pw::window_record& r = panel_record();
  // Equal least and greatest sizes are what keep the frame from being resized, as the drag below
  // tries to do.
  EXPECT_EQ(r.min_width, width);
  EXPECT_EQ(r.min_height, height);
  EXPECT_EQ(r.max_width, width);
  EXPECT_EQ(r.max_height, height);
  // The user drags the frame wider and taller: the client size stays.
  platform::display::rect outer;
  ASSERT_TRUE(platform::display::get_window_rect(r.handle, outer));
  outer.right += 50;
  outer.bottom += 40;
  script::drag_frame(r.handle, platform::display::wmsz_bottom_right, outer);
  pump();
  ASSERT_NE(get_window_handle(wi_.registry, -graphics_panel_kind), 0);
  pw::get_window_size(w, ht);
  EXPECT_EQ(w, width);
  EXPECT_EQ(ht, height);

  // The readout holds as many blanks as characters fit the page.
  const int32_t readout = wi_.graphics_panel.option_widgets[readout_width_word];
  // The page loses 16 pixels to its margins and a character takes 8, with 50 as the limit: a width
  // of 376 gives 45 characters, a width of 500 would give 60 and is cut to 50.
  EXPECT_EQ(readout, std::min((width - 16) / 8, 50));
  const int32_t label = option_widget(wi_, pc::pick_readout);
  // In the label's record the word at offset 5 is the text length and the word at offset 1 the
  // start of the text in the store.
  EXPECT_EQ(wi_.widgets.word(label + 5), readout);
  EXPECT_EQ(wi_.widgets.text_view(wi_.widgets.word(label + 1), readout), std::string(readout, ' '));

  // A second opening with the window there builds nothing more.
  const int32_t top = wi_.widgets.pool_top;
  open();
  EXPECT_EQ(wi_.widgets.pool_top, top);
  EXPECT_EQ(wi_.graphics_panel.build_count, 2);
}

TEST_F(GraphicsPanel, ReopensWhereItWasLeftWithoutBuildingAgain) {
  open();
  const pw::window_record& r = panel_record();
  script::drag_caption(r.handle, 300, 150);
  pump();
  // The reader hands the panel the window's move.
  EXPECT_EQ(handle_graphics_panel_event(wi_, pw::event::window_moved, r.number, 0, 0), 1);
  const window_corners moved = wi_.registry.geometry[graphics_panel_kind];
  EXPECT_EQ(moved.x1, wi_.graphics_panel.origin_x);
  EXPECT_EQ(moved.y1, wi_.graphics_panel.origin_y);
  EXPECT_EQ(moved.x2 - moved.x1 + 1, graphics_panel_width(wi_));
  // Without this check the test could pass with a window that never moved, since the other
  // comparisons only need the stored values to agree. The corners are inclusive, hence the + 1 in
  // the width above.
  EXPECT_NE(moved.x1, 100);

  close_window_of_kind(wi_.registry, get_window_handle(wi_.registry, graphics_panel_kind));
  ASSERT_EQ(get_window_handle(wi_.registry, graphics_panel_kind), 0);
  // With its window closed the panel claims no events, not even an expose, and leaves them to the
  // reader.
  EXPECT_EQ(handle_graphics_panel_event(wi_, pw::event::expose, 0, 0, 0), 0);
  const int32_t top = wi_.widgets.pool_top;
  int32_t x1 = 0, y1 = 0;
  open_graphics_panel(wi_, moved.x1, x1, moved.y1, y1);
  ASSERT_NE(get_window_handle(wi_.registry, graphics_panel_kind), 0);
  EXPECT_EQ(wi_.widgets.pool_top, top);
  EXPECT_EQ(panel_record().x, moved.x1);
  EXPECT_EQ(pixel(4, 4), blue_grey);  // drawn again
}

// Every element the panel first shows lies inside its panel, and no two of
// one panel overlap, nor on the Pick page once a pick mode shows its ID field
// and Show; the rows stand where the layout puts them.
TEST_F(GraphicsPanel, LayoutKeepsEveryShownElementInsideItsPanelWithoutOverlaps) {
  open();
  // Only the Display List page shows at this point, yet the hidden pages must also yield more than
  // three shown elements. Visibility here is an element's own state and does not depend on the
  // page around it.
  for (int32_t panel : {pc::root_panel, pc::tab_panel, pc::move_points_page, pc::display_list_page,
                        pc::labels_page, pc::pick_page})
    expect_shown_apart_inside(panel);
  click(pc::pick_tab);
  click(pc::pick_node);
  ASSERT_TRUE(visible(pc::node_field));
  ASSERT_TRUE(visible(pc::show));
  expect_shown_apart_inside(pc::pick_page);
  const int32_t h = button_height(wi_.widgets), width = graphics_panel_width(wi_);
  const int32_t w5 = button_width(wi_.widgets, 5);
  struct place {
    int32_t code, x, y;
  };
  // The rows restate the layout in terms of button height h, with y upward. Hardware stands one
  // button and a gap of 4 below the Draw row, and Phys starts three button widths from the right
  // margin. An x of -1 means that only y is compared. For Labels Off, h - h / 2 rounds the half
  // up: h 21 gives 11, not 10.
  const place places[] = {{pc::draw, 6, 10 * h + 56},          {pc::comp, width - 6 - w5, 10 * h + 56},
                          {pc::phys, width - 6 - 3 * w5, 10 * h + 56}, {pc::hardware, width - 6 - w5, 9 * h + 52},
                          {pc::tab_panel, 6, 2 * h + 14},      {pc::display_list_page, 8, 2 * h + 16},
                          {pc::pick_page, 8, 2 * h + 16},      {pc::labels_off, -1, 2 * h + 16 + 8 + h - h / 2}};
  for (const place& p : places) {
    SCOPED_TRACE(p.code);
    const box b = box_of(p.code);
    if (p.x >= 0) {
      EXPECT_EQ(b.x0, p.x);
    }
    EXPECT_EQ(b.y0, p.y);
  }
}

// With the program's own buttons (no scaling steps) and font (cells of 8 x
// 13) a node pick's field and Show leave no room for the check boxes on
// their row: Show goes below the field, clear of the boxes and of the row it
// joins; the field keeps its nine visible characters.
TEST_F(GraphicsPanel, ShowStaysClearOfTheCheckBoxesWithNarrowButtons) {
  // Both settings must come before open(), because the elements are placed from the button and
  // character sizes when the panel is built.
  set_panel_scale_steps(wi_.widgets, 0, 0);
  wi_.screen.char_height = 13;
  open();
  click(pc::pick_tab);
  click(pc::pick_node);
  ASSERT_TRUE(visible(pc::show));
  expect_shown_apart_inside(pc::pick_page);
  // With cells 8 wide this is 15 * 8 + 19 = 139 pixels.
  EXPECT_EQ(box_of(pc::node_field).x1 - box_of(pc::node_field).x0,
            (6 + 9) * wi_.screen.char_width + 3 * 5 + 4);
  // Since y grows upward, Show lies below the field when its top edge is no higher than the
  // field's bottom edge.
  EXPECT_LE(box_of(pc::show).y1, box_of(pc::node_field).y0);
}

TEST_F(GraphicsPanel, FirstDrawingShowsGreyPagesAndRaisedFaces) {
  open();
  const int32_t h = button_height(wi_.widgets);
  EXPECT_EQ(pixel(4, 4), blue_grey);                // the root panel's fill
  // The page's corner is at (8, 2h + 16), so this point is two pixels inside it.
  EXPECT_EQ(pixel(10, 2 * h + 18), grey_04);        // under the Display List page
  int32_t x = 0, y = 0, width = 0, height = 0;
  widget_box(pc::draw, x, y, width, height);
  EXPECT_EQ(pixel(x + 2, y + 2), grey_06);          // a raised face
  widget_box(pc::phys, x, y, width, height);
  EXPECT_EQ(pixel(x + 2, y + 2), grey_02);          // Phys starts pressed
  // The first states.
  EXPECT_TRUE(visible(pc::display_list_page));
  for (int32_t page : {pc::move_points_page, pc::labels_page, pc::pick_page}) EXPECT_FALSE(visible(page));
  // These four buttons begin disabled: the list point buttons wait for a list panel to open, which
  // set_list_point_availability reports.
  for (int32_t code : {pc::hardware, pc::resume, pc::pick_list_point, pc::apply_list_point}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(disabled(code));
  }
  EXPECT_FALSE(visible(pc::surface_field));
  EXPECT_FALSE(visible(pc::f5_label));
}

TEST_F(GraphicsPanel, ClickOnCompDrawsItPressedAndChoosesTheComputationalWindow) {
  open();
  int32_t x = 0, y = 0, width = 0, height = 0;
  widget_box(pc::comp, x, y, width, height);
  // Read before the click so that the dark face found afterwards is known to come from the press.
  EXPECT_EQ(pixel(x + 2, y + 2), grey_06);
  const std::vector<int32_t> answers = click(pc::comp);
  // The pointer's moves (after the window's own events) go on to the
  // reader; the press is the panel's.
  ASSERT_GE(answers.size(), 3u);
  // Only the last three answers are compared, because a varying number of window events may come
  // before them: the pointer's x and y are passed on with 0, and the button press is taken with 1.
  EXPECT_EQ(std::vector<int32_t>(answers.end() - 3, answers.end()), (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(pixel(x + 2, y + 2), grey_02);
  widget_box(pc::phys, x, y, width, height);
  EXPECT_EQ(pixel(x + 2, y + 2), grey_06);          // released by the group
  // Asked through Phys, the query gives Comp, because both stand in one group. The window flags
  // show that the press also changed the settings and not just the drawing.
  EXPECT_EQ(query_graphics_option(wi_, pc::phys), pc::comp);
  EXPECT_EQ(wi_.computational_window_on, 1);
  EXPECT_EQ(wi_.physical_window_on, 0);
  // Typed characters and pointer motion reach the command line.
  EXPECT_EQ(handle_graphics_panel_event(wi_, pw::event::character, 'a', 0, 0), 0);
  EXPECT_EQ(handle_graphics_panel_event(wi_, pw::event::pointer_x, 0, 0, 0), 0);
}

// The presses that the panel hands on as command text or to the picking
// layer, each on its own page.
TEST_F(GraphicsPanel, PressesRunTheirActions) {
  // The hooks count calls instead of touching the picking layer. They hold references to these
  // locals and so must not be called after the test ends.
  int32_t attached = 0, projected = 0;
  wi_.graphics_panel.hooks.attach_picked_points = [&attached] { ++attached; };
  wi_.graphics_panel.hooks.project_picked_points = [&projected] { ++projected; };
  open();
  struct row {
    int32_t tab, code;
    std::string_view text;  // in the queued line; empty: nothing queued
  };
  // The "\x01" is a literal of its own because a hexadecimal escape takes in every hex digit that
  // follows; joined to "01POOR" it would swallow the digits. A tab of 0 stays on the current page,
  // so rows of one page need its tab clicked only where it is named.
  const row rows[] = {
      {0, pc::draw, "\x01" "01POOR \n"},
      {0, pc::undo, "UNDO \n"},
      {0, pc::history, "HISTORY \n"},
      {0, pc::resume, ""},  // disabled
      {0, pc::attach, ""},
      {0, pc::project, ""},
      {pc::labels_tab, pc::labels_off, "LABELS OFF "},
      {pc::labels_tab, 30, "LABELS SD "},
      {pc::display_list_tab, pc::show_all, "DASD "},
      {pc::display_list_tab, pc::show_none, "RASD "},
      {pc::display_list_tab, pc::remove, ""},  // nothing highlighted: an error line
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    if (r.tab != 0) click(r.tab);
    // Cleared after the tab click, so that what is found can only come from the button under test.
    // The text is searched for within the queue and need not be all of it.
    wi_.queue.text.clear();
    click(r.code);
    if (r.text.empty()) {
      EXPECT_EQ(wi_.queue.text, "");
    } else {
      EXPECT_NE(wi_.queue.text.find(r.text), std::string::npos) << wi_.queue.text;
    }
  }
  // Attach and Project queue no text, so their rows above would also pass if nothing happened; the
  // counts prove that each reached its hook once.
  EXPECT_EQ(attached, 1);
  EXPECT_EQ(projected, 1);
}

TEST_F(GraphicsPanel, TabsSwitchPagesAndThePickPageKeepsItsField) {
  open();
  click(pc::move_points_tab);
  EXPECT_EQ(query_graphics_option(wi_, pc::pick_tab), pc::move_points_tab);
  EXPECT_TRUE(visible(pc::move_points_page));
  EXPECT_FALSE(visible(pc::display_list_page));
  // With Move Pts. selected the pick-mode codes answer the constraint group.
  EXPECT_EQ(query_graphics_option(wi_, pc::pick_label), pc::screen_plane);

  click(pc::pick_tab);
  EXPECT_TRUE(visible(pc::pick_page));
  EXPECT_FALSE(visible(pc::move_points_page));
  // The reverse of the query above: the constraint buttons and the pick modes answer for each
  // other, and the selected tab decides which of the two groups is asked.
  EXPECT_EQ(query_graphics_option(wi_, pc::screen_plane), pc::pick_label);
  click(pc::pick_edge);
  EXPECT_EQ(query_graphics_option(wi_, pc::pick_label), pc::pick_edge);
  EXPECT_TRUE(visible(pc::edge_field));
  EXPECT_TRUE(visible(pc::show));
  EXPECT_FALSE(visible(pc::f9_label));
  // Choosing a pick mode other than Sets tells the set panel to close, even though it was not
  // opened here.
  EXPECT_EQ(set_panel_events_, std::vector<int32_t>{pw::event::close_requested});

  click(pc::labels_tab);
  // Word 11 of a text field's record holds the caret state. A hidden field must give it up, and
  // the field returns with it when its page does.
  EXPECT_EQ(wi_.widgets.word(option_widget(wi_, pc::edge_field) + 11), 0);  // hiding took the caret
  click(pc::pick_tab);
  EXPECT_TRUE(visible(pc::edge_field));
  EXPECT_EQ(wi_.widgets.word(option_widget(wi_, pc::edge_field) + 11), 1);  // the caret again
}

TEST_F(GraphicsPanel, MovePointsAndDisplayListChoicesKeepTheirDependants) {
  open();
  click(pc::move_points_tab);
  click(pc::constrain_rotate);
  EXPECT_EQ(query_graphics_option(wi_, pc::screen_plane), pc::constrain_rotate);
  click(pc::apply_surface_point);
  EXPECT_EQ(query_graphics_option(wi_, pc::apply_region), pc::apply_surface_point);
  // Surface Point allows no rotation, so the constraint chosen just before falls back to Screen
  // Plane when Rotate is disabled.
  EXPECT_EQ(query_graphics_option(wi_, pc::screen_plane), pc::screen_plane);
  EXPECT_TRUE(disabled(pc::constrain_rotate));
  EXPECT_TRUE(visible(pc::f5_label));
  click(pc::apply_region);
  EXPECT_FALSE(disabled(pc::constrain_rotate));
  // Going back to Region enables Rotate but does not choose it again; the earlier choice is lost.
  EXPECT_EQ(query_graphics_option(wi_, pc::screen_plane), pc::screen_plane);
  EXPECT_FALSE(visible(pc::f5_label));

  click(pc::display_list_tab);
  click(pc::object_region);
  // Whether Add can be used depends on the kind of object: it is enabled for regions and disabled
  // for curves.
  EXPECT_FALSE(disabled(pc::add));
  click(pc::object_curve);
  EXPECT_TRUE(disabled(pc::add));
}

TEST_F(GraphicsPanel, SetsOpensTheSetPanelAndOtherPickModesCloseIt) {
  open(4);
  click(pc::pick_tab);
  click(pc::pick_sets);
  EXPECT_EQ(set_panel_events_, std::vector<int32_t>{pw::event::expose});
  EXPECT_FALSE(visible(pc::show));
  click(pc::pick_node);
  // The list still holds the expose from choosing Sets; the close request is the only addition
  // made by choosing Node.
  EXPECT_EQ(set_panel_events_, (std::vector<int32_t>{pw::event::expose, pw::event::close_requested}));
  EXPECT_TRUE(visible(pc::node_field));
}

TEST_F(GraphicsPanel, PhaseStatesFollowThePartAndMergePhases) {
  open(4);
  EXPECT_TRUE(disabled(pc::comp));
  EXPECT_FALSE(disabled(pc::fill));
  EXPECT_FALSE(disabled(pc::labels_node));
  EXPECT_TRUE(disabled(pc::labels_material));
  EXPECT_TRUE(disabled(pc::pick_region));
  EXPECT_EQ(query_graphics_option(wi_, pc::apply_region), pc::apply_node);
  click(pc::fill);
  EXPECT_EQ(display_word_text(), "tvv     ");

  // The phase is passed as an argument, so the buttons are reset in the open panel without opening
  // it again. Fill was on and is not allowed in phase 3, so Hide takes its place and the display
  // word has to change with it.
  set_panel_phase_states(wi_, 3);
  EXPECT_EQ(query_graphics_option(wi_, pc::wire), pc::hide);
  EXPECT_EQ(display_word_text(), "disp    ");
  EXPECT_TRUE(disabled(pc::fill));
  EXPECT_FALSE(disabled(pc::comp));
  EXPECT_TRUE(disabled(pc::labels_node));
  EXPECT_EQ(query_graphics_option(wi_, pc::apply_region), pc::apply_region);
  EXPECT_TRUE(disabled(pc::apply_node));

  // The same fallback in the other direction: Comp, pressed in phase 3, is disabled in phase 4 and
  // its group returns to Phys.
  click(pc::comp);
  set_panel_phase_states(wi_, 4);
  EXPECT_EQ(query_graphics_option(wi_, pc::comp), pc::phys);
}

TEST_F(GraphicsPanel, PictureModeAndWindowButtonsFollowCommands) {
  open();
  struct row {
    std::string_view word;
    int32_t button;
    std::string_view after;
  };
  // The rows run in order on one panel. Words such as "none" and "display" give Hide but stay as
  // they were, while "tvv" is rewritten because its button cannot be pressed in this phase. The
  // last row shows that the group still leaves Hide.
  const row rows[] = {{"disp", pc::hide, "disp    "},
                      {"none", pc::hide, "none    "},
                      {"display", pc::hide, "display "},
                      {"tvv", pc::hide, "disp    "},  // Fill is disabled in the part phase
                      {"poor", pc::wire, "poor    "}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.word);
    set_display_word(r.word);
    sync_picture_mode_buttons(wi_);
    EXPECT_EQ(query_graphics_option(wi_, pc::fill), r.button);
    EXPECT_EQ(display_word_text(), r.after);
  }
  wi_.computational_window_on = 1;
  wi_.physical_window_on = 1;
  sync_window_buttons(wi_);
  EXPECT_EQ(query_graphics_option(wi_, pc::comp), pc::both);
  wi_.physical_window_on = 0;
  sync_window_buttons(wi_);
  EXPECT_EQ(query_graphics_option(wi_, pc::comp), pc::comp);
  set_panel_phase_states(wi_, 4);  // Comp disabled: the buttons stay
  wi_.computational_window_on = 1;
  sync_window_buttons(wi_);
  EXPECT_EQ(query_graphics_option(wi_, pc::comp), pc::phys);
}

TEST_F(GraphicsPanel, ListPointsStayUsableWhileAnyPanelOffersThem) {
  open();
  // Openings are counted: after two of them, one closing keeps the buttons enabled and only the
  // second disables them.
  set_list_point_availability(wi_, 1);
  set_list_point_availability(wi_, 1);
  EXPECT_FALSE(disabled(pc::apply_list_point));
  click(pc::move_points_tab);
  click(pc::apply_list_point);
  EXPECT_TRUE(disabled(pc::constrain_rotate));
  click(pc::pick_tab);
  click(pc::pick_list_point);
  EXPECT_TRUE(visible(pc::point_field));

  set_list_point_availability(wi_, 0);
  EXPECT_FALSE(disabled(pc::pick_list_point));
  set_list_point_availability(wi_, 0);
  EXPECT_TRUE(disabled(pc::apply_list_point));
  EXPECT_TRUE(disabled(pc::pick_list_point));
  // Both pages had List Point chosen when it was disabled. Each gets its default back, together
  // with what hangs on it: the Rotate button on one page, the ID field and the label that replaces
  // it on the other.
  EXPECT_EQ(query_graphics_option(wi_, pc::apply_region), pc::apply_region);
  EXPECT_FALSE(disabled(pc::constrain_rotate));
  EXPECT_EQ(query_graphics_option(wi_, pc::pick_label), pc::pick_label);
  EXPECT_FALSE(visible(pc::point_field));
  EXPECT_TRUE(visible(pc::f9_label));
  // A closing too many keeps the count at 0: one opening enables again.
  set_list_point_availability(wi_, 0);
  set_list_point_availability(wi_, 1);
  EXPECT_FALSE(disabled(pc::pick_list_point));
}

TEST_F(GraphicsPanel, ClosingTheLastListWithMovePointsShownKeepsThePickMode) {
  open();
  set_list_point_availability(wi_, 1);
  click(pc::pick_tab);
  click(pc::pick_list_point);
  click(pc::move_points_tab);
  set_list_point_availability(wi_, 0);
  EXPECT_TRUE(disabled(pc::pick_list_point));
  click(pc::pick_tab);
  // Unlike the test before, the Pick page is not showing when the last list closes, so no default
  // mode is put in place and the group has nothing chosen.
  EXPECT_EQ(query_graphics_option(wi_, pc::pick_label), 0);  // disabling turned it off; Label was not chosen
}

// With the widget pool used up the panel is built from nothing: it still
// opens, takes events and phase changes, and answers queries with 0.
TEST_F(GraphicsPanel, AFullWidgetPoolLeavesAnEmptyPanelThatTakesEvents) {
  widget_toolkit& tk = wi_.widgets;
  ensure_widget_pool(tk);
  // create_widget answers 0 once the pool has no room, which ends the loop; every later request by
  // the panel's build then fails as well.
  while (create_widget(tk, 1) != 0) {
  }
  wi_.interface_phase_word = 3;
  int32_t x1 = 0, y1 = 0;
  open_graphics_panel(wi_, 100, x1, 200, y1);
  EXPECT_EQ(option_widget(wi_, pc::root_panel), 0);
  // The answers are ignored: the point is that the handler returns for known types and for numbers
  // that are no event at all, with every widget index being 0.
  for (int32_t type : {pw::event::expose, pw::event::left_button, pw::event::middle_button, pw::event::window_moved,
                       9999, -5})
    (void)handle_graphics_panel_event(wi_, type, 1, 5, 5);
  set_panel_phase_states(wi_, 4);
  switch_pick_id_field(wi_, 0);
  sync_picture_mode_buttons(wi_);
  set_list_point_availability(wi_, 0);
  EXPECT_EQ(query_graphics_option(wi_, pc::comp), 0);
  // Filling up must not push the marks further than one past the last usable word or character.
  EXPECT_LE(tk.pool_top, widget_pool_words + 1);
  EXPECT_LE(tk.text_fill, widget_text_store_chars + 1);
}

}  // namespace hf::ui::graphics_panel_test
