// Pictures owed by headless windows: drawn without painting, painted in place
// when their pixels are first read or drawn over, with the same pixels as a
// picture painted at once; a fill of the whole window forgives the debt.

#include <gtest/gtest.h>

#include <functional>

#include "platform/display/core_access.h"
#include "platform/display/display.h"
#include "platform/display/gdi_state.h"
#include "platform/display/raster.h"

namespace hf::platform::display {
namespace {

constexpr int scene_width = 40, scene_height = 30;

std::intptr_t owed_test_procedure(window_handle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
  return def_window_proc(w, m, wp, lp);
}

// A picture of steep, shallow and wide lines, a filled box and a text, each
// with a pen or brush of its own, on a cleared window.
void draw_scene(dc_handle dc) {
  const object_handle black = create_solid_brush(0x000000);
  fill_rect(dc, {0, 0, scene_width, scene_height}, black);
  delete_object(black);
  const object_handle green = create_solid_brush(0x00C000);
  fill_rect(dc, {5, 4, 19, 13}, green);
  delete_object(green);
  delete_object(select_object(dc, create_pen(ps::solid, 1, 0xFFFFFF)));
  move_to(dc, 1, 1);
  line_to(dc, 7, 28);
  line_to(dc, 38, 20);
  line_to(dc, 2, 3);
  delete_object(select_object(dc, create_pen(ps::solid, 3, 0x0000FF)));
  move_to(dc, 30, 2);
  line_to(dc, 12, 25);
  set_text_color(dc, 0xFFFF00);
  text_out(dc, 20, 5, "Hf", 2);
}

class OwedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(open_display({}));
    ASSERT_TRUE(register_window_class({"owed picture test", cs::own_dc, owed_test_procedure, 0, 0}));
    deferred_ = create_window("owed picture test", "", ws::popup | ws::visible, 0, 0, scene_width, scene_height, 0, 0);
    eager_ = create_window("owed picture test", "", ws::popup | ws::visible, 50, 0, scene_width, scene_height, 0, 0);
    ASSERT_NE(deferred_, 0u);
    ASSERT_NE(eager_, 0u);
    deferred_dc_ = get_dc(deferred_);
    eager_dc_ = get_dc(eager_);
  }
  void TearDown() override { close_display(); }

  // The scene drawn into the deferred window without painting (the repaint
  // counted), and painted at once into the eager one.
  void draw_both() {
    ASSERT_TRUE(begin_unpainted_picture(deferred_));
    draw_scene(deferred_dc_);
    end_unpainted_picture(deferred_, [this] {
      ++repaints_;
      draw_scene(deferred_dc_);
    });
    draw_scene(eager_dc_);
  }

  // The deferred window's pixels as they stand, without settling.
  const raster& unsettled() const { return *internal::client_raster(deferred_); }

  window_handle deferred_ = 0, eager_ = 0;
  dc_handle deferred_dc_ = 0, eager_dc_ = 0;
  int repaints_ = 0;
};

TEST_F(OwedPictures, AnUnshownPictureIsPaintedOnlyWhenItsPixelsAreRead) {
  draw_both();
  EXPECT_EQ(repaints_, 0);
  EXPECT_TRUE(window_picture_owed(deferred_));
  EXPECT_EQ(unsettled(), raster(scene_width, scene_height, 0));  // nothing painted
  // A pixel read paints the picture first: every pixel as the eager paint.
  EXPECT_EQ(get_pixel(deferred_dc_, 10, 8), get_pixel(eager_dc_, 10, 8));
  EXPECT_EQ(repaints_, 1);
  EXPECT_FALSE(window_picture_owed(deferred_));
  EXPECT_EQ(unsettled(), *window_raster(eager_));
  EXPECT_NE(unsettled(), raster(scene_width, scene_height, 0));
  // Read again: painted once.
  EXPECT_EQ(*window_raster(deferred_), *window_raster(eager_));
  EXPECT_EQ(repaints_, 1);
}

TEST_F(OwedPictures, EveryReaderPaintsTheOwedPicture) {
  const std::function<void(window_handle)> readers[] = {
      [](window_handle w) { (void)window_raster(w); },
      [](window_handle) {
        raster screen;
        compose_screen(screen);
      },
      [](window_handle w) { settle_window_picture(w); },
      [](window_handle w) { EXPECT_TRUE(move_window(w, 0, 0, scene_width + 6, scene_height, true)); },
  };
  int row = 0;
  for (const auto& read : readers) {
    SCOPED_TRACE(row++);
    repaints_ = 0;
    ASSERT_TRUE(move_window(deferred_, 0, 0, scene_width, scene_height, true));
    draw_both();
    read(deferred_);
    EXPECT_EQ(repaints_, 1);
    for (int y = 0; y < scene_height; ++y)
      for (int x = 0; x < scene_width; ++x) ASSERT_EQ(unsettled().pixel(x, y), window_raster(eager_)->pixel(x, y));
  }
}

