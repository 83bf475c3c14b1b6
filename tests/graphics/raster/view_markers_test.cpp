// Ring markers of constrained and joint nodes on small rasters: marker
// sizes, merged pairs, visibility, joint messages, labels and captions.
#include "graphics/raster/view_markers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/draw/image_buffer.h"

namespace hf::graphics::view_markers_test {

int32_t packed(int r, int g, int b) {
  std::array<int32_t, 8> v{};
  platform::draw::pack_pixel(r, g, b, v);
  return v[0];
}

struct marker_raster {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_image_state im;
  // The depth vector takes its size from the image, which works because image is declared, and so
  // built, first. The default depth 0 is the farthest background these tests use.
  marker_raster(int32_t w, int32_t h, int16_t d = 0)
      : image(static_cast<std::size_t>(w * h), 0x010101), depth(image.size(), d) {
    v = view_raster{image, depth, w, h, 32};
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * v.width + c)]; }
  // Column-major, with the height as stride: on a 24 x 18 raster pixel (4, 5) is depth word 5 * 18
  // + 4 = 94, but image word 4 * 24 + 5 = 101.
  void set_depth(int32_t r, int32_t c, int16_t d) { depth[static_cast<std::size_t>(c * v.height + r)] = d; }
  int32_t count(int32_t value) const {
    int32_t n = 0;
    for (int32_t p : image) n += p == value ? 1 : 0;
    return n;
  }
  // Rows and columns of the pixels holding value.
  std::array<int32_t, 4> box(int32_t value) const {
    std::array<int32_t, 4> b{1000, -1, 1000, -1};
    for (int32_t r = 0; r < v.height; ++r) {
      for (int32_t c = 0; c < v.width; ++c) {
        if (at(r, c) != value) continue;
        b = {std::min(b[0], r), std::max(b[1], r), std::min(b[2], c), std::max(b[3], c)};
      }
    }
    return b;
  }
};

TEST(ViewMarkers, RingMarkerSizeFollowsTheTokenScale) {
  struct size_case {
    float scale;
    int32_t pixels, half;
  };
  // Only the whole part of the scale counts, so 2.99 gives the marker of 2. Each whole step adds
  // 12 pixels and widens the marker by one pixel on every side.
  const size_case cases[] = {{1.0f, 28, 3}, {2.0f, 40, 4}, {2.99f, 40, 4}, {3.0f, 52, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    marker_raster s(17, 15);
    s.im.line_pixel_values.fill(7);
    // Row 7, column 8 is the centre of the 15 x 17 raster. The largest marker reaches 5 pixels
    // each way and stays inside, so clipping cannot change the counts.
    plot_ring_marker(s.im, s.v, 7, 8, c.scale);
    EXPECT_EQ(s.count(7), c.pixels);
    EXPECT_EQ(s.box(7), (std::array<int32_t, 4>{7 - c.half, 7 + c.half, 8 - c.half, 8 + c.half}));
    EXPECT_NE(s.at(7, 8), 7);  // the node pixel itself stays clear
  }
  // At the corner of the image only the pixels inside are written.
  marker_raster s(6, 5);
  s.im.line_pixel_values.fill(7);
  plot_ring_marker(s.im, s.v, 0, 0, 1.0f);
  // Four such quarters make 36, less the 8 axis pixels counted twice: the 28 pixels of a whole
  // marker.
  EXPECT_EQ(s.count(7), 4 + 5);  // rings 1 and 2 at dr, dc >= 0
}

TEST(ViewMarkers, ConstraintMarkersOfMergedPairsAndVisibility) {
  // Nodes 1 and 2 merged into 1; node 3 alone (2) at row -0.5; node 4 (3)
  // hidden.
  const std::vector<float> row{4.6f, -0.5f, 12.2f}, column{5.3f, 12.7f, 14.9f}, depth{300.4f, 300.0f, 200.0f};
  // Row, column and depth are indexed by merged number, codes and display bits by the node's own
  // number. Node 1 is displayed but has no constraint, node 2 has the constraint but is not
  // displayed; together they still give one marker at their shared point.
  const std::vector<int32_t> merged{1, 1, 2, 3};
  const std::vector<int32_t> codes{0, 1 << 3, 1 << 3, 1 << 3};  // dy on nodes 2, 3, 4
  // Nodes 1, 3, 4, not 2: the first node in the top bit.
  const std::vector<int32_t> displayed{static_cast<int32_t>(0xB0000000u)};
  marker_raster s(24, 18);
  s.set_depth(4, 5, 300);
  // Depth 300 here equals that of node 3, so depth alone would not hide it if row -0.5 were cut to
  // row 0. It must be dropped for lying off the raster.
  s.set_depth(0, 12, 300);
  s.set_depth(12, 14, 250);  // something nearer covers node 4
  constraint_marker_inputs in{{row, column, depth, merged}, displayed, codes, 2, 3, 1.0f};
  view_constraints(s.im, s.v, in);
  const int32_t green = packed(0, 255, 0);
  // One whole marker, centred on (4, 5): the node position 4.6, 5.3 is cut to whole pixels, not
  // rounded. A marker for node 3 or 4 would raise the count and stretch the box.
  EXPECT_EQ(s.count(green), 28);
  EXPECT_EQ(s.box(green), (std::array<int32_t, 4>{1, 7, 2, 8}));
  // Direction dx: no node holds it.
  marker_raster t(24, 18);
  t.set_depth(4, 5, 300);
  in.direction = 1;
  view_constraints(t.im, t.v, in);
  EXPECT_EQ(t.count(green), 0);
}

struct joint_fixture {
  solver::joint_table joints;
  std::vector<float> row, column, depth;
  std::vector<int32_t> merged;
  // All 32 bits are set, so nodes 1 to 32 count as displayed.
  std::vector<int32_t> displayed{-1};
  run::command_io io;
  label_cell_grid grid;
  joint_view_inputs inputs() const {
    joint_view_inputs in;
    in.nodes = {row, column, depth, merged};
    in.displayed_node_bits = displayed;
    in.joints = &joints;
    in.mapping = {0, 0, 0, 47.0f, 39.0f, 1.0f};
    in.window_width = 512.0f;
    in.window_height = 512.0f;
    return in;
  }
};

TEST(ViewMarkers, JointNumberErrorsAreWrittenInMarkerModeOnly) {
  joint_fixture f;
  marker_raster s(48, 40);
  ::testing::internal::CaptureStdout();
  // Mode 1 draws markers and mode 2 the caption. The third call repeats the bad number in mode 2;
  // if it reported too, the error text would appear twice in the output.
  view_joints(s.im, s.v, f.grid, 1, 101, f.inputs(), f.io);
  view_joints(s.im, s.v, f.grid, 1, 7, f.inputs(), f.io);
  view_joints(s.im, s.v, f.grid, 2, 101, f.inputs(), f.io);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            " error - joint number must be between 0 and 100\n warning - "
            "joint   7 is not defined\n");
}

