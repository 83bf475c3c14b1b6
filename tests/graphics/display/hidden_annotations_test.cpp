// The triad corner and the reference scale of the hidden-line pictures
// against faces written into the display raster.
#include "graphics/display/hidden_annotations.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/raster/hidden_line_segments.h"

namespace hf::graphics::hidden_annotations_test {
namespace {

struct drawn_segment {
  float u1, v1, u2, v2;
};

// A 100 x 80 raster whose left half holds a face at code 20000, with a pen
// that records what it draws.
struct face_raster {
  std::vector<int16_t> depth = std::vector<int16_t>(100 * 80, 0);
  std::vector<uint32_t> mask = std::vector<uint32_t>(100 * 80 / 32 + 1, 0);
  display_raster d;
  std::vector<drawn_segment> drawn;
  stretch_pen pen;
  graphics_state g;
  face_raster() {
    d.depth = depth;
    d.mask = mask;
    d.width = d.row_length = 100;
    d.height = 80;
    for (int32_t j = 0; j < 80; ++j)
      for (int32_t i = 0; i < 50; ++i) depth[static_cast<std::size_t>(j * 100 + i)] = 20000;
    const auto record = [this](float u1, float v1, float u2, float v2) { drawn.push_back({u1, v1, u2, v2}); };
    pen = {record, record};
    g.text.char_width = 0.01f;
    g.text.char_height = 0.02f;
  }
  // A skewed box whose corners all lie at depth w.
  void box_at(float w) {
    const float u[8] = {0.12f, 0.86f, 0.91f, 0.17f, 0.2f, 0.8f, 0.83f, 0.23f};
    const float v[8] = {0.15f, 0.1f, 0.82f, 0.88f, 0.25f, 0.22f, 0.7f, 0.74f};
    reference_grid_table& t = g.picture.grid;
    for (std::size_t k = 0; k < 8; ++k) {
      t.x[k] = u[k];
      t.y[k] = v[k];
      t.z[k] = w + static_cast<float>(k);
    }
    t.tick_group_count = 0;
  }
};

TEST(HiddenAnnotations, ReferenceBoxLinesBehindAWrittenFaceAreHidden) {
  const raster_depth_scaling identity{0.0f, 1.0f};
  face_raster behind;
  behind.box_at(10000.0f);
  draw_reference_grid_hidden(behind.g, behind.pen, behind.d, identity, {0, 0, 0}, {1, 1, 1});
  ASSERT_FALSE(behind.drawn.empty());
  // Only the stretches over the empty right half are drawn.
  for (const drawn_segment& s : behind.drawn) {
    EXPECT_GE(s.u1, 0.47f);
    EXPECT_GE(s.u2, 0.47f);
  }
  face_raster front;
  front.box_at(30000.0f);
  draw_reference_grid_hidden(front.g, front.pen, front.d, identity, {0, 0, 0}, {1, 1, 1});
  bool left_drawn = false;
  for (const drawn_segment& s : front.drawn) left_drawn = left_drawn || s.u1 < 0.3f || s.u2 < 0.3f;
  EXPECT_TRUE(left_drawn);
}

TEST(HiddenAnnotations, TheTriadCornerKeepsLaterLinesOut) {
  face_raster r;
  matrix3 rotation{};
  rotation[0] = rotation[4] = rotation[8] = 1.0f;
  run::common_settings settings;
  draw_axis_triad_hidden(r.g, settings, rotation, "X", "Y", "Z", r.d);
  // Columns from (0.88 - 0.02) 99 = 85, rows from (0.88 - 0.04) 79 = 66.
  EXPECT_EQ(r.depth[79 * 100 + 99], reserved_depth_code);
  EXPECT_EQ(r.depth[66 * 100 + 85], reserved_depth_code);
  EXPECT_EQ(r.depth[65 * 100 + 85], 0);
  EXPECT_EQ(r.depth[66 * 100 + 84], 0);
  // A line near the viewer along row 72 stops at the corner.
  r.drawn.clear();
  scan_end a{60.0f, 72.0f, 32000.0f, 0.6f, 0.1f}, b{97.0f, 72.0f, 32000.0f, 0.97f, 0.1f};
  draw_line_hidden(r.pen, r.d, a, b);
  ASSERT_FALSE(r.drawn.empty());
  for (const drawn_segment& s : r.drawn) {
    EXPECT_LE(s.u1, 0.86f);
    EXPECT_LE(s.u2, 0.86f);
  }
}

}  // namespace
}  // namespace hf::graphics::hidden_annotations_test
