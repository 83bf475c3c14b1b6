// The object selection set: the in-use flag, the scan, object 65535 and
// beyond, clearing, a new picture, and the running numbers of the shown
// surfaces' edges.
#include "graphics/selection/object_selection_set.h"
#include "graphics/selection/surface_edge_numbering.h"

#include <gtest/gtest.h>

#include "graphics/picture/window_labels.h"
#include "selection_fixture.h"

namespace hf::graphics::selection_test {

// Bit 0 is the in-use flag and object n has bit n. With bit 0 clear, the count, the scan and the
// kind query all answer 0 although bits 3 and 40 are set.
TEST(ObjectSelectionSet, QueriesSeeNothingWhileTheFlagIsClear) {
  object_selection s;
  set_selection_bit(s, 3, true);
  set_selection_bit(s, 40, true);
  EXPECT_EQ(count_selected_objects(s), 0);
  EXPECT_EQ(next_selected_object(s, 0), 0);
  for (int32_t k = 0; k <= 5; ++k) EXPECT_EQ(object_selection_has_kind(s, k), 0);
  reset_object_selection(s);
  EXPECT_EQ(get_object_selection_kind(s), 1);
  // The reset stores kind 1 but leaves the flag clear, so the query for kind 1 still answers 0.
  EXPECT_EQ(object_selection_has_kind(s, 1), 0);
  EXPECT_FALSE(selection_bit(s, 3));
}

TEST(ObjectSelectionSet, ScanContinuesAfterTheCursorAndReachesTheLastObjects) {
  object_selection s;
  s.kind = 2;
  set_selection_bit(s, 0, true);
  // Objects 31, 32 and 33 lie on both sides of a multiple of 32, and 65535 is the last one that
  // 65536 bits can hold.
  for (const int64_t n : {3, 31, 32, 33, 65535}) set_selection_bit(s, n, true);
  // Six bits are set, but bit 0 is the flag and no object, so the count is 5.
  EXPECT_EQ(count_selected_objects(s), 5);
  EXPECT_EQ(object_selection_has_kind(s, 2), 1);
  // An argument of 0 starts the scan again from the beginning; with another argument it goes on
  // from the cursor kept in the selection.
  EXPECT_EQ(next_selected_object(s, 0), 3);
  EXPECT_EQ(next_selected_object(s, 7), 31);  // after the cursor (3), not after 7
  EXPECT_EQ(selected(s), (std::vector<int64_t>{3, 31, 32, 33, 65535}));
  EXPECT_EQ(next_selected_object(s, 65535), 0);
  EXPECT_EQ(next_selected_object(s, 5), 0);  // the cursor stands past the set

  object_selection only;
  set_selection_bit(only, 0, true);
  set_selection_bit(only, 65535, true);
  EXPECT_EQ(selection_bit_capacity(only), 65536);
  EXPECT_EQ(next_selected_object(only, 0), 65535);
  EXPECT_EQ(next_selected_object(only, 65535), 0);
}

TEST(ObjectSelectionSet, GrowsToObjectsAbove65535) {
  object_selection s;
  set_selection_bit(s, 0, true);
  set_selection_bit(s, 65536, true);
  set_selection_bit(s, 200'001, true);
  // Object n needs n + 1 bits. The test is for at least that many, which leaves room for growth in
  // larger steps.
  EXPECT_GE(selection_bit_capacity(s), 200'002);
  EXPECT_EQ(count_selected_objects(s), 2);
  EXPECT_EQ(selected(s), (std::vector<int64_t>{65536, 200'001}));
  set_selection_bit(s, 900'000, false);  // clearing beyond the set does not grow it
  EXPECT_LT(selection_bit_capacity(s), 900'000);
}

// The erase callback runs only when bit 0 is set, and the bits are dropped only then. The kind
// survives, whereas reset_object_selection puts it back to 1.
TEST(ObjectSelectionSet, ClearErasesOnlyASelectedSetAndKeepsTheKind) {
  object_selection s;
  s.kind = 3;
  set_selection_bit(s, 9, true);
  int erased = 0;
  clear_object_selection(s, [&] { ++erased; });
  EXPECT_EQ(erased, 0);
  EXPECT_TRUE(selection_bit(s, 9));  // bits without the flag stay
  set_selection_bit(s, 0, true);
  clear_object_selection(s, [&] { ++erased; });
  EXPECT_EQ(erased, 1);
  EXPECT_FALSE(selection_bit(s, 9));
  EXPECT_EQ(get_object_selection_kind(s), 3);
}

TEST(ObjectSelectionSet, ListGroupsEndAtACountOfZeroOrTheListsEnd) {
  // Each group is a count followed by that many entries: 2 takes 7 and 8, 1 takes 9, and the 0
  // ends the list, which makes two groups.
  EXPECT_EQ(count_list_groups(std::vector<int32_t>{2, 7, 8, 1, 9, 0}), 2);
  EXPECT_EQ(count_list_groups(std::vector<int32_t>{0, 2, 1, 1}), 0);
  EXPECT_EQ(count_list_groups(std::vector<int32_t>{-1}), 0);
  EXPECT_EQ(count_list_groups(std::vector<int32_t>{3, 1, 2}), 1);  // cut short by the end
  EXPECT_EQ(count_list_groups({}), 0);
}

TEST(SurfaceEdgeNumbering, FollowsTheShownSurfacesOnly) {
  selection_fixture f;
  const int32_t grid = f.add_grid(7, 3, 3, 0, 0, 0.1f, 0.1f);
  // The edge list holds three groups of two points, 1-2, 2-3 and 3-1, hence three edges. After the
  // grid's 1 to 4 they get the running numbers 5 to 7.
  const int32_t trimmed =
      f.add_trimmed({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, true, {{0, 0}, {1, 0}, {1, 1}}, {2, 1, 2, 2, 2, 3, 2, 3, 1, 0});
  EXPECT_EQ(surface_edge_count(f.ws, grid), 4);
  EXPECT_EQ(surface_edge_count(f.ws, trimmed), 3);
  surface_edge_locator l(f.ws, f.surface_count);
  int32_t s = -1, e = -1;
  // Number 0 opens each walk, and the later numbers are asked for in rising order.
  l.locate(0, s, e);
  l.locate(4, s, e);
  EXPECT_EQ(s, grid);
  EXPECT_EQ(e, 4);
  l.locate(5, s, e);
  EXPECT_EQ(s, trimmed);
  EXPECT_EQ(e, 1);
  // The last edge is number 7, so 8 belongs to no surface and both results are set to 0.
  l.locate(8, s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
  // Hiding the grid renumbers the trimmed surface's edges 1 to 3.
  f.set_surface_word(grid, 0);
  surface_edge_locator again(f.ws, f.surface_count);
  again.locate(0, s, e);
  again.locate(3, s, e);
  EXPECT_EQ(s, trimmed);
  EXPECT_EQ(e, 3);
}

// Beginning new window labels empties the set but keeps kind 3; clearing the physical labels also
// returns the kind to 1.
TEST(ObjectSelectionSet, ANewPictureDropsItAndClearingTheLabelsResetsIt) {
  graphics_state g;
  g.selection.kind = 3;
  set_selection_bit(g.selection, 0, true);
  set_selection_bit(g.selection, 5, true);
  begin_window_labels(g, 1);
  EXPECT_FALSE(selection_bit(g.selection, 0) || selection_bit(g.selection, 5));
  EXPECT_EQ(g.selection.kind, 3);
  set_selection_bit(g.selection, 0, true);
  clear_physical_labels(g);
  EXPECT_FALSE(selection_bit(g.selection, 0));
  EXPECT_EQ(g.selection.kind, 1);
}

}  // namespace hf::graphics::selection_test
