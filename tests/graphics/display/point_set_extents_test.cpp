// The locators of the point-set fit and the extents of the point sets: a
// closed panel, a fit without a grid, a grid, filtered views, cut records.
#include "graphics/display/point_set_extents.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "graphics/view/view_projection.h"
#include "point_set_tail_words.h"

namespace hf::graphics::point_set_extents_test {
namespace {

// Three points, point 2 flagged; a boundary block of degree 1 and four
// knots a curve (44 words after its degree word), the two surface fit
// records, one interior point, then a 2 x 2 grid.
struct fit_layout {
  std::vector<int32_t> words;
  int64_t p = 18, grid = 18 + 1 + 44 + 2 * point_set_tail_words::surface_words + 1 + 5;
  std::vector<selected_point> selection;
  bool panel = true, filter = false;

  fit_layout() {
    // Points (1, 0.5, 2), (-2, 4, 2), (3, -1, 7): x of all three, then y, z.
    const float xyz[9] = {1, -2, 3, 0.5f, 4, -1, 2, 2, 7};
    words = {0, 3};
    for (float v : xyz) words.push_back(std::bit_cast<int32_t>(v));
    words.push_back(int32_t(0x40000000));  // flag bits: point 2
    for (int k = 0; k < 5; ++k) words.push_back(0);
    words.insert(words.end(), {1, 4, 4, 4, 4});
    words.resize(words.size() + 40, 0);
    point_set_tail_words::append_two_surfaces(words);
    words.push_back(1);  // r
    words.resize(words.size() + 5, 0);
    const float grid_words[] = {2, 2, -5, 9, 0, 1, -3, 0};
    for (float v : grid_words) words.push_back(std::bit_cast<int32_t>(v));
    words.resize(words.size() + 18 + 4, 0);
    const float points[] = {-5, 9, -5, 9, 0, 0, 1, 1, -3, -3, 0, 0};
    for (float v : points) words.push_back(std::bit_cast<int32_t>(v));
    point_set_tail_words::append_grid_rest(words, 2, 2);
    words[0] = static_cast<int32_t>(words.size() - std::size_t(p) + 1);
  }
  point_set_words sets() const { return {words}; }
  point_set_fit_source source() {
    point_set_fit_source s;
    s.panel_window = [this] { return panel ? 7 : 0; };
    s.selection_filtered = [this] { return filter; };
    s.selected_points = [this] { return std::span<const selected_point>(selection); };
    return s;
  }
};

struct model_box {
  std::array<float, 3> low{0, 0, 0}, high{0.1f, 0.1f, 0.1f};
};

model_box extend(fit_layout& f) {
  model_box b;
  extend_extent_by_point_sets(f.sets(), f.source(), b.low, b.high);
  return b;
}

TEST(PointSetExtents, LocatorsFindTheFitAndTheGridOnlyWhileThePanelIsOpen) {
  fit_layout f;
  EXPECT_EQ(find_boundary_fit(f.sets(), f.source()), f.p);
  EXPECT_EQ(find_fitted_surface_grid(f.sets(), f.source()), f.grid);
  fitted_surface_grid g;
  ASSERT_TRUE(read_fitted_surface_grid(f.sets(), f.grid, g));
  EXPECT_EQ(g.point(3), (std::array<float, 3>{9, 1, 0}));

  f.panel = false;
  EXPECT_EQ(find_boundary_fit(f.sets(), f.source()), 0);
  EXPECT_EQ(find_fitted_surface_grid(f.sets(), f.source()), 0);
  EXPECT_EQ(find_boundary_fit(f.sets(), point_set_fit_source{}), 0);  // no panel yet
  const model_box closed = extend(f);
  EXPECT_EQ(closed.low, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(closed.high, (std::array<float, 3>{0.1f, 0.1f, 0.1f}));

  // A boundary fit and one surface fit only: no grid.
  f.panel = true;
  f.words[0] = 44 + 1 + int32_t{point_set_tail_words::surface_words};
  EXPECT_EQ(find_boundary_fit(f.sets(), f.source()), f.p);
  EXPECT_EQ(find_fitted_surface_grid(f.sets(), f.source()), 0);

  // A grid record cut short is no grid.
  fit_layout cut;
  cut.words.resize(cut.words.size() - 1);
  EXPECT_EQ(find_fitted_surface_grid(cut.sets(), cut.source()), 0);
}

TEST(PointSetExtents, ModelBoxTakesTheChosenPointsAndTheGridBox) {
  fit_layout f;
  f.selection = {{{20, 0, 0}, false}, {{0, 0, -30}, true}};
  const model_box all = extend(f);
  EXPECT_EQ(all.low, (std::array<float, 3>{-5, -1, -30}));
  EXPECT_EQ(all.high, (std::array<float, 3>{20, 4, 7}));

  f.filter = true;  // point 2 and the second selected entry only
  const model_box flagged = extend(f);
  EXPECT_EQ(flagged.low, (std::array<float, 3>{-5, 0, -30}));
  EXPECT_EQ(flagged.high, (std::array<float, 3>{9, 4, 2}));

  fit_layout empty;  // no points: nothing, whatever else is stored
  empty.words[1] = 0;
  empty.selection = {{{20, 0, 0}, false}};
  const model_box none = extend(empty);
  EXPECT_EQ(none.high, (std::array<float, 3>{0.1f, 0.1f, 0.1f}));
}

TEST(PointSetExtents, ScreenBoxIsTheParallelProjection) {
  fit_layout f;
  physical_view_state view;
  view.perspective_angle = 0.8f;
  physical_view_matrix matrix;
  rebuild_view_matrix(view, {1, 1, 1}, matrix);
  screen_box box;
  screen_extent_of_point_sets(f.sets(), f.source(), view, matrix, box);
  screen_box expected;
  for (const std::array<float, 3>& p : std::vector<std::array<float, 3>>{
           {1, 0.5f, 2}, {-2, 4, 2}, {3, -1, 7}, {-5, 0, -3}, {9, 0, -3}, {-5, 1, 0}, {9, 1, 0}}) {
    const screen_point s = project_point_to_screen(view, matrix, p[0], p[1], p[2], 0.0f, view.zoom_factor);
    expected.take(s.u, s.v, s.depth);
  }
  EXPECT_FLOAT_EQ(box.xmin, expected.xmin);
  EXPECT_FLOAT_EQ(box.xmax, expected.xmax);
  EXPECT_FLOAT_EQ(box.ymin, expected.ymin);
  EXPECT_FLOAT_EQ(box.ymax, expected.ymax);

  f.panel = false;
  screen_box untouched;
  screen_extent_of_point_sets(f.sets(), f.source(), view, matrix, untouched);
  EXPECT_TRUE(untouched.is_empty());
}

}  // namespace
}  // namespace hf::graphics::point_set_extents_test
