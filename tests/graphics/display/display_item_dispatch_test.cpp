// The item dispatch of the display picture: which operation runs, the code
// it is told, the marked points projected and what it receives.
#include "graphics/display/display_item_dispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/view/view_projection.h"

namespace hf::graphics::display_item_dispatch_test {

// The points are copied out as values, so the checks can read them after the hook has returned
// without relying on the call's own view of them.
struct recorded_call {
  display_item_operation operation;
  display_item_call call;
  std::vector<float> points;
};

// The model points are passed on as a span, so the caller's floats must outlive the returned
// words. The located numbers keep their defaults; a test that needs them sets them afterwards.
display_item_words words_of(int32_t item, int32_t marked_element = 0, std::array<int32_t, 3> print_blocks = {},
                            std::span<const float> model = {}) {
  display_item_words w;
  w.item = item;
  w.marked_element = marked_element;
  w.print_block_words = print_blocks;
  w.marked_model_points = model;
  return w;
}

// Runs one dispatch with a hook that appends each call to the list, so the list's length tells how
// many operations ran. The raster and the scaling are locals of this function: once it returns,
// their pointers in the recorded calls may only be compared with null, not followed.
std::vector<recorded_call> dispatch_item(const display_item_words& w, bool& has_picture) {
  std::vector<recorded_call> calls;
  const display_item_hook hook = [&calls](display_item_operation op, const display_item_call& c) {
    calls.push_back({op, c, {c.marked_points.begin(), c.marked_points.end()}});
  };
  const physical_view_state view;
  const physical_view_matrix matrix;
  const display_raster raster;
  const raster_depth_scaling scaling;
  has_picture = dispatch_display_item(hook, w, view, matrix, &raster, &scaling, nullptr);
  return calls;
}

TEST(DisplayItemDispatch, TellsTheCodeOfEachItem) {
  struct told_case {
    int32_t item;
    display_item_operation operation;
    int32_t told;
  };
  // The told code does not follow the item's order: items 24, 25 and 26 are told 3, 2 and 1, while
  // 30 and 32 are told 1 and 2.
  const told_case cases[] = {
      {24, display_item_operation::element_numbers, 3}, {25, display_item_operation::element_numbers, 2},
      {26, display_item_operation::element_numbers, 1}, {30, display_item_operation::quadratic_element_numbers, 1},
      {32, display_item_operation::quadratic_element_numbers, 2}, {34, display_item_operation::materials, 1},
      {35, display_item_operation::materials, 2}, {55, display_item_operation::inlets_outlets, 1},
      {62, display_item_operation::inlets_outlets, 2}, {41, display_item_operation::marked_elements, 3},
      {43, display_item_operation::marked_elements, 2}, {44, display_item_operation::marked_elements, 1},
      {45, display_item_operation::marked_elements, 5}, {52, display_item_operation::marked_elements, 6},
      {15, display_item_operation::nodal_loads, 0}, {63, display_item_operation::thermal_boundaries, 0},
  };
  for (const told_case& c : cases) {
    // Starts false, so a true result can only come from the dispatch.
    bool has = false;
    const auto calls = dispatch_item(words_of(c.item), has);
    ASSERT_TRUE(has) << c.item;
    ASSERT_EQ(calls.size(), 1u) << c.item;
    EXPECT_EQ(calls[0].operation, c.operation) << c.item;
    EXPECT_EQ(calls[0].call.told, c.told) << c.item;
    EXPECT_EQ(calls[0].call.item, c.item);
  }
}

TEST(DisplayItemDispatch, ProjectsTheMarkedPointsOfTheLocatedItem) {
  // Sixty floats are 20 points, as many as item 52 takes, the largest case here. The values rise
  // from -2.0 by 0.1, so no two coordinates agree and a wrong offset changes the result.
  std::vector<float> model(60);
  for (std::size_t k = 0; k < model.size(); ++k) model[k] = 0.1f * static_cast<float>(k) - 2.0f;
  struct points_case {
    int32_t item;
    std::size_t points;
    int32_t number;
  };
  // The number tells which word the item reads: 7 is the marked element, 9 the located node, 11
  // the located 2d and 13 the located 1d. Item 1 reports 0 although an element is marked.
  const points_case cases[] = {{41, 8, 7}, {43, 4, 11}, {44, 2, 13}, {45, 8, 7}, {52, 20, 7}, {42, 1, 9}, {1, 0, 0}};
  for (const points_case& c : cases) {
    display_item_words w = words_of(c.item, 7, {}, model);
    w.located_node = 9, w.located_2d = 11, w.located_1d = 13;
    bool has = false;
    const auto calls = dispatch_item(w, has);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].points.size(), 3 * c.points) << c.item;
    EXPECT_EQ(calls[0].call.element_number, c.number) << c.item;
    if (c.points > 0) {
      EXPECT_FALSE(calls[0].call.node_arrays) << c.item;
      EXPECT_EQ(calls[0].call.mode, 2) << c.item;
      // Default view and matrix, as in dispatch_item, so the projected floats can be compared
      // exactly.
      const physical_view_state view;
      const physical_view_matrix matrix;
      // The last point shows that the stride holds through the list: for item 41 it is point 7,
      // read from model floats 21 to 23.
      const std::size_t last = c.points - 1;
      const screen_point q = project_point_to_screen(view, matrix, model[3 * last], model[3 * last + 1],
                                                     model[3 * last + 2], view.perspective_angle, view.zoom_factor);
      EXPECT_EQ(calls[0].points[3 * last], q.u) << c.item;
      EXPECT_EQ(calls[0].points[3 * last + 2], q.depth) << c.item;
    }
  }
  // Fewer model points than the item projects: only those held.
  bool has = false;
  // Nine floats are three points, where item 52 would take 20.
  const auto calls = dispatch_item(words_of(52, 0, {}, std::span<const float>(model).first(9)), has);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].points.size(), 9u);
}

