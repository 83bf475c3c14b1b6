// The "Set Editing" panel, the lasso and the set markers on the headless
// screen: opening and closing, the lasso's operations over a skewed group
// of nodes, a drag the events end before its release, and the markers'
// positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>

#include "graphics/picture/feedback_drawing.h"
#include "merge/merge_loop.h"
#include "merge/node_sets/node_set_store.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "set_editing_fixture.h"
#include "ui/picking/lasso_outline.h"
#include "ui/picking/lasso_selection.h"
#include "ui/picking/node_set_save_load.h"
#include "ui/picking/set_editing_panel.h"
#include "ui/picking/set_markers.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {
namespace {

namespace sw = set_panel_widget;

class SetEditingWindowTest : public test_support::SetEditingTest {
 protected:
  void SetUp() override {
    SetEditingTest::SetUp();
    set_up_widget_toolkit();
    set_screen_cells();
    wi_.screen.screen_width = test_support::screen_width;
    wi_.screen.screen_height = test_support::screen_height;
    physical_ = open_standard_window(wi_.registry, {100, 611, 100, 611}, "Physical", 9);
    ASSERT_NE(physical_, 0);
    // Nodes 1-4 a skewed quadrilateral around pixel (250, 250); node 5 far
    // off; node 6 shares merged number 2 with node 2.
    make_nodes({{1.6f, 1.7f, 0}, {2.3f, 1.5f, 0}, {2.6f, 2.4f, 0}, {1.8f, 2.2f, 0}, {4.5f, 4.5f, 0}, {2.3f, 1.5f, 0}},
               {1, 2, 3, 4, 5, 2});
  }
  void open_panel() {
    ASSERT_LT(run_set_editing_panel(pc_, 1), 0);
    ASSERT_NE(get_window_handle(wi_.registry, -kind_number(window_kind::physical)), 0);
  }
  // A mask holding the pixel box x0..x1, y0..y1 of the physical window.
  pixel_mask box_mask(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const std::vector<float> p{float(x0), float(y0), float(x1), float(y0), float(x1), float(y1),
                               float(x0), float(y1), float(x0), float(y0)};
    pixel_mask m;
    fill_outline_mask(m, 512, 512, p, 5);
    return m;
  }
  void lasso(set_operation op, const pixel_mask& m) {
    set_set_editing_record_word(pc_, set_editing_word::set_operation, static_cast<int32_t>(op));
    apply_lasso_to_set(pc_, m, current_lasso_mapping(pc_));
  }
  // The physical window's pixels as they stand.
  platform::display::raster raster_now() {
    (void)get_window_handle(wi_.registry, -kind_number(window_kind::physical));
    const platform::display::raster* r =
        platform::display::window_raster(platform::window::get_current_window_record()->handle);
    return r != nullptr ? *r : platform::display::raster{};
  }
  // Scripted pointer input at pixels of the physical window.
  void point_at(int x, int y) {
    int ox = 0, oy = 0;
    (void)get_window_handle(wi_.registry, -9);
    platform::window::get_window_origin(ox, oy);
    platform::display::script::move_pointer(ox + x, test_support::screen_height - 1 - (oy + y));
  }

  // A click on widget k of the panel, handed to the panel as the event
  // loop hands its window's events.
  void click_widget(int k) {
    namespace pw = platform::window;
    namespace script = platform::display::script;
    const set_editing_state& st = pc_.picks.sets;
    ASSERT_NE(get_window_handle(wi_.registry, -st.panel_window_kind), 0);
    int ox = 0, oy = 0, x = 0, y = 0, w = 0, h = 0;
    pw::get_window_origin(ox, oy);
    get_widget_position(wi_.widgets, st.widgets[static_cast<size_t>(k)], x, y);
    get_widget_size(wi_, st.widgets[static_cast<size_t>(k)], w, h);
    script::move_pointer(ox + x + w / 2, test_support::screen_height - 1 - (oy + y + h / 2));
    script::press_button(1);
    script::release_button(1);
    while (script::pending_steps() != 0 || (pw::test_event() != 0 && pw::test_event() != pw::event::cancelled_head)) {
      int16_t value = 0;
      int32_t ex = 0, ey = 0;
      const int32_t type = pw::read_event(value, ex, ey);
      if (type == pw::event::quit_seen) break;
      if (type == 1 && value == 1) handle_set_panel_event(pc_, type, value, ex, ey);
    }
  }

