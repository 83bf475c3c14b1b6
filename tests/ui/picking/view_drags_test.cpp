// The zoom and frame drags with scripted events: the live zoom and its
// command, the frame rectangle and its command, the small and empty drags
// that write nothing, and the drags that the end of the events cancels.
#include "ui/picking/view_drags.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "../../platform/window/ring_events.h"
#include "graphics/raster/render_lighting.h"
#include "pick_test_fixture.h"
#include "platform/window/event_ring.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/view_drag_state.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

TEST(GeneralFormReal, FixedWithinItsRangeElseExponent) {
  struct row {
    float value;
    int width, digits;
    const char* text;
  };
  const row rows[] = {
      {10.0f, 13, 6, "  10.0000    "},   {0.1f, 13, 6, " 0.100000    "},  {1.0f, 11, 4, "  1.000    "},
      {-0.25f, 11, 4, "-0.2500    "},    {0.0f, 11, 4, " 0.0000E+00"},    {0.05f, 11, 4, " 0.5000E-01"},
      {12345.0f, 11, 4, " 0.1234E+05"},  {9999.6f, 11, 4, " 0.1000E+05"},   {0.099999f, 11, 4, " 0.1000    "},
      {123456.0f, 13, 6, "  123456.    "}, {-3.5e-12f, 13, 6, "-0.350000E-11"},
      // Rounding as printf: exact ties (12345 and 0.125 above and here) go to even.
      {0.125f, 9, 2, " 0.12    "},     {0.375f, 9, 2, " 0.38    "},
      // A field the value does not fit, and a value that is not finite, are asterisks.
      {-3.5e-12f, 12, 6, "************"}, {-1234.5f, 8, 4, "********"},  {1.0f, 4, 2, "****"},
      {std::numeric_limits<float>::infinity(), 11, 4, "***********"},
      {std::numeric_limits<float>::quiet_NaN(), 13, 6, "*************"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(general_form_real(r.value, r.width, r.digits), r.text);
  }
}

// The physical window (kind 9) with a picture area of 300 x 200 window
// units at (10, 20), two pixels a window unit; the computational window
// with a 300 x 300 pane at one pixel a unit. The view hooks log.
class ViewDrags : public test_support::PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    (void)pw::test_support::drain();
    wi_.registry.kind_window_id[9] = 0;
    wi_.registry.kind_window_id[8] = 0;
    wi_.interface_phase_word = 3;
    wi_.picture_layout.physical = {.scale_y = 0.5f, .scale_x = 0.5f};
    wi_.picture_layout.physical_pane = {10, 310, 20, 220};
    wi_.picture_layout.computational = {.scale_y = 1.0f, .scale_x = 1.0f};
    wi_.picture_layout.computational_pane = {0, 300, 0, 300};
    mouse_action_services& s = wi_.mouse_actions;
    s.save_window_view = [this](int32_t v) { log("save " + std::to_string(v)); };
    s.restore_window_view = [this](int32_t v) { log("restore " + std::to_string(v)); };
    s.draw_computational_window = [this](int32_t v, float, float, float, float) {
      const float z = v == 1 ? g_->view.zoom_factor : part_pictures_->index_view.index_zoom_factor;
      log("draw " + std::to_string(v) + " zoom " + std::to_string(z));
    };
    s.query_graphics_option = [](int32_t code) { return code == 7 ? 7 : 0; };
    s.draw_comp_window_frame = [this] { log("frame"); };
    wi_.redraw_picture_window = [this](int32_t kind) { log("redraw " + std::to_string(kind)); };
    s.draw_index_rulers = [this](int32_t mode) { log("rulers " + std::to_string(mode)); };
    s.set_xor_drawing = [this](int32_t m) { log("xor " + std::to_string(m)); };
    s.set_wait_cursor = [this](int32_t on) { log("wait " + std::to_string(on)); };
    s.set_face_direction_colour = [this](int32_t c, int32_t) { log("colour " + std::to_string(c)); };
  }
  void log(std::string s) { log_.push_back(std::move(s)); }
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    platform::window::post_event(platform::window::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  void open_window(int32_t kind) { wi_.registry.kind_window_id[static_cast<std::size_t>(kind)] = 1; }
  std::string queued() const { return wi_.queue.text.substr(0, static_cast<std::size_t>(wi_.queue.text_end)); }

  std::vector<std::string> log_;
};

