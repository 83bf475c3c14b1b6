// Picture extents: the part-phase walk over faces, edges and corners (its
// step, its breaks and its coordinate kinds), the surface filter, the
// finished and the shown parts, and the exploded records.
#include "graphics/view/picture_extents.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"
#include "view/part_region_fixture.h"

namespace hf::graphics {
namespace {

int32_t bits(float v) { return std::bit_cast<int32_t>(v); }

void expect_box(const run::extent_box& b, std::array<float, 3> lo, std::array<float, 3> hi) {
  for (std::size_t d = 0; d < 3; ++d) {
    EXPECT_FLOAT_EQ(b.min[d], lo[d]) << d;
    EXPECT_FLOAT_EQ(b.max[d], hi[d]) << d;
  }
}
bool empty(const run::extent_box& b) { return b.min[0] == run::huge_real && b.max[0] == -run::huge_real; }

// Parts with a box each (part p: p .. p + 1 on every axis), shown by flag.
struct part_records {
  std::vector<int32_t> ranges, values;
  explicit part_records(std::initializer_list<int32_t> shown) {
    ranges.assign(shown.size() * run::part_range_words, 0);
    values.assign(shown.size() * run::part_value_words, 0);
    int32_t p = 0;
    for (int32_t s : shown) {
      ranges[static_cast<std::size_t>(p * run::part_range_words + run::part_display_word - 1)] = s;
      for (int a = 0; a < 3; ++a) {
        values[static_cast<std::size_t>(p * run::part_value_words + a)] = bits(static_cast<float>(p + 1));
        values[static_cast<std::size_t>(p * run::part_value_words + 3 + a)] = bits(static_cast<float>(p + 2));
      }
      ++p;
    }
  }
};

TEST(PartExtent, ShownItemsOfTheBlock) {
  part_fixture f({1, 3}, {1, 3}, {1, 3});
  run::extent_box box;
  compute_part_extent(f.region(), {f.a, f.b, f.c}, {}, box);
  expect_box(box, {1, 1, 1}, {3, 3, 3});

  // Faces alone: only their interior nodes, here the middle of each face.
  f.items.edges = f.items.corners = false;
  compute_part_extent(f.region(), {f.a, f.b, f.c}, {}, box);
  expect_box(box, {1, 1, 1}, {3, 3, 3});
  f.a[f.at(1, 2, 2)] = -50;  // the middle of face I = 1
  compute_part_extent(f.region(), {f.a, f.b, f.c}, {}, box);
  EXPECT_FLOAT_EQ(box.min[0], -50);
}

TEST(PartExtent, OneElementFacesAndQuadraticStep) {
  part_fixture one({1, 2}, {1, 2}, {1, 2});
  one.items.edges = one.items.corners = false;
  run::extent_box box;
  compute_part_extent(one.region(), {one.a, one.b, one.c}, {}, box);
  EXPECT_TRUE(empty(box));

  // Quadratic: lines 1 and 5, interior nodes 3 only; node 2 and 4 are skipped.
  part_fixture q({1, 5}, {1, 5}, {1, 5});
  q.items.edges = q.items.corners = false;
  q.b[q.at(1, 2, 3)] = 100;
  q.b[q.at(1, 3, 3)] = 7;
  compute_part_extent(q.region(2), {q.a, q.b, q.c}, {}, box);
  EXPECT_FLOAT_EQ(box.max[1], 7);
  compute_part_extent(q.region(1), {q.a, q.b, q.c}, {}, box);
  EXPECT_FLOAT_EQ(box.max[1], 100);
}

TEST(PartExtent, BreaksHiddenPartAndEarlierParts) {
  // Reduced i index 2 has no index line: nothing touching it counts.
  part_fixture f({1, 0, 3}, {1, 3}, {1, 3});
  f.a[f.at(3, 1, 1)] = 30;
  run::extent_box box;
  compute_part_extent(f.region(), {f.a, f.b, f.c}, {}, box);
  EXPECT_FLOAT_EQ(box.max[0], 30);  // the corners at I = 3 still count
  f.items.corners = false;
  f.a[f.at(3, 2, 2)] = 40;  // middle of face I = 3
  compute_part_extent(f.region(), {f.a, f.b, f.c}, {}, box);
  EXPECT_FLOAT_EQ(box.max[0], 40);
  f.a[f.at(2, 2, 1)] = 99;  // middle of k-face between reduced i 2 and 3: skipped
  compute_part_extent(f.region(), {f.a, f.b, f.c}, {}, box);
  EXPECT_FLOAT_EQ(box.max[0], 40);

  // Hidden current part: only the finished, shown parts (1 .. current - 1).
  part_records parts({1, 0, 1});
  extent_items items;
  items.part_ranges = parts.ranges;
  items.part_values = parts.values;
  items.current_part = 3;
  part_extent_nodes hidden{f.a, f.b, f.c, 1, 0};
  compute_part_extent(f.region(), hidden, items, box);
  expect_box(box, {1, 1, 1}, {2, 2, 2});
  // The merge phase counts every shown part up to the current one.
  compute_merge_view_extent(items, box);
  expect_box(box, {1, 1, 1}, {4, 4, 4});
}

TEST(PartExtent, CoordinateKindsAndTwoDimensions) {
  part_fixture f({1}, {1}, {1});
  f.a = {2};
  f.b = {90};
  f.c = {0};
  run::extent_box box;
  compute_part_extent(f.region(), {f.a, f.b, f.c, 3}, {}, box);
  EXPECT_NEAR(box.max[0], 0, 1e-6);
  EXPECT_NEAR(box.max[1], 2, 1e-6);
  EXPECT_NEAR(box.max[2], 0, 1e-6);
  f.b = {0};
  f.c = {90};
  compute_part_extent(f.region(), {f.a, f.b, f.c, 3}, {}, box);
  EXPECT_NEAR(box.max[0], 0, 1e-6);
  EXPECT_NEAR(box.max[2], 2, 1e-6);

  // A plate: x and y from the k = 1 plane, z as the caller left it.
  part_fixture plate({1, 3}, {1, 3}, {-1});
  box.min[2] = -7;
  box.max[2] = 7;
  compute_part_extent_2d(plate.region(), {plate.a, plate.b, {}, 1}, box);
  EXPECT_FLOAT_EQ(box.min[0], 1);
  EXPECT_FLOAT_EQ(box.max[1], 3);
  EXPECT_FLOAT_EQ(box.min[2], -7);
  EXPECT_FLOAT_EQ(box.max[2], 7);
}

TEST(PictureExtent, SurfacesAndCurves) {
  // Surfaces: type 5 shown, type 9 shown, type 5 hidden; each has a box.
  std::vector<int32_t> table{5, 1, 0, 0, -1, 9, 1, 10, 0, -1, 5, 0, 20, 0, -1};
  std::vector<int32_t> index(30, 0);
  for (int s = 0; s < 3; ++s) {
    const float lo = static_cast<float>(-10 * (s + 1)), hi = static_cast<float>(10 * (s + 1));
    for (int a = 0; a < 3; ++a) {
      index[static_cast<std::size_t>(10 * s + 2 + 2 * a)] = bits(lo);
      index[static_cast<std::size_t>(10 * s + 3 + 2 * a)] = bits(hi);
    }
  }
  std::vector<int32_t> curves(26, 0);
  curves[4] = 1;
  for (int a = 0; a < 3; ++a) {
    curves[static_cast<std::size_t>(7 + 2 * a)] = bits(0);
    curves[static_cast<std::size_t>(8 + 2 * a)] = bits(a == 2 ? 50.0f : 1.0f);
  }
  extent_items items;
  items.surface_table = table;
  items.surface_index = index;
  items.curve_records = curves;
  run::extent_box box;
  compute_merge_view_extent(items, box);
  expect_box(box, {-10, -10, -10}, {10, 10, 50});
  int32_t sets = 0;
  items.extend_by_point_sets = [&](run::extent_box&) { ++sets; };
  part_fixture f({1}, {1}, {1});
  compute_part_extent(f.region(), {f.a, f.b, f.c, 1, 0}, items, box);
  expect_box(box, {-10, -10, -10}, {10, 10, 50});
  EXPECT_EQ(sets, 1);
}

TEST(PictureExtent, ExplodedRecords) {
  part_records parts({1, 0});
  for (int a = 0; a < 3; ++a) parts.values[static_cast<std::size_t>(run::part_explode_word - 1 + a)] = bits(1.0f);
  std::vector<int32_t> materials(run::material_property_words, 0);
  materials[run::material_explode_word - 1] = bits(2.0f);
  std::vector<float> x{0, 1, 1, 0, 5}, y{0, 0, 1, 1, 5}, z{0, 0, 0, 0, 5};
  // A face of part 1, a line of part 2 (hidden) to node 5, a face naming node 9.
  std::vector<int32_t> faces{1, 2, 3, 4, merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}), 0,
                             1, 2, 3, 9, merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}), 0,
                             4, 5, 0, 0, merge::pack_face_word(1, 2, 0, {0, 0, 0, 0}), 0};
  exploded_extent_tables t{x, y, z, faces, 3, 2, {}, 0, materials, 0.0f};
  extent_items items;
  items.part_ranges = parts.ranges;
  items.part_values = parts.values;
  run::extent_box box;
  compute_exploded_view_extent(t, items, box);
  expect_box(box, {0, 0, 0}, {1, 1, 0});
  t.explode_scale = 1.0f;
  compute_exploded_view_extent(t, items, box);
  expect_box(box, {3, 1, 1}, {4, 2, 1});
}

}  // namespace
}  // namespace hf::graphics