  int32_t physical_ = 0;
};

TEST_F(SetEditingWindowTest, OpensOnceKeepsItsSetAndGreysTheOtherChoices) {
  open_panel();
  const int32_t kind = pc_.picks.sets.panel_window_kind;
  EXPECT_GE(kind, 14);
  EXPECT_EQ(run_set_editing_panel(pc_, 1), kind);
  EXPECT_EQ(run_set_editing_panel(pc_, 0), kind);
  const widget_toolkit& tk = wi_.widgets;
  const auto& w = pc_.picks.sets.widgets;
  EXPECT_TRUE(is_widget_on(tk, w[sw::add]));
  EXPECT_TRUE(is_widget_on(tk, w[sw::nodes]));
  EXPECT_TRUE(is_widget_on(tk, w[sw::count_1]));
  EXPECT_TRUE(is_widget_disabled(tk, w[sw::faces]));
  EXPECT_TRUE(is_widget_disabled(tk, w[sw::solids]));
  EXPECT_TRUE(is_widget_disabled(tk, w[sw::count_1 + 7]));
  EXPECT_FALSE(is_widget_disabled(tk, w[sw::count_1]));
  set_node_membership(pc_, 3, true);
  close_set_editing_panel(pc_);
  EXPECT_EQ(run_set_editing_panel(pc_, 0), 0);
  EXPECT_EQ(get_window_handle(wi_.registry, kind), 0);
  // A press in the closed panel's place only opens it again, with the set.
  handle_set_panel_event(pc_, 1, 1, 0, 0);
  EXPECT_NE(run_set_editing_panel(pc_, 0), 0);
  EXPECT_EQ(members(), (std::vector<int32_t>{3}));
}

TEST_F(SetEditingWindowTest, ButtonsChooseTheOperationClearAndSave) {
  open_panel();
  click_widget(sw::toggle);
  EXPECT_EQ(set_editing_record_word(pc_, set_editing_word::set_operation), 3);
  click_widget(sw::faces);  // greyed: nothing
  EXPECT_EQ(set_editing_record_word(pc_, set_editing_word::selection_type), 1);
  add_members({2, 6});
  set_field_contents(wi_, pc_.picks.sets.widgets[sw::save_field], "Corner", 6, false);
  click_widget(sw::save_apply);
  EXPECT_EQ(queued_text(), "NSET Corner = L \n");
  click_widget(sw::clear);
  EXPECT_TRUE(members().empty());
  EXPECT_EQ(set_editing_record_word(pc_, set_editing_word::set_operation), 3);
  // Load Set of a name no node set has only beeps.
  set_field_contents(wi_, pc_.picks.sets.widgets[sw::load_field], "nothing", 7, false);
  const int before = beeps_;
  click_widget(sw::load_apply);
  EXPECT_EQ(beeps_, before + 1);
}

TEST_F(SetEditingWindowTest, TwoMergedBricksRoundTrip) {
  // Two bricks of 2 x 2 x 2 nodes sharing a face: 16 entries, 12 merged
  // (inside the parallel view's depth range).
  std::vector<std::array<float, 3>> p;
  std::vector<int32_t> m;
  for (int b = 0; b < 2; ++b)
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          p.push_back({0.4f * float(i), 0.4f * float(j), 0.4f * float(b + k)});
          m.push_back(4 * (b + k) + 2 * j + i + 1);
        }
  make_nodes(p, m);
  open_panel();
  lasso(set_operation::add, box_mask(20, 20, 200, 200));
  EXPECT_EQ(members().size(), 16u);
  EXPECT_EQ(set_marker_positions(pc_).size(), 12u);
  write_nset_command(pc_, "all");
  write_nset_command(pc_, "        ");
  EXPECT_EQ(queued_text(), " 1:12;\n");
  // The set as "nset" keeps it: the first entry of each merged number.
  run::work_space& ws = cc_->run.ws;
  int32_t set = 0, first = 0;
  ASSERT_TRUE(merge::find_or_add_node_set(ws, "all", set, first));
  merge::rewind_node_set(ws, set);
  for (int32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16}) ASSERT_TRUE(merge::append_node_to_set(ws, set, n));
  click_widget(sw::clear);
  EXPECT_TRUE(members().empty());
  EXPECT_EQ(load_node_set_into_panel(pc_, "all"), set);
  EXPECT_EQ(members().size(), 16u);
  write_nset_command(pc_, "again");
  write_nset_command(pc_, "        ");
  EXPECT_EQ(queued_text(), " 1:12;\n");
}

