// Pictures nobody sees: drawn in a headless window without a picture file,
// the window's pixels are left unpainted until they are read or drawn over,
// and then they are those of the picture painted at once; the texts and
// labels the picture leaves are made as it is drawn. With a picture file
// open the picture is painted and recorded at once.
#include "graphics/picture/unseen_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <functional>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_text.h"
#include "platform/display/core_access.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::graphics {
namespace {

namespace pw = platform::window;
namespace display = platform::display;

// A headless screen with the program's window class, its main window and a
// 300 x 300 physical window.
class UnseenPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    display::display_options options;
    options.screen_width = 800;
    options.screen_height = 600;
    ASSERT_TRUE(display::open_display(options));
    display::script::clear();
    pw::reset_window_state();
    pw::reset_event_ring();
    pw::reset_window_procedure();
    platform::draw::reset_font_state();
    display::window_class cls;
    cls.name = "Hexforge by QNS";
    cls.style = display::cs::own_dc | display::cs::double_clicks;
    cls.procedure = pw::window_procedure;
    ASSERT_TRUE(display::register_window_class(cls));
    const display::window_handle main =
        display::create_window("Hexforge by QNS", "main", display::ws::popup, 0, 0, 800, 600, 0, 0);
    ASSERT_NE(main, 0u);
    pw::windows().main_window = main;
    pw::init_main_window_record();
    id_ = pw::claim_window_record("Physical");
    ASSERT_NE(id_, 0);
    pw::set_window_corners(4, 303, 4, 303);
    pw::open_window();
    g_.make_window_kind_current = [this](int32_t kind) {
      pw::select_window(id_);
      return attach_current_window(g_, kind);
    };
  }
  void TearDown() override { display::script::clear(); }

  display::window_handle window() const { return pw::find_window_record(id_)->handle; }
  // The window's pixels as they stand, without painting an owed picture.
  const display::raster& unsettled() const { return *display::internal::client_raster(window()); }

  // A picture of steep and shallow segments in three colours and a title.
  void draw_scene(graphics_state& g) {
    picture_context pc{g, io_, settings_, {}, 5};
    ASSERT_EQ(select_viewport(g, 1), 1);
    open_postscript_family_file(pc);
    for (int k = 0; k < 24; ++k) {
      set_pen_colour(g, 1 + k % 3);
      const float t = static_cast<float>(k) / 24.0f;
      draw_clipped_segment(g, t, -0.2f, 1.0f - t * 0.7f, 1.1f);
      draw_clipped_segment(g, 0.05f, t, 0.97f, 0.9f - t * 0.3f);
    }
    set_pen_colour(g, 4);
    draw_text_at(g, 0.05f, 0.9f, "Hexforge Draw", 0);
    end_picture(pc);
  }

  // The scene drawn through draw_picture_unpainted_when_unseen, its
  // paintings counted.
  bool draw_unseen() {
    return draw_picture_unpainted_when_unseen(
        g_, settings_, physical_kind, [this] { draw_scene(g_); },
        [this](graphics_state& start) {
          ++paintings_;
          draw_scene(start);
        });
  }

  // The scene painted at once, and the pixels it leaves.
  display::raster eager_scene() {
    draw_scene(g_);
    return *display::window_raster(window());
  }

  graphics_state g_;
  run::command_io io_;
  run::common_settings settings_;
  int id_ = 0;
  int paintings_ = 0;
};

