// Tick labels and extent lines of the view picture's reference scale, on a
// hand-made skewed box: the facing face chooses the edges, the middle tick
// the stroke, and hidden or clipped labels are left out.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/raster/scale_labels_view.h"

namespace hf::graphics::scale_labels_view_test {

// A 41 x 41 raster whose normalisation maps picture units 0 .. 1 onto
// columns and rows 0 .. 40, so that a picture point is column / 40, row / 40.
struct scale_fixture {
  reference_grid_table grid;
  std::vector<int32_t> image = std::vector<int32_t>(41 * 41);
  std::vector<int16_t> depth = std::vector<int16_t>(41 * 41);
  view_raster v{image, depth, 41, 41, 32};
  view_raster_mapping norm{0, 0, 0, 40, 40, 100};
  void set(int32_t point, float column, float row, float d) {
    const auto i = static_cast<std::size_t>(point - 1);
    grid.x[i] = column;
    grid.y[i] = row;
    grid.z[i] = d;
  }
  // Tick t's stroke (1 or 2) at edge slot s: first point p, then q.
  void stroke(int32_t t, int32_t slot, int32_t which, float pc, float pr, float qc, float qr) {
    const int32_t g = 8 + 16 * (t - 1) + 4 * (slot - 1) + 2 * (which - 1);
    set(g + 1, pc, pr, 100);
    set(g + 2, qc, qr, 100);
  }
  scale_fixture() {
    // Corner 1 with its faces (4, 1, 5), (5, 1, 2), (2, 1, 4): only the
    // second turns to the viewer (4 lies straight behind 1), so x takes edge
    // slot 2, y slot 1 and z none.
    set(1, 20, 20, 100);
    set(5, 30, 22, 100);
    set(2, 18, 30, 100);
    set(4, 20, 20, 150);
    grid.tick_counts = {2, 4, 1};
    grid.tick_values[0] = {-5, 10};
    grid.tick_values[1] = {0, 5, 10, -20};
    grid.tick_values[2] = {7};
    grid.tick_exponent = 2;
    // x: the middle tick 2 has the longer stroke 2, so stroke 2 is used.
    stroke(1, 2, 2, 10, 30, 10, 34);  // label below its point
    stroke(2, 2, 2, 20, 10, 16, 10);  // to the right
    // y: the middle tick is number 5 overall (after the two x ticks); its
    // stroke 1 is the longer one.
    stroke(3, 1, 1, 30, 5, 30, 1);   // above
    stroke(4, 1, 1, 35, 20, 39, 21);  // to the left
    stroke(5, 1, 1, 5, 5, 9, 5);     // behind the model
    depth[static_cast<std::size_t>(5 * 41 + 5)] = 200;
    stroke(6, 1, 1, 1, 20, 5, 20);  // would reach left of the margin
    stroke(7, 1, 1, 12, 12, 12, 16);  // z has no edge
  }
  reference_scale_input input(int32_t corner) const {
    return {grid, 7, corner, {-1.0f, -2.5f, 0.0f}, {1.0f, 1234.0f, 0.001f}, 41, 41, 0.02f, 0.04f};
  }
};

const std::vector<std::string> extent_lines{
    "x -1.000E+00  1.000E+00", "y -2.500E+00  1.234E+03", "z  0.000E+00  1.000E-03", "reference scale 1.0E+02"};

void expect_extent_lines(const std::vector<picture_text>& texts, std::size_t first) {
  ASSERT_EQ(texts.size(), first + 4);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(texts[first + k].text, extent_lines[k]);
    EXPECT_EQ(texts[first + k].text.size(), 23u);
    EXPECT_FLOAT_EQ(texts[first + k].x, 0.01f);
    EXPECT_FLOAT_EQ(texts[first + k].y, static_cast<float>(3 - k) * 0.04f + 0.01f);
  }
}

TEST(ReferenceScaleLabels, LabelsVisibleTicksBeyondTheChosenStroke) {
  const scale_fixture f;
  const std::vector<picture_text> texts = reference_scale_texts(f.input(1), f.v, f.norm);
  struct label {
    const char* text;
    float x, y;
  };
  const label expected[] = {
      {"-5", 0.25f - 0.02f, 0.75f - 0.04f},
      {"10", 0.5f, 0.25f - 0.02f},
      {"0", 0.75f - 0.01f, 0.125f},
      {"5", 0.875f - 0.02f, 0.5f - 0.02f},
  };
  ASSERT_GE(texts.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(expected[k].text);
    EXPECT_EQ(texts[k].text, expected[k].text);
    EXPECT_FLOAT_EQ(texts[k].x, expected[k].x);
    EXPECT_FLOAT_EQ(texts[k].y, expected[k].y);
  }
  expect_extent_lines(texts, 4);
}

TEST(ReferenceScaleLabels, NoFacingFaceOrNoCornerLabelsNoTick) {
  scale_fixture f;
  f.set(5, 20, 20, 140);  // the second face now lies edge-on
  for (int32_t corner : {1, 0, 9}) {
    SCOPED_TRACE(corner);
    expect_extent_lines(reference_scale_texts(f.input(corner), f.v, f.norm), 0);
  }
}

TEST(ReferenceScaleLabels, TicksBeyondTheTableOrTheCountsAreSkipped) {
  scale_fixture f;
  f.grid.tick_counts = {11, 11, 11};  // 33 ticks would need 536 points
  reference_scale_input in = f.input(1);
  in.tick_count = 40;
  const std::vector<picture_text> texts = reference_scale_texts(in, f.v, f.norm);
  EXPECT_EQ(texts.back().text, "reference scale 1.0E+02");
}

}  // namespace hf::graphics::scale_labels_view_test
