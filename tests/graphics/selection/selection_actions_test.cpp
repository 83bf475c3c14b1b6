// The actions on the selection: the selectors and their composite folding,
// the rubber band driven by scripted events, and hiding and showing only
// the selected objects.
#include <gtest/gtest.h>

#include "graphics/selection/hide_isolate_selection.h"
#include "graphics/selection/rectangle_selectors.h"
#include "graphics/selection/rubber_band_selection.h"
#include "selection_fixture.h"

namespace hf::graphics::selection_test {

constexpr int32_t left_button = 1;

// Six small grid surfaces side by side, surface n over x 0.1 n .. 0.1 n + 0.05.
void add_row_of_grids(selection_fixture& f, int32_t n) {
  for (int32_t k = 1; k <= n; ++k) f.add_grid(7, 2, 2, 0.1f * static_cast<float>(k), 0.1f, 0.05f, 0.05f);
}

std::vector<int64_t> selected_bits(const object_selection& s) {
  std::vector<int64_t> out;
  for (int64_t n = 1; n < selection_bit_capacity(s); ++n) {
    if (selection_bit(s, n)) out.push_back(n);
  }
  return out;
}

struct folding_case {
  const char* name;
  std::vector<int32_t> hit;                    // surfaces selected before folding
  std::vector<std::vector<int32_t>> composites;  // members of composites 7, 8, ...
  std::vector<int64_t> after;
  int64_t count;
};

TEST(SurfaceSelector, FoldsSelectionsIntoComposites) {
  const folding_case cases[] = {
      {"smallest covering composite wins", {1, 2}, {{1, 2, 3}, {1, 2}}, {8}, 1},
      {"no cover, one of two members: nothing folds", {1, 2}, {{1, 4}}, {1, 2}, 2},
      {"one surface hit: no folding", {5}, {{5}}, {5}, 1},
      {"no cover, two of three members fold", {1, 2, 4}, {{1, 2, 3}}, {4, 7}, 2},
  };
  for (const folding_case& c : cases) {
    SCOPED_TRACE(c.name);
    selection_fixture f;
    add_row_of_grids(f, 6);
    for (const auto& members : c.composites) f.add_composite(members);
    object_selection s;
    for (const int32_t n : c.hit) set_selection_bit(s, n, true);
    const int64_t count = fold_selected_composites(f.ws, f.surface_count, s, static_cast<int64_t>(c.hit.size()));
    EXPECT_EQ(count, c.count);
    set_selection_bit(s, 0, true);
    EXPECT_EQ(selected(s), c.after);
  }
}

TEST(RectangleSelectors, SelectShownObjectsAndLeaveTheFlagClear) {
  selection_fixture f;
  add_row_of_grids(f, 3);
  f.set_surface_word(2, 2);  // shown alone: not tested, no edge numbers
  f.add_composite({1, 3});
  f.add_curve({{0.0f, 0.12f}, {1.0f, 0.12f}});
  f.add_curve({{0.0f, 0.9f}, {1.0f, 0.9f}});
  const selection_model m = f.model();
  object_selection s;
  set_selection_bit(s, 40, true);
  // Window units: the frame is 100 units across the picture.
  const window_rectangle across{0, 100, 11, 13};
  EXPECT_EQ(select_curves_in_rectangle(m, f.w, across, s), 1);
  EXPECT_FALSE(selection_bit(s, 0));
  EXPECT_FALSE(selection_bit(s, 40));
  EXPECT_TRUE(selection_bit(s, 1));
  // Surfaces 1 and 3 fold into the composite 4.
  EXPECT_EQ(select_surfaces_in_rectangle(m, f.w, across, s), 1);
  EXPECT_TRUE(selection_bit(s, 4));
  // Edges: surface 1 numbers 1-4, surface 3 numbers 5-8, the composite 9-12
  // (its record holds no points: numbered, never met). The rectangle
  // crosses surface 3's rows.
  EXPECT_EQ(select_surface_edges_in_rectangle(m, f.w, {31, 31.5f, 0, 100}, s), 2);
  EXPECT_EQ(selected_bits(s), (std::vector<int64_t>{5, 7}));
  EXPECT_EQ(select_parts_in_rectangle(m, f.w, across, s), 0);
  EXPECT_EQ(std::count(s.bits.begin(), s.bits.end(), 0), static_cast<long>(s.bits.size()));
  f.has_window = false;
  set_selection_bit(s, 5, true);
  EXPECT_EQ(select_curves_in_rectangle(m, f.w, across, s), 0);
  EXPECT_FALSE(selection_bit(s, 5));
}

selection_event motion(int32_t x, int32_t y) { return {selection_event_pointer_x, 0, x, y}; }
selection_event release(int32_t x, int32_t y) { return {left_button, 0, x, y}; }

TEST(RubberBand, AClickSelectsWithinAOneUnitSquare) {
  selection_fixture f;
  f.add_curve({{0.0f, 0.504f}, {1.0f, 0.504f}});  // 0.4 units above the press
  f.add_curve({{0.0f, 0.507f}, {1.0f, 0.507f}});  // 0.7 units above it
  const selection_model m = f.model();
  object_selection s;
  f.events = {release(50, 50)};
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 50, 50, left_button, 1), 1);
  EXPECT_EQ(selected(s), (std::vector<int64_t>{1}));
  EXPECT_EQ(s.kind, 1);
  // The rectangle was drawn at the press and erased at the release.
  ASSERT_EQ(f.window_lines.size(), 2u);
}