TEST_F(ViewDrags, HalfThePictureHeightUpZoomsTenfold) {
  open_window(9);
  post(ev::pointer_motion, 0, 100, 200);
  post(ev::pointer_motion, 0, 100, 300);  // 200 pixels = 100 units = half of 200
  post(ev::left_button, 0, 100, 300);
  zoom_view_drag(pc_, 1, 100, ev::left_button, 10.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"save 1", "restore 1", "draw 1 zoom 10.000000", "restore 1"}));
  EXPECT_FLOAT_EQ(g_->view.zoom_factor, 1.0f);  // the command makes the change
  EXPECT_EQ(queued(), std::string("\x01" "01zf   10.0000     ;\n") + '\0' + "\x01" "01poor\n");
}

TEST_F(ViewDrags, TheOppositeDragOfTheComputationalViewZoomsByATenth) {
  open_window(8);
  part_pictures_->index_view.index_zoom_factor = 2.0f;
  post(ev::pointer_motion, 0, 50, 250);
  post(ev::left_button, 0, 50, 250);  // 150 down of a 300-unit pane: 10^-1
  zoom_view_drag(pc_, 2, 400, ev::left_button, 10.0f);
  EXPECT_EQ(queued(), std::string("\x01" "10zf  0.100000     ;\n") + '\0' + "\x01" "10poor\n");
  EXPECT_FLOAT_EQ(part_pictures_->index_view.index_zoom_factor, 2.0f);
  ASSERT_GE(log_.size(), 2u);
  EXPECT_EQ(log_[2], "draw 2 zoom 0.200000");
  EXPECT_EQ(log_.back(), "rulers 2") << "no physical window to redraw";

  // With the physical window open its picture is drawn anew after the pane
  // frames and rulers.
  open_window(9);
  log_.clear();
  post(ev::pointer_motion, 0, 50, 250);
  post(ev::left_button, 0, 50, 250);
  zoom_view_drag(pc_, 2, 400, ev::left_button, 10.0f);
  ASSERT_GE(log_.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log_.end() - 3, log_.end()),
            (std::vector<std::string>{"frame", "rulers 2", "redraw 9"}));
}

TEST_F(ViewDrags, AZoomOfOnePixelOrNoWindowWritesNothing) {
  open_window(9);
  post(ev::pointer_motion, 0, 100, 101);
  post(ev::pointer_motion, 0, 180, 101);  // horizontal motion does not zoom
  post(ev::left_button, 0, 180, 101);
  zoom_view_drag(pc_, 1, 100, ev::left_button, 10.0f);
  zoom_view_drag(pc_, 2, 100, ev::left_button, 10.0f);  // no computational window
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(wi_.queue.text_end, 0);
}

TEST_F(ViewDrags, AZoomBackToThePressRestoresTheViewAndWritesNothing) {
  open_window(9);
  post(ev::pointer_motion, 0, 100, 200);
  post(ev::character, 'a', 0, 0);  // keeps the two motions apart
  post(ev::pointer_motion, 0, 100, 100);
  post(ev::left_button, 0, 100, 100);
  zoom_view_drag(pc_, 1, 100, ev::left_button, 10.0f);
  EXPECT_EQ(wi_.queue.text_end, 0);
  EXPECT_FLOAT_EQ(g_->view.zoom_factor, 1.0f);
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "draw 1 zoom 1.000000");
}

TEST_F(ViewDrags, TheEndOfTheEventsCancelsAZoom) {
  open_window(9);
  post(ev::pointer_motion, 0, 100, 300);
  zoom_view_drag(pc_, 1, 100, ev::left_button, 10.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"save 1", "restore 1", "draw 1 zoom 10.000000", "restore 1",
                                            "draw 1 zoom 1.000000"}));
  EXPECT_EQ(wi_.queue.text_end, 0);
}

