// A headless screen of 1024 x 768 with the line editor's services filled by
// stand-ins: one table entry for window kind 10, a 640 x 480 placement, a
// 3-pixel line width and 8 x 13 pixel characters, and picture drivers that
// record the segments and octagons they are asked to draw with their pen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/curves_2d/line_editor/line_editor_state.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"
#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "run/work_space/work_space.h"
#include "../../ui/headless_screen.h"

namespace hf::geometry::editor_test {

namespace pw = platform::window;
namespace display = platform::display;

struct drawn_segment {
  int32_t pen = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct drawn_octagon {
  int32_t pen = 0;
  float u = 0, v = 0;
};

// Fills the picture-driver services of a session with recorders; `window`
// says whether select_viewport finds a window to draw into.
struct picture_recorder {
  std::vector<drawn_segment> segments;
  std::vector<drawn_octagon> octagons;
  int32_t pen = 0;
  bool window = true;

  void attach(line_editor_session& s) {
    s.services.select_viewport = [this](int32_t v) { return v == 3 && window ? 1 : 0; };
    s.services.set_pen_colour = [this](int32_t p) { pen = p; };
    s.services.draw_clipped_segment = [this](float x1, float y1, float x2, float y2) {
      segments.push_back({pen, x1, y1, x2, y2});
    };
    s.services.draw_octagon_marker = [this](float u, float v, float) { octagons.push_back({pen, u, v}); };
  }
  void clear() { segments.clear(), octagons.clear(); }
};

// A 2D curve store in a small work space.
struct curve_store_fixture {
  run::work_space ws;
  curve_2d_state st;
  curve_2d_store store{ws, st};

  curve_store_fixture() { EXPECT_TRUE(ws.allocate(200'000)); }
  // Curve n from the points given.
  void add_curve(int32_t n, const std::vector<point_2d>& points) {
    ASSERT_TRUE(store.size_headers(n));
    ASSERT_TRUE(store.open_curve(n));
    for (const point_2d& p : points) ASSERT_TRUE(store.append(p));
    store.close_segment();
  }
};

// count points on a skewed, wavy line (no two on an axis-aligned line).
inline std::vector<point_2d> skewed_points(int32_t count) {
  std::vector<point_2d> out;
  for (int32_t k = 0; k < count; ++k) {
    const float t = static_cast<float>(k);
    out.push_back({0.7f * t + 0.3f * std::sin(t), 0.4f * t + std::cos(1.3f * t)});
  }
  return out;
}

class EditorWindowTest : public ui::test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    if (HasFatalFailure()) return;
    connect(*s_);
  }
  void TearDown() override {
    display::script::clear();
    pw::reset_window_state();
    pw::reset_event_ring();
    display::close_display();
  }

  void connect(line_editor_session& s) {
    line_editor_services& v = s.services;
    v.window_handle = [this](int32_t k) {
      const int32_t id = std::abs(k) == 10 ? editor_id_ : 0;
      if (k < 0 && id != 0) pw::select_window(id);
      return id;
    };
    v.create_window = [this](int32_t left, int32_t right, int32_t bottom, int32_t top, std::string_view name) {
      const int id = pw::claim_window_record(name);
      if (id == 0) return 0;
      pw::set_window_corners(left, right, bottom, top);
      pw::open_window();
      pw::select_window(id);
      editor_id_ = id;
      ++created_;
      return id;
    };
    v.close_window = [this] {
      pw::destroy_window(editor_id_);
      editor_id_ = 0;
    };
    v.flush_drawing = [](int32_t) {};
    v.interface_line_width = [] { return 3; };
    v.character_cell_size = [] { return std::array<int32_t, 2>{8, 13}; };
    v.placement = [this] { return placement_; };
    v.define_viewport = [this](float x1, float x2, float y1, float y2, int32_t viewport, int32_t kind) {
      viewport_ = {x1, x2, y1, y2};
      viewport_kind_ = viewport == 3 ? kind : -1;
    };
    v.curve_count = [this] { return curves_.st.curve2d_count; };
    pictures_.attach(s);
    // Drawing into viewport 3 opens the window when it does not exist.
    v.select_viewport = [this, &s](int32_t viewport) {
      if (viewport != 3) return 0;
      if (editor_id_ == 0 && open_on_select_) open_line_editor_window(s);
      if (editor_id_ == 0) return 0;
      pw::select_window(editor_id_);
      return 1;
    };
  }

  const display::raster& editor_raster() const {
    return *display::window_raster(pw::find_window_record(editor_id_)->handle);
  }
  // The pixel at a point in drawing units (y upward), as the platform rounds it.
  uint32_t pixel_at(float x, float y) const {
    const display::raster& r = editor_raster();
    const int px = static_cast<int>(x + 0.5f), py = static_cast<int>(y + 0.5f);
    return r.pixel(px, r.height() - 1 - py);
  }
  std::vector<uint32_t> all_pixels() const {
    const display::raster& r = editor_raster();
    std::vector<uint32_t> out;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) out.push_back(r.pixel(x, y));
    return out;
  }

  std::unique_ptr<line_editor_session> session_ = std::make_unique<line_editor_session>();
  line_editor_session* s_ = session_.get();
  curve_store_fixture curves_;
  picture_recorder pictures_;
  std::array<int32_t, 4> placement_{100, 739, 100, 579};  // 640 x 480
  std::array<float, 4> viewport_{};
  int32_t viewport_kind_ = -1;
  int editor_id_ = 0;
  int created_ = 0;
  bool open_on_select_ = true;
};

inline constexpr uint32_t white_pixel = 0xFFFFFF;
inline constexpr uint32_t black_pixel = 0x000000;
// Raster pixels are 0xRRGGBB.
inline constexpr uint32_t red_pixel = 0xFF0000;
inline constexpr uint32_t green_pixel = 0x00FF00;
inline constexpr uint32_t blue_pixel = 0x0000FF;
inline bool is_grey(uint32_t p) {
  const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
  return r == g && g == b && r > 0 && r < 255;
}
inline bool is_light_blue(uint32_t p) {
  const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return b == 255 && g > 200 && r > 0 && r < 100;
}

}  // namespace hf::geometry::editor_test