TEST_F(SetEditingWindowTest, AddTakesEachMergedNumberOnceToggleSwapsRemoveLeaves) {
  open_panel();
  const pixel_mask m = box_mask(200, 180, 320, 300);
  lasso(set_operation::add, m);
  EXPECT_EQ(members(), (std::vector<int32_t>{1, 2, 3, 4, 6}));
  // Again: nothing new, and one marker per merged number.
  lasso(set_operation::add, m);
  EXPECT_EQ(members(), (std::vector<int32_t>{1, 2, 3, 4, 6}));
  EXPECT_EQ(set_marker_positions(pc_).size(), 4u);
  // Toggle over nodes 3 and 5: 3 leaves, 5 joins.
  lasso(set_operation::toggle, box_mask(250, 250, 505, 505));
  EXPECT_EQ(members(), (std::vector<int32_t>{1, 2, 4, 5, 6}));
  lasso(set_operation::remove, box_mask(270, 190, 290, 210));
  EXPECT_EQ(members(), (std::vector<int32_t>{1, 4, 5}));
}

TEST_F(SetEditingWindowTest, HiddenOrUnshownNodesStayOut) {
  open_panel();
  // Node 1 is not in the picture.
  run::set_packed_bit(cc_->run.ws.array(run::ws_slot::node_display_bits), 0, 0);
  lasso(set_operation::add, box_mask(200, 180, 320, 300));
  EXPECT_EQ(members(), (std::vector<int32_t>{2, 3, 4, 6}));
}

// The corners of the faces the last picture drew join the set although
// their own bit does not mark them shown; a face corner outside the lasso,
// or one whose merged number is a member already, adds nothing.
TEST_F(SetEditingWindowTest, CornersOfThePicturesFacesJoinWithoutTheirShownBit) {
  open_panel();
  std::span<int32_t> shown = cc_->run.ws.array(run::ws_slot::node_display_bits);
  for (int32_t n : {1, 3, 5, 6}) run::set_packed_bit(shown, n - 1, 0);
  merge::merge_session session;
  cc_->merge_session = &session;
  ASSERT_TRUE(cc_->run.ws.resize_ws_array(run::ws_slot::picture_items, 8));
  const std::array<int32_t, 8> faces{3, 5, 6, 3, 1, 1, 1, 1};
  std::ranges::copy(faces, cc_->run.ws.array(run::ws_slot::picture_items).begin());
  session.phase().labels.interface_item_count = 1;  // only the first face was drawn
  lasso(set_operation::add, box_mask(200, 180, 320, 300));
  // 2 and 4 by their bits, 3 and 6 (merged number 2, at node 2's place) as
  // corners of the drawn face; 5 lies outside; 1 is no corner of a drawn
  // face. One marker a merged number.
  EXPECT_EQ(members(), (std::vector<int32_t>{2, 3, 4, 6}));
  EXPECT_EQ(set_marker_positions(pc_).size(), 3u);
  // Again: every merged number inside is represented, nothing changes.
  lasso(set_operation::add, box_mask(200, 180, 320, 300));
  EXPECT_EQ(members(), (std::vector<int32_t>{2, 3, 4, 6}));
  cc_->merge_session = nullptr;
}

