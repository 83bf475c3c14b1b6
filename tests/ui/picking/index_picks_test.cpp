// The picked index lists, the mouse-action modes, label triples, the
// "Front View" drag, the surface-point pick and the height-grid ray pick.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "pick_test_fixture.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/work_space/ws_slots.h"
#include "ui/picking/height_grid_pick.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/surface_point_pick.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

TEST(ParseIndexTriple, FieldsAndRejections) {
  struct row {
    std::string text;
    int32_t length, fields, a, b, c;
  };
  const std::vector<row> rows = {
      {"12.0.7", 6, 3, 12, 0, 7}, {"5", 1, 1, 5, 0, 0},     {"5.3.9", 5, 3, 5, 3, 9},
      {"", 0, 1, 0, 0, 0},        {"3..4", 4, 3, 3, 0, 4},   {"7.2", 3, 2, 7, 2, 0},
      {"5.3.9xyz", 5, 3, 5, 3, 9},  // only the first length characters are read
      {"1.2.3.4", 7, 0, -1, -1, -1}, {"-1", 2, 0, -1, -1, -1}, {"4 2", 3, 0, -1, -1, -1},
  };
  for (const row& r : rows) {
    int32_t a = -1, b = -1, c = -1;
    EXPECT_EQ(parse_index_triple(r.text, r.length, a, b, c), r.fields) << r.text;
    EXPECT_EQ(a, r.a) << r.text;
    EXPECT_EQ(b, r.b) << r.text;
    EXPECT_EQ(c, r.c) << r.text;
  }
  // Digits beyond any index saturate instead of overflowing.
  int32_t a = 0, b = 0, c = 0;
  EXPECT_EQ(parse_index_triple("99999999999999999999", 20, a, b, c), 1);
  EXPECT_GT(a, 0);
}

TEST(MouseActionMode, ConstrainToChoices) {
  window_interface wi;
  int32_t answer = 0;
  wi.mouse_actions.query_graphics_option = [&](int32_t code) { return code == 40 ? answer : 0; };
  const std::vector<std::pair<int32_t, int32_t>> table = {{40, 0}, {42, 1}, {43, 2}, {44, 3}, {45, 4},
                                                          {47, 5}, {46, 6}, {41, 7}, {91, 8}, {77, 0}};
  for (const auto& [code, mode] : table) {
    answer = code;
    EXPECT_EQ(get_mouse_action_mode(wi, 1), mode) << code;
    EXPECT_EQ(get_mouse_action_mode(wi, 0), 0) << code;
  }
}

TEST(SinglePickedNode, OneIndexEachDirection) {
  part::highlight_marks marks;
  picked_index_lists lists{marks};
  int32_t i = -1, j = -1, k = -1;
  // Nothing picked: no node, unless a direction has one index.
  EXPECT_EQ(single_picked_node(marks, {4, 5, 6}, i, j, k), 0);
  lists.set_point(1, 2, 1);
  lists.set_point(2, 5, 1);  // the last index of j
  lists.set_point(3, 3, 1);
  EXPECT_EQ(single_picked_node(marks, {4, 5, 6}, i, j, k), 1);
  EXPECT_EQ((std::array<int32_t, 3>{i, j, k}), (std::array<int32_t, 3>{2, 5, 3}));
  // One reduced index in k: always 1 there.
  EXPECT_EQ(single_picked_node(marks, {4, 5, 1}, i, j, k), 1);
  EXPECT_EQ(k, 1);
  // A second point flag or an interval flag makes it no single node.
  lists.set_point(3, 4, 1);
  EXPECT_EQ(single_picked_node(marks, {4, 5, 6}, i, j, k), 0);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 5);
  lists.set_point(3, 4, 0);
  lists.set_interval(1, 3, 1);
  EXPECT_EQ(single_picked_node(marks, {4, 5, 6}, i, j, k), 0);
  // Flags outside the table are ignored, never written.
  lists.set_point(1, picked_index_lists::index_flag_count + 1, 1);
  EXPECT_EQ(lists.point(1, picked_index_lists::index_flag_count + 1), 0);
  EXPECT_TRUE(lists.any_set({4, 5, 6}));
  lists.clear();
  EXPECT_FALSE(lists.any_set({4, 5, 6}));
}

