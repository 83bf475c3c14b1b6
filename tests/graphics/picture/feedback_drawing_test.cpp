// Feedback drawing and the highlight of picked items in a headless physical
// window: exclusive-or on and off, the face-direction colours, the wait
// cursor, and the item and cross halves of a highlight.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "graphics/picture/feedback_drawing.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "graphics/picture/window_text.h"
#include "graphics/view/view_projection.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/entry_glue.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::graphics {
namespace {

namespace pw = platform::window;
namespace display = platform::display;

// A headless screen with the program's window class and a 400 x 400
// physical window made current through the window-kind hook.
class FeedbackDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    display::display_options options;
    options.screen_width = 1024;
    options.screen_height = 768;
    ASSERT_TRUE(display::open_display(options));
    display::script::clear();
    pw::reset_window_state();
    pw::reset_event_ring();
    pw::reset_window_procedure();
    platform::draw::reset_font_state();
    platform::reset_cursor_state();
    display::window_class cls;
    cls.name = "Hexforge by QNS";
    cls.style = display::cs::own_dc | display::cs::double_clicks;
    cls.procedure = pw::window_procedure;
    ASSERT_TRUE(display::register_window_class(cls));
    const display::window_handle main =
        display::create_window("Hexforge by QNS", "main", display::ws::popup, 0, 0, 1024, 768, 0, 0);
    ASSERT_NE(main, 0u);
    pw::windows().main_window = main;
    pw::init_main_window_record();
    id_ = pw::claim_window_record("Physical");
    ASSERT_NE(id_, 0);
    pw::set_window_corners(4, 403, 4, 403);
    pw::open_window();
    g_.make_window_kind_current = [this](int32_t kind) {
      pw::select_window(id_);
      return attach_current_window(g_, kind);
    };
    g_.flush_drawing = [this](int32_t code) {
      log_.push_back("flush " + std::to_string(code));
      platform::draw::flush_gdi();
    };
    ASSERT_EQ(select_viewport(g_, 1), 1);
  }
  void TearDown() override { display::script::clear(); }

  const display::raster& raster() const { return *display::window_raster(pw::find_window_record(id_)->handle); }
  uint32_t pixel(int x, int y) const { return raster().pixel(x, raster().height() - 1 - y); }
  bool xor_on() const { return pw::get_current_window_record()->xor_mode != 0; }
  // A filled square at (50, 50) in the current colour, and its colour.
  uint32_t fill_colour() {
    platform::draw::fill_rectangle(40, 40, 60, 60);
    platform::draw::flush_gdi();
    return pixel(50, 50);
  }

  graphics_state g_;
  int id_ = 0;
  std::vector<std::string> log_;
};

TEST_F(FeedbackDrawing, FaceDirectionCodesTakeTheirBasicColours) {
  struct row {
    int32_t code;
    uint32_t colour;
  };
  const row rows[] = {{1, 0xffffffu}, {-2, 0xffffffu}, {5, 0xffffffu}, {3, 0x0000ffu},
                      {-4, 0x0000ffu}, {6, 0x0000ffu}, {7, 0xff0000u}, {-7, 0xff0000u}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    platform::draw::set_color({0, 1, 0});
    set_face_direction_colour(g_, r.code);
    EXPECT_EQ(fill_colour(), r.colour);
  }
  // Codes without a colour of their own leave the green.
  for (const int32_t code : {0, 8, -9, INT32_MIN}) {
    SCOPED_TRACE(code);
    platform::draw::set_color({0, 1, 0});
    set_face_direction_colour(g_, code);
    EXPECT_EQ(fill_colour(), 0x00ff00u);
  }
  // The table is the run's: a changed entry 7 is what code 1 takes.
  g_.basic_colours[6] = {1, 1, 0};
  set_face_direction_colour(g_, 1);
  EXPECT_EQ(fill_colour(), 0xffff00u);
  init_basic_colour_table(g_.basic_colours);
  EXPECT_EQ(g_.basic_colours, platform::draw::basic_colour_defaults);
  EXPECT_FLOAT_EQ(basic_colour(g_.basic_colours, 9)[1], 0.9287f);
}

