// The highlight of the selection: the thinning of grid lines, trimmed and
// composite surfaces, part outlines with nodes outside their table, and
// draw_object_selection's colours, member bits and refresh requests.
#include "graphics/selection/selection_highlight.h"

#include <gtest/gtest.h>

#include "graphics/selection/selected_geometry_highlight.h"
#include "selection_fixture.h"

namespace hf::graphics::selection_test {

// The first point of each recorded polyline, in model units (the frame is
// 100 window units across).
std::vector<std::array<float, 2>> starts(const selection_fixture& f) {
  std::vector<std::array<float, 2>> out;
  for (const auto& l : f.lines) {
    if (!l.points.empty()) out.push_back({l.points[0][0] / 100.0f, l.points[0][1] / 100.0f});
  }
  return out;
}

TEST(SelectedGeometryHighlight, ThinningRuleOfPlainAndTrimmedGrids) {
  EXPECT_EQ(thinned_line_step(100, 0), 5);
  EXPECT_EQ(thinned_line_step(10, 0), 1);
  EXPECT_EQ(thinned_line_step(1000, 0), 21);
  EXPECT_EQ(thinned_line_step(1000, 10), 10);
  for (int32_t t = 1; t < 340; ++t) ASSERT_EQ(thinned_line_step(t, 0), thinned_line_step(t, 10)) << t;
  EXPECT_NE(thinned_line_step(340, 0), thinned_line_step(340, 10));

  selection_fixture f;
  const int32_t s = f.add_grid(7, 100, 10, 0.1f, 0.1f, 0.008f, 0.08f);
  const selection_model m = f.model();
  draw_selected_surface_physical(m, f.w, s);
  // Along the second index at i = 1, 6, ..., 96 and 100; then all ten rows.
  ASSERT_EQ(f.lines.size(), 21u + 10u);
  const auto st = starts(f);
  for (int32_t n = 0; n < 20; ++n) EXPECT_NEAR(st[static_cast<std::size_t>(n)][0], 0.1f + 0.008f * static_cast<float>(5 * n), 1e-4f);
  EXPECT_NEAR(st[20][0], 0.1f + 0.008f * 99.0f, 1e-4f);
  EXPECT_EQ(f.lines[0].points.size(), 10u);
  EXPECT_EQ(f.lines[21].points.size(), 100u);
  for (int32_t j = 0; j < 10; ++j) EXPECT_NEAR(st[static_cast<std::size_t>(21 + j)][1], 0.1f + 0.08f * static_cast<float>(j), 1e-4f);
}

TEST(SelectedGeometryHighlight, CompositesTrimmedSurfacesAndTheFixedView) {
  selection_fixture f;
  const int32_t a = f.add_grid(7, 2, 2, 0.1f, 0.1f, 0.1f, 0.1f);
  const int32_t b = f.add_grid(7, 2, 2, 0.5f, 0.5f, 0.1f, 0.1f);
  const int32_t hidden = f.add_grid(7, 2, 2, 0.7f, 0.7f, 0.1f, 0.1f, 0);
  const int32_t c = f.add_composite({a, hidden, b, 99});
  const selection_model m = f.model();
  draw_selected_surface_physical(m, f.w, c);
  ASSERT_EQ(f.lines.size(), 8u);  // two lines each way of a and b; the hidden one and 99 left out
  EXPECT_NEAR(starts(f)[0][0], 0.1f, 1e-5f);
  EXPECT_NEAR(starts(f)[4][0], 0.5f, 1e-5f);
  // A fixed view moves the highlight with the picture.
  f.lines.clear();
  f.g.view.shift_mode = 1;
  f.g.view.screen_shift = {0.05f, -0.05f};
  draw_selected_surface_edge_physical(m, f.w, a, 2);  // the last column, i = 2
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_NEAR(starts(f)[0][0], 0.15f, 1e-5f);
  EXPECT_NEAR(starts(f)[0][1], 0.15f, 1e-5f);
  f.lines.clear();
  draw_selected_surface_edge_physical(m, f.w, a, 5);  // no such edge
  EXPECT_TRUE(f.lines.empty());

  // A trimmed surface of one inside cell on a 2 x 2 grid has no interior
  // lines; its boundary records join extra points when word 7 >= r.
  selection_fixture t;
  const int32_t tr = t.add_trimmed({{{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}}}, true,
                                   {{0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.2f}}, {2, 1, 2, 0}, {{{1, 2, 3}}, {{2, 3, 1}}});
  std::span<int32_t> index = t.ws.array(run::ws_slot::surface_index);
  const int32_t d = t.ws.array(run::ws_slot::surface_table)[2];
  const int64_t records = d + 34 + 3 * 7 + 1;  // after the points and the one-word mask
  index[static_cast<std::size_t>(records + 6)] = 1;       // record 1: word 7 = 1, drawn
  index[static_cast<std::size_t>(records + 9 + 6)] = 1;   // record 2: word 7 = 1 < 2, left out
  const selection_model tm = t.model();
  draw_selected_surface_physical(tm, t.w, tr);
  ASSERT_EQ(t.lines.size(), 1u);
  EXPECT_NEAR(starts(t)[0][0], 0.2f, 1e-5f);
  EXPECT_NEAR(t.lines[0].points[1][0] / 100.0f, 0.3f, 1e-5f);
}

TEST(SelectedGeometryHighlight, PartOutlinesSkipNodesOutsideTheirTable) {
  selection_fixture f;
  const int32_t n1 = f.add_node(0.1f, 0.1f), n2 = f.add_node(0.2f, 0.1f), n3 = f.add_node(0.2f, 0.2f);
  f.add_part(0, {{n1, n2}});
  const int32_t p2 = f.add_part(0, {{n1, 77, n3}, {n2, n3}});
  const selection_model m = f.model();
  draw_selected_part_physical(m, f.w, p2);  // drawn whatever its display word
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0].points.size(), 2u);  // node 77 left out
  f.lines.clear();
  draw_selected_part_physical(m, f.w, 3);  // the list ends first
  EXPECT_TRUE(f.lines.empty());
  f.has_window = false;
  draw_selected_part_physical(m, f.w, p2);
  EXPECT_TRUE(f.lines.empty());
}