// --- Height grids ---------------------------------------------------------

// z = 0.5 x + 0.25 y + 1 over x levels 0 .. 4 and y levels 0 .. 3: bilinear
// patches reproduce the plane exactly.
struct height_test_cartesian_grid {
  std::vector<float> x, y, z;
  height_grid g;
  height_test_cartesian_grid() {
    g.ni = 5;
    g.nj = 4;
    g.kind = 3;
    for (int j = 0; j < g.nj; ++j) {
      for (int i = 0; i < g.ni; ++i) {
        x.push_back(static_cast<float>(i));
        y.push_back(static_cast<float>(j));
        z.push_back(0.5f * i + 0.25f * j + 1.0f);
      }
    }
    const auto at = [this](const std::vector<float>& v, int32_t i, int32_t j) {
      return v[static_cast<std::size_t>((i - 1) + g.ni * (j - 1))];
    };
    g.x = [this, at](int32_t i, int32_t j) { return at(x, i, j); };
    g.y = [this, at](int32_t i, int32_t j) { return at(y, i, j); };
    g.z = [this, at](int32_t i, int32_t j) { return at(z, i, j); };
  }
};

// A polar grid of radii and angle levels (degrees given, radians stored)
// with z = f(r).
struct height_test_polar_grid {
  std::vector<float> radii, angles;
  std::function<float(float)> height;
  height_grid g;
  height_test_polar_grid(std::vector<float> r, int32_t angle_levels, float step_degrees, std::function<float(float)> f)
      : radii(std::move(r)), height(std::move(f)) {
    for (int32_t j = 0; j < angle_levels; ++j) angles.push_back(static_cast<float>(j * step_degrees * M_PI / 180.0));
    g.ni = static_cast<int32_t>(radii.size());
    g.nj = angle_levels;
    g.kind = 1;
    g.radius_level = [this](int32_t i) { return radii[static_cast<std::size_t>(i - 1)]; };
    g.angle_level = [this](int32_t j) { return angles[static_cast<std::size_t>(j - 1)]; };
    g.z = [this](int32_t i, int32_t) { return height(radii[static_cast<std::size_t>(i - 1)]); };
    g.x = [this](int32_t i, int32_t j) {
      return radii[static_cast<std::size_t>(i - 1)] * std::cos(angles[static_cast<std::size_t>(j - 1)]);
    };
    g.y = [this](int32_t i, int32_t j) {
      return radii[static_cast<std::size_t>(i - 1)] * std::sin(angles[static_cast<std::size_t>(j - 1)]);
    };
  }
};

struct height_test_hit {
  int32_t status = 1, i = 0, j = 0;
};
height_test_hit height_test_search(const height_grid& g, const model_point& a, const model_point& b, height_grid_scratch& s,
                     bool in_picture_window = false) {
  height_test_hit h;
  intersect_ray_with_height_grid(g, a, b, in_picture_window, s, h.i, h.j, h.status);
  return h;
}

TEST(HeightGridPick, LocateLevelEnds) {
  const std::vector<float> levels{0, 1, 2, 3};
  const std::function<float(int32_t)> at = [&](int32_t k) { return levels[static_cast<std::size_t>(k - 1)]; };
  EXPECT_EQ(locate_level(at, 4, -0.1f), 0);
  EXPECT_EQ(locate_level(at, 4, 0.0f), 1);
  EXPECT_EQ(locate_level(at, 4, 1.0f), 2);
  EXPECT_EQ(locate_level(at, 4, 2.5f), 3);
  EXPECT_EQ(locate_level(at, 4, 3.0f), 3);  // the last level: the last cell
  EXPECT_EQ(locate_level(at, 4, 3.1f), 4);
}

