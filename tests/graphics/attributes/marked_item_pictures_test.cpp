// The overlay pictures on small rasters with a recording pen: located
// elements and nodes, outlets, part labels and node sets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/attributes/marked_item_pictures.h"
#include "graphics/attributes/node_set_pictures.h"
#include "graphics/attributes/outlet_pictures.h"
#include "graphics/attributes/part_label_pictures.h"
#include "graphics/picture/window_labels.h"

namespace hf::graphics::marked_item_pictures_test {

struct recorded_pen {
  int lines = 0, clipped = 0;
  stretch_pen pen() {
    return {[this](float, float, float, float) { ++lines; }, [this](float, float, float, float) { ++clipped; }};
  }
};

// A W x H raster whose every pixel holds code.
struct filled_raster {
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  overlay_raster o;
  filled_raster(int32_t w, int32_t h, int16_t code)
      : depth(static_cast<std::size_t>(w * h), code), mask(static_cast<std::size_t>(w * h / 32 + 1), 0) {
    d.depth = depth;
    d.mask = mask;
    d.width = d.row_length = w;
    d.height = h;
    o.raster = &d;
    o.offset = 0;
    o.scale = 10000;  // depth 0.5 -> code 5000
    o.limit = 15000;
    o.limit_real = 15000;
  }
};

// A skewed hexahedron: corners 1-4 at depth 0.4, 5-8 at 0.6, the far face
// shifted so that a corner-on view shows three faces.
std::vector<float> hexahedron(float sx, float sy) {
  const float base[4][2] = {{0.3f, 0.3f}, {0.3f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0.3f}};
  std::vector<float> p;
  for (int layer = 0; layer < 2; ++layer)
    for (const auto& c : base) {
      p.push_back(c[0] + (layer == 1 ? sx : 0.0f));
      p.push_back(c[1] + (layer == 1 ? sy : 0.0f));
      p.push_back(layer == 0 ? 0.4f : 0.6f);
    }
  return p;
}

TEST(MarkedElementPictures, DrawPictureStrokesByKindAndEyePlane) {
  struct row {
    int32_t kind;
    std::vector<float> points;
    int clipped;
  };
  std::vector<float> quad = {0.2f, 0.2f, 0.5f, 0.7f, 0.25f, 0.5f, 0.75f, 0.8f, 0.5f, 0.2f, 0.75f, 0.5f};
  std::vector<float> behind = quad;
  behind[5] = 1.5f;  // corner 2 at the eye plane: its three segments go
  std::vector<float> quadratic(24, 0.5f);
  const std::vector<row> rows{
      {3, hexahedron(0.0f, 0.0f), 6},    // face-on: one face and its cross
      {3, hexahedron(0.05f, 0.07f), 18},  // corner-on: three faces
      {2, quad, 6},
      {2, behind, 3},
      {5, quadratic, 9},
      {6, hexahedron(0.05f, 0.07f), 18},
  };
  for (const row& r : rows) {
    graphics_state g;
    recorded_pen rec;
    marked_item_input in;
    in.mode = marked_draw_mode;
    in.kind = r.kind;
    in.points = r.points;
    draw_marked_elements(g, rec.pen(), in);
    EXPECT_EQ(rec.clipped, r.clipped) << "kind " << r.kind;
    EXPECT_EQ(rec.lines, 0);
  }
}

TEST(MarkedElementPictures, DisplayPictureLeavesOutWhatTheModelHides) {
  std::vector<float> quad = {0.2f, 0.2f, 0.5f, 0.7f, 0.25f, 0.5f, 0.75f, 0.8f, 0.5f, 0.2f, 0.75f, 0.5f};
  for (const int16_t stored : {int16_t{0}, int16_t{9000}}) {
    filled_raster fr(64, 48, stored);
    graphics_state g;
    recorded_pen rec;
    marked_item_input in;
    in.kind = 2;
    in.points = quad;
    in.raster = fr.o;
    draw_marked_elements(g, rec.pen(), in);
    if (stored == 0)
      EXPECT_EQ(rec.lines, 6);
    else
      EXPECT_EQ(rec.lines, 0);
  }
  // A corner behind the eye depth limit: nothing at all.
  filled_raster fr(64, 48, 0);
  graphics_state g;
  recorded_pen rec;
  quad[11] = 1.6f;
  marked_item_input in;
  in.kind = 2;
  in.points = quad;
  in.raster = fr.o;
  draw_marked_elements(g, rec.pen(), in);
  EXPECT_EQ(rec.lines, 0);
}

TEST(NodeSetPictures, ChainToleranceByPixelSpanAndDepth) {
  EXPECT_EQ(chain_segment_tolerance(0.0f, 0.0f, 100.0f), 20.0f);   // one pixel
  EXPECT_EQ(chain_segment_tolerance(10.0f, -3.0f, 3000.0f), 305.0f);
  EXPECT_EQ(chain_segment_tolerance(-4.0f, 10.0f, -50.0f), 20.0f);
}

TEST(LabelCells, DisplayReservationRefusesTakenAndOffGridCells) {
  label_cell_grid grid;
  EXPECT_EQ(reserve_label_cells_display(100, 100, grid, 6.4f, 13, 3), 0);
  EXPECT_EQ(reserve_label_cells_display(105, 95, grid, 6.4f, 13, 3), 1);  // overlaps
  EXPECT_EQ(reserve_label_cells_display(100, 10, grid, 6.4f, 13, 3), 1);  // above the top
  EXPECT_EQ(reserve_label_cells_display(-1, 200, grid, 6.4f, 13, 3), 1);
  EXPECT_EQ(reserve_label_cells_display(500, 200, grid, 6.4f, 13, 3), 1);  // past the right edge
  EXPECT_EQ(reserve_label_cells_display(100, 130, grid, 6.4f, 13, 3), 0);
}

TEST(OutletPictures, FaceWithACoveredCornerIsSkipped) {
  // Nodes 1-4 a seen face, nodes 5-8 one whose corner 8 lies under a
  // nearer surface; node n merges to n.
  filled_raster fr(64, 64, 0);
  const std::vector<float> u{0.2f, 0.5f, 0.5f, 0.2f, 0.6f, 0.9f, 0.9f, 0.6f};
  const std::vector<float> v{0.2f, 0.2f, 0.5f, 0.5f, 0.6f, 0.6f, 0.9f, 0.9f};
  const std::vector<float> w(8, 0.5f);
  const std::vector<int32_t> map{1, 2, 3, 4, 5, 6, 7, 8};
  // Pixel of node 8 (u 0.6, v 0.9) covered by a nearer code.
  const raster_place c8 = place_point(fr.o, 0.6f, 0.9f, 0.5f);
  fr.depth[static_cast<std::size_t>(c8.row * 64 + c8.col)] = 9000;
  std::vector<int32_t> records(34, 0);
  for (int k = 0; k < 4; ++k) {
    records[static_cast<std::size_t>(k)] = k + 1;
    records[static_cast<std::size_t>(17 + k)] = k + 5;
  }
  records[4] = records[21] = outlet_record_type;
  graphics_state g;
  recorded_pen rec;
  outlet_input in;
  in.records = records;
  in.node_map = map;
  in.u = u;
  in.v = v;
  in.w = w;
  in.raster = fr.o;
  draw_outlets(g, rec.pen(), in);
  EXPECT_EQ(rec.lines, 2);  // the first face's two diagonals only
}

TEST(PartLabelPictures, ShownPartsLabelledOnceAtAFreeFrontMostNode) {
  // Parts 1 (nodes 1-2), 2 (nodes 3-4, its first node beside part 1's
  // label), 3 (node 5, not shown). Node n lies at u[n - 1], v[n - 1].
  filled_raster fr(128, 128, 5000);
  const std::vector<float> u{0.3f, 0.8f, 0.305f, 0.6f, 0.5f};
  const std::vector<float> v{0.3f, 0.8f, 0.305f, 0.2f, 0.5f};
  std::vector<int32_t> parts(3 * 31, 0);
  const int32_t ranges[3][3] = {{1, 2, 1}, {3, 4, 1}, {5, 5, 0}};
  for (int p = 0; p < 3; ++p) {
    parts[static_cast<std::size_t>(31 * p)] = ranges[p][0];
    parts[static_cast<std::size_t>(31 * p + 1)] = ranges[p][1];
    parts[static_cast<std::size_t>(31 * p + 10)] = ranges[p][2];
  }
  graphics_state g;
  begin_window_labels(g, 1);
  part_label_input in;
  in.caption = false;
  in.part_records = parts;
  in.part_count = 3;
  in.raster = fr.o;
  in.point_of = [&](int32_t n, float& x, float& y, float& depth) {
    x = u[static_cast<std::size_t>(n - 1)];
    y = v[static_cast<std::size_t>(n - 1)];
    depth = 0.5f;
    return true;
  };
  draw_part_labels(g, in);
  const window_label_store* store = current_window_labels(g);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->count, 2);
  EXPECT_EQ(window_label_text(g, 1), "1");
  EXPECT_EQ(window_label_text(g, 2), "2");
}

}  // namespace hf::graphics::marked_item_pictures_test
