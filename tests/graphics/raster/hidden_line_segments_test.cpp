// Hidden-line segments over a small display raster: stretches in front of a
// written face, ties, the depth limits, the end marks and the attribute
// pictures' arrows drawn through them.
#include <gtest/gtest.h>

#include <string>

#include "display_raster_fixture.h"
#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/raster/hidden_line_segments.h"

namespace hf::graphics::hidden_line_segments_test {

using display_raster_fixture::expect_segment;
using display_raster_fixture::small_raster;

// A skewed x-major line across a 16 x 12 raster, column 2.5 to 13.5.
constexpr float hx1 = 2.5f, hy1 = 3.2f, hx2 = 13.5f, hy2 = 7.9f;

float line_u(float c) { return c / 16.0f; }
float line_v(float c) { return 1.0f - small_raster::along(hx1, hx2, hy1, hy2, c) / 12.0f; }

// Stretches of the line as pairs of columns; 0 and 99 stand for the ends.
struct hidden_case {
  std::string name;
  float depth;
  int32_t face_c1, face_c2;  // face of code 500 over all rows
  int32_t open_column;       // a column of the face left empty, -1 none
  std::vector<std::pair<float, float>> stretches;
};

TEST(HiddenLineSegments, StretchesInFrontOfAWrittenFace) {
  const std::vector<hidden_case> cases{
      {"behind the face's columns", 100, 6, 9, -1, {{0, 5.67f}, {9.67f, 99}}},
      {"tie with the face", 500, 6, 9, -1, {{0, 99}}},
      {"in front", 700, 6, 9, -1, {{0, 99}}},
      {"one open step", 100, 2, 12, 7, {{6.67f, 7.67f}}},
      {"visible at the second end only", 100, 2, 12, -1, {}},
      {"code above the largest", 40000, 6, 9, -1, {}},
  };
  for (const hidden_case& c : cases) {
    SCOPED_TRACE(c.name);
    small_raster r(16, 12);
    r.fill(c.face_c1, c.face_c2, 0, 11, 500);
    if (c.open_column >= 0) r.fill(c.open_column, c.open_column, 0, 11, 0);
    scan_end e1 = r.end(hx1, hy1, c.depth), e2 = r.end(hx2, hy2, c.depth);
    draw_line_hidden(r.pen, r.d, e1, e2);
    ASSERT_EQ(r.drawn.size(), c.stretches.size());
    for (std::size_t n = 0; n < c.stretches.size(); ++n) {
      const float a = c.stretches[n].first == 0 ? hx1 : c.stretches[n].first;
      const float b = c.stretches[n].second == 99 ? hx2 : c.stretches[n].second;
      expect_segment(r.drawn[n], line_u(a), line_v(a), line_u(b), line_v(b));
    }
  }
}

TEST(HiddenLineSegments, DepthsBroughtIntoTheRasterRange) {
  // Above the largest code: hidden by draw_line_hidden, drawn at 32762 over
  // every face when clamped.
  small_raster r(16, 12);
  r.fill(2, 14, 0, 11, 32000);
  scan_end e1 = r.end(hx1, hy1, 40000), e2 = r.end(hx2, hy2, 40000);
  draw_segment_depth_clamped(r.pen, r.d, e1, e2);
  ASSERT_EQ(r.drawn.size(), 1u);
  expect_segment(r.drawn[0], line_u(hx1), line_v(hx1), line_u(hx2), line_v(hx2));

  // Crossing depth 0 a tenth of the way: cut there, both pieces drawn over
  // the empty raster.
  small_raster cut(16, 12);
  e1 = cut.end(hx1, hy1, -100);
  e2 = cut.end(hx2, hy2, 900);
  draw_segment_depth_clamped(cut.pen, cut.d, e1, e2);
  ASSERT_EQ(cut.drawn.size(), 2u);
  const float a = hx1 + 0.1f * (hx2 - hx1);
  expect_segment(cut.drawn[0], line_u(hx1), line_v(hx1), line_u(a), line_v(a));
  expect_segment(cut.drawn[1], line_u(a), line_v(a), line_u(hx2), line_v(hx2));

  // One pixel at negative depth: nothing, unless clamped to 0 over empty
  // pixels; a face of code 1 hides it then.
  small_raster dot(16, 12);
  e1 = dot.end(5.2f, 5.3f, -3);
  e2 = dot.end(5.7f, 5.6f, -3);
  draw_line_hidden(dot.pen, dot.d, e1, e2);
  EXPECT_TRUE(dot.drawn.empty());
  e1 = dot.end(5.2f, 5.3f, -3);
  e2 = dot.end(5.7f, 5.6f, -3);
  draw_segment_depth_clamped(dot.pen, dot.d, e1, e2);
  ASSERT_EQ(dot.drawn.size(), 1u);
  dot.fill(4, 7, 4, 7, 1);
  e1 = dot.end(5.2f, 5.3f, -3);
  e2 = dot.end(5.7f, 5.6f, -3);
  draw_segment_depth_clamped(dot.pen, dot.d, e1, e2);
  EXPECT_EQ(dot.drawn.size(), 1u);
}

TEST(HiddenLineSegments, MarkedEndsAreWrittenWithoutWrapping) {
  small_raster r(16, 12);
  scan_end e1 = r.end(12.5f, 6.2f, 300), e2 = r.end(3.5f, 4.5f, 300);
  draw_line_hidden_marked(r.pen, r.d, e1, e2);
  EXPECT_EQ(stored_owner(r.d, 3, 4), 300);
  EXPECT_EQ(stored_owner(r.d, 12, 6), 300);
  EXPECT_TRUE(pixel_mask_set(r.d, 3, 4));
  EXPECT_TRUE(pixel_mask_set(r.d, 12, 6));
  ASSERT_EQ(r.drawn.size(), 1u);
  expect_segment(r.drawn[0], 3.5f / 16, 1 - 4.5f / 12, 12.5f / 16, 1 - 6.2f / 12);

  // A code above 32762 would be stored as -25536: the ends stay empty.
  small_raster high(16, 12);
  e1 = high.end(3.5f, 4.5f, 40000);
  e2 = high.end(12.5f, 6.2f, 40000);
  draw_line_hidden_marked(high.pen, high.d, e1, e2);
  EXPECT_EQ(stored_owner(high.d, 3, 4), 0);
  EXPECT_EQ(stored_owner(high.d, 12, 6), 0);
  EXPECT_FALSE(pixel_mask_set(high.d, 3, 4));
  EXPECT_TRUE(high.drawn.empty());
}

TEST(HiddenLineSegments, AttributeArrowsGoThroughTheRaster) {
  // Arrow in centred coordinates, parallel view; depths 0.2 and 0.1 give
  // codes 200 and 100 (barbs 50 nearer).
  const auto parallel = [](float& x, float& y, float&) {
    x += 0.5f;
    y += 0.5f;
  };
  for (const int16_t face : {int16_t{0}, int16_t{5000}}) {
    small_raster r(16, 12);
    if (face != 0) r.fill(0, 15, 0, 11, face);
    const hidden_line_drawing h = display_hidden_line_drawing(r.pen, r.d, parallel);
    draw_arrow_hidden(h, 0.1f, 0.05f, 0.2f, -0.2f, -0.1f, 0.1f, {0, 1000}, 16, 12, 10, 1);
    SCOPED_TRACE(face);
    EXPECT_EQ(r.drawn.size(), face == 0 ? 3u : 0u);
    if (face == 0) expect_segment(r.drawn[0], 0.6f, 0.55f, 0.3f, 0.4f);
  }
}

}  // namespace hf::graphics::hidden_line_segments_test
