// Pictures on the screen: a headless window made current through the
// window-kind hook takes viewport 1 and the text mapping, segments and texts
// reach its raster, and the window's text store keeps, refuses and replays
// its texts.
#include <gtest/gtest.h>

#include <string>

#include "graphics/picture/physical_redraw.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "graphics/picture/window_text.h"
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
// 400 x 400 physical window.
class HeadlessPhysicalWindow : public ::testing::Test {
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
  }
  void TearDown() override { display::script::clear(); }

  const display::raster& raster() const { return *display::window_raster(pw::find_window_record(id_)->handle); }
  // Pixel at window pixels (x, y), y upward.
  uint32_t pixel(int x, int y) const { return raster().pixel(x, raster().height() - 1 - y); }

  graphics_state g_;
  int id_ = 0;
};

TEST_F(HeadlessPhysicalWindow, SegmentsAndTextsReachTheWindow) {
  ASSERT_EQ(select_viewport(g_, 1), 1);
  EXPECT_TRUE(g_.screen_ready);
  const viewport& vp = g_.viewports[0];
  const int side = raster().width();
  EXPECT_EQ(vp.kind, physical_kind);
  EXPECT_FLOAT_EQ(vp.x0, 1.0f);
  EXPECT_FLOAT_EQ(vp.width, static_cast<float>(side - 3));
  EXPECT_FLOAT_EQ(g_.text.char_height, g_.physical_pane.cell_height / vp.height);

  run::command_io io;
  run::common_settings settings;
  picture_context pc{g_, io, settings, {}, 5};
  open_postscript_family_file(pc);  // no family: clears the pane, black pen
  const int y = 1 + (side - 3) / 2;
  set_pen_colour(g_, 2);  // red
  draw_clipped_segment(g_, -0.5f, 0.5f, 1.5f, 0.5f);
  platform::draw::flush_gdi();
  EXPECT_EQ(pixel(side / 2, y), 0xff0000u);
  EXPECT_EQ(pixel(side - 1, y), pixel(side / 2, y + 20));  // clipped inside the pane

  draw_text_at(g_, 0.1f, 0.8f, "Hexforge", 0);
  EXPECT_EQ(window_text_words(g_, id_), 3 + 4);
  end_picture(pc);
}

// A picture of one title: the picture start empties the window's labels and
// texts unless texts are suppressed.
TEST_F(HeadlessPhysicalWindow, AnExposeAtTheOldSizeReplaysTheTextsOnce) {
  ASSERT_EQ(select_viewport(g_, 1), 1);
  int drawn = 0;
  const auto picture = [&] {
    ++drawn;
    begin_window_labels(g_, 1);
    draw_text_at(g_, 0.01f, 0.9f, "title", 0);
  };
  picture();
  const int32_t words = window_text_words(g_, id_);
  EXPECT_EQ(words, 3 + 3);
  redraw_exposed_physical_window(g_, true, picture);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(window_text_words(g_, id_), words);  // replayed, not stored again
  EXPECT_EQ(set_text_suppressed(g_, 0), 0);
  redraw_exposed_physical_window(g_, false, picture);
  EXPECT_EQ(window_text_words(g_, id_), words);  // drawn anew
}

TEST_F(HeadlessPhysicalWindow, AWindowOfNoAreaIsNotReady) {
  g_.make_window_kind_current = [this](int32_t kind) {
    pw::select_window(0);  // the main window is no picture window
    return attach_current_window(g_, kind);
  };
  EXPECT_EQ(select_viewport(g_, 1), 0);
  EXPECT_FALSE(g_.screen_ready);
}

