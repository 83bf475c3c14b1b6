// The curve point list, its picks and its window: the requests on a fresh
// store, rows typed beyond the end, deletion of every row, the end
// derivatives, the 2500-row capacity, the row pick's ties, the filling of
// rows by picks, the drag of the current row under a constraint and its
// cancel, and the window's Save As dialogue.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "curve_builder_fixture.h"
#include "platform/display/input_script.h"
#include "ui/widgets/text_field.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/curve_command_text.h"
#include "ui/picking/point_list_picks.h"
#include "ui/widgets/list_editor.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {
namespace {

namespace ev = platform::window::event;
namespace code = point_list_code;

class CurvePointList : public test_support::CurveBuilderTest {
 protected:
  void SetUp() override {
    CurveBuilderTest::SetUp();
    picked_point_collectors& c = pc_.picks.core.collectors;
    c.point_list_window_current = [this] { return make_point_list_window_current(pc_) ? 1 : 0; };
    c.fill_point_list_row = [this](float x, float y, float z, int32_t force) {
      fill_point_list_row(pc_, x, y, z, force);
    };
    wi_.mouse_actions.query_graphics_option = [this](int32_t c) -> int32_t {
      if (c == 39) return 39;  // "Move Pts."
      if (c == 40 || c == 66) return constrain_;
      return 0;
    };
    wi_.mouse_actions.set_xor_drawing = [this](int32_t mode) { xor_calls_.push_back(mode); };
  }
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    namespace pw = platform::window;
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  static void move_to(int32_t x, int32_t y) { post(ev::pointer_motion, 0, x, y); }
  static void release(int32_t x, int32_t y) { post(ev::left_button, 0, x, y); }

  std::array<float, 3> row(int32_t r) {
    std::array<float, 3> p{};
    for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(read_row_coordinate(pc_, r, k, p[static_cast<std::size_t>(k)]));
    return p;
  }
  std::string cell_text(int32_t cell) {
    int32_t value = cell, extra = 0;
    std::array<char, 40> text{};
    if (!point_list_request(pc_, value, text, extra, code::cell_text)) return "<undefined>";
    return std::string(text.data(), static_cast<std::size_t>(extra));
  }

  // The pixel of a model point in the physical window (made current first:
  // the point-list window is current after each change of a row).
  pointer_pick physical_at(const model_point& p) {
    (void)get_window_handle(wi_.registry, -kind_number(window_kind::physical));
    return pick_at(p);
  }