TEST_F(SetEditingWindowTest, MarkersSitAtTheFirstNodeOfEachMergedNumber) {
  open_panel();
  set_node_membership(pc_, 6, true);
  set_node_membership(pc_, 5, true);
  const std::vector<set_marker_position> p = set_marker_positions(pc_);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].merged, 2);
  EXPECT_NEAR(p[0].x, 280.0f, 1e-3f);
  EXPECT_NEAR(p[0].y, 200.0f, 1e-3f);
  EXPECT_EQ(p[1].merged, 5);
}

// The markers a lasso draws in one batch, some sharing a whole pixel, some
// at halves and within 1.5 pixels of the window's left and bottom edges,
// against one draw_square_marker a new member: the window's pixels the
// same by exclusive-or and in copy, and a Remove over the same members by
// exclusive-or gives back the picture the lasso started from.
TEST_F(SetEditingWindowTest, LassoMarkersPaintWhatOneMarkerAMemberPaints) {
  open_panel();
  // Pixel (p, q) of the window is node (p / 100 - 0.5, q / 100 - 0.5)
  // less the half-pixel offsets set below; nodes at quarters land on
  // halves exactly.
  std::vector<std::array<float, 3>> points;
  std::vector<int32_t> merged;
  const auto add_node = [&](float x, float y) {
    points.push_back({x, y, 0});
    merged.push_back(static_cast<int32_t>(points.size()));
  };
  for (int32_t k = 0; k < 2400; ++k) {
    const auto a = static_cast<float>(k % 60), b = static_cast<float>(k / 60);
    const float p = 0.3f + 0.37f * a + 0.05f * b, q = 0.4f + 0.41f * b + 0.03f * a;
    add_node((p - 0.5f) / 100.0f - 0.5f, (q - 0.5f) / 100.0f - 0.5f);
  }
  for (const int32_t i : {0, 1, 2, 7, 20})
    for (const int32_t j : {0, 1, 13, 20}) add_node(0.25f * static_cast<float>(i) - 0.5f, 0.25f * static_cast<float>(j) - 0.5f);
  make_nodes(points, merged);
  pc_.g.device.x_offset = 0.5f;
  pc_.g.device.y_offset = 0.5f;
  const pixel_mask whole = box_mask(0, 0, 511, 511);
  // A picture to start from, so that exclusive-or and copy leave different
  // traces: the window's background and a stripe.
  const auto start_picture = [&] {
    (void)get_window_handle(wi_.registry, -kind_number(window_kind::physical));
    graphics::set_xor_drawing(pc_.g, 0);
    graphics::set_face_direction_colour(pc_.g, 3);
    platform::draw::clear_window();
    platform::draw::fill_rectangle(3, 0, 40, 511);
    ASSERT_TRUE(reset_set_editing_record(pc_));
  };
  for (const bool exclusive_or : {true, false}) {
    SCOPED_TRACE(exclusive_or ? "exclusive-or" : "copy");
    start_picture();
    const platform::display::raster before = raster_now();
    lasso_feedback_on(pc_);
    if (!exclusive_or) platform::draw::set_drawing_mode(3);
    lasso(set_operation::add, whole);
    const platform::display::raster lassoed = raster_now();
    const std::vector<set_marker_position> markers = set_marker_positions(pc_);
    ASSERT_EQ(markers.size(), points.size());
    if (exclusive_or) {
      lasso(set_operation::remove, whole);
      EXPECT_TRUE(members().empty());
      EXPECT_TRUE(raster_now() == before);
    }
    start_picture();
    lasso_feedback_on(pc_);
    if (!exclusive_or) platform::draw::set_drawing_mode(3);
    for (const set_marker_position& m : markers) draw_square_marker(m.x, m.y);
    EXPECT_TRUE(raster_now() == lassoed);
    EXPECT_FALSE(lassoed == before);
    graphics::set_xor_drawing(pc_.g, 0);
  }
}

