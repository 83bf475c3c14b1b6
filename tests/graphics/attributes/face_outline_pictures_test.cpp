// Face outline pictures on a small skewed raster: the depth tolerance of a
// face, hidden outlines, back faces of solids against shells, the eye plane
// and the captions and warnings.
#include "graphics/attributes/face_outline_pictures.h"

#include <gtest/gtest.h>

#include "attribute_output_recorder.h"

namespace hf::graphics::face_outline_pictures_test {

using attribute_output_recorder::node_raster;
using attribute_output_recorder::recorder;

scan_end corner(float x, float y, float p) { return {x, y, p, 0, 0}; }

TEST(FaceOutlinePictures, DepthToleranceOfTheNearestAndFarthestCorners) {
  struct row {
    std::array<scan_end, 4> corners;
    int32_t tolerance;
  };
  const row rows[] = {
      // One depth: 25.
      {{corner(3, 4, 900), corner(20, 5, 900), corner(22, 19, 900), corner(4, 18, 900)}, 25},
      // Edge-on: 3 pixels and 600 apart, s = 2, 300 + 20.
      {{corner(10, 10, 100), corner(11, 10.5f, 400), corner(13, 11, 700), corner(12, 10.2f, 300)}, 320},
      // All corners in one pixel: s = 1, 50 + 20.
      {{corner(7.2f, 7.1f, 10), corner(7.4f, 7.3f, 60), corner(7.1f, 7.5f, 30), corner(7.3f, 7.2f, 20)}, 70},
      // Rows farther apart than columns decide.
      {{corner(5, 5, 0), corner(6, 25, 1000), corner(6, 6, 0), corner(5, 6, 0)}, 72},
  };
  for (const row& r : rows) EXPECT_EQ(picture_marks::face_outline_tolerance(r.corners), r.tolerance);
}

// A skewed quad of nodes 1-4 at depth 0.3: counter-clockwise on screen is
// turned away from the viewer, 1 4 3 2 faces it.
struct FaceOutlineFaces : ::testing::Test {
  node_raster r;
  std::vector<int32_t> items;
  recorder rec;
  label_cell_grid grid;
  void SetUp() override {
    r.node(0.2f, 0.25f, 0.3f);
    r.node(0.7f, 0.3f, 0.3f);
    r.node(0.75f, 0.8f, 0.3f);
    r.node(0.25f, 0.7f, 0.3f);
  }
  void draw(int32_t shells, int32_t beams, int32_t backplane = 0) {
    face_block_list faces{items, static_cast<int32_t>(items.size() / 5), shells, beams};
    picture_marks::draw_element_face_picture(rec.output(), r.frame(), grid, faces, "cap", " warning - none", backplane);
  }
};

TEST_F(FaceOutlineFaces, BackFacesOfSolidsAreLeftOutButShellsAreDrawn) {
  items = {11, 1, 2, 3, 4};  // turned away
  draw(0, 0);
  EXPECT_TRUE(rec.segments.empty());
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"cap"});
  draw(1, 0);  // the same record as a shell
  EXPECT_FALSE(rec.segments.empty());
  EXPECT_EQ(rec.text_strings().back(), "11");
  rec = {};
  grid.clear();
  draw(0, 0, 1);  // back-plane removal off
  EXPECT_FALSE(rec.segments.empty());
}

TEST_F(FaceOutlineFaces, OutlinesInTheMarkerColourLabelsInWhiteHiddenEdgesLeftOut) {
  items = {7, 1, 4, 3, 2};
  draw(0, 0);
  ASSERT_FALSE(rec.segments.empty());
  for (const auto& s : rec.segments) EXPECT_EQ(s.colour, 3);
  ASSERT_EQ(rec.texts.size(), 2u);
  EXPECT_EQ(rec.texts[1].text, "7");
  EXPECT_EQ(rec.texts[1].colour, 1);
  // Centred on the face centre (0.475, 0.5125).
  EXPECT_NEAR(rec.texts[1].x + 0.005f, 0.475f, 1e-5f);
  EXPECT_NEAR(rec.texts[1].y + 0.01f, 0.5125f, 1e-5f);
  const float whole = rec.drawn_length();
  // A nearer surface over the whole raster hides every edge beyond the tolerance.
  r.fill(0, 0, 63, 63, 900);
  rec = {};
  draw(0, 0);
  EXPECT_TRUE(rec.segments.empty());
  // One within the tolerance (300 + 25) does not.
  r.fill(0, 0, 63, 63, 320);
  rec = {};
  draw(0, 0);
  EXPECT_NEAR(rec.drawn_length(), whole, 0.05f * whole);
}

TEST_F(FaceOutlineFaces, FacesBehindTheEyeOrOutsideTheTablesAreSkipped) {
  r.node(0.5f, 0.5f, 1.5f);
  items = {1, 1, 2, 3, 5, /**/ 2, 1, 2, 3, 99, /**/ 3, 0, 1, 2, 3};
  draw(0, 0);
  EXPECT_TRUE(rec.segments.empty());
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"cap"});
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(FaceOutlineFaces, EmptyListsWarnAfterTheCaption) {
  items = {7, 1, 2, 3};  // shorter than one record
  draw(0, 0);
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"cap"});
  EXPECT_EQ(rec.messages, std::vector<std::string>{" warning - none"});
  EXPECT_TRUE(rec.segments.empty());
}

TEST(FaceOutlinePictures, HeatGenerationCaptionCarriesTheCurveInSixCharacters) {
  EXPECT_EQ(picture_marks::heat_generation_caption(7), "Hexforge display volumetric heat generation     7");
  EXPECT_EQ(picture_marks::heat_generation_caption(7).size(), 49u);
  EXPECT_EQ(picture_marks::heat_generation_caption(0), "Hexforge display volumetric heat generation");
}

TEST(FaceOutlinePictures, FreeFacesInRedWithoutLabelsSkippingUnknownNodes) {
  node_raster r;
  for (int k = 0; k < 4; ++k) r.node(0.3f + 0.1f * (k % 2) + 0.02f * k, 0.3f + 0.1f * (k / 2), 0.2f + 0.05f * k);
  const std::vector<int32_t> faces{1, 2, 4, 3, /**/ 1, 2, 4, 77};
  recorder rec;
  picture_marks::draw_brick_free_faces(rec.output(), r.frame(), faces, 2);
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"Hexforge view brick free faces"});
  ASSERT_FALSE(rec.segments.empty());
  for (const auto& s : rec.segments) EXPECT_EQ(s.colour, 2);
  // A count beyond the list reads only the list.
  recorder more;
  picture_marks::draw_brick_free_faces(more.output(), r.frame(), faces, 1000);
  EXPECT_EQ(more.segments.size(), rec.segments.size());
}

}  // namespace hf::graphics::face_outline_pictures_test
