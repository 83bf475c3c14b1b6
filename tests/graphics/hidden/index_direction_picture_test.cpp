// The index-direction picture on small rasters: the colours of the index
// directions, solid and dashed edges, back faces, the eye-plane limit,
// hidden materials, line elements, a near face over a far one, and labels
// on a 10 x 10 raster with exactly sized buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/hidden/index_direction_picture.h"

namespace hf::graphics::index_direction_picture_test {

struct coloured_segment {
  float u1, v1, u2, v2;
  int32_t colour;
};

struct pixel_node {
  float x, y, depth;
};

// Nodes placed in pixels of a w x h raster, faces of material 1 and part 1
// (both shown), and pens that record segments and texts with their colour.
struct picture_fixture {
  int32_t w, h;
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  std::vector<float> x, y, z;
  std::vector<int32_t> index, faces, records{0};
  std::vector<int32_t> materials = std::vector<int32_t>(10, 0), parts = std::vector<int32_t>(31, 0);
  std::vector<uint32_t> outline;
  label_cell_grid grid;
  int32_t colour = 0;
  std::vector<coloured_segment> drawn;
  std::vector<std::string> texts;
  index_direction_pen pen;
  index_direction_input in;

  picture_fixture(int32_t width, int32_t height, std::vector<pixel_node> nodes)
      : w(width), h(height), depth(static_cast<std::size_t>(width * height)),
        mask(static_cast<std::size_t>((width * height + 31) / 32)), outline(mask.size()) {
    d = display_raster{depth, mask, w, h, w};
    materials[4] = 1;
    parts[10] = 1;
    for (const pixel_node& n : nodes) {
      x.push_back(n.x / static_cast<float>(w));
      y.push_back(1.0f - n.y / static_cast<float>(h));
      z.push_back(n.depth);
      index.push_back(static_cast<int32_t>(x.size()));
    }
    const auto record = [this](float a, float b, float c, float e) { drawn.push_back({a, b, c, e, colour}); };
    pen.lines.line = record;
    pen.lines.clipped = record;
    pen.text.colour = [this](int32_t c) { colour = c; };
    pen.text.character_size = [](float& cw, float& ch) {
      cw = 1.0f / 512.0f;
      ch = 0.0f;
    };
    pen.text.text = [this](float, float, std::string_view s) { texts.emplace_back(s); };
  }
  // A face record of material 1, part 1, direction code and the line flags of edges 1-4.
  void face(std::array<int32_t, 4> n, int32_t code, std::array<int32_t, 4> flags = {1, 1, 1, 1}) {
    int32_t packed = 1 | (1 << 12) | (code << 24);
    for (int32_t k = 0; k < 4; ++k) packed |= flags[static_cast<std::size_t>(k)] << (27 + k);
    faces.insert(faces.end(), {n[0], n[1], n[2], n[3], packed, 0});
  }
  void run(int32_t faces_3d, int32_t faces_2d, int32_t two_sided = 0, int32_t labels = 0) {
    in.faces = faces;
    in.entries = static_cast<int32_t>(faces.size() / 6);
    in.faces_3d = faces_3d;
    in.faces_2d = faces_2d;
    in.material_headers = materials;
    in.nodes = {x, y, z, index, parts, records, 0.0f, 1.0f, 32762};
    in.labels = labels;
    in.two_sided_faces = two_sided;
    draw_index_direction_picture(in, d, grid, outline, pen);
  }
  std::vector<int32_t> colours() const {
    std::vector<int32_t> c;
    for (const auto& s : drawn)
      if (c.empty() || c.back() != s.colour) c.push_back(s.colour);
    return c;
  }
  bool any_depth() const { return std::any_of(depth.begin(), depth.end(), [](int16_t v) { return v != 0; }); }
};

// A skewed square of four nodes, clockwise on the screen (rows downward).
const std::vector<pixel_node> square{{4.2f, 3.6f, 400}, {17.4f, 5.1f, 500}, {16.3f, 18.2f, 600}, {3.1f, 16.7f, 500}};

TEST(IndexDirectionPicture, EdgesTakeTheColoursOfTheirDirections) {
  // Colours of edges 1, 3 and of edges 2, 4 by direction code.
  const std::vector<std::array<int32_t, 2>> expected{{7, 3}, {7, 2}, {2, 7}, {3, 2}, {2, 3}, {3, 7}, {7, 3}, {7, 3}};
  for (int32_t code = 0; code < 8; ++code) {
    picture_fixture f(22, 22, square);
    f.face({1, 2, 3, 4}, code);
    f.run(0, 1);
    ASSERT_EQ(f.drawn.size(), 4u) << code;  // every edge solid and whole
    EXPECT_EQ(f.colours(), (std::vector<int32_t>{expected[static_cast<std::size_t>(code)][0],
                                                 expected[static_cast<std::size_t>(code)][1]}))
        << code;
  }
}

TEST(IndexDirectionPicture, EdgesWithoutTheirLineFlagAreDashed) {
  picture_fixture solid(22, 22, square), dashed(22, 22, square);
  solid.face({1, 2, 3, 4}, 5);
  dashed.face({1, 2, 3, 4}, 5, {1, 1, 1, 0});
  solid.run(0, 1);
  dashed.run(0, 1);
  EXPECT_EQ(solid.drawn.size(), 4u);
  // Edge 4 falls into dashes of 0.006 in picture units along (u, v, depth).
  EXPECT_GT(dashed.drawn.size(), 6u);
}

TEST(IndexDirectionPicture, WhatIsFilledAndDrawnByFaceKind) {
  struct kind_case {
    std::string name;
    bool reversed;           // corners given counter-clockwise on the screen (rows downward)
    int32_t faces_3d, two_sided;
    float corner_depth;      // depth of corner 1
    bool hidden_material;
    bool filled, drawn;
  };
  const std::vector<kind_case> cases{
      {"solid face toward the viewer", true, 1, 0, 400, false, true, true},
      {"solid face turned away", false, 1, 0, 400, false, false, false},
      {"turned away, two-sided", false, 1, 1, 400, false, true, true},
      {"shell face turned away", false, 0, 0, 400, false, true, true},
      {"corner at the eye-plane limit", true, 1, 0, 32762, false, true, false},
      {"corner beyond it", true, 1, 0, 32763, false, false, false},
      {"hidden material", true, 1, 0, 400, true, false, false},
  };
  for (const kind_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<pixel_node> nodes = square;
    nodes[0].depth = c.corner_depth;
    picture_fixture f(22, 22, nodes);
    if (c.hidden_material) f.materials[4] = 0;
    f.face(c.reversed ? std::array<int32_t, 4>{1, 4, 3, 2} : std::array<int32_t, 4>{1, 2, 3, 4}, 0);
    f.run(c.faces_3d, 1, c.two_sided);
    EXPECT_EQ(f.any_depth(), c.filled);
    EXPECT_EQ(!f.drawn.empty(), c.drawn);
  }
}

TEST(IndexDirectionPicture, ANearFaceHidesTheEdgesBehindIt) {
  std::vector<pixel_node> nodes = square;
  for (const pixel_node& n : square) nodes.push_back({n.x + 6.3f, n.y + 5.7f, n.depth + 2000});
  picture_fixture f(30, 30, nodes);
  f.face({1, 2, 3, 4}, 0);
  f.face({5, 6, 7, 8}, 0);
  f.run(0, 2);
  // Sample every drawn piece: none passes more than a pixel inside the near face.
  const auto inside = [&](float px, float py) {
    for (std::size_t c = 0; c < 4; ++c) {
      const pixel_node a = nodes[4 + c], b = nodes[4 + (c + 1) % 4];
      const float ex = b.x - a.x, ey = b.y - a.y;
      if ((ex * (py - a.y) - ey * (px - a.x)) / std::hypot(ex, ey) < 1.0f) return false;
    }
    return true;
  };
  float total = 0;
  for (const coloured_segment& s : f.drawn) {
    total += std::hypot((s.u2 - s.u1) * 30, (s.v2 - s.v1) * 30);
    for (int n = 0; n <= 10; ++n) {
      const float t = static_cast<float>(n) / 10.0f;
      EXPECT_FALSE(inside((s.u1 + t * (s.u2 - s.u1)) * 30, (1 - (s.v1 + t * (s.v2 - s.v1))) * 30));
    }
  }
  // Both outlines are about 52.6 pixels long; about 13 of the far one lie under the near face.
  EXPECT_GT(total, 2 * 52.6f - 16.0f);
  EXPECT_LT(total, 2 * 52.6f - 10.0f);
}

TEST(IndexDirectionPicture, ConcaveFacesGoToTheConcaveFillsAndTrianglesToTheConvexPath) {
  // Corner 3 lies inside the triangle of the other three.
  const std::vector<pixel_node> dart{{3.3f, 2.4f, 500}, {12.6f, 3.1f, 500}, {7.2f, 5.3f, 500}, {4.1f, 10.2f, 500}};
  // The dart as the family fills it alone, its corners placed as the picture places them.
  std::vector<int16_t> ref_depth(16 * 14);
  std::vector<uint32_t> ref_mask((16 * 14 + 31) / 32);
  display_raster ref{ref_depth, ref_mask, 16, 14, 16};
  quad_fill_setup ref_fill;
  for (std::size_t k = 0; k < 4; ++k) {
    ref_fill.q.x[k] = dart[k].x / 16.0f * 16.0f;
    ref_fill.q.y[k] = (1.0f - (1.0f - dart[k].y / 14.0f)) * 14.0f;
    ref_fill.q.z[k] = dart[k].depth;
  }
  ASSERT_EQ(fill_quad_family(ref_fill, ref, 32762), quad_fill_outcome::filled);
  const int64_t ref_count = std::count_if(ref_depth.begin(), ref_depth.end(), [](int16_t v) { return v != 0; });
  ASSERT_GT(ref_count, 0);
  struct concave_case {
    std::array<int32_t, 4> nodes;
    bool concave;
  };
  for (const concave_case& c : std::vector<concave_case>{{{1, 2, 3, 4}, true}, {{1, 2, 4, 4}, false}}) {
    picture_fixture f(16, 14, dart);
    f.face(c.nodes, 0);
    f.run(0, 1);
    // Filled pixels have their mask bit cleared; the outline written after sets it again.
    int32_t cleared = 0;
    for (int32_t p = 0; p < 16 * 14; ++p) {
      const auto at = static_cast<std::size_t>(p);
      if (f.depth[at] == 0 || pixel_mask_set(f.d, p % 16, p / 16)) continue;
      ++cleared;
      if (c.concave) {
        EXPECT_EQ(f.depth[at], ref_depth[at]) << p;
      }
    }
    EXPECT_GT(cleared, 0) << c.nodes[3];
    if (c.concave) {
      EXPECT_LE(cleared, ref_count);
    }
  }
}

TEST(IndexDirectionPicture, AMaskShorterThanTheRasterGetsNothingDrawn) {
  picture_fixture f(22, 22, square);
  f.face({1, 4, 3, 2}, 0);
  f.d.mask = f.d.mask.first(f.d.mask.size() - 1);
  f.run(0, 1);
  EXPECT_FALSE(f.any_depth());
  EXPECT_TRUE(f.drawn.empty());
}

TEST(IndexDirectionPicture, LineElementsAreDrawnWhiteAndMarkTheirEnds) {
  picture_fixture f(22, 22, {{3.5f, 6.5f, 300}, {18.5f, 12.5f, 300}});
  f.faces.insert(f.faces.end(), {1, 2, 0, 0, 1 | (1 << 12), 0});
  f.run(0, 0);
  ASSERT_EQ(f.drawn.size(), 1u);
  EXPECT_EQ(f.drawn[0].colour, index_colour_line);
  EXPECT_EQ(f.depth[6 * 22 + 3], 300);
  EXPECT_EQ(f.depth[12 * 22 + 18], 300);
}

TEST(IndexDirectionPicture, LabelsOnATenByTenRasterStayInTheirBuffers) {
  // The raster's buffers and the outline array are exactly sized views of
  // larger stores whose tails must stay untouched; the labels use the grid
  // of their own.
  constexpr uint32_t guard = 0xA5A5A5A5u;
  std::vector<int16_t> depth_store(100 + 16, 0x5a5a);
  std::vector<uint32_t> mask_store(4 + 4, guard), outline_store(4 + 4, guard);
  std::fill_n(depth_store.begin(), 100, int16_t{0});
  picture_fixture f(10, 10, {{2.5f, 7.5f, 1000}, {7.5f, 7.5f, 1000}, {2.2f, 2.4f, 800}, {8.1f, 3.0f, 900},
                             {7.6f, 8.9f, 700}, {1.9f, 8.6f, 800}});
  f.d = display_raster{std::span<int16_t>(depth_store.data(), 100), std::span<uint32_t>(mask_store.data(), 4), 10, 10,
                       10};
  f.face({3, 4, 5, 6}, 3);
  f.faces.insert(f.faces.end(), {1, 2, 0, 0, 1 | (1 << 12), 0});
  // Three records: both line ends and a face corner, with indices of eight digits.
  for (int32_t n : {1, 2, 3}) f.records.insert(f.records.end(), {1, 12345678, 87654321, 11111111 * n, n});
  f.records[0] = 3;
  for (const int32_t ijk2 : {0, 1}) {
    f.drawn.clear();
    f.texts.clear();
    f.in.with_part = ijk2;
    f.in.faces = f.faces;
    f.in.entries = 2;
    f.in.faces_3d = 0;
    f.in.faces_2d = 1;
    f.in.material_headers = f.materials;
    f.in.nodes = {f.x, f.y, f.z, f.index, f.parts, f.records, 0.0f, 1.0f, 32762};
    f.in.labels = 1;
    draw_index_direction_picture(f.in, f.d, f.grid, std::span<uint32_t>(outline_store.data(), 4), f.pen);
    EXPECT_TRUE(std::all_of(depth_store.begin() + 100, depth_store.end(), [](int16_t v) { return v == 0x5a5a; }));
    EXPECT_TRUE(std::all_of(mask_store.begin() + 4, mask_store.end(), [&](uint32_t v) { return v == guard; }));
    EXPECT_TRUE(std::all_of(outline_store.begin(), outline_store.begin() + 4, [](uint32_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(outline_store.begin() + 4, outline_store.end(), [&](uint32_t v) { return v == guard; }));
    // The first line end (column 2, row 7) is labelled in full: four texts
    // of 26 or 28 characters, its box taken in the grid right of the node.
    ASSERT_GE(f.texts.size(), 4u);
    EXPECT_EQ(f.texts[3].size(), ijk2 ? 28u : 26u);
    EXPECT_EQ(f.texts[3].substr(f.texts[3].size() - 8), "11111111");
    EXPECT_TRUE(f.grid.taken(6, 3));
    EXPECT_TRUE(f.grid.taken(4, 2 + static_cast<int32_t>(f.texts[3].size())));
  }
}

}  // namespace hf::graphics::index_direction_picture_test