TEST(ViewMarkers, ConstraintSetLabelsAtMostSixteenNodes) {
  joint_fixture f;
  auto& rec = f.joints.entry(3);
  rec[0] = 10;
  rec[19] = 40;  // a count word beyond the record: 16 nodes are read
  for (int s = 1; s <= 16; ++s) {
    rec[static_cast<std::size_t>(s)] = s;
    // Four rows 8 pixels apart and four columns 11 apart: node 1 falls on (3, 2), node 16 on (27,
    // 35). Markers reach 3 pixels, so neighbours never touch and a red pixel belongs to one node.
    f.row.push_back(3.4f + 2.0f * static_cast<float>((s - 1) % 4) * 4.0f);
    f.column.push_back(2.7f + static_cast<float>((s - 1) / 4) * 11.0f);
    f.depth.push_back(10.0f);
    f.merged.push_back(s);
  }
  rec[16] = 99;  // a node outside the table is skipped
  marker_raster s(48, 40);
  view_joints(s.im, s.v, f.grid, 1, 3, f.inputs(), f.io);
  const int32_t red = packed(255, 0, 0);
  EXPECT_EQ(s.at(3 + 2, 2), red);                // the marker of node 1
  EXPECT_NE(s.at(3 + 24 + 2, 35), red);          // node 16 skipped
  EXPECT_GT(s.count(packed(255, 255, 255)), 0);  // labels
}

TEST(ViewMarkers, JointNodeJustAboveTheRasterLandsOnRowZero) {
  joint_fixture f;
  auto& rec = f.joints.entry(1);
  rec[0] = 1;  // spherical: 2 nodes
  rec[1] = 1;
  rec[2] = 2;
  // Unlike the constraint markers, a joint node at row -0.5 is kept and cut to row 0. Its depth of
  // -3, below the background's 0, must not hide it either.
  f.row = {-0.5f, 30.0f};
  f.column = {20.3f, 30.0f};
  f.depth = {-3.0f, 32761.0f};
  f.merged = {1, 2};
  marker_raster s(48, 40, 0);
  // Nearer than node 2 by a single depth code, which is enough to hide it.
  s.set_depth(30, 30, 32762);  // node 2 hidden
  joint_view_inputs in = f.inputs();
  in.labels_suppressed = true;
  view_joints(s.im, s.v, f.grid, 1, 1, in, f.io);
  const int32_t red = packed(255, 0, 0);
  // The half marker has 16 pixels: twice that is 32, less the 4 on row 0 counted twice, gives the
  // full 28. Any pixel of node 2 would add to it.
  EXPECT_EQ(s.count(red), 7 + 9);  // rings 1 and 2 at dr >= 0
  EXPECT_EQ(s.box(red), (std::array<int32_t, 4>{0, 3, 17, 23}));
}

TEST(ViewMarkers, CaptionOnlyInModeTwoWithTheSwitchOn) {
  joint_fixture f;
  f.joints.entry(5)[0] = 6;
  std::vector<std::string> texts;
  joint_view_inputs in = f.inputs();
  // The checks in here run only when a caption is drawn, so the size of texts is what proves
  // whether the call happened.
  in.draw_caption = [&](float x, float y, std::string_view t) {
    EXPECT_EQ(x, 0.01f);
    EXPECT_FLOAT_EQ(y, 1.0f - 32.0f / 512.0f);
    texts.emplace_back(t);
  };
  marker_raster s(48, 40);
  view_joints(s.im, s.v, f.grid, 2, 5, in, f.io);
  EXPECT_TRUE(texts.empty());
  in.caption_switch = 1;
  view_joints(s.im, s.v, f.grid, 2, 5, in, f.io);
  ASSERT_EQ(texts.size(), 1u);
  // Type word 6 selects the joint's name, and the number is set flush right, which keeps the text
  // at 45 characters for a one-digit joint.
  EXPECT_EQ(texts[0], "Hexforge display Translational Joint        5");
  EXPECT_EQ(texts[0].size(), 45u);
  // The caption leaves through the callback alone; mode 2 writes no pixel of the raster.
  EXPECT_EQ(s.count(0x010101), 48 * 40);
}

}  // namespace hf::graphics::view_markers_test