// A model of more nodes than the lasso projects at a time, whose merged
// numbers reach across those runs: nodes 601-799 far outside the lasso
// carry merged numbers of nodes 1-595 and join by their first node's place
// (also where that node is not shown, its marker then drawn at that place);
// nodes 7 and 800 carry none. The members and the window's pixels are
// those worked out node by node, also with a merged number in the set
// before the lasso.
TEST_F(SetEditingWindowTest, MergedNumbersAcrossProjectedRunsJoinByTheirFirstNode) {
  open_panel();
  constexpr int32_t grid = 600, count = 800;
  std::vector<std::array<float, 3>> points;
  std::vector<int32_t> merged;
  for (int32_t n = 1; n <= count; ++n) {
    const int32_t k = n - 1;
    // Pixel 100 x + 50, 100 y + 50: the grid's nodes lie 4 pixels or more
    // from the lasso's box 100..400.
    if (n <= grid)
      points.push_back({0.1f + 0.15f * static_cast<float>(k % 30) + 0.003f * static_cast<float>(k / 30),
                        0.2f + 0.2f * static_cast<float>(k / 30), 0});
    else
      points.push_back({4.5f, 4.5f + 0.001f * static_cast<float>(k), 0});
    merged.push_back(n <= grid ? n : 3 * (n - grid - 1) + 1);
  }
  merged[6] = 0;
  merged[count - 1] = count + 1;
  make_nodes(points, merged);
  std::span<int32_t> shown = cc_->run.ws.array(run::ws_slot::node_display_bits);
  for (int32_t n = 5; n <= grid; n += 5) run::set_packed_bit(shown, n - 1, 0);
  const pixel_mask m = box_mask(100, 100, 400, 400);
  const auto expected_members = [&](const std::vector<int32_t>& before) {
    std::vector<int32_t> first(count + 1, 0), out;
    for (int32_t n = count; n >= 1; --n) {
      const int32_t k = merged[static_cast<size_t>(n - 1)];
      if (k >= 1 && k <= count) first[static_cast<size_t>(k)] = n;
    }
    const auto inside = [&](int32_t n) {
      const std::array<float, 3>& p = points[static_cast<size_t>(n - 1)];
      return n <= grid && 100 * p[0] + 50 > 100 && 100 * p[0] + 50 < 400 && 100 * p[1] + 50 > 100 &&
             100 * p[1] + 50 < 400;
    };
    std::vector<bool> old(count + 1, false);
    for (const int32_t n : before) old[static_cast<size_t>(merged[static_cast<size_t>(n - 1)])] = true;
    for (int32_t n = 1; n <= count; ++n) {
      const int32_t k = merged[static_cast<size_t>(n - 1)];
      const bool valid = k >= 1 && k <= count;
      const bool joins = valid && !old[static_cast<size_t>(k)] && inside(first[static_cast<size_t>(k)]) &&
                         (n > grid || n % 5 != 0);
      if (joins || std::ranges::find(before, n) != before.end()) out.push_back(n);
    }
    return out;
  };
  const auto start_picture = [&] {
    (void)get_window_handle(wi_.registry, -kind_number(window_kind::physical));
    graphics::set_xor_drawing(pc_.g, 0);
    platform::draw::clear_window();
    ASSERT_TRUE(reset_set_editing_record(pc_));
  };
  start_picture();
  lasso_feedback_on(pc_);
  lasso(set_operation::add, m);
  const std::vector<int32_t> joined = expected_members({});
  EXPECT_EQ(members(), joined);
  EXPECT_GT(joined.size(), 300u);
  const platform::display::raster lassoed = raster_now();
  const std::vector<set_marker_position> markers = set_marker_positions(pc_);
  start_picture();
  lasso_feedback_on(pc_);
  for (const set_marker_position& p : markers) draw_square_marker(p.x, p.y);
  EXPECT_TRUE(raster_now() == lassoed);
  // Node 601 (merged number 1) in the set: node 1 stays out, and node 70
  // (not shown) stays out while node 624 joins at its place.
  start_picture();
  set_node_membership(pc_, 601, true);
  lasso(set_operation::add, m);
  const std::vector<int32_t> with_old = expected_members({601});
  EXPECT_EQ(members(), with_old);
  EXPECT_EQ(std::ranges::count(with_old, 1), 0);
  EXPECT_EQ(std::ranges::count(with_old, 70), 0);
  EXPECT_EQ(std::ranges::count(with_old, 624), 1);
  graphics::set_xor_drawing(pc_.g, 0);
}