TEST_F(ViewDrags, FramingTheWholeAreaCentresWithoutZoom) {
  open_window(9);
  post(ev::pointer_motion, 0, 300, 300);
  post(ev::pointer_motion, 0, 620, 440);
  post(ev::left_button, 0, 620, 440);
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);
  EXPECT_EQ(log_, (std::vector<std::string>{"wait 1", "xor 2", "colour 1", "xor 0", "wait 0"}));
  EXPECT_EQ(queued(), std::string("\x01" "01r  0.0000E+00 u  0.0000E+00 zf   1.000     rx 0 ;\n") + '\0' +
                          "\x01" "01poor\n");
}

TEST_F(ViewDrags, AFramedQuarterOfTheComputationalPane) {
  open_window(8);
  post(ev::pointer_motion, 0, 150, 150);
  post(ev::left_button, 0, 150, 150);
  frame_view_drag(pc_, 2, 0, 0, ev::left_button);
  EXPECT_EQ(queued(), std::string("\x01" "10r  0.2500     u  0.2500     zf   2.000     rx 0 ;\n") + '\0' +
                          "\x01" "10poor\n");
}

TEST_F(ViewDrags, WithTheScreenShiftTheFrameLeadsWithTheZoom) {
  open_window(9);
  g_->view.shift_mode = 1;
  g_->view.screen_shift = {0.1f, 0.0f};
  // 150 x 150 units from (10, 20): centre (85, 95), zf 2.
  post(ev::left_button, 0, 320, 340);
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);
  // cx 0.25, cy 0.375, tx 0.4, ty 0.5: r = 0.5 - (-0.3 + 0.4), u = 0.5 - (-0.25 + 0.5).
  EXPECT_EQ(queued(), std::string("\x01" "01zf   2.000     r  0.4000     u  0.2500     rx 0;\n") + '\0' +
                          "\x01" "01poor\n");
}

// A physical window followed by a linked one: the frame goes to the linked
// window (its number in the prefix), centred, with its picture keyword.
TEST_F(ViewDrags, AFrameOfALinkedWindowGoesToTheLinkedWindow) {
  open_window(9);
  wi_.pictures.current_picture_window = 1;
  wi_.pictures.records[1].window_id = 1;
  wi_.pictures.records[1].linked_window = 3;
  wi_.pictures.records[3].window_id = 1;
  wi_.pictures.records[3].option_7_to_9 = 8;
  post(ev::left_button, 0, 620, 440);
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);
  EXPECT_EQ(queued(), "\x01" "04r  0.0000E+00 u  0.0000E+00 zf   1.000     rx 0 ;center;\nDISP \n");
  EXPECT_EQ(wi_.pictures.current_picture_window, 3);
}

// "Create by Frame" pending: the frame is the view of the new child. A key
// typed while the child's frame follows the pointer gives the child up, and
// its view with it: nothing runs in the current window, whose picture stays
// as it was, and the key is left for the command line.
TEST_F(ViewDrags, AFrameForAChildGivenUpByAKeyLeavesTheWindowAsItWas) {
  open_window(9);
  wi_.pictures.current_picture_window = 1;
  wi_.pictures.records[1].window_id = 1;
  wi_.pictures.records[1].waiting_link = 1;
  post(ev::pointer_motion, 0, 300, 300);
  post(ev::left_button, 0, 400, 360);
  post(ev::character, 'd', 400, 360);
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);
  EXPECT_EQ(wi_.queue.text_end, 0) << queued();
  EXPECT_EQ(wi_.pictures.records[1].waiting_link, 0);
  EXPECT_EQ(pw::test_event(), ev::character);
}

