// The points of a block face as both writers read them, and the layout of
// the blocks' vertices they are read through.
#include "io/cfd/joining/face_points.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "io/cfd/joining/block_layout.h"

namespace hf::io {
namespace {

TEST(FacePoints, FacesAreWalkedFirstVaryingDirectionFastest) {
  // A block of 3 x 4 x 2 vertices; each point tells its vertex's place.
  const block_size block{3, 4, 2};
  const auto place = [](int64_t v) { return std::array<float, 3>{static_cast<float>(v), 0.0f, 0.0f}; };
  struct face_case {
    std::string what;
    face_range range;
    int32_t na = 0, nb = 0;
    std::vector<float> places;  // empty: no face
  };
  const std::vector<face_case> cases{
      {"fixed in i: j fastest, then k", {2, 2, 1, 3, 1, 2}, 3, 2, {1, 4, 7, 13, 16, 19}},
      {"fixed in j: i fastest, then k", {1, 3, 4, 4, 1, 2}, 3, 2, {9, 10, 11, 21, 22, 23}},
      {"fixed in k: i fastest, then j", {1, 2, 2, 3, 2, 2}, 2, 2, {15, 16, 18, 19}},
      {"a line is no face", {1, 3, 2, 2, 2, 2}, 0, 0, {}},
      {"a box is no face", {1, 2, 1, 2, 1, 2}, 0, 0, {}},
  };
  for (const face_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<face_points> f = read_face_points(block, c.range, place);
    ASSERT_EQ(f.has_value(), !c.places.empty());
    if (!f) continue;
    EXPECT_EQ(f->na, c.na);
    EXPECT_EQ(f->nb, c.nb);
    std::vector<float> places;
    for (const auto& p : f->points) places.push_back(p[0]);
    EXPECT_EQ(places, c.places);
  }
}

TEST(FacePoints, BlocksWithoutVerticesTakeNoPlaceInTheLayout) {
  const block_layout layout = block_layout::of(std::vector<block_size>{{2, 2, 2}, {0, 5, 5}, {3, 1, 2}});
  EXPECT_EQ(layout.starts, (std::vector<std::size_t>{0, 8, 8, 14}));
  EXPECT_EQ(layout.vertices(), 14u);
  EXPECT_EQ(layout.count(2), 0u);
  // Vertex (2, 1, 2) of block 3: after the 8 of block 1, one along i and a
  // row of 3 along k.
  EXPECT_EQ(layout.vertex(3, 2, 1, 2), 12);
}

}  // namespace
}  // namespace hf::io