TEST_F(SetEditingWindowTest, RecordedOutlineAddsTheNodesInsideIt) {
  open_panel();
  (void)get_window_handle(wi_.registry, -9);
  int ox = 0, oy = 0;
  platform::window::get_window_origin(ox, oy);
  record_lasso_event(pc_, 1, 1, ox + 200, oy + 190);
  // The last point lies beyond the window: it is clamped to the border.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{210, 180}, {330, 170}, {330, 170}, {320, 300}, {-40, 280}})
    record_lasso_event(pc_, 0x20, 0, ox + x, oy + y);
  EXPECT_EQ(pc_.picks.sets.lasso.points, (std::vector<float>{200, 190, 210, 180, 330, 170, 320, 300, 0, 280}));
  record_lasso_event(pc_, 1, 0, ox + 200, oy + 190);
  EXPECT_EQ(members(), (std::vector<int32_t>{1, 2, 3, 4, 6}));
  EXPECT_FALSE(pc_.picks.sets.lasso.recording);
}

TEST_F(SetEditingWindowTest, ClickWithoutMotionAndEndedEventsChangeNothing) {
  open_panel();
  namespace script = platform::display::script;
  (void)get_window_handle(wi_.registry, -9);
  int ox = 0, oy = 0;
  platform::window::get_window_origin(ox, oy);
  point_at(250, 250);
  script::release_button(1);
  lasso_select_set_members(pc_, ox + 250, oy + 250);
  EXPECT_TRUE(members().empty());
  // The drag goes round the nodes but the events end before the release.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{210, 180}, {330, 170}, {320, 300}, {200, 280}})
    point_at(x, y);
  lasso_select_set_members(pc_, ox + 200, oy + 190);
  EXPECT_TRUE(members().empty());
  EXPECT_FALSE(pc_.picks.sets.lasso.recording);
}

TEST_F(SetEditingWindowTest, LassoFitsTheSetToAModelThatGrew) {
  make_distinct_nodes(31);
  open_panel();
  set_node_membership(pc_, 3, true);
  // A word behind the set of 31 nodes, written by an earlier operation,
  // would become the members 32 to 63 once the set has three words.
  set_set_editing_record_word(pc_, set_editing_word::first_member_word + 1, -1);
  make_distinct_nodes(70);
  (void)get_window_handle(wi_.registry, -9);
  int ox = 0, oy = 0;
  platform::window::get_window_origin(ox, oy);
  point_at(40, 40);
  platform::display::script::release_button(1);
  lasso_select_set_members(pc_, ox + 40, oy + 40);
  EXPECT_EQ(set_editing_record_word(pc_, set_editing_word::member_word_count), 3);
  EXPECT_EQ(members(), (std::vector<int32_t>{3}));
}

}  // namespace
}  // namespace hf::ui