  int32_t constrain_ = 40;  // "Screen Plane"
  std::vector<int32_t> xor_calls_;
};

TEST_F(CurvePointList, FreshStoreTypedRowsAndCellTexts) {
  EXPECT_EQ(answer(code::row_count), 1);
  EXPECT_EQ(answer(code::current_row), 1);
  EXPECT_EQ(answer(code::row_capacity), 2500);
  EXPECT_EQ(answer(code::widget_init), 1);
  for (int32_t c = 1; c <= 3; ++c) EXPECT_FALSE(request(code::cell_defined, c));
  float v = 0;
  EXPECT_FALSE(read_row_coordinate(pc_, 1, 0, v));
  set_rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // A cell of row 4 extends the list; the row is drawn only once complete.
  xor_calls_.clear();
  EXPECT_TRUE(type_cell(10, " 2.5 "));
  EXPECT_EQ(answer(code::row_count), 4);
  EXPECT_EQ(cell_text(10), "2.5");
  EXPECT_EQ(cell_text(11), "<undefined>");
  EXPECT_TRUE(type_cell(11, "-1.25D1"));
  EXPECT_EQ(cell_text(11), "-12.5");
  // Texts that are not one real change nothing.
  for (const char* bad : {"", "   ", "abc", "1 2", "1e99", "+-1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(type_cell(12, bad));
  }
  EXPECT_FALSE(request(code::cell_defined, 12));
  // Reading outside the list fails.
  EXPECT_FALSE(read_row_coordinate(pc_, 5, 0, v));
  EXPECT_FALSE(read_row_coordinate(pc_, 0, 0, v));
}

TEST_F(CurvePointList, CapacityOf2500RowsIsKept) {
  set_rows({{1, 1, 1}});
  // Cells beyond the 2500th row are refused.
  EXPECT_FALSE(type_cell(3 * 2500 + 1, "1"));
  EXPECT_EQ(answer(code::row_count), 1);
  EXPECT_TRUE(type_cell(3 * 2500, "1"));
  EXPECT_EQ(answer(code::row_count), 2500);
  // No insertion beyond the capacity, and rows between stay undefined.
  int32_t extra = 3;
  EXPECT_FALSE(request(code::insert_cells, 4, &extra));
  EXPECT_FALSE(request(code::cell_defined, 4));
  EXPECT_FALSE(request(code::cell_defined, 3 * 2499));
}

TEST_F(CurvePointList, DeletingEveryRowLeavesAnEmptyListAndInsertKeepsRows) {
  set_rows({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  int32_t extra = 3;
  ASSERT_TRUE(request(code::insert_cells, 4, &extra));  // an empty row before row 2
  EXPECT_EQ(answer(code::row_count), 4);
  EXPECT_FALSE(request(code::cell_defined, 4));
  EXPECT_EQ(row(3), (std::array<float, 3>{2, 2, 2}));
  extra = 12;
  ASSERT_TRUE(request(code::delete_cells, 1, &extra));
  EXPECT_EQ(answer(code::row_count), 0);
  EXPECT_FALSE(request(code::cell_defined, 1));
  // Typing into row 1 again starts the list anew.
  EXPECT_TRUE(type_cell(1, "5"));
  EXPECT_EQ(answer(code::row_count), 1);
}

TEST_F(CurvePointList, EndDerivativesAndKindChange) {
  float v = 0;
  EXPECT_FALSE(read_end_derivative(pc_, 1, 0, v));  // never set: 1.0e30 is no value
  set_rows({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  ASSERT_TRUE(set_end_derivative(pc_, 1, 0, -2, 0));
  EXPECT_TRUE(read_end_derivative(pc_, 1, 0, v));
  EXPECT_EQ(v, -2.0f);
  EXPECT_FALSE(read_end_derivative(pc_, 2, 0, v));
  // Kind 1 computes the spline without drawing; the next redraw draws it.
  xor_calls_.clear();
  EXPECT_EQ(point_list_curve_kind(pc_, 1), 1);
  EXPECT_EQ(point_list_curve_kind(pc_, -1), 1);
  EXPECT_TRUE(xor_calls_.empty());
  const curve_point_list& l = pc_.picks.curve.points;
  EXPECT_EQ(std::bit_cast<float>(l.row_parameters[0]), 0.0f);
  EXPECT_NEAR(std::bit_cast<float>(l.row_parameters[2]), 2 * std::sqrt(2.0f), 1e-6f);
  EXPECT_TRUE(request(code::draw_all, 0));
  EXPECT_EQ(xor_calls_, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(point_list_curve_kind(pc_, 7), 7);  // not a kind: nothing changes
  EXPECT_EQ(point_list_curve_kind(pc_, -1), 1);
}

TEST_F(CurvePointList, KindChosenWhileOpenRedrawsTheCurveButKeepsThePanels) {
  open_window(2);
  const point_list_state& s = pc_.picks.curve.window;
  EXPECT_FALSE(s.show_derivatives);
  EXPECT_FALSE(s.show_surfaces);
  set_rows({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  xor_calls_.clear();
  EXPECT_EQ(point_list_curve_kind(pc_, 1), 1);
  // The polygon erased, the spline drawn.
  EXPECT_EQ(xor_calls_, (std::vector<int32_t>{2, 0, 2, 0}));
  EXPECT_FALSE(s.show_derivatives);  // decided when the window opens
  xor_calls_.clear();
  EXPECT_EQ(point_list_curve_kind(pc_, 1), 1);  // the same kind: nothing drawn
  EXPECT_TRUE(xor_calls_.empty());
}

TEST_F(CurvePointList, RowPickTakesTheLaterOfEqualRowsAndReportsAnEmptyList) {
  open_window(2);
  float best = 1.0e38f;
  const pointer_pick at = physical_at({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(pick_point_list_entry(pc_, at.x, at.y, 1, 1, 0.9f, best), 0);
  EXPECT_EQ(beeps_, 1);
  set_rows({{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}});
  best = 1.0e38f;
  EXPECT_EQ(pick_point_list_entry(pc_, at.x, at.y, 1, 1, 0.9f, best), 3);
  EXPECT_EQ(answer(code::current_row), 3);
  int32_t op = -1;
  float x = 0, y = 0, z = 0;
  save_restore_pick_marker(pc_, op, x, y, z);
  EXPECT_EQ(op, 1);
  EXPECT_EQ(x, 0.5f);
  // A better distance found before keeps this search from replacing it.
  best = 0;
  const pointer_pick corner = physical_at({1, 1, 1});
  EXPECT_EQ(pick_point_list_entry(pc_, corner.x, corner.y, 1, 1, 0.9f, best), 0);
  EXPECT_EQ(beeps_, 1);
}

// A row that a pick or a drag changes is brought into view first, its
// first cell taking the caret: the list does not change out of sight.
TEST_F(CurvePointList, PickedAndDraggedRowsComeIntoViewWithTheCaret) {
  open_window(2);
  std::vector<std::array<float, 3>> rows;
  for (int32_t r = 0; r < 14; ++r) rows.push_back({0.05f * static_cast<float>(r), 0.5f, 0.5f});
  set_rows(rows);
  const int32_t list = pc_.picks.curve.window.w.list;
  load_list(wi_, list, point_list_provider(pc_));
  const list_record rec = list_record_of(wi_.widgets, list);
  ASSERT_EQ(rec.lines_in_use(), 14);
  const int32_t shown = rec.visible_rows();
  ASSERT_LT(shown, 14);
  const auto in_view = [&](int32_t line) { return line >= rec.first_line() && line < rec.first_line() + shown; };
  // The row pick of row 1 while the list shows its last rows and the
  // caret is in the y cell of the last one.
  scroll_list(wi_, list, point_list_provider(pc_), 14 - shown + 1, 0, 0);
  ASSERT_FALSE(in_view(1));
  ASSERT_TRUE(make_point_list_window_current(pc_));
  edit_text_field(wi_, list_cell_field(wi_.widgets, list, 2, shown), true);
  ASSERT_NE(list_caret_cell(wi_.widgets, list), 0);
  float best = 1.0e38f;
  const pointer_pick at = physical_at(rows[0]);
  ASSERT_EQ(pick_point_list_entry(pc_, at.x, at.y, 1, 1, 0.9f, best), 1);
  EXPECT_TRUE(in_view(1)) << rec.first_line();
  EXPECT_EQ(rec.current_line(), 1);
  EXPECT_EQ(list_caret_cell(wi_.widgets, list), list_cell_field(wi_.widgets, list, 1, 1 - rec.first_line() + 1));
  // The current row moved by the drag's setter while it is out of view.
  scroll_list(wi_, list, point_list_provider(pc_), 14 - shown + 1, 0, 0);
  ASSERT_FALSE(in_view(1));
  set_current_point_coordinates(pc_, 0.9f, 0.9f, 0.9f);
  EXPECT_TRUE(in_view(1)) << rec.first_line();
  EXPECT_EQ(row(1), (std::array<float, 3>{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(cell_text(1), "0.9");
}

TEST_F(CurvePointList, PicksFillTheCurrentRowThenAddRows) {
  open_window(2);
  record_picked_point(pc_, 1, 2, 3, 0);
  EXPECT_EQ(answer(code::row_count), 1);
  EXPECT_EQ(row(1), (std::array<float, 3>{1, 2, 3}));
  // The list widget is in its entry state: a complete row gets a new one after it.
  record_picked_point(pc_, 4, 5, 6, 0);
  EXPECT_EQ(answer(code::row_count), 2);
  EXPECT_EQ(answer(code::current_row), 2);
  EXPECT_EQ(row(2), (std::array<float, 3>{4, 5, 6}));
  // "Confirm Selection": the pick waits for "Accept" (which forces it).
  mark_widget_on(wi_.widgets, pc_.picks.curve.window.w.confirm);
  record_picked_point(pc_, 7, 8, 9, 0);
  EXPECT_EQ(answer(code::row_count), 2);
  record_picked_point(pc_, 7, 8, 9, 1);
  EXPECT_EQ(answer(code::row_count), 3);
  EXPECT_EQ(row(3), (std::array<float, 3>{7, 8, 9}));
}

TEST_F(CurvePointList, FullListRefusesPicks) {
  open_window(2);
  ASSERT_TRUE(type_cell(3 * 2500, "1"));
  set_rows({{1, 1, 1}});
  ASSERT_EQ(answer(code::row_count), 2500);
  record_picked_point(pc_, 7, 8, 9, 0);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(answer(code::row_count), 2500);
  EXPECT_EQ(row(1), (std::array<float, 3>{1, 1, 1}));
}

TEST_F(CurvePointList, DragInZMovesOnlyZAndTheEndOfEventsPutsTheRowBack) {
  open_window(2);
  set_rows({{1, 1, 1}});
  constrain_ = 44;  // "Z"
  const pointer_pick press = physical_at({1, 1, 1});
  move_to(press.x + 30, press.y + 25);
  move_to(press.x + 35, press.y + 40);
  release(press.x + 35, press.y + 40);
  drag_current_point(pc_, press.x, press.y);
  const std::array<float, 3> p = row(1);
  EXPECT_EQ(p[0], 1.0f);
  EXPECT_EQ(p[1], 1.0f);
  EXPECT_NE(p[2], 1.0f);
  // "Rotate" drags like "Screen Plane": the row follows the pointer.
  constrain_ = 91;
  const pointer_pick from = physical_at(p);
  const pointer_pick to = physical_at({p[0], p[1] + 0.2f, p[2]});
  move_to(to.x, to.y);
  release(to.x, to.y);
  drag_current_point(pc_, from.x, from.y);
  std::array<float, 3> q = row(1);
  const pointer_pick got = physical_at({q[0], q[1], q[2]});
  EXPECT_EQ(got.x, to.x);
  EXPECT_EQ(got.y, to.y);
  // The events end before the release: the drag is cancelled.
  const pointer_pick again = physical_at(q);
  move_to(again.x + 40, again.y);
  drag_current_point(pc_, again.x, again.y);
  EXPECT_EQ(row(1), q);
}

TEST_F(CurvePointList, DragOutOfTheWindowPutsTheRowBackUntilThePointerReturns) {
  open_window(2);
  set_rows({{0.5f, 0.5f, 0.5f}});
  const pointer_pick press = physical_at({0.5f, 0.5f, 0.5f});
  const pointer_pick inside = physical_at({0.5f, 0.8f, 0.5f});
  move_to(press.x + 30, press.y);
  move_to(20, 20);  // outside the physical window (100 to 611)
  release(20, 20);
  drag_current_point(pc_, press.x, press.y);
  EXPECT_EQ(row(1), (std::array<float, 3>{0.5f, 0.5f, 0.5f}));
  move_to(20, 20);
  move_to(inside.x, inside.y);
  release(inside.x, inside.y);
  drag_current_point(pc_, press.x, press.y);
  const std::array<float, 3> q = row(1);
  const pointer_pick got = physical_at({q[0], q[1], q[2]});
  EXPECT_EQ(got.x, inside.x);
  EXPECT_EQ(got.y, inside.y);
}

TEST_F(CurvePointList, DragWithoutCompleteRowIsRefused) {
  open_window(2);
  drag_current_point(pc_, 100, 100);
  EXPECT_EQ(beeps_, 1);
}

class PointListWindow : public CurvePointList {
 protected:
  // The window's events as the event loop hands them over, until the
  // script and the ring are used up.
  void pump() {
    namespace pw = platform::window;
    namespace script = platform::display::script;
    while (script::pending_steps() != 0 || (pw::test_event() != 0 && pw::test_event() != ev::cancelled_head)) {
      int16_t value = 0;
      int32_t x = 0, y = 0;
      const int32_t type = pw::read_event(value, x, y);
      if (type == ev::quit_seen) break;
      if ((type == ev::left_button && value == 1) || type == ev::character) run_point_list_panel(pc_, type, value, x, y);
    }
  }
  // A click on widget w of the window (a check box on its box).
  void click(int32_t w) {
    namespace script = platform::display::script;
    ASSERT_TRUE(make_point_list_window_current(pc_));
    int ox = 0, oy = 0, x = 0, y = 0, width = 0, height = 0;
    platform::window::get_window_origin(ox, oy);
    get_widget_position(wi_.widgets, w, x, y);
    get_widget_size(wi_, w, width, height);
    if (widget_type_of(wi_.widgets, w) == widget_type::check_box) width = height = 10;
    script::move_pointer(ox + x + width / 2, test_support::screen_height - 1 - (oy + y + height / 2));
    script::press_button(1);
    script::release_button(1);
    pump();
  }
  void type(const std::string& text) {
    platform::display::script::type_text(text);
    pump();
  }
};

TEST_F(PointListWindow, PicksSaveAsNumberSevenAndTheCurveIsDefined) {
  // "dial spline": the kind, then an expose opens the window.
  (void)point_list_curve_kind(pc_, 1);
  run_point_list_panel(pc_, ev::expose, 1, 0, 0);
  const point_list_state& s = pc_.picks.curve.window;
  ASSERT_GT(s.window_kind, 0);
  EXPECT_TRUE(s.show_derivatives);
  EXPECT_FALSE(s.show_surfaces);
  // Three picked nodes, as the node pick records them.
  record_picked_point(pc_, 0, 0, 0, 0);
  record_picked_point(pc_, 1, 0, 0, 0);
  record_picked_point(pc_, 1, 1, 0, 0);
  EXPECT_EQ(answer(code::row_count), 3);
  click(s.w.save);
  EXPECT_EQ(s.save_pending, 1);
  EXPECT_TRUE(is_widget_disabled(wi_.widgets, s.w.save_append));  // no current 3D curve
  // A negative number beeps and keeps the dialogue open.
  click(s.w.number_field);
  type("-1\r");
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(s.save_pending, 1);
  EXPECT_FALSE(writing());
  set_field_contents(wi_, s.w.number_field, "", 0, false);
  click(s.w.number_field);
  type("7\r");
  EXPECT_EQ(s.save_pending, 0);
  EXPECT_EQ(s.curve_number, 7);
  ASSERT_TRUE(writing());
  refresh_pass();
  const std::vector<std::string> lines = queued_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "curd 7");
  EXPECT_EQ(lines[1], " csp3 00");
  EXPECT_EQ(lines.size(), 6u);
  const std::string listing = run_through_reader(lines);
  EXPECT_NE(listing.find("curve      7 has"), std::string::npos) << listing;
  EXPECT_NE(listing.find("and      1 segments"), std::string::npos) << listing;
  // "Quit" closes the window and gives its kind back.
  const int32_t kind = s.window_kind;
  click(s.w.quit);
  EXPECT_EQ(s.window_kind, 0);
  EXPECT_EQ(build_pick_menu(pc_, 0), 0);
  EXPECT_EQ(wi_.registry.kind_window_id[static_cast<std::size_t>(kind)], 0);
}

TEST_F(PointListWindow, PickedSurfacesGoToTheActiveFieldAndIntoTheIntersectionText) {
  pc_.picks.curve.services.check_surface_for_intersection = [](int32_t s) { return s >= 1 && s <= 5 ? 0 : 1; };
  open_window(3);
  const point_list_state& s = pc_.picks.curve.window;
  ASSERT_TRUE(s.show_surfaces);
  EXPECT_FALSE(s.show_derivatives);
  // "Accept" without a recorded pick beeps.
  click(s.w.accept);
  EXPECT_EQ(beeps_, 1);
  set_rows({{0, 2, 1}, {1, 2, 1}});
  click(s.w.surface_fields[0]);
  offer_surface_number(pc_, 9);  // undefined: ignored
  EXPECT_EQ(s.surface_numbers[0], 0);
  offer_surface_number(pc_, 4);
  EXPECT_EQ(s.surface_numbers[0], 4);
  click(s.w.surface_fields[1]);
  offer_surface_number(pc_, 5);
  EXPECT_EQ(s.surface_numbers[1], 5);
  click(s.w.save);
  ASSERT_EQ(s.save_pending, 1);
  type("2\r");
  ASSERT_TRUE(writing());
  refresh_pass();
  EXPECT_EQ(queued_lines(), (std::vector<std::string>{"curd 2", "twsurf 4 5", curve_point_line(0, 2, 1),
                                                      curve_point_line(1, 2, 1), ";;;"}));
  EXPECT_EQ(beeps_, 1);
}

TEST_F(PointListWindow, DerivativeFieldsSetTheEndOnceAllThreeAreTyped) {
  open_window(1);
  const point_list_state& s = pc_.picks.curve.window;
  set_rows({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  // Typed while "First End" is off: a beep.
  click(s.w.first_end_fields[0]);
  type("1\r");
  EXPECT_EQ(beeps_, 1);
  click(s.w.first_end);
  ASSERT_TRUE(is_widget_on(wi_.widgets, s.w.first_end));
  for (int k = 0; k < 2; ++k) {
    set_field_contents(wi_, s.w.first_end_fields[static_cast<std::size_t>(k)], "", 0, false);
    click(s.w.first_end_fields[static_cast<std::size_t>(k)]);
    type(k == 0 ? "1\r" : "2\r");
  }
  float v = 0;
  EXPECT_FALSE(read_end_derivative(pc_, 1, 0, v));  // two of three: nothing yet
  click(s.w.first_end_fields[2]);
  type("3\r");
  ASSERT_TRUE(read_end_derivative(pc_, 1, 2, v));
  EXPECT_EQ(v, 3.0f);
  // Switched off: a free first end at once.
  click(s.w.first_end);
  EXPECT_FALSE(read_end_derivative(pc_, 1, 0, v));
}

}  // namespace
}  // namespace hf::ui
