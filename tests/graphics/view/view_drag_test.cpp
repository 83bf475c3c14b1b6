// View drags from scripted events: the preview, the motion threshold, the
// burst of motion, the queued pan line and the view put back.
#include "graphics/view/view_drag.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace hf::graphics::view_drag_test {

// The same value is the type of the release event and the button argument of the drag, so a
// scripted release matches the button being dragged.
constexpr int32_t left_button = 0x100;

struct drag_fixture {
  physical_view_state physical;
  physical_view_matrix matrix;
  index_view_state index;
  saved_window_views saved{};
  view_pan_services pan;
  window_views views{physical, matrix, index, saved, pan};
  std::deque<drag_event> events;
  std::vector<std::string> queued;
  std::vector<std::array<int32_t, 2>> mode_texts;
  int redraws = 0, frames = 0, physical_redraws = 0, others = 0;
  std::vector<float> preview_centres;
  view_drag_services services;
  drag_fixture() {
    physical.model_to_view_scale = 0.5f;
    physical.perspective_angle = 0.0f;
    index.index_scale = 0.25f;
    index.index_perspective_angle = 0.0f;
    services.make_window_current = [](int32_t) { return true; };
    // Width and height are 200 x 100 pixels with extents 1.0 and 0.5, so 40 px across is 40 / 200
    // * 1.0 = 0.2 and 20 px in y is 20 / 100 * 0.5 = 0.1.
    services.drawing_area = [](int32_t, drag_area& a) {
      a = {10, 20, 200, 100, 1.0f, 0.5f};
      return true;
    };
    // An empty queue answers with no event, which the drag takes as a release, so a script without
    // one still finishes.
    services.read_event = [this]() -> std::optional<drag_event> {
      if (events.empty()) return std::nullopt;
      drag_event e = events.front();
      events.pop_front();
      return e;
    };
    // A motion is pending when the next scripted event is a motion too.
    services.test_event = [this] { return !events.empty() && (events.front().type == event_pointer_x || events.front().type == event_pointer_y); };
    // The centre is noted during the redraw because the view is put back before the drag returns.
    services.draw_computational_window = [this](int32_t view, const drag_area&) {
      ++redraws;
      preview_centres.push_back(view == 1 ? physical.rotation_centre[0] : index.index_centre[0]);
    };
    services.restore_output_state = [this](const drag_event&, int32_t, int32_t) { ++others; };
    // The command has 41 characters: a prefix of 3, "r ", a 13-character number, " u ", another
    // such number and " rx 0 ;".
    services.append_history_text = [this](std::string_view t, int32_t n, int32_t r, int32_t nl, int32_t sep) {
      EXPECT_EQ(n, 41);
      EXPECT_EQ(r + nl + sep, 3);
      queued.emplace_back(t.substr(0, static_cast<std::size_t>(n)));
    };
    services.build_graphics_mode_text = [this](int32_t c, int32_t p) { mode_texts.push_back({c, p}); };
    services.draw_comp_window_frame = [this] { ++frames; };
    services.redraw_physical_window = [this](int32_t) { ++physical_redraws; };
  }
  void motion(int32_t x, int32_t y) { events.push_back({event_pointer_x, 0, x, y}); }
  void release(int32_t x, int32_t y) { events.push_back({left_button, 0, x, y}); }
  bool drag(int32_t view) { return drag_view_to_command(views, services, view, 100, 50, left_button); }
};