TEST_F(UnseenPicture, IsPaintedWhenReadWithThePixelsOfAnEagerPaint) {
  const display::raster eager = eager_scene();
  const int32_t eager_texts = window_text_words(g_, id_);
  // A window of another colour first, so that an unpainted one shows.
  display::fill_rect(display::get_dc(window()), {0, 0, 300, 300}, display::get_stock_object(display::stock::white_brush));
  const display::raster before = unsettled();
  ASSERT_NE(before, eager);
  ASSERT_TRUE(draw_unseen());
  EXPECT_EQ(paintings_, 0);
  EXPECT_TRUE(display::window_picture_owed(window()));
  EXPECT_EQ(unsettled(), before);
  // The window's texts are kept as the picture draws them (this scene does
  // not empty the store), and the painting adds none.
  EXPECT_EQ(window_text_words(g_, id_), 2 * eager_texts);
  EXPECT_EQ(*display::window_raster(window()), eager);
  EXPECT_EQ(paintings_, 1);
  EXPECT_EQ(window_text_words(g_, id_), 2 * eager_texts);
}

TEST_F(UnseenPicture, DrawingOverItGoesOnAsOverThePaintedPicture) {
  // What a pick draws over the picture: an exclusive-or segment in the
  // caller's colour, its mode and colour set before the first pixel.
  const auto mark = [this] {
    ASSERT_EQ(select_viewport(g_, 1), 1);
    set_pen_colour(g_, 2);
    platform::draw::set_drawing_mode(6);
    draw_clipped_segment(g_, 0.0f, 0.5f, 1.0f, 0.45f);
    draw_clipped_segment(g_, 0.5f, 0.0f, 0.4f, 1.0f);
    platform::draw::set_drawing_mode(3);
  };
  draw_scene(g_);
  mark();
  const display::raster eager = *display::window_raster(window());
  const int32_t colour = g_.current_colour_index;

  // A window cleared to another colour first, so that nothing of the eager
  // picture is left in it.
  display::fill_rect(display::get_dc(window()), {0, 0, 300, 300}, display::get_stock_object(display::stock::white_brush));
  ASSERT_TRUE(draw_unseen());
  mark();
  EXPECT_EQ(paintings_, 1);
  EXPECT_EQ(unsettled(), eager);
  EXPECT_EQ(g_.current_colour_index, colour);
  EXPECT_EQ(pw::get_current_window_number(), id_);
}

TEST_F(UnseenPicture, AFullClearForgivesItAndAFileOrNoWindowPaintsAtOnce) {
  const display::raster eager = eager_scene();
  // The next picture clears the whole window: the owed one is never painted.
  ASSERT_TRUE(draw_unseen());
  ASSERT_TRUE(draw_unseen());
  EXPECT_EQ(paintings_, 0);
  EXPECT_EQ(*display::window_raster(window()), eager);
  EXPECT_EQ(paintings_, 1);

  // A picture file being written: painted and recorded as it is drawn.
  paintings_ = 0;
  display::fill_rect(display::get_dc(window()), {0, 0, 300, 300}, display::get_stock_object(display::stock::white_brush));
  char* recorded = nullptr;
  std::size_t recorded_size = 0;
  g_.postscript.file = open_memstream(&recorded, &recorded_size);
  ASSERT_NE(g_.postscript.file, nullptr);
  EXPECT_FALSE(draw_unseen());
  EXPECT_FALSE(display::window_picture_owed(window()));
  EXPECT_EQ(unsettled(), eager);
  if (g_.postscript.file != nullptr) std::fclose(g_.postscript.file);  // the picture's end closes it
  g_.postscript.file = nullptr;
  EXPECT_GT(recorded_size, 100u);  // the segments went into it
  std::free(recorded);

  // A chosen family, or no window to draw in: drawn at once.
  int drawn = 0;
  const auto count = [&drawn] { ++drawn; };
  const auto never = [this](graphics_state&) { ++paintings_; };
  settings_.postscript.family_name[0] = 'x';
  EXPECT_FALSE(draw_picture_unpainted_when_unseen(g_, settings_, physical_kind, count, never));
  settings_.postscript.family_name = run::no_postscript_family();
  g_.make_window_kind_current = nullptr;
  EXPECT_FALSE(draw_picture_unpainted_when_unseen(g_, settings_, physical_kind, count, never));
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(paintings_, 0);
}

}  // namespace
}  // namespace hf::graphics
