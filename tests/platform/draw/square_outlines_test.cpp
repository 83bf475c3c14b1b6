// Square outlines drawn in one call against the same squares drawn one by
// one as closed polylines: the window's pixels must come out identical in
// exclusive-or and copy, with thin and wide pens and inside a clip, for
// squares that overlap, touch, collapse to a point or leave the window.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_record.h"
#include "test_window.h"

namespace hf::platform::draw {
namespace {

namespace d = display;

class SquareOutlines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d::open_display({}));
    window::window_record& rec = test_support::make_mapped_window("hf_square_outline_test", 150, 18);
    rec.line_width = 1;
    rec.colour = 0x00FFFFFF;
    rec.pen = d::create_pen(d::ps::solid, 1, rec.colour);
    d::select_object(rec.dc, rec.pen);
    rec.background_brush = d::create_solid_brush(0x00FF0000);
    rec_ = &rec;
  }
  void TearDown() override {
    window::reset_window_state();
    begin_polygon();
    d::close_display();
  }

  d::raster raster() const {
    const d::raster* r = d::window_raster(rec_->handle);
    return r != nullptr ? *r : d::raster{};
  }
  // A known starting picture: the background and a diagonal stroke, so that
  // exclusive-or and copy leave different traces.
  void start_picture() {
    clear_window();
    set_line_width(1);
    set_drawing_mode(3);
    start_polyline();
    add_vertex({0.0f, 0.0f});
    add_vertex({149.0f, 17.0f});
    draw_polyline();
  }

  window::window_record* rec_ = nullptr;
};

struct outline_case {
  const char* name;
  int mode;         // 6 exclusive-or, 3 copy, 0 the inverting operation
  int line_width;   // 1 thin; more takes the general stroke
  bool clipped;
};

TEST_F(SquareOutlines, OneCallPaintsWhatPolylinesPaint) {
  // Overlapping and touching markers, fractional centres either side of a
  // half, centres on and past every edge, a far one, and half sizes that
  // collapse a square to a point or a line.
  // Squares of half size 40 cross several 64-pixel words of a row.
  const std::vector<float> xs = {5.0f, 5.0f, 6.0f, 7.4f, 7.6f, 0.2f, -1.0f, 149.4f, 64.0f, 63.5f, 1.0e12f, 127.5f, 100.0f};
  const std::vector<float> ys = {5.0f, 5.0f, 6.0f, 9.5f, 9.49f, 8.0f, 3.0f, 17.6f, -0.6f, 16.0f, 4.0f, 12.5f, 9.0f};
  const std::vector<std::vector<float>> half_sets = {{1.0f, 2.0f}, {0.0f}, {0.2f, 0.5f}, {3.0f}, {40.0f, 64.0f}};
  const std::vector<outline_case> cases = {
      {"xor thin", 6, 1, false}, {"copy thin", 3, 1, false}, {"xor wide", 6, 3, false},
      {"xor clipped", 6, 1, true}, {"copy clipped", 3, 1, true}, {"invert thin", 0, 1, false}};
  for (const outline_case& c : cases) {
    for (const std::vector<float>& halves : half_sets) {
      SCOPED_TRACE(std::string(c.name) + ", first half size " + std::to_string(halves[0]));
      std::array<d::raster, 2> result;
      for (int way = 0; way < 2; ++way) {
        start_picture();
        set_line_width(c.line_width);
        if (c.mode != 0) set_drawing_mode(c.mode);
        if (c.mode == 0) d::set_rop2(rec_->dc, d::r2::not_);
        if (c.clipped) {
          // A clip of the window's lower-left part, as a closed path.
          const std::array<d::point, 4> clip = {d::point{2, 2}, d::point{115, 2}, d::point{115, 13}, d::point{2, 13}};
          ASSERT_TRUE(d::begin_path(rec_->dc));
          d::polygon(rec_->dc, clip.data(), 4);
          ASSERT_TRUE(d::end_path(rec_->dc));
          ASSERT_TRUE(d::select_clip_path(rec_->dc, d::rgn_and));
        }
        if (way == 0) {
          for (std::size_t i = 0; i < xs.size(); ++i) {
            for (const float h : halves) {
              start_polyline();
              add_vertex({xs[i] - h, ys[i] - h});
              add_vertex({xs[i] + h, ys[i] - h});
              add_vertex({xs[i] + h, ys[i] + h});
              add_vertex({xs[i] - h, ys[i] + h});
              add_vertex({xs[i] - h, ys[i] - h});
              draw_polyline();
            }
          }
        } else {
          draw_square_outlines(xs, ys, halves);
        }
        if (c.clipped) d::remove_clip(rec_->dc);
        result[static_cast<std::size_t>(way)] = raster();
      }
      EXPECT_TRUE(result[0] == result[1]);
    }
  }
}

TEST_F(SquareOutlines, ManyMarkersInSeveralPartsPaintWhatPolylinesPaint) {
  // More squares than one part of the batch holds, densely overlapping.
  std::vector<float> xs, ys;
  for (int i = 0; i < 1500; ++i) {
    xs.push_back(static_cast<float>((i * 37) % 157) - 3.3f + 0.01f * static_cast<float>(i % 7));
    ys.push_back(static_cast<float>((i * 11) % 23) - 2.5f);
  }
  const float halves[2] = {1.0f, 2.0f};
  for (const int mode : {6, 3}) {
    SCOPED_TRACE(mode);
    std::array<d::raster, 2> result;
    for (int way = 0; way < 2; ++way) {
      start_picture();
      set_drawing_mode(mode);
      if (way == 0) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
          for (const float h : halves) {
            start_polyline();
            add_vertex({xs[i] - h, ys[i] - h});
            add_vertex({xs[i] + h, ys[i] - h});
            add_vertex({xs[i] + h, ys[i] + h});
            add_vertex({xs[i] - h, ys[i] + h});
            add_vertex({xs[i] - h, ys[i] - h});
            draw_polyline();
          }
        }
      } else {
        draw_square_outlines(xs, ys, halves);
      }
      result[static_cast<std::size_t>(way)] = raster();
    }
    EXPECT_TRUE(result[0] == result[1]);
  }
}

TEST_F(SquareOutlines, ExclusiveOrTwiceRestoresAndNoWindowDrawsNothing) {
  start_picture();
  const d::raster before = raster();
  set_drawing_mode(6);
  const std::vector<float> xs = {4.0f, 5.0f, 148.7f}, ys = {4.0f, 4.5f, 1.0f};
  const float halves[2] = {1.0f, 2.0f};
  draw_square_outlines(xs, ys, halves);
  EXPECT_FALSE(raster() == before);
  draw_square_outlines(xs, ys, halves);
  EXPECT_TRUE(raster() == before);
  // Uneven spans draw the centres both have; no current window, nothing.
  draw_square_outlines(xs, std::span<const float>(ys).first(1), halves);
  window::windows().current = nullptr;
  draw_square_outlines(xs, ys, halves);
  window::windows().current = rec_;
  draw_square_outlines(std::span<const float>(xs).first(1), ys, halves);
  EXPECT_TRUE(raster() == before);
}

}  // namespace
}  // namespace hf::platform::draw