TEST_F(OwedPictures, APictureDrawnOverAnOwedOneKeepsItBeneath) {
  // A mark that clears nothing, drawn unpainted over the owed scene.
  const auto mark = [](dc_handle dc) {
    delete_object(select_object(dc, create_pen(ps::solid, 1, 0x00FF00)));
    move_to(dc, 0, 29);
    line_to(dc, 39, 0);
  };
  draw_both();
  ASSERT_TRUE(begin_unpainted_picture(deferred_));
  mark(deferred_dc_);
  end_unpainted_picture(deferred_, [this, mark] {
    ++repaints_;
    mark(deferred_dc_);
  });
  mark(eager_dc_);
  EXPECT_EQ(repaints_, 0);
  EXPECT_EQ(*window_raster(deferred_), *window_raster(eager_));
  EXPECT_EQ(repaints_, 2);  // the scene, then the mark over it
  // A third picture over two owed ones paints those first.
  repaints_ = 0;
  draw_both();
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(repaints_, 0);
    ASSERT_TRUE(begin_unpainted_picture(deferred_));
    mark(deferred_dc_);
    end_unpainted_picture(deferred_, [this, mark] {
      ++repaints_;
      mark(deferred_dc_);
    });
    mark(eager_dc_);
  }
  EXPECT_EQ(repaints_, 2);
  EXPECT_EQ(*window_raster(deferred_), *window_raster(eager_));
  EXPECT_EQ(repaints_, 3);
}

TEST_F(OwedPictures, DrawingOverAnOwedPictureKeepsTheCallersContext) {
  draw_both();
  const std::size_t objects = gdi::pens_and_brushes().size();
  // The caller's pen, mode and position are set before the first call that
  // paints; the repaint runs in between and leaves them as set.
  for (const dc_handle dc : {deferred_dc_, eager_dc_}) {
    delete_object(select_object(dc, create_pen(ps::solid, 1, 0x00FFFF)));
    set_rop2(dc, r2::xor_pen);
    move_to(dc, 0, 15);
    EXPECT_TRUE(line_to(dc, 39, 16));
    EXPECT_TRUE(line_to(dc, 20, 0));
    EXPECT_EQ(get_rop2(dc), r2::xor_pen);
  }
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(unsettled(), *window_raster(eager_));
  // The pens the repaint made are gone with it.
  EXPECT_EQ(gdi::pens_and_brushes().size(), objects);
}

TEST_F(OwedPictures, AFillOfTheWholeWindowForgivesThePicture) {
  draw_both();
  const object_handle blue = create_solid_brush(0xFF0000);
  // A part of the window: the picture is painted under it.
  fill_rect(deferred_dc_, {0, 0, 10, 10}, blue);
  fill_rect(eager_dc_, {0, 0, 10, 10}, blue);
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(unsettled(), *window_raster(eager_));
  // All of it: nothing of the picture would show.
  repaints_ = 0;
  draw_both();
  fill_rect(deferred_dc_, {-5, -5, scene_width + 5, scene_height + 5}, blue);
  EXPECT_FALSE(window_picture_owed(deferred_));
  EXPECT_EQ(repaints_, 0);
  EXPECT_EQ(*window_raster(deferred_), raster(scene_width, scene_height, 0x0000FF));
  delete_object(blue);
}

TEST_F(OwedPictures, OnlyAKnownWindowNotAlreadyDeferringDefers) {
  EXPECT_FALSE(begin_unpainted_picture(0x4242));
  ASSERT_TRUE(begin_unpainted_picture(deferred_));
  EXPECT_FALSE(begin_unpainted_picture(deferred_));
  end_unpainted_picture(deferred_, [this] { ++repaints_; });
  // A closed window owes nothing.
  EXPECT_TRUE(destroy_window(deferred_));
  EXPECT_FALSE(window_picture_owed(deferred_));
  raster screen;
  compose_screen(screen);
  EXPECT_EQ(repaints_, 0);
}

}  // namespace
}  // namespace hf::platform::display