// A picked label is boxed in exclusive-or: the pixels under it change, and a
// click beside every label erases the box, leaving the pixels as they were.
TEST_F(HeadlessPhysicalWindow, APickedLabelIsBoxedAndErased) {
  ASSERT_EQ(select_viewport(g_, 1), 1);
  begin_window_labels(g_, 1);
  ASSERT_TRUE(store_window_label(g_, 0.25f, 0.5f, "12", 0, label_kind::part));
  platform::draw::flush_gdi();
  const display::raster before = raster();
  const int x = g_.label_stores[1].x[0] + 2, y = g_.label_stores[1].y[0] + 2;
  EXPECT_EQ(pick_window_label(g_, x, y), static_cast<int32_t>(label_kind::part));
  std::string text;
  EXPECT_EQ(get_highlighted_label_text(g_, text), 2);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(get_highlighted_label_char(g_), static_cast<int32_t>(label_kind::part));
  EXPECT_FALSE(before == raster());
  // The same label again redraws nothing.
  const display::raster boxed = raster();
  EXPECT_EQ(pick_window_label(g_, x, y), static_cast<int32_t>(label_kind::part));
  EXPECT_TRUE(boxed == raster());
  EXPECT_EQ(pick_window_label(g_, 1, 1), 0);
  EXPECT_TRUE(before == raster());
  EXPECT_EQ(get_highlighted_label_char(g_), 0);
}

// Without a current window the texts go to the store of slot 0.
class WindowTextStore : public ::testing::Test {
 protected:
  void SetUp() override { pw::reset_window_state(); }
};

TEST_F(WindowTextStore, RecordsTakeThreeWordsAndTheCharactersInPairs) {
  graphics_state g;
  g.current_colour_index = 8;
  record_window_text(g, 10.4f, 20.5f, "abcde");
  const window_text_store& s = g.text_stores[0];
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0], 10);
  EXPECT_EQ(s[1], 21);  // halves away from zero
  EXPECT_EQ(s[2], 8 * 256 + 5);
  EXPECT_EQ(s[3], 'a' * 256 + 'b');
  EXPECT_EQ(s[5], 'e');  // the odd last character alone in the low byte
  record_window_text(g, 0, 0, "");
  EXPECT_EQ(s.size(), 6u);
}

TEST_F(WindowTextStore, AFullStoreRefusesWhatDoesNotFit) {
  graphics_state g;
  g.text_stores[0].assign(8180, 0);
  record_window_text(g, 0, 0, std::string(20, 'x'));
  EXPECT_EQ(g.text_stores[0].size(), 8180u);
  record_window_text(g, 0, 0, std::string(15, 'x'));
  EXPECT_EQ(g.text_stores[0].size(), 8180u + 3 + 8);
  clear_window_text_store(g);
  EXPECT_EQ(window_text_words(g, 0), 0);
}

TEST_F(WindowTextStore, ReplayScalesToTheResizedPane) {
  graphics_state g;
  setup_text_mapping(g, physical_kind, {0, 400, 0, 400});
  record_window_text(g, 100, 50, "1");
  setup_text_mapping(g, physical_kind, {0, 800, 0, 400});
  setup_text_mapping(g, physical_kind, {0, 800, 0, 400});  // made current again, same size
  replay_window_text_store(g);
  EXPECT_EQ(g.text_stores[0][0], 200);
  EXPECT_EQ(g.text_stores[0][1], 50);
  replay_window_text_store(g);  // already at the current size
  EXPECT_EQ(g.text_stores[0][0], 200);
}

TEST_F(WindowTextStore, ComputationalTextsStayOutOfThePictureFile) {
  graphics_state g;
  setup_text_mapping(g, computational_kind, {0, 300, 0, 300, 6, 12, 3});
  EXPECT_EQ(g.text.text_mode, -1);
  EXPECT_FLOAT_EQ(g.text.char_width, 6.0f / 300.0f);
  g.postscript.file = std::tmpfile();
  draw_text_at(g, 0.5f, 0.5f, "no", 0);
  EXPECT_EQ(std::ftell(g.postscript.file), 0L);
  std::fclose(g.postscript.file);
  g.postscript.file = nullptr;
}

}  // namespace
}  // namespace hf::graphics
