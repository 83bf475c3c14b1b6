/*
 * Picking a corner point of a polygon surface, dragging it and turning the result into a PVPN
 * command are tested from the text format up to the queued line. The fixture serves two small
 * surfaces through the stubbed services and collects readouts, labels, markers and console text. A
 * pick stores surface, polygon and corner in wi_.point_picks; a later move reads them from there,
 * follows the scripted pointer until the button is released and queues a command if a coordinate
 * has changed. That is why most move tests pick or remember a point first.
 */
#include "ui/mouse/polygon_surface_points.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "point_pick_fixture.h"
#include "ui/command_window/command_text_queue.h"

namespace hf::ui {
namespace {

// Only coordinates that differ from the start appear: their letters together, then their values in
// the same order. In the third case y stays at 2, so the letters are XZ and two numbers follow.
TEST(PolygonPointCommand, TextsOfOneTwoAndThreeCoordinates) {
  struct command_case {
    int32_t s, p, c;
    mouse_point end;
    const char* text;
  };
  const mouse_point start{1.0f, 2.0f, 3.0f};
  // Powers of two are exact as floats, so the printed digits are certain; 0x1p-17f, for instance,
  // prints as 7.6293945E-06.
  const command_case cases[] = {
      {3, 45, 2, {1.0f, 2.0f, 3.0f}, ""},  // no move, no command
      {1, 2, 3, {1.5f, 2.0f, 3.0f}, "PVPN 1.2.3 X 1.5000000E+00"},
      {3, 45, 2, {-0.25f, 2.0f, 0x1p-17f}, "PVPN 3.45.2 XZ -2.5000000E-01 7.6293945E-06"},
      {12, 7, 4, {1.0f, -2.0e20f, 3.0f}, "PVPN 12.7.4 Y -2.0000000E+20"},
      // The longest: eight-digit numbers, three negative values: 73 characters.
      {99999999,
       99999999,
       4,
       {-0x1p-33f, -0x1p103f, -3.5f},
       "PVPN 99999999.99999999.4 XYZ -1.1641532E-10 -1.0141205E+31 -3.5000000E+00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(polygon_point_command(c.s, c.p, c.c, start, c.end), c.text);
  }
  // The sum is 5 for "PVPN ", 19 for the numbers of the point, 4 for " XYZ" and three times 15 for
  // the signed values. The limit checked next must hold at least that much.
  EXPECT_EQ(std::string_view(cases[4].text).size(), 73u);
  EXPECT_LE(std::string_view(cases[4].text).size(), polygon_point_command_chars);
  EXPECT_EQ(polygon_point_label(3, 45, 2), "3.45.2");
}

// The mask has one bit for each coordinate that stays fixed. Option 42 gives 6, that is 4 + 2,
// which keeps y and z and frees x, the bit with value 1. Options and modes do not run in step: 47
// is mode 5 and 46 is mode 6. Option 41 keeps nothing but sets the depth flag, and 0, 40 and 91
// leave the point free.
TEST(PolygonPointCommand, ConstrainToChoicesGiveKeepMasks) {
  struct mode_case {
    int32_t option, mode, keep, depth;
  };
  constexpr mode_case cases[] = {
      {40, 0, 0, 0}, {42, 1, 6, 0}, {43, 2, 5, 0}, {44, 3, 3, 0}, {45, 4, 4, 0},
      {47, 5, 1, 0}, {46, 6, 2, 0}, {41, 7, 0, 1}, {91, 8, 0, 0}, {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    mouse_action_services m;
    m.query_graphics_option = [&c](int32_t code) { return code == 40 ? c.option : 0; };
    EXPECT_EQ(get_mouse_action_mode(m), c.mode);
    const polygon_point_constraint k = constraint_of_mode(c.mode);
    EXPECT_EQ(k.keep_mask, c.keep);
    EXPECT_EQ(k.depth_flag, c.depth);
  }
}

// Polygon surfaces stored as the work space stores them: REAL words of the
// x, y and z blocks and four point numbers a polygon.
struct fake_polygon_surface {
  std::vector<int32_t> x, y, z, corners;
  int32_t points = 0, polygons = 0;
  void add_point(const mouse_point& p) {
    // The cast keeps the bits and not the number, so 1.0f is stored as hex 3F800000. A plain
    // conversion to integer would store 1 and be read back as a tiny value.
    x.push_back(std::bit_cast<int32_t>(p[0]));
    y.push_back(std::bit_cast<int32_t>(p[1]));
    z.push_back(std::bit_cast<int32_t>(p[2]));
    ++points;
  }
  // Point numbers count from 1. Four entries a polygon put corner 1 of polygon 2 at index 4.
  void add_polygon(std::array<int32_t, 4> c) {
    corners.insert(corners.end(), c.begin(), c.end());
    ++polygons;
  }
};

class PolygonSurfacePoints : public test_support::PointPickScreen {
 protected:
  void SetUp() override {
    PointPickScreen::SetUp();
    // Surface 1: two squares sharing the edge of points 2 and 3.
    auto& a = surfaces_.emplace_back();
    for (const mouse_point& p : {mouse_point{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}})
      a.add_point(p);
    a.add_polygon({1, 2, 3, 4});
    a.add_polygon({2, 5, 6, 3});
    // Surface 2: one polygon whose first corner lies behind surface 1, on
    // the ray of the pixel (112, 101): view (1.2, 0.1) at depth -3.
    auto& b = surfaces_.emplace_back();
    // Given in view coordinates and turned back into the model, so that it falls exactly on the
    // pixel's ray. Ten pixels make one view unit from pixel 100 on: (112 - 100) / 10 = 1.2 and
    // (101 - 100) / 10 = 0.1.
    b.add_point(test_support::oblique_model_of({1.2f, 0.1f, -3.0f}));
    for (const mouse_point& p : {mouse_point{5, 5, 0}, {6, 5, 0}, {6, 6, 0}}) b.add_point(p);
    b.add_polygon({1, 2, 3, 4});
    mouse_action_services& m = wi_.mouse_actions;
    m.surface_count = [this] { return static_cast<int32_t>(surfaces_.size()) + 1; };  // one more: no polygon data
    m.polygon_surface = [this](int32_t s, polygon_surface_words& d) {
      // Surface numbers start at 1. The extra number reported by surface_count ends up here and
      // gets 0, so a search has to step over surfaces without data.
      if (s < 1 || s > static_cast<int32_t>(surfaces_.size())) return 0;
      const fake_polygon_surface& f = surfaces_[static_cast<std::size_t>(s - 1)];
      d = {f.points, f.polygons, f.x, f.y, f.z, f.corners};
      return 1;
    };
    m.show_pick_readout = [this](std::string_view t) { readout_ = t; };
    m.show_point_coordinates = [this](float x, float y, float z, int32_t flag) {
      shown_ = {x, y, z};
      shown_flag_ = flag;
    };
    m.draw_pending_message = [this](float, float, std::string_view t) { label_ = t; };
    m.set_label_highlight = [this](int32_t w) { highlight_ = w; };
    m.save_restore_pick_marker = [this](int32_t mode, float a, float b, float c) { marker_ = {float(mode), a, b, c}; };
    wi_.console.output = std::tmpfile();
  }
  // The pointer is cleared after closing, before the base class runs, so that later code does not
  // find a closed file in it.
  void TearDown() override {
    std::fclose(wi_.console.output);
    wi_.console.output = nullptr;
    PointPickScreen::TearDown();
  }
  // Returns everything written so far, from the beginning of the file. Reading up to the end also
  // leaves the position there, so further messages are appended and the function can be called
  // again.
  std::string console_text() const {
    std::fflush(wi_.console.output);
    std::rewind(wi_.console.output);
    std::string s;
    for (int ch = std::fgetc(wi_.console.output); ch != EOF; ch = std::fgetc(wi_.console.output))
      s.push_back(static_cast<char>(ch));
    return s;
  }
  int32_t pick_at(int32_t px, int32_t py) {
    float depth = 0.9f;
    // No pick can yield -7, so a result that still holds it was not written.
    surface_ = polygon_ = corner_ = -7;
    status_ = pick_polygon_surface_point(wi_, px, py, 9, depth, surface_, polygon_, corner_);
    depth_ = depth;
    return status_;
  }
  // A depth buffer over view u 0 to 4, v -1 to 3 where everything drawn
  // lies at depth 0.2 (the plane of surface 1 near point 2).
  void render_surface_one() {
    codes_.assign(40 * 40, static_cast<int16_t>((0.2f + 10.0f) * 100.0f));
    pictures_.display_mode_word = 6;
    pictures_.merge_view = {codes_, 40, 40, 100.0f, -10.0f, false};
    pictures_.view_cu = 10, pictures_.view_rv = 10, pictures_.view_r0 = 10;
    wi_.interface_phase_word = 4;
    wi_.mouse_actions.read_depth_pictures = [this] { return pictures_; };
  }
  // Takes one line from the command queue, cut to its reported length because the buffer is padded
  // with blanks.
  std::string queued_command() {
    command_line_text line;
    line.fill(' ');
    int32_t length = 0;
    if (feed_queued_line(wi_, " merge>", 1, line, length) != 1) return "<none>";
    return std::string(line.data(), static_cast<std::size_t>(length));
  }

  // The stubs look here at the time of the call, so a test may clear or extend the surfaces
  // between two picks.
  std::vector<fake_polygon_surface> surfaces_;
  std::vector<int16_t> codes_;
  rendered_depth_pictures pictures_;
  std::string readout_, label_;
  mouse_point shown_{};
  std::array<float, 4> marker_{};
  int32_t shown_flag_ = -1, highlight_ = 0;
  int32_t surface_ = 0, polygon_ = 0, corner_ = 0, status_ = 0;
  float depth_ = 0;
};

TEST_F(PolygonSurfacePoints, SharedPointGoesToTheLowestPolygon) {
  // Point 2 of surface 1 (1, 0, 0) lies at pixel (110, 100); corner 2 of
  // polygon 1 and corner 1 of polygon 2.
  ASSERT_EQ(pick_at(110, 100), 0);
  EXPECT_EQ(surface_, 1);
  EXPECT_EQ(polygon_, 1);
  EXPECT_EQ(corner_, 2);
  EXPECT_LT(depth_, 1e-6f);  // the squared distance to the ray
  EXPECT_EQ(wi_.point_picks.surface_point.surface, 1);
  EXPECT_EQ(wi_.point_picks.surface_point.corner, 2);
  EXPECT_EQ(label_, "1.1.2");
  EXPECT_EQ(highlight_, -2);
  EXPECT_EQ(shown_, (mouse_point{1, 0, 0}));
  EXPECT_EQ(shown_flag_, 1);
  ASSERT_EQ(markers_.size(), 1u);
  EXPECT_FLOAT_EQ(markers_[0][0], 110.0f);
  // The drawing mode is set to 2 for the marker and must be back at 0 afterwards, or later drawing
  // would still run in that mode.
  EXPECT_EQ(xor_modes_, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(wait_cursor_, 0);
}

TEST_F(PolygonSurfacePoints, HiddenPointsAreSkippedOnlyWithADepthBuffer) {
  // Without a rendered picture the point on the ray wins, hidden or not.
  ASSERT_EQ(pick_at(112, 101), 0);
  // The point at depth -3 lies on the ray itself, so its distance is practically zero and it beats
  // the visible corner, which is two pixels and one pixel away.
  EXPECT_EQ(polygon_point_label(surface_, polygon_, corner_), "2.1.1");
  // Rendered: it lies behind surface 1, whose nearest point is taken.
  render_surface_one();
  ASSERT_EQ(pick_at(112, 101), 0);
  // A greater depth is nearer to the viewer here: -3 lies below the 0.2 of the picture and is
  // skipped, while point 2 lies on the picture's own depth and stays.
  EXPECT_EQ(polygon_point_label(surface_, polygon_, corner_), "1.1.2");
}

TEST_F(PolygonSurfacePoints, NothingFoundReportsAndKeepsTheSelection) {
  ASSERT_EQ(pick_at(110, 100), 0);
  surfaces_.clear();
  // Counted before the pick so that exactly one beep can be shown for it.
  const int32_t beeps = wi_.beep_count;
  EXPECT_EQ(pick_at(110, 100), 1);
  EXPECT_EQ(surface_, -7);
  // The depth argument is overwritten even on failure, unlike surface, polygon and corner.
  EXPECT_EQ(depth_, 3.16e18f);
  EXPECT_EQ(readout_, "No Polygon Surface Found");
  EXPECT_EQ(wi_.beep_count, beeps + 1);
  EXPECT_NE(console_text().find(" Error : No Polygon Surface Data Found\n"), std::string::npos);
  EXPECT_EQ(wi_.point_picks.surface_point.surface, 1);  // the earlier selection stays

  // A nearest point that no polygon uses counts as nothing found.
  auto& lone = surfaces_.emplace_back();
  lone.add_point({1, 0, 0});
  // The point lies on the ray, but without a polygon there is no polygon and corner number to name
  // it by.
  EXPECT_EQ(pick_at(110, 100), 1);
}

TEST_F(PolygonSurfacePoints, ZeroLengthRayIsAnInternalError) {
  // Returns the same model point for whatever depth is asked, so both ends of the ray coincide and
  // it has no direction to measure distances from.
  wi_.mouse_actions.screen_to_view_point = [](const mouse_point&, mouse_point& model) { model = {1, 1, 1}; };
  EXPECT_EQ(pick_at(110, 100), 1);
  EXPECT_EQ(readout_, " Internal error");
  EXPECT_NE(console_text().find(" Internal error\n"), std::string::npos);
  EXPECT_EQ(wi_.point_picks.surface_point.surface, 0);
}

TEST_F(PolygonSurfacePoints, MoveNeedsASelection) {
  move_polygon_surface_point(wi_, 1, 110, 100);
  EXPECT_NE(console_text().find(" Use F5KEY to first select viewpoint node.\n"), std::string::npos);
  EXPECT_EQ(wi_.beep_count, 1);
  EXPECT_EQ(wi_.queue.text_end, 0);
  // A remembered point that is no longer there.
  int32_t s = 2, p = 9, c = 1;
  remember_surface_point(wi_, s, p, c);
  move_polygon_surface_point(wi_, 1, 110, 100);
  EXPECT_NE(console_text().find(" Internal Error\n"), std::string::npos);
}

// A surface number of 0 or more would store, as 4 does here; -1 fetches into the three arguments,
// and -2 changes neither the arguments nor the stored point.
TEST_F(PolygonSurfacePoints, RememberStoresFetchesAndIgnoresOtherNegatives) {
  int32_t s = 4, p = 5, c = 3;
  remember_surface_point(wi_, s, p, c);
  int32_t a = -2, b = 0, d = 0;
  remember_surface_point(wi_, a, b, d);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(wi_.point_picks.surface_point.surface, 4);
  a = -1;
  remember_surface_point(wi_, a, b, d);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(d, 3);
}

TEST_F(PolygonSurfacePoints, ConstrainedMoveQueuesOneLetterAndOneValue) {
  ASSERT_EQ(pick_at(110, 100), 0);
  wi_.mouse_actions.query_graphics_option = [](int32_t code) { return code == 40 ? 42 : 0; };  // "X"
  // The motion and the release are scripted before the call, because the move takes its events
  // from the queue until the button is up.
  move_to(130, 100);
  release(130, 100);
  move_polygon_surface_point(wi_, 1, 110, 100);
  // Keeping y and z: the pointer's view (3, 0) at the start depth 0.2,
  // with y and z put back, projected and turned back into a model point.
  using test_support::oblique_model_of;
  using test_support::oblique_view_of;
  const float x = oblique_model_of(oblique_view_of({oblique_model_of({3.0f, 0.0f, 0.2f})[0], 0, 0}))[0];
  // The literal pins the result independently of the helper functions used in the formula above.
  EXPECT_NEAR(x, 3.2222222f, 1e-5);
  const std::string command = queued_command();
  EXPECT_EQ(command.substr(0, 13), "PVPN 1.1.2 X ");
  EXPECT_EQ(command, polygon_point_command(1, 1, 2, {1, 0, 0}, {x, 0, 0}));
  // The marker is left at the final point, with y and z exactly at their old 0.
  EXPECT_EQ(marker_, (std::array<float, 4>{1, x, 0, 0}));
}

TEST_F(PolygonSurfacePoints, MoveBackToTheStartOrCancelledQueuesNothing) {
  ASSERT_EQ(pick_at(110, 100), 0);
  move_to(130, 100);
  move_to(110, 100);
  release(110, 100);
  // The release point equals the start, so no coordinate differs and the command text is empty.
  move_polygon_surface_point(wi_, 1, 110, 100);
  EXPECT_EQ(wi_.queue.text_end, 0);
  // The events end while the button is still held: the drag is cancelled.
  move_to(140, 120);
  move_polygon_surface_point(wi_, 1, 110, 100);
  EXPECT_EQ(wi_.queue.text_end, 0);
}

TEST_F(PolygonSurfacePoints, LongestCommandReachesTheInterpreterWhole) {
  int32_t s = 99999999, p = 99999999, c = 4;
  remember_surface_point(wi_, s, p, c);
  // From a start of 0, 0, 0 all three coordinates change, which gives the full length of 73
  // characters.
  const std::string command = polygon_point_command(s, p, c, {0, 0, 0}, {-0x1p-33f, -0x1p103f, -3.5f});
  append_history_text(wi_, command, 1, 1, 0);
  EXPECT_EQ(queued_command(), command);
}

}  // namespace
}  // namespace hf::ui