TEST(DisplayItemDispatch, PrintBlockWordsOfMomentumDepositionAreDerived) {
  bool has = false;
  // Item 67 ignores the words it is given: 4, 5, 6 become 0, 0, 0 for element 5 and 2, 0, 0 for
  // element 13.
  auto calls = dispatch_item(words_of(67, 5, {4, 5, 6}), has);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, display_item_operation::print_blocks);
  EXPECT_EQ(calls[0].call.print_block_words, (std::array<int32_t, 3>{0, 0, 0}));
  calls = dispatch_item(words_of(67, 13, {4, 5, 6}), has);
  EXPECT_EQ(calls[0].call.print_block_words, (std::array<int32_t, 3>{2, 0, 0}));
  // Item 19 with the same element is the contrast: its words pass through unchanged.
  calls = dispatch_item(words_of(19, 13, {4, 5, 6}), has);
  EXPECT_EQ(calls[0].call.print_block_words, (std::array<int32_t, 3>{4, 5, 6}));
  EXPECT_EQ(calls[0].call.element_number, 13);
}

TEST(DisplayItemDispatch, MergedNodesAndGluingsGetNoDepthBuffer) {
  bool has = false;
  for (const int32_t item : {33, 72}) {
    const auto calls = dispatch_item(words_of(item), has);
    ASSERT_EQ(calls.size(), 1u);
    // dispatch_item hands over a raster and a scaling for each item, so a null here is the
    // dispatch's own choice.
    EXPECT_EQ(calls[0].call.raster, nullptr) << item;
    EXPECT_EQ(calls[0].call.scaling, nullptr) << item;
    EXPECT_EQ(calls[0].call.mode, 2);
  }
  const auto merged = dispatch_item(words_of(33), has);
  EXPECT_TRUE(merged[0].call.node_arrays);
  EXPECT_FALSE(merged[0].call.node_depths);
  // An ordinary item shows that the buffers do arrive when they are not withheld.
  const auto other = dispatch_item(words_of(23), has);
  EXPECT_NE(other[0].call.raster, nullptr);
  EXPECT_TRUE(other[0].call.node_depths);
  EXPECT_TRUE(other[0].call.coverage_mask);
  for (const int32_t item : {47, 48, 49, 51, 53}) {
    EXPECT_FALSE(dispatch_item(words_of(item), has)[0].call.node_arrays) << item;
  }
}

TEST(DisplayItemDispatch, CodesWithoutPictureDrawNothing) {
  for (const int32_t item : {0, 20, 28, 29, 31, 36, 37, 38, 56, 73, 1000, -4}) {
    // Starts true, so the dispatch has to report false itself.
    bool has = true;
    EXPECT_TRUE(dispatch_item(words_of(item), has).empty()) << item;
    EXPECT_FALSE(has) << item;
  }
  // An unset hook draws nothing and still reports the item's picture.
  const physical_view_state view;
  const physical_view_matrix matrix;
  EXPECT_TRUE(dispatch_display_item({}, words_of(23), view, matrix, nullptr, nullptr, nullptr));
}

}  // namespace hf::graphics::display_item_dispatch_test