// The view service is asked for the framed box before the view-action flag
// is read: when radius-grid surfaces took part (flag 1) the command is
// followed by "center;" and the box becomes the current window's extent;
// otherwise the extent stays.
TEST_F(ViewDrags, AFramedRadiusGridBoxBecomesTheWindowExtent) {
  open_window(9);
  wi_.pictures.current_picture_window = 1;
  wi_.pictures.records[1].window_id = 1;
  std::array<float, 6> extent{0, 0, 0, 1, 1, 1}, live{};
  wi_.window_view_extent = [&](int32_t n) { return view_extent_words{n == 0 ? &live : &extent, nullptr}; };
  view_drag_state& drags = picks_->view_drags;
  std::vector<std::array<float, 4>> asked;
  bool grids = true;
  drags.framed_model_box = [&](const std::array<float, 4>& r, std::array<float, 6>& box) {
    asked.push_back(r);
    drags.view_action_flag = grids ? 1 : 0;
    box = {2, 3, 4, 5, 6, 7};
    return grids;
  };
  wi_.mouse_actions.view_action_flag = [&] { return drags.view_action_flag; };
  // The left half of the area (150 x 200 units from (10, 20)).
  post(ev::left_button, 0, 320, 440);
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (std::array<float, 4>{0.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(queued(), std::string("\x01" "01r  0.2500     u  0.0000E+00 zf   1.500     rx 0 ;center;\n") + '\0' +
                          "\x01" "01poor\n");
  EXPECT_EQ(extent, (std::array<float, 6>{2, 4, 6, 3, 5, 7}));
  EXPECT_EQ(live, extent) << "the current window's live view too";

  wi_.queue = {};
  grids = false;
  extent = {0, 0, 0, 1, 1, 1};
  post(ev::left_button, 0, 320, 440);
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);
  EXPECT_EQ(queued(), std::string("\x01" "01r  0.2500     u  0.0000E+00 zf   1.500     rx 0 ;\n") + '\0' +
                          "\x01" "01poor\n");
  EXPECT_EQ(extent, (std::array<float, 6>{0, 0, 0, 1, 1, 1}));
}

// The merge phase's pictures with software graphics fill the window: the
// frame's box is the whole window in pixels, whatever the pane, and the
// rubber rectangle is drawn in the window's drawing units.
TEST_F(ViewDrags, ASoftwareMergeFrameTakesTheWholeWindowInPixels) {
  open_window(9);
  wi_.interface_phase_word = 4;
  wi_.picture_layout.physical.pixel_width = 600;
  wi_.picture_layout.physical.pixel_height = 400;
  (void)graphics::software_graphics_flag(g_->render, 1);
  // The right half of the window: (300, 0) to (600, 400) in pixels, a
  // press outside the pane of window units (10, 20) to (310, 220).
  post(ev::pointer_motion, 0, 450, 200);
  post(ev::left_button, 0, 600, 400);
  frame_view_drag(pc_, 1, 300, 0, ev::left_button);
  EXPECT_EQ(queued().substr(0, queued().find('\n') + 1), "\x01" "01r -0.2500     u  0.0000E+00 zf   1.500     rx 0 ;\n");
  wi_.queue = {};
  (void)graphics::software_graphics_flag(g_->render, 0);
  post(ev::left_button, 0, 600, 400);
  frame_view_drag(pc_, 1, 300, 0, ev::left_button);
  EXPECT_EQ(wi_.queue.text_end, 0) << "without software graphics the press lies outside the picture area";
}

TEST_F(ViewDrags, EmptyOutsideOrCancelledFramesWriteNothing) {
  open_window(9);
  post(ev::pointer_motion, 0, 300, 40);
  post(ev::left_button, 0, 300, 40);  // the start's y: no height
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);
  frame_view_drag(pc_, 1, 2, 2, ev::left_button);  // the press outside the area
  post(ev::pointer_motion, 0, 300, 300);
  frame_view_drag(pc_, 1, 20, 40, ev::left_button);  // no release follows
  EXPECT_EQ(wi_.queue.text_end, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"wait 1", "xor 2", "colour 1", "xor 0", "wait 0", "wait 1", "xor 2",
                                            "colour 1", "xor 0", "wait 0"}));
}

}  // namespace
}  // namespace hf::ui