TEST(HeightGridPick, SkewedRayOverACartesianGridFindsTheCrossingCell) {
  height_test_cartesian_grid c;
  height_grid_scratch s;
  // z_ray = 10 - 20 t meets the plane at t = 8.8 / 22.375: x = 1.64, y = 1.26.
  const height_test_hit h = height_test_search(c.g, {0.3f, 0.2f, 10.0f}, {3.7f, 2.9f, -10.0f}, s);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.i, 2);
  EXPECT_EQ(h.j, 2);
  // The list holds the first sample and then neighbouring cells only.
  ASSERT_GE(s.list.size(), 2u);
  for (std::size_t n = 1; n < s.list.size(); ++n) {
    EXPECT_LE(std::abs(s.list[n].i - s.list[n - 1].i), 1);
    EXPECT_LE(std::abs(s.list[n].j - s.list[n - 1].j), 1);
    EXPECT_GT(s.list[n].t, s.list[n - 1].t);
  }
}

TEST(HeightGridPick, RayInsideOneCellReportsItWithoutSampling) {
  height_test_cartesian_grid c;
  height_grid_scratch s;
  height_test_hit h = height_test_search(c.g, {2.5f, 1.5f, 10.0f}, {2.5f, 1.5f, -10.0f}, s);  // a vertical ray
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.i, 3);
  EXPECT_EQ(h.j, 2);
  EXPECT_TRUE(s.list.empty());
  // Beside the grid, above it all the way, or in an empty shown range: nothing.
  EXPECT_EQ(height_test_search(c.g, {6, 1, 10}, {7, 2, -10}, s).status, 1);
  EXPECT_EQ(height_test_search(c.g, {0.5f, 0.5f, 10}, {3.5f, 2.5f, 9}, s).status, 1);
  c.g.shown_range = {3, 1, 3, 3};
  EXPECT_EQ(height_test_search(c.g, {2.5f, 1.5f, 10.0f}, {2.5f, 1.5f, -10.0f}, s, true).status, 1);
  // The range the radius surfaces lay down (first i 0) shows the whole grid.
  c.g.shown_range = {0, 0, 0, 0};
  EXPECT_EQ(height_test_search(c.g, {2.5f, 1.5f, 10.0f}, {2.5f, 1.5f, -10.0f}, s, true).status, 0);
  c.g.shown_range = {2, 1, 4, 3};
  h = height_test_search(c.g, {2.5f, 1.5f, 10.0f}, {2.5f, 1.5f, -10.0f}, s, true);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.i, 3);
  EXPECT_EQ(h.j, 2);
}

TEST(HeightGridPick, FullSampleSlotsEndTheListWithoutLosingTheEnd) {
  height_test_cartesian_grid c;
  height_grid_scratch s;
  s.capacity = 3;
  (void)height_test_search(c.g, {0.1f, 0.1f, 10.0f}, {3.9f, 2.9f, 9.0f}, s);
  ASSERT_EQ(s.list.size(), 2u);
  EXPECT_EQ(s.list.front().t, 0.0);
  EXPECT_EQ(s.list.back().t, 0.5);  // the top pending sample closes the list
}

TEST(HeightGridPick, RayThroughTheHoleSearchesBothPartsFromA) {
  // Radii 1 .. 3 with a hole inside r = 1; z = 0.6 - 0.2 r falls outwards.
  height_test_polar_grid p({1, 2, 3}, 9, 45, [](float r) { return 0.6f - 0.2f * r; });
  height_grid_scratch s;
  // z_ray = 1 - 2 t from x = -3.5 to 3.5 at y = 0.1: it meets the surface on
  // the left, before the hole (x = -1.24, r = 1.24, angle 175 degrees); on
  // the right of the hole it stays below.
  height_test_hit h = height_test_search(p.g, {-3.5f, 0.1f, 1.0f}, {3.5f, 0.1f, -1.0f}, s);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.i, 1);
  EXPECT_EQ(h.j, 4);
  // From the other side the first part holds no crossing, the second does.
  h = height_test_search(p.g, {3.5f, -0.1f, 1.0f}, {-3.5f, -0.1f, -1.0f}, s);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.i, 1);
  EXPECT_EQ(h.j, 8);  // angle -175 degrees = 185
  // A ray on the polar axis finds nothing.
  EXPECT_EQ(height_test_search(p.g, {0, 0, 1}, {0, 0, -1}, s).status, 1);
}