TEST(SelectionHighlight, DrawsAndErasesByKindAndRestoresCompositeMembers) {
  selection_fixture f;
  const int32_t a = f.add_grid(7, 2, 2, 0.1f, 0.1f, 0.1f, 0.1f);
  const int32_t b = f.add_grid(7, 2, 2, 0.5f, 0.5f, 0.1f, 0.1f);
  const int32_t c = f.add_composite({a, b});
  const selection_model m = f.model();
  object_selection s;
  s.kind = 2;
  draw_object_selection(m, f.w, s, -1);  // empty: nothing drawn, no refresh
  EXPECT_TRUE(f.log.empty());
  f.redraw_answer = 1;
  for (const int32_t n : {0, a, c}) set_selection_bit(s, n, true);
  draw_object_selection(m, f.w, s, 1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"xor 2", "colour 2", "xor 0"}));
  EXPECT_EQ(f.lines.size(), 8u);  // a and b once each, the composite itself not
  EXPECT_FALSE(selection_bit(s, a));  // member bits cleared after the call, a's own bit too
  EXPECT_FALSE(selection_bit(s, b));
  EXPECT_TRUE(selection_bit(s, c));
  f.log.clear();
  clear_object_selection(m, f.w, s);
  EXPECT_EQ(f.log, (std::vector<std::string>{"xor 2", "colour -2", "xor 0", "refresh", "flush 1"}));
  EXPECT_FALSE(selection_bit(s, 0));
  EXPECT_EQ(s.kind, 2);

  // Edge 5 is the first of b (a numbers 1-4).
  f.lines.clear();
  object_selection e;
  e.kind = 3;
  for (const int32_t n : {0, 5}) set_selection_bit(e, n, true);
  draw_object_selection_items(m, f.w, e, 3);
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_NEAR(starts(f)[0][0], 0.5f, 1e-5f);  // b's first row
  f.has_window = false;
  f.lines.clear();
  draw_object_selection_items(m, f.w, e, 3);
  EXPECT_TRUE(f.lines.empty());
}

}  // namespace hf::graphics::selection_test
