// Screen extents of the current part for centring: the projected nodes of
// the shown faces and taken edges (masks, gate, quadratic step), the
// reduced lattice of the computational window, the finished parts'
// outlines and the four-node records.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/view/depth_ranges.h"
#include "graphics/view/picture_extents.h"
#include "graphics/view/view_projection.h"
#include "view/part_region_fixture.h"

namespace hf::graphics {
namespace {

// Bit sets of one word a column, bits counted from the top of the word.
struct mask_bits {
  std::vector<int32_t> face = std::vector<int32_t>(6, 0);
  std::vector<int32_t> edge = std::vector<int32_t>(3, 0);
  static void set(std::vector<int32_t>& w, int32_t column, int64_t b, bool on) {
    auto& word = w[static_cast<std::size_t>(column - 1)];
    const uint32_t bit = 1u << (31 - b);
    word = static_cast<int32_t>(on ? static_cast<uint32_t>(word) | bit : static_cast<uint32_t>(word) & ~bit);
  }
  void take_all_edges() { edge.assign(3, -1); }
  region_masks masks() const { return {face, 1, edge, 1}; }
};

// Skewed projection of the fixture's nodes: x = I + 0.1 J, y = J + 0.1 K,
// depth K; set far to put one node behind the eye.
struct projected_part {
  std::vector<float> x, y, depth;
  explicit projected_part(const part_fixture& f) {
    for (std::size_t e = 0; e < f.a.size(); ++e) {
      x.push_back(f.a[e] + 0.1f * f.b[e]);
      y.push_back(f.b[e] + 0.1f * f.c[e]);
      depth.push_back(f.c[e]);
    }
  }
  part_screen_nodes nodes() const { return {x, y, depth}; }
};

void expect_screen_box(const screen_box& b, float xmin, float ymin, float xmax, float ymax) {
  EXPECT_FLOAT_EQ(b.xmin, xmin);
  EXPECT_FLOAT_EQ(b.ymin, ymin);
  EXPECT_FLOAT_EQ(b.xmax, xmax);
  EXPECT_FLOAT_EQ(b.ymax, ymax);
}

TEST(PartScreenExtent, ShownFacesAndTakenEdges) {
  part_fixture f({1, 3}, {1, 3}, {1, 3});
  const projected_part p(f);
  mask_bits m;
  screen_box box;
  screen_extent_of_part(f.region(), p.nodes(), m.masks(), 1, box);
  expect_screen_box(box, 1.1f, 1.1f, 3.3f, 3.3f);  // the six faces, no edge taken

  // Not shown: nothing; the lattice of the same part is still measured.
  screen_box hidden;
  screen_extent_of_part(f.region(), p.nodes(), m.masks(), 0, hidden);
  EXPECT_TRUE(hidden.is_empty());

  // Every face masked but the k = 1 face; the far node of it behind the eye.
  for (int32_t d = 1; d <= 3; ++d) {
    for (int b = 0; b < 2; ++b) mask_bits::set(m.face, d, b, true);
  }
  mask_bits::set(m.face, 3, 0, false);
  projected_part q = p;
  q.depth[f.at(3, 3, 1)] = far_depth;
  box = {};
  screen_extent_of_part(f.region(), q.nodes(), m.masks(), 1, box);
  expect_screen_box(box, 1.1f, 1.1f, 3.2f, 3.1f);  // (3, 3, 1) left out: x up to (3, 2, 1), y up to (2, 3, 1)

  // Only the edges whose bit is set: the i-edge (j, k) = (2, 2) alone.
  for (int32_t d = 1; d <= 3; ++d) mask_bits::set(m.face, d, 0, true);
  const int64_t b = region_masks::edge_number(1, 1, 2, 2, {2, 2, 2});
  EXPECT_EQ(b, 3);
  mask_bits::set(m.edge, 1, b, true);
  box = {};
  screen_extent_of_part(f.region(), p.nodes(), m.masks(), 1, box);
  expect_screen_box(box, 1.3f, 3.3f, 3.3f, 3.3f);
}

TEST(PartScreenExtent, QuadraticStepAndAbsentIndices) {
  // Span 3 in quadratic order: nodes 1 and 3 along i, the far line 4 left out.
  part_fixture f({1, 4}, {1, 3}, {1, 3});
  const projected_part p(f);
  mask_bits m;
  for (int32_t d = 1; d <= 2; ++d) {
    for (int b = 0; b < 2; ++b) mask_bits::set(m.face, d, b, true);
  }
  mask_bits::set(m.face, 3, 1, true);  // the k = 1 face alone
  screen_box box;
  screen_extent_of_part(f.region(2), p.nodes(), m.masks(), 1, box);
  expect_screen_box(box, 1.1f, 1.1f, 3.3f, 3.1f);
  box = {};
  screen_extent_of_part(f.region(1), p.nodes(), m.masks(), 1, box);
  EXPECT_FLOAT_EQ(box.xmax, 4.3f);

  // A reduced index with no index line removes what needs it: the faces
  // I = 1 and I = 3 stay, the k-face across I = 2 goes.
  part_fixture g({1, 0, 3}, {1, 3}, {1, 3});
  g.a[g.at(2, 2, 1)] = 50;
  const projected_part pg(g);
  mask_bits all;
  all.take_all_edges();
  box = {};
  screen_extent_of_part(g.region(), pg.nodes(), all.masks(), 1, box);
  expect_screen_box(box, 1.1f, 1.1f, 3.3f, 3.3f);
}

TEST(PartScreenExtent, TwoDimensionalPart) {
  part_fixture f({1, 3}, {1, 3}, {-1});
  const projected_part p(f);
  mask_bits m;
  screen_box box;
  // No depths: a node far behind the eye still counts.
  projected_part q = p;
  q.depth.assign(q.depth.size(), far_depth);
  screen_extent_of_part_2d(f.region(), q.nodes(), m.masks(), 1, box);
  expect_screen_box(box, 1.1f, 1.1f, 3.3f, 3.1f);
  mask_bits::set(m.face, 3, 0, true);
  m.take_all_edges();
  f.a[f.at(3, 1, 1)] = 9;  // on the j = 1 edge
  const projected_part r(f);
  box = {};
  screen_extent_of_part_2d(f.region(), r.nodes(), m.masks(), 1, box);
  EXPECT_FLOAT_EQ(box.xmax, 9.1f);
}

TEST(IndexLatticeExtent, CornersOfFacesAndEndsOfEdges) {
  part_fixture f({1, 3}, {1, 3}, {1, 3});
  // The 2 x 2 x 2 lattice: x = i, y = j + 0.5 k, depth = 20 k (no far test).
  std::vector<float> x, y, z;
  for (int32_t k = 1; k <= 2; ++k)
    for (int32_t j = 1; j <= 2; ++j)
      for (int32_t i = 1; i <= 2; ++i) {
        x.push_back(static_cast<float>(i));
        y.push_back(j + 0.5f * k);
        z.push_back(20.0f * k * 1000.0f);
      }
  mask_bits m;
  run::extent_box box;
  index_lattice_extent(f.region(), x, y, z, m.masks(), box);
  EXPECT_EQ(box.min, (std::array<float, 3>{1, 1.5f, 20000}));
  EXPECT_EQ(box.max, (std::array<float, 3>{2, 3, 40000}));

  // Every face masked and no edge taken: nothing; then the k = 2 j-edge
  // (i, j) = (1, 1) alone, which ends at lattice points (1, 1, 2), (1, 2, 2).
  for (int32_t d = 1; d <= 3; ++d) m.face[static_cast<std::size_t>(d - 1)] = -1;
  box = {};
  index_lattice_extent(f.region(), x, y, z, m.masks(), box);
  EXPECT_EQ(box.min[0], run::huge_real);
  mask_bits::set(m.edge, 2, region_masks::edge_number(2, 1, 1, 2, {2, 2, 2}), true);
  index_lattice_extent(f.region(), x, y, z, m.masks(), box);
  EXPECT_EQ(box.min, (std::array<float, 3>{1, 2, 40000}));
  EXPECT_EQ(box.max, (std::array<float, 3>{1, 3, 40000}));

  // Two directions: the k-faces and the i- and j-edges of the plane k = 1.
  part_fixture plate({1, 3}, {1, 3}, {-1});
  screen_box flat;
  index_lattice_extent_2d(plate.region(), x, y, mask_bits{}.masks(), flat);
  expect_screen_box(flat, 1, 1.5f, 2, 2.5f);
}

TEST(PartOutlineExtent, WalksShownPartsByTheirBlocks) {
  // Model nodes 1 to 4 at x = 0.1 n, y = -0.1 n, z = 0; node 4 behind the eye.
  const std::vector<float> x{0.1f, 0.2f, 0.3f, 0.4f}, y{-0.1f, -0.2f, -0.3f, -0.4f}, z{0, 0, 0, 5};
  physical_view_state view;
  view.model_to_view_scale = 1.0f;
  view.zoom_factor = 2.0f;
  view.perspective_angle = 0.5f;  // the extent projects in parallel whatever the view
  physical_view_matrix matrix;
  rebuild_view_matrix(view, view.axis_scales, matrix);
  const auto display = [](std::initializer_list<int32_t> shown) {
    std::vector<int32_t> d(shown.size() * 31, 0);
    std::size_t p = 0;
    for (int32_t s : shown) d[p++ * 31 + 10] = s;
    return d;
  };
  struct row {
    const char* name;
    std::vector<int32_t> list, shown;
    float xmin, xmax;  // empty when xmin > xmax
  };
  const row rows[] = {
      {"every node of every polyline", {5, 1, 1, 2, 2, 3, 0}, display({1}), 0.7f, 1.1f},
      {"a node behind the eye or outside the table", {5, 2, 4, 9, 1, 1, 0}, display({1}), 0.7f, 0.7f},
      {"first block length 0", {0, 3, 2, 1, 2, 0}, display({1, 1}), 1, 0},
      {"hidden part passed over by its length", {3, 1, 3, 0, 3, 1, 2, 0, 0}, display({0, 1}), 0.9f, 0.9f},
      {"block running past the list", {3, 1, 1, 0, 9, 1, 2}, display({1, 1}), 0.7f, 0.7f},
      {"part beyond the display records", {3, 1, 1, 0, 3, 1, 3, 0, 0}, display({1}), 0.7f, 0.7f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    screen_box box;
    screen_extent_of_part_outlines(x, y, z, r.list, r.shown, view, matrix, box);
    if (r.xmin > r.xmax) {
      EXPECT_TRUE(box.is_empty());
    } else {
      EXPECT_FLOAT_EQ(box.xmin, r.xmin);
      EXPECT_FLOAT_EQ(box.xmax, r.xmax);
    }
  }
  // In two dimensions every node counts, behind the eye or not.
  screen_box flat;
  screen_extent_of_part_outlines_2d(x, y, std::vector<int32_t>{5, 3, 1, 4, 2, 0, 0}, display({1}), view, matrix, flat);
  EXPECT_FLOAT_EQ(flat.xmin, 0.7f);
  EXPECT_FLOAT_EQ(flat.xmax, 1.3f);
}

TEST(PartQuadExtent, FourNodesOfEachRecord) {
  const std::vector<float> x{1, 2, 3, 4, 5}, y{-1, -2, -3, -4, -5}, depth{0, 0, 0, 0, far_depth};
  const part_screen_nodes nodes{x, y, depth};
  const std::vector<int32_t> quads{1, 2, 3, 5, 4, 4, 6, 0};
  screen_box box;
  screen_extent_of_part_quads(nodes, quads, 1, box);
  expect_screen_box(box, 1, -3, 3, -1);  // node 5 behind the eye
  screen_extent_of_part_quads(nodes, quads, 9, box);  // the count bounded by the records
  expect_screen_box(box, 1, -4, 4, -1);  // numbers 6 and 0 lie outside
  screen_box flat;
  screen_extent_of_part_quads_2d(nodes, quads, 1, flat);
  expect_screen_box(flat, 1, -5, 5, -1);
  screen_box none;
  screen_extent_of_part_quads(nodes, quads, 0, none);
  EXPECT_TRUE(none.is_empty());
}

}  // namespace
}  // namespace hf::graphics

namespace hf::graphics {
namespace {

TEST(PartOutlineDepthRange, SegmentsMeetingTheWindow) {
  // Nodes n = 1 to 4 at x = 0.1 n, y = -0.1 n: screen u = 0.2 n + 0.5,
  // v = 0.5 - 0.2 n in parallel under zoom 2; node 3 lies on the eye plane.
  const std::vector<float> x{0.1f, 0.2f, 0.3f, 0.4f}, y{-0.1f, -0.2f, -0.3f, -0.4f}, z{0.25f, 0.5f, 1.5f, -1};
  physical_view_state view;
  view.model_to_view_scale = 1.0f;
  view.zoom_factor = 2.0f;
  view.perspective_angle = 0.0f;
  physical_view_matrix matrix;
  rebuild_view_matrix(view, view.axis_scales, matrix);
  std::vector<int32_t> two_parts(62, 0);
  two_parts[10] = 1;
  two_parts[41] = 1;
  struct row {
    const char* name;
    std::vector<int32_t> list;
    std::array<int32_t, 2> shown;
    screen_window window;
    float near, far;  // near > far: unchanged
  };
  const screen_window all{0, 2, -1, 1};
  const float u2 = project_point_to_screen(view, matrix, x[1], y[1], z[1], 0.0f, 2.0f).u;
  const screen_window touching{u2, 1, -1, 1}, beyond{std::nextafter(u2, 1.0f), 1, -1, 1};
  const row rows[] = {
      {"a segment adds both ends", {3, 2, 1, 2, 0}, {1, 1}, all, 0.25f, 0.5f},
      {"touching the window edge counts", {3, 2, 1, 2, 0}, {1, 1}, touching, 0.25f, 0.5f},
      {"beyond the window edge does not", {3, 2, 1, 2, 0}, {1, 1}, beyond, 1, 0},
      {"an end on the eye plane is left out", {3, 2, 2, 3, 0}, {1, 1}, all, 0.5f, 0.5f},
      {"a one-node polyline forms no segment", {4, 1, 1, 1, 2, 0}, {1, 1}, all, 1, 0},
      {"a hidden part keeps the walk aligned", {3, 2, 1, 2, 3, 2, 2, 4, 0}, {0, 1}, all, -1, 0.5f},
      {"a node outside the table is passed over", {4, 3, 1, 9, 4, 0}, {1, 1}, all, -1, 0.25f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int32_t> display = two_parts;
    display[10] = r.shown[0];
    display[41] = r.shown[1];
    depth_range range;
    depth_range_of_part_outlines(x, y, z, r.list, display, view, matrix, r.window, range);
    if (r.near > r.far) {
      EXPECT_EQ(range.minimum, huge_real);
      EXPECT_EQ(range.maximum, -huge_real);
    } else {
      EXPECT_FLOAT_EQ(range.minimum, r.near);
      EXPECT_FLOAT_EQ(range.maximum, r.far);
    }
  }
}

}  // namespace
}  // namespace hf::graphics