TEST(HeightGridPick, CrossingBelowTheAngleSeamIsFoundInItsCell) {
  // 37 angle levels of 10 degrees cover the full circle: pieces of 180
  // degrees (levels 1-19 and 19-37) are searched in turn.
  height_test_polar_grid p({1, 2, 3}, 37, 10, [](float) { return 0.0f; });
  height_grid_scratch s;
  // From 330 degrees through the seam to 30 degrees at r about 2.5; the ray
  // meets z = 0 at t = 0.2: y = -0.87, angle 340.9 degrees (cell 35).
  const float x = 2.5f, y = 2.5f * std::tan(static_cast<float>(M_PI / 6));
  const height_test_hit h = height_test_search(p.g, {x, -y, 1.0f}, {x, y, -4.0f}, s);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.i, 2);
  EXPECT_EQ(h.j, 35);
  // Just past the seam (at 8.2 degrees: the first cell of the first piece,
  // entered from outside its angles) and just before it (at 353.4 degrees:
  // the last cell of the circle).
  for (const auto& [z_end, cell] : {std::pair{-0.6f, 1}, std::pair{-1.5f, 36}}) {
    const height_test_hit near = height_test_search(p.g, {x, -y, 1.0f}, {x, y, z_end}, s);
    EXPECT_EQ(near.status, 0) << cell;
    EXPECT_EQ(near.j, cell);
  }
}

class HeightGridSurfaces : public test_support::PickTest {
 protected:
  // Surface s as a Cartesian height grid (type 60) of the plane above.
  void store_grid_surface(int32_t s, int32_t display_flag) {
    run::work_space& ws = cc_->run.ws;
    height_test_cartesian_grid c;
    const int32_t points = c.g.ni * c.g.nj;
    const int64_t base = ws.get_ws_array_length(run::ws_slot::surface_index);
    ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::surface_table, 5 * s));
    ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::surface_parameters, 20 * s));
    ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::surface_index, base + 26 + 3 * points));
    ASSERT_TRUE(ws.grow_ws_arrays());
    const auto real = [](float f) { return std::bit_cast<int32_t>(f); };
    std::span<int32_t> h = ws.array(run::ws_slot::surface_table).subspan(static_cast<std::size_t>(5 * (s - 1)), 5);
    h[0] = 60, h[1] = display_flag, h[2] = static_cast<int32_t>(base), h[3] = 0, h[4] = -1;
    std::span<int32_t> p = ws.array(run::ws_slot::surface_parameters).subspan(static_cast<std::size_t>(20 * (s - 1)), 20);
    p[9] = real(3.0f);  // grid kind: Cartesian
    std::span<int32_t> g = ws.array(run::ws_slot::surface_index).subspan(static_cast<std::size_t>(base));
    g[0] = real(static_cast<float>(c.g.ni));
    g[1] = real(static_cast<float>(c.g.nj));
    for (int32_t n = 0; n < points; ++n) {
      g[static_cast<std::size_t>(26 + n)] = real(c.x[static_cast<std::size_t>(n)]);
      g[static_cast<std::size_t>(26 + points + n)] = real(c.y[static_cast<std::size_t>(n)]);
      g[static_cast<std::size_t>(26 + 2 * points + n)] = real(c.z[static_cast<std::size_t>(n)]);
    }
    wi_.mouse_actions.surface_count = [s] { return s; };
  }
};