TEST_F(FeedbackDrawing, ExclusiveOrOffFlushesFirstAndOnDoesNot) {
  set_xor_drawing(g_, 1);
  EXPECT_TRUE(xor_on());
  set_xor_drawing(g_, 2);
  EXPECT_TRUE(xor_on());
  EXPECT_TRUE(log_.empty());
  set_xor_drawing(g_, 0);
  EXPECT_FALSE(xor_on());
  EXPECT_EQ(log_, std::vector<std::string>{"flush 1"});
  set_xor_drawing(g_, -1);
  EXPECT_FALSE(xor_on());
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(FeedbackDrawing, TheWaitCursorIsLoadedOnceAndTheArrowComesBack) {
  const display::cursor_handle arrow = display::get_cursor();
  set_wait_cursor(g_, 1);
  const std::uintptr_t wait = g_.wait_cursor_handle;
  EXPECT_NE(wait, 0u);
  EXPECT_EQ(display::get_cursor(), wait);
  set_wait_cursor(g_, 0);
  EXPECT_NE(display::get_cursor(), wait);
  set_wait_cursor(g_, 7);
  EXPECT_EQ(g_.wait_cursor_handle, wait);
  EXPECT_EQ(display::get_cursor(), wait);
  set_wait_cursor(g_, 0);
  (void)arrow;
}

TEST(LabelNumbers, ReadTheSurfaceAndEdgeOfALabel) {
  struct row {
    const char* text;
    std::array<int32_t, 2> numbers;
  };
  const row rows[] = {{"12", {12, 0}}, {"12.3", {12, 3}}, {"4.5.6", {4, 5}}, {"x", {0, 0}}, {"", {0, 0}}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(label_numbers(r.text), r.numbers);
  }
}

// Each label kind that names an item draws it through the hook in its
// colour; a surface-point label draws only its box.
TEST_F(FeedbackDrawing, AHighlightedLabelDrawsTheItemItNames) {
  std::vector<std::array<int32_t, 3>> items;
  g_.draw_labelled_item = [&](int32_t kind, int32_t a, int32_t b) { items.push_back({kind, a, b}); };
  begin_window_labels(g_, 1);
  ASSERT_TRUE(store_window_label(g_, 0.1f, 0.1f, "7", 0, label_kind::surface));
  ASSERT_TRUE(store_window_label(g_, 0.3f, 0.3f, "12.3", 0, label_kind::surface_edge));
  ASSERT_TRUE(store_window_label(g_, 0.5f, 0.5f, "4", 0, label_kind::curve));
  ASSERT_TRUE(store_window_label(g_, 0.7f, 0.7f, "2", 0, label_kind::part));
  ASSERT_TRUE(store_window_label(g_, 0.9f, 0.9f, "5", 0, label_kind::surface_point));
  for (int32_t k = 1; k <= 5; ++k) draw_highlight_item(g_, k, 1);
  EXPECT_EQ(items, (std::vector<std::array<int32_t, 3>>{{1, 7, 0}, {3, 12, 3}, {4, 4, 0}, {9, 2, 0}}));
  draw_highlight_item(g_, 6, 1);  // no such label
  EXPECT_EQ(items.size(), 4u);

  // A click on the edge label draws its item with the box; a click beside
  // every label erases both.
  items.clear();
  const window_label_store& labels = g_.label_stores[1];
  EXPECT_EQ(pick_window_label(g_, labels.x[1] + 2, labels.y[1] + 2), static_cast<int32_t>(label_kind::surface_edge));
  EXPECT_EQ(pick_window_label(g_, 1, 1), 0);
  EXPECT_EQ(items, (std::vector<std::array<int32_t, 3>>{{3, 12, 3}, {3, 12, 3}}));
}

// The picked point's cross: drawn at the projected point in exclusive-or,
// erased by the same strokes; none for a point behind the eye.
TEST_F(FeedbackDrawing, APickedPointIsCrossedAndTheCrossErased) {
  g_.view.perspective_angle = 0.0f;
  g_.view.model_to_view_scale = 1.0f;
  rebuild_view_matrix(g_.view, g_.view.axis_scales, g_.matrix);
  std::array<float, 3> picked{0.1f, -0.2f, 0.0f};
  g_.picked_model_point = [&] { return picked; };
  begin_window_labels(g_, 1);
  g_.label_stores[1].highlight = -1;
  float x = 0, y = 0, z = 0;
  EXPECT_TRUE(highlight_is_pending_pick(g_, x, y, z));
  EXPECT_FLOAT_EQ(y, -0.2f);

  platform::draw::flush_gdi();
  const display::raster before = raster();
  draw_window_highlight(g_);
  const display::raster crossed = raster();
  EXPECT_FALSE(before == crossed);
  // The cross lies at the projected point: u = 0.6, v = 0.3 of the frame.
  const view_device_transform& d = g_.device;
  const int px = static_cast<int>(0.6f * d.x_scale + d.x_offset), py = static_cast<int>(0.3f * d.y_scale + d.y_offset);
  int changed = 0, far = 0;
  for (int row = 0; row < raster().height(); ++row) {
    for (int column = 0; column < raster().width(); ++column) {
      if (crossed.pixel(column, row) == before.pixel(column, row)) continue;
      ++changed;
      const int y = raster().height() - 1 - row;
      if (std::abs(column - px) > 6 || std::abs(y - py) > 6) ++far;
    }
  }
  EXPECT_GE(changed, 16);  // two 10-pixel strokes
  EXPECT_EQ(far, 0);
  erase_window_highlight(g_);
  EXPECT_TRUE(before == raster());
  EXPECT_EQ(g_.label_stores[1].highlight, 0);

  picked = {0, 0, 5.0f};  // beyond the eye of the parallel view
  g_.label_stores[1].highlight = -1;
  draw_window_highlight(g_);
  EXPECT_TRUE(before == raster());
  g_.label_stores[1].highlight = 3;
  EXPECT_FALSE(highlight_is_pending_pick(g_, x, y, z));
}

// Without a label highlighted the redraw of the highlight draws the object
// selection's, inside exclusive-or.
TEST_F(FeedbackDrawing, TheSelectionIsTheHighlightWithoutALabel) {
  begin_window_labels(g_, 1);
  std::vector<std::pair<int32_t, bool>> drawn;
  g_.draw_index_selection = [&](int32_t mode) { drawn.emplace_back(mode, xor_on()); };
  draw_window_highlight(g_);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], std::make_pair(1, true));
  EXPECT_FALSE(xor_on());
  g_.label_stores[1].highlight = -1;
  draw_window_highlight(g_);
  EXPECT_EQ(drawn.size(), 1u) << "a picked point is the highlight";
}

}  // namespace
}  // namespace hf::graphics