TEST(RubberBand, DragsCoalesceMotionsAndCancelOffThePicture) {
  selection_fixture f;
  f.add_curve({{0.2f, 0.2f}, {0.3f, 0.2f}});
  f.add_curve({{0.6f, 0.6f}, {0.7f, 0.6f}});
  const selection_model m = f.model();
  object_selection s;
  // A burst of motions draws one update for its last position; the motion
  // followed at once by the release is dropped, so the corner stays (65, 65).
  f.events = {{0x10, 'x', 0, 0}, motion(30, 30), motion(40, 40), motion(65, 65), {pause_event},
              {selection_event_expose, 3, 0, 0}, {pause_event}, motion(90, 90), release(90, 90)};
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 10, 10, left_button, 1), 2);
  EXPECT_EQ(f.window_lines.size(), 4u);  // drawn, erased and drawn once, erased
  EXPECT_EQ(f.window_lines[2].points[2], (std::array<float, 2>{65, 65}));
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "dropped 16"), 1);  // the typed character
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "expose 3"), 1);    // recorded for redrawing

  // Out of the picture: the rectangle collapses; releasing there cancels
  // and keeps the selection and its kind.
  f.events = {motion(150, 150), {pause_event}, release(150, 150)};
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 10, 10, left_button, 2), -1);
  EXPECT_EQ(selected(s), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(s.kind, 1);
  // The input ends during the drag: cancelled, the rectangle erased.
  f.window_lines.clear();
  f.events = {motion(30, 30)};
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 10, 10, left_button, 1), -1);
  EXPECT_EQ(f.window_lines.size(), 4u);
  EXPECT_EQ(f.window_lines.back().points, f.window_lines[2].points);
  EXPECT_EQ(selected(s), (std::vector<int64_t>{1, 2}));
}

TEST(RubberBand, RefusalsAndEmptyResults) {
  selection_fixture f;
  f.add_curve({{0.2f, 0.2f}, {0.3f, 0.2f}});
  const selection_model m = f.model();
  object_selection s;
  f.w.mouse_actions_blocked = [] { return true; };
  f.w.hardware_picture = [] { return true; };
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 10, 10, left_button, 1), -1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"beep"}));  // the first refusal wins
  f.w.mouse_actions_blocked = [] { return false; };
  f.log.clear();
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 10, 10, left_button, 1), -1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"console Feature not implemented for hardware graphics"}));
  f.w.hardware_picture = [] { return false; };
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 0, 10, 10, left_button, 1), -1);
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 120, 10, left_button, 1), -1);  // press off the picture
  EXPECT_TRUE(f.window_lines.empty());
  // Kind 4 empties the set and stores the kind; nothing met gives 0.
  f.events = {release(20, 20)};
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 20, 20, left_button, 1), 1);
  f.events = {release(80, 80)};
  EXPECT_EQ(rubber_band_select_objects(m, f.w, s, 1, 80, 80, left_button, 4), 0);
  EXPECT_EQ(s.kind, 4);
  EXPECT_FALSE(selection_bit(s, 0));
  EXPECT_FALSE(selection_bit(s, 1));
}