TEST(ViewDrag, NumbersInTheGeneralStyle) {
  // Magnitudes from 0.1 up to below a million print with six significant digits and four trailing
  // blanks; the others, zero included, take the exponent form. Both fill 13 characters.
  const std::vector<std::pair<float, std::string>> cases{
      {0.5f, " 0.500000    "},   {-0.25f, "-0.250000    "}, {123.456f, "  123.456    "},
      {0.0f, " 0.000000E+00"},   {0.05f, " 0.500000E-01"}, {-0.0123f, "-0.123000E-01"},
      {2.5e6f, " 0.250000E+07"}, {1.0f, "  1.00000    "},  {999999.0f, "  999999.    "},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(general_number_field(value), text) << value;
}

TEST(ViewDrag, PhysicalDragQueuesThePanAndPutsTheViewBack) {
  drag_fixture f;
  f.physical.rotation_centre = {1.0f, 2.0f, 3.0f};
  f.motion(101, 51);  // one pixel: ignored
  f.motion(120, 50);  // a burst: only the last is drawn
  f.motion(140, 50);
  // Not a motion, so test_event turns false at (140, 50) and that point gets its preview.
  f.events.push_back({event_expose, 3, 0, 0});
  f.events.push_back({0x8, 65, 0, 0});
  f.release(150, 50);
  const physical_view_state before = f.physical;
  ASSERT_TRUE(f.drag(1));
  ASSERT_EQ(f.redraws, 2);  // (140, 50) and the release point
  // The centre moves against the pointer: 1 - 0.2 / 0.5 = 0.6.
  EXPECT_FLOAT_EQ(f.preview_centres[0], 1.0f - 0.2f / 0.5f);  // dx 40 px of 200 = 0.2
  EXPECT_EQ(f.others, 1);
  ASSERT_EQ(f.queued.size(), 1u);
  // The pan runs from the start to the release point, 50 / 200 = 0.25. The literal is split
  // because the hex escape would otherwise swallow the digits 01.
  EXPECT_EQ(f.queued[0], std::string("\x01" "01r  0.250000     u  0.000000E+00 rx 0 ;"));
  EXPECT_EQ(f.mode_texts, (std::vector<std::array<int32_t, 2>>{{0, 1}}));
  EXPECT_EQ(f.frames, 0);
  EXPECT_EQ(f.physical.rotation_centre, before.rotation_centre);
  EXPECT_EQ(f.physical.view_rotation, before.view_rotation);
}

TEST(ViewDrag, ClickWithoutMotionIssuesNothing) {
  drag_fixture f;
  f.motion(101, 49);
  f.release(101, 51);
  EXPECT_FALSE(f.drag(1));
  EXPECT_TRUE(f.queued.empty());
  EXPECT_EQ(f.redraws, 0);
  // The saved views start zeroed, so a zoom still at 0 shows that nothing was stored.
  EXPECT_EQ(f.saved[0].zoom, 0.0f);  // the view was never saved
}

TEST(ViewDrag, DragBackToTheStartIssuesAZeroPan) {
  drag_fixture f;
  f.motion(102, 50);
  // Breaks the burst, so the two-pixel motion is handled and not skipped in favour of the one that
  // returns to the start.
  f.events.push_back({event_expose, 1, 0, 0});
  f.events.push_back({event_pointer_y, 0, 100, 50});  // moved again: a preview at zero
  f.release(100, 50);
  ASSERT_TRUE(f.drag(1));
  ASSERT_EQ(f.queued.size(), 1u);
  EXPECT_EQ(f.queued[0].substr(3), "r  0.000000E+00 u  0.000000E+00 rx 0 ;");
}

TEST(ViewDrag, ComputationalDragUsesItsPrefixAndRedrawsTheFrames) {
  drag_fixture f;
  f.motion(100, 70);
  f.release(100, 70);
  const index_view_state before = f.index;
  ASSERT_TRUE(f.drag(2));
  ASSERT_EQ(f.queued.size(), 1u);
  EXPECT_EQ(f.queued[0].substr(0, 4), "\x01" "10r");
  // Position 22 is just past the sign column of the second number: 3 + 2 + 13 + 3 + 1.
  EXPECT_EQ(f.queued[0].substr(22), "0.100000     rx 0 ;");  // 20 px of 100 at extent 0.5
  EXPECT_EQ(f.mode_texts, (std::vector<std::array<int32_t, 2>>{{1, 0}}));
  EXPECT_EQ(f.frames, 1);
  EXPECT_EQ(f.physical_redraws, 1);
  EXPECT_EQ(f.index.index_centre, before.index_centre);
}

TEST(ViewDrag, MissingWindowAreaOrOtherViewEndsAtOnce) {
  drag_fixture none;
  none.services.make_window_current = [](int32_t) { return false; };
  none.motion(150, 50);
  EXPECT_FALSE(none.drag(1));
  EXPECT_EQ(none.events.size(), 1u);  // no event was read
  drag_fixture flat;
  // The service succeeds but reports zero sizes, so the drag has to refuse the area itself; pixel
  // distances are divided by them.
  flat.services.drawing_area = [](int32_t, drag_area& a) {
    a = {};
    return true;
  };
  flat.motion(150, 50);
  EXPECT_FALSE(flat.drag(1));
  EXPECT_FALSE(flat.drag(3));
  // Input that ends inside a drag ends it as a release.
  drag_fixture ended;
  ended.motion(150, 50);
  EXPECT_TRUE(ended.drag(1));
  EXPECT_EQ(ended.queued.size(), 1u);
}

}  // namespace hf::graphics::view_drag_test