TEST_F(HeightGridSurfaces, TheFirstGridMetGivesItsCellsFirstNode) {
  float x = 0, y = 0, z = 0;
  int32_t status = 1;
  // No grid surface yet: nothing found, no message.
  pick_height_grid_node(pc_, {2.5f, 1.5f, 10.0f}, {2.5f, 1.5f, -10.0f}, x, y, z, status);
  EXPECT_EQ(status, 1);
  store_grid_surface(1, 2);  // shown but not fitted: no grid yet
  pick_height_grid_node(pc_, {2.5f, 1.5f, 10.0f}, {2.5f, 1.5f, -10.0f}, x, y, z, status);
  EXPECT_EQ(status, 1);
  store_grid_surface(2, 1);
  pick_height_grid_node(pc_, {2.5f, 1.5f, 10.0f}, {2.5f, 1.5f, -10.0f}, x, y, z, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(x, 2.0f);  // node (3, 2) of cell (3, 2)
  EXPECT_FLOAT_EQ(y, 1.0f);
  EXPECT_FLOAT_EQ(z, 2.25f);
}

// --- Drags and picks in the windows -----------------------------------------

class IndexPickWindows : public test_support::PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    wi_.registry.kind_window_id[9] = 1;  // the physical window, drawn like the main one
    wi_.picture_layout.physical = {.scale_y = 1.0f, .scale_x = 1.0f};
    wi_.picture_layout.physical_pane = {0, 400, 0, 200};
  }
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  std::string queued() const { return wi_.queue.text.substr(0, static_cast<std::size_t>(wi_.queue.text_end)); }
};

TEST_F(IndexPickWindows, FrontViewDragNeedsTheHiddenLinePicture) {
  surface_drag_points d;
  int32_t status = -1;
  part_pictures_->last_picture_kind_physical = 2;
  post(ev::pointer_motion, 0, 50, 50);
  drag_node_on_surface(pc_, d, 2, 2, 2, {}, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(pw::test_event(), 0);  // no event was read
}

TEST_F(IndexPickWindows, FrontViewDragCancelledByTheEndOfEventsWritesNothing) {
  part_pictures_->last_picture_kind_physical = 4;
  surface_drag_points d;
  d.s0 = d.s = {0.5f, 0.5f, 0.0f};
  index_pick_pane pane;
  pane.ax = 400;
  pane.ay = 200;
  int32_t status = -1;
  post(ev::pointer_motion, 0, 300, 150);  // then no release: the events end
  drag_node_on_surface(pc_, d, 2, 2, 2, pane, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(wi_.queue.text_end, 0);
  EXPECT_EQ(d.s0, (mouse_point{0.5f, 0.5f, 0.0f}));
}

TEST_F(IndexPickWindows, FrontViewReleaseWhereItStartedWritesNothing) {
  part_pictures_->last_picture_kind_physical = 4;
  surface_drag_points d;
  d.s0 = d.s = {0.5f, 0.5f, 0.0f};
  index_pick_pane pane;
  pane.ax = 400;
  pane.ay = 200;
  int32_t status = -1;
  post(ev::pointer_motion, 0, 900, 150);  // outside the pane: back on the start
  post(ev::left_button, 0, 900, 150);
  drag_node_on_surface(pc_, d, 2, 2, 2, pane, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(wi_.queue.text_end, 0);
}

TEST_F(IndexPickWindows, ScreenPointPickTakesButtonsOneTwoAndFour) {
  for (const int32_t button : {ev::left_button, ev::middle_button, ev::control_button}) {
    post(ev::character, 'a', 0, 0);    // not a press: dropped
    post(ev::left_button, 0, 10, 10);  // a release: dropped
    post(button, 1, 100, 50);
    float u = -1, v = -1;
    EXPECT_EQ(pick_screen_point(pc_, " position mouse and click", u, v), 1) << button;
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
  }
  // The events end before a press: nothing picked.
  float u = -1, v = -1;
  EXPECT_EQ(pick_screen_point(pc_, " position mouse and click", u, v), 0);
  wi_.registry.gui_flag = 0;  // no physical window
  post(ev::left_button, 1, 100, 50);
  EXPECT_EQ(pick_screen_point(pc_, " position mouse and click", u, v), 0);
}

TEST_F(IndexPickWindows, SurfacePointPickWithoutARasterOnlyReports) {
  int erased = 0;
  wi_.mouse_actions.erase_window_highlight = [&] { ++erased; };
  pick_surface_point_at_cursor(pc_, 100, 50, 1.0f, 1.0f, 9);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(erased, 0);  // the highlight stays
}

}  // namespace
}  // namespace hf::ui