TEST(HideOrIsolate, CurvesAndParts) {
  selection_fixture f;
  for (int32_t k = 0; k < 5; ++k) f.add_curve({{0, 0}, {1, 1}});
  for (int32_t k = 0; k < 4; ++k) f.add_part(1, {});
  const selection_model m = f.model();
  object_selection s;
  s.kind = 1;
  for (const int32_t n : {0, 1, 3, 5}) set_selection_bit(s, n, true);
  int erased = 0;
  // The highlight is erased while the display words are still the old ones.
  const auto erase = [&] {
    ++erased;
    if (erased == 1) {
      EXPECT_EQ(f.curve_word(1), 1);
    }
  };
  hide_or_isolate_selected_objects(m, s, 0, erase, {});
  EXPECT_EQ(erased, 1);
  for (int32_t c = 1; c <= 5; ++c) EXPECT_EQ(f.curve_word(c), c % 2 == 1 ? 0 : 1);
  hide_or_isolate_selected_objects(m, s, 7, erase, {});  // no such action
  EXPECT_EQ(erased, 1);
  s = {};
  s.kind = 4;
  for (const int32_t n : {0, 2, 3, 9}) set_selection_bit(s, n, true);
  hide_or_isolate_selected_objects(m, s, 1, erase, {});
  EXPECT_EQ((std::vector<int32_t>{f.part_word(1), f.part_word(2), f.part_word(3), f.part_word(4)}),
            (std::vector<int32_t>{0, 1, 1, 0}));
  set_selection_bit(s, 0, false);  // the flag clear: nothing changes
  hide_or_isolate_selected_objects(m, s, 0, erase, {});
  EXPECT_EQ(f.part_word(2), 1);
}

TEST(HideOrIsolate, SurfacesCompositesAndEdges) {
  selection_fixture f;
  add_row_of_grids(f, 6);
  const int32_t composite = f.add_composite({4, 5});
  const int32_t undefined = f.add_header(0, 1, -1);
  const selection_model m = f.model();
  int refits = 0;
  const auto refit = [&] { ++refits; };
  object_selection s;
  s.kind = 2;
  for (const int32_t n : {0, 2, composite}) set_selection_bit(s, n, true);
  hide_or_isolate_selected_objects(m, s, 1, {}, refit);
  EXPECT_EQ(refits, 1);
  for (int32_t n = 1; n <= 6; ++n) EXPECT_EQ(f.surface_word(n), n == 2 || n == 4 || n == 5 ? 2 : 0) << n;
  EXPECT_EQ(f.surface_word(composite), 0);
  EXPECT_EQ(f.surface_word(undefined), 1);  // type 0 keeps its word

  // Edges of surfaces 2 and 4 out of 6 (4 edges each): show only them.
  for (int32_t n = 1; n <= 6; ++n) f.set_surface_word(n, 1);
  f.set_surface_word(composite, 0);
  s = {};
  s.kind = 3;
  for (const int32_t e : {0, 5, 7, 14}) set_selection_bit(s, e, true);
  hide_or_isolate_selected_objects(m, s, 1, {}, refit);
  for (int32_t n = 1; n <= 6; ++n) EXPECT_EQ(f.surface_word(n), n == 2 || n == 4 ? 2 : 0) << n;

  // Hiding by edges: a run on a shown composite (its 4 numbers after the
  // grids) and an edge no surface owns are skipped; the later runs are
  // still hidden.
  for (int32_t n = 1; n <= 6; ++n) f.set_surface_word(n, 1);
  f.set_surface_word(composite, 1);
  s = {};
  s.kind = 3;
  for (const int32_t e : {0, 9, 25, 26, 99}) set_selection_bit(s, e, true);  // surface 3, the composite, none
  hide_or_isolate_selected_objects(m, s, 0, {}, refit);
  EXPECT_EQ(f.surface_word(3), 0);
  EXPECT_EQ(f.surface_word(composite), 1);
  EXPECT_EQ(f.surface_word(4), 1);
  s = {};
  s.kind = 3;
  for (const int32_t e : {0, 17, 99}) set_selection_bit(s, e, true);  // surface 6 (3 is hidden now), none
  hide_or_isolate_selected_objects(m, s, 0, {}, refit);
  EXPECT_EQ(f.surface_word(6), 0);
}

}  // namespace hf::graphics::selection_test
